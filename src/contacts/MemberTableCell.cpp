/*
 * Lays out a member row by hand, from the portrait over the badge to the two lines of text, with
 * the "me" label at the right edge. The caller fills the public labels and switches the badge with
 * showRoleLabel. Positions come from measured text sizes, so a text changed later needs another
 * layoutSubviews.
 */
#include "contacts/MemberTableCell.h"
#include "contacts/GroupFormCells.h"
#include "foundation/ui/Palette.h"

namespace {
constexpr int kCellPortraitSide = 39;
constexpr int kCellPortraitLeft = 18;
constexpr int kCellGap = 6;
constexpr int kCellRoleHeight = 14;
constexpr int kCellNameTop = 8;
constexpr int kCellTelGap = 5;
constexpr int kCellMeRight = 9;
} // namespace

MemberTableCell::MemberTableCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    setBackgroundColor(Qt::white);
    portraitImageView = new UIImageView(contentView());
    portraitImageView->setContentMode(UIViewContentMode::ScaleAspectFill);
    portraitImageView->setCornerRadius(4);
    auto* role = new RoundedLabel(QStringLiteral("管理员"), contentView());
    role->setFont(UIFont::systemFontOfSize(9));
    role->setTextColor(Qt::white);
    role->setTextAlignment(Qt::AlignCenter);
    role->setFillColor(Palette::badgeManager());
    // Declared as a UILabel, but setRoleColor and roleColor cast it back to RoundedLabel
    // unchecked, so it has to keep pointing at such an object.
    roleLabel = role;
    nameLabel = new UILabel(contentView());
    nameLabel->setFont(UIFont::systemFontOfSize(15));
    nameLabel->setTextColor(Palette::textDark());
    telLabel = new UILabel(contentView());
    telLabel->setFont(UIFont::systemFontOfSize(12));
    telLabel->setTextColor(Palette::textLight());
    meLabel = new UILabel(contentView());
    meLabel->setFont(UIFont::systemFontOfSize(13));
    meLabel->setTextColor(Palette::textLight());
}

void MemberTableCell::setRoleColor(const QColor& color)
{
    static_cast<RoundedLabel*>(roleLabel)->setFillColor(color);
}

QColor MemberTableCell::roleColor() const
{
    return static_cast<RoundedLabel*>(roleLabel)->fillColor();
}

void MemberTableCell::showRoleLabel(bool show)
{
    // The width is stored before the layout runs, because layoutSubviews reads it to place the
    // texts.
    m_roleWidth = show ? kRoleWidth : 0;
    roleLabel->setVisible(show);
    layoutSubviews();
}

void MemberTableCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    portraitImageView->setGeometry(kCellPortraitLeft, (h - kCellPortraitSide) / 2, kCellPortraitSide, kCellPortraitSide);
    const int roleLeft = kCellPortraitLeft + kCellPortraitSide + kCellGap;
    roleLabel->setGeometry(roleLeft, (h - kCellRoleHeight) / 2, m_roleWidth, kCellRoleHeight);
    // Placed before the texts, whose right edge is derived from this label's x.
    const QSize me = meLabel->sizeThatFits(0);
    meLabel->setGeometry(w - kCellMeRight - me.width(), (h - me.height()) / 2, me.width(), me.height());
    // The badge starts at 18 + 39 + 6 = 63. With it the texts start at 63 + 38 + 6 = 107, without
    // it at 63 + 0 + 6 = 69.
    const int nameLeft = roleLeft + m_roleWidth + kCellGap;
    const int textRight = meLabel->isVisible() ? meLabel->x() - kCellGap : w - kCellMeRight;
    const int nameHeight = nameLabel->sizeThatFits(0).height();
    // In a very narrow cell the difference drops below 0, and qMax turns that into an empty label.
    nameLabel->setGeometry(nameLeft, kCellNameTop, qMax(0, textRight - nameLeft), nameHeight);
    const int telHeight = telLabel->sizeThatFits(0).height();
    // With a name 18 high, the phone line starts at 8 + 18 + 5 = 31.
    telLabel->setGeometry(nameLeft, kCellNameTop + nameHeight + kCellTelGap, qMax(0, textRight - nameLeft), telHeight);
}

#include "moc_MemberTableCell.cpp"
