#pragma once
// The full-screen guidance view: the map with the route line and the position, the current
// instruction and the remaining distance, a turn indicator, "更多" and "关闭". It does nothing of
// its own on its buttons: its delegate decides.
//
//   m_guidance = new RouteGuidanceViewController;
//   m_guidance->setDelegate(this);          // RouteGuidanceViewDelegate
//   m_guidance->setShowMode(1);             // 0 follows the position, 1 shows the whole route
//   m_navi->presentGuidanceView(m_guidance, true);
// It belongs to whoever made it (give it a parent); presenting and dismissing it through the
// navigation manager does not delete it.
#include "platform/maps/MapView.h"
#include "platform/ui/UIViewController.h"

class QLabel;
class UIButton;
class RouteGuidanceViewController;
class RouteNavigationManager;

class RouteGuidanceViewDelegate {
public:
    virtual ~RouteGuidanceViewDelegate() = default;
    virtual void guidanceViewCloseButtonClicked(RouteGuidanceViewController* view) {}
    virtual void guidanceViewMoreButtonClicked(RouteGuidanceViewController* view) {}
    virtual void guidanceViewTurnIndicatorClicked(RouteGuidanceViewController* view) {}
};

class RouteGuidanceViewController : public UIViewController, public MapViewDelegate {
    Q_OBJECT
public:
    enum ShowMode { FollowPosition = 0, WholeRoute = 1 };
    // The whole route keeps this far from the map's edges.
    static constexpr int kRouteMargin = 28;
    explicit RouteGuidanceViewController(QObject* parent = nullptr);
    ~RouteGuidanceViewController() override;

    void setDelegate(RouteGuidanceViewDelegate* delegate) { m_delegate.set(delegate); }
    RouteGuidanceViewDelegate* delegate() const { return m_delegate.get(); }
    int showMode() const { return m_showMode; }
    void setShowMode(int mode);

    void setRoute(const MapRoute& route);
    void setNavigationManager(RouteNavigationManager* manager);
    MapView* mapView() { view(); return m_map; }
    QString instructionText() const;
    QString remainingText() const;

    // Map view delegate: the route's line.
    MapOverlayRendererPtr mapViewRendererForOverlay(MapView* mapView, const MapOverlayPtr& overlay) override;
    void mapViewDidUpdateUserLocation(MapView* mapView, const MapLocation& location) override;

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    void refresh();
    void fitRoute(bool animated);

    WeakInterface<RouteGuidanceViewDelegate> m_delegate;
    QPointer<RouteNavigationManager> m_manager;
    QMetaObject::Connection m_managerConnection;
    int m_showMode = FollowPosition;
    MapRoute m_route;
    std::shared_ptr<MapPolyline> m_line;
    std::shared_ptr<MapPointAnnotation> m_endPin;
    MapView* m_map = nullptr;
    QWidget* m_top = nullptr;
    UIButton* m_turn = nullptr;
    QLabel* m_distance = nullptr;
    QLabel* m_instruction = nullptr;
    QWidget* m_bottom = nullptr;
    QLabel* m_remaining = nullptr;
    UIButton* m_more = nullptr;
    UIButton* m_close = nullptr;
};
