/*
 * Builds, fills and lays out the shared table row behind the teacher's evaluation lists. The kind
 * passed to the common constructor decides which labels exist, and the layout later tests those
 * pointers instead of the kind, so a label that was not created takes no space. Lesson rows are
 * filled through the helper at the end, while course rows get their texts directly from their
 * screen. Rows are reused, so a fill has to overwrite whatever the row showed before.
 */
#include "evaluation/TeacherEvaluateCells.h"
#include "evaluation/EvaluationModels.h"
#include "evaluation/EvaluationRules.h"
#include "evaluation/EvaluationScreens.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {
constexpr int kTeacherGap = 10;      // grey above each panel
constexpr int kTeacherSide = 15;
constexpr int kTeacherLine = 20;
constexpr int kTeacherStar = 16;

} // namespace

// The name label is missing in a Lesson row, and the time and class labels are missing in a Course
// row; their accessors then return null. Callers must know the kind before they use one of these.
TeacherEvaluateRowCell::TeacherEvaluateRowCell(Kind kind, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(UITableViewCellStyle::Default, reuseIdentifier, parent), m_kind(kind)
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    ViewUtil::setBackgroundColor(contentView(), Palette::panelSeparator());
    m_backView = ViewUtil::panel(contentView(), Palette::panel());
    if (kind != Kind::Lesson) m_nameL = ViewUtil::label(m_backView, Palette::kFontTitle, Palette::textDark());
    if (kind != Kind::Course) {
        m_courseTimeTextL = ViewUtil::label(m_backView, Palette::kFontDetail, Palette::textMedium());
        m_curClassL = ViewUtil::label(m_backView, Palette::kFontDetail, Palette::textMedium(), QStringLiteral("上课班级："));
        // The caption never changes, so it is measured once here; the layout uses its width to
        // place the class text right after it.
        m_curClassL->sizeToFit();
        m_curClassTextL = ViewUtil::label(m_backView, Palette::kFontDetail, Palette::textMedium());
    }
    m_stars = EvaluationScreens::makeStars(m_backView);
    m_scoreNumL = ViewUtil::label(m_backView, Palette::kFontDetail, Palette::textDark(), QStringLiteral("平均评分："));
    m_scoreNumL->sizeToFit();
    m_scoreNumTextL = ViewUtil::label(m_backView, Palette::kFontDetail, Palette::textDark());
    m_perNumTextL = ViewUtil::label(m_backView, Palette::kFontDetail, Palette::textLight());
    m_perNumTextL->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TeacherEvaluateRowCell::setBeginTimeStr(const QString& value)
{
    // The text is kept because the label needs both ends of the lesson, and they arrive through
    // two separate setters. Between the two calls a reused row combines the new begin with the old
    // end; the second call settles it.
    m_beginTimeStr = value;
    showTime();
}

void TeacherEvaluateRowCell::setEndTimeStr(const QString& value)
{
    m_endTimeStr = value;
    showTime();
}

void TeacherEvaluateRowCell::showTime()
{
    // The guard is needed for the course row, which has no time label but inherits both time
    // setters.
    if (m_courseTimeTextL) m_courseTimeTextL->setText(EvaluationRules::lessonTimeText(m_beginTimeStr, m_endTimeStr, true));
}

void TeacherEvaluateRowCell::setNumEvaluate(const std::optional<double>& level)
{
    EvaluationScreens::setNumEvaluate(m_stars, level);
}

int TeacherEvaluateRowCell::shownFilledStars() const
{
    return EvaluationScreens::shownFilledStars(m_stars);
}

void TeacherEvaluateRowCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    m_backView->setGeometry(0, kTeacherGap, w, contentView()->height() - kTeacherGap);
    const int inner = w - 2 * kTeacherSide;
    // y runs down the panel. A Today row goes 10, 40, 64, 92, so its last line ends at 112 in a
    // panel of 141 - 10 = 131. A Course row goes 10, 40, 44 and ends at 64 of 81; a Lesson row
    // goes 10, 34, 62 and ends at 82 of 106. The row heights are constants of the screens, so
    // check them when changing a step here.
    int y = 10;
    if (m_nameL) {
        m_nameL->setGeometry(kTeacherSide, y, inner, 24);
        y += 30;
    }
    if (m_courseTimeTextL) {
        showTime();
        m_courseTimeTextL->setGeometry(kTeacherSide, y, inner, kTeacherLine);
        y += kTeacherLine + 4;
        m_curClassL->move(kTeacherSide, y + (kTeacherLine - m_curClassL->height()) / 2);
        const int x = kTeacherSide + m_curClassL->width();
        // The class text takes what is left between the caption and the right margin.
        m_curClassTextL->setGeometry(x, y, w - kTeacherSide - x, kTeacherLine);
        y += kTeacherLine + 8;
    } else {
        y += 4;
    }
    EvaluationScreens::placeStars(m_stars, kTeacherSide, y + (kTeacherLine - kTeacherStar) / 2, kTeacherStar, 4);
    // Skips the margin, five stars, the four gaps between them and 12 more: 15 + 80 + 16 + 12 =
    // 123. The star size and gap must match those handed to placeStars above.
    int x = kTeacherSide + 5 * kTeacherStar + 4 * 4 + 12;
    m_scoreNumL->move(x, y + (kTeacherLine - m_scoreNumL->height()) / 2);
    x += m_scoreNumL->width();
    m_scoreNumTextL->setGeometry(x, y, 60, kTeacherLine);
    // Starts after the 60 wide score and ends at the right margin, where its text is aligned.
    m_perNumTextL->setGeometry(x + 60, y, w - kTeacherSide - x - 60, kTeacherLine);
}

TeacherEvaluateTeachTodayTableViewCell::TeacherEvaluateTeachTodayTableViewCell(UITableViewCellStyle,
                                                                               const QString& reuseIdentifier,
                                                                               QWidget* parent)
    : TeacherEvaluateRowCell(Kind::Today, reuseIdentifier, parent)
{
}

TeacherEvaluateTeachCourseListTableViewCell::TeacherEvaluateTeachCourseListTableViewCell(UITableViewCellStyle,
                                                                                         const QString& reuseIdentifier,
                                                                                         QWidget* parent)
    : TeacherEvaluateRowCell(Kind::Course, reuseIdentifier, parent)
{
}

TeacherEvaluateTeachCourseDetailTableViewCell::TeacherEvaluateTeachCourseDetailTableViewCell(
    UITableViewCellStyle, const QString& reuseIdentifier, QWidget* parent)
    : TeacherEvaluateRowCell(Kind::Lesson, reuseIdentifier, parent)
{
}

namespace TeacherEvaluateRows {
// Expects a today or lesson row: a course row has no class label to write to. Absent values become
// empty texts, which clears what a reused row showed for another lesson.
void show(TeacherEvaluateRowCell* cell, const TchCourseEvaluateSum& lesson)
{
    // Only today's row has a course name; in a lesson row the cast gives null and the name is
    // skipped.
    if (auto* today = qobject_cast<TeacherEvaluateTeachTodayTableViewCell*>(cell)) {
        today->curCourseTextL()->setText(lesson.courseName.value_or(QString()));
    }
    cell->setBeginTimeStr(lesson.beginTime.value_or(QString()));
    cell->setEndTimeStr(lesson.endTime.value_or(QString()));
    cell->curClassTextL()->setText(lesson.classRangeName.value_or(QString()));
    cell->scoreNumTextL()->setText(EvaluationRules::scoreText(lesson.evaluateLevel));
    cell->perNumTextL()->setText(EvaluationRules::countText(lesson.evaluateNum));
    cell->setNumEvaluate(lesson.evaluateLevel);
}
} // namespace TeacherEvaluateRows

#include "moc_TeacherEvaluateCells.cpp"
