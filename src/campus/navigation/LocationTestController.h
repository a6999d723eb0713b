#pragma once
// "位置测试" for one school place: where the phone believes it is (one fix with its address),
// the place's name, coordinates and match radius, the geodesic distance between the two, and the
// cloud table's places within the radius around the fix, listed and marked on the map. It shows
// numbers and judges nothing. One test runs when the view loads.
//
// Numbers are written in their shortest exact form (30.50812, 150), a missing field as an empty
// text; a target without both coordinates has no distance.
#include "foundation/model/SchoolTreeModels.h"
#include "foundation/ui/BaseViewController.h"
#include "platform/maps/IMLocation.h"
#include "platform/maps/LocationManager.h"
#include "platform/maps/MapSearchService.h"
#include "platform/maps/MapView.h"
#include "platform/ui/UITableView.h"

#include <QPointer>

class UILabel;

class LocationTestController : public BaseViewController,
                               public UITableViewDataSource,
                               public UITableViewDelegate,
                               public MapViewDelegate,
                               public MapSearchDelegate {
    Q_OBJECT
public:
    static inline const QString kCellIdentifier = QStringLiteral("Cell");
    static constexpr double kRowHeight = 51;
    static constexpr double kMapHeightRatio = 0.8;
    static constexpr int kLabelsTop = 72;
    static constexpr int kLabelsLeft = 8;
    static constexpr int kLabelsRight = 18;
    static constexpr int kLabelsGap = 8;
    static constexpr double kLabelFontSize = 18;
    static constexpr double kDesiredAccuracy = 100;
    static constexpr int kLocationTimeout = 3;
    static constexpr int kReGeocodeTimeout = 3;
    static constexpr double kZoomLevel = 17;

    explicit LocationTestController(QObject* parent = nullptr);
    ~LocationTestController() override;

    void setDestLocation(const Location& location) { m_destLocation = location; }
    const Location& destLocation() const { return m_destLocation; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    MapView* mapView() const { return m_mapView; }
    MapSearchService* searchAPI() const { return m_searchAPI; }
    LocationManager* locationManager() const { return m_locationManager; }
    UITableView* locationTableView() const { return m_locationTableView; }
    const QList<IMLocationPtr>& locationArray() const { return m_locationArray; }
    UILabel* curLocLabel() const { return m_curLocLabel; }
    UILabel* destLocLabel() const { return m_destLocLabel; }
    UILabel* distanceLabel() const { return m_distanceLabel; }

    // The texts and numbers of the screen, shared with its tests.
    static QString numberText(const std::optional<double>& value);
    static QString targetText(const Location& target);
    static int searchRadius(const Location& target);

    // Table.
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override;
    double heightForFooterInSection(UITableView* tableView, int section) override;

    // Search.
    void onCloudSearchDone(const CloudPOIAroundSearchRequest& request, const CloudPOISearchResponse& response) override;

private:
    void place();
    void located(const std::optional<MapLocation>& location, const std::optional<MapReGeocode>& regeocode,
                 const std::optional<MapError>& error);

    Location m_destLocation;
    QPointer<MapView> m_mapView;
    QPointer<MapSearchService> m_searchAPI;
    QPointer<LocationManager> m_locationManager;
    QPointer<UITableView> m_locationTableView;
    QList<IMLocationPtr> m_locationArray;
    QPointer<UILabel> m_curLocLabel;
    QPointer<UILabel> m_destLocLabel;
    QPointer<UILabel> m_distanceLabel;
    qint64 m_searchId = 0;
    int m_rowsShown = 0;   // the entries listed at the last reload: the fix alone is not listed
};
