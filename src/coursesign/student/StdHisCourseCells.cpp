/*
 * Fills and lays out the two rows of the sign history: a course with its sums, and a single lesson
 * with its state and sign times. A setter writes the label texts and lays the row out at once.
 * Both layoutSubviews and heightForWidth go through the same place(), which sets the labels from
 * top to bottom and returns the height used, so the measured height and the drawn layout agree.
 * The texts must therefore be set before a height is asked for.
 */
#include "coursesign/student/StdHisCourseCells.h"

#include "sign/SignTexts.h"
#include "sign/StdSignModels.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UILabel.h"

#include <algorithm>

namespace {
// A missing count stays blank, so it can be told from a real zero: none gives "请假：", 0 gives
// "请假：0".
QString countText(const std::optional<qint64>& n) { return n ? QString::number(*n) : QString(); }

// Places `l` at (x, y), at most `maxWidth` wide, wrapping when it may; returns its bottom edge.
int placeLabel(UILabel* l, int x, int y, int maxWidth)
{
    // On a very narrow row the caller's width goes below zero: a cell 30 wide gives right = 12 and
    // 12 - 18 = -6, which becomes 0 here.
    maxWidth = std::max(0, maxWidth);
    const int w = std::min(l->sizeHint().width(), maxWidth);
    // A wrapping label takes all of maxWidth and the height its text needs there; the others keep
    // their natural size, cut at maxWidth. The line below never lets the height fall under the
    // size hint, so a label keeps at least that much room.
    const int h = l->wordWrap() ? l->heightForWidth(maxWidth) : l->sizeHint().height();
    l->setGeometry(x, y, l->wordWrap() ? maxWidth : w, std::max(h, l->sizeHint().height()));
    return y + l->height();
}

// Puts `l` right of `left`, on its centre line.
void besideCentred(UILabel* l, QWidget* left, int gap, int maxRight)
{
    const QSize s = l->sizeHint();
    // right() is the last pixel inside the rectangle, hence the + 1. With `left` at x 18 and 60
    // wide, right() is 77, and a gap of 5 starts this label at 83. `left` must already have its
    // final geometry.
    const int x = left->geometry().right() + 1 + gap;
    // The label is cut at maxRight and gets width 0 when it would start beyond it.
    l->setGeometry(x, left->y() + (left->height() - s.height()) / 2, std::max(0, std::min(s.width(), maxRight - x)),
                   s.height());
}
} // namespace

// ---- a course with its sums ----

StdHisCourseSummaryCell::StdHisCourseSummaryCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                                 QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    setBackgroundColor(Palette::panel());
    courseNameLabel = ViewUtil::label(contentView(), Palette::kFontBody, Palette::textDark(), {}, {.passesTaps = true});
    // No line limit, the only label here set so: a long course name makes the row taller, which is
    // why the height depends on the width.
    courseNameLabel->setNumberOfLines(0);
    tchNameLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(), {}, {.passesTaps = true});
    shouldSignNumLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(),
                                         {}, {.passesTaps = true});
    signNumLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(), {}, {.passesTaps = true});
    leaveNumLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(),
                                    {}, {.passesTaps = true});
    lateNumLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(), {}, {.passesTaps = true});
    earlyNumLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(),
                                    {}, {.passesTaps = true});
    unsignNumLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::alarm(), {}, {.passesTaps = true});
    setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
}

// Copies everything it needs into the labels; the course is not kept. Missing texts leave only
// their caption.
void StdHisCourseSummaryCell::setCourse(const StdTeamStdCourseDetailDTO& c)
{
    courseNameLabel->setText(c.courseName.value_or(QString()));
    tchNameLabel->setText(QStringLiteral("授课教师：%1").arg(c.tchName.value_or(QString())));
    shouldSignNumLabel->setText(QStringLiteral("应签到：%1").arg(c.shouldSignCnt.value_or(QString())));
    signNumLabel->setText(QStringLiteral("签到：%1 |").arg(countText(c.signCnt)));
    leaveNumLabel->setText(QStringLiteral("请假：%1").arg(countText(c.leaveCnt)));
    lateNumLabel->setText(QStringLiteral("迟到：%1 |").arg(countText(c.lateCnt)));
    earlyNumLabel->setText(QStringLiteral("早退：%1 |").arg(countText(c.earlyCnt)));
    unsignNumLabel->setText(QStringLiteral("未签到：%1").arg(countText(c.unSignCnt)));
    // The labels standing beside others start where the text to their left ends, so new texts need
    // a new layout.
    layoutSubviews();
}

int StdHisCourseSummaryCell::place(int width)
{
    const int right = width - 18;
    int y = placeLabel(courseNameLabel, 18, 8, right - 18);
    y = placeLabel(tchNameLabel, 18, y + 5, right - 18);
    y = placeLabel(shouldSignNumLabel, 18, y + 5, right - 18);
    y = placeLabel(signNumLabel, 18, y + 5, right - 18);
    besideCentred(leaveNumLabel, signNumLabel, 5, right);
    y = placeLabel(lateNumLabel, 18, y + 5, right - 18);
    // Goes from left to right, because each label reads the geometry of the one before it: late,
    // then early, then unsigned.
    besideCentred(earlyNumLabel, lateNumLabel, 5, right);
    besideCentred(unsignNumLabel, earlyNumLabel, 5, right);
    return y + 8;
}

void StdHisCourseSummaryCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    // This is the last label the constructor makes, so a layout that comes before all of them
    // exist places nothing.
    if (unsignNumLabel) place(contentView()->width());
}

int StdHisCourseSummaryCell::heightForWidth(int width) const
{
    // Measuring really moves the labels, hence the const_cast. They stay as placed for `width`
    // until the next layoutSubviews places them for the content view's own width.
    return const_cast<StdHisCourseSummaryCell*>(this)->place(width);
}

// ---- one lesson ----

StdHisCourseDetailCell::StdHisCourseDetailCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                               QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    setBackgroundColor(Palette::panel());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    sectionLabel = ViewUtil::label(contentView(), Palette::kFontBody, Palette::textDark(), {}, {.passesTaps = true});
    signStatusLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(),
                                      {}, {.passesTaps = true});
    courseTimeLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(),
                                      {}, {.passesTaps = true});
    // The two captions are written once here; setLesson fills only the value labels beside them.
    m_firstCaption = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(),
                                     QStringLiteral("上课签到时间："), {.passesTaps = true});
    beginTimeLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(),
                                     {}, {.passesTaps = true});
    m_secondCaption = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(),
                                      QStringLiteral("下课签到时间："), {.passesTaps = true});
    endTimeLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(), {}, {.passesTaps = true});
}

QColor StdHisCourseDetailCell::statusColor(const std::optional<qint64>& signStatus)
{
    return SignTexts::courseState(signStatus).colour;
}

void StdHisCourseDetailCell::setLesson(const StdTeamCourseTimesDetailDTO& lesson)
{
    sectionLabel->setText(lesson.stdCourseNumName.value_or(QString()));
    signStatusLabel->setText(lesson.signStatusName.value_or(QString()));
    // Words and colour come from separate fields: the name is shown as received, while the colour
    // follows the code alone.
    signStatusLabel->setTextColor(statusColor(lesson.signStatus));
    courseTimeLabel->setText(SignTexts::lessonLine(lesson.beginTime, lesson.endTime));
    SignTexts::showIn(beginTimeLabel, SignTexts::signTime(lesson.firstSignTime));
    SignTexts::showIn(endTimeLabel, SignTexts::signTime(lesson.lastSignTime));
    layoutSubviews();
}

int StdHisCourseDetailCell::place(int width)
{
    const int right = width - 10;
    placeLabel(sectionLabel, 18, 8, right - 18);
    // The section name is served first and the state gets what is left: a name 280 wide ends at
    // 298, so the state starts at 306 and has 4 pixels up to right = 310.
    besideCentred(signStatusLabel, sectionLabel, 8, right);
    // Counted from the section label, since the state is only centred beside it and adds no
    // height. A section label 20 high ends at 28, so the time line starts at 33.
    int y = placeLabel(courseTimeLabel, 18, sectionLabel->geometry().bottom() + 1 + 5, right - 18);
    y = placeLabel(m_firstCaption, 18, y + 5, right - 18);
    // No gap is needed, as the caption already ends in a full-width colon.
    besideCentred(beginTimeLabel, m_firstCaption, 0, right);
    y = placeLabel(m_secondCaption, 18, y + 5, right - 18);
    besideCentred(endTimeLabel, m_secondCaption, 0, right);
    return y + 8;
}

void StdHisCourseDetailCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    if (endTimeLabel) place(contentView()->width());
}

int StdHisCourseDetailCell::heightForWidth(int width) const
{
    return const_cast<StdHisCourseDetailCell*>(this)->place(width);
}

#include "moc_StdHisCourseCells.cpp"
