#include "coursesign/student/StdHisCourseCells.h"

#include "sign/SignTexts.h"
#include "sign/StdSignModels.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UILabel.h"

#include <algorithm>

namespace {
UILabel* historyLabel(QWidget* parent, double size, const QColor& colour, const QString& text = QString())
{
    UILabel* l = ViewUtil::label(parent, size, colour, text);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

QString countText(const std::optional<qint64>& n) { return n ? QString::number(*n) : QString(); }

// Places `l` at (x, y), at most `maxWidth` wide, wrapping when it may; returns its bottom edge.
int placeLabel(UILabel* l, int x, int y, int maxWidth)
{
    maxWidth = std::max(0, maxWidth);
    const int w = std::min(l->sizeHint().width(), maxWidth);
    const int h = l->wordWrap() ? l->heightForWidth(maxWidth) : l->sizeHint().height();
    l->setGeometry(x, y, l->wordWrap() ? maxWidth : w, std::max(h, l->sizeHint().height()));
    return y + l->height();
}

// Puts `l` right of `left`, on its centre line.
void besideCentred(UILabel* l, QWidget* left, int gap, int maxRight)
{
    const QSize s = l->sizeHint();
    const int x = left->geometry().right() + 1 + gap;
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
    courseNameLabel = historyLabel(contentView(), Palette::kFontBody, Palette::textDark());
    courseNameLabel->setNumberOfLines(0);
    tchNameLabel = historyLabel(contentView(), Palette::kFontDetail, Palette::textLight());
    shouldSignNumLabel = historyLabel(contentView(), Palette::kFontDetail, Palette::textLight());
    signNumLabel = historyLabel(contentView(), Palette::kFontDetail, Palette::textLight());
    leaveNumLabel = historyLabel(contentView(), Palette::kFontDetail, Palette::textLight());
    lateNumLabel = historyLabel(contentView(), Palette::kFontDetail, Palette::textLight());
    earlyNumLabel = historyLabel(contentView(), Palette::kFontDetail, Palette::textLight());
    unsignNumLabel = historyLabel(contentView(), Palette::kFontDetail, Palette::alarm());
    setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
}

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
    besideCentred(earlyNumLabel, lateNumLabel, 5, right);
    besideCentred(unsignNumLabel, earlyNumLabel, 5, right);
    return y + 8;
}

void StdHisCourseSummaryCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    if (unsignNumLabel) place(contentView()->width());
}

int StdHisCourseSummaryCell::heightForWidth(int width) const
{
    return const_cast<StdHisCourseSummaryCell*>(this)->place(width);
}

// ---- one lesson ----

StdHisCourseDetailCell::StdHisCourseDetailCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                               QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    setBackgroundColor(Palette::panel());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    sectionLabel = historyLabel(contentView(), Palette::kFontBody, Palette::textDark());
    signStatusLabel = historyLabel(contentView(), Palette::kFontDetail, Palette::textLight());
    courseTimeLabel = historyLabel(contentView(), Palette::kFontDetail, Palette::textLight());
    m_firstCaption = historyLabel(contentView(), Palette::kFontDetail, Palette::textLight(), QStringLiteral("上课签到时间："));
    beginTimeLabel = historyLabel(contentView(), Palette::kFontDetail, Palette::textLight());
    m_secondCaption = historyLabel(contentView(), Palette::kFontDetail, Palette::textLight(), QStringLiteral("下课签到时间："));
    endTimeLabel = historyLabel(contentView(), Palette::kFontDetail, Palette::textLight());
}

QColor StdHisCourseDetailCell::statusColor(const std::optional<qint64>& signStatus)
{
    return SignTexts::courseState(signStatus).colour;
}

void StdHisCourseDetailCell::setLesson(const StdTeamCourseTimesDetailDTO& lesson)
{
    sectionLabel->setText(lesson.stdCourseNumName.value_or(QString()));
    signStatusLabel->setText(lesson.signStatusName.value_or(QString()));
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
    besideCentred(signStatusLabel, sectionLabel, 8, right);
    int y = placeLabel(courseTimeLabel, 18, sectionLabel->geometry().bottom() + 1 + 5, right - 18);
    y = placeLabel(m_firstCaption, 18, y + 5, right - 18);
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
