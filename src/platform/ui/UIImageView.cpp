/*
 * Fetches, decodes and caches pictures, and paints them in a widget. A view asks the cache first,
 * then shows its placeholder and hands load a callback; the bytes go from the reply to a pool
 * thread and come back to the GUI thread as an image, which is cached before the waiting callbacks
 * run. The cache and the waiting table have no lock, so they must be used on the GUI thread. A
 * generation number in the view tells a late answer from the current one.
 */
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIDefs.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/net/NetworkManagers.h"
#include "platform/net/PictureUrl.h"
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

ImageLoader& ImageLoader::shared()
{
    static ImageLoader* loader = new ImageLoader;
    return *loader;
}

// The cost is counted in bytes: a 1000x1000 picture at four bytes a pixel costs 4,000,000, so
// sixteen fit in 67,108,864.
ImageLoader::ImageLoader() : m_cache(64 * 1024 * 1024) {}

QImage ImageLoader::cachedImage(const QUrl& given) const
{
    const QUrl url = PictureUrl::resolve(given);
    if (url.isEmpty())
        return {};
    if (QImage* img = m_cache.object(url.toString()))
        return *img;
    return {};
}

void ImageLoader::storeImage(const QUrl& given, const QImage& image)
{
    const QUrl url = PictureUrl::resolve(given);
    // The cache owns this copy and deletes it at once if it costs more than the whole limit, so
    // load has to give waiters its own image rather than read it back.
    if (!image.isNull() && !url.isEmpty())
        m_cache.insert(url.toString(), new QImage(image), qMax<qsizetype>(1, image.sizeInBytes()));
}

void ImageLoader::clearMemory() { m_cache.clear(); }

void ImageLoader::load(const QUrl& given, QObject* owner, std::function<void(const QImage&)> done)
{
    // Only what the picture rule allows is fetched (http(s), relative server paths, the app's
    // own picture folders); anything else is the empty picture.
    const QUrl url = PictureUrl::resolve(given);
    if (url.isEmpty()) {
        done(QImage());
        return;
    }
    const QString key = url.toString();
    if (QImage* img = m_cache.object(key)) {
        done(*img);
        return;
    }
    // Asked before the next line creates the entry. Three requests for one key while it is being
    // fetched make one network call and three callbacks.
    const bool first = !m_waiting.contains(key);
    m_waiting[key].append({owner, std::move(done)});
    if (!first)
        return;
    if (!m_nam)
    {
        // It ends with the application (NetworkManagers), before this loader, which is never
        // deleted; a later request makes another.
        m_nam = NetworkManagers::make(this);
        connect(m_nam, &QObject::destroyed, this, [this] { m_nam = nullptr; });
    }
    QNetworkRequest req(url);
    req.setTransferTimeout(15000);
    QNetworkReply* reply = m_nam->get(req);
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, key] {
        reply->deleteLater();
        // Read here because the reply belongs to this thread. An error or the timeout leaves no
        // bytes, which ends as a null image.
        const QByteArray data = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
        // Decoding is slow for big pictures: do it on the pool, finish on the GUI thread.
        Dispatch::globalAsync([this, data, url, key] {
            QImage img;
            if (!data.isEmpty())
                img.loadFromData(data);
            Dispatch::mainAsync([this, img, url, key] {
                storeImage(url, img);
                // Taken out before the callbacks run, so one that loads the same key again after a
                // failure starts a fresh request instead of growing the list being walked. A
                // waiter whose owner is gone, or was null from the start, is dropped.
                const auto waiters = m_waiting.take(key);
                for (const Waiter& w : waiters)
                    if (w.owner)
                        w.done(img);
            });
        });
    });
}

UIImageView::UIImageView(QWidget* parent) : QWidget(parent) { UIShowInParent(this); }

UIImageView::UIImageView(const QPixmap& image, QWidget* parent) : QWidget(parent)
{
    setImage(image);
    if (!image.isNull())
        resize(image.deviceIndependentSize().toSize());
    UIShowInParent(this);
}

void UIImageView::setImage(const QPixmap& image)
{
    ++m_generation;
    m_url = QUrl();
    m_image = image;
    update();
}

void UIImageView::setImageWithURL(const QUrl& url, const QPixmap& placeholder, std::function<void(bool)> completed)
{
    // Say one call takes 1 and the next takes 2: when the first picture arrives late, 2 differs
    // from 1, and neither that picture nor its completed callback gets through.
    const quint64 gen = ++m_generation;
    m_url = url;
    const QImage cached = ImageLoader::shared().cachedImage(url);
    if (!cached.isNull()) {
        m_image = QPixmap::fromImage(cached);
        update();
        if (completed)
            completed(true);
        return;
    }
    m_image = placeholder;
    update();
    QPointer<UIImageView> self(this);
    ImageLoader::shared().load(url, this, [self, gen, completed](const QImage& img) {
        if (!self || self->m_generation != gen)
            return;
        if (!img.isNull()) {
            self->m_image = QPixmap::fromImage(img);
            self->update();
        }
        if (completed)
            completed(!img.isNull());
    });
}

void UIImageView::setAnimationImages(const QList<QPixmap>& images, int intervalMs)
{
    m_frames = images;
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, [this] {
            if (m_frames.isEmpty())
                return;
            m_frame = (m_frame + 1) % int(m_frames.size());
            update();
        });
    }
    m_timer->setInterval(intervalMs);
}

void UIImageView::startAnimating()
{
    if (m_timer && !m_frames.isEmpty())
        m_timer->start();
}

void UIImageView::stopAnimating()
{
    if (m_timer)
        m_timer->stop();
    // The next start begins at the first picture; until then paintEvent shows m_image, as the
    // timer is stopped.
    m_frame = 0;
    update();
}

QSize UIImageView::sizeHint() const
{
    return m_image.isNull() ? QSize(0, 0) : m_image.deviceIndependentSize().toSize();
}

void UIImageView::sizeToFit() { resize(sizeHint()); }

void UIImageView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    if (m_radius > 0)
        p.setClipPath(clip);
    if (m_background.alpha() > 0)
        p.fillRect(rect(), m_background);
    const QPixmap& img = (m_timer && m_timer->isActive() && !m_frames.isEmpty()) ? m_frames[m_frame] : m_image;
    if (img.isNull())
        return;
    const QSizeF is = img.deviceIndependentSize();
    QRectF target = rect();
    switch (m_mode) {
    case UIViewContentMode::ScaleToFill:
        break;
    case UIViewContentMode::ScaleAspectFit:
    case UIViewContentMode::ScaleAspectFill: {
        QSizeF s = is.scaled(size(), m_mode == UIViewContentMode::ScaleAspectFit ? Qt::KeepAspectRatio
                                                                                  : Qt::KeepAspectRatioByExpanding);
        // For a 200x200 picture in a 100x50 view, fit gives 50x50 at (25, 0) and fill gives
        // 100x100 at (0, -25).
        target = QRectF(QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), s);
        // Intersecting keeps the rounded clip set above; replacing it would bring the square
        // corners back.
        p.setClipRect(rect(), Qt::IntersectClip);
        break;
    }
    case UIViewContentMode::Center:
        target = QRectF(QPointF((width() - is.width()) / 2, (height() - is.height()) / 2), is);
        break;
    }
    // The source is in pixels and the target in points, so a 40x40 pixmap at ratio 2.0 covers
    // 20x20 in Center mode.
    p.drawPixmap(target, img, QRectF(QPointF(0, 0), img.size()));
}

#include "moc_UIImageView.cpp"
