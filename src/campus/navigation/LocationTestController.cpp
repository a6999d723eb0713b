/*
 * Runs one position test against a target place and shows the outcome in labels, a map and a
 * table. viewDidLoad builds the views and asks for a single fix; located() writes the position and
 * distance and starts a cloud search around the fix; onCloudSearchDone() adds the places found to
 * the table and the map. m_locationArray carries the data between the last two steps, with the fix
 * as its first entry and the places after it. The target has to be set before the view loads,
 * because its label is written only then.
 */
#include "campus/navigation/LocationTestController.h"

#include "foundation/store/AppConfig.h"
#include "foundation/ui/ScreenLeave.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/TextCells.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/maps/LocationManager.h"
#include "platform/maps/MapGeometry.h"
#include "platform/maps/MapServices.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

#include <QFontMetrics>
#include <QLocale>
#include <climits>
#include <cmath>

namespace {
// A height too small to see, so the grouped table shows no band above or below its rows. It is not
// a plain 0 because grouped tables in UIKit take 0 as a request for their default height.
constexpr double kLocationTestNoBand = 0.00001;
} // namespace

LocationTestController::LocationTestController(QObject* parent) : BaseViewController(parent)
{
}

// Stops the updates and withdraws this object as delegate and data source while it is still whole.
// The QPointers read null for whatever has been deleted earlier, such as views that went with
// their parent, hence the check before each call.
LocationTestController::~LocationTestController()
{
    if (m_locationManager) m_locationManager->stopUpdatingLocation();
    if (m_searchAPI) m_searchAPI->setDelegate(nullptr);
    if (m_mapView) m_mapView->setDelegate(nullptr);
    if (m_locationTableView) {
        m_locationTableView->setDataSource(nullptr);
        m_locationTableView->setDelegate(nullptr);
    }
}

QString LocationTestController::numberText(const std::optional<double>& value)
{
    // An absent value stays distinguishable from a real zero: it gives an empty text, while 0
    // gives "0".
    if (!value) return QString();
    // The shortest text that reads back as the same double: 30.50812, 150, 114.4164.
    return QString::number(*value, 'g', QLocale::FloatingPointShortest);
}

QString LocationTestController::targetText(const Location& target)
{
    // The four texts go in through one arg() call, which replaces all markers in a single pass.
    // With chained calls a place name that itself contains "%2" would have the latitude written
    // into it.
    return QStringLiteral("目标位置:%1,%2,%3\n要求检测半径%4米")
        .arg(target.addressName.value_or(QString()), numberText(target.latitude), numberText(target.longitude),
             numberText(target.addressMatchRadii));
}

// Turns the optional match radius into whole units for the search request, dropping the fraction:
// 150.9 gives 150 and 0.5 gives 0. An absent, zero, negative, infinite or NaN radius gives 0.
int LocationTestController::searchRadius(const Location& target)
{
    const double radius = target.addressMatchRadii.value_or(0);
    if (!std::isfinite(radius) || radius <= 0) return 0;
    // Converting a double beyond the range of int is undefined behaviour, so 3e9 is capped at
    // INT_MAX before the cast below.
    if (radius >= double(INT_MAX)) return INT_MAX;
    return int(std::trunc(radius));
}

void LocationTestController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("位置测试"));

    // The same key as at start-up, set again on the services this screen uses.
    const QString key = AppConfig::instance().mapsApiKey();
    // The key is set before the search service, the map view and the location manager are created
    // further down.
    for (MapServices::Service service : {MapServices::Map, MapServices::Search, MapServices::Location}) {
        MapServices::sharedServices(service).setApiKey(key);
    }

    m_searchAPI = new MapSearchService(MapServices::Search, this);
    m_searchAPI->setDelegate(this);

    QWidget* v = view();
    ViewUtil::setBackgroundColor(v, Palette::panel());

    m_mapView = new MapView(v);
    m_mapView->setZoomLevel(kZoomLevel);
    m_mapView->setShowsCompass(true);
    m_mapView->setShowsUserLocation(true);
    m_mapView->setDelegate(this);
    m_mapView->show();

    // The two places wrap; the distance keeps to one line.
    const LabelTraits placeLook{.bold = true, .wraps = true};
    m_curLocLabel = ViewUtil::label(v, kLabelFontSize, Palette::alarm(), {}, placeLook);
    m_curLocLabel->setObjectName(QStringLiteral("curLocLabel"));
    m_destLocLabel = ViewUtil::label(v, kLabelFontSize, Palette::alarm(), targetText(m_destLocation), placeLook);
    m_destLocLabel->setObjectName(QStringLiteral("destLocLabel"));
    m_distanceLabel = ViewUtil::label(v, kLabelFontSize, Palette::alarm(), {}, {.bold = true});
    m_distanceLabel->setObjectName(QStringLiteral("distanceLabel"));
    for (UILabel* label : {m_curLocLabel, m_destLocLabel, m_distanceLabel}) label->show();

    m_locationTableView = new UITableView(UITableViewStyle::Grouped, v);
    m_locationTableView->setBackgroundColor(Palette::panel());
    m_locationTableView->setDataSource(this);
    m_locationTableView->setDelegate(this);
    m_locationTableView->registerClass<TextContentCell>(kCellIdentifier);
    m_locationTableView->show();
    // Gives the views their first geometry. Two of the labels are still empty, so located() has to
    // place everything again once their texts are known.
    place();

    m_locationManager = new LocationManager(this);
    m_locationManager->setDesiredAccuracy(kDesiredAccuracy);
    m_locationManager->setLocationTimeout(kLocationTimeout);
    m_locationManager->setReGeocodeTimeout(kReGeocodeTimeout);
    // The answer can come after the screen has been destroyed, so the callback holds a QPointer
    // and does nothing once it reads null. The request comes last because located() uses the
    // labels and the search service without checking them.
    QPointer<LocationTestController> self(this);
    m_locationManager->requestLocationWithReGeocode(
        true, [self](std::optional<MapLocation> location, std::optional<MapReGeocode> regeocode, std::optional<MapError> error) {
            if (self) self->located(location, regeocode, error);
        });
}

void LocationTestController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    place();
}

namespace {
// A text over the map covers its lines only: the label, laid out at `width`, narrows to its
// widest line (the lines break at the same places), so the map beside short lines stays clear.
void placeOverMap(UILabel* label, int left, int top, int width)
{
    if (label->text().isEmpty()) {
        label->setGeometry(left, top, width, 0);
        return;
    }
    // The first layout at full width fixes the line breaks and the height; only then can the lines
    // be measured. The 2 extra pixels keep the narrowed label from breaking a line again: at width
    // 349, lines of 200 and 120 pixels give a label 202 wide, with the height unchanged.
    label->setGeometry(left, top, width, label->sizeThatFits(width).height());
    const QFontMetrics fm(label->font());
    int widest = 0;
    for (const QString& line : label->shownLines()) widest = qMax(widest, fm.horizontalAdvance(line) + 2);
    label->setGeometry(left, top, qMin(width, widest), label->height());
}
} // namespace

void LocationTestController::place()
{
    // The map view stands for all the views here: before viewDidLoad has made it, the labels and
    // the table are null too.
    if (!m_mapView) return;
    QWidget* v = view();
    const int width = v->width();
    // At a width of 375 the map is 300 high and the labels get 375 - 8 - 18 = 349; in a view 667
    // high the table takes the remaining 367.
    const int mapHeight = int(std::lround(width * kMapHeightRatio));
    m_mapView->setGeometry(0, 0, width, mapHeight);
    const int labelWidth = qMax(0, width - kLabelsLeft - kLabelsRight);
    int top = kLabelsTop;
    for (UILabel* label : {m_curLocLabel.data(), m_destLocLabel.data(), m_distanceLabel.data()}) {
        placeOverMap(label, kLabelsLeft, top, labelWidth);
        label->raise();
        // An empty label has height 0 but still uses up its gap. A first label 44 high puts the
        // second at 72 + 44 + 8 = 124.
        top += label->height() + kLabelsGap;
    }
    m_locationTableView->setGeometry(0, mapHeight, width, qMax(0, v->height() - mapHeight));
}

void LocationTestController::located(const std::optional<MapLocation>& location, const std::optional<MapReGeocode>& regeocode,
                                     const std::optional<MapError>& error)
{
    // A fix that comes with an error is not used.
    if ((error && error->isError()) || !location) {
        QPointer<LocationTestController> self(this);
        // Without a usable fix the test ends here: no search is sent and the table stays empty.
        ScreenLeave::alertThenLeave(QStringLiteral("定位异常"), this);
        return;
    }
    const MapCoordinate fix = location->coordinate;
    // A fix without an address is still used; the address is then an empty text.
    const QString address = regeocode ? regeocode->formattedAddress : QString();
    auto current = std::make_shared<IMLocation>(IMLocation::withCoordinate(fix, address));

    m_curLocLabel->setText(QStringLiteral("当前位置%1,%2,%3")
                               .arg(address, numberText(current->latitude), numberText(current->longitude)));
    if (m_destLocation.latitude && m_destLocation.longitude) {
        // Both coordinates are known to be present here, so reading the optionals is valid. The
        // result is written with six decimals, 1234.5 as 1234.500000.
        const double meters = MapGeometry::distanceOnEllipsoid({*m_destLocation.latitude, *m_destLocation.longitude}, fix);
        m_distanceLabel->setText(QStringLiteral("距离：%1米").arg(meters, 0, 'f', 6));
    } else {
        m_distanceLabel->setText(QString());
    }
    // The new texts change the heights of the labels, and each label's position depends on those
    // above it.
    place();

    // The list shows once the nearby places come.
    m_locationArray = {current};

    CloudPOIAroundSearchRequest request;
    request.tableId = AppConfig::instance().mapsCloudTableId();
    request.center = fix;
    request.radius = searchRadius(m_destLocation);
    request.offset = 0;
    // The id is kept so that onCloudSearchDone() can tell the answer to this request from any
    // other.
    m_searchId = m_searchAPI->cloudPOIAroundSearch(request);
}

void LocationTestController::onCloudSearchDone(const CloudPOIAroundSearchRequest& request, const CloudPOISearchResponse& response)
{
    // Drops an answer to a different request, and one that arrives while no fix is stored.
    if (request.requestId != m_searchId || m_locationArray.isEmpty()) return;
    // Marks where the new places begin. After a fix and an answer with three places, first is 1,
    // entries 1 to 3 get markers and four rows are listed; the fix gets no marker of its own, as
    // the map already shows the user's position.
    const qsizetype first = m_locationArray.size();
    for (const MapCloudPOI& poi : response.pois) {
        // A place of the table without a name is listed by its address, not as an empty row.
        const QString title = poi.name.trimmed().isEmpty() ? poi.address : poi.name;
        m_locationArray.append(std::make_shared<IMLocation>(IMLocation::withCoordinate(poi.location, title)));
    }
    // Has to be set before the reload, since numberOfRowsInSection() reads it.
    m_rowsShown = int(m_locationArray.size());
    m_locationTableView->reloadData();
    for (qsizetype i = first; i < m_locationArray.size(); ++i) {
        m_mapView->addAnnotation(m_locationArray.at(i));
    }
    // The markers and the user's dot go where no text over the map hides them.
    m_mapView->showAnnotationsInClearPart(m_mapView->annotations(), true);
}

int LocationTestController::numberOfRowsInSection(UITableView*, int)
{
    // Between the fix and the search answer the array already holds one entry while m_rowsShown is
    // still 0, so the table stays empty even if it asks for its rows in that time.
    return qMin(m_rowsShown, int(m_locationArray.size()));
}

UITableViewCell* LocationTestController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<TextContentCell>(kCellIdentifier, indexPath);
    cell->setAccessoryType(UITableViewCellAccessoryType::None);
    const bool inRange = indexPath.row >= 0 && indexPath.row < m_locationArray.size();
    // The text is set in every case, also to an empty one, because a reused cell would otherwise
    // keep the text of its former row.
    cell->contentLabel->setText(inRange ? m_locationArray.at(indexPath.row)->address.value_or(QString()) : QString());
    return cell;
}

void LocationTestController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    // A row has no action; this only takes away its highlight.
    tableView->deselectRowAtIndexPath(indexPath, false);
}

double LocationTestController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return kRowHeight;
}

double LocationTestController::heightForHeaderInSection(UITableView*, int)
{
    return kLocationTestNoBand;
}

double LocationTestController::heightForFooterInSection(UITableView*, int)
{
    return kLocationTestNoBand;
}

#include "moc_LocationTestController.cpp"
