#pragma once
// The views of annotations: child widgets over the drawn map, so that a finger (and a test)
// can tap and find them. A view's centre sits on its annotation's point, moved by centerOffset.
//
//   auto* pin = static_cast<MapPinAnnotationView*>(map->dequeueReusableAnnotationViewWithIdentifier("pin"));
//   if (!pin) pin = new MapPinAnnotationView(annotation, "pin");
//   pin->setAnnotation(annotation);
//   pin->setCanShowCallout(true);
//   pin->setAnimatesDrop(false);
//   pin->setPinColor(MapPinAnnotationView::Red);
#include "platform/maps/MapAnnotation.h"

#include <QPixmap>
#include <QWidget>

class MapView;

class MapAnnotationView : public QWidget {
    Q_OBJECT
public:
    MapAnnotationView(MapAnnotationPtr annotation, const QString& reuseIdentifier, QWidget* parent = nullptr);

    MapAnnotationPtr annotation() const { return m_annotation; }
    void setAnnotation(MapAnnotationPtr annotation);
    QString reuseIdentifier() const { return m_reuseIdentifier; }

    bool canShowCallout() const { return m_canShowCallout; }
    void setCanShowCallout(bool on) { m_canShowCallout = on; }
    // The annotation's title written beside the marker on the map, as the name of the place it
    // marks (a place on a route): it ranks before the base map's names, and a base map place at
    // the marker's point is named by it alone.
    bool showsTitle() const { return m_showsTitle; }
    void setShowsTitle(bool on);
    bool isDraggable() const { return m_draggable; }
    void setDraggable(bool on) { m_draggable = on; }
    bool isSelected() const { return m_selected; }
    // A picture shown at the view's size (setImage sizes the view to the picture).
    QPixmap image() const { return m_image; }
    void setImage(const QPixmap& image);
    void setImageSize(const QSize& size);
    QPoint centerOffset() const { return m_centerOffset; }
    void setCenterOffset(const QPoint& offset);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    MapView* mapView() const;

private:
    friend class MapView;
    MapAnnotationPtr m_annotation;
    QString m_reuseIdentifier;
    bool m_canShowCallout = false;
    bool m_showsTitle = false;
    bool m_draggable = false;
    bool m_selected = false;
    bool m_dragging = false;
    QPixmap m_image;
    QPoint m_centerOffset;
    QPoint m_pressPos;
    QPoint m_pressViewPos;
    double m_dropOffset = 0;   // the drop animation's lift, in points
};

// The kit's pin: a coloured map pin whose tip is the annotation's point.
class MapPinAnnotationView : public MapAnnotationView {
    Q_OBJECT
public:
    enum PinColor { Red, Green, Purple };
    MapPinAnnotationView(MapAnnotationPtr annotation, const QString& reuseIdentifier, QWidget* parent = nullptr);
    PinColor pinColor() const { return m_pinColor; }
    void setPinColor(PinColor c) { m_pinColor = c; update(); }
    bool animatesDrop() const { return m_animatesDrop; }
    void setAnimatesDrop(bool on) { m_animatesDrop = on; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    PinColor m_pinColor = Red;
    bool m_animatesDrop = false;
};

// The blue dot of the user's position.
class MapUserLocationView : public MapAnnotationView {
    Q_OBJECT
public:
    explicit MapUserLocationView(MapAnnotationPtr annotation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

class QLabel;

// The bubble over a selected marker: its annotation's title and, when it has one, subtitle.
class MapCalloutView : public QWidget {
    Q_OBJECT
public:
    explicit MapCalloutView(QWidget* parent = nullptr);
    // Shows the texts at their size, no wider than `maxWidth`.
    void setTexts(const QString& title, const QString& subtitle, int maxWidth);
    QString title() const;
    QString subtitle() const;

private:
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
};
