/*
 * Picks a place through a chain of asynchronous steps: one position fix fills row 0, a cloud
 * search around it appends the places near by, and that answer brings the send button. Sending
 * then takes the checked row or, after a drag, a reverse geocode of the map centre; both paths end
 * in finish, which takes the snapshot, tells the delegate and leaves. m_mapIsDragged chooses the
 * path, and tapping a row clears it. Both search answers are matched by request id, and the
 * deferred callbacks hold a QPointer because the screen may be gone when they run.
 */
#include "chat/IMLocationController.h"

#include "chat/ChatResources.h"
#include "foundation/store/AppConfig.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenLeave.h"
#include "foundation/ui/TextCells.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/maps/LocationManager.h"
#include "platform/maps/MapServices.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

#include <QPainter>

namespace {

constexpr int kMarkerToLabel = 4;
// Applied twice in locate: to the fix and to the lookup of its address.
constexpr int kLocationTimeout = 3;
constexpr double kDesiredAccuracy = 100;
const QString& kMarkerImage = ChatResources::kLocationIcon;
const QString& kPlaceImage = ChatResources::kLocationNearIcon;
const QString kMarkerText = QStringLiteral("当前位置");

QFont markerFont() { return Palette::font(Palette::kFontDetail); }

// Where the marker and its label sit over a map of `size`: the marker centred, the label
// 4 points below it and centred on it.
QRect markerRect(const QSize& size, int side)
{
    // The halves are integer divisions: a 400 x 320 map and a side of 36 give x = 200 - 18 = 182
    // and y = 160 - 18 = 142. The live layout and the thumbnail both use this, so the marker
    // stands on the same spot in each.
    return QRect(size.width() / 2 - side / 2, size.height() / 2 - side / 2, side, side);
}
QRect markerLabelRect(const QRect& marker)
{
    const QFontMetrics fm(markerFont());
    const int w = fm.horizontalAdvance(kMarkerText) + 2;
    // QRect counts its last pixel as inside, hence each + 1. A marker at (182, 142) with side 36
    // has center().x() = 199 and bottom() = 177, so the label is centred on 200 and starts at 178
    // + 4 = 182.
    return QRect(marker.center().x() + 1 - w / 2, marker.bottom() + 1 + kMarkerToLabel, w, fm.height());
}

} // namespace

IMLocationController::IMLocationController(QObject* parent) : BaseViewController(parent)
{
    ChatResources::ensureLoaded();
}

// The search service and the location manager are children of this object and are deleted by the
// QObject destructor, after this body. The delegates are cleared first so that none of them calls
// into a half-destroyed controller. The QPointers are tested because viewDidLoad may never have
// run, or the views may have gone already.
IMLocationController::~IMLocationController()
{
    if (m_mapView) {
        m_mapView->setDelegate(nullptr);
    }
    if (m_search) {
        m_search->setDelegate(nullptr);
    }
    if (m_locationManager) {
        m_locationManager->stopUpdatingLocation();
    }
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void IMLocationController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    const QString key = AppConfig::instance().mapsApiKey();
    // All three services get the key before the map view, the search service and the location
    // manager are created below.
    for (MapServices::Service service : {MapServices::Map, MapServices::Search, MapServices::Location}) {
        MapServices::sharedServices(service).setApiKey(key);
    }
    QWidget* v = view();
    ViewUtil::setBackgroundColor(v, Palette::panel());
    if (navigationController()) {
        navigationController()->navigationBar()->setTranslucent(false);
    }

    m_mapView = new MapView(v);
    m_mapView->setZoomLevel(17);
    m_mapView->setShowsCompass(true);
    m_mapView->setShowsUserLocation(false);
    m_mapView->setDelegate(this);

    m_marker = new UIImageView(UIImage::imageNamed(kMarkerImage, QSize(kMarkerSide, kMarkerSide)), v);
    m_marker->setObjectName(kMarkerImage);
    // The marker lies over the map as a sibling widget. Letting mouse events through keeps a drag
    // that starts on it a drag of the map; the label does the same.
    m_marker->setAttribute(Qt::WA_TransparentForMouseEvents);
    MapView::setMarksPlace(m_marker);   // the place it stands on is named beside it
    m_markerLabel = new UILabel(kMarkerText, v);
    m_markerLabel->setFont(markerFont());
    m_markerLabel->setTextColor(Palette::alarm());
    m_markerLabel->setTextAlignment(Qt::AlignCenter);
    m_markerLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_tableView = new UITableView(UITableViewStyle::Grouped, v);
    m_tableView->setBackgroundColor(Palette::panel());
    m_tableView->registerClass<TextContentWithCheckBoxCell>(kCellIdentifier);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);

    m_search = new MapSearchService(MapServices::Search, this);
    m_search->setDelegate(this);
    // The frames are set once here, now that all the views exist; locate comes last because its
    // answer uses m_search.
    viewWillLayoutSubviews();
    locate();
}

void IMLocationController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    // A layout pass can come before viewDidLoad. The map stands for the other views too, since
    // they are all made in that one method.
    if (!m_mapView) {
        return;
    }
    const int w = view()->width();
    // The map takes four fifths of the width as its height, cut to whole pixels, and the table
    // takes the rest. A 375 x 667 view gives a map 300 high and a table of 367; a view lower than
    // its map gives a table of height 0, not a negative one.
    const int mapHeight = int(w * 0.8);
    m_mapView->setGeometry(0, 0, w, mapHeight);
    const QRect marker = markerRect(m_mapView->size(), kMarkerSide);
    m_marker->setGeometry(marker);
    m_markerLabel->setGeometry(markerLabelRect(marker));
    // Raised after the map is placed so that no sibling covers the marker or its label.
    m_marker->raise();
    m_markerLabel->raise();
    m_tableView->setGeometry(0, mapHeight, w, qMax(0, view()->height() - mapHeight));
}

void IMLocationController::locate()
{
    m_locationManager = new LocationManager(this);
    m_locationManager->setDesiredAccuracy(kDesiredAccuracy);
    m_locationManager->setLocationTimeout(kLocationTimeout);
    m_locationManager->setReGeocodeTimeout(kLocationTimeout);
    QPointer<IMLocationController> self(this);
    m_locationManager->requestLocationWithReGeocode(
        true, [self](std::optional<MapLocation> location, std::optional<MapReGeocode> regeocode,
                     std::optional<MapError> error) {
            if (!self) {
                return;
            }
            // An error counts as a failure even if a position came with it. A position without an
            // address is accepted, and row 0 then has an empty text.
            if (error || !location) {
                ScreenLeave::alertThenLeave(QStringLiteral("定位异常"), self);
                return;
            }
            self->located(*location, regeocode ? regeocode->formattedAddress : QString());
        });
}

void IMLocationController::located(const MapLocation& location, const QString& formattedAddress)
{
    // The list starts anew with the device's position, which must stay first: onCloudSearchDone
    // centres the map on first(), and done falls back to it. The table is not reloaded here but
    // when the places arrive.
    m_locationArray = {std::make_shared<IMLocation>(IMLocation::withCoordinate(location.coordinate, formattedAddress))};
    m_selectIndex = 0;
    CloudPOIAroundSearchRequest request;
    request.tableId = AppConfig::instance().mapsCloudTableId();
    request.center = location.coordinate;
    request.radius = kSearchRadius;
    // The id is kept so that onCloudSearchDone can tell this search's answer from others.
    m_placeSearch = m_search->cloudPOIAroundSearch(request);
}

void IMLocationController::onCloudSearchDone(const CloudPOIAroundSearchRequest& request,
                                             const CloudPOISearchResponse& response)
{
    // The list must hold the device's position before places are appended, because first() is read
    // below and is not valid on an empty list.
    if (request.requestId != m_placeSearch || m_locationArray.isEmpty()) {
        return;
    }
    QList<MapAnnotationPtr> places;
    for (const MapCloudPOI& poi : response.pois) {
        // The row and the map pin share one object. The device's position gets no pin, as it is
        // added only to the rows. An answer without places still goes through here, so the user
        // can send row 0.
        auto place = std::make_shared<IMLocation>(IMLocation::withCloudPOI(poi));
        m_locationArray << place;
        places << place;
    }
    m_tableView->reloadData();
    m_mapView->addAnnotations(places);
    // Fitting all the pins moves the map, so the centre is set after it; the other way round the
    // fixed marker would no longer stand on row 0, the checked row.
    m_mapView->showAnnotations(m_mapView->annotations(), true);
    m_mapView->setCenterCoordinate(m_locationArray.first()->coordinate());
    // Only now is there something to send.
    QPointer<IMLocationController> self(this);
    m_sendItem = new UIBarButtonItem(QStringLiteral("发送"), [self] {
        if (self) {
            self->done();
        }
    }, this);
    navigationItem()->setRightBarButtonItem(m_sendItem);
}

void IMLocationController::searchRequestDidFail(const MapSearchRequest&, const MapError&)
{
    // Not reported: without places there is no "发送", and after a failed reverse geocode
    // "发送" stays disabled; the user goes back.
}

MapAnnotationView* IMLocationController::mapViewViewForAnnotation(MapView* mapView, const MapAnnotationPtr& annotation)
{
    MapAnnotationView* pin = mapView->dequeueReusableAnnotationViewWithIdentifier(kAnnotationIdentifier);
    if (!pin) {
        pin = new MapAnnotationView(annotation, kAnnotationIdentifier);
    }
    // Everything is set again for new and reused pins alike, since a reused one still carries the
    // annotation it had before.
    pin->setAnnotation(annotation);
    pin->setImage(UIImage::imageNamed(kPlaceImage, QSize(kPlacePinSide, kPlacePinSide)));
    pin->setImageSize(QSize(kPlacePinSide, kPlacePinSide));
    pin->setObjectName(kPlaceImage);
    pin->setCanShowCallout(true);
    pin->setDraggable(true);
    return pin;
}

void IMLocationController::mapViewRegionDidChange(MapView*, bool, bool wasUserAction)
{
    // Moves made by code, such as centring on a tapped row, must not count as a drag; otherwise
    // done would look up the centre instead of sending the row.
    if (wasUserAction) {
        m_mapIsDragged = true;
    }
}

int IMLocationController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_locationArray.size());
}

UITableViewCell* IMLocationController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    // The cast holds because viewDidLoad registers this one cell class under the identifier.
    auto* cell = static_cast<TextContentWithCheckBoxCell*>(
        tableView->dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath));
    const IMLocationPtr& row = m_locationArray.at(indexPath.row);
    cell->contentLabel->setText(row->address.value_or(QString()));
    // Set both ways for each row, because a reused cell may still show the check mark of another
    // row.
    cell->checkImageView->setVisible(indexPath.row == m_selectIndex);
    cell->layoutSubviews();
    return cell;
}

void IMLocationController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.row < 0 || indexPath.row >= m_locationArray.size()) {
        return;
    }
    m_mapView->setCenterCoordinate(m_locationArray.at(indexPath.row)->coordinate());
    m_selectIndex = indexPath.row;
    // The last action wins. After a drag, tapping row 2 makes done send row 2; dragging again
    // makes it send the map centre, while m_selectIndex stays 2.
    m_mapIsDragged = false;
    // The reload moves the check mark from the old row to the new one.
    tableView->reloadData();
}

void IMLocationController::done()
{
    if (m_sending || m_locationArray.isEmpty()) {
        return;   // a second tap sends nothing
    }
    // Set before either path starts and not cleared again, so a tap during the reverse geocode or
    // before the queued finish is ignored.
    m_sending = true;
    if (m_sendItem) {
        m_sendItem->setEnabled(false);
    }
    if (m_mapIsDragged) {
        ReGeocodeSearchRequest request;
        // The centre is read at the moment of the tap and travels in the request;
        // onReGeocodeSearchDone takes the place from there.
        request.location = m_mapView->centerCoordinate();
        request.requireExtension = true;
        m_centreSearch = m_search->reGeocodeSearch(request);
        return;
    }
    // Copied by value, so the queued call does not depend on the list. An index outside the list
    // falls back to row 0.
    const IMLocation chosen = *m_locationArray.value(m_selectIndex, m_locationArray.first());
    QPointer<IMLocationController> self(this);
    // Queued rather than called, so that the screen is not left from inside the button's own
    // action.
    Dispatch::mainAsync([self, chosen] {
        if (self) {
            self->finish(chosen);
        }
    });
}

void IMLocationController::onReGeocodeSearchDone(const ReGeocodeSearchRequest& request, const MapReGeocode& response)
{
    if (request.requestId != m_centreSearch) {
        return;
    }
    // The coordinate is the one asked about, not the map's centre now, so the address and the
    // point belong together.
    const IMLocation centre = IMLocation::withCoordinate(request.location, response.formattedAddress);
    QPointer<IMLocationController> self(this);
    Dispatch::mainAsync([self, centre] {
        if (self) {
            self->finish(centre);
        }
    });
}

void IMLocationController::finish(const IMLocation& location)
{
    // The snapshot comes first, while the map is still on screen. The delegate is told before the
    // screen goes, and is skipped if it no longer exists.
    const QImage thumbnail = getMapViewSnapshot(m_mapView->takeSnapshot());
    if (IMLocationDelegate* d = m_delegate.get()) {
        d->doneSelectLocation(location, thumbnail);
    }
    popIfOnTop();
}

QImage IMLocationController::getMapViewSnapshot(const QImage& snapshot)
{
    // Repeated here because this method is static and can run without a controller having loaded
    // the images.
    ChatResources::ensureLoaded();
    // QPainter needs an image with a size, so an empty snapshot becomes a transparent 1 x 1
    // canvas. The result is therefore an image even without a map picture.
    QImage out(snapshot.size().isEmpty() ? QSize(1, 1) : snapshot.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!snapshot.isNull()) {
        p.drawImage(0, 0, snapshot);
    }
    // The marker and its label are widgets beside the map view, not part of it, so they are
    // painted in here, placed by the same helpers from the picture's own size.
    const QRect marker = markerRect(out.size(), kMarkerSide);
    p.drawPixmap(marker, UIImage::imageNamed(kMarkerImage, marker.size()));
    p.setFont(markerFont());
    p.setPen(Palette::alarm());
    p.drawText(markerLabelRect(marker), Qt::AlignCenter, kMarkerText);
    // Painting ends before the image is handed out.
    p.end();
    return out;
}

#include "moc_IMLocationController.cpp"
