/*
 * Lays out a building row from a single calculation. framesFor() measures the texts and places
 * them, and both the height query and the actual layout use its result, so the height a row asks
 * for always matches what is drawn in it.
 */
#include "dorm/allocation/DormBuildingCell.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UILabel.h"

#include <algorithm>

const QString DormBuildingCell::kNoSection = QStringLiteral("服务端未返回");

namespace {
constexpr int kBuildingSide = 18;
constexpr int kBuildingTop = 15;
constexpr int kBuildingRestRight = 36;   // from the cell's right edge, over the disclosure indicator
} // namespace

DormBuildingCell::DormBuildingCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    nameLabel = ViewUtil::label(contentView(), Palette::kFontBody, Palette::textDark());
    nameLabel->setNumberOfLines(0);
    sectionLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight());
    sectionLabel->setText(kNoSection);
    restLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight());
    restLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
}

// The count on the right is measured first and the name wraps in what is left. With a cell 375
// wide, a content view at x 0 and a count 80 wide, restRight is 339 and the name gets 339 - 80 -
// 10 - 18 = 231.
DormBuildingCell::Frames DormBuildingCell::framesFor(int cellWidth) const
{
    Frames f;
    // The content view ends where the disclosure indicator begins.
    const int contentLeft = contentView()->x();
    // Subtracting contentLeft turns a distance from the cell's edge into content view coordinates.
    const int restRight = cellWidth - kBuildingRestRight - contentLeft;
    const QSize rest = restLabel->sizeThatFits(cellWidth);
    const int nameWidth = std::max(1, restRight - rest.width() - 10 - kBuildingSide);
    const int nameHeight = std::max(18, nameLabel->sizeThatFits(nameWidth).height());
    f.name = QRect(kBuildingSide, kBuildingTop, nameWidth, nameHeight);
    const int sectionHeight = sectionLabel->sizeThatFits(cellWidth).height();
    // QRect::bottom() is top + height - 1, hence the + 1. A name 18 high ends at 33, so the second
    // line starts at 41; if that line is 14 high, the row is 41 + 14 + 15 = 70.
    f.section = QRect(kBuildingSide, f.name.bottom() + 1 + 8, std::max(1, nameWidth), sectionHeight);
    f.height = f.section.bottom() + 1 + kBuildingTop;
    f.rest = QRect(restRight - rest.width(), (f.height - rest.height()) / 2, rest.width(), rest.height());
    return f;
}

void DormBuildingCell::layoutSubviews()
{
    // The base class goes first because the frames below read the content view's position and
    // height.
    UITableViewCell::layoutSubviews();
    if (!restLabel) return;   // not built yet
    const Frames f = framesFor(width());
    nameLabel->setGeometry(f.name);
    sectionLabel->setGeometry(f.section);
    // Centred on the row as it is shown (the table may give it more than it asked for).
    restLabel->setGeometry(f.rest.x(), (contentView()->height() - f.rest.height()) / 2, f.rest.width(), f.rest.height());
}

int DormBuildingCell::heightForWidth(int width) const
{
    return framesFor(width).height;
}

#include "moc_DormBuildingCell.cpp"
