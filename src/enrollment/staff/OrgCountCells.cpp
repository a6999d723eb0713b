/*
 * Builds and lays out table rows that put a unit's name above three counts. The constructors
 * create the labels empty, and layoutSubviews measures whatever texts they hold at that moment, so
 * a changed text gets its proper place at the next layout pass. The two rows of the expandable
 * table share the minimum width and gap of their counts, which keeps their columns equally spaced.
 * The statistics row computes its height separately from its layout, so a change to the spacing
 * must be made in both places.
 */
#include "enrollment/staff/OrgCountCells.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

#include <QPainter>
#include <algorithm>

namespace {
// The margin at the left of the rows; the statistics row also uses it above and below, the other
// two at the right.
constexpr int kCountRowSide = 18;


int textWidth(const UILabel* label) { return label->sizeThatFits(0).width(); }
int textHeight(const UILabel* label) { return label->sizeThatFits(0).height(); }

// A small round marker in the statistics' orange; the class rows' users hide it.
QPixmap classMarker()
{
    QPixmap pixmap(8, 8);
    // A new QPixmap has undefined content, so without this fill the corners around the disc could
    // show garbage.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::waiting());
    p.drawEllipse(QRectF(0, 0, 8, 8));
    return pixmap;
}
} // namespace

// ---- StdFileStatisticCell

StdFileStatisticCell::StdFileStatisticCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    // On the row's own view, not on its content view.
    titleLabel = ViewUtil::label(this, Palette::kFontBody, Palette::textDark());
    newsSumLabel = ViewUtil::label(this, Palette::kFontDetail, Palette::textDark());
    writedSumLabel = ViewUtil::label(this, Palette::kFontDetail, Palette::textDark());
    restSumLabel = ViewUtil::label(this, Palette::kFontDetail, Palette::textDark());
}

void StdFileStatisticCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    // restSumLabel is the last label the constructor makes, so once it is set the other three
    // exist too.
    if (!restSumLabel) return;   // not built yet
    titleLabel->setGeometry(kCountRowSide, kCountRowSide, textWidth(titleLabel), textHeight(titleLabel));
    // QRect::bottom() is the last pixel row inside the rectangle, hence the + 1. A title 20 high
    // covers 18 to 37, and the counts start at 48, 10 below its edge.
    const int top = titleLabel->geometry().bottom() + 1 + 10;
    int x = kCountRowSide;
    for (UILabel* count : {newsSumLabel, writedSumLabel, restSumLabel}) {
        count->setGeometry(x, top, textWidth(count), textHeight(count));
        // Each count starts 10 after the one before it: widths of 60 and 50 put the three at 18,
        // 88 and 148.
        x += count->width() + 10;
    }
}

int StdFileStatisticCell::heightForWidth(int) const
{
    // The tallest count decides, since the three stand side by side. The width is ignored because
    // no label is wrapped to it. A title 20 high over counts 16 high gives 18 + 20 + 10 + 16 + 18
    // = 82.
    const int counts = std::max({textHeight(newsSumLabel), textHeight(writedSumLabel), textHeight(restSumLabel)});
    return kCountRowSide + textHeight(titleLabel) + 10 + counts + kCountRowSide;
}

// ---- LeaderNewsStuInfoFatherOrangeCell

LeaderNewsStuInfoFatherOrangeCell::LeaderNewsStuInfoFatherOrangeCell(UITableViewCellStyle style,
                                                                     const QString& reuseIdentifier, QWidget* parent)
    : UIExpandableTableViewCell(style, reuseIdentifier, parent)
{
    // The kit's row: expandable, collapsed, its indicator at the right end.
    setExpandable(true);
    setExpanded(false);
    currNameLabel = ViewUtil::label(contentView(), Palette::kFontBody, Palette::textDark());
    currNameLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    stuTotalTextLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight());
    stuHadNumTextLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight());
    stuNotNumTextLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight());
}

void LeaderNewsStuInfoFatherOrangeCell::layoutSubviews()
{
    UIExpandableTableViewCell::layoutSubviews();
    if (!stuNotNumTextLabel) return;   // not built yet
    // In a row narrower than both margins together, w - 36 would be negative; std::clamp needs an
    // upper bound not below its lower one, so the bound is held at 0.
    const int w = contentView()->width();
    // The name is cut at its end so that it stops 18 before the row's right edge.
    currNameLabel->setGeometry(kCountRowSide, 8, std::clamp(textWidth(currNameLabel), 0, std::max(0, w - 2 * kCountRowSide)),
                               textHeight(currNameLabel));
    const int top = currNameLabel->geometry().bottom() + 1 + 5;
    int x = kCountRowSide;
    for (UILabel* count : {stuTotalTextLabel, stuHadNumTextLabel, stuNotNumTextLabel}) {
        // Short texts form columns: with the minimum width of 80 the counts stand at 18, 108 and
        // 198. A wider text pushes the following counts to the right instead of overlapping them.
        count->setGeometry(x, top, std::max(kCountMinWidth, textWidth(count)), textHeight(count));
        x += count->width() + kCountGap;
    }
}

// ---- LeaderNewsStuInfoOrangeSecondDetailCell

LeaderNewsStuInfoOrangeSecondDetailCell::LeaderNewsStuInfoOrangeSecondDetailCell(UITableViewCellStyle style,
                                                                                 const QString& reuseIdentifier,
                                                                                 QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    iconImgv = new UIImageView(classMarker(), contentView());
    iconImgv->setContentMode(UIViewContentMode::Center);
    iconImgv->show();
    currNameLabel = ViewUtil::label(contentView(), Palette::kFontBody, Palette::textDark());
    stuTotalTextLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight());
    stuHadNumTextLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight());
    stuNotNumTextLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight());
}

void LeaderNewsStuInfoOrangeSecondDetailCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    // The last label built stands for the whole set, as in the other rows.
    if (!stuNotNumTextLabel) return;   // not built yet
    // The labels follow the row's indentation like the built-in ones.
    const int left = kCountRowSide + indentationLevel() * indentationWidth();
    const int w = contentView()->width();
    // Without indentation the marker covers 6 to 13, which leaves 4 before the name at 18; it
    // moves with the indentation.
    iconImgv->setGeometry(left - 12, 14, 8, 8);
    // The name gets the whole remaining width, not just that of its text as in the major row.
    currNameLabel->setGeometry(left, 8, std::max(0, w - left - kCountRowSide), textHeight(currNameLabel));
    const int top = currNameLabel->geometry().bottom() + 1 + 5;
    int x = left;
    for (UILabel* count : {stuTotalTextLabel.data(), stuHadNumTextLabel.data(), stuNotNumTextLabel.data()}) {
        count->setGeometry(x, top, std::max(LeaderNewsStuInfoFatherOrangeCell::kCountMinWidth, textWidth(count)),
                           textHeight(count));
        x += count->width() + LeaderNewsStuInfoFatherOrangeCell::kCountGap;
    }

    // Set here and not in the constructor, so a colour written by a user lasts until the next
    // layout pass at most.
    currNameLabel->setTextColor(Palette::textDark());
    for (UILabel* count : {stuNotNumTextLabel.data(), stuHadNumTextLabel.data(), stuTotalTextLabel.data()}) {
        count->setTextColor(Palette::textLight());
    }
}

#include "moc_OrgCountCells.cpp"
