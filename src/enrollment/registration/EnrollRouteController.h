#pragma once
// "报到路线": the school's arrival route for registration day, as pins on a map and as a
// timeline list under it; "导航" offers the nodes, and a chosen node gets a walking route from
// the current position and spoken guidance.
//
// The screen first asks whether the route may be shown, then loads the nodes once. A refusal, a
// failed load or an empty route shows the "提示" alert, whose "确定" pops the screen. A session
// without a student record sends nothing: "该功能仅对新生开放", then back.
//
// The navigation manager and the guidance view are made once at view load as the screen's
// children; presenting and dismissing the guidance view keeps it. Prompts go straight to the
// one serial speech worker, so that a stop always comes after every speak asked before it.
#include "enrollment/registration/RegistrationRecords.h"
#include "foundation/ui/BaseViewController.h"
#include "foundation/ui/ScreenSave.h"
#include "platform/maps/MapView.h"
#include "platform/maps/RouteGuidanceViewController.h"
#include "platform/maps/RouteNavigationManager.h"
#include "platform/speech/SpeechSynthesizer.h"
#include "platform/ui/UITableView.h"

#include <QPointer>
#include <optional>


class EnrollRouteController : public BaseViewController,
                              public UITableViewDataSource,
                              public UITableViewDelegate,
                              public MapViewDelegate,
                              public RouteNavigationDelegate,
                              public RouteGuidanceViewDelegate,
                              public SpeechSynthesizerDelegate {
    Q_OBJECT
public:
    static constexpr int kMapHeight = 240;
    static constexpr int kListGap = 8;
    static const QString kPinReuseIdentifier;   // "pointReuseIndentifier"
    static const QString kNoRoute;              // "报到路线尚未确定"
    static const QString kCalculating;          // "正在计算路线..."
    static const QString kRouteOk;              // "计算路线成功"
    static const QString kRouteFailed;          // "计算路线失败"

    explicit EnrollRouteController(QObject* parent = nullptr);
    ~EnrollRouteController() override;

    // The dot colours, row i taking colour i mod 4.
    static const QList<QColor>& dotPalette();
    // A node's coordinate; none when either value is absent, unreadable or out of range (such
    // a node has no pin, and a route to it fails at once rather than lead to 0,0).
    static std::optional<MapCoordinate> coordinateOf(const RegLineNode& node);

    const std::optional<QList<RegLineNode>>& nodeArray() const { return m_nodeArray; }
    MapView* mapView() const { return m_mapView; }
    UITableView* tableView() const { return m_tableView; }
    RouteNavigationManager* naviManager() const { return m_naviManager; }
    RouteGuidanceViewController* naviViewController() const { return m_naviViewController; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    void showDestActionSheet();
    // Route to the node at `index` of nodeArray.
    void chooseNode(int index);
    void goBack();

    // UITableViewDataSource / UITableViewDelegate
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override;
    double heightForFooterInSection(UITableView* tableView, int section) override;

    // MapViewDelegate
    MapAnnotationView* mapViewViewForAnnotation(MapView* mapView, const MapAnnotationPtr& annotation) override;

    // RouteNavigationDelegate
    void naviManagerOnCalculateRouteSuccess(RouteNavigationManager* manager) override;
    void naviManagerOnCalculateRouteFailure(RouteNavigationManager* manager, const MapError& error) override;
    void naviManagerDidPresentGuidanceView(RouteNavigationManager* manager) override;
    void naviManagerPlayGuidanceText(RouteNavigationManager* manager, const QString& text, int kind) override;

    // RouteGuidanceViewDelegate
    void guidanceViewCloseButtonClicked(RouteGuidanceViewController* view) override;
    void guidanceViewMoreButtonClicked(RouteGuidanceViewController* view) override;
    void guidanceViewTurnIndicatorClicked(RouteGuidanceViewController* view) override;

    // SpeechSynthesizerDelegate: the end of a prompt needs nothing.
    void onSpeakingCompleted(int errorCode, const QString& text) override;

signals:
    // The route load ended: nodes shown (true) or the alert (false); for tests.
    void routeLoaded(bool ok);

private:
    void loadNodes();
    void showAlertAndPop(const QString& message);
    void initView();

    std::optional<qint64> m_stdId;
    std::optional<QList<RegLineNode>> m_nodeArray;
    QPointer<MapView> m_mapView;
    QPointer<UITableView> m_tableView;
    QPointer<RouteNavigationManager> m_naviManager;
    QPointer<RouteGuidanceViewController> m_naviViewController;
    std::optional<ScreenSave> m_route;   // the route being calculated, to its outcome
    bool m_loadStarted = false;
};
