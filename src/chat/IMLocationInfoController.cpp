/*
 * Shows one given place on a map and surrounds it with the cloud places near it. The place must be
 * set before the view loads, because viewDidLoad reads it for the centre, for the first pin and
 * for the search. The answer to that search, matched by its id, adds the other pins and opens the
 * place's callout; until it comes the map shows the place's own pin alone.
 */
#include "chat/IMLocationInfoController.h"

#include "chat/ChatResources.h"
#include "foundation/store/AppConfig.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/maps/MapServices.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"

IMLocationInfoController::IMLocationInfoController(QObject* parent) : BaseViewController(parent)
{
    ChatResources::ensureLoaded();
}

// The search service, a child of this object, is deleted after this body has run, so both
// delegates are cleared here while the controller is still whole.
IMLocationInfoController::~IMLocationInfoController()
{
    if (m_mapView) {
        m_mapView->setDelegate(nullptr);
    }
    if (m_search) {
        m_search->setDelegate(nullptr);
    }
}

void IMLocationInfoController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    const QString key = AppConfig::instance().mapsApiKey();
    MapServices::sharedServices(MapServices::Map).setApiKey(key);
    MapServices::sharedServices(MapServices::Search).setApiKey(key);
    QWidget* v = view();
    ViewUtil::setBackgroundColor(v, Palette::panel());
    if (navigationController()) {
        navigationController()->navigationBar()->setTranslucent(false);
    }

    m_mapView = new MapView(v);
    m_mapView->setGeometry(v->rect());
    m_mapView->setZoomLevel(17);
    m_mapView->setShowsCompass(true);
    m_mapView->setShowsUserLocation(false);
    // Set before the first pin is added, so that mapViewViewForAnnotation can supply its picture.
    m_mapView->setDelegate(this);
    m_mapView->setCenterCoordinate(m_location->coordinate());
    // The map gets the same shared object that m_location holds, which lets onCloudSearchDone
    // select it later. setLocation makes a new object, so a call after this point would leave the
    // map with the old one.
    m_mapView->addAnnotation(m_location);

    m_search = new MapSearchService(MapServices::Search, this);
    m_search->setDelegate(this);
    CloudPOIAroundSearchRequest request;
    request.tableId = AppConfig::instance().mapsCloudTableId();
    request.center = m_location->coordinate();
    request.radius = kSearchRadius;
    m_placeSearch = m_search->cloudPOIAroundSearch(request);
}

void IMLocationInfoController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    // Layout may run before viewDidLoad has made the map.
    if (m_mapView) {
        m_mapView->setGeometry(view()->rect());
    }
}

void IMLocationInfoController::onCloudSearchDone(const CloudPOIAroundSearchRequest& request,
                                                 const CloudPOISearchResponse& response)
{
    if (request.requestId != m_placeSearch) {
        return;
    }
    QList<MapAnnotationPtr> places;
    for (const MapCloudPOI& poi : response.pois) {
        places << std::make_shared<IMLocation>(IMLocation::withCloudPOI(poi));
    }
    m_mapView->addAnnotations(places);
    m_mapView->showAnnotations(m_mapView->annotations(), true);
    m_mapView->selectAnnotation(m_location, true);
    // Fitting all the pins can move the place off the middle, so it is centred again afterwards.
    // Without places the place's own pin is the only one fitted, and no second move is needed.
    if (!places.isEmpty()) {
        m_mapView->setCenterCoordinate(m_location->coordinate(), true);
    }
}

MapAnnotationView* IMLocationInfoController::mapViewViewForAnnotation(MapView* mapView, const MapAnnotationPtr& annotation)
{
    MapAnnotationView* pin = mapView->dequeueReusableAnnotationViewWithIdentifier(kAnnotationIdentifier);
    if (!pin) {
        pin = new MapAnnotationView(annotation, kAnnotationIdentifier);
    }
    pin->setAnnotation(annotation);
    // The received place's own pin is the one at exactly its coordinate.
    const MapCoordinate c = annotation->coordinate();
    // Compared exactly, without a tolerance. For a location at (39.9, 116.4), a place at (39.9,
    // 116.4001) gets the near icon, while a place at the very same point gets the location's icon.
    // A missing latitude or longitude counts as 0.
    const bool own = c.latitude == m_location->latitude.value_or(0) && c.longitude == m_location->longitude.value_or(0);
    const QString image = own ? ChatResources::kLocationIcon : ChatResources::kLocationNearIcon;
    pin->setImage(UIImage::imageNamed(image, QSize(kPinSide, kPinSide)));
    pin->setImageSize(QSize(kPinSide, kPinSide));
    pin->setObjectName(image);
    pin->setCanShowCallout(true);
    pin->setDraggable(true);
    return pin;
}

#include "moc_IMLocationInfoController.cpp"
