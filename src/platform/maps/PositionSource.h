#pragma once
// The one process-wide source of the device's position, read by the map view, the single
// location request and the route guidance. What it reads is a setting of the installation:
//
//   devserver[:HOST:PORT]  NMEA sentences streamed by the development server (default
//                          127.0.0.1:8868), read by Qt's NMEA source in real-time mode; the
//                          stream is opened again when it drops
//   nmea:PATH              a recorded NMEA file replayed by Qt's NMEA source (simulation mode)
//   fixed:LAT,LON          one position, repeated every second
//   system                 Qt's default position source (a desktop location service)
//   none                   never a fix
//   denied                 location refused by the user
//   scripted               nothing of its own: a test hands it fixes and errors (PositionScript)
//
//   PositionSource& source = PositionSource::shared();
//   connect(&source, &PositionSource::positionUpdated, this, [](const MapLocation& l) { ... });
//   source.startUpdating();
// Signals come on the GUI thread.
#include "platform/maps/MapTypes.h"
#include "platform/maps/PositionSourceSetting.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <optional>

class QGeoPositionInfo;
class QGeoPositionInfoSource;
class QTcpSocket;

class PositionSource : public QObject {
    Q_OBJECT
public:
    using Kind = PositionSourceSetting::Kind;

    static PositionSource& shared();
    static QString defaultSpec() { return QStringLiteral("devserver"); }
    // Without a fix for this long, readers hear "no fix" (again every period) and keep waiting.
    static constexpr int kNoFixPeriodMs = 10000;
    void setNoFixPeriodMs(int ms) { m_noFixTimer.setInterval(ms); }
    // True when `spec` names a source (see above).
    static bool isValidSpec(const QString& spec);

    // Chooses the source; an unknown spec is refused (false) and changes nothing. A running
    // source is restarted on the new one.
    bool configure(const QString& spec);
    QString spec() const { return m_spec; }
    Kind kind() const { return m_kind; }

    // Updates run from the first start until the process ends (or stopUpdating()).
    void startUpdating();
    void stopUpdating();
    bool isUpdating() const { return m_running; }
    bool isDenied() const { return m_kind == Kind::Denied; }

    // The last fix, if any came since the source was configured. Its timestamp is the moment
    // it came, on the app's clock (PlatformClock).
    std::optional<MapLocation> lastLocation() const { return m_last; }
    // The last fix when it came less than `maxAgeMs` ago in real time: its age runs on a
    // monotonic timer, so a demo clock set or moved meanwhile neither keeps it fresh nor ages it.
    std::optional<MapLocation> recentLocation(qint64 maxAgeMs) const;

    // Scripted source: hands a fix or an error to every reader as if the source had sent it.
    void deliverLocation(const MapLocation& location);
    void deliverError(const MapError& error);

signals:
    void positionUpdated(const MapLocation& location);
    void positionFailed(const MapError& error);

private:
    PositionSource();
    void startBackend();
    void tickFixed();
    void stopBackend();
    void connectStream();
    void attachQtSource(QGeoPositionInfoSource* source);
    void fromQt(const QGeoPositionInfo& info);

    QString m_spec = defaultSpec();
    Kind m_kind = Kind::Devserver;
    QString m_host = QStringLiteral("127.0.0.1");
    quint16 m_port = 8868;
    QString m_path;
    MapCoordinate m_fixed;
    bool m_running = false;
    std::optional<MapLocation> m_last;
    QElapsedTimer m_sinceLast;   // since m_last came
    QPointer<QGeoPositionInfoSource> m_qtSource;
    QPointer<QTcpSocket> m_socket;
    QTimer m_fixedTimer;
    QTimer m_reconnectTimer;
    QTimer m_noFixTimer;
};

// Plays fixes, delays, a "no fix" time-out and refusal into the shared source, for tests and
// demos: configures the source as "scripted" and delivers each step in turn.
//
//   PositionScript script;
//   script.fix({30.508, 114.416}).wait(500).fix({30.509, 114.416}).refuse();
//   script.start();
class PositionScript : public QObject {
    Q_OBJECT
public:
    explicit PositionScript(QObject* parent = nullptr);
    PositionScript& fix(const MapCoordinate& c, double accuracy = 10);
    PositionScript& wait(int ms);
    PositionScript& noFix();      // an error "no fix" (the source keeps trying)
    PositionScript& refuse();     // location denied
    // Walks the line from its first to its last point, one fix every `intervalMs` at `stepMeters`.
    PositionScript& walk(const QList<MapCoordinate>& line, double stepMeters, int intervalMs);
    void start();
    bool finished() const { return m_next >= m_steps.size(); }

signals:
    void done();

private:
    void runNext();
    struct Step {
        int waitMs = 0;
        std::optional<MapLocation> fix;
        std::optional<MapError> error;
    };
    QList<Step> m_steps;
    qsizetype m_next = 0;
};
