/*
 * Builds and lays out the rows for choosing academies and classes, plus a row with just a title. A
 * shared base owns the panel, label, arrow and button, and the two choosing rows adjust it and
 * connect the button to their own delegate. A tap changes nothing in the cell: it only reaches the
 * delegate, and the picture follows when setChosen is called. A reused cell keeps its last name
 * and state, so both must be set again for every row.
 */
#include "dorm/check/LeaderChooseClassCells.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

LeaderChooseRowCell::LeaderChooseRowCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    // This ground shows in the one-point strip that the layout leaves below the panel, and so
    // forms the line between rows.
    setBackgroundColor(Palette::panelSeparator());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_backView = ViewUtil::panel(contentView(), Palette::panel());
    m_nameL = new UILabel(m_backView);
    m_nameL->setFont(UIFont::systemFontOfSize(Palette::kFontBody));
    m_nameL->setTextColor(Palette::textDark());
    m_cellImgv = new UIImageView(m_backView);
    m_chooseBtn = new UIButton(m_backView);
    m_chooseBtn->setBackgroundColor(Palette::panel());
    // 20-point picture with 9 points of room either side in a 38-point button.
    m_chooseBtn->setImageSize(QSize(20, 20));
    // Has to follow the creation of the button, which setChosen uses at once to show the first
    // picture.
    setChosen(false);
}

void LeaderChooseRowCell::setChosen(bool chosen)
{
    m_chosen = chosen;
    m_chooseBtn->setImage(UIImage::imageNamed(chosen ? QStringLiteral("duihao_get_you") : QStringLiteral("duihao_unGet_kong")));
}

void LeaderChooseRowCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    // With a content height of 44 the panel gets 43 points, and the 12-point arrow starts at (43 -
    // 12) / 2 = 15.
    const int h = contentView()->height() - 1;
    m_backView->setGeometry(0, 0, w, h);
    m_cellImgv->setGeometry(Palette::kMargin + m_indent, (h - 12) / 2, 12, 12);
    // The 20 points cover the 12-point arrow and a gap of 8. The indent is added to the start and
    // taken off the width, so the label's right edge stays at w - kMargin - 38 for both kinds of
    // row.
    m_nameL->setGeometry(Palette::kMargin + m_indent + 20, 0, w - 2 * Palette::kMargin - m_indent - 20 - 38, h);
    m_chooseBtn->setGeometry(w - 38 - 6, 0, 38, h);
}

LeaderChooseClassTableViewCell::LeaderChooseClassTableViewCell(UITableViewCellStyle style,
                                                               const QString& reuseIdentifier, QWidget* parent)
    : LeaderChooseRowCell(style, reuseIdentifier, parent)
{
    m_chooseBtn->addTarget(this, [this](UIButton* b) { clickChooseAllClassBtn(b); });
    // Gives the arrow its first picture; the base class has already created the image view by now.
    setOpen(false);
}

void LeaderChooseClassTableViewCell::setOpen(bool open)
{
    m_open = open;
    m_cellImgv->setImage(UIImage::imageNamed(open ? QStringLiteral("san_jiantou_green") : QStringLiteral("san_jiantou_gray")));
}

void LeaderChooseClassTableViewCell::clickChooseAllClassBtn(UIButton* sender)
{
    // Without a delegate the tap is ignored and the row keeps its picture.
    if (delegate) delegate->choseAllClassClickedAction(sender);
}

LeaderChooseClassChildTableViewCell::LeaderChooseClassChildTableViewCell(UITableViewCellStyle style,
                                                                         const QString& reuseIdentifier,
                                                                         QWidget* parent)
    : LeaderChooseRowCell(style, reuseIdentifier, parent)
{
    // Can be set after the base constructor because only the layout reads it. The hidden arrow
    // keeps its space, so class names start 20 points further right than academy names.
    m_indent = 20;
    m_cellImgv->hide();
    m_nameL->setFont(UIFont::systemFontOfSize(Palette::kFontDetail));
    m_chooseBtn->addTarget(this, [this](UIButton* b) { clickedCellChooseTheClass(b); });
}

void LeaderChooseClassChildTableViewCell::clickedCellChooseTheClass(UIButton* sender)
{
    if (delegate) delegate->choseAnClassTheChildCellClickedAction(sender);
}

TeacherDormitoryScreenTheSignRangeSecondTableViewCell::TeacherDormitoryScreenTheSignRangeSecondTableViewCell(
    UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    setBackgroundColor(Palette::panelSeparator());
    m_backView = ViewUtil::panel(contentView(), Palette::panel());
    m_titleLabel = new UILabel(m_backView);
    m_titleLabel->setFont(UIFont::systemFontOfSize(Palette::kFontBody));
    m_titleLabel->setTextColor(Palette::textDark());
}

void TeacherDormitoryScreenTheSignRangeSecondTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    m_backView->setGeometry(0, 0, contentView()->width(), contentView()->height() - 1);
    m_titleLabel->setGeometry(Palette::kMargin, 0, m_backView->width() - 2 * Palette::kMargin, m_backView->height());
}

#include "moc_LeaderChooseClassCells.cpp"
