/*
 * Puts the markers of a map on screen as child widgets and turns mouse input on them into calls on
 * the map. A marker finds its MapView through its parent widget; setters that affect where it sits
 * ask that map to lay it out again, and a press, move and release end in either viewTapped or
 * viewDropped. Without a MapView parent those calls are skipped, so a marker can be set up before
 * it is on a map. The callout bubble stands apart from this and only sizes itself to its texts.
 */
#include "MapAnnotationView.h"

#include "platform/maps/MapView.h"
#include "platform/ui/UIDefs.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

MapAnnotationView::MapAnnotationView(MapAnnotationPtr annotation, const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent), m_annotation(std::move(annotation)), m_reuseIdentifier(reuseIdentifier)
{
    resize(24, 24);
    setAttribute(Qt::WA_TranslucentBackground);
}

void MapAnnotationView::setAnnotation(MapAnnotationPtr annotation)
{
    m_annotation = std::move(annotation);
    if (auto* map = mapView()) map->layoutView(this);
}

void MapAnnotationView::setShowsTitle(bool on)
{
    if (m_showsTitle == on) return;
    m_showsTitle = on;
    // The title is not painted by this widget, so the map is what has to repaint.
    if (auto* map = mapView()) map->update();
}

void MapAnnotationView::setImage(const QPixmap& image)
{
    m_image = image;
    // The size is in device-independent pixels: a 48 x 48 pixmap with a pixel ratio of 2 gives a
    // 24 x 24 view. A null picture leaves the size alone.
    if (!image.isNull()) resize(image.deviceIndependentSize().toSize());
    update();
}

void MapAnnotationView::setImageSize(const QSize& size)
{
    // Call this after setImage, which sets the size back to the picture's own.
    resize(size);
    if (auto* map = mapView()) map->layoutView(this);
    update();
}

void MapAnnotationView::setCenterOffset(const QPoint& offset)
{
    m_centerOffset = offset;
    if (auto* map = mapView()) map->layoutView(this);
}

// Null when there is no parent or the parent is not a MapView, so callers test the result.
MapView* MapAnnotationView::mapView() const { return qobject_cast<MapView*>(parentWidget()); }

void MapAnnotationView::paintEvent(QPaintEvent*)
{
    if (m_image.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture is stretched to the whole widget; its proportions are not kept if the view's
    // differ.
    p.drawPixmap(rect(), m_image);
}

void MapAnnotationView::mousePressEvent(QMouseEvent* e)
{
    // Global coordinates, because the widget itself moves during a drag and positions local to it
    // would shift along.
    m_pressPos = e->globalPosition().toPoint();
    m_pressViewPos = pos();
    m_dragging = false;
    e->accept();
}

void MapAnnotationView::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_draggable || !(e->buttons() & Qt::LeftButton)) return;
    const QPoint delta = e->globalPosition().toPoint() - m_pressPos;
    // Up to 3 pixels still count as a tap: a move by (2, 1) is ignored, one by (3, 1) starts the
    // drag. Once started, the drag goes on even when the pointer comes back near its start.
    if (!m_dragging && delta.manhattanLength() < 4) return;
    m_dragging = true;
    // Measured from the press, not from the last move, so no error adds up.
    move(m_pressViewPos + delta);
    raise();
}

void MapAnnotationView::mouseReleaseEvent(QMouseEvent* e)
{
    MapView* map = mapView();
    if (!map) return;
    // The flag is cleared before the map is told, so the view is no longer dragging during
    // viewDropped. Without a drag, a release outside the view is no tap.
    if (m_dragging) {
        m_dragging = false;
        map->viewDropped(this);
    } else if (rect().contains(e->position().toPoint())) {
        map->viewTapped(this);
    }
}

// ---------------------------------------------------------------------------------------------

MapPinAnnotationView::MapPinAnnotationView(MapAnnotationPtr annotation, const QString& reuseIdentifier, QWidget* parent)
    : MapAnnotationView(std::move(annotation), reuseIdentifier, parent)
{
    // The offset below is half of this height (34 / 2 = 17); change them together.
    resize(22, 34);
    setCenterOffset(QPoint(0, -17));   // the tip, at the bottom, is on the point
}

void MapPinAnnotationView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = m_pinColor == Red ? QColor(0xe5, 0x39, 0x35) : m_pinColor == Green ? QColor(0x2e, 0xb8, 0x4b)
                                                                                             : QColor(0x8e, 0x44, 0xad);
    const double w = width(), h = height();
    // At 22 x 34, r is 10: the head is a circle around (11, 11) with a pixel left for the outline,
    // and the tip is at (11, 33).
    const double r = w / 2 - 1;
    QPainterPath pin;
    pin.moveTo(w / 2, h - 1);
    pin.cubicTo(w / 2 - r * 0.4, h * 0.66, 1, h * 0.55, 1, r + 1);
    // Qt counts angles counter-clockwise, so -180 from the left side runs over the top to the
    // right side.
    pin.arcTo(QRectF(1, 1, 2 * r, 2 * r), 180, -180);
    pin.cubicTo(w - 1, h * 0.55, w / 2 + r * 0.4, h * 0.66, w / 2, h - 1);
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(isSelected() ? colour.lighter(115) : colour);
    p.drawPath(pin);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(w / 2, r + 1), r * 0.38, r * 0.38);
}

// ---------------------------------------------------------------------------------------------

MapUserLocationView::MapUserLocationView(MapAnnotationPtr annotation, QWidget* parent)
    : MapAnnotationView(std::move(annotation), QString(), parent)
{
    resize(20, 20);
}

void MapUserLocationView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(QColor(0x1e, 0x88, 0xe5));
    // The 3 wide pen straddles the edge and reaches 1.5 outwards, so an inset of 2.5 leaves one
    // pixel free around the ring.
    p.drawEllipse(QRectF(2.5, 2.5, width() - 5, height() - 5));
}

// ---------------------------------------------------------------------------------------------

MapCalloutView::MapCalloutView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mapCallout"));
    // Without this attribute a QWidget subclass does not paint the background and border of its
    // style sheet. The #mapCallout selector keeps them off the labels inside.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#mapCallout { background: white; border: 1px solid #d0d0d0; border-radius: 6px; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(2);
    m_title = new QLabel(this);
    m_title->setStyleSheet(QStringLiteral("color: #353535; font-size: 14px;"));
    m_subtitle = new QLabel(this);
    m_subtitle->setStyleSheet(QStringLiteral("color: #737373; font-size: 12px;"));
    layout->addWidget(m_title);
    layout->addWidget(m_subtitle);
}

void MapCalloutView::setTexts(const QString& title, const QString& subtitle, int maxWidth)
{
    m_title->setText(title);
    m_subtitle->setText(subtitle);
    // A hidden label takes no room in the layout, so this comes before the size is worked out.
    m_subtitle->setVisible(!subtitle.isEmpty());
    adjustSize();
    // The labels do not wrap, so the hinted height also holds when the width is cut to maxWidth.
    resize(std::min(width(), maxWidth), sizeHint().height());
}

QString MapCalloutView::title() const { return m_title->text(); }
QString MapCalloutView::subtitle() const { return m_subtitle->text(); }

#include "moc_MapAnnotationView.cpp"
