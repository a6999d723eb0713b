#pragma once
// "校园导航": the school's places, filtered by name in place through the search bar heading the
// list; a chosen place is navigated to on foot or by car with the maps kit's route guidance, its
// prompts spoken one after another by the one speech synthesizer.
//
// The navigation manager and the guidance view are made once when the view loads and serve
// every run started here. A place without both coordinates is refused ("计算路线失败") instead
// of being routed to the equator or the prime meridian. Guidance texts are spoken only during a
// run: the close button stops speech (dropping the prompts still queued) before it stops the
// navigation, and nothing said after it is spoken.
#include "foundation/model/SchoolTreeModels.h"
#include "foundation/ui/BaseSearchController.h"
#include "foundation/ui/BaseTableViewController.h"
#include "foundation/ui/ScreenLoad.h"
#include "platform/maps/RouteGuidanceViewController.h"
#include "platform/maps/RouteNavigationManager.h"
#include "platform/speech/SpeechSynthesizer.h"

#include <QPointer>
#include <optional>

class SchoolBuildingsController : public BaseTableViewController,
                                  public RouteNavigationDelegate,
                                  public RouteGuidanceViewDelegate,
                                  public SpeechSynthesizerDelegate,
                                  public UISearchResultsUpdating {
    Q_OBJECT
public:
    static inline const QString kCellIdentifier = QStringLiteral("school_location_cell");
    static constexpr double kRowHeight = 44;
    static constexpr int kSearchBarHeight = 44;

    explicit SchoolBuildingsController(QObject* parent = nullptr);
    ~SchoolBuildingsController() override;

    void viewDidLoad() override;

    // The places shown (all, or the filtered ones while searching) and all of them in load order.
    const QList<Location>& locationArray() const { return m_locationArray; }
    const QList<Location>& allLocationArray() const { return m_allLocationArray; }
    qint64 schoolId() const { return m_schoolId; }
    BaseSearchController* searchController() const { return m_searchController; }
    RouteNavigationManager* naviManager() const { return m_naviManager; }
    RouteGuidanceViewController* naviViewController() const { return m_naviViewController; }

    // The places of `all` that the search shows: while active, those whose name holds `text`
    // (literally, case-sensitive; an empty text and a nameless place never match), else all.
    static QList<Location> filterLocations(const QList<Location>& all, const QString& text, bool active);

    void goBack();

    // Table.
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override;
    double heightForFooterInSection(UITableView* tableView, int section) override;

    // Search.
    void updateSearchResultsForSearchController(UISearchController* searchController) override;

    // Navigation service.
    void naviManagerOnCalculateRouteSuccess(RouteNavigationManager* manager) override;
    void naviManagerOnCalculateRouteFailure(RouteNavigationManager* manager, const MapError& error) override;
    void naviManagerDidPresentGuidanceView(RouteNavigationManager* manager) override;
    void naviManagerPlayGuidanceText(RouteNavigationManager* manager, const QString& text, int kind) override;

    // Guidance view.
    void guidanceViewCloseButtonClicked(RouteGuidanceViewController* view) override;
    void guidanceViewMoreButtonClicked(RouteGuidanceViewController* view) override;
    void guidanceViewTurnIndicatorClicked(RouteGuidanceViewController* view) override;

private:
    enum class Mode { Walk, Drive };
    void loadPlaces();
    void chooseMode(const Location& place);
    void startRoute(const Location& place, Mode mode);
    void refuseRoute();

    QList<Location> m_locationArray;
    QList<Location> m_allLocationArray;
    QPointer<RouteNavigationManager> m_naviManager;
    QPointer<RouteGuidanceViewController> m_naviViewController;
    std::optional<ScreenLoad> m_route;   // the route being calculated, to its outcome
    QPointer<BaseSearchController> m_searchController;
    qint64 m_schoolId = 0;
    bool m_running = false;   // from the guidance view presented to its close
};
