/*
 * Works out the state of the berth choice: load() rebuilds everything from server data, tap()
 * moves the choice between berths, and grabbed() and cancelled() apply the outcome of a server
 * call without waiting for new data. Berth numbers and m_selectedBedIndex count from 1, with 0 for
 * no choice, while m_berths is indexed from 0.
 */
#include "dorm/allocation/BerthChoiceModel.h"

#include "dorm/allocation/BerthPlan.h"
#include "foundation/ui/Palette.h"

namespace {
const QString kNotChosen = QStringLiteral("尚未选择铺位");
}

BerthChoiceModel::BerthChoiceModel(const DormitoryRoom& room, std::optional<qint64> stdId)
    : m_room(room), m_stdId(stdId)
{
}

void BerthChoiceModel::setAllEnabled(bool enabled)
{
    for (Berth& b : m_berths) b.enabled = enabled;
}

// Starts from fresh berths on each call, so an unconfirmed choice and names added to titles
// earlier are dropped.
void BerthChoiceModel::load(const std::optional<MyDormitoryRoom>& myRoom, const QList<DormitoryBedInfo>& taken)
{
    m_myRoom = myRoom;
    m_taken = taken;
    m_selectedBedIndex = 0;
    m_berths.clear();
    const int count = BerthPlan::berthCount(m_room.type);
    for (int i = 0; i < count; ++i) m_berths << Berth{BerthLook::Free, BerthPlan::berthTitle(m_room.type, i), true};

    for (const DormitoryBedInfo& entry : m_taken) {
        // Must come before the index below: bedId 3 leads to m_berths[2], but a bedId the plan
        // lacks would point outside the list.
        if (!BerthPlan::isDrawn(m_room.type, entry.bedId)) continue;
        Berth& b = m_berths[int(entry.bedId - 1)];
        b.title += QLatin1Char('\n') + entry.stdName;
        // Without a student id no entry can be recognised as the student's own, and each one
        // counts as taken.
        if (m_stdId && entry.stdId == *m_stdId) {
            b.look = BerthLook::Own;
            // The own room's reply decides what the student holds; an own entry in a room the
            // reply does not name is shown but never counts as a choice.
            if (m_myRoom && m_myRoom->dormitoryId == m_room.dormitoryId) m_selectedBedIndex = int(entry.bedId);
            else b.enabled = false;
        } else {
            b.look = BerthLook::Taken;
            b.enabled = false;
        }
    }

    if (!m_myRoom) {
        m_hasGrabbedBed = false;
        m_state = State::Unchosen;
        m_prompt = kNotChosen;
    } else if (m_myRoom->dormitoryId == m_room.dormitoryId) {
        m_hasGrabbedBed = true;
        m_state = State::OwnHere;
        m_prompt = QStringLiteral("已选择%1号").arg(m_myRoom->bedId);
        // Runs after the loop so that it also locks the berths left free there: a student who
        // holds a berth has to release it before choosing another.
        setAllEnabled(false);
    } else {
        m_hasGrabbedBed = false;
        m_state = State::OwnElsewhere;
        m_prompt.clear();
        setAllEnabled(false);
    }
}

void BerthChoiceModel::tap(int number)
{
    // The range is tested first because at() needs a valid index.
    if (number < 1 || number > m_berths.size() || !m_berths.at(number - 1).enabled) return;
    if (m_state != State::Unchosen && m_state != State::Chosen) return;
    Berth& tapped = m_berths[number - 1];
    // A second tap on the chosen berth takes the choice back, so the button is disabled again.
    if (number == m_selectedBedIndex) {
        m_selectedBedIndex = 0;
        tapped.look = BerthLook::Free;
        m_state = State::Unchosen;
        return;
    }
    // Frees the former choice before marking the new one, so at most one berth looks chosen.
    // Tapping 2 and then 5 resets m_berths[1] and marks m_berths[4].
    if (m_selectedBedIndex > 0) m_berths[m_selectedBedIndex - 1].look = BerthLook::Free;
    m_selectedBedIndex = number;
    tapped.look = BerthLook::Chosen;
    m_state = State::Chosen;
}

void BerthChoiceModel::grabbed(const QString& ownName)
{
    // Without a pending choice there is no berth to turn into the own one, so a late or repeated
    // call changes nothing.
    if (m_state != State::Chosen || m_selectedBedIndex < 1) return;
    Berth& own = m_berths[m_selectedBedIndex - 1];
    own.look = BerthLook::Own;
    if (!ownName.isEmpty()) own.title += QLatin1Char('\n') + ownName;
    m_hasGrabbedBed = true;
    m_state = State::OwnHere;
    m_prompt = QStringLiteral("已选择%1号").arg(m_selectedBedIndex);
    setAllEnabled(false);
}

void BerthChoiceModel::cancelled()
{
    // The own entries go, whatever the last load said; the rest of the room stays as it was
    // until the reloads bring the server's view.
    QList<DormitoryBedInfo> others;
    for (const DormitoryBedInfo& entry : m_taken)
        if (!m_stdId || entry.stdId != *m_stdId) others << entry;
    // Loading without an own room gives Unchosen and rebuilds the titles. A berth marked by
    // grabbed() was never added to m_taken, so the rebuild alone frees it.
    load(std::nullopt, others);
}

QString BerthChoiceModel::buttonTitle() const
{
    return m_state == State::OwnHere ? QStringLiteral("取消铺位") : QStringLiteral("确定铺位");
}

QColor BerthChoiceModel::buttonColor() const
{
    switch (m_state) {
    case State::Chosen: return Palette::theme();
    case State::OwnHere: return Palette::alarm();
    default: return Palette::textMedium();
    }
}
