#pragma once
// The place step of a course sign, titled "地图定位": a map at zoom 17 showing the student,
// and under it the places of the cloud place table within the class place's match radius
// around the student's latest position. A place is accepted when it lies within that radius
// of the class place (not of the device); then the answering screen opens with the sign's
// inputs. "重新定位" centres on the latest position and searches again. The whole place test
// happens on the device; no coordinate goes to the server.
//
//   auto* step = new LocationViewController;
//   step->addressId = lesson.addressId;  step->stdPlanId = lesson.stdPlanId;  step->signType = "1";
//   ... the other five inputs ...
//   navigationController()->pushViewController(step, true);
//
// It is a plain screen (not a base screen). The trial sign's place step derives from it.
// The automatic search waits until the class place (found or not) and the first position
// fix are both known and runs once; only the reply to the latest search is applied.
#include "platform/maps/MapSearchService.h"
#include "platform/maps/MapView.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

#include <QList>
#include <QPointer>
#include <optional>

#include "platform/ui/UIButton.h"
class QLabel;

class LocationViewController : public UIViewController,
                               public MapViewDelegate,
                               public MapSearchDelegate,
                               public UITableViewDataSource,
                               public UITableViewDelegate {
    Q_OBJECT
public:
    // The stand-in plan id of an older today screen that found no lesson.
    static constexpr double kNoLessonMarker = 3.14;
    static inline const QString kUnSign = QStringLiteral("unSign");
    static inline const QString kAnnotationIdentifier = QStringLiteral("PlaceAroundSearchIndetifier");
    static inline const QString kCellIdentifier = QStringLiteral("aboutLocationCell");

    explicit LocationViewController(QObject* parent = nullptr);
    ~LocationViewController() override;

    // Inputs, set by the opener. stdPlanId is held as a number that may be the marker 3.14.
    std::optional<qint64> addressId;
    std::optional<double> stdPlanId;
    std::optional<QString> signType;
    std::optional<qint64> courseId;
    QString couresName;
    QString timeReplaceStandard;
    QString theCurSignEnd;
    std::optional<qint64> userId;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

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
    // Metres between the class place and a place, on the map plane (NaN when unknown).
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
    // The sign step checks its inputs at every appearance; the trial has none.
    virtual bool checksEntry() const { return true; }
    // Finds the class place and its radius, then calls classPlaceKnown().
    virtual void getTheCourseAddWith(std::optional<qint64> placeId);
    // A row was chosen.
    virtual void placeChosen(const MapCloudPOI& place);
    // The class place is settled (found, or not in the school's places).
    void classPlaceKnown(const MapCoordinate& place, float radius);
    void cloudPlaceAroundSearch();

private:
    void setTitleViewAlone();
    void setRelocationAgainAboutView();
    void addMap();
    void addAnnotationsWithPOIs(const QList<MapCloudPOI>& pois);
    void maybeStartFirstSearch();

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
