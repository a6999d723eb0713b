#pragma once
// The role row of the student's sign-up table and of the staff's role table: the role's name,
// its limit, points, range and sign-up period, the count of students signed up (or "无需报名")
// and one button that carries the role in `extra`. The tables fill it through ActivitySignUpRows.
//
// The button of the student's table, in this order:
//   isEnroll 0 (a missing one is not 0)          "无需报名", no button
//   enrollAble 1 and the activity's isMust 0     "报名"      theme green
//   withdrawal open (isNowCanEnroll) and isExist 1  "取消报名"  alarm red
//   otherwise                                    "无法报名"  grey, no action
#include "activity/ActivityModels.h"
#include "foundation/ui/ViewsWithObj.h"
#include "platform/ui/UITableViewCell.h"

#include <QDateTime>

class UILabel;

class StuActivitySignUpTableViewCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit StuActivitySignUpTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                            const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    UILabel* statusLabel = nullptr;
    UILabel* numberLabel = nullptr;
    UILabel* numberLabelOne = nullptr;
    UILabel* numberLabelTwo = nullptr;
    UILabel* numberLabelThree = nullptr;
    UILabel* userNumberLabel = nullptr;
    ButtonWithObj* stdSignUpBtn = nullptr;

    // Border and title in `colour`.
    void setButtonColour(const QColor& colour);

    void layoutSubviews() override;
    int heightForWidth(int width) const override;

private:
    void setUpView();
    // Places the views for `width`; returns the height the row needs.
    int arrange(int width, bool move) const;
    QWidget* m_line = nullptr;
    QWidget* m_lineTwo = nullptr;
    QWidget* m_band = nullptr;
};

namespace ActivitySignUpRows {
enum class Button { None, Enroll, Withdraw, Unable };

// The texts of a row. The student's table writes "限定人数:" and "报名时间:无需报名" with an
// ASCII colon; the staff's table uses the full-width colon throughout.
struct Texts {
    QString name;
    QString limit;
    QString points;
    QString range;
    QString period;
};
Texts studentTexts(const ActivityRole& role);
Texts staffTexts(const ActivityRole& role);
// "已有%@报名" with stdCnt (empty when missing).
QString countText(const ActivityRole& role);
bool needsNoSignUp(const ActivityRole& role);

// Whether `now` lies in the role's sign-up period: strictly after the begin, not after the end;
// a missing or unreadable end leaves it open, a missing or unreadable begin closes it.
bool isNowCanEnroll(const ActivityRole& role, const QDateTime& now);
// The student's button for the role in an activity whose detail carries `isMust`.
Button buttonFor(const ActivityRole& role, const std::optional<QString>& isMust, const QDateTime& now);
QString buttonTitle(Button button);
QColor buttonColour(Button button);

// Writes the texts into the row.
void fillTexts(StuActivitySignUpTableViewCell* cell, const Texts& texts);
} // namespace ActivitySignUpRows
