#pragma once
// The map annotation of a place found by the cloud place search around a point: it keeps the
// place; its title is the place's name, its subtitle the place's address and its coordinate,
// read-only, the place's location. Every screen that pins cloud places uses it.
//
//   for (const MapCloudPOI& poi : response.pois)
//       map->addAnnotation(CloudPOIAnnotation::initWithCloudPOI(poi));
#include "platform/maps/MapAnnotation.h"

class CloudPOIAnnotation : public MapAnnotation {
public:
    explicit CloudPOIAnnotation(const MapCloudPOI& cloudPOI) : m_cloudPOI(cloudPOI) {}
    static std::shared_ptr<CloudPOIAnnotation> initWithCloudPOI(const MapCloudPOI& cloudPOI);

    const MapCloudPOI& cloudPOI() const { return m_cloudPOI; }
    MapCoordinate coordinate() const override;
    QString title() const override;
    QString subtitle() const override;

private:
    const MapCloudPOI m_cloudPOI;
};
