#pragma once
// The home page's auto-scrolling picture carousel with page dots: pictures loaded from URLs
// (a placeholder until each has loaded), stretched to fill; every 2 seconds the next picture
// slides in, and after the last comes the first again. A single picture stands still and cannot
// be swiped; a tap reports the index of the picture shown.
#include "foundation/ui/Palette.h"
#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QTimer;
class QVariantAnimation;
class BannerCarouselView;

class BannerCarouselViewDelegate {
public:
    virtual ~BannerCarouselViewDelegate() = default;
    virtual void carouselDidSelectItemAtIndex(BannerCarouselView* carousel, int index) = 0;
};

class BannerCarouselView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAutoScrollIntervalMs = 2000;

    explicit BannerCarouselView(QWidget* parent = nullptr);

    void setDelegate(BannerCarouselViewDelegate* delegate);
    void setPlaceholderImage(const QPixmap& image) { m_placeholder = image; update(); }
    void setCurrentPageDotColor(const QColor& color) { m_currentDot = color; update(); }
    void setPageDotColor(const QColor& color) { m_dot = color; update(); }

    // The pictures to show, in order; starts again at the first.
    void setImageURLStringsGroup(const QStringList& urls);
    QStringList imageURLStringsGroup() const { return m_urls; }

    int currentIndex() const { return m_index; }
    int pageCount() const { return int(m_urls.size()); }
    bool showsPageDots() const { return m_urls.size() > 1; }
    bool isAutoScrolling() const;
    int autoScrollInterval() const { return kAutoScrollIntervalMs; }
    // The picture shown for index i (the placeholder until it has loaded).
    QPixmap imageAt(int index) const;
    // Rectangles of the page dots, right-aligned at the bottom right.
    QList<QRect> pageDotRects() const;

    // What the timer and a finger do.
    void scrollToNext();
    void scrollToPrevious();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void slideTo(int index, int direction);
    void restartTimer();

    BannerCarouselViewDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateIsObject = false;
    QPixmap m_placeholder;
    QColor m_currentDot = Palette::theme();
    QColor m_dot = Palette::pageDot();
    QStringList m_urls;
    QHash<int, QPixmap> m_images;
    quint64 m_generation = 0;
    int m_index = 0;
    // Slide in progress: from m_index to m_target, offset 0..1 of the width.
    int m_target = -1;
    int m_direction = 1;
    double m_progress = 0;
    QVariantAnimation* m_slide = nullptr;
    QTimer* m_timer = nullptr;
    bool m_pressed = false;
    QPoint m_pressPos;
    int m_dragDx = 0;
};
