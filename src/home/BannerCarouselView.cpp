/*
 * Paints a looping row of pictures with page dots and moves it by timer or swipe. m_index is the
 * picture at rest, m_target the one sliding in (-1 when none) and m_progress how far the slide has
 * come, from 0 to 1; the animation changes these and paintEvent() draws from them. Pictures load
 * on their own and are stored by index, with the placeholder standing in until they arrive.
 */
#include "BannerCarouselView.h"

#include "platform/ui/UIDefs.h"
#include "platform/ui/UIImageView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

namespace {
constexpr int kDotSize = 10;
constexpr int kDotSpacing = 6;
constexpr int kDotMargin = 10;
constexpr int kSlideMs = 300;
// A release up to 10 pixels from the press on both axes is a tap, and 40 or more sideways is a
// swipe. Anything else, such as 25 pixels sideways, lets the picture return to its place.
constexpr int kSwipeThreshold = 40;
constexpr int kTapSlop = 10;
} // namespace

BannerCarouselView::BannerCarouselView(QWidget* parent) : QWidget(parent)
{
    m_timer = new QTimer(this);
    m_timer->setInterval(kAutoScrollIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &BannerCarouselView::scrollToNext);
}

void BannerCarouselView::setDelegate(BannerCarouselViewDelegate* delegate)
{
    m_delegate = delegate;
    // A delegate that is also a QObject can be watched for its deletion. For any other the guard
    // stays null, so m_delegateIsObject records which kind it is; such a delegate must outlive
    // this view or be reset.
    m_delegateGuard = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = !m_delegateGuard.isNull();
}

void BannerCarouselView::setImageURLStringsGroup(const QStringList& urls)
{
    if (m_slide) {
        // Stopping midway does not emit finished(), so the target and the progress are reset by
        // hand below.
        m_slide->stop();
    }
    m_target = -1;
    m_progress = 0;
    m_urls = urls;
    m_images.clear();
    m_index = 0;
    // Each group gets a new number, and a picture requested for group 1 that arrives once group 2
    // is set is dropped instead of landing at the same index.
    const quint64 generation = ++m_generation;
    for (int i = 0; i < urls.size(); ++i) {
        const QUrl url(urls.at(i));
        if (!url.isValid() || url.isEmpty()) {
            // A skipped address keeps its index and its dot and shows the placeholder.
            continue;
        }
        QPointer<BannerCarouselView> self(this);
        ImageLoader::shared().load(url, this, [self, generation, i](const QImage& image) {
            if (!self || self->m_generation != generation || image.isNull()) return;
            self->m_images.insert(i, QPixmap::fromImage(image));
            self->update();
        });
    }
    restartTimer();
    update();
}

bool BannerCarouselView::isAutoScrolling() const
{
    return m_timer->isActive();
}

void BannerCarouselView::restartTimer()
{
    if (m_urls.size() > 1) {
        // Starting a running timer begins its interval again, so a picture gets the full time
        // after each move.
        m_timer->start();
    } else {
        m_timer->stop();
    }
}

QPixmap BannerCarouselView::imageAt(int index) const
{
    return m_images.value(index, m_placeholder);
}

QList<QRect> BannerCarouselView::pageDotRects() const
{
    QList<QRect> rects;
    if (!showsPageDots()) {
        return rects;
    }
    const int n = int(m_urls.size());
    // Three dots take 3 * 10 + 2 * 6 = 42 pixels; in a view 320 wide they start at x = 320 - 10 -
    // 42 = 268, then 284 and 300, leaving the 10-pixel margin.
    const int total = n * kDotSize + (n - 1) * kDotSpacing;
    int x = width() - kDotMargin - total;
    const int y = height() - kDotMargin - kDotSize;
    for (int i = 0; i < n; ++i) {
        rects.append(QRect(x, y, kDotSize, kDotSize));
        x += kDotSize + kDotSpacing;
    }
    return rects;
}

void BannerCarouselView::scrollToNext()
{
    if (m_urls.size() < 2) {
        return;
    }
    slideTo((m_index + 1) % int(m_urls.size()), 1);
}

void BannerCarouselView::scrollToPrevious()
{
    if (m_urls.size() < 2) {
        return;
    }
    const int n = int(m_urls.size());
    // Adding n keeps the remainder from going negative: from index 0 of 3 this gives (0 - 1 + 3) %
    // 3 = 2.
    slideTo((m_index - 1 + n) % n, -1);
}

void BannerCarouselView::slideTo(int index, int direction)
{
    if (m_slide && m_slide->state() == QAbstractAnimation::Running) {
        // Finish the running slide first.
        m_slide->stop();
        m_index = m_target;
        m_target = -1;
    }
    const int ms = UIAnimation::duration(kSlideMs);
    // With no animation time, or while the view is hidden, the picture changes at once.
    if (ms == 0 || !isVisible()) {
        m_index = index;
        m_target = -1;
        m_progress = 0;
        update();
        restartTimer();
        return;
    }
    m_target = index;
    m_direction = direction;
    m_progress = 0;
    // Made once and reused; its handlers read m_target when they run, so they serve every later
    // slide.
    if (!m_slide) {
        m_slide = new QVariantAnimation(this);
        m_slide->setStartValue(0.0);
        m_slide->setEndValue(1.0);
        m_slide->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_progress = v.toDouble();
            update();
        });
        connect(m_slide, &QVariantAnimation::finished, this, [this] {
            if (m_target >= 0) {
                m_index = m_target;
            }
            m_target = -1;
            m_progress = 0;
            update();
        });
    }
    m_slide->setDuration(ms);
    m_slide->start();
    restartTimer();
}

void BannerCarouselView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect r = rect();
    if (m_urls.isEmpty()) {
        // No pictures yet: the placeholder, fitted whole, on light grey.
        p.fillRect(r, Palette::pictureGround());
        if (!m_placeholder.isNull()) {
            const QSize s = m_placeholder.size().scaled(r.size(), Qt::KeepAspectRatio);
            p.drawPixmap(QRect(QPoint((r.width() - s.width()) / 2, (r.height() - s.height()) / 2), s), m_placeholder);
        }
        return;
    }
    p.fillRect(r, Palette::pictureGround());
    // Halfway through a forward slide in a view 300 wide, shift is 150: the old picture is drawn
    // at -150 and the new one at 300 - 150 = 150. Going back, shift is -150 and the two places
    // swap.
    const int shift = int(m_progress * r.width()) * m_direction;
    auto drawPage = [&](int index, int x) {
        const QPixmap pix = imageAt(index);
        if (!pix.isNull()) {
            p.drawPixmap(QRect(x, 0, r.width(), r.height()), pix);
        }
    };
    int dragShift = m_pressed ? m_dragDx : 0;
    if (m_urls.size() < 2) {
        dragShift = 0;
    }
    drawPage(m_index, -shift + dragShift);
    if (m_target >= 0) {
        drawPage(m_target, m_direction * r.width() - shift);
    } else if (dragShift != 0) {
        // A drag shows the neighbour it uncovers: at -60 in a view 300 wide the next picture is
        // drawn at 240, at +60 the previous one at -240.
        const int n = int(m_urls.size());
        const int neighbour = dragShift < 0 ? (m_index + 1) % n : (m_index - 1 + n) % n;
        drawPage(neighbour, dragShift < 0 ? r.width() + dragShift : dragShift - r.width());
    }
    const QList<QRect> dots = pageDotRects();
    // The marked dot changes once the slide is more than half done.
    const int current = m_target >= 0 && m_progress > 0.5 ? m_target : m_index;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < dots.size(); ++i) {
        p.setBrush(i == current ? m_currentDot : m_dot);
        p.drawEllipse(dots.at(i));
    }
}

void BannerCarouselView::mousePressEvent(QMouseEvent* e)
{
    m_pressed = true;
    m_pressPos = e->position().toPoint();
    m_dragDx = 0;
    // Keeps the timer from moving the pictures under the finger; each way out of a release that
    // follows this press starts it again if there are at least two pictures.
    m_timer->stop();
}

void BannerCarouselView::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_pressed) {
        return;
    }
    m_dragDx = m_urls.size() > 1 ? int(e->position().x() - m_pressPos.x()) : 0;
    update();
}

void BannerCarouselView::mouseReleaseEvent(QMouseEvent* e)
{
    if (!m_pressed) {
        return;
    }
    m_pressed = false;
    const QPoint delta = e->position().toPoint() - m_pressPos;
    m_dragDx = 0;
    if (qAbs(delta.x()) <= kTapSlop && qAbs(delta.y()) <= kTapSlop) {
        restartTimer();
        update();
        // During a slide a tap counts for the picture coming in.
        const int index = m_target >= 0 ? m_target : m_index;
        // The raw m_delegate would dangle once its object is deleted; the guard, null by then,
        // reveals it.
        const bool delegateGone = m_delegateIsObject && !m_delegateGuard;
        if (!m_urls.isEmpty() && m_delegate && !delegateGone) {
            // Called last, when the view's own state is settled, since the delegate may react by
            // changing this view.
            m_delegate->carouselDidSelectItemAtIndex(this, index);
        }
        return;
    }
    if (m_urls.size() > 1 && delta.x() <= -kSwipeThreshold) {
        scrollToNext();
    } else if (m_urls.size() > 1 && delta.x() >= kSwipeThreshold) {
        scrollToPrevious();
    } else {
        restartTimer();
        update();
    }
}

#include "moc_BannerCarouselView.cpp"
