#pragma once
// A picture view with content modes and an asynchronous loader with a memory cache.
//
//   auto* iv = new UIImageView(UIImage::imageNamed("avatar_default"), parent);
//   iv->setContentMode(UIViewContentMode::ScaleAspectFill);
//   iv->setCornerRadius(4);
//   iv->setImageWithURL(QUrl(url), UIImage::imageNamed("avatar_default"));   // placeholder first
// Pictures are fetched with one shared QNetworkAccessManager, decoded off the GUI thread and
// kept in a memory cache (ImageLoader::shared()); a later setImage/setImageWithURL on the same
// view wins over a fetch still running. Only URLs that PictureUrl allows are fetched (http(s),
// relative server paths, the app's own picture folders); any other shows the placeholder.
#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>

class QNetworkAccessManager;

enum class UIViewContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center };

class ImageLoader : public QObject {
    Q_OBJECT
public:
    static ImageLoader& shared();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // Calls `done` on the GUI thread with the picture (null on failure); at once from the cache.
    // `owner` guards the callback.
    void load(const QUrl& url, QObject* owner, std::function<void(const QImage&)> done);
    QImage cachedImage(const QUrl& url) const;
    void storeImage(const QUrl& url, const QImage& image);
    void clearMemory();
    int cachedCount() const { return m_cache.count(); }
    // Cache limit in bytes of decoded pixels (default 64 MB).
    void setCostLimit(qint64 bytes) { m_cache.setMaxCost(bytes); }

private:
    ImageLoader();
    QNetworkAccessManager* m_nam = nullptr;
    QCache<QString, QImage> m_cache;
    struct Waiter {
        QPointer<QObject> owner;
        std::function<void(const QImage&)> done;
    };
    QHash<QString, QList<Waiter>> m_waiting;
};

class UIImageView : public QWidget {
    Q_OBJECT
public:
    explicit UIImageView(QWidget* parent = nullptr);
    explicit UIImageView(const QPixmap& image, QWidget* parent = nullptr);

    QPixmap image() const { return m_image; }
    void setImage(const QPixmap& image);
    void setImageWithURL(const QUrl& url, const QPixmap& placeholder = QPixmap(),
                         std::function<void(bool ok)> completed = {});
    QUrl imageURL() const { return m_url; }
    UIViewContentMode contentMode() const { return m_mode; }
    void setContentMode(UIViewContentMode m) { m_mode = m; update(); }
    void setCornerRadius(double r) { m_radius = r; update(); }
    void setBackgroundColor(const QColor& c) { m_background = c; update(); }
    // Pictures cycled for an animation (e.g. a loading indicator); interval in ms.
    void setAnimationImages(const QList<QPixmap>& images, int intervalMs = 100);
    void startAnimating();
    void stopAnimating();
    void sizeToFit();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPixmap m_image;
    QUrl m_url;
    quint64 m_generation = 0;
    UIViewContentMode m_mode = UIViewContentMode::ScaleToFill;
    double m_radius = 0;
    QColor m_background = Qt::transparent;
    QList<QPixmap> m_frames;
    int m_frame = 0;
    class QTimer* m_timer = nullptr;
};
