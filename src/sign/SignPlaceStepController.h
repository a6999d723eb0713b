#pragma once
// The place step of every sign-in with a place, titled "地图定位": a map at zoom 17 showing
// the user, and under it the places of the cloud place table within the reference place's
// match radius around the user's latest position. A chosen place is accepted when it lies
// within that radius of the reference place (not of the device); "重新定位" centres on the
// latest position and searches again. The whole place test happens on the device; no
// coordinate goes to the server. It is a plain screen (not a base screen).
//
// One implementation holds the map, the search, the circles, the list and the distance test;
// each sign-in is a use of it that states only what differs. The variation points:
//   - the entry guard (entryRefusal(), checked at every appearance; none by default): a text
//     refuses the step with that alert, whose single "返回" goes back one screen;
//   - the reference place and radius (loadReferencePlace(), required): either from the
//     school's places (referencePlaceFromSchoolPlaces(addressId): the last place with the id
//     wins, none leaves radius 0 at (0, 0)) or given at once (referencePlaceKnown(place, r));
//     a failure to read the school's places goes to schoolPlacesFailed() (by default its
//     message with "确定", back one screen);
//   - what starts the automatic search (Policy::search): once, when both the reference place
//     (found or not) and the first position fix are known; or on each of the two events;
//   - the distance test (Policy::testsDistance) and the alert of a place too far
//     (Policy::tooFarText), with the refused row left selected or not
//     (Policy::keepsRefusedRowSelected; by default the row lets go at the tap);
//   - where "返回" goes (goBack(); by default the navigation's root; popOneScreen() for the
//     screen before);
//   - what an accepted place opens (placeAccepted(), required).
//
// The course use (coursesign/student/LocationViewController): a guard that refuses
// "未在签到时间" without a plan or an open window, the class place from the school's places,
// one search once both are known, "距离上课地点误差较大,请重新定位", back to the root, and the
// answering screen pushed with the chosen coordinates and the sign's inputs:
//
//   class LocationViewController : public SignPlaceStepController {
//       LocationViewController() : SignPlaceStepController(Policy{.tooFarText = "距离上课地点误差较大,请重新定位"}) {}
//       std::optional<QString> entryRefusal() const override { return noWindow() ? "未在签到时间" : std::nullopt; }
//       void loadReferencePlace() override { referencePlaceFromSchoolPlaces(addressId); }
//       void placeAccepted(const MapCloudPOI& place) override { push(new StdCourseSignAnswerViewController(...)); }
//   };
//
// The trial use (coursesign/student/ProgressTestLocationAddViewController): no guard, the
// reference fixed at radius 100 m (referencePlaceKnown({}, 100)), Policy::testsDistance
// false, and any listed place opens the trial quiz.
//
// The dormitory use (dorm/check/StuDormitoryCheckLocationViewController): no guard, the check's
// place from the school's places, Policy::Search::OnEachEvent, "距离签到地点误差较大,请重新定位",
// a failure to read the places answered with "返回" to the root (schoolPlacesFailed()), and the
// quiz pushed with the student's sign entry.
//
// The activity use (activity/StuActivityLocationMapViewController): no guard, the activity's
// sign place from the school's places, one search once both are known,
// "距离签到地点误差较大,请重新定位" with the refused row kept selected, "返回" back to the
// activity's detail, and the answering screen pushed with the role and the sign type.
//
// Only the reply to the latest search is applied; a failed search changes nothing; circles
// are never removed.
#include "platform/maps/MapSearchService.h"
#include "platform/maps/MapView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

#include <QList>
#include <QPointer>
#include <optional>

class SignPlaceStepController : public UIViewController,
                                public MapViewDelegate,
                                public MapSearchDelegate,
                                public UITableViewDataSource,
                                public UITableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kAnnotationIdentifier = QStringLiteral("PlaceAroundSearchIndetifier");
    static inline const QString kCellIdentifier = QStringLiteral("aboutLocationCell");

    // The plain values of a use; the actions are the virtual functions below.
    struct Policy {
        enum class Search {
            OnceBothKnown,   // one search, once the reference place and the first fix are known
            OnEachEvent,     // a search at the reference place's arrival and at the first fix
        };
        Search search = Search::OnceBothKnown;
        bool testsDistance = true;
        QString tooFarText;
        bool keepsRefusedRowSelected = false;   // the row of a place too far stays selected
    };

    explicit SignPlaceStepController(const Policy& policy, QObject* parent = nullptr);
    ~SignPlaceStepController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    const Policy& policy() const { return m_policy; }

    // What the screen holds and shows (read by tests).
    MapView* mapView() const { return m_mapView; }
    UITableView* theTableView() const { return m_tableView; }
    UIButton* reLocationAgain() const { return m_reLocationAgain; }
    MapCoordinate biaoShangkeCllocation() const { return m_classPlace; }
    float radiusDistance() const { return m_radiusDistance; }
    MapCoordinate nowLocation() const { return m_nowLocation; }
    const QList<MapCloudPOI>& arrayPois() const { return m_arrayPois; }

    // The user's actions.
    void replicationLocationWithAgain();
    void backButtonAboutSelfBar();
    // Metres between the reference place and a place, on the map plane (NaN when unknown).
    double getTheResultWithShangKeLocation(const MapCoordinate& classPlace, const MapCoordinate& place) const;

    // MapViewDelegate
    void mapViewDidUpdateUserLocation(MapView* mapView, const MapLocation& location) override;
    MapAnnotationView* mapViewViewForAnnotation(MapView* mapView, const MapAnnotationPtr& annotation) override;
    MapOverlayRendererPtr mapViewRendererForOverlay(MapView* mapView, const MapOverlayPtr& overlay) override;
    // MapSearchDelegate
    void onCloudSearchDone(const CloudPOIAroundSearchRequest& request, const CloudPOISearchResponse& response) override;
    // Table
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView*, int) override { return 7.5; }
    double heightForFooterInSection(UITableView*, int) override { return 0.00001; }
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override { return 56; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

protected:
    // The entry guard: a text refuses the step ("返回" goes back one screen).
    virtual std::optional<QString> entryRefusal() const { return std::nullopt; }
    // Called once, at view load: settle the reference place with one of the two calls below.
    virtual void loadReferencePlace() = 0;
    // The school's places could not be read: by default the message, and "确定" goes back one screen.
    virtual void schoolPlacesFailed(const QString& message);
    // "返回": by default the navigation's root.
    virtual void goBack();
    // A chosen place passed the distance test (or the use has none).
    virtual void placeAccepted(const MapCloudPOI& place) = 0;

    // The reference place from the school's places of the session's school: the last place
    // whose id is `addressId` (none: radius 0 at (0, 0), so every place is too far).
    void referencePlaceFromSchoolPlaces(std::optional<qint64> addressId);
    // The reference place is settled (found, or not among the school's places).
    void referencePlaceKnown(const MapCoordinate& place, float radius);
    void cloudPlaceAroundSearch();
    void popOneScreen();

private:
    void setTitleViewAlone();
    void setRelocationAgainAboutView();
    void addMap();
    void addAnnotationsWithPOIs(const QList<MapCloudPOI>& pois);
    void maybeStartFirstSearch();

    Policy m_policy;
    // The views go with the screen's view, which may go first.
    QPointer<QWidget> m_aView;
    QPointer<MapView> m_mapView;
    QPointer<MapSearchService> m_search;
    QPointer<UITableView> m_tableView;
    QPointer<UIButton> m_reLocationAgain;

    MapCoordinate m_classPlace;             // 0, 0 until found
    float m_radiusDistance = 0;
    MapCoordinate m_nowLocation;            // 0, 0 until the first fix
    QList<MapCloudPOI> m_arrayPois;
    bool m_isState = true;                  // the first fix is still to come
    bool m_classPlaceSettled = false;
    bool m_firstSearchDone = false;
    qint64 m_latestSearch = 0;
};
