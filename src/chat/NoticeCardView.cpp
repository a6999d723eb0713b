#include "chat/NoticeCardView.h"

#include "foundation/ui/Palette.h"
#include "platform/ui/UIDefs.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double kCardRadius = 4;
constexpr double kBorderWidth = 0.5;
constexpr double kBorderAlpha = 0.5;
} // namespace

NoticeCardView::NoticeCardView(QWidget* parent) : IMTapView(parent)
{
    setObjectName(QStringLiteral("bubbleBackgroudView"));
    // The conversation's view sets its grey as the background of everything in it; the texts on
    // the card are clear.
    setStyleSheet(QStringLiteral("background-color: transparent;"));
    UIShowInParent(this);
}

void NoticeCardView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor border = Palette::textLight();
    border.setAlphaF(kBorderAlpha);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), kCardRadius, kCardRadius);
    p.fillPath(path, Palette::panel());
    p.setPen(QPen(border, kBorderWidth));
    p.drawPath(path);
}

#include "moc_NoticeCardView.cpp"
