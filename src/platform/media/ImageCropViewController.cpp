/*
 * Lets the user move and resize a crop rectangle over a picture and hands back the cut-out part.
 * m_cropRect, in picture pixels, is the shared state: CropView turns finger positions into changes
 * of it, and imageFrame and cropFrameInView turn it back into view points for drawing and hit
 * testing. finish() and cancel() report through onFinished and onCancelled, with m_handedBack
 * letting one answer through. Neither closes the screen: that is done with dismissStack, while
 * reopenForAnswer makes the screen answer again.
 */
#include "platform/media/ImageCropViewController.h"

#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
constexpr int kMargin = 16;
constexpr int kCropToolbarHeight = 44;
constexpr double kCornerReach = 28;   // points around a corner that grab it
} // namespace

// The picture with the rectangle over it; takes the finger.
class ImageCropViewController::CropView : public QWidget {
public:
    explicit CropView(ImageCropViewController* owner, QWidget* parent) : QWidget(parent), m_owner(owner)
    {
        // paintEvent fills the whole widget itself, so Qt need not clear it first; a paint that
        // skipped the fill would leave stale pixels.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        // imageFrame() is in the coordinates of the controller's view; subtracting pos() turns it
        // into this widget's own.
        const QRectF frame = m_owner->imageFrame().translated(-pos());
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(frame, m_owner->m_image);
        const QRectF crop = m_owner->cropFrameInView().translated(-pos());
        QPainterPath outside;
        outside.addRect(frame);
        QPainterPath inside;
        inside.addRect(crop);
        // Darkens the picture outside the crop only, by cutting the crop out of the picture's
        // frame.
        p.fillPath(outside.subtracted(inside), QColor(0, 0, 0, 140));
        p.setPen(QPen(Qt::white, 1));
        p.drawRect(crop);
        // Thirds, as a camera's grid, and the corner grips.
        p.setPen(QPen(QColor(255, 255, 255, 90), 1));
        for (int i = 1; i < 3; ++i) {
            const double x = crop.left() + crop.width() * i / 3.0;
            const double y = crop.top() + crop.height() * i / 3.0;
            p.drawLine(QPointF(x, crop.top()), QPointF(x, crop.bottom()));
            p.drawLine(QPointF(crop.left(), y), QPointF(crop.right(), y));
        }
        p.setPen(QPen(Qt::white, 3));
        const double g = 14;
        for (const QPointF& c : {crop.topLeft(), crop.topRight(), crop.bottomLeft(), crop.bottomRight()}) {
            // The sign points each grip inwards: a left corner draws to the right, a right corner
            // to the left, and likewise for top and bottom.
            const double sx = c.x() <= crop.center().x() ? 1 : -1;
            const double sy = c.y() <= crop.center().y() ? 1 : -1;
            p.drawLine(c, c + QPointF(sx * g, 0));
            p.drawLine(c, c + QPointF(0, sy * g));
        }
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        const QPointF pos = e->position() + this->pos();
        const QRectF crop = m_owner->cropFrameInView();
        // A drag is computed from the rectangle at the press, not from the previous move, so
        // rounding errors do not add up.
        m_start = m_owner->m_cropRect;
        m_pressAt = pos;
        m_mode = None;
        // resizeTo relies on this order: 0 and 2 are the left corners, 0 and 1 the top ones.
        const QPointF corners[4] = {crop.topLeft(), crop.topRight(), crop.bottomLeft(), crop.bottomRight()};
        // Shrinks to the nearest corner found so far, so in a small crop with several corners in
        // reach the closest is taken. Corners go before moving, even for a press inside the crop.
        double best = kCornerReach;
        for (int i = 0; i < 4; ++i) {
            const double d = QLineF(pos, corners[i]).length();
            if (d <= best) {
                best = d;
                m_mode = Corner;
                m_corner = i;
            }
        }
        if (m_mode == None && crop.contains(pos)) {
            m_mode = Move;
        }
        e->accept();
    }

    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (m_mode == None) {
            return;
        }
        const QPointF pos = e->position() + this->pos();
        const QRectF frame = m_owner->imageFrame();
        // View points per picture pixel. It is 0 when there is no frame, and the check below then
        // avoids dividing by it.
        const double scale = frame.width() / qMax(1, m_owner->m_image.width());
        if (scale <= 0) {
            return;
        }
        const QSize pic = m_owner->m_image.size();
        if (m_mode == Move) {
            // At a scale of 0.5, a finger movement of 30 points shifts the crop by 60 pixels.
            const QPointF delta = (pos - m_pressAt) / scale;
            QRect r = m_start.translated(int(std::lround(delta.x())), int(std::lround(delta.y())));
            // Stops the crop at the picture's edge without changing its size: 400 pixels wide in a
            // picture of 1000, its left edge stays within 0 to 600.
            r.moveLeft(qBound(0, r.left(), pic.width() - r.width()));
            r.moveTop(qBound(0, r.top(), pic.height() - r.height()));
            m_owner->m_cropRect = r;
        } else {
            resizeTo((pos - frame.topLeft()) / scale, scale);
        }
        m_owner->updateDone();
        update();
    }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        m_mode = None;
        e->accept();
    }

private:
    // Drags corner m_corner to `p` (picture pixels), the opposite corner staying put.
    void resizeTo(const QPointF& p, double scale)
    {
        const QSize pic = m_owner->m_image.size();
        const bool left = m_corner == 0 || m_corner == 2;
        const bool top = m_corner == 0 || m_corner == 1;
        // The fixed corner (ax, ay). Left plus width is used because QRect::right() is one pixel
        // less.
        const double ax = left ? m_start.left() + m_start.width() : m_start.left();
        const double ay = top ? m_start.top() + m_start.height() : m_start.top();
        // Pixels between the fixed corner and the picture's edge on the dragged side, the most the
        // crop can grow.
        const double roomX = left ? ax : pic.width() - ax;
        const double roomY = top ? ay : pic.height() - ay;
        // The minimum is set in view points so that the crop stays large enough to grab; at a
        // scale of 0.5 it is twice as many pixels. It is capped at the picture's shorter side.
        const double minSide = qMin(kMinSidePoints / scale, double(qMin(pic.width(), pic.height())));
        double w = qBound(minSide, left ? ax - p.x() : p.x() - ax, roomX);
        double h = qBound(minSide, top ? ay - p.y() : p.y() - ay, roomY);
        if (m_owner->m_keepRatio) {
            // The longer side decides, as far as both directions have room: 300 by 200 with room
            // for 500 and 250 becomes a square of 250.
            const double side = qMin(qMax(w, h), qMin(roomX, roomY));
            w = h = side;
        }
        const int iw = int(std::lround(w));
        const int ih = int(std::lround(h));
        const int x = left ? int(std::lround(ax)) - iw : int(std::lround(ax));
        // Position follows from the rounded size, so the opposite corner does not jitter. For a
        // left corner with ax = 800 and w = 299.6, iw is 300 and x is 500.
        const int y = top ? int(std::lround(ay)) - ih : int(std::lround(ay));
        m_owner->m_cropRect = QRect(x, y, iw, ih).intersected(QRect(QPoint(0, 0), pic));
    }

    enum Mode { None, Move, Corner };
    ImageCropViewController* m_owner;
    Mode m_mode = None;
    // Meaningful only while m_mode is Corner.
    int m_corner = 0;
    // The crop at the press, in picture pixels; m_pressAt is in points of the controller's view.
    QRect m_start;
    QPointF m_pressAt;
};

ImageCropViewController::ImageCropViewController(const QImage& image, QObject* parent)
    : UIViewController(parent), m_image(image)
{
    // Starts with the whole picture. A null image gives an empty rectangle, which keeps the done
    // button off.
    m_cropRect = QRect(QPoint(0, 0), image.size());
}

void ImageCropViewController::present(UIViewController* presenter, ImageCropViewController* crop, bool animated)
{
    // The cancel and done buttons are navigation bar items, hence the navigation controller around
    // the screen.
    presenter->presentViewController(new UINavigationController(crop), animated);
}

void ImageCropViewController::dismissStack(bool animated, std::function<void()> completion)
{
    // present() puts the navigation controller on screen, so that is what must be dismissed. If
    // nothing is presented, the completion still runs, at once.
    UIViewController* holder = navigationController() ? static_cast<UIViewController*>(navigationController()) : this;
    if (holder->presentingViewController()) {
        holder->dismissViewControllerAnimated(animated, std::move(completion));
    } else if (completion) {
        completion();
    }
}

QRect ImageCropViewController::clamped(const QRect& rect) const
{
    // A rectangle wholly outside the picture comes out empty, which updateDone and croppedImage
    // handle.
    QRect r = rect.normalized().intersected(QRect(QPoint(0, 0), m_image.size()));
    if (m_keepRatio && !r.isEmpty()) {
        // Keeps the centred square of the shorter side: 400 by 200 at (100, 50) becomes 200 by 200
        // at (200, 50).
        const int s = qMin(r.width(), r.height());
        r = QRect(r.x() + (r.width() - s) / 2, r.y() + (r.height() - s) / 2, s, s);
    }
    return r;
}

void ImageCropViewController::setCropRect(const QRect& rect)
{
    m_cropRect = clamped(rect);
    updateDone();
    if (m_cropView) {
        m_cropView->update();
    }
}

void ImageCropViewController::setKeepingCropAspectRatio(bool keep)
{
    m_keepRatio = keep;
    // Clamps the current crop again, so switching the ratio on makes it square at once; switching
    // it off leaves it as it is.
    setCropRect(m_cropRect);
}

void ImageCropViewController::setToolbarHidden(bool hidden)
{
    m_toolbarHidden = hidden;
    if (m_toolbar) {
        m_toolbar->setVisible(!hidden);
        viewWillLayoutSubviews();
    }
}

QImage ImageCropViewController::croppedImage() const
{
    // The check matters because QImage::copy with a null rectangle returns the whole picture.
    if (m_cropRect.isEmpty() || m_image.isNull()) {
        return {};
    }
    return m_image.copy(m_cropRect);
}

QRectF ImageCropViewController::imageFrame() const
{
    if (!isViewLoaded() || m_image.isNull()) {
        return {};
    }
    const double bottom = m_toolbarHidden ? 0 : kCropToolbarHeight;
    const QWidget* v = const_cast<ImageCropViewController*>(this)->view();
    const QRectF area(kMargin, kMargin, v->width() - 2 * kMargin, v->height() - bottom - 2 * kMargin);
    // The smaller factor fits the picture wholly inside the margins. A view of 375 by 667 with the
    // toolbar leaves 343 by 591, so a picture of 1000 by 1000 gets 0.343 and its frame starts at
    // (16, 140).
    const double s = qMin(area.width() / m_image.width(), area.height() / m_image.height());
    const QSizeF size(m_image.width() * s, m_image.height() * s);
    return QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

QRectF ImageCropViewController::cropFrameInView() const
{
    const QRectF frame = imageFrame();
    if (frame.isEmpty()) {
        return {};
    }
    // One factor serves both axes because imageFrame keeps the picture's proportions.
    const double s = frame.width() / m_image.width();
    return QRectF(frame.left() + m_cropRect.x() * s, frame.top() + m_cropRect.y() * s, m_cropRect.width() * s,
                  m_cropRect.height() * s);
}

void ImageCropViewController::viewDidLoad()
{
    view()->setAutoFillBackground(true);
    QPalette pal = view()->palette();
    pal.setColor(QPalette::Window, Qt::black);
    view()->setPalette(pal);
    navigationItem()->setLeftBarButtonItem(new UIBarButtonItem(QStringLiteral("取消"), [this] { cancel(); }));
    navigationItem()->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("完成"), [this] { finish(); }));

    m_cropView = new CropView(this, view());
    // Reset returns to the crop as it was when the view loaded, which a setCropRect before that
    // may have made smaller than the picture.
    const QRect initial = m_cropRect;
    m_toolbar = new QWidget(view());
    auto* reset = new UIButton(QStringLiteral("还原"), m_toolbar);
    reset->setTitleColor(Qt::white);
    reset->setTitleFont(UIFont::systemFontOfSize(16));
    reset->setGeometry(8, 0, 80, kCropToolbarHeight);
    reset->addTarget(this, [this, initial] { setCropRect(initial); });
    m_toolbar->setVisible(!m_toolbarHidden);
    updateDone();
    viewWillLayoutSubviews();
}

void ImageCropViewController::viewWillLayoutSubviews()
{
    if (!m_cropView) {
        return;
    }
    const int w = view()->width(), h = view()->height();
    // Must agree with the height imageFrame leaves for the toolbar, or the picture would not fit
    // the crop view.
    const int bottom = m_toolbarHidden ? 0 : kCropToolbarHeight;
    m_cropView->setGeometry(0, 0, w, h - bottom);
    m_toolbar->setGeometry(0, h - kCropToolbarHeight, w, kCropToolbarHeight);
    m_cropView->update();
}

void ImageCropViewController::updateDone()
{
    // setCropRect may run before viewDidLoad has made the item.
    if (auto* done = navigationItem()->rightBarButtonItem()) {
        done->setEnabled(!m_handedBack && !m_cropRect.isEmpty());
    }
}

void ImageCropViewController::finish()
{
    if (m_handedBack) {
        return;   // a second tap while the screen leaves
    }
    // Cut before m_handedBack is set, so an empty crop leaves the screen usable.
    const QImage cropped = croppedImage();
    if (cropped.isNull()) {
        return;
    }
    m_handedBack = true;
    updateDone();
    if (auto* cancelItem = navigationItem()->leftBarButtonItem()) {
        cancelItem->setEnabled(false);
    }
    if (onFinished) {
        onFinished(cropped);
    }
}

void ImageCropViewController::reopenForAnswer()
{
    // Undoes what finish() or cancel() locked, for a screen that stays up after its answer.
    m_handedBack = false;
    updateDone();
    if (auto* cancelItem = navigationItem()->leftBarButtonItem()) {
        cancelItem->setEnabled(true);
    }
}

void ImageCropViewController::cancel()
{
    if (m_handedBack) {
        return;
    }
    // Shares the flag with finish(), so a tap on done after cancel has no effect.
    m_handedBack = true;
    updateDone();
    if (onCancelled) {
        onCancelled();
    }
}

#include "moc_ImageCropViewController.cpp"
