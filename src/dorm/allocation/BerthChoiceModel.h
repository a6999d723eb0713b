#pragma once
// What the new student's berth choice shows, worked out without widgets: each berth's look,
// title and whether it takes taps, the action button and the prompt. The screen feeds it the
// loaded data and the outcomes of its calls, then draws what it says.
//
// States: Unchosen ("确定铺位" grey and disabled, "尚未选择铺位"), Chosen (the chosen berth
// green, "确定铺位" green), OwnHere ("取消铺位" red, "已选择N号", all berths disabled) and
// OwnElsewhere (no button, no prompt, all berths disabled). A cancellation the server accepted
// shows Unchosen at once, before the reloads: a reload that fails afterwards never brings
// "取消铺位" back for a berth the student no longer holds.
#include "dorm/allocation/BedAllocationRecords.h"

#include <QColor>

enum class BerthLook { Free, Taken, Chosen, Own };

class BerthChoiceModel {
public:
    enum class State { Unchosen, Chosen, OwnHere, OwnElsewhere };
    struct Berth {
        BerthLook look = BerthLook::Free;
        QString title;
        bool enabled = true;
    };

    BerthChoiceModel() = default;
    // `room`: the room shown; `stdId`: the student's id, which marks the own entry.
    BerthChoiceModel(const DormitoryRoom& room, std::optional<qint64> stdId);

    // The data step: every berth free, then the taken and own berths, then the own room's state.
    // Entries naming a berth the room type does not draw are skipped.
    void load(const std::optional<MyDormitoryRoom>& myRoom, const QList<DormitoryBedInfo>& taken);
    // A tap on berth `number` (1-based): chooses it, moves the choice, or clears it when it
    // was the chosen one. Taps on berths that take none change nothing.
    void tap(int number);
    // The grab of the chosen berth succeeded: it becomes the own berth with `ownName`.
    void grabbed(const QString& ownName);
    // The server released the own berth: no berth held, the former own berth free again.
    void cancelled();

    State state() const { return m_state; }
    bool hasGrabbedBed() const { return m_hasGrabbedBed; }
    int selectedBedIndex() const { return m_selectedBedIndex; }
    const std::optional<MyDormitoryRoom>& myRoom() const { return m_myRoom; }
    const QList<DormitoryBedInfo>& grabedInfoArray() const { return m_taken; }
    const QList<Berth>& berths() const { return m_berths; }

    bool buttonHidden() const { return m_state == State::OwnElsewhere; }
    bool buttonEnabled() const { return m_state == State::Chosen || m_state == State::OwnHere; }
    QString buttonTitle() const;
    QColor buttonColor() const;
    QString prompt() const { return m_prompt; }

private:
    void setAllEnabled(bool enabled);
    DormitoryRoom m_room;
    std::optional<qint64> m_stdId;
    std::optional<MyDormitoryRoom> m_myRoom;
    QList<DormitoryBedInfo> m_taken;
    QList<Berth> m_berths;
    State m_state = State::Unchosen;
    bool m_hasGrabbedBed = false;
    int m_selectedBedIndex = 0;
    QString m_prompt;
};
