/*
 * Runs a map step in which the user picks a nearby place, and passes the pick on only if it meets
 * the policy's distance test. Two inputs arrive in either order: the reference place with its
 * radius through referencePlaceKnown, and the device position through
 * mapViewDidUpdateUserLocation. Both lead to cloudPlaceAroundSearch, whose reply fills the pins
 * and the table from one list. A tapped row is then measured against the reference place and ends
 * in placeAccepted. The policy and the virtual functions supply what varies between uses.
 */
#include "sign/SignPlaceStepController.h"

#include "foundation/store/AppConfig.h"
#include "foundation/store/CommonCacheService.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenLeave.h"
#include "platform/maps/CloudPOIAnnotation.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/maps/MapGeometry.h"
#include "platform/maps/MapServices.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "session/service/WholeUserInfoService.h"

#include <QPointer>
#include <cmath>

namespace {
constexpr int kMapHeight = 300;
constexpr int kRelocateWidth = 88;
constexpr int kRelocateHeight = 32;
} // namespace

SignPlaceStepController::SignPlaceStepController(const Policy& policy, QObject* parent)
    : UIViewController(parent), m_policy(policy)
{
}

// The members are QPointers, so each block is skipped if its view was destroyed first. The map,
// search and table were given this object as delegate or data source; clearing that keeps them
// from calling into it once it is gone.
SignPlaceStepController::~SignPlaceStepController()
{
    // The map and the search client outlive nothing of this screen.
    if (m_mapView) {
        m_mapView->removeAnnotations(m_mapView->annotations());
        m_mapView->removeOverlays(m_mapView->overlays());
        m_mapView->setDelegate(nullptr);
    }
    if (m_search) {
        m_search->setDelegate(nullptr);
    }
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void SignPlaceStepController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    setTitleViewAlone();
    if (navigationController()) {
        navigationController()->navigationBar()->setTranslucent(false);
    }
    // The keys are set before addMap and the search client below, so both are created with their
    // service already configured.
    const QString key = AppConfig::instance().mapsApiKey();
    MapServices::sharedServices(MapServices::Search).setApiKey(key);
    MapServices::sharedServices(MapServices::Map).setApiKey(key);

    QWidget* v = view();
    ViewUtil::setBackgroundColor(v, Palette::panelSeparator());
    m_aView = new QWidget(v);
    addMap();

    m_search = new MapSearchService(MapServices::Search, this);
    m_search->setDelegate(this);
    m_tableView = new UITableView(UITableViewStyle::Plain, v);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // The Subtitle style matters: cellForRowAtIndexPath writes the address into detailTextLabel.
    m_tableView->registerFactory(kCellIdentifier, [] {
        return new UITableViewCell(UITableViewCellStyle::Subtitle, kCellIdentifier);
    });
    m_isState = true;
    m_tableView->reloadData();

    m_reLocationAgain = new UIButton(v);
    setRelocationAgainAboutView();

    // Must come after the map, search client and table exist and m_isState is set. An override may
    // call referencePlaceKnown directly, which can start a search within this very call.
    loadReferencePlace();

    auto* footer = new UILabel(QStringLiteral("已无更多位置"));
    footer->resize(UIMetrics::kScreenWidth, 21);
    footer->setTextColor(Palette::footnote());
    footer->setTextAlignment(Qt::AlignCenter);
    footer->setFont(UIFont::systemFontOfSize(12));
    m_tableView->setTableFooterView(footer);
    // The button and the table get their geometry only in viewWillLayoutSubviews, so it is run by
    // hand once all the views exist.
    viewWillLayoutSubviews();
}

void SignPlaceStepController::viewWillLayoutSubviews()
{
    if (!m_aView) {
        return;
    }
    const int w = view()->width();
    const int h = view()->height();
    m_aView->setGeometry(0, 0, w, kMapHeight);
    m_mapView->setGeometry(m_aView->rect());
    // The button sits 12 in from the map's right and bottom edges: in a view 390 wide, x = 390 -
    // 88 - 12 = 290 and y = 300 - 32 - 12 = 256.
    m_reLocationAgain->setGeometry(w - kRelocateWidth - 12, kMapHeight - kRelocateHeight - 12, kRelocateWidth,
                                   kRelocateHeight);
    // The button is a sibling of m_aView, not its child, and overlaps it, so it has to be kept
    // above the map to stay visible and tappable.
    m_reLocationAgain->raise();
    // The table takes what the map leaves: 400 of a view 700 high, and 0 rather than a negative
    // height when the view is lower than 300.
    m_tableView->setGeometry(0, kMapHeight, w, qMax(0, h - kMapHeight));
}

void SignPlaceStepController::setTitleViewAlone()
{
    QPointer<SignPlaceStepController> self(this);
    navigationItem()->setLeftBarButtonItem(ViewUtil::getBackItemWithTitle(QStringLiteral("返回"), this, [self] {
        if (self) self->backButtonAboutSelfBar();
    }));
    setTitle(QStringLiteral("地图定位"));
}

void SignPlaceStepController::setRelocationAgainAboutView()
{
    m_reLocationAgain->setTitle(QStringLiteral("重新定位"));
    m_reLocationAgain->setTitleColor(Palette::theme());
    m_reLocationAgain->setTitleFont(UIFont::systemFontOfSize(14));
    m_reLocationAgain->setBackgroundColor(Qt::white);
    m_reLocationAgain->setCornerRadius(4);
    m_reLocationAgain->setBorder(1, Palette::theme());
    m_reLocationAgain->addTarget(this, [this] { replicationLocationWithAgain(); });
}

void SignPlaceStepController::addMap()
{
    m_mapView = new MapView(m_aView);
    m_mapView->setGeometry(m_aView->rect());
    m_mapView->setShowsUserLocation(true);
    m_mapView->setDelegate(this);
    m_mapView->setZoomLevel(17);
}

// Comes after viewDidLoad, so loading of the reference place has already been started when a
// refusal is shown.
void SignPlaceStepController::viewDidAppear(bool animated)
{
    UIViewController::viewDidAppear(animated);
    if (const std::optional<QString> refusal = entryRefusal()) {
        ScreenLeave::alertThenLeave(*refusal, this, ScreenLeave::Button::Return);
    }
}

void SignPlaceStepController::popOneScreen()
{
    popIfOnTop();
}

void SignPlaceStepController::referencePlaceFromSchoolPlaces(std::optional<qint64> addressId)
{
    qint64 schoolId = 0;
    // Without user info or a school id the places are requested for school 0.
    if (const auto user = WholeUserInfoService::getInstance().curUserInfo()) {
        schoolId = user->userSchoolId.value_or(0);
    }
    // The reply may come after the screen has been closed; both callbacks test this pointer before
    // they touch the screen.
    QPointer<SignPlaceStepController> self(this);
    CommonCacheService::getInstance().getSchoolPosition(
        schoolId,
        [self, addressId](const GetSchoolPositionsResult& result) {
            if (!self) return;
            MapCoordinate place;
            float radius = 0;
            // The last place with the id wins.
            for (const Location& l : result.addressList.value_or(QList<Location>())) {
                // The test for an empty addressId is needed because two empty optionals compare
                // equal: without it, a missing id could match a place that has none.
                if (addressId && l.addressId == addressId) {
                    radius = float(l.addressMatchRadii.value_or(0));
                    place = {l.latitude.value_or(0), l.longitude.value_or(0)};
                }
            }
            // Called even when no place matched, with radius 0 at (0, 0), so that a search waiting
            // for the reference place is not held back forever.
            self->referencePlaceKnown(place, radius);
            if (self->m_tableView) self->m_tableView->reloadData();
        },
        [self](qint64, const QString& message) {
            if (self) self->schoolPlacesFailed(message);
        });
}

void SignPlaceStepController::schoolPlacesFailed(const QString& message)
{
    ScreenLeave::alertThenLeave(message, this);
}

void SignPlaceStepController::referencePlaceKnown(const MapCoordinate& place, float radius)
{
    m_classPlace = place;
    m_radiusDistance = radius;
    // A separate flag is needed because (0, 0) with radius 0 is also the result for a place that
    // was not found, so the values alone cannot tell "not yet known" from "not found".
    m_classPlaceSettled = true;
    if (m_policy.search == Policy::Search::OnEachEvent) {
        if (m_mapView) cloudPlaceAroundSearch();
        return;
    }
    maybeStartFirstSearch();
}

// Called from both events, and whichever comes second gets through. If the fix comes first,
// m_classPlaceSettled is still false and the call returns; when the reference place arrives, all
// conditions hold and the search runs. m_firstSearchDone then blocks any repeat, while the
// relocate button calls the search directly and is not bound by it.
void SignPlaceStepController::maybeStartFirstSearch()
{
    if (m_firstSearchDone || !m_classPlaceSettled || m_isState || !m_mapView) {
        return;
    }
    m_firstSearchDone = true;
    cloudPlaceAroundSearch();
}

void SignPlaceStepController::mapViewDidUpdateUserLocation(MapView* mapView, const MapLocation& location)
{
    // Stored at every update, though only the first one moves the map or searches. Later positions
    // take effect at the next press of the relocate button, so the map does not jump while the
    // user is choosing.
    m_nowLocation = location.coordinate;
    if (m_isState) {
        // Cleared before the branch below, since maybeStartFirstSearch returns as long as
        // m_isState is true.
        m_isState = false;
        mapView->setCenterCoordinate(m_nowLocation);
        if (m_policy.search == Policy::Search::OnEachEvent) {
            // If the reference place is still unknown, this search uses radius 0; its arrival then
            // searches again with the real radius, and the newer request id makes a late reply to
            // this one void.
            cloudPlaceAroundSearch();
        } else {
            maybeStartFirstSearch();
        }
    }
}

void SignPlaceStepController::cloudPlaceAroundSearch()
{
    if (!m_mapView || !m_search) {
        return;
    }
    CloudPOIAroundSearchRequest request;
    request.tableId = AppConfig::instance().mapsCloudTableId();
    // The request takes whole metres, cut down and not rounded: 99.9 becomes 99. The circle and
    // the distance test keep the uncut value.
    request.radius = int(std::trunc(m_radiusDistance));
    request.center = m_nowLocation;
    request.keywords = QString();
    request.offset = 0;
    // Keeps the id of the newest request; onCloudSearchDone compares each reply with it, so
    // replies that arrive out of order cannot bring back older results.
    m_latestSearch = m_search->cloudPOIAroundSearch(request);
    m_mapView->addOverlay(MapCircle::circleWithCenterCoordinate(m_nowLocation, double(m_radiusDistance)));
}

void SignPlaceStepController::onCloudSearchDone(const CloudPOIAroundSearchRequest& request,
                                                const CloudPOISearchResponse& response)
{
    // A reply to a search that a newer one replaced is dropped.
    if (request.requestId != m_latestSearch) {
        return;
    }
    // Pins and rows are both replaced from the same response, so the map and the table show the
    // same places. An empty response clears both.
    m_arrayPois.clear();
    addAnnotationsWithPOIs(response.pois);
    m_arrayPois = response.pois;
    m_tableView->reloadData();
}

void SignPlaceStepController::addAnnotationsWithPOIs(const QList<MapCloudPOI>& pois)
{
    QList<MapAnnotationPtr> old;
    for (const MapAnnotationPtr& a : m_mapView->annotations()) {
        // The user's own location is among the map's annotations and is left out of the removal,
        // so its marker stays when the pins change.
        if (!std::dynamic_pointer_cast<MapUserLocation>(a)) old << a;
    }
    m_mapView->removeAnnotations(old);
    QList<MapAnnotationPtr> pins;
    for (const MapCloudPOI& poi : pois) {
        pins << CloudPOIAnnotation::initWithCloudPOI(poi);
    }
    m_mapView->addAnnotations(pins);
    // With no pins there is nothing to fit, so the map keeps its present view.
    if (!pins.isEmpty()) {
        m_mapView->showAnnotations(pins, true);
    }
}

MapAnnotationView* SignPlaceStepController::mapViewViewForAnnotation(MapView* mapView, const MapAnnotationPtr& annotation)
{
    // Only the pins made from search results get a view here; for any other annotation, such as
    // the user's location, null is returned.
    if (!std::dynamic_pointer_cast<CloudPOIAnnotation>(annotation)) {
        return nullptr;
    }
    // The downcast holds because this identifier is used only for the MapPinAnnotationView created
    // below. A reused pin still carries its former annotation, hence the setAnnotation call that
    // follows.
    auto* pin = static_cast<MapPinAnnotationView*>(mapView->dequeueReusableAnnotationViewWithIdentifier(kAnnotationIdentifier));
    if (!pin) {
        pin = new MapPinAnnotationView(annotation, kAnnotationIdentifier);
    }
    pin->setAnnotation(annotation);
    pin->setCanShowCallout(true);
    pin->setAnimatesDrop(false);
    return pin;
}

MapOverlayRendererPtr SignPlaceStepController::mapViewRendererForOverlay(MapView*, const MapOverlayPtr& overlay)
{
    if (auto circle = std::dynamic_pointer_cast<MapCircle>(overlay)) {
        auto renderer = std::make_shared<MapCircleRenderer>(circle);
        // The fill is transparent so that the map under the circle stays readable.
        renderer->fillColor = Qt::transparent;
        return renderer;
    }
    return nullptr;
}

// Can be repeated at will: each press searches around the newest stored position and supersedes
// any search still under way.
void SignPlaceStepController::replicationLocationWithAgain()
{
    if (!m_mapView) {
        return;
    }
    // Before the first fix there is no position to centre on or search around (only 0, 0); where
    // the search waits for both, it also waits for the reference place: the first search comes
    // by itself once both are known.
    if (m_isState) return;
    if (m_policy.search == Policy::Search::OnceBothKnown && !m_classPlaceSettled) return;
    m_mapView->setCenterCoordinate(m_nowLocation);
    cloudPlaceAroundSearch();
    m_tableView->reloadData();
}

void SignPlaceStepController::backButtonAboutSelfBar() { goBack(); }

void SignPlaceStepController::goBack()
{
    popToRootIfOnTop();
}

double SignPlaceStepController::getTheResultWithShangKeLocation(const MapCoordinate& classPlace,
                                                                const MapCoordinate& place) const
{
    return MapGeometry::metersBetweenMapPoints(MapGeometry::mapPointForCoordinate(classPlace),
                                               MapGeometry::mapPointForCoordinate(place));
}

int SignPlaceStepController::numberOfRowsInSection(UITableView*, int) { return int(m_arrayPois.size()); }

UITableViewCell* SignPlaceStepController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    UITableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath);
    const MapCloudPOI& poi = m_arrayPois.at(indexPath.row);
    // A place without a name is listed by its city.
    cell->textLabel()->setText(poi.name.isEmpty() ? poi.city : poi.name);
    cell->textLabel()->setFont(UIFont::systemFontOfSize(15));
    cell->textLabel()->setTextColor(Palette::textDark());
    cell->detailTextLabel()->setText(poi.address);
    cell->detailTextLabel()->setFont(UIFont::systemFontOfSize(12));
    cell->detailTextLabel()->setTextColor(Palette::textLight());
    cell->setAccessoryType(UITableViewCellAccessoryType::None);
    return cell;
}

void SignPlaceStepController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    // The row is let go at once unless the policy keeps refused rows selected; in that case it is
    // let go further down, only after the place has passed.
    if (!m_policy.keepsRefusedRowSelected) {
        tableView->deselectRowAtIndexPath(indexPath, true);
    }
    if (indexPath.row < 0 || indexPath.row >= m_arrayPois.size()) {
        return;
    }
    // Taken by value, so the place stays valid even if a new reply replaces m_arrayPois before
    // placeAccepted returns.
    const MapCloudPOI place = m_arrayPois.at(indexPath.row);
    if (m_policy.testsDistance) {
        // Being listed is not enough, as the list is centred on the user. With radius 100, a user
        // 80 m east of the reference place sees a place 70 m further east, but it lies 150 m from
        // the reference and is refused.
        const double meters = getTheResultWithShangKeLocation(m_classPlace, place.location);
        if (!MapGeometry::isWithinRadius(meters, double(m_radiusDistance))) {
            AlertUtil::alert(m_policy.tooFarText, this);
            return;
        }
    }
    if (m_policy.keepsRefusedRowSelected) {
        tableView->deselectRowAtIndexPath(indexPath, true);
    }
    placeAccepted(place);
}

#include "moc_SignPlaceStepController.cpp"
