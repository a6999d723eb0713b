#include "dorm/allocation/LeaderSelectDormBuildingCell.h"

#include "foundation/ui/Palette.h"
#include "platform/ui/UILabel.h"

#include <algorithm>

namespace {
constexpr int kLeaderRowSide = 18;
constexpr int kLeaderCountGap = 10;

UILabel* leaderRowLabel(QWidget* parent, double size)
{
    auto* label = new UILabel(parent);
    label->setFont(Palette::font(size));
    return label;
}
} // namespace

LeaderSelectDormBuildingCell::LeaderSelectDormBuildingCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                                           QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    currNameLabel = leaderRowLabel(contentView(), Palette::kFontBody);
    stuTotalTextLabel = leaderRowLabel(contentView(), Palette::kFontDetail);
    stuHadNumTextLabel = leaderRowLabel(contentView(), Palette::kFontDetail);
    stuNotNumTextLabel = leaderRowLabel(contentView(), Palette::kFontDetail);
    detailLabel = leaderRowLabel(contentView(), Palette::kFontDetail);
    detailLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    resize(375, kRowHeight);
}

void LeaderSelectDormBuildingCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    if (!detailLabel) return;   // not built yet
    const int w = contentView()->width();
    const int h = contentView()->height();
    const int detailWidth = detailLabel->text().isEmpty() ? 0 : detailLabel->sizeThatFits(w).width();
    detailLabel->setGeometry(w - detailWidth - 4, 0, detailWidth, h);
    const int textRight = w - detailWidth - (detailWidth ? 14 : 4);
    currNameLabel->setGeometry(kLeaderRowSide, 14, std::max(0, textRight - kLeaderRowSide), 20);
    // The three counts side by side under the name, each as wide as its text.
    int x = kLeaderRowSide;
    for (UILabel* count : {stuTotalTextLabel.data(), stuHadNumTextLabel.data(), stuNotNumTextLabel.data()}) {
        const int cw = std::min(count->sizeThatFits(w).width(), std::max(0, textRight - x));
        count->setGeometry(x, 40, cw, 16);
        x += cw + kLeaderCountGap;
    }

    currNameLabel->setTextColor(Palette::textDark());
    for (UILabel* label : {stuTotalTextLabel.data(), stuHadNumTextLabel.data(), stuNotNumTextLabel.data(), detailLabel.data()}) {
        label->setTextColor(Palette::textLight());
    }
}

#include "moc_LeaderSelectDormBuildingCell.cpp"
