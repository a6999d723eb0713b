/*
 * Draws a bar title with a turning arrow beside it. The title button and the arrow are children of
 * a holder of fixed size, and place() positions both from the button's size hint, so it has to run
 * again whenever the text changes. Opening and closing only change the arrow's rotation, which
 * repaints it without moving it.
 */
#include "foundation/ui/BarTitleArrow.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ShellResources.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"

#include <QPainter>

namespace {
constexpr int kArrowGap = 3;
}

TriangleArrowView::TriangleArrowView(QWidget* parent) : QWidget(parent)
{
    ShellResources::ensureLoaded();
    setObjectName(QStringLiteral("Triangle"));
    setAttribute(Qt::WA_TranslucentBackground);
    // A tap on the arrow goes through to the widget under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TriangleArrowView::setRotation(double degrees)
{
    m_rotation = degrees;
    update();
}

void TriangleArrowView::paintEvent(QPaintEvent*)
{
    const QPixmap arrow = UIImage::imageNamed(QStringLiteral("Triangle"), size());
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The origin moves to the centre, the turn happens there, and the origin moves back; without
    // the two shifts the arrow would swing round its top left corner.
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(m_rotation);
    p.translate(-width() / 2.0, -height() / 2.0);
    p.drawPixmap(rect(), arrow);
}

BarTitleArrow::BarTitleArrow(std::function<void()> onTap, QWidget* parent) : QWidget(parent)
{
    resize(kWidth, kHeight);
    setAttribute(Qt::WA_TranslucentBackground);
    m_titleButton = new UIButton(this);
    m_titleButton->setTitleFont(Palette::font(Palette::kFontBarTitle, true));
    m_titleButton->setTitleColor(Qt::white);
    m_titleButton->addTarget(this, [onTap = std::move(onTap)] {
        if (onTap) onTap();
    });
    m_arrow = new TriangleArrowView(this);
    m_arrow->resize(kArrowSide, kArrowSide);
    place();
}

void BarTitleArrow::setTitle(const QString& title)
{
    m_titleButton->setTitle(title);
    place();
}

void BarTitleArrow::setArrowShown(bool shown)
{
    m_arrow->setVisible(shown);
}

void BarTitleArrow::setOpen(bool open, int animationMs)
{
    const double to = open ? 180.0 : 0.0;
    if (animationMs <= 0) {
        m_arrow->setRotation(to);
        return;
    }
    // Starts at the angle the arrow has now, so reversing in mid-turn does not jump.
    UIAnimation::animate(m_arrow, "rotation", m_arrow->rotation(), to, animationMs);
}

void BarTitleArrow::place()
{
    const QSize hint = m_titleButton->sizeHint();
    // A long title leaves room for the arrow inside the holder.
    const int w = qMin(hint.width(), kWidth - kArrowGap - kArrowSide);
    const int h = hint.height();
    // A hint of 60 by 20 gives x 50 and y 11.
    m_titleButton->setGeometry((kWidth - w) / 2, (kHeight - h) / 2 - 1, w, h);
    const QRect title = m_titleButton->geometry();
    // QRect::right() is the last column inside, hence the 1: a title at x 50, 60 wide, has right()
    // 109 and puts the arrow at 113.
    m_arrow->move(title.right() + 1 + kArrowGap, title.top() + (h - kArrowSide) / 2);
}

#include "moc_BarTitleArrow.cpp"
