/*
 * Keeps the value that was set apart from the value being drawn: setProgress stores the target at
 * once, while m_shown follows at once or through an animation, and paintEvent draws from m_shown
 * alone.
 */
#include "platform/ui/UIProgressView.h"

#include "platform/ui/UIAnimationUtil.h"

#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

UIProgressView::UIProgressView(QWidget* parent) : QWidget(parent) {}

float UIProgressView::pinned(float value)
{
    // NaN fails both comparisons below and would pass through unchanged.
    if (std::isnan(value)) return 0.f;
    return value < 0.f ? 0.f : (value > 1.f ? 1.f : value);
}

void UIProgressView::setProgress(float progress, bool animated)
{
    m_progress = pinned(progress);
    // An animation still running would keep writing m_shown against the new one.
    if (m_animation) {
        m_animation->stop();
        m_animation->deleteLater();
    }
    if (!animated || !UIAnimation::enabled()) {
        m_shown = m_progress;
        update();
        return;
    }
    auto* anim = new QVariantAnimation(this);
    // Starts from what is drawn now: a move from 0.2 to 0.8 interrupted at 0.5 continues from 0.5.
    anim->setStartValue(m_shown);
    anim->setEndValue(m_progress);
    anim->setDuration(kAnimationMs);
    connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_shown = v.toFloat();
        update();
    });
    connect(anim, &QVariantAnimation::finished, this, [this, anim] {
        m_shown = m_progress;
        update();
        anim->deleteLater();
    });
    m_animation = anim;
    anim->start();
}

void UIProgressView::setProgressTintColor(const QColor& color)
{
    m_tint = color;
    update();
}

void UIProgressView::setTrackTintColor(const QColor& color)
{
    m_track = color;
    update();
}

void UIProgressView::setBackgroundColor(const QColor& color)
{
    m_background = color;
    update();
}

void UIProgressView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF r = rect();
    if (m_background.alpha() > 0) p.fillRect(r, m_background);
    p.fillRect(r, m_track);
    // The width stays fractional: 0.5 of 187 pixels fills 93.5.
    p.fillRect(QRectF(r.left(), r.top(), r.width() * double(pinned(m_shown)), r.height()), m_tint);
}

#include "moc_UIProgressView.cpp"
