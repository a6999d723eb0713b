#pragma once
// Older summary rows of the teacher's course sign screens, kept with their text rules though no
// screen shows them now: a course range (TeacherHisTeamCourseListTVCCell), a lesson of it
// (TeacherHisTheCourseListAllStateVCCell), a lesson of today with its weekday and time
// (TeacherClassSignVCCell) and one lesson of one student (TeacherHisCheckAnStuVCCell). Their
// views are built in code: a white panel (backView) on "#ebeced" with the labels in it.
//
//   cell->curriculumNameText = "高等数学"; ...; cell->getValueOutOfTeacherClassSignVCCell();
#include "platform/ui/UITableViewCell.h"

#include <QDateTime>
#include <optional>

class UILabel;

// What the three count rows share: the panel, the name (dark), the classes and the counts
// (total, present | on leave, late | not signed, the last in red), each shown from its text.
class TeacherNibCountsCell : public UITableViewCell {
    Q_OBJECT
public:
    QWidget* backView = nullptr;
    UILabel *curriculumName = nullptr, *curriculumClass = nullptr, *totalPerson = nullptr, *nowPerson = nullptr,
            *qingJiaPerson = nullptr, *latePerson = nullptr, *notSignPerson = nullptr, *shuLine = nullptr,
            *shuErLine = nullptr;
    QString curriculumNameText, curriculumClassText, totalPersonText, nowPersonText, qingJiaPersonText, latePersonText,
        notSignPersonText;
    void drawLabelAll();
    void layoutSubviews() override;

protected:
    TeacherNibCountsCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent);
    // A grey label of the panel, shown above the classes or beside the name.
    UILabel* addLabel();
    // The lines from the top down to the classes (the name's line first).
    virtual QList<QList<UILabel*>> topLines() const = 0;
    // Shows the texts and lays the row out again.
    void showTexts();

private:
    QList<UILabel*> m_grey;   // the labels drawn in grey
};

// A course range: name, type, classes and the counts (total, present, on leave, late, not signed).
class TeacherHisTeamCourseListTVCCell : public TeacherNibCountsCell {
    Q_OBJECT
public:
    explicit TeacherHisTeamCourseListTVCCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                             const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    UILabel* classKind = nullptr;
    QString classKindText;
    void getValueOutOfTeacherHisTeamCourseListTVCCell();

protected:
    QList<QList<UILabel*>> topLines() const override { return {{curriculumName, classKind}, {curriculumClass}}; }
};

// A lesson of a course range: as above without the type.
class TeacherHisTheCourseListAllStateVCCell : public TeacherNibCountsCell {
    Q_OBJECT
public:
    explicit TeacherHisTheCourseListAllStateVCCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                   const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    void getValueOutOfTeacherHisTheCourseListAllStateVCCell();

protected:
    QList<QList<UILabel*>> topLines() const override { return {{curriculumName}, {curriculumClass}}; }
};

// A lesson with its weekday and time span ("星期一 08:00-09:40"; "Kong" for no time).
class TeacherClassSignVCCell : public TeacherNibCountsCell {
    Q_OBJECT
public:
    explicit TeacherClassSignVCCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                    const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    UILabel* classTime = nullptr;
    QString firstTime = QStringLiteral("Kong"), endTime = QStringLiteral("Kong");
    void getValueOutOfTeacherClassSignVCCell();
    // Empty when both times are "Kong"; otherwise "%@ %@-%@": the begin's weekday, begin and end
    // as "HH:mm" (a part that cannot be read is empty).
    QString getTheBeginAndEndTime() const;

protected:
    QList<QList<UILabel*>> topLines() const override { return {{curriculumName}, {classTime}, {curriculumClass}}; }
};

// One lesson of one student: its time, its state and the two sign times.
class TeacherHisCheckAnStuVCCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit TeacherHisCheckAnStuVCCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                        const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    QWidget* backView = nullptr;
    UILabel *shouKeTimeL = nullptr, *shouKeTimeText = nullptr, *shouKeStateL = nullptr, *shouKeStateText = nullptr,
            *shangKeStateL = nullptr, *shangKeStateText = nullptr, *xiaKeStateL = nullptr, *xiaKeStateText = nullptr;
    QString firstTime, endTime;
    std::optional<QString> shangSignTime, xiaSignTime;
    QString theClassState;
    void drawLabelAll();
    void getValueOutOfTeacherHisCheckAnStuVCCell();
    // "%@ %@ %@-%@": the begin's date "yyyy年MM月dd日", its weekday, begin and end as "HH:mm".
    QString getTheBeginAndEndTime() const;
    // The start sign for shangKeStateText, the end sign for any other label: its time "HH:mm"
    // in grey, or "未签到" in red when there was none (the label takes the colour).
    QString signStateTheStartOrEndTime(UILabel* label);
    // 0 "未签到" red, 1 "已签到" green, 2 "迟到", 3 "早退", anything else "请假" grey (the state
    // label takes the colour).
    QString getCurriculumStatisticsWith(const QString& state);
    void layoutSubviews() override;
};
