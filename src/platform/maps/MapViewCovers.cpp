// What stands over the map view: the views laid over it at any level up to the window, which
// the place names, the scale and the compass keep off, and the watching of the map's neighbours
// that redraws the map when one of them moves, shows or hides.
#include "MapView.h"

#include <QChildEvent>

void MapView::setMarksPlace(QWidget* view, bool marks)
{
    if (view) view->setProperty(kMarksPlaceProperty, marks);
}

void MapView::forEachViewOver(const std::function<void(const QWidget*, const QRect&)>& visit) const
{
    // The map's own views besides its markers and their callout.
    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w == m_callout || qobject_cast<MapAnnotationView*>(w) || !w->isVisible()) continue;
        visit(w, w->geometry());
    }
    // At every level up to the window, the widgets stacked after the map's branch stand above
    // it: a button beside the map's holder covers the map as much as one beside the map. Above
    // the map's own level, one as large as the branch is another page (a screen sliding in over
    // this one while it is pushed): it hides the page whole for a moment, it marks no part of it.
    for (const QWidget* branch = this; branch && !branch->isWindow(); branch = branch->parentWidget()) {
        const QWidget* parent = branch->parentWidget();
        if (!parent) break;
        const QObjectList siblings = parent->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(branch)) + 1; i > 0 && i < siblings.size(); ++i) {
            auto* w = qobject_cast<QWidget*>(siblings.at(i));
            if (!w || w->isWindow() || !w->isVisible()) continue;
            if (branch != this && w->size() == branch->size()) continue;
            visit(w, QRect(mapFrom(parent, w->pos()), w->size()));
        }
    }
}

QList<std::pair<QRect, bool>> MapView::coversNow() const
{
    QList<std::pair<QRect, bool>> covers;
    forEachViewOver([&](const QWidget* w, const QRect& inMap) {
        const QRect common = inMap.intersected(rect());
        if (!common.isEmpty()) covers.append({inMap, w->property(kMarksPlaceProperty).toBool()});
    });
    return covers;
}

bool MapView::coversChanged()
{
    QList<std::pair<QRect, bool>> now = coversNow();
    if (now == m_coversSeen) return false;
    m_coversSeen = std::move(now);
    return true;
}

QList<QRectF> MapView::overlaidMarkerRects() const
{
    QList<QRectF> rects;
    const QRectF map = rect();
    forEachViewOver([&](const QWidget* w, const QRect& inMap) {
        if (!w->property(kMarksPlaceProperty).toBool()) return;
        const QRectF common = map.intersected(QRectF(inMap));
        if (!common.isEmpty()) rects << common;
    });
    return rects;
}

QList<QRectF> MapView::coveredRects() const
{
    QList<QRectF> rects;
    const QRectF map = rect();
    forEachViewOver([&](const QWidget*, const QRect& inMap) {
        // A view over the whole map frames it or dims it: it marks no part of it.
        if (inMap.contains(rect())) return;
        const QRectF common = map.intersected(QRectF(inMap));
        if (!common.isEmpty()) rects << common;
    });
    return rects;
}

void MapView::watchNeighbours()
{
    // Every level up to the window: a widget added, moved, raised, shown or hidden beside any of
    // the map's ancestors may come over the map or leave it. Each is heard (a widget stacked
    // below may be raised over the map), but only what then stands over the map redraws it.
    QList<QPointer<QWidget>> ancestors;
    for (QWidget* w = parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) ancestors << w;
    for (const QPointer<QWidget>& old : std::as_const(m_watchedAncestors))
        if (old && !ancestors.contains(old)) old->removeEventFilter(this);
    m_watchedAncestors = ancestors;
    for (QWidget* ancestor : std::as_const(ancestors)) {
        ancestor->installEventFilter(this);   // installed once however often asked
        for (QObject* child : ancestor->children())
            if (child != this && child->isWidgetType()) child->installEventFilter(this);
    }
    coversChanged();
}

bool MapView::eventFilter(QObject* watched, QEvent* e)
{
    switch (e->type()) {
    case QEvent::ChildAdded:
        if (m_watchedAncestors.contains(static_cast<QWidget*>(watched))) {
            QObject* child = static_cast<QChildEvent*>(e)->child();
            if (child != this && child->isWidgetType()) child->installEventFilter(this);
        }
        break;   // not shown yet: it covers nothing until it is
    case QEvent::ParentChange:
        // An ancestor moved into another holder: the levels above it are others now.
        if (m_watchedAncestors.contains(static_cast<QWidget*>(watched))) watchNeighbours();
        if (coversChanged()) update();
        break;
    case QEvent::ChildRemoved:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
        // The map and the pages around it move together (a push, the tab bar's slide): only a
        // change of what stands over the map's own rect asks for new names (and shows again
        // or hides the pins under a marker laid over it).
        if (coversChanged()) {
            layoutAnnotationViews();
            update();
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, e);
}
