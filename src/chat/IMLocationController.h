#pragma once
// The location picker of the chat, titled by its opener ("选取位置"): a map with a fixed marker
// at its centre and, below it, the device's own position (row 0, with its formatted address)
// and the places of the cloud place table within 200 metres ("<address>-<name>"). The user
// picks a row or drags the map; "发送" (shown once the place search has answered) hands the
// delegate the row with the check mark, or the dragged map centre with its reverse-geocoded
// address, together with a thumbnail of the map, and goes back.
//
//   auto* picker = new IMLocationController;
//   picker->setTitle("选取位置");
//   picker->setDelegate(this);                 // IMLocationDelegate, not owned
//   showViewController(picker, true);
//
// A failed fix alerts "定位异常" ("确定" goes back). A failed place search leaves the screen
// without "发送"; a failed reverse geocode after a drag sends nothing. "发送" works once.
#include "foundation/ui/BaseViewController.h"
#include "platform/maps/IMLocation.h"
#include "platform/maps/MapSearchService.h"
#include "platform/maps/MapView.h"
#include "platform/maps/LocationManager.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITableView.h"

#include <QImage>
#include <QPointer>

class IMLocationDelegate {
public:
    virtual ~IMLocationDelegate() = default;
    // The chosen place and the thumbnail of the map around it.
    virtual void doneSelectLocation(const IMLocation& location, const QImage& image) = 0;
};

class IMLocationController : public BaseViewController,
                             public MapViewDelegate,
                             public MapSearchDelegate,
                             public UITableViewDataSource,
                             public UITableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kAnnotationIdentifier = QStringLiteral("AnimatedAnnotationIdentifier");
    static inline const QString kCellIdentifier = QStringLiteral("first_line_cell");
    static constexpr int kSearchRadius = 200;
    static constexpr int kRowHeight = 51;
    static constexpr int kMarkerSide = 36;
    static constexpr int kPlacePinSide = 24;

    explicit IMLocationController(QObject* parent = nullptr);
    ~IMLocationController() override;

    IMLocationDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(IMLocationDelegate* delegate) { m_delegate.set(delegate); }

    // The action of "发送".
    void done();
    // The snapshot with the marker and "当前位置" at its centre.
    static QImage getMapViewSnapshot(const QImage& snapshot);

    // What the screen holds (read by tests).
    const QList<IMLocationPtr>& locationArray() const { return m_locationArray; }
    int selectIndex() const { return m_selectIndex; }
    bool mapIsDragged() const { return m_mapIsDragged; }
    MapView* mapView() const { return m_mapView; }
    UITableView* tableView() const { return m_tableView; }
    UIBarButtonItem* sendItem() const { return m_sendItem; }
    UIImageView* marker() const { return m_marker; }
    UILabel* markerLabel() const { return m_markerLabel; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    // MapViewDelegate
    void mapViewRegionDidChange(MapView* mapView, bool animated, bool wasUserAction) override;
    MapAnnotationView* mapViewViewForAnnotation(MapView* mapView, const MapAnnotationPtr& annotation) override;
    // MapSearchDelegate
    void onCloudSearchDone(const CloudPOIAroundSearchRequest& request, const CloudPOISearchResponse& response) override;
    void onReGeocodeSearchDone(const ReGeocodeSearchRequest& request, const MapReGeocode& response) override;
    void searchRequestDidFail(const MapSearchRequest& request, const MapError& error) override;
    // Table
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override { return kRowHeight; }
    double heightForHeaderInSection(UITableView*, int) override { return 0.01; }
    double heightForFooterInSection(UITableView*, int) override { return 0.01; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    void locate();
    void located(const MapLocation& location, const QString& formattedAddress);
    void finish(const IMLocation& location);

    WeakInterface<IMLocationDelegate> m_delegate;
    QPointer<MapView> m_mapView;
    QPointer<UIImageView> m_marker;
    QPointer<UILabel> m_markerLabel;
    QPointer<UITableView> m_tableView;
    QPointer<MapSearchService> m_search;
    QPointer<LocationManager> m_locationManager;
    QPointer<UIBarButtonItem> m_sendItem;
    QList<IMLocationPtr> m_locationArray;
    int m_selectIndex = 0;
    bool m_mapIsDragged = false;
    bool m_sending = false;
    qint64 m_placeSearch = 0;
    qint64 m_centreSearch = 0;
};
