/*
 * Builds the leave form's table row and a picture tile. A row gets its text in two steps: the
 * caller sets the public strings textTitle and textContent, then calls getTheValueOutOfCell, which
 * puts them into the labels. The subviews are created once in the constructors and placed in
 * layoutSubviews, so a reused cell keeps its views and follows the size of its content view.
 */
#include "leave/StuPressentAskLeaveCells.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "leave/LeaveDisplay.h"
#include "leave/LeaveResources.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

StuPressentAskLeavePageTableViewCell::StuPressentAskLeavePageTableViewCell(UITableViewCellStyle style,
                                                                           const QString& reuseIdentifier,
                                                                           QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    LeaveResources::ensureLoaded();
    // The panel is laid out one pixel shorter than the row, so this color shows below it as the
    // divider; using it for the selected state too keeps the divider unchanged when a row is
    // tapped.
    setBackgroundColor(Palette::panelSeparator());
    setSelectedBackgroundColor(Palette::panelSeparator());
    m_backView = ViewUtil::panel(contentView(), Qt::white);
    m_cellTitleL = new UILabel(m_backView);
    m_cellTitleL->setFont(UIFont::systemFontOfSize(15));
    m_cellTitleL->setTextColor(Palette::textDark());
    m_cellContentL = new UILabel(m_backView);
    m_cellContentL->setFont(UIFont::systemFontOfSize(15));
    m_cellContentL->setTextColor(Palette::textLight());
    m_cellImgv = new UIImageView(UIImage::imageNamed(LeaveResources::kArrow), m_backView);
    m_cellImgv->setContentMode(UIViewContentMode::ScaleAspectFit);
}

// Setting the strings alone changes nothing on screen: a reused cell shows its former text until
// this runs.
void StuPressentAskLeavePageTableViewCell::getTheValueOutOfCell()
{
    m_cellContentL->setText(textContent);
    m_cellTitleL->setText(textTitle);
}

void StuPressentAskLeavePageTableViewCell::setPanelAlpha(double alpha)
{
    m_alpha = alpha;
    // The alpha goes into the panel's color and not into the widget's opacity, so the title, value
    // and arrow stay fully opaque.
    QColor white(Qt::white);
    white.setAlphaF(float(alpha));
    ViewUtil::setBackgroundColor(m_backView, white);
    m_backView->update();
}

void StuPressentAskLeavePageTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height() - 1;
    m_backView->setGeometry(0, 0, w, h);
    m_cellTitleL->setGeometry(15, 0, 80, h);
    // At a width of 320 the value runs from 95 to 280 and the arrow from 290 to 305, which leaves
    // a gap of 10.
    m_cellContentL->setGeometry(95, 0, w - 135, h);
    m_cellImgv->setGeometry(w - 30, (h - 15) / 2, 15, 15);
}

StuPressentPictureCollectionViewCell::StuPressentPictureCollectionViewCell(const QString& reuseIdentifier,
                                                                           QWidget* parent)
    : UICollectionViewCell(reuseIdentifier, parent)
{
    LeaveResources::ensureLoaded();
    m_pressentPic = new UIImageView(contentView());
    m_pressentPic->setContentMode(UIViewContentMode::ScaleToFill);
}

void StuPressentPictureCollectionViewCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    m_pressentPic->setGeometry(contentView()->rect());
}

#include "moc_StuPressentAskLeaveCells.cpp"
