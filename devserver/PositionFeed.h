#pragma once
// The development server's position feed: NMEA sentences (GGA and RMC, once a second) over
// TCP on 127.0.0.1, for the client's "devserver" position source. The position stays where it
// is set, or walks a list of points at walking speed.
//
//   PositionFeed feed;
//   feed.listen(8868);
//   feed.setPosition(30.50800, 114.41640);
//   feed.walk({{30.5080, 114.4164}, {30.5080, 114.4200}}, 1.4);
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointF>
#include <QTimer>

class QTcpServer;
class QTcpSocket;

class PositionFeed : public QObject {
    Q_OBJECT
public:
    // Inside the demo campus, near the first teaching building.
    static constexpr double kDemoLatitude = 30.50800;
    static constexpr double kDemoLongitude = 114.41640;

    explicit PositionFeed(QObject* parent = nullptr);
    ~PositionFeed() override;
    // Listens on 127.0.0.1; port 0 picks a free one. Returns the port, 0 on failure.
    quint16 listen(quint16 port = 0);
    quint16 port() const { return m_port; }

    void setPosition(double latitude, double longitude);
    // (latitude, longitude) points, walked in order at `speed` metres per second.
    void walk(const QList<QPair<double, double>>& points, double speed = 1.4);
    QPair<double, double> position() const { return {m_lat, m_lon}; }
    int clientCount() const { return int(m_clients.size()); }
    // Drops every connection (tests of the client's reconnection).
    void dropClients();

    // The sentences for a position at a time.
    static QByteArray sentences(double latitude, double longitude, double speedMps, double course, const QDateTime& utc);
    // Parses "LAT,LON" (false when malformed or out of range).
    static bool parsePoint(const QString& text, double& latitude, double& longitude);

private:
    void tick();
    QTcpServer* m_server = nullptr;
    quint16 m_port = 0;
    QList<QTcpSocket*> m_clients;
    QTimer m_timer;
    double m_lat = kDemoLatitude;
    double m_lon = kDemoLongitude;
    double m_speed = 0;
    double m_course = 0;
    QList<QPair<double, double>> m_walk;
    double m_walkSpeed = 1.4;
};
