/*
 * Lists a school's places, narrows them by a search and runs route guidance to the one chosen.
 * m_allLocationArray keeps the loaded places and m_locationArray is the part the table shows, so
 * row numbers refer to the latter. A tap leads through the mode sheet to startRoute(), and from
 * there the navigation manager drives the flow by callbacks: route calculated, guidance view
 * presented, texts to speak. m_route covers the time from the start of a calculation to its
 * outcome, and m_running the time from the guidance view's presentation to its close button.
 */
#include "campus/navigation/SchoolBuildingsController.h"

#include "foundation/store/AppConfig.h"
#include "foundation/ui/ScreenLeave.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/store/CommonCacheService.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/BaseSearchController.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/TextCells.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/maps/MapServices.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UISearchBar.h"

namespace {
// Practically no height, so the table shows no band around its rows; UIKit's grouped tables would
// read a plain 0 as their default height.
constexpr double kBuildingsNoBand = 0.00001;
const QString kBuildingsCalculating = QStringLiteral("正在计算路线...");
const QString kBuildingsRouteSucceeded = QStringLiteral("计算路线成功");
const QString kBuildingsRouteFailed = QStringLiteral("计算路线失败");
constexpr int kBuildingsDriveStrategy = 0;
} // namespace

SchoolBuildingsController::SchoolBuildingsController(QObject* parent) : BaseTableViewController(parent)
{
}

SchoolBuildingsController::~SchoolBuildingsController()
{
    // A run still going when the screen goes (the session ended under it) ends with it: no
    // prompt of this screen is spoken afterwards.
    if (m_running) {
        SpeechSynthesizer::sharedInstance().stopSpeaking();
    }
    if (m_naviManager) {
        // The delegate is taken away before the navigation is stopped, so that stopping cannot
        // call back into an object being destroyed.
        m_naviManager->setDelegate(nullptr);
        if (m_naviManager->isNavigating()) m_naviManager->stopNavi();
    }
    if (m_naviViewController) m_naviViewController->setDelegate(nullptr);
    if (m_searchController) m_searchController->setSearchResultsUpdater(static_cast<UISearchResultsUpdating*>(nullptr));
}

void SchoolBuildingsController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();

    // The same key as at start-up, set again on the services this screen uses.
    const QString key = AppConfig::instance().mapsApiKey();
    MapServices::sharedServices(MapServices::Map).setApiKey(key);
    MapServices::sharedServices(MapServices::Navigation).setApiKey(key);

    // Read once and before loadPlaces(), which asks for the places of this id. A school changed in
    // the session later does not affect a screen already loaded.
    m_schoolId = AppSessionValues::getInstance().schoolId();

    m_searchController = new BaseSearchController(this);
    m_searchController->setSearchResultsUpdater(static_cast<UISearchResultsUpdating*>(this));
    UISearchBar* bar = m_searchController->searchBar();
    bar->resize(bar->width(), kSearchBarHeight);
    bar->setBarTintColor(Palette::groupedBackground());
    bar->setTintColor(Palette::theme());
    bar->setPlaceholder(QStringLiteral("搜索"));
    tableView()->setTableHeaderView(bar);

    tableView()->registerClass<TextContentCell>(kCellIdentifier);

    setTitle(QStringLiteral("校园导航"));
    QPointer<SchoolBuildingsController> self(this);
    // Replaces the back item with one that goes through goBack(), so that an open search is closed
    // before the screen is popped.
    navigationItem()->setLeftBarButtonItem(ViewUtil::getBackItemWithTitle(QStringLiteral("返回"), this, [self] {
        if (self) self->goBack();
    }));

    loadPlaces();

    if (!m_naviManager) {
        m_naviManager = new RouteNavigationManager(this);
        m_naviManager->setDelegate(this);
    }
    if (!m_naviViewController) {
        m_naviViewController = new RouteGuidanceViewController(this);
        m_naviViewController->setDelegate(this);
    }
    SpeechSynthesizer::sharedInstance().setDelegate(this);
}

void SchoolBuildingsController::loadPlaces()
{
    QPointer<SchoolBuildingsController> self(this);
    CommonCacheService::getInstance().getSchoolPosition(
        m_schoolId,
        [self](const GetSchoolPositionsResult& result) {
            // The answer may come after the screen is gone; self then reads null and the result is
            // dropped.
            if (!self) return;
            // A result without a list counts as an empty one. Both lists start out equal, and the
            // search later replaces only the shown one.
            self->m_allLocationArray = result.addressList.value_or(QList<Location>());
            self->m_locationArray = self->m_allLocationArray;
            if (self->tableView()) self->tableView()->reloadData();
        },
        [self](qint64, const QString& message) {
            if (!self) return;
            // Without places the screen has nothing to offer, so a failed load shows its message
            // and leaves.
            ScreenLeave::alertThenLeave(message, self);
        });
}

// Keeps the order of `all`. With "Library" and "Old library", an active search for "lib" finds
// only the second, because case counts; an inactive search returns both whatever the text is.
QList<Location> SchoolBuildingsController::filterLocations(const QList<Location>& all, const QString& text, bool active)
{
    if (!active) return all;
    QList<Location> shown;
    // contains() is true for an empty text, so without this line a search just opened would list
    // each place that has a name.
    if (text.isEmpty()) return shown;
    for (const Location& place : all) {
        if (place.addressName && place.addressName->contains(text, Qt::CaseSensitive)) shown.append(place);
    }
    return shown;
}

void SchoolBuildingsController::goBack()
{
    if (m_searchController) m_searchController->setActive(false);
    popIfOnTop();
}

int SchoolBuildingsController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_locationArray.size());
}

UITableViewCell* SchoolBuildingsController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<TextContentCell>(kCellIdentifier, indexPath);
    cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    const bool inRange = indexPath.row >= 0 && indexPath.row < m_locationArray.size();
    // Set for a row out of range too, so that a reused cell does not show the name of its former
    // row.
    cell->contentLabel->setText(inRange ? m_locationArray.at(indexPath.row).addressName.value_or(QString()) : QString());
    return cell;
}

void SchoolBuildingsController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    if (m_searchController) m_searchController->searchBar()->resignFirstResponder();
    tableView->deselectRowAtIndexPath(indexPath, false);
    // The row is checked against the shown list, which a search update or the finished load may
    // have replaced with a shorter one.
    if (indexPath.row < 0 || indexPath.row >= m_locationArray.size()) return;
    chooseMode(m_locationArray.at(indexPath.row));
}

void SchoolBuildingsController::chooseMode(const Location& place)
{
    QPointer<SchoolBuildingsController> self(this);
    auto* sheet = UIAlertController::alertControllerWithTitle(QString(), QString(), UIAlertControllerStyle::ActionSheet);
    sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("取消"), UIAlertActionStyle::Cancel));
    // Each action captures its own copy of the place. The parameter refers to an element of
    // m_locationArray, and that list can be replaced while the sheet is still open.
    sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("步行导航"), UIAlertActionStyle::Default,
                                                    [self, place](UIAlertAction*) {
                                                        if (self) self->startRoute(place, Mode::Walk);
                                                    }));
    sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("行车导航"), UIAlertActionStyle::Default,
                                                    [self, place](UIAlertAction*) {
                                                        if (self) self->startRoute(place, Mode::Drive);
                                                    }));
    presentViewController(sheet, true);
}

void SchoolBuildingsController::startRoute(const Location& place, Mode mode)
{
    if (!m_naviManager) return;
    // emplace() destroys a load still held from an earlier choice before it makes the new one, so
    // at most one is held at a time.
    m_route.emplace(*this, "路线");
    if (ProgressHUD* overlay = m_route->overlay()) overlay->setLabelText(kBuildingsCalculating);
    // A place without both coordinates has no end point: reading the missing one as 0 would
    // send the user towards the equator or the prime meridian.
    if (!place.latitude || !place.longitude) {
        // Takes the same way out as a failed calculation, so the user sees the same notice and
        // m_route does not stay behind.
        refuseRoute();
        return;
    }
    const MapCoordinate end{*place.latitude, *place.longitude};
    // Both calls pass only the place as end point and no start point. Their outcome comes through
    // the two calculation callbacks, and m_route is held until one of them ends it.
    if (mode == Mode::Walk) {
        m_naviManager->calculateWalkRouteWithEndPoints({end});
    } else {
        m_naviManager->calculateDriveRouteWithEndPoints({end}, {}, kBuildingsDriveStrategy);
    }
}

void SchoolBuildingsController::refuseRoute()
{
    // Without a load being held there is nothing to report, so a second failure after the first
    // shows no further notice.
    if (!m_route) return;
    // The notice has to come before the reset, which destroys the object that shows it.
    m_route->failureNotice(kBuildingsRouteFailed);
    m_route.reset();
}

void SchoolBuildingsController::naviManagerOnCalculateRouteSuccess(RouteNavigationManager*)
{
    QPointer<SchoolBuildingsController> self(this);
    auto present = [self] {
        // This may run after the callback has returned, so the screen, the manager and the view
        // are checked at the time of the call, not when the lambda is made.
        if (!self || !self->m_naviManager || !self->m_naviViewController) return;
        self->m_naviManager->presentGuidanceView(self->m_naviViewController, true);
    };
    if (m_route) {
        // The presentation is handed to the notice instead of being called here. A success
        // reported while no load is held, such as a second one after the reset, gives no notice
        // and presents at once.
        m_route->notice(kBuildingsRouteSucceeded, present);
        m_route.reset();
    } else {
        present();
    }
}

void SchoolBuildingsController::naviManagerOnCalculateRouteFailure(RouteNavigationManager*, const MapError&)
{
    // The error is not looked at: whatever the cause, the user gets the same failure text.
    refuseRoute();
}

void SchoolBuildingsController::naviManagerDidPresentGuidanceView(RouteNavigationManager* manager)
{
    // Set before the navigation starts, so that a prompt delivered during startGPSNavi() already
    // passes the check in naviManagerPlayGuidanceText().
    m_running = true;
    if (manager) manager->startGPSNavi();
}

void SchoolBuildingsController::naviManagerPlayGuidanceText(RouteNavigationManager*, const QString& text, int)
{
    if (!m_running) return;
    SpeechSynthesizer::sharedInstance().startSpeaking(text);
}

void SchoolBuildingsController::guidanceViewCloseButtonClicked(RouteGuidanceViewController*)
{
    // Cleared first, so that a text arriving while the speech and the navigation are being stopped
    // is dropped instead of spoken.
    m_running = false;
    // Speech first, so that no queued prompt outlives the run.
    SpeechSynthesizer::sharedInstance().stopSpeaking();
    // Checked only after the speech has been stopped, so closing silences the prompts even if the
    // manager no longer exists.
    if (!m_naviManager) return;
    m_naviManager->stopNavi();
    m_naviManager->dismissGuidanceView(true);
}

void SchoolBuildingsController::guidanceViewMoreButtonClicked(RouteGuidanceViewController* view)
{
    if (!view) return;
    // Switches between modes 0 and 1; a view in any other mode goes to 1.
    view->setShowMode(view->showMode() == 1 ? 0 : 1);
}

void SchoolBuildingsController::guidanceViewTurnIndicatorClicked(RouteGuidanceViewController*)
{
    if (m_naviManager) m_naviManager->readNaviInfoManual();
}

void SchoolBuildingsController::updateSearchResultsForSearchController(UISearchController* searchController)
{
    if (!searchController) return;
    // Filters the full list each time, not the one shown, so deleting a letter brings back places
    // that the longer text had removed. When the search is closed, the inactive state restores the
    // whole list.
    m_locationArray = filterLocations(m_allLocationArray, searchController->searchBar()->text(), searchController->isActive());
    if (tableView()) tableView()->reloadData();
}

double SchoolBuildingsController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return kRowHeight;
}

double SchoolBuildingsController::heightForHeaderInSection(UITableView*, int)
{
    return kBuildingsNoBand;
}

double SchoolBuildingsController::heightForFooterInSection(UITableView*, int)
{
    return kBuildingsNoBand;
}

#include "moc_SchoolBuildingsController.cpp"
