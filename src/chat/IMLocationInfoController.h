#pragma once
// A received location on a full-screen map, titled by its opener ("位置信息"): the location's
// own pin ("LocationIcon") among the places of the cloud place table within 200 metres of it
// ("LocationNearIcon"); once the places are known the map shows them all and selects the
// location, whose callout reads its address.
//
//   auto* view = new IMLocationInfoController;
//   view->setTitle("位置信息");
//   view->setLocation(IMLocation::withCoordinate({lat, lon}, name));
//   showViewController(view, true);
#include "foundation/ui/BaseViewController.h"
#include "platform/maps/IMLocation.h"
#include "platform/maps/MapSearchService.h"
#include "platform/maps/MapView.h"

#include <QPointer>

class IMLocationInfoController : public BaseViewController, public MapViewDelegate, public MapSearchDelegate {
    Q_OBJECT
public:
    static inline const QString kAnnotationIdentifier = QStringLiteral("AnimatedAnnotationIdentifier");
    static constexpr int kSearchRadius = 200;
    static constexpr int kPinSide = 40;

    explicit IMLocationInfoController(QObject* parent = nullptr);
    ~IMLocationInfoController() override;

    IMLocationPtr location() const { return m_location; }
    void setLocation(const IMLocation& location) { m_location = std::make_shared<IMLocation>(location); }

    MapView* mapView() const { return m_mapView; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    MapAnnotationView* mapViewViewForAnnotation(MapView* mapView, const MapAnnotationPtr& annotation) override;
    void onCloudSearchDone(const CloudPOIAroundSearchRequest& request, const CloudPOISearchResponse& response) override;

private:
    IMLocationPtr m_location = std::make_shared<IMLocation>();
    QPointer<MapView> m_mapView;
    QPointer<MapSearchService> m_search;
    qint64 m_placeSearch = 0;
};
