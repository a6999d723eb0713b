/*
 * Shows a student's arrival route as map pins and a list, and guides on foot to a chosen stop.
 * viewDidLoad builds the map and the guidance objects, loadNodes makes two requests in turn, and
 * initView fills list and pins from m_nodeArray. The navigation button leads through
 * showDestActionSheet and chooseNode to a route calculation, whose answer returns through the
 * manager's delegate calls: success presents the guidance view, and GPS guidance starts once that
 * view is up. m_route exists only while a chosen calculation waits for its answer.
 */
#include "enrollment/registration/EnrollRouteController.h"
#include "enrollment/EnrollmentNav.h"
#include "foundation/ui/ScreenLeave.h"

#include "enrollment/registration/EnrollRouteCell.h"
#include "enrollment/registration/WelcomeNewsHttpTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/maps/MapServices.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "session/service/WholeUserInfoService.h"

const QString EnrollRouteController::kPinReuseIdentifier = QStringLiteral("pointReuseIndentifier");
const QString EnrollRouteController::kNoRoute = QStringLiteral("报到路线尚未确定");
const QString EnrollRouteController::kCalculating = QStringLiteral("正在计算路线...");
const QString EnrollRouteController::kRouteOk = QStringLiteral("计算路线成功");
const QString EnrollRouteController::kRouteFailed = QStringLiteral("计算路线失败");

namespace {
const QString kCellIdentifier = QStringLiteral("Cell");
constexpr double kNoHeight = 0.0001;
constexpr double kEstimatedRowHeight = 64;
} // namespace

EnrollRouteController::EnrollRouteController(QObject* parent) : BaseViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

EnrollRouteController::~EnrollRouteController()
{
    // Guidance that still runs when the screen goes (an ended session) ends with it, voice first.
    if (m_naviManager && m_naviManager->isNavigating()) {
        SpeechSynthesizer::sharedInstance().stopSpeaking();
        m_naviManager->stopNavi();
    }
    // These objects can live on past this body, so their pointers back to the screen are cleared
    // while it is still whole; otherwise a late call could reach a destroyed delegate.
    if (m_naviManager) m_naviManager->setDelegate(nullptr);
    if (m_naviViewController) m_naviViewController->setDelegate(nullptr);
    if (m_mapView) m_mapView->setDelegate(nullptr);
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

const QList<QColor>& EnrollRouteController::dotPalette()
{
    return EnrollRouteCell::dotPalette();
}

// Latitude arrives as a number but longitude as text, so only the longitude is trimmed and parsed.
// A missing longitude becomes an empty text, fails to parse and ends as no coordinate, as does a
// pair that isValid() rejects.
std::optional<MapCoordinate> EnrollRouteController::coordinateOf(const RegLineNode& node)
{
    bool ok = false;
    const double longitude = node.longitude.value_or(QString()).trimmed().toDouble(&ok);
    if (!node.latitude || !ok) return std::nullopt;
    const MapCoordinate c{*node.latitude, longitude};
    if (!c.isValid()) return std::nullopt;
    return c;
}

void EnrollRouteController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Without a student record m_stdId stays empty, and the check at the end of this method then
    // stops the load.
    if (const auto& student = WholeUserInfoService::getInstance().studentInfo()) m_stdId = student->stdId;
    setTitle(QStringLiteral("报到路线"));
    QPointer<EnrollRouteController> self(this);
    navigationItem()->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("导航"), [self] {
        if (self) self->showDestActionSheet();
    }));
    if (UINavigationController* nav = navigationController()) nav->navigationBar()->setTranslucent(false);
    // The one key of the settings, the same that start-up hands to every maps service.
    const QString key = AppConfig::instance().mapsApiKey();
    // The key is handed over before the map view and the navigation manager are created, so that
    // neither starts without it.
    MapServices::sharedServices(MapServices::Map).setApiKey(key);
    MapServices::sharedServices(MapServices::Navigation).setApiKey(key);

    QWidget* v = view();
    ViewUtil::setBackgroundColor(v, Palette::background());
    m_mapView = new MapView(v);
    m_mapView->setDelegate(this);
    m_mapView->setShowsUserLocation(false);
    m_mapView->setGeometry(0, 0, v->width(), kMapHeight);
    m_mapView->show();

    // The guidance objects, once, as the screen's own.
    m_naviManager = new RouteNavigationManager(this);
    m_naviManager->setDelegate(this);
    m_naviViewController = new RouteGuidanceViewController(this);
    m_naviViewController->setDelegate(this);
    SpeechSynthesizer::sharedInstance().setDelegate(this);

    // A session without a student record (staff on this menu): nothing to ask for.
    if (EnrollmentNav::refuseWithoutStudent(this, m_stdId)) return;
    loadNodes();
}

void EnrollRouteController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    QWidget* v = view();
    if (m_mapView) m_mapView->setGeometry(0, 0, v->width(), kMapHeight);
    // The list appears only after the nodes have loaded, so earlier layout passes place the map
    // alone. On a view shorter than the map and the gap, the list's height becomes 0 rather than
    // negative.
    if (m_tableView) {
        const int top = kMapHeight + kListGap;
        m_tableView->setGeometry(0, top, v->width(), qMax(0, v->height() - top));
    }
}

void EnrollRouteController::goBack()
{
    popIfOnTop();
}

void EnrollRouteController::showAlertAndPop(const QString& message)
{
    ScreenLeave::alertThenLeave(message, this);
}

void EnrollRouteController::loadNodes()
{
    // One load per screen. The flag stays set after a failure too, since that path alerts and
    // leaves the screen instead of trying again.
    if (m_loadStarted || !m_stdId) return;
    m_loadStarted = true;
    QPointer<EnrollRouteController> self(this);
    const qint64 stdId = *m_stdId;
    // Shared by both requests. The second starts only when the first succeeds, so at most one of
    // them reports a failure.
    const auto fail = [self](qint64, const QString& message) {
        if (!self) return;
        self->showAlertAndPop(message);
        emit self->routeLoaded(false);
    };
    // The first request only asks whether the route may be shown; its success brings no data and
    // merely opens the way to the second. Each callback tests self again, because the screen can
    // go between the two.
    WelcomeNewsHttpTool::isAllowShowLine(
        stdId,
        [self, stdId, fail] {
            if (!self) return;
            WelcomeNewsHttpTool::getRegLineNoteList(
                stdId,
                [self](const GetRegLineNoteListResult& result) {
                    if (!self) return;
                    // A missing list and an empty one mean the same to the student: no route yet.
                    if (!result.regLineNoteList || result.regLineNoteList->isEmpty()) {
                        self->showAlertAndPop(kNoRoute);
                        emit self->routeLoaded(false);
                        return;
                    }
                    // Stored before initView, which returns at once without it and whose table
                    // counts its rows from it.
                    self->m_nodeArray = result.regLineNoteList;
                    self->initView();
                    emit self->routeLoaded(true);
                },
                fail);
        },
        fail);
}

void EnrollRouteController::initView()
{
    // A second run would lay another table over the first and add the pins again.
    if (m_tableView || !m_nodeArray) return;
    QWidget* v = view();
    m_tableView = new UITableView(UITableViewStyle::Grouped, v);
    m_tableView->setBackgroundColor(Palette::panel());
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->setShowsVerticalScrollIndicator(false);
    // Only a first guess for rows not yet measured; the automatic height lets a row grow with its
    // wrapped texts.
    m_tableView->setEstimatedRowHeight(kEstimatedRowHeight);
    m_tableView->setRowHeight(UITableViewAutomaticDimension);
    m_tableView->registerClass<EnrollRouteCell>(kCellIdentifier);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    const int top = kMapHeight + kListGap;
    m_tableView->setGeometry(0, top, v->width(), qMax(0, v->height() - top));
    m_tableView->show();
    m_tableView->reloadData();

    // Pins may be fewer than rows, so a pin's position in this list is not a node's index.
    QList<MapAnnotationPtr> pins;
    for (const RegLineNode& node : *m_nodeArray) {
        // A node without a place on the map stays in the list and the sheet, but has no pin.
        if (const auto at = coordinateOf(node))
            pins << std::make_shared<MapPointAnnotation>(*at, node.noteAddrName.value_or(QString()));
    }
    m_mapView->addAnnotations(pins);
    m_mapView->showAnnotations(pins, true);
}

// ---- the list

int EnrollRouteController::numberOfRowsInSection(UITableView*, int)
{
    // Zero until the nodes are there.
    return m_nodeArray ? int(m_nodeArray->size()) : 0;
}

UITableViewCell* EnrollRouteController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<EnrollRouteCell>(kCellIdentifier, indexPath);
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    const int row = indexPath.row;
    // A row outside the list gets the dequeued cell as it is, without reading a node.
    if (!m_nodeArray || row < 0 || row >= m_nodeArray->size()) return cell;
    const RegLineNode& node = m_nodeArray->at(row);
    // Each text is set even when the node lacks it: a reused cell would otherwise keep the text of
    // its former row.
    cell->taskLabel->setText(node.noteName.value_or(QString()));
    cell->addrLabel->setText(node.noteAddrName.value_or(QString()));
    cell->timeLabel->setText(node.noteDesc.value_or(QString()));
    // The four colours repeat down the list: row 5 gives 5 % 4 = 1, the second colour again.
    cell->setCircleColor(dotPalette().at(row % dotPalette().size()));
    return cell;
}

double EnrollRouteController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return UITableViewAutomaticDimension;
}

double EnrollRouteController::heightForHeaderInSection(UITableView*, int)
{
    return kNoHeight;
}

double EnrollRouteController::heightForFooterInSection(UITableView*, int)
{
    return kNoHeight;
}

// ---- the map

MapAnnotationView* EnrollRouteController::mapViewViewForAnnotation(MapView* mapView, const MapAnnotationPtr& annotation)
{
    // Only the route's own points get a pin view here; for other annotations no view is supplied.
    if (!std::dynamic_pointer_cast<MapPointAnnotation>(annotation)) return nullptr;
    auto* pin = qobject_cast<MapPinAnnotationView*>(mapView->dequeueReusableAnnotationViewWithIdentifier(kPinReuseIdentifier));
    if (!pin) pin = new MapPinAnnotationView(annotation, kPinReuseIdentifier);
    // A reused view still belongs to its former stop, so it has to be given the new one.
    pin->setAnnotation(annotation);
    pin->setCanShowCallout(true);
    // A place of the route is named by its own pin, not left to whatever base map name lies near.
    pin->setShowsTitle(true);
    pin->setAnimatesDrop(true);
    pin->setPinColor(MapPinAnnotationView::Red);
    return pin;
}

// ---- "导航"

void EnrollRouteController::showDestActionSheet()
{
    // While a route is computed or its outcome is shown, one overlay is enough: a second choice
    // would leave the first overlay without the event that ends it.
    const ProgressHUD* up = ProgressHUD::HUDForView(view());
    if ((up && up->isShowing()) || (m_naviManager && m_naviManager->isCalculating())) return;
    QPointer<EnrollRouteController> self(this);
    auto* sheet = UIAlertController::alertControllerWithTitle(QString(), QString(), UIAlertControllerStyle::ActionSheet);
    sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("取消"), UIAlertActionStyle::Cancel));
    if (m_nodeArray) {
        for (int i = 0; i < m_nodeArray->size(); ++i) {
            // The action keeps the index, not the name, so two stops with the same name stay
            // distinct. A node without a name still gets its entry, with an empty title.
            sheet->addAction(UIAlertAction::actionWithTitle(m_nodeArray->at(i).noteName.value_or(QString()),
                                                            UIAlertActionStyle::Default, [self, i](UIAlertAction*) {
                                                                if (self) self->chooseNode(i);
                                                            }));
        }
    }
    presentViewController(sheet, true);
}

void EnrollRouteController::chooseNode(int index)
{
    // The index comes from a sheet opened earlier, so it is checked against the list as it stands
    // now.
    if (!m_nodeArray || index < 0 || index >= m_nodeArray->size() || !m_naviManager) return;
    // The calculation answers as a save does: its toast, and the guidance view after it, wait
    // while the screen is covered, and a refusal after the overlay went still shows.
    m_route.emplace(this);
    // The overlay may be absent; the calculation goes on without the text.
    if (ProgressHUD* overlay = m_route->overlay()) overlay->setLabelText(kCalculating);
    // The kit answers with success or failure (also at once, for a point it cannot use).
    m_naviManager->calculateWalkRouteWithEndPoints({coordinateOf(m_nodeArray->at(index)).value_or(MapCoordinate::invalid())});
}

void EnrollRouteController::naviManagerOnCalculateRouteSuccess(RouteNavigationManager*)
{
    QPointer<EnrollRouteController> self(this);
    const auto present = [self] {
        // This may run well after the calculation, once the toast is over, so the screen and
        // everything it needs are tested again at that moment.
        if (!self || !self->m_naviManager || !self->m_naviViewController || !self->navigationController()) return;
        // A success that arrives while guidance is already on screen must not present the view a
        // second time.
        if (self->m_naviManager->isGuidanceViewPresented()) return;
        self->m_naviManager->presentGuidanceView(self->m_naviViewController, true);
    };
    // With a choice waiting, the toast comes first and present follows it. A success that no
    // choice is waiting for has no overlay to finish and goes straight to present.
    if (m_route) {
        m_route->succeed(kRouteOk, present);
        m_route.reset();
    } else {
        present();
    }
}

void EnrollRouteController::naviManagerOnCalculateRouteFailure(RouteNavigationManager*, const MapError&)
{
    // A failure without a waiting choice shows nothing, since no overlay or toast belongs to it.
    if (!m_route) return;
    m_route->fail(kRouteFailed);
    m_route.reset();
}

void EnrollRouteController::naviManagerDidPresentGuidanceView(RouteNavigationManager*)
{
    // Guidance starts here rather than on the calculation's success, so that it does not run
    // before its view is on screen.
    if (m_naviManager) m_naviManager->startGPSNavi();
}

void EnrollRouteController::naviManagerPlayGuidanceText(RouteNavigationManager*, const QString& text, int)
{
    // Straight to the speech kit's one serial worker: a later stop can never be overtaken.
    SpeechSynthesizer::sharedInstance().startSpeaking(text);
}

// ---- the guidance view

void EnrollRouteController::guidanceViewCloseButtonClicked(RouteGuidanceViewController*)
{
    // The voice stops first, and before the manager is tested, so it falls silent even without a
    // manager. Navigation then stops before its view is dismissed.
    SpeechSynthesizer::sharedInstance().stopSpeaking();
    if (!m_naviManager) return;
    m_naviManager->stopNavi();
    m_naviManager->dismissGuidanceView(true);
}

void EnrollRouteController::guidanceViewMoreButtonClicked(RouteGuidanceViewController* view)
{
    // Switches between modes 1 and 0; any mode other than 1 goes to 1.
    if (view) view->setShowMode(view->showMode() == 1 ? 0 : 1);
}

void EnrollRouteController::guidanceViewTurnIndicatorClicked(RouteGuidanceViewController*)
{
    if (m_naviManager) m_naviManager->readNaviInfoManual();
}

// Nothing waits for the end of a sentence: guidance texts are handed to the synthesizer as they
// arrive.
void EnrollRouteController::onSpeakingCompleted(int, const QString&) {}

#include "moc_EnrollRouteController.cpp"
