#pragma once
// The one road to the maps service: a JSON POST with the service's API key, answered once by
// the parsed reply or an error. Its QNetworkAccessManager is the kit's own (not the app's
// request core); calls and callbacks are on the GUI thread.
//
//   MapServiceClient::post(MapServices::Search, "place/around", body, this,
//       [](const QJsonObject& reply, const MapError& error) { ... });
#include "platform/maps/MapServices.h"
#include "platform/maps/MapTypes.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <functional>

class MapServiceClient {
public:
    using Completion = std::function<void(const QJsonObject& reply, const MapError& error)>;
    static constexpr int kTimeoutMs = 10000;
    // How long a request may take (kTimeoutMs unless set; the map search service's default too).
    // The test programs set their own patience here, as they do for the request core.
    static int requestTimeoutMs();
    static void setRequestTimeoutMs(int ms);

    // `context` gone before the answer: the completion is not called.
    static void post(MapServices::Service service, const QString& path, const QJsonObject& body, QObject* context,
                     Completion completion);

    // JSON helpers shared by the services: a coordinate as {"latitude","longitude"} and back
    // (missing, non-numeric or out-of-range values give an invalid coordinate).
    static QJsonObject coordinateJson(const MapCoordinate& c);
    static MapCoordinate coordinateFrom(const QJsonValue& v);
    // A place of a reply; false when it lacks its location.
    static bool poiFrom(const QJsonValue& v, MapCloudPOI& poi);
};
