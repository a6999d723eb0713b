#pragma once
// Ten row layouts of the counselors' and leaders' sign statistics whose views were laid out in
// interface files ("nib" cells). No screen uses them (the statistics screens show
// CourseSignStatisticCell, in CourseSignSummaryCells.h); each is built in code with its named labels and
// views, colours them when laid out (or drawn) and fills them from the texts an owner sets:
//
//   CounselorAnStuTheClassRecCell cell;
//   cell.firstTime = "2026-03-02 08:00:00";  cell.endTime = "2026-03-02 09:40:00";
//   cell.shangSignTime = "2026-03-02 07:58:12";   // empty: "未签到" in red
//   cell.theCurState = "2";                       // "迟到"
//   cell.getValueOutOfCounselorAnStuTheClassRecCell();
//
// State codes as the sign kit words them (SignTexts::courseState): 0 "未签到" (red),
// 1 "已签到" (green), 2 "迟到", 3 "早退", any other "请假" (grey); a code that is not a number
// reads 0.
#include "platform/ui/UITableViewCell.h"

#include <QDateTime>
#include <QPointer>

class UILabel;
class UIImageView;
class UIProgressView;

// The base of the ten: the grey content ground and the white back view of "background".
class CourseSignNibCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit CourseSignNibCell(QWidget* parent = nullptr);
    void setSelected(bool selected, bool animated = false) override { UITableViewCell::setSelected(selected, animated); }

protected:
    UILabel* addLabel(const char* name);
    QWidget* addView(const char* name);
    UIImageView* addImage(const char* name);
    // The content view "#ebeced" and `back` white.
    void paintBackground(QWidget* back);
    // Lays the labels one under the other inside `back` (the interface file's arrangement).
    void stack(QWidget* back, const QList<QWidget*>& views);
    // A sign's time: "HH:mm" in the light text colour, or "未签到" in the alarm colour.
    static void showSignTime(UILabel* label, const QString& signTime);
};

// A student's lesson of one course in the history: place, time, start and end signs, state.
class CounselorHisStuTheCoursetVCCell : public CourseSignNibCell {
    Q_OBJECT
public:
    explicit CounselorHisStuTheCoursetVCCell(QWidget* parent = nullptr);
    QPointer<UILabel> shangKeAddress, shangKeAddText, classTime, classTimeText, classBeginTime, classBeginTimeState,
        classEndTime, classEndTimeState, classState;
    QPointer<QWidget> backView;
    QString firstTime, endTime, shangSignTime, xiaSignTime, theClassState, addressShangKe;

    void layoutSubviews() override;
    void getValueOutOfCounselorHisStuTheCoursetVCCell();
    QString getCurriculumStatisticsWith(const QString& code);   // also colours classState
    void signStateTheStartOrEndTime(UILabel* label, const QString& signTime);
    QString getTheBeginAndEndTime() const;   // "yyyy年MM月dd日 HH:mm-HH:mm"
    QString getNowTime(const QDate& date) const;
};

// A student's lesson today: course, teacher, time, place, start and end signs, state.
class CounselorAnStuTheClassRecCell : public CourseSignNibCell {
    Q_OBJECT
public:
    explicit CounselorAnStuTheClassRecCell(QWidget* parent = nullptr);
    QPointer<UILabel> kejLabel, keteacher, keteacherText, keshiLabel, keshiText, keAddress, keAdressText, shangLabel,
        shangTitleL, xiaLabel, xiaTitleL;
    QPointer<QWidget> backView;
    QPointer<UILabel> theCellState;
    QString firstTime, endTime, shangSignTime, xiaSignTime, teacherName, addressTheShouke, currentTitle, theCurState;

    void layoutSubviews() override;
    void getValueOutOfCounselorAnStuTheClassRecCell();
    QString getCurriculumStatisticsWith(const QString& code);   // also colours theCellState
    void signStateTheStartOrEndTime(UILabel* label, const QString& signTime);
    QString getTheBeginAndEndTime() const;   // "HH:mm-HH:mm"
    QString getNowTime(const QDate& date) const;
};

// The count rows: a name (person or class, or none) over the due, signed, leave, late and
// not-signed counts with two bar separators.
class CourseSignCountRowCell : public CourseSignNibCell {
    Q_OBJECT
public:
    explicit CourseSignCountRowCell(bool named, const char* nameOutlet, QWidget* parent = nullptr);
    QPointer<QWidget> backView;
    QPointer<UILabel> totalPerson, nowPerson, qingJiaPerson, latePerson, notSignPerson, shuLine, shuErLine;
    QString totalPersonText, qingJiaPersonText, latePersonText, notSignPersonText, nowPersonText;
    void layoutSubviews() override;
    void drawLabelAll();

protected:
    void fillCounts();
    QPointer<UILabel> m_name;
};

class CounselorTheClassRecCell : public CourseSignCountRowCell {
    Q_OBJECT
public:
    explicit CounselorTheClassRecCell(QWidget* parent = nullptr);
    QPointer<UILabel> personName;
    QString currentPersonName;
    void getValueOutOfCell();
};

class CounselorClassSignCell : public CourseSignCountRowCell {
    Q_OBJECT
public:
    explicit CounselorClassSignCell(QWidget* parent = nullptr);
    QPointer<UILabel> currentClass;
    QString currentName;
    void getValueOutOfCell();

protected:
    void paintEvent(QPaintEvent*) override {}   // draws nothing of its own
};

class HomeCourseStateShowTableViewCell : public CourseSignCountRowCell {
    Q_OBJECT
public:
    explicit HomeCourseStateShowTableViewCell(QWidget* parent = nullptr);
    void getValueOutOfHomeCourseStateShowTableViewCell();
};

class CounselorHistoryClassStuCell : public CourseSignNibCell {
    Q_OBJECT
public:
    explicit CounselorHistoryClassStuCell(QWidget* parent = nullptr);
    QPointer<UILabel> signStuText, theStatePerson;
    QPointer<QWidget> backView;
    QPointer<UIImageView> jiantou_tuimgv;
    QString cellTitle, perBaiFenText;
    void layoutSubviews() override;
    void setTeamLabelFormat();
    void getValueOutOfCounselorHistoryClassStuCell();
};

class CounselorHistoryClassStateCell : public CourseSignNibCell {
    Q_OBJECT
public:
    explicit CounselorHistoryClassStateCell(QWidget* parent = nullptr);
    QPointer<UILabel> signStateText, theStatePerson;
    QPointer<UIImageView> jiantou_tuimgv;
    QPointer<QWidget> cellBackView;
    QString theState;   // kept for the owner
    void layoutSubviews() override;
    void setTeamLabelFormat();
    // The colour pass of drawing (also run by paintEvent).
    void drawRect();

protected:
    void paintEvent(QPaintEvent* e) override;
};

class CounselorHistoryClassListCell : public CourseSignNibCell {
    Q_OBJECT
public:
    explicit CounselorHistoryClassListCell(QWidget* parent = nullptr);
    QPointer<QWidget> backView;
    QPointer<UILabel> classNameL, theSignPerStu;
    QPointer<UIImageView> theDetailImgv;
    void layoutSubviews() override;
    void drawRect();

protected:
    void paintEvent(QPaintEvent* e) override;
};

class CounselorAnStuTheClassStateCell : public CourseSignNibCell {
    Q_OBJECT
public:
    explicit CounselorAnStuTheClassStateCell(QWidget* parent = nullptr);
    QPointer<QWidget> backView;
    QPointer<UILabel> stateLabel;
    QPointer<UIImageView> imgvStateTu;
    QString theStateNum, stateLabelText;
    void layoutSubviews() override;
    void getValueTheCellWithOutOfCounselorAnStuTheClassStateCell();
};

class SchoolLeaderProgressTableViewCell : public CourseSignNibCell {
    Q_OBJECT
public:
    explicit SchoolLeaderProgressTableViewCell(QWidget* parent = nullptr);
    QPointer<QWidget> backView;
    QPointer<UILabel> signStateText;
    QPointer<UIProgressView> progressView;
    QPointer<UILabel> signNumTextL;
    double numPerTrans = 0;
    void layoutSubviews() override;
    void drawRect();
    void setTheProgressValue();

protected:
    void paintEvent(QPaintEvent* e) override;
};
