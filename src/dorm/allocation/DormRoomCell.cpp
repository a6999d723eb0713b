/*
 * Lays out the room row and the floor picker's row. The room row stacks a wrapping name over three
 * counts set side by side, and one helper measures the name for both layout and height. The floor
 * row uses fixed positions and only its bottom line follows the height.
 */
#include "dorm/allocation/DormRoomCell.h"
#include "foundation/ui/ViewUtil.h"

#include "foundation/ui/Palette.h"
#include "platform/ui/UILabel.h"

#include <algorithm>

namespace {
constexpr int kRoomSide = 18;
constexpr int kRoomTop = 15;
constexpr int kRoomCountHeight = 16;
} // namespace

DormRoomCell::DormRoomCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    nameLabel = ViewUtil::label(contentView(), Palette::kFontBody, Palette::textDark());
    nameLabel->setNumberOfLines(0);
    sumLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight());
    soldoutLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight());
    restLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight());
}

// Takes the content view's width, not the cell's. An empty or very short name still counts as 18
// high, so the counts below do not move up.
int DormRoomCell::nameHeight(int width) const
{
    return std::max(18, nameLabel->sizeThatFits(std::max(1, width - 2 * kRoomSide)).height());
}

void DormRoomCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    if (!restLabel) return;   // not built yet
    const int w = contentView()->width();
    const int nh = nameHeight(w);
    nameLabel->setGeometry(kRoomSide, kRoomTop, std::max(1, w - 2 * kRoomSide), nh);
    const int countTop = kRoomTop + nh + 5;
    int x = kRoomSide;
    for (UILabel* count : {sumLabel.data(), soldoutLabel.data(), restLabel.data()}) {
        // Each count gets its natural width, but no more than what is left of the row. With counts
        // 70 wide they start at 18, 98 and 178; in a content view 200 wide the third is cut to 22,
        // and one starting beyond the edge gets 0.
        const int cw = std::min(count->sizeThatFits(w).width(), std::max(0, w - x));
        count->setGeometry(x, countTop, cw, kRoomCountHeight);
        x += cw + 10;
    }
}

// Has to match the positions in layoutSubviews(): a name of one line, 18 high, gives 15 + 18 + 5 +
// 16 + 15 = 69.
int DormRoomCell::heightForWidth(int width) const
{
    // The content view loses the disclosure indicator's width.
    return kRoomTop + nameHeight(width - 33) + 5 + kRoomCountHeight + kRoomTop;
}

DormFloorCell::DormFloorCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    floorLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textDark());
    floorLabel->setTextAlignment(Qt::AlignCenter);
    line = ViewUtil::panel(contentView(), Palette::faint(Palette::textLight()));
}

// The label takes y 5 to 25 whatever the row's height. In a row 36 high the line lies at y 35, and
// a row without height keeps it at 0 instead of -1.
void DormFloorCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    if (!line) return;   // not built yet
    const int w = contentView()->width();
    const int h = contentView()->height();
    floorLabel->setGeometry(0, 5, w, 20);
    // The line closes the row, so that it separates this floor from the next one.
    line->setGeometry(0, std::max(0, h - 1), w, 1);
}

#include "moc_DormRoomCell.cpp"
