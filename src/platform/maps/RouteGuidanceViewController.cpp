/*
 * Shows a route on a map between an instruction panel and a bar with the remaining distance, and
 * keeps both in step with a navigation manager. The route is copied in through setRoute(), while
 * live figures are pulled from the manager in refresh(), which runs on its guidanceChanged signal.
 * Route, mode and manager may be set before the view is loaded: they are kept, and viewDidLoad()
 * applies them once the widgets exist. The map calls back for the line's renderer and on position
 * updates, which move the map only in the following mode.
 */
#include "RouteGuidanceViewController.h"

#include "platform/maps/RouteNavigationManager.h"
#include "platform/ui/UIButton.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {
const QColor kPanel(0x2b, 0x33, 0x3d);
const QColor kRouteLine(0x1e, 0x88, 0xe5);

// The arrow of a turn, drawn on the turn indicator.
QPixmap turnArrow(int turn, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, size / 9.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double s = size;
    QPainterPath path;
    // The defaults are those of the straight arrow, whose head points up: y grows downwards on the
    // screen, so -90 degrees is up and 90 is down. Each case that bends the path must also move
    // the tip and turn the angle, or the head would stay at the top.
    double tipX = s / 2, tipY = s * 0.18, angle = -90;   // degrees, screen coordinates
    path.moveTo(s / 2, s * 0.85);
    switch (turn) {
    case MapRouteStep::Left:
    // Slight turns share the drawing of full turns, so only the instruction text tells them apart.
    case MapRouteStep::SlightLeft:
        path.lineTo(s / 2, s * 0.45);
        path.quadTo(s / 2, s * 0.3, s * 0.35, s * 0.3);
        path.lineTo(s * 0.18, s * 0.3);
        tipX = s * 0.18, tipY = s * 0.3, angle = 180;
        break;
    case MapRouteStep::Right:
    case MapRouteStep::SlightRight:
        path.lineTo(s / 2, s * 0.45);
        path.quadTo(s / 2, s * 0.3, s * 0.65, s * 0.3);
        path.lineTo(s * 0.82, s * 0.3);
        tipX = s * 0.82, tipY = s * 0.3, angle = 0;
        break;
    // The path climbs on the right, bends over the top and comes down on the left, so the head
    // points down.
    case MapRouteStep::Back:
        path.lineTo(s * 0.62, s * 0.35);
        path.quadTo(s * 0.62, s * 0.15, s * 0.42, s * 0.15);
        path.quadTo(s * 0.3, s * 0.15, s * 0.3, s * 0.35);
        path.lineTo(s * 0.3, s * 0.55);
        tipX = s * 0.3, tipY = s * 0.6, angle = 90;
        break;
    default:
        path.lineTo(s / 2, s * 0.18);
        break;
    }
    p.drawPath(path);
    // The head is a triangle around the tip: one corner ahead along the angle and two behind it,
    // 2.3 radians (about 132 degrees) to either side. At size 64, h is 10.24, so the front corner
    // stands about 6 pixels beyond the end of the stroke.
    const double r = qDegreesToRadians(angle), h = s * 0.16;
    QPolygonF head{QPointF(tipX + std::cos(r) * h * 0.6, tipY + std::sin(r) * h * 0.6),
                   QPointF(tipX + std::cos(r + 2.3) * h, tipY + std::sin(r + 2.3) * h),
                   QPointF(tipX + std::cos(r - 2.3) * h, tipY + std::sin(r - 2.3) * h)};
    p.setBrush(Qt::white);
    p.drawPolygon(head);
    return pm;
}
} // namespace

RouteGuidanceViewController::RouteGuidanceViewController(QObject* parent) : UIViewController(parent) {}

// Cut before the members are destroyed, so that no guidanceChanged can run refresh() on a
// controller that is half gone.
RouteGuidanceViewController::~RouteGuidanceViewController() { disconnect(m_managerConnection); }

// Creates the widgets without placing them; viewWillLayoutSubviews() gives them their geometry.
// The other methods take a null m_map or m_distance to mean that this has not run yet.
void RouteGuidanceViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    QWidget* root = view();
    root->setStyleSheet(QString());
    m_map = new MapView(root);
    m_map->setDelegate(this);
    m_map->setZoomLevel(18);
    m_map->setShowsUserLocation(true);

    m_top = new QWidget(root);
    m_top->setObjectName(QStringLiteral("guidanceTop"));
    m_top->setAutoFillBackground(true);
    QPalette pal = m_top->palette();
    pal.setColor(QPalette::Window, kPanel);
    m_top->setPalette(pal);
    UIShowInParent(m_top);
    m_turn = new UIButton(m_top);
    m_turn->setObjectName(QStringLiteral("turnIndicator"));
    m_turn->setAccessibleName(QStringLiteral("转向"));
    m_turn->addTarget(this, [this] {
        // The delegate is looked up at the click, so it can be set or changed after loading;
        // without one the click does nothing.
        if (auto* d = delegate()) d->guidanceViewTurnIndicatorClicked(this);
    });
    m_distance = new QLabel(m_top);
    m_distance->setStyleSheet(QStringLiteral("color: white; font-size: 26px; font-weight: bold;"));
    m_instruction = new QLabel(m_top);
    m_instruction->setStyleSheet(QStringLiteral("color: #e0e0e0; font-size: 16px;"));
    m_instruction->setWordWrap(true);
    for (QWidget* w : {static_cast<QWidget*>(m_distance), static_cast<QWidget*>(m_instruction)}) UIShowInParent(w);

    m_bottom = new QWidget(root);
    m_bottom->setObjectName(QStringLiteral("guidanceBottom"));
    m_bottom->setAutoFillBackground(true);
    pal = m_bottom->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_bottom->setPalette(pal);
    UIShowInParent(m_bottom);
    m_remaining = new QLabel(m_bottom);
    m_remaining->setStyleSheet(QStringLiteral("color: #353535; font-size: 15px;"));
    m_remaining->setAlignment(Qt::AlignCenter);
    UIShowInParent(m_remaining);
    m_close = new UIButton(m_bottom);
    m_close->setTitle(QStringLiteral("关闭"));
    m_close->setTitleColor(QColor(0xeb, 0x4f, 0x38));
    m_close->addTarget(this, [this] {
        if (auto* d = delegate()) d->guidanceViewCloseButtonClicked(this);
    });
    m_more = new UIButton(m_bottom);
    m_more->setTitle(QStringLiteral("更多"));
    m_more->setTitleColor(QColor(0x35, 0x35, 0x35));
    m_more->addTarget(this, [this] {
        if (auto* d = delegate()) d->guidanceViewMoreButtonClicked(this);
    });
    // A route set before loading was only stored. Passing it in again now that the map exists adds
    // its line and end pin. The refresh() after it fills the labels when there is no route too.
    if (!m_route.isEmpty()) setRoute(m_route);
    refresh();
}

void RouteGuidanceViewController::viewWillLayoutSubviews()
{
    const QSize s = view()->size();
    const int topH = 96, bottomH = 56;
    m_top->setGeometry(0, 0, s.width(), topH);
    m_turn->setGeometry(12, 20, 64, 64);
    m_distance->setGeometry(88, 18, s.width() - 100, 34);
    m_instruction->setGeometry(88, 52, s.width() - 100, 40);
    m_map->setGeometry(0, topH, s.width(), s.height() - topH - bottomH);
    m_bottom->setGeometry(0, s.height() - bottomH, s.width(), bottomH);
    m_close->setGeometry(8, 8, 64, 40);
    m_more->setGeometry(s.width() - 72, 8, 64, 40);
    m_remaining->setGeometry(80, 8, s.width() - 160, 40);
    // The fit depends on the map's size, which has just been set, so it is redone at each layout.
    // The map gets what the two bars leave: in a view 480 high, 480 - 96 - 56 = 328.
    if (m_showMode == WholeRoute) fitRoute(false);
}

void RouteGuidanceViewController::setShowMode(int mode)
{
    // Any value other than WholeRoute falls back to following. Before loading only the mode is
    // kept.
    m_showMode = mode == WholeRoute ? WholeRoute : FollowPosition;
    if (!m_map) return;
    if (m_showMode == WholeRoute) {
        fitRoute(true);
    } else if (const auto l = m_map->userLocation()->location()) {
        // Jumps to the known position at once instead of waiting for the next update. With no
        // position yet the map stays where it is until mapViewDidUpdateUserLocation() moves it.
        m_map->setCenter(l->coordinate, 18, true);
    }
}

void RouteGuidanceViewController::setRoute(const MapRoute& route)
{
    m_route = route;
    if (!m_map) return;
    // The map is asked to drop the old line and pin while the pointers to them are still held;
    // after the resets there would be nothing left to name them by.
    if (m_line) m_map->removeOverlay(m_line);
    if (m_endPin) m_map->removeAnnotation(m_endPin);
    m_line.reset();
    m_endPin.reset();
    if (route.isEmpty()) return;
    m_line = MapPolyline::polylineWithCoordinates(route.line);
    m_map->addOverlay(m_line);
    m_endPin = std::make_shared<MapPointAnnotation>(route.line.last(), QStringLiteral("终点"));
    m_map->addAnnotation(m_endPin);
    // In the following mode the map opens at the route's start, and later position updates take
    // over from there.
    if (m_showMode == WholeRoute) fitRoute(false);
    else m_map->setCenter(route.line.first(), 18, false);
    refresh();
}

void RouteGuidanceViewController::fitRoute(bool animated)
{
    if (!m_map || m_route.isEmpty()) return;
    // The end is its pin, whose body stands above the point: the whole pin stays in view.
    QList<MapAnnotationPtr> points;
    // Stops one short of the last point, which is appended separately below as the pin.
    for (qsizetype i = 0; i + 1 < m_route.line.size(); ++i)
        points.append(std::make_shared<MapPointAnnotation>(m_route.line.at(i)));
    // The pin itself is used when there is one; a bare point stands in for it otherwise, so the
    // end is part of the fit either way.
    points.append(m_endPin ? m_endPin : std::make_shared<MapPointAnnotation>(m_route.line.last()));
    // The line is drawn 6 points wide: a wider margin keeps its start and bends well off the
    // map's edges, where the overview is read, and off the compass and the scale box.
    const double margin = kRouteMargin;
    m_map->showAnnotationsInClearPart(points, QMarginsF(margin, margin, margin, margin), animated);
}

void RouteGuidanceViewController::setNavigationManager(RouteNavigationManager* manager)
{
    // The previous manager is let go first, otherwise its changes would go on refreshing this
    // view. Passing null detaches the view, and the labels then fall back to the figures of the
    // stored route.
    disconnect(m_managerConnection);
    m_manager = manager;
    if (manager) m_managerConnection = connect(manager, &RouteNavigationManager::guidanceChanged, this, &RouteGuidanceViewController::refresh);
    refresh();
}

QString RouteGuidanceViewController::instructionText() const { return m_instruction ? m_instruction->text() : QString(); }
QString RouteGuidanceViewController::remainingText() const { return m_remaining ? m_remaining->text() : QString(); }

void RouteGuidanceViewController::refresh()
{
    // The labels are created in viewDidLoad(), yet setNavigationManager() can call this earlier.
    if (!m_distance) return;
    // Arrival is tested first, since the branches below would put a distance and a driving
    // instruction in its place.
    if (m_manager && m_manager->hasArrived()) {
        m_distance->setText(QStringLiteral("已到达"));
        m_instruction->setText(QStringLiteral("目的地就在附近"));
        m_turn->setImage(turnArrow(MapRouteStep::Straight, 64));
        m_remaining->setText(QStringLiteral("本次导航结束"));
        return;
    }
    const double toTurn = m_manager ? m_manager->distanceToNextTurn() : -1;
    // Until navigation runs, the whole length of the route counts as remaining.
    const double remaining = m_manager && m_manager->isNavigating() ? m_manager->remainingDistance() : m_route.length;
    int turn = MapRouteStep::Straight;
    // A negative distance stands for no turn ahead. It is also the value without a manager, so
    // m_manager is not null inside this branch.
    if (toTurn >= 0) {
        turn = m_manager->nextTurn();
        m_distance->setText(RouteNavigationManager::distanceText(toTurn));
        const QString road = m_manager->nextRoad();
        m_instruction->setText(RouteNavigationManager::turnText(turn, m_manager->travelMode()) + (road.isEmpty() ? QString() : QStringLiteral(" 进入%1").arg(road)));
    } else {
        m_distance->setText(RouteNavigationManager::distanceText(remaining));
        m_instruction->setText(m_route.isEmpty() ? QString() : QStringLiteral("直行到达目的地"));
    }
    m_turn->setImage(turnArrow(turn, 64));
    m_turn->setImageSize(QSize(64, 64));
    if (m_route.isEmpty()) {
        m_remaining->setText(QString());
    } else {
        // The route's time is scaled by the share of the length still ahead and rounded up to
        // minutes. With 1200 m, 900 s and 500 m left: 900 * 500 / 1200 = 375 s, or 6.25 minutes,
        // shown as 7. The last metres still show 1, and a route of length 0 gives 0 rather than a
        // division by zero.
        const int minutes = m_route.length > 0 ? std::max(1, int(std::ceil(m_route.time * remaining / m_route.length / 60.0))) : 0;
        m_remaining->setText(QStringLiteral("剩余%1 约%2分钟").arg(RouteNavigationManager::distanceText(remaining)).arg(minutes));
    }
}

MapOverlayRendererPtr RouteGuidanceViewController::mapViewRendererForOverlay(MapView*, const MapOverlayPtr& overlay)
{
    auto line = std::dynamic_pointer_cast<MapPolyline>(overlay);
    // Overlays other than polylines get no renderer from here.
    if (!line) return nullptr;
    auto renderer = std::make_shared<MapPolylineRenderer>(line);
    renderer->strokeColor = kRouteLine;
    renderer->lineWidth = 6;
    return renderer;
}

void RouteGuidanceViewController::mapViewDidUpdateUserLocation(MapView* mapView, const MapLocation& location)
{
    // Only the centre is passed, no zoom level, and without animation.
    if (m_showMode == FollowPosition) mapView->setCenterCoordinate(location.coordinate, false);
}

#include "moc_RouteGuidanceViewController.cpp"
