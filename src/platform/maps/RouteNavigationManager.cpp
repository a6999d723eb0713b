/*
 * Calculates a route from the device's position to an end point, then follows the position along
 * it, tracking the remaining distance and next turn and handing texts to the delegate to be
 * spoken. A calculation takes a recent fix or waits for one, posts the request, checks the reply
 * and ends in one success or failure call. A generation number, raised by each calculation, lets
 * late answers be recognised and dropped. Navigation needs a stored route; from then on each
 * position update drives onPosition() until arrival or stopNavi(). An installed double records
 * calculations instead of running them and answers through the same delivery methods.
 */
#include "RouteNavigationManager.h"

#include "platform/maps/MapGeometry.h"
#include "platform/maps/MapServiceClient.h"
#include "platform/maps/PositionSource.h"
#include "platform/maps/RouteGuidanceViewController.h"
#include "platform/ui/UIWindow.h"

#include <QJsonArray>

namespace {
// Set by the double's constructor and cleared by its destructor. While it is set, calculate()
// neither asks for a position nor posts a request.
RouteNavigationDouble* g_routeDouble = nullptr;

// The screen presented for a guidance view. The layer deletes a dismissed screen, while a
// guidance view serves every run of the screen that made it: the host is made per
// presentation and gives the guidance view back when it goes.
class GuidanceHost : public UIViewController {
public:
    explicit GuidanceHost(RouteGuidanceViewController* guidance) : m_guidance(guidance) {}
    ~GuidanceHost() override
    {
        // Qt deletes child widgets with their parent, so the guidance view has to be taken out
        // before this host's own view goes. The ancestor test leaves it alone when it has
        // meanwhile been moved elsewhere, for instance into a newer host.
        if (m_guidance && m_guidance->isViewLoaded() && isViewLoaded() && view()->isAncestorOf(m_guidance->view())) {
            m_guidance->view()->hide();
            m_guidance->view()->setParent(nullptr);
        }
    }
    void viewDidLoad() override
    {
        UIViewController::viewDidLoad();
        if (!m_guidance) return;
        // Reparenting hides a widget in Qt, so show() has to come after setParent().
        m_guidance->view()->setParent(view());
        m_guidance->view()->setGeometry(view()->rect());
        m_guidance->view()->show();
    }
    void viewWillLayoutSubviews() override
    {
        if (m_guidance) m_guidance->view()->setGeometry(view()->rect());
    }

private:
    QPointer<RouteGuidanceViewController> m_guidance;
};

// Local metres east/north of an origin: small enough areas for plain geometry.
QPointF local(const MapCoordinate& origin, const MapCoordinate& c)
{
    // Map points grow southwards in y, so north is a.y - b.y while east is b.x - a.x. The scale is
    // taken at the origin's latitude, which is why the result holds only near the origin.
    const MapPoint a = MapGeometry::mapPointForCoordinate(origin), b = MapGeometry::mapPointForCoordinate(c);
    const double m = MapGeometry::metersPerMapPointAtLatitude(origin.latitude);
    return {(b.x - a.x) * m, (a.y - b.y) * m};
}

double legLength(const QList<MapCoordinate>& line, int i)
{
    // Leg i runs from point i to i + 1, so i must be below line.size() - 1.
    return MapGeometry::distanceOnEllipsoid(line[i], line[i + 1]);
}
} // namespace

RouteNavigationManager::RouteNavigationManager(QObject* parent) : QObject(parent)
{
    m_positionWait.setSingleShot(true);
    m_positionWait.setInterval(kPositionWaitMs);
    connect(&m_positionWait, &QTimer::timeout, this, [this] {
        // Drops the wait for a fix before reporting, so that one arriving late does not start a
        // request for a calculation already reported as failed.
        disconnect(m_waitConnection);
        deliverFailure({MapError::LocationUnknown, QStringLiteral("未能获取当前位置")});
    });
}

RouteNavigationManager::~RouteNavigationManager()
{
    disconnect(m_waitConnection);
    disconnect(m_naviConnection);
}

bool RouteNavigationManager::calculateWalkRouteWithEndPoints(const QList<MapCoordinate>& endPoints)
{
    return calculate(Walking, endPoints, {}, 0);
}

bool RouteNavigationManager::calculateDriveRouteWithEndPoints(const QList<MapCoordinate>& endPoints,
                                                               const QList<MapCoordinate>& wayPoints, int strategy)
{
    return calculate(Driving, endPoints, wayPoints, strategy);
}

bool RouteNavigationManager::calculate(TravelMode mode, const QList<MapCoordinate>& endPoints,
                                       const QList<MapCoordinate>& wayPoints, int strategy)
{
    // Raising the number makes pending replies and queued failures of an earlier calculation
    // stale. Its wait for a position is ended as well, so it cannot request a route with the new
    // end point.
    ++m_generation;
    m_positionWait.stop();
    disconnect(m_waitConnection);
    m_mode = mode;
    m_strategy = strategy;
    m_calculating = true;
    if (endPoints.isEmpty() || !endPoints.first().isValid()) {
        const qint64 generation = m_generation;
        // The failure is reported from the event loop, so the caller has its false back before the
        // delegate is called. If another calculation starts in between, the numbers differ and the
        // failure is dropped.
        QTimer::singleShot(0, this, [this, generation] {
            if (generation == m_generation) deliverFailure({MapError::InvalidParameter, QStringLiteral("无效的终点")});
        });
        return false;
    }
    m_end = endPoints.first();
    // The current generation is stored with the request, so that succeed() and fail() can tell
    // whether it is still the latest.
    if (g_routeDouble) {
        g_routeDouble->m_requests.append({this, mode, endPoints, wayPoints, strategy, m_generation});
        return true;
    }
    PositionSource& source = PositionSource::shared();
    // A fix less than five seconds old is used at once; otherwise the next one is awaited.
    if (const auto last = source.recentLocation(5000)) {
        requestRoute(last->coordinate);
        return true;
    }
    m_waitConnection = connect(&source, &PositionSource::positionUpdated, this, [this](const MapLocation& l) {
        // One fix is enough: the handler disconnects itself, or each further update would request
        // the route again.
        disconnect(m_waitConnection);
        m_positionWait.stop();
        requestRoute(l.coordinate);
    });
    // The timer starts before the source does. Should a fix come from within startUpdating(), the
    // handler finds the timer running and stops it; started afterwards, it would run out although
    // the route was already requested.
    m_positionWait.start();
    source.startUpdating();
    return true;
}

void RouteNavigationManager::requestRoute(const MapCoordinate& from)
{
    // Captured by value, so the reply is compared with the number at the time of sending.
    const qint64 generation = m_generation;
    QJsonObject body{{QStringLiteral("origin"), MapServiceClient::coordinateJson(from)},
                     {QStringLiteral("destination"), MapServiceClient::coordinateJson(m_end)}};
    if (m_mode == Driving) body.insert(QStringLiteral("strategy"), m_strategy);
    const QString path = m_mode == Driving ? QStringLiteral("route/driving") : QStringLiteral("route/walking");
    MapServiceClient::post(MapServices::Navigation, path, body, this, [this, generation](const QJsonObject& reply, const MapError& error) {
        if (generation != m_generation) return;   // a newer calculation replaced this one
        MapRoute route;
        if (error.isError()) deliverFailure(error);
        else if (!parseRouteReply(reply, route)) deliverFailure({MapError::BadReply, QStringLiteral("返回数据格式错误")});
        else deliverRoute(route);
    });
}

// Builds the route in a local and assigns it to `out` only at the end, so a refused reply leaves
// the caller's route as it was. One bad point or step refuses the whole reply.
bool RouteNavigationManager::parseRouteReply(const QJsonObject& reply, MapRoute& out)
{
    const QJsonObject r = reply.value(QStringLiteral("route")).toObject();
    const QJsonArray line = r.value(QStringLiteral("line")).toArray();
    // Two points are the least that make a segment to follow.
    if (line.size() < 2 || !r.value(QStringLiteral("length")).isDouble()) return false;
    MapRoute route;
    for (const QJsonValue& v : line) {
        const MapCoordinate c = MapServiceClient::coordinateFrom(v);
        if (!c.isValid()) return false;
        route.line.append(c);
    }
    route.length = r.value(QStringLiteral("length")).toDouble();
    route.time = r.value(QStringLiteral("time")).toInt();
    if (!std::isfinite(route.length) || route.length < 0) return false;
    for (const QJsonValue& v : r.value(QStringLiteral("steps")).toArray()) {
        const QJsonObject o = v.toObject();
        MapRouteStep step;
        // A missing turn counts as straight on, which onPosition() does not announce.
        step.turn = o.value(QStringLiteral("turn")).toInt(MapRouteStep::Straight);
        step.distance = o.value(QStringLiteral("distance")).toDouble();
        step.road = o.value(QStringLiteral("road")).toString();
        step.lineIndex = o.value(QStringLiteral("lineIndex")).toInt(-1);
        // A missing index becomes -1 and is refused here. The upper bound matters because
        // onPosition() adds up legs as far as this point of the line.
        if (step.lineIndex < 0 || step.lineIndex >= route.line.size()) return false;
        route.steps.append(step);
    }
    out = route;
    return true;
}

void RouteNavigationManager::deliverRoute(const MapRoute& route)
{
    // A calculation ends once: whichever delivery comes first clears the flag, and later ones do
    // nothing.
    if (!m_calculating) return;
    m_calculating = false;
    m_route = route;
    // The view gets the route before the delegate hears of it, so a delegate that reacts at once
    // finds the two in agreement.
    if (m_view) m_view->setRoute(route);
    if (auto* d = delegate()) d->naviManagerOnCalculateRouteSuccess(this);
}

void RouteNavigationManager::deliverFailure(const MapError& error)
{
    if (!m_calculating) return;
    m_calculating = false;
    if (auto* d = delegate()) d->naviManagerOnCalculateRouteFailure(this, error);
}

// --- guidance view ---------------------------------------------------------------------------

void RouteNavigationManager::presentGuidanceView(RouteGuidanceViewController* view, bool animated, UIViewController* from)
{
    if (g_routeDouble) g_routeDouble->m_calls << QStringLiteral("present");
    if (!view) return;
    if (!from) {
        UIWindow* window = UIWindow::keyWindow();
        // Without a given screen, the topmost one of the key window presents.
        from = window ? window->topViewController() : nullptr;
    }
    if (!from) {
        qWarning("maps: no screen to present the guidance view from");
        return;
    }
    if (isGuidanceViewPresented()) {
        qWarning("maps: the guidance view is already presented");
        return;
    }
    m_view = view;
    view->setNavigationManager(this);
    // The view receives the route known so far; a route calculated later reaches it through
    // deliverRoute().
    view->setRoute(m_route);
    auto* host = new GuidanceHost(view);
    m_host = host;
    // The completion may run after this manager is gone, so it holds a guarded pointer instead of
    // `this`.
    QPointer<RouteNavigationManager> self(this);
    from->presentViewController(host, animated, [self] {
        if (self) {
            if (auto* d = self->delegate()) d->naviManagerDidPresentGuidanceView(self);
        }
    });
}

void RouteNavigationManager::dismissGuidanceView(bool animated)
{
    if (g_routeDouble) g_routeDouble->m_calls << QStringLiteral("dismiss");
    if (m_host && m_host->presentingViewController()) {
        m_host->presentingViewController()->dismissViewControllerAnimated(animated);
    }
    // From here isGuidanceViewPresented() is false, even while the transition runs. m_view stays
    // set, so a later route still reaches the guidance view.
    m_host = nullptr;   // it goes once its transition has ended
}

bool RouteNavigationManager::isGuidanceViewPresented() const
{
    // Having a host is not enough: its presenter must also still name it as the screen it
    // presents.
    return m_host && m_host->presentingViewController() && m_host->presentingViewController()->presentedViewController() == m_host;
}

// --- guidance --------------------------------------------------------------------------------

QString RouteNavigationManager::distanceText(double meters)
{
    // Values that are not finite or are negative give an empty text. 1340 gives 1.3公里. The unit is
    // chosen before rounding, so 999.6 stays in metres and reads 1000米.
    if (!std::isfinite(meters) || meters < 0) return QString();
    if (meters >= 1000) return QStringLiteral("%1公里").arg(QString::number(meters / 1000.0, 'f', 1));
    return QStringLiteral("%1米").arg(qRound(meters));
}

QString RouteNavigationManager::turnText(int turn, TravelMode mode)
{
    // The travel mode changes only the wording of slight turns.
    const QString go = mode == Driving ? QStringLiteral("行驶") : QStringLiteral("步行");
    switch (turn) {
    case MapRouteStep::Left: return QStringLiteral("左转");
    case MapRouteStep::Right: return QStringLiteral("右转");
    case MapRouteStep::SlightLeft: return QStringLiteral("向左前方") + go;
    case MapRouteStep::SlightRight: return QStringLiteral("向右前方") + go;
    case MapRouteStep::Back: return QStringLiteral("掉头");
    default: return QStringLiteral("直行");
    }
}

bool RouteNavigationManager::startGPSNavi()
{
    if (g_routeDouble) g_routeDouble->m_calls << QStringLiteral("start");
    if (m_route.isEmpty()) return false;
    m_navigating = true;
    m_arrived = false;
    m_segment = 0;
    m_announced.clear();
    m_remaining = m_route.length;
    m_toTurn = -1;
    // Starting again while navigating would otherwise leave two connections, and each fix would be
    // handled twice.
    disconnect(m_naviConnection);
    m_naviConnection = connect(&PositionSource::shared(), &PositionSource::positionUpdated, this, &RouteNavigationManager::onPosition);
    PositionSource::shared().startUpdating();
    const QString verb = m_mode == Driving ? QStringLiteral("驾车") : QStringLiteral("步行");
    speak(QStringLiteral("开始%1导航，全程%2").arg(verb, distanceText(m_route.length)), GuidanceStart);
    emit guidanceChanged();
    return true;
}

void RouteNavigationManager::stopNavi()
{
    if (g_routeDouble) g_routeDouble->m_calls << QStringLiteral("stop");
    // Only this manager stops listening; the position source is left running, as it is shared with
    // other readers. The route is kept, so startGPSNavi() can begin again from its start.
    m_navigating = false;
    disconnect(m_naviConnection);
    emit guidanceChanged();
}

void RouteNavigationManager::readNaviInfoManual()
{
    if (g_routeDouble) g_routeDouble->m_calls << QStringLiteral("repeat");
    if (!m_navigating) return;
    const QString text = upcomingText();
    if (!text.isEmpty()) speak(text, GuidanceRepeat);
}

QString RouteNavigationManager::upcomingText() const
{
    // With a turn ahead the text gives distance, turn and, if known, the road: 80 m before a left
    // turn it begins 前方80米左转.
    if (m_toTurn >= 0) {
        const QString road = m_nextRoad.isEmpty() ? QString() : QStringLiteral("，进入%1").arg(m_nextRoad);
        return QStringLiteral("前方%1%2%3").arg(distanceText(m_toTurn), turnText(m_nextTurn, m_mode), road);
    }
    // On a route no longer than the arrival distance, a repeat straight after the start returns
    // the text last spoken.
    if (!m_currentText.isEmpty() && m_remaining <= kArrivalMeters) return m_currentText;
    return QStringLiteral("沿当前道路直行%1到达目的地").arg(distanceText(m_remaining));
}

void RouteNavigationManager::speak(const QString& text, int kind)
{
    // Stored before the signal and the delegate call, so both see the new text as the current one.
    m_currentText = text;
    emit guidanceChanged();
    if (auto* d = delegate()) d->naviManagerPlayGuidanceText(this, text, kind);
}

void RouteNavigationManager::onPosition(const MapLocation& l)
{
    if (!m_navigating || m_route.isEmpty()) return;
    const QList<MapCoordinate>& line = m_route.line;
    const int segments = int(line.size()) - 1;
    // The nearest segment from the current one on (the walk only moves forward).
    int best = m_segment;
    double bestDist = INFINITY, bestT = 0;
    // Segments already passed are not searched again until startGPSNavi() resets m_segment.
    for (int k = m_segment; k < segments; ++k) {
        const QPointF a = local(l.coordinate, line[k]), b = local(l.coordinate, line[k + 1]);
        const QPointF ab = b - a;
        const double len2 = QPointF::dotProduct(ab, ab);
        // Projects the position, which is the origin here, onto the segment. With a = (-30, 4) and
        // b = (70, 4), t = 3000 / 10000 = 0.3, the closest point is (0, 4) and the distance 4 m.
        // The clamp keeps the point between the ends, and a segment of no length takes t = 0
        // instead of dividing by zero.
        const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(-a, ab) / len2, 0.0, 1.0) : 0.0;
        const QPointF closest = a + ab * t;
        const double d = std::hypot(closest.x(), closest.y());
        // A later segment must be nearer by more than half a metre. Near a shared corner both are
        // about equally far, and the earlier one is kept rather than skipping ahead on rounding
        // noise.
        if (d < bestDist - 0.5) {
            bestDist = d;
            best = k;
            bestT = t;
        }
    }
    m_segment = best;
    const double toVertex = legLength(line, best) * (1.0 - bestT);
    // Distance along the line to point j, which must lie beyond `best`: the rest of the current
    // leg plus the whole legs between. For best = 2 and j = 5 that is the rest of leg 2 plus legs
    // 3 and 4.
    auto distanceToVertex = [&](int j) {
        double d = toVertex;
        for (int i = best + 1; i < j; ++i) d += legLength(line, i);
        return d;
    };
    m_remaining = distanceToVertex(int(line.size()) - 1);
    m_toTurn = -1;
    for (qsizetype s = 0; s < m_route.steps.size(); ++s) {
        const MapRouteStep& step = m_route.steps[s];
        // Skips turns at or behind the start of the current segment, and steps that need no
        // action.
        if (step.lineIndex <= best || step.turn == MapRouteStep::Start || step.turn == MapRouteStep::Straight) continue;
        const double toVertexOfTurn = distanceToVertex(step.lineIndex);
        // A turn within arrival reach of the end is the step onto the place: not announced.
        if (m_remaining - toVertexOfTurn <= kArrivalMeters) break;
        m_toTurn = toVertexOfTurn;
        m_nextTurn = step.turn;
        m_nextRoad = step.road;
        // Each turn is spoken once, on the first fix within the notice distance, and remembered by
        // its step index. Later fixes only update the distance shown.
        if (m_toTurn <= kTurnNoticeMeters && !m_announced.contains(int(s))) {
            m_announced.append(int(s));
            speak(upcomingText(), GuidanceTurn);
        }
        // Only the first step that qualifies counts as the next turn, so the steps have to be
        // listed in the order of the line.
        break;
    }
    // Standing at the end arrives, whatever way the route's last metres take.
    if (m_remaining <= kArrivalMeters || MapGeometry::distanceOnEllipsoid(l.coordinate, line.last()) <= kArrivalMeters) {
        // The state is changed before speaking, because speak() emits guidanceChanged and its
        // readers must already see the arrival. That signal also serves for this fix, hence the
        // return before the one below.
        m_navigating = false;
        m_arrived = true;
        m_toTurn = -1;
        disconnect(m_naviConnection);
        speak(QStringLiteral("已到达目的地附近，本次导航结束"), GuidanceArrival);
        if (auto* d = delegate()) d->naviManagerDidArrive(this);
        return;
    }
    emit guidanceChanged();
}

// ---------------------------------------------------------------------------------------------

RouteNavigationDouble::RouteNavigationDouble() { g_routeDouble = this; }
RouteNavigationDouble::~RouteNavigationDouble()
{
    // A double created later has taken over the pointer, and destroying the older one must not
    // remove it.
    if (g_routeDouble == this) g_routeDouble = nullptr;
}
RouteNavigationDouble* RouteNavigationDouble::installed() { return g_routeDouble; }

void RouteNavigationDouble::succeed(int index, const MapRoute& route)
{
    const Request& r = m_requests.at(index);
    // An answer to a request that a newer calculation has replaced is dropped, just like a late
    // reply from the service. The index must be that of a recorded request.
    if (r.manager && r.manager->m_generation == r.generation) r.manager->deliverRoute(route);
}

void RouteNavigationDouble::fail(int index, const MapError& error)
{
    const Request& r = m_requests.at(index);
    if (r.manager && r.manager->m_generation == r.generation) r.manager->deliverFailure(error);
}

void RouteNavigationDouble::sendGuidance(const QString& text, int kind, int index)
{
    if (m_requests.isEmpty()) return;
    // A negative index means the latest request. The generation is not compared, so the text
    // reaches the manager's delegate even when no navigation is running.
    const Request& r = m_requests.at(index < 0 ? m_requests.size() - 1 : index);
    if (r.manager) r.manager->speak(text, kind);
}

#include "moc_RouteNavigationManager.cpp"
