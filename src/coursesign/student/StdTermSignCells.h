#pragma once
// The rows of the older term screens and two lesson cells of the same family that no screen
// shows yet. Built in code; only the texts and colours are fixed, the captions and layout are
// this app's own.
//   DetailTableViewCell   a course of the term with its sums ("授课教师:王芳", "未签到:1" in red)
//   ClassTableViewCell    a lesson: state by code, day and time, the two sign times
//   SignMyTableViewCell   a lesson of a day with its state judged at a given moment
//   TheStuTheCourseHisDetailHisTVCCell  a lesson's history with place and teacher
#include "sign/StdSignModels.h"
#include "platform/ui/UITableViewCell.h"

#include <QColor>
#include <QDateTime>
#include <optional>

class UILabel;

class DetailTableViewCell : public UITableViewCell {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 150;
    static inline const QString kReuseIdentifier = QStringLiteral("tabelVCCell");
    explicit DetailTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                 const QString& reuseIdentifier = kReuseIdentifier, QWidget* parent = nullptr);

    std::optional<StdTeamStdCourseDetailDTO> myModel;   // shown at the next layout
    void setMyModel(const StdTeamStdCourseDetailDTO& model);

    UILabel *curriculumName, *curriculumTeacher, *totalPerson, *nowPerson, *qingJiaPerson, *latePerson, *notSignPerson;
    QWidget* backView;

    void layoutSubviews() override;
    int heightForWidth(int) const override { return kRowHeight; }
};

class ClassTableViewCell : public UITableViewCell {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 100;
    static inline const QString kReuseIdentifier = QStringLiteral("jutikejieCell");
    explicit ClassTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                const QString& reuseIdentifier = kReuseIdentifier, QWidget* parent = nullptr);

    std::optional<StdTeamCourseTimesDetailDTO> myModel;
    void setMyModel(const StdTeamCourseTimesDetailDTO& model);

    UILabel *kejLabel, *kejStateLabel, *keshiLabel, *shangTitleL, *shangLabel, *xiaTitleL, *xiaLabel;
    QWidget* backView;

    void layoutSubviews() override;
    int heightForWidth(int) const override { return kRowHeight; }
};

class SignMyTableViewCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit SignMyTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                 const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    // Inputs; times "yyyy-MM-dd HH:mm:ss".
    std::optional<QString> beginTimeText, endTimeText;
    std::optional<QString> firstBeginTimeText, firstEndText, lastBeginTimeText, lastEndText;
    std::optional<QString> firstSignTimeText, endSignTimeText;
    std::optional<qint64> signState;
    QString signStateText;   // the text to fall back on
    QDateTime dateOutOf;     // the moment the state is judged for
    void setClassNameText(const QString& text);
    void setTeacherNameText(const QString& text);

    UILabel *time_noonL, *timeL, *classL, *teacherL, *sign_stateL;

    void getValueOutOfSignMyTableViewCell();
    QString getTheBeginAndEndTime() const;
    QString getNoonTextString() const;
    QString getTheSign_stateTextTheCellCourse() const;

    void layoutSubviews() override;
};

class TheStuTheCourseHisDetailHisTVCCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit TheStuTheCourseHisDetailHisTVCCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    // Inputs (texts).
    std::optional<QString> firstTime, endTime, shangSignTime, xiaSignTime, theClassState;
    std::optional<QString> teacherName, addressName, classRoom;

    UILabel *shangKeAddress, *shangKeAddText, *classTime, *classTimeText, *classBeginTime, *classBeginTimeState;
    UILabel *classEndTime, *classEndTimeState, *classState, *teacherLabel, *teacherText;
    QWidget* backView;

    void setValueOutOfTheCell();
    QString getTheBeginAndEndTime() const;

    void layoutSubviews() override;
};
