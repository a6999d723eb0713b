/*
 * Turns a stored position into NMEA text and pushes it to the connected TCP clients. The
 * constructor wires up connection handling and the timer, but nothing is sent until listen()
 * succeeds. setPosition() and walk() only change stored state; tick() then advances the walk by
 * one second and writes the new sentences out. These members are shared without a lock, so calls
 * belong on the object's own thread.
 */
#include "PositionFeed.h"

#include <QDateTime>
#include <QTcpServer>
#include <QTcpSocket>
#include "GeoMath.h"

#include <cmath>

namespace {
using GeoMath::kPi;
using GeoMath::metres;

QByteArray withChecksum(const QByteArray& body)
{
    // The XOR covers only the body, not the "$" and "*" around it, and is written as two hex
    // digits.
    quint8 sum = 0;
    for (char c : body) sum ^= quint8(c);
    return "$" + body + "*" + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper() + "\r\n";
}

// Degrees and minutes with six decimals of a minute: every position given to seven decimals of a
// degree (about a centimetre) travels exactly, and the reader gets back the figure it was given.
QByteArray nmeaAngle(double value, bool latitude)
{
    constexpr qint64 kMicroMinutesPerDegree = 60LL * 1000000;
    // Rounding the whole angle before splitting it keeps the minutes below 60. For example, 30.508
    // becomes 1830480000 micro-minutes, which is 30 degrees and 30480000, written "3030.480000,N".
    // The sign survives only as the hemisphere letter.
    const qint64 total = std::llround(std::fabs(value) * double(kMicroMinutesPerDegree));
    const qint64 degrees = total / kMicroMinutesPerDegree;
    const qint64 micro = total % kMicroMinutesPerDegree;
    const QByteArray deg = QByteArray::number(degrees).rightJustified(latitude ? 2 : 3, '0');
    const QByteArray min = QByteArray::number(micro / 1000000).rightJustified(2, '0') + "."
        + QByteArray::number(micro % 1000000).rightJustified(6, '0');
    const char hemi = latitude ? (value >= 0 ? 'N' : 'S') : (value >= 0 ? 'E' : 'W');
    return deg + min + "," + hemi;
}
} // namespace

PositionFeed::PositionFeed(QObject* parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = m_server->nextPendingConnection()) {
            m_clients.append(s);
            connect(s, &QTcpSocket::disconnected, this, [this, s] {
                m_clients.removeOne(s);
                // Deletion is deferred because the socket is still emitting this signal.
                s->deleteLater();
            });
            // A new client gets a position at once instead of waiting for the next tick.
            s->write(sentences(m_lat, m_lon, m_speed, m_course, QDateTime::currentDateTimeUtc()));
        }
    });
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &PositionFeed::tick);
}

PositionFeed::~PositionFeed() = default;

quint16 PositionFeed::listen(quint16 port)
{
    if (!m_server->listen(QHostAddress::LocalHost, port)) return 0;
    m_port = m_server->serverPort();
    m_timer.start();
    return m_port;
}

void PositionFeed::setPosition(double latitude, double longitude)
{
    m_walk.clear();
    m_lat = latitude;
    m_lon = longitude;
    m_speed = 0;
}

void PositionFeed::walk(const QList<QPair<double, double>>& points, double speed)
{
    // An empty list leaves the current walk running. Otherwise the position jumps to the first
    // point, and the rest become the targets.
    if (points.isEmpty()) return;
    m_walkSpeed = speed > 0 ? speed : 1.4;
    m_walk = points;
    m_lat = points.first().first;
    m_lon = points.first().second;
    m_walk.removeFirst();
}

void PositionFeed::dropClients()
{
    // abort() can emit disconnected at once, and that handler edits m_clients, so the loop runs
    // over a copy.
    const auto clients = m_clients;
    for (QTcpSocket* s : clients) s->abort();
}

void PositionFeed::tick()
{
    // One second of walking towards the next point.
    double budget = m_walk.isEmpty() ? 0 : m_walkSpeed;
    m_speed = budget;
    // The budget is in metres and may span several points. With 1.4 and points 1 m and then 4 m
    // further on, the first is reached and the remaining 0.4 covers a tenth of the second leg.
    while (budget > 0 && !m_walk.isEmpty()) {
        const auto [lat, lon] = m_walk.first();
        const double d = metres(m_lat, m_lon, lat, lon);
        // A repeated point has no direction, so the last course is kept.
        if (d > 0) {
            const double y = std::sin((lon - m_lon) * kPi / 180) * std::cos(lat * kPi / 180);
            const double x = std::cos(m_lat * kPi / 180) * std::sin(lat * kPi / 180)
                - std::sin(m_lat * kPi / 180) * std::cos(lat * kPi / 180) * std::cos((lon - m_lon) * kPi / 180);
            // atan2 gives -180 to 180; a bearing of -90 becomes 270.
            m_course = std::fmod(std::atan2(y, x) * 180 / kPi + 360, 360);
        }
        if (d <= budget) {
            m_lat = lat;
            m_lon = lon;
            budget -= d;
            m_walk.removeFirst();
        } else {
            const double f = budget / d;
            m_lat += (lat - m_lat) * f;
            m_lon += (lon - m_lon) * f;
            budget = 0;
        }
    }
    const QByteArray data = sentences(m_lat, m_lon, m_speed, m_course, QDateTime::currentDateTimeUtc());
    for (QTcpSocket* s : std::as_const(m_clients)) s->write(data);
}

QByteArray PositionFeed::sentences(double latitude, double longitude, double speedMps, double course, const QDateTime& utc)
{
    // Cutting to nine characters leaves hundredths of a second: "123456.789" becomes "123456.78".
    const QByteArray time = utc.toString(QStringLiteral("HHmmss.zzz")).left(9).toLatin1();
    const QByteArray date = utc.toString(QStringLiteral("ddMMyy")).toLatin1();
    const QByteArray lat = nmeaAngle(latitude, true), lon = nmeaAngle(longitude, false);
    const QByteArray gga = "GPGGA," + time + "," + lat + "," + lon + ",1,08,0.9,35.0,M,-10.0,M,,";
    const QByteArray knots = QByteArray::number(speedMps * 1.943844, 'f', 1);
    const QByteArray rmc = "GPRMC," + time + ",A," + lat + "," + lon + "," + knots + "," + QByteArray::number(course, 'f', 1) + ","
        + date + ",,,A";
    return withChecksum(gga) + withChecksum(rmc);
}

bool PositionFeed::parsePoint(const QString& text, double& latitude, double& longitude)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2) return false;
    bool ok1 = false, ok2 = false;
    latitude = parts[0].trimmed().toDouble(&ok1);
    longitude = parts[1].trimmed().toDouble(&ok2);
    return ok1 && ok2 && std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90 && std::fabs(longitude) <= 180;
}

#include "moc_PositionFeed.cpp"
