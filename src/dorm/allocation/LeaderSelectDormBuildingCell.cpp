/*
 * Lays out a table row with a name, three counts below it and an optional text on the right. The
 * constructor creates the five labels, screens set their texts directly, and layoutSubviews
 * measures those texts and restores the colours. A screen must therefore run the layout again
 * after changing a text.
 */
#include "dorm/allocation/LeaderSelectDormBuildingCell.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UILabel.h"

#include <algorithm>

namespace {
constexpr int kLeaderRowSide = 18;
constexpr int kLeaderCountGap = 10;

} // namespace

LeaderSelectDormBuildingCell::LeaderSelectDormBuildingCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                                           QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    currNameLabel = ViewUtil::label(contentView(), Palette::kFontBody, Palette::textDark());
    stuTotalTextLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight());
    stuHadNumTextLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight());
    stuNotNumTextLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight());
    detailLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(), {},
                                  {.alignment = Qt::AlignRight | Qt::AlignVCenter});
    setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    resize(375, kRowHeight);
}

void LeaderSelectDormBuildingCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    // detailLabel is the last label the constructor creates, so once it is set the other four
    // exist as well.
    if (!detailLabel) return;   // not built yet
    const int w = contentView()->width();
    const int h = contentView()->height();
    const int detailWidth = detailLabel->text().isEmpty() ? 0 : detailLabel->sizeThatFits(w).width();
    detailLabel->setGeometry(w - detailWidth - 4, 0, detailWidth, h);
    // The right limit of the name and counts. With a content width of 340 and a detail text 50
    // wide, the detail starts at 286 and the limit is 276, a gap of 10; without a detail text the
    // limit is 336.
    const int textRight = w - detailWidth - (detailWidth ? 14 : 4);
    currNameLabel->setGeometry(kLeaderRowSide, 14, std::max(0, textRight - kLeaderRowSide), 20);
    // The three counts side by side under the name, each as wide as its text.
    int x = kLeaderRowSide;
    for (UILabel* count : {stuTotalTextLabel.data(), stuHadNumTextLabel.data(), stuNotNumTextLabel.data()}) {
        // A count is cut at the right limit, and the inner max keeps the width from going negative
        // once x has passed it. Texts 70, 60 and 60 wide start at 18, 98 and 168 if there is room.
        const int cw = std::min(count->sizeThatFits(w).width(), std::max(0, textRight - x));
        count->setGeometry(x, 40, cw, 16);
        x += cw + kLeaderCountGap;
    }
    // A reused row gets its look back, whatever was made of it.
    currNameLabel->setTextColor(Palette::textDark());
    for (UILabel* label : {stuTotalTextLabel.data(), stuHadNumTextLabel.data(), stuNotNumTextLabel.data(), detailLabel.data()}) {
        label->setTextColor(Palette::textLight());
    }
}

#include "moc_LeaderSelectDormBuildingCell.cpp"
