/*
 * Positions the parts of two table cells by hand. For the team cell the constructor builds the
 * child views once, and layoutSubviews then sets colours, font and geometry again on each pass, so
 * the cell follows its current size. The other cell only passes its layout on to an empty method.
 */
#include "activity/StuActivityRecDetailCells.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// Gap at the left and right of the panel. Half of it goes above and below, so the panels of two
// adjoining rows stand 4 + 4 = 8 apart.
constexpr int kPanelInset = 8;
constexpr int kArrow = 12;

// The arrow at the panel's right: a thin grey chevron.
QPixmap chevron()
{
    // 24 by 24 device pixels at a ratio of 2 show as 12 by 12, so the path below is drawn in
    // coordinates from 0 to 12 and stays sharp on dense screens.
    QPixmap pix(kArrow * 2, kArrow * 2);
    pix.setDevicePixelRatio(2.0);
    // A new QPixmap has undefined content, so it is cleared before painting.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Palette::textFaint(), 1.6));
    QPainterPath path;
    path.moveTo(kArrow * 0.35, kArrow * 0.15);
    path.lineTo(kArrow * 0.7, kArrow * 0.5);
    path.lineTo(kArrow * 0.35, kArrow * 0.85);
    p.drawPath(path);
    return pix;
}
} // namespace

StuActivityRecDetailVCCell::StuActivityRecDetailVCCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                                       QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
}

void StuActivityRecDetailVCCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    drawLabelAll();
}

StuActivityCheckTeamsVCCell::StuActivityCheckTeamsVCCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                                         QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    m_cellBackView = ViewUtil::panel(contentView(), Palette::panel());
    m_teamL = new UILabel(m_cellBackView);
    m_jiantouTuimgv = new UIImageView(chevron(), m_cellBackView);
    m_jiantouTuimgv->setContentMode(UIViewContentMode::Center);
}

void StuActivityCheckTeamsVCCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    ViewUtil::setBackgroundColor(contentView(), Palette::panelSeparator());
    ViewUtil::setBackgroundColor(m_cellBackView, Palette::panel());
    setTeamLabelFormat();
    // A content view of 320 by 50 gives a panel of 304 by 42 at (8, 4). The children are placed in
    // the panel's own coordinates, hence from 0.
    const QRect panel = contentView()->rect().adjusted(kPanelInset, kPanelInset / 2, -kPanelInset, -kPanelInset / 2);
    m_cellBackView->setGeometry(panel);
    // The name ends exactly where the arrow begins; the lower bound of 1 keeps the width positive
    // in a very narrow cell.
    m_teamL->setGeometry(Palette::kMargin, 0, qMax(1, panel.width() - 2 * Palette::kMargin - kArrow), panel.height());
    m_jiantouTuimgv->setGeometry(panel.width() - Palette::kMargin - kArrow, (panel.height() - kArrow) / 2, kArrow, kArrow);
}

void StuActivityCheckTeamsVCCell::setTeamLabelFormat()
{
    m_teamL->setFont(Palette::font(Palette::kFontBody));
    m_teamL->setTextColor(Palette::theme());
}

#include "moc_StuActivityRecDetailCells.cpp"
