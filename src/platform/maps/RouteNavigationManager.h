#pragma once
// Walking and driving routes from the device's position, and spoken guidance along them.
//
//   m_navi = new RouteNavigationManager(this);
//   m_navi->setDelegate(this);                                 // RouteNavigationDelegate
//   m_navi->calculateWalkRouteWithEndPoints({destination});    // -> route calculated / failed
//   m_navi->presentGuidanceView(m_guidanceView, true);         // -> guidance view presented
//   m_navi->startGPSNavi();                                    // -> guidance texts to speak
//   m_navi->readNaviInfoManual();                              // the current guidance again
//   m_navi->stopNavi();  m_navi->dismissGuidanceView(true);
// The route comes from the maps service; the position from PositionSource (no position within
// 10 s: the route fails). Every delegate call comes on the GUI thread. Tests answer route
// requests and hand out guidance texts by hand with RouteNavigationDouble.
#include "platform/maps/MapTypes.h"
#include "platform/maps/RouteGuidanceViewController.h"
#include "platform/ui/UIDefs.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class RouteNavigationManager;

class RouteNavigationDelegate {
public:
    virtual ~RouteNavigationDelegate() = default;
    virtual void naviManagerOnCalculateRouteSuccess(RouteNavigationManager* manager) {}
    virtual void naviManagerOnCalculateRouteFailure(RouteNavigationManager* manager, const MapError& error) {}
    virtual void naviManagerDidPresentGuidanceView(RouteNavigationManager* manager) {}
    // A guidance text to be spoken, with its kind (GuidanceKind).
    virtual void naviManagerPlayGuidanceText(RouteNavigationManager* manager, const QString& text, int kind) {}
    virtual void naviManagerDidArrive(RouteNavigationManager* manager) {}
};

class RouteNavigationManager : public QObject {
    Q_OBJECT
public:
    enum TravelMode { Walking, Driving };
    enum GuidanceKind { GuidanceStart = 1, GuidanceTurn = 2, GuidanceArrival = 3, GuidanceRepeat = 4 };
    static constexpr int kPositionWaitMs = 10000;
    static constexpr double kTurnNoticeMeters = 50;    // a turn is announced this far ahead
    // Within this of the end, along the route or straight across, the walk has arrived.
    static constexpr double kArrivalMeters = 15;

    explicit RouteNavigationManager(QObject* parent = nullptr);
    ~RouteNavigationManager() override;

    void setDelegate(RouteNavigationDelegate* delegate) { m_delegate.set(delegate); }
    RouteNavigationDelegate* delegate() const { return m_delegate.get(); }

    // The route to the first end point. False (and a failure call) for no or invalid end points.
    bool calculateWalkRouteWithEndPoints(const QList<MapCoordinate>& endPoints);
    bool calculateDriveRouteWithEndPoints(const QList<MapCoordinate>& endPoints, const QList<MapCoordinate>& wayPoints,
                                          int strategy);
    bool isCalculating() const { return m_calculating; }
    // How long a calculation waits for a position (10 s; tests shorten it).
    void setPositionWaitMs(int ms) { m_positionWait.setInterval(ms); }
    MapRoute route() const { return m_route; }
    TravelMode travelMode() const { return m_mode; }

    // The guidance view, presented over the window's top screen (or `from`). It stays its
    // maker's: dismissing it does not delete it, so one view serves every run.
    void presentGuidanceView(RouteGuidanceViewController* view, bool animated, UIViewController* from = nullptr);
    void dismissGuidanceView(bool animated);
    RouteGuidanceViewController* guidanceView() const { return m_view; }
    bool isGuidanceViewPresented() const;

    bool startGPSNavi();
    void stopNavi();
    bool isNavigating() const { return m_navigating; }
    bool hasArrived() const { return m_arrived; }
    // Hands the current guidance text to the delegate again.
    void readNaviInfoManual();

    // Guidance state (read by the guidance view).
    QString currentGuidanceText() const { return m_currentText; }
    double remainingDistance() const { return m_remaining; }
    double distanceToNextTurn() const { return m_toTurn; }
    int nextTurn() const { return m_nextTurn; }
    QString nextRoad() const { return m_nextRoad; }

    // Wording of the guidance (shared with the guidance view): a walker is told to walk
    // ("向左前方步行"), a driver to drive ("向左前方行驶").
    static QString distanceText(double meters);
    static QString turnText(int turn, TravelMode mode);

    // The answers (the network's or a test double's).
    void deliverRoute(const MapRoute& route);
    void deliverFailure(const MapError& error);
    // Parsing of the service's route reply.
    static bool parseRouteReply(const QJsonObject& reply, MapRoute& out);

signals:
    void guidanceChanged();

private:
    friend class RouteNavigationDouble;
    bool calculate(TravelMode mode, const QList<MapCoordinate>& endPoints, const QList<MapCoordinate>& wayPoints, int strategy);
    void requestRoute(const MapCoordinate& from);
    void onPosition(const MapLocation& l);
    void speak(const QString& text, int kind);
    QString upcomingText() const;

    WeakInterface<RouteNavigationDelegate> m_delegate;
    TravelMode m_mode = Walking;
    MapCoordinate m_end;
    int m_strategy = 0;
    bool m_calculating = false;
    qint64 m_generation = 0;
    QTimer m_positionWait;
    QMetaObject::Connection m_waitConnection;
    MapRoute m_route;
    QPointer<RouteGuidanceViewController> m_view;
    QPointer<UIViewController> m_host;   // the screen presented for it

    bool m_navigating = false;
    bool m_arrived = false;
    QMetaObject::Connection m_naviConnection;
    int m_segment = 0;
    double m_remaining = 0;
    double m_toTurn = -1;
    int m_nextTurn = MapRouteStep::Straight;
    QString m_nextRoad;
    QString m_currentText;
    QList<int> m_announced;   // steps whose turn was announced
};

// Test double: while one is alive, route requests of every RouteNavigationManager are recorded
// instead of sent, and the test answers them by hand; present, dismiss, start, stop and repeat
// calls are recorded too (the guidance view is still really presented).
class RouteNavigationDouble {
public:
    struct Request {
        QPointer<RouteNavigationManager> manager;
        RouteNavigationManager::TravelMode mode = RouteNavigationManager::Walking;
        QList<MapCoordinate> endPoints;
        QList<MapCoordinate> wayPoints;
        int strategy = 0;
        qint64 generation = 0;
    };
    RouteNavigationDouble();
    ~RouteNavigationDouble();
    RouteNavigationDouble(const RouteNavigationDouble&) = delete;
    RouteNavigationDouble& operator=(const RouteNavigationDouble&) = delete;
    static RouteNavigationDouble* installed();

    QList<Request> requests() const { return m_requests; }
    // "present", "dismiss", "start", "stop", "repeat", in order.
    QStringList calls() const { return m_calls; }
    void succeed(int index, const MapRoute& route);
    void fail(int index, const MapError& error);
    // A guidance text from the manager of the request (the last one by default).
    void sendGuidance(const QString& text, int kind, int index = -1);

private:
    friend class RouteNavigationManager;
    QList<Request> m_requests;
    QStringList m_calls;
};
