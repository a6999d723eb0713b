/*
 * Creates the labels of the teacher's sign rows once, in the constructors, and works out their
 * places at layout. The summary rows add their lines through addLine, and TchCountsSummaryCell
 * stacks these above the counts, which it made before them. The student row instead fills m_lines
 * with groups of captions and values. The real texts are written later through the public label
 * pointers, so a row needs a new layout after its texts change.
 */
#include "coursesign/teacher/TchSignCells.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UILabel.h"

#include <QDateTime>
#include <algorithm>

// ---- the summary rows ----

TchCountsSummaryCell::TchCountsSummaryCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent), m_counts(CourseSignCountLabels::make(contentView()))
{
}

// Appends to m_lines, which layoutSubviews stacks from first to last, so the order of the calls in
// a subclass constructor is the order on screen. The label starts without text.
UILabel* TchCountsSummaryCell::addLine(bool name)
{
    UILabel* line = name ? ViewUtil::label(contentView(), Palette::kFontBody, Palette::textDark(), {}, {.passesTaps = true})
                         : ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(), {}, {.passesTaps = true});
    m_lines << line;
    return line;
}

// The title and detail lines above a row's counts: 18 from the left, 8 from the top, 5 apart,
// ending 18 points before the right edge; then the three count lines.
void TchCountsSummaryCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    // Nothing is placed until the count labels exist.
    if (!m_counts.unsign) return;
    const int width = contentView()->width();
    const int right = width - 18;
    // Starts one gap above the top margin because the loop adds 5 before each line: 3 + 5 puts the
    // first line at 8. When courseSignPlaceLine returns 28, the next line starts at 33. The counts
    // follow by the same step.
    int y = 8 - 5;
    for (UILabel* l : m_lines) y = courseSignPlaceLine(l, 18, y + 5, right);
    m_counts.place(18, y + 5, width);
}

// ---- today's lesson ----

TchTodayCourseSummaryCell::TchTodayCourseSummaryCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                                     QWidget* parent)
    : TchCountsSummaryCell(style, reuseIdentifier, parent)
{
    courseNameLabel = addLine(true);
    timeLabel = addLine(false);
    classLabel = addLine(false);
}

// ---- a course range of the term ----

TchHisCourseSummaryCell::TchHisCourseSummaryCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                                 QWidget* parent)
    : TchCountsSummaryCell(style, reuseIdentifier, parent)
{
    courseNameLabel = addLine(true);
    typeLabel = addLine(false);
    classLabel = addLine(false);
}

// ---- a lesson of a course range ----

TchHisSectionSummaryCell::TchHisSectionSummaryCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                                   QWidget* parent)
    : TchCountsSummaryCell(style, reuseIdentifier, parent)
{
    sectionNameLabel = addLine(true);
    classLabel = addLine(false);
}

// ---- a state group ----

CourseSectionTypeSummaryCell::CourseSectionTypeSummaryCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                                           QWidget* parent)
    : UIExpandableTableViewCell(style, reuseIdentifier, parent)
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    typeSummaryLabel = ViewUtil::label(contentView(), Palette::kFontBody, Palette::textLight(), QStringLiteral("未签到：0"), {.passesTaps = true});
}

// Hands the base false whatever was asked, so the row stays out of editing while the table edits;
// just the animation flag goes through.
void CourseSectionTypeSummaryCell::setEditing(bool, bool animated) { UIExpandableTableViewCell::setEditing(false, animated); }

void CourseSectionTypeSummaryCell::layoutSubviews()
{
    UIExpandableTableViewCell::layoutSubviews();
    if (!typeSummaryLabel) return;
    const QSize s = typeSummaryLabel->sizeHint();
    // Keeps 36 points free at the right of the cell, or stops at the content view's edge if that
    // comes first. With both 375 wide, right is 339 and the label gets at most 321. In a very
    // narrow cell the width becomes 0, not negative.
    const int right = std::min(width() - 36, contentView()->width());
    typeSummaryLabel->setGeometry(18, (height() - s.height()) / 2, std::max(0, std::min(s.width(), right - 18)),
                                  s.height());
}

// ---- a student of a lesson ----

TchCourseSignStdDetailCell::TchCourseSignStdDetailCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                                       QWidget* parent)
    : CourseSignColumnCell(style, reuseIdentifier, parent)
{
    stdNameLabel = ViewUtil::label(contentView(), Palette::kFontBody, Palette::textLight(), QStringLiteral("李晓明"), {.passesTaps = true});
    // Zero lifts the limit on lines, so a long name can wrap.
    stdNameLabel->setNumberOfLines(0);
    locLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(), QStringLiteral("授课地点："), {.passesTaps = true});
    timeLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(), QStringLiteral("授课时间："), {.passesTaps = true});
    beginTimeLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(), QStringLiteral("未签到"), {.passesTaps = true});
    endTimeLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(), QStringLiteral("未签到"), {.passesTaps = true});
    // The two sign times pair a fixed caption with a label that changes, while place and lesson
    // time carry the caption inside their own text.
    m_lines = {{stdNameLabel},
               {locLabel},
               {timeLabel},
               {caption(QStringLiteral("上课签到时间：")), beginTimeLabel},
               {caption(QStringLiteral("下课签到时间：")), endTimeLabel}};
}

#include "moc_TchSignCells.cpp"
