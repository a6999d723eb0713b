#pragma once
// A place of the chat's location screens and the campus guide: its coordinate and the text
// shown for it (a formatted address, or a cloud place's "<address>-<name>"). Every field is
// optional. It is also a map annotation: its coordinate is made of latitude and longitude
// (0 for a missing one), dragging its pin replaces both, its title is the address and it has
// no subtitle.
//
//   auto place = std::make_shared<IMLocation>(IMLocation::withCoordinate({30.508, 114.4164}, "图书馆"));
//   map->addAnnotation(place);
#include "platform/maps/MapAnnotation.h"

#include <optional>

struct IMLocation : MapAnnotation {
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<QString> address;

    static IMLocation withCoordinate(const MapCoordinate& coordinate, const QString& address);
    // A cloud place's row: "<address>-<name>" at the place's location (the one of them it has
    // when it lacks the other).
    static IMLocation withCloudPOI(const MapCloudPOI& place);

    MapCoordinate coordinate() const override { return {latitude.value_or(0), longitude.value_or(0)}; }
    void setCoordinate(const MapCoordinate& coordinate) override
    {
        latitude = coordinate.latitude;
        longitude = coordinate.longitude;
    }
    QString title() const override { return address.value_or(QString()); }
};
using IMLocationPtr = std::shared_ptr<IMLocation>;
