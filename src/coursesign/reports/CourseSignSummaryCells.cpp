/*
 * Measures and places the text lines of the sign summary rows: a title with its rate, a student
 * with a rate, and the six counts with or without a name above them. The layouts build on
 * courseSignLineHeight and courseSignPlaceLine, which work from the labels' current text and font,
 * so a changed text needs a new layout. CourseSignCountLabels bundles the six count labels for
 * make, set and place; the cells keep the six pointers in fields of their own and put the bundle
 * together again for each call. setCounts fills the labels and then lays the row out.
 */
#include "coursesign/reports/CourseSignSummaryCells.h"

#include "coursesign/reports/CourseSignFigures.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UILabel.h"

#include <algorithm>
#include <cmath>

int courseSignLineHeight(const UILabel* l)
{
    // A line as tall as its font's size and a quarter: the rows' fixed heights hold their lines
    // whatever the leading of the fallback font that draws the Chinese text.
    const QFont f = l->font();
    // QFont::pixelSize() is -1 for a font set in points, in which case the point size is used.
    const double size = f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF();
    // At size 13 the limit is 16.25, rounded up to 17, and at size 15 it is 19; a label whose own
    // hint is lower keeps the hint.
    return std::min(l->sizeHint().height(), int(std::ceil(size * 1.25)));
}

// Returns the bottom of the line without any gap, so callers add their own spacing. A text too
// wide for the room is cut at `right`: from x 18 to a limit of 289, a 300 wide label gets 271. If
// x is already past the limit the width is 0, never negative.
int courseSignPlaceLine(UILabel* l, int x, int y, int right)
{
    const QSize s = l->sizeHint();
    const int h = courseSignLineHeight(l);
    l->setGeometry(x, y, std::max(0, std::min(s.width(), right - x)), h);
    return y + h;
}

// ---- the six counts ----

CourseSignCountLabels CourseSignCountLabels::make(QWidget* parent)
{
    CourseSignCountLabels c;
    c.shouldSign = ViewUtil::label(parent, Palette::kFontDetail, Palette::textLight(), QStringLiteral("应签到：40"), {.passesTaps = true});
    c.sign = ViewUtil::label(parent, Palette::kFontDetail, Palette::textLight(), QStringLiteral("签到：30 |"), {.passesTaps = true});
    c.leave = ViewUtil::label(parent, Palette::kFontDetail, Palette::textLight(), QStringLiteral("请假：2"), {.passesTaps = true});
    c.late = ViewUtil::label(parent, Palette::kFontDetail, Palette::textLight(), QStringLiteral("迟到：3 |"), {.passesTaps = true});
    c.early = ViewUtil::label(parent, Palette::kFontDetail, Palette::textLight(), QStringLiteral("早退：1 |"), {.passesTaps = true});
    c.unsign = ViewUtil::label(parent, Palette::kFontDetail, Palette::alarm(), QStringLiteral("未签到：4"), {.passesTaps = true});
    return c;
}

void CourseSignCountLabels::set(const std::optional<qint64>& shouldSignCnt, const std::optional<qint64>& signCnt,
                                const std::optional<qint64>& leaveCnt, const std::optional<qint64>& lateCnt,
                                const std::optional<qint64>& earlyCnt, const std::optional<qint64>& unsignCnt)
{
    using CourseSignFigures::countText;
    // The bar belongs to the text of the counts that have a neighbour on their right (signed,
    // late, early), so it moves with them and needs no label. A count without a value is passed on
    // as it is, and countText decides how it reads.
    shouldSign->setText(QStringLiteral("应签到：%1").arg(countText(shouldSignCnt)));
    sign->setText(QStringLiteral("签到：%1 |").arg(countText(signCnt)));
    leave->setText(QStringLiteral("请假：%1").arg(countText(leaveCnt)));
    late->setText(QStringLiteral("迟到：%1 |").arg(countText(lateCnt)));
    early->setText(QStringLiteral("早退：%1 |").arg(countText(earlyCnt)));
    unsign->setText(QStringLiteral("未签到：%1").arg(countText(unsignCnt)));
}

// Puts the counts in three rows: due; signed and leave; late, early and not signed. Returns the
// bottom of the third. It is const because it moves the labels but leaves the pointers alone.
int CourseSignCountLabels::place(int left, int top, int right) const
{
    int y = courseSignPlaceLine(shouldSign, left, top, right);
    y = courseSignPlaceLine(sign, left, y + 5, right);
    // Reads the frame of the label just placed, so the left one must come first. A signed count at
    // 18 and 60 wide has right() 77, and the leave count starts at 83, 5 points after it.
    courseSignPlaceLine(leave, sign->geometry().right() + 1 + 5, sign->y(), right);
    y = courseSignPlaceLine(late, left, y + 5, right);
    courseSignPlaceLine(early, late->geometry().right() + 1 + 5, late->y(), right);
    // Last in the fullest row, so this count is the first to be cut when the row is too narrow.
    courseSignPlaceLine(unsign, early->geometry().right() + 1 + 5, late->y(), right);
    return y;
}

// ---- a titled row with its rate ----

CourseSignClassSummaryCell::CourseSignClassSummaryCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                                       QWidget* parent)
    : UIExpandableTableViewCell(style, reuseIdentifier, parent)
{
    titleLabel = ViewUtil::label(contentView(), Palette::kFontBody, Palette::textDark(), {}, {.passesTaps = true});
    secTitleLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(), {}, {.passesTaps = true});
}

void CourseSignClassSummaryCell::layoutSubviews()
{
    UIExpandableTableViewCell::layoutSubviews();
    // The rate is created last, so once it exists the title does too.
    if (!secTitleLabel) return;
    // The open-and-close indicator keeps the right 36 points.
    const int right = std::min(width() - 36, contentView()->width());
    const int y = courseSignPlaceLine(titleLabel, 18, 8, right);
    // Normally 8 under the title, but pulled up in a low row to end 8 above the bottom edge. With
    // a title ending at 27 and a rate 17 high, a row of 60 puts it at 35, while a row of 56 puts
    // it at 31.
    courseSignPlaceLine(secTitleLabel, 18, std::min(y + 8, height() - 8 - courseSignLineHeight(secTitleLabel)), right);
}

// ---- a student's row with its rate ----

CourseSignStdSummaryCell::CourseSignStdSummaryCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                                   QWidget* parent)
    : UIExpandableTableViewCell(style, reuseIdentifier, parent)
{
    nameLabel = ViewUtil::label(contentView(), Palette::kFontBody, Palette::textDark(), {}, {.passesTaps = true});
    signRateLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(), {}, {.passesTaps = true});
}

void CourseSignStdSummaryCell::layoutSubviews()
{
    UIExpandableTableViewCell::layoutSubviews();
    if (!signRateLabel) return;
    // The rate starts at a fixed distance from the right edge, whatever the name's length, and
    // leaves 36 points for the open-and-close indicator; a long name stops 10 points before it.
    // A rate wider than its 100 points ("签到率：100.0%" at 13 points) starts earlier, in its
    // own font, and the name beside it ends earlier.
    const QSize rate = signRateLabel->sizeHint();
    const int rateRight = std::min(width() - 36, contentView()->width());
    // In a row 375 wide, with a content view at least 339 wide, the rate ends by 339 and normally
    // starts at 239. A rate 110 wide starts at 229 instead, and in a very narrow row the start
    // never falls left of 18.
    const int rateLeft = std::max(18, std::min(width() - 136, rateRight - rate.width()));
    signRateLabel->setGeometry(rateLeft, (height() - rate.height()) / 2,
                               std::max(0, std::min(rate.width(), rateRight - rateLeft)), rate.height());
    const QSize name = nameLabel->sizeHint();
    // With the rate at 239 the name gets at most 211 points, from 18 to 229.
    nameLabel->setGeometry(18, (height() - name.height()) / 2, std::max(0, std::min(name.width(), rateLeft - 10 - 18)),
                           name.height());
    // The rate, in a smaller font, stands on the name's baseline rather than centred on its own
    // line: centred, it stood a pixel and a half above the name it belongs to.
    const auto baselineOf = [](UILabel* label) {
        // A label that draws no line counts as baseline 0, which avoids reading the first element
        // of an empty list.
        const QList<UILabel::DrawnLine> lines = label->drawnLines();
        return lines.isEmpty() ? 0.0 : lines.constFirst().baseline;
    };
    // Comes after both labels have their sizes and changes only the rate's position. With the name
    // at y 15 and baselines of 15 and 13 inside the two labels, the rate goes to y 17.
    signRateLabel->move(rateLeft, qRound(nameLabel->y() + baselineOf(nameLabel) - baselineOf(signRateLabel)));
}

// ---- the six counts under a row ----

CourseSignWithoutTitleStatisticCell::CourseSignWithoutTitleStatisticCell(UITableViewCellStyle style,
                                                                         const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    // The bundle is a local that holds only pointers; the fields below go on pointing to the same
    // labels.
    const CourseSignCountLabels c = CourseSignCountLabels::make(contentView());
    shouldSignNumLabel = c.shouldSign;
    signNumLabel = c.sign;
    leaveNumLabel = c.leave;
    lateNumLabel = c.late;
    earlyNumLabel = c.early;
    unsignNumLabel = c.unsign;
}

void CourseSignWithoutTitleStatisticCell::setCounts(const std::optional<qint64>& shouldSign,
                                                    const std::optional<qint64>& sign, const std::optional<qint64>& leave,
                                                    const std::optional<qint64>& late, const std::optional<qint64>& early,
                                                    const std::optional<qint64>& unsign)
{
    // The six pointers have the same type, so the compiler does not notice two of them swapped:
    // their order must follow the members of CourseSignCountLabels, here and wherever the bundle
    // is put together.
    CourseSignCountLabels{shouldSignNumLabel, signNumLabel, leaveNumLabel, lateNumLabel, earlyNumLabel, unsignNumLabel}
        .set(shouldSign, sign, leave, late, early, unsign);
    // The labels are as wide as their texts and stand one after the other, so a count growing from
    // 9 to 10 shifts its neighbours.
    layoutSubviews();
}

void CourseSignWithoutTitleStatisticCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    // Assigned last in the constructor, so it vouches for the other five as well.
    if (!unsignNumLabel) return;
    CourseSignCountLabels{shouldSignNumLabel, signNumLabel, leaveNumLabel, lateNumLabel, earlyNumLabel, unsignNumLabel}
        .place(18, 8, contentView()->width() - 8);
}

// ---- a name over its six counts ----

CourseSignStatisticCell::CourseSignStatisticCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                                 QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    titleLabel = ViewUtil::label(contentView(), Palette::kFontBody, Palette::theme(), QStringLiteral("09信息工程1班"), {.passesTaps = true});
    const CourseSignCountLabels c = CourseSignCountLabels::make(contentView());
    shouldSignNumLabel = c.shouldSign;
    signNumLabel = c.sign;
    leaveNumLabel = c.leave;
    lateNumLabel = c.late;
    earlyNumLabel = c.early;
    unsignNumLabel = c.unsign;
    // These replace the texts from make(); the first setCounts rewrites them in the wording of
    // CourseSignCountLabels::set.
    shouldSignNumLabel->setText(QStringLiteral("应签到:200"));
    signNumLabel->setText(QStringLiteral("已签到:200 |"));
    leaveNumLabel->setText(QStringLiteral("请假:200"));
    lateNumLabel->setText(QStringLiteral("迟到:200 |"));
    earlyNumLabel->setText(QStringLiteral("早退:200 |"));
    unsignNumLabel->setText(QStringLiteral("未签到:200"));
    // The name, the due count and the signed count in the theme colour; the rest grey, the
    // unsigned count red.
    shouldSignNumLabel->setTextColor(Palette::theme());
    signNumLabel->setTextColor(Palette::theme());
}

void CourseSignStatisticCell::setCounts(const std::optional<qint64>& shouldSign, const std::optional<qint64>& sign,
                                        const std::optional<qint64>& leave, const std::optional<qint64>& late,
                                        const std::optional<qint64>& early, const std::optional<qint64>& unsign)
{
    CourseSignCountLabels{shouldSignNumLabel, signNumLabel, leaveNumLabel, lateNumLabel, earlyNumLabel, unsignNumLabel}
        .set(shouldSign, sign, leave, late, early, unsign);
    layoutSubviews();
}

// The margins and gaps used here (8 above, 5 between lines) are counted again in heightForWidth,
// so a change in one place needs the same change in the other.
int CourseSignStatisticCell::placeLines(int width) const
{
    const int right = width - 18;
    const int y = courseSignPlaceLine(titleLabel, 18, 8, right);
    return CourseSignCountLabels{shouldSignNumLabel, signNumLabel, leaveNumLabel, lateNumLabel, earlyNumLabel,
                                 unsignNumLabel}
        .place(18, y + 5, right);
}

void CourseSignStatisticCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    if (!unsignNumLabel) return;
    placeLines(contentView()->width());
}

// The width plays no part, because these lines are cut at the right edge and do not wrap.
int CourseSignStatisticCell::heightForWidth(int) const
{
    // Four lines of fixed heights: the name's and three count lines, 5 points apart.
    const int lines = courseSignLineHeight(titleLabel) + courseSignLineHeight(shouldSignNumLabel) +
                      courseSignLineHeight(signNumLabel) + courseSignLineHeight(lateNumLabel);
    // Leave, early and not signed share the rows of other counts and add no height. With a name
    // line of 19 and three count lines of 17 the row is 8 + 70 + 15 + 8 = 101 high.
    return 8 + lines + 3 * 5 + 8;
}

#include "moc_CourseSignSummaryCells.cpp"
