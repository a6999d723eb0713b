#pragma once
// One position fix with its reverse-geocoded address. Each request is answered exactly once,
// on the GUI thread:
//   - a fix within the location time-out: the location, the address when reverse geocoding
//     answered within its own time-out (otherwise none), no error;
//   - no fix in time, or location refused: an error and no location.
//
//   auto* manager = new LocationManager(this);
//   manager->setDesiredAccuracy(100);
//   manager->setLocationTimeout(3);
//   manager->setReGeocodeTimeout(3);
//   manager->requestLocationWithReGeocode(true, [](std::optional<MapLocation> location,
//                                                  std::optional<MapReGeocode> regeocode,
//                                                  std::optional<MapError> error) { ... });
#include "platform/maps/MapTypes.h"

#include <QObject>
#include <functional>
#include <optional>

class LocationManager : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(std::optional<MapLocation> location, std::optional<MapReGeocode> regeocode,
                                          std::optional<MapError> error)>;

    explicit LocationManager(QObject* parent = nullptr);
    ~LocationManager() override;

    void setDesiredAccuracy(double meters) { m_desiredAccuracy = meters; }
    double desiredAccuracy() const { return m_desiredAccuracy; }
    void setLocationTimeout(int seconds) { m_locationTimeout = seconds; }
    int locationTimeout() const { return m_locationTimeout; }
    void setReGeocodeTimeout(int seconds) { m_reGeocodeTimeout = seconds; }
    int reGeocodeTimeout() const { return m_reGeocodeTimeout; }

    // Returns false (and calls nothing) when the completion is empty.
    bool requestLocationWithReGeocode(bool withReGeocode, Completion completion);
    // Ends every request still running without calling its completion.
    void stopUpdatingLocation();

private:
    struct Request;
    void finish(Request* r, std::optional<MapLocation> l, std::optional<MapReGeocode> g, std::optional<MapError> e);
    void located(Request* r, const MapLocation& l);

    double m_desiredAccuracy = 100;
    int m_locationTimeout = 10;
    int m_reGeocodeTimeout = 5;
    QList<Request*> m_requests;
};
