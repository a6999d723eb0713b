#include "platform/maps/CloudPOIAnnotation.h"

std::shared_ptr<CloudPOIAnnotation> CloudPOIAnnotation::initWithCloudPOI(const MapCloudPOI& cloudPOI)
{
    return std::make_shared<CloudPOIAnnotation>(cloudPOI);
}

// The coordinate stays the place's own: a drag of its view cannot move it (setCoordinate is
// the base's, which ignores it).
MapCoordinate CloudPOIAnnotation::coordinate() const { return m_cloudPOI.location; }

QString CloudPOIAnnotation::title() const { return m_cloudPOI.name; }

QString CloudPOIAnnotation::subtitle() const { return m_cloudPOI.address; }
