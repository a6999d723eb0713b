/*
 * Takes position fixes from one backend at a time, chosen by a spec string, and passes them on
 * through a single pair of signals. Whatever the backend, a fix ends in deliverLocation and a
 * failure in deliverError. configure swaps the backend and keeps the running state, while
 * startUpdating and stopUpdating change that state. The timers, the socket and the Qt source
 * belong to the current backend and are all shut down by stopBackend before another starts.
 * PositionScript plays a prepared list of fixes, waits and errors into the same shared source.
 */
#include "PositionSource.h"

#include "platform/maps/MapGeometry.h"
#include "platform/time/PlatformClock.h"

#include <QFile>
#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QNmeaPositionInfoSource>
#include <QRegularExpression>
#include <QTcpSocket>

#include <cmath>

namespace {
// Receivers and NMEA sentences give degrees and minutes; turned into degrees they carry stray
// binary digits (24.984 minutes read back as 114.41640000000001°). A tenth of a microdegree
// (about a centimetre) is finer than any fix, so a coordinate rounded to it is the figure the
// source meant and reads in its shortest form.
double toFixPrecision(double degrees)
{
    constexpr double kSteps = 1e7;
    const double rounded = std::round(degrees * kSteps) / kSteps;
    // A value that is not finite goes back unchanged and is left to the validity test in fromQt.
    return std::isfinite(rounded) ? rounded : degrees;
}

// A fix's time is the moment it comes, on the app's clock: the time an NMEA sentence or a
// recording carries is the machine's or the recording's, not the demo clock the app reads.
QDateTime fixTime() { return PlatformClock::now().toUTC(); }
} // namespace

PositionSource& PositionSource::shared()
{
    static PositionSource* source = new PositionSource();   // lives until the process ends
    return *source;
}

PositionSource::PositionSource()
{
    // Registered so that both types can travel through queued connections.
    qRegisterMetaType<MapLocation>();
    qRegisterMetaType<MapError>();
    m_fixedTimer.setInterval(1000);
    connect(&m_fixedTimer, &QTimer::timeout, this, &PositionSource::tickFixed);
    m_reconnectTimer.setInterval(1000);
    // One attempt per lost connection; the next is armed only when that one fails too.
    m_reconnectTimer.setSingleShot(true);
    connect(&m_reconnectTimer, &QTimer::timeout, this, [this] { connectStream(); });
    m_noFixTimer.setInterval(kNoFixPeriodMs);
    // This timer repeats, so the error is sent again after every period without a fix until one
    // arrives or the backend stops.
    connect(&m_noFixTimer, &QTimer::timeout, this, [this] {
        deliverError({MapError::LocationUnknown, QStringLiteral("定位失败")});
    });
}

void PositionSource::tickFixed()
{
    MapLocation l;
    l.coordinate = m_fixed;
    l.horizontalAccuracy = 5;
    l.timestamp = fixTime();
    deliverLocation(l);
}

bool PositionSource::isValidSpec(const QString& spec) { return PositionSourceSetting::parse(spec).has_value(); }

bool PositionSource::configure(const QString& spec)
{
    // Parsed before anything is touched, so a bad spec leaves the current source running as it
    // was.
    const auto parsed = PositionSourceSetting::parse(spec);
    if (!parsed) {
        return false;
    }
    const bool wasRunning = m_running;
    stopBackend();
    m_spec = spec.trimmed();
    m_kind = parsed->kind;
    m_host = parsed->host;
    m_port = parsed->port;
    m_path = parsed->path;
    m_fixed = {parsed->latitude, parsed->longitude};
    // The last fix came from the old source, so recentLocation must not answer with it any more.
    m_last.reset();
    m_sinceLast.invalidate();
    if (wasRunning) {
        startBackend();
    }
    return true;
}

void PositionSource::startUpdating()
{
    if (m_running) {
        // A refusal is told to every new reader.
        if (m_kind == Kind::Denied) {
            // Sent from the event loop, so the caller can return and connect to the signal first.
            QTimer::singleShot(0, this, [this] { deliverError({MapError::LocationDenied, QStringLiteral("定位权限被拒绝")}); });
        }
        return;
    }
    m_running = true;
    startBackend();
}

// Running is a flag, not a count, so one call stops the updates for every reader. The last fix is
// kept, and recentLocation may still return it until it is too old.
void PositionSource::stopUpdating()
{
    stopBackend();
    m_running = false;
}

void PositionSource::startBackend()
{
    // A test's script speaks for itself; a refusal is not a missing fix.
    if (m_kind != Kind::Scripted && m_kind != Kind::Denied) {
        m_noFixTimer.start();
    }
    switch (m_kind) {
    case Kind::Devserver:
        connectStream();
        break;
    case Kind::NmeaFile: {
        auto* file = new QFile(m_path);
        if (!file->open(QIODevice::ReadOnly)) {
            qWarning("position: cannot read the NMEA file");
            delete file;
            // The no-fix timer is already running, so readers still hear of the failure as a
            // missing position. The same holds when there is no system source.
            return;
        }
        auto* source = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode, this);
        // The file must stay open as long as the source reads it, so the source owns it and both
        // are deleted together.
        file->setParent(source);
        source->setDevice(file);
        attachQtSource(source);
        break;
    }
    case Kind::Fixed:
        m_fixedTimer.start();
        // Gives the first fix at once and not after a full second. The timer is checked because
        // the source may have been stopped before this runs.
        QTimer::singleShot(0, this, [this] {
            if (m_fixedTimer.isActive()) tickFixed();
        });
        break;
    case Kind::System: {
        QGeoPositionInfoSource* source = QGeoPositionInfoSource::createDefaultSource(this);
        if (!source) {
            qWarning("position: no system position source");
            return;
        }
        attachQtSource(source);
        break;
    }
    case Kind::Denied:
        QTimer::singleShot(0, this, [this] { deliverError({MapError::LocationDenied, QStringLiteral("定位权限被拒绝")}); });
        break;
    case Kind::None:
    case Kind::Scripted:
        break;
    }
}

void PositionSource::stopBackend()
{
    m_noFixTimer.stop();
    m_fixedTimer.stop();
    m_reconnectTimer.stop();
    if (m_qtSource) {
        m_qtSource->stopUpdates();
        m_qtSource->deleteLater();
    }
    if (m_socket) {
        // Disconnected before abort, which can emit disconnected. The retry handler would
        // otherwise run while m_running is still true and arm the reconnect timer just stopped.
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
    }
}

void PositionSource::connectStream()
{
    if (m_kind != Kind::Devserver || !m_running) {
        return;
    }
    if (m_qtSource) {
        m_qtSource->deleteLater();
    }
    auto* socket = new QTcpSocket(this);
    m_socket = socket;
    connect(socket, &QTcpSocket::connected, this, [this, socket] {
        // Qt's NMEA source takes its device once: a new source for every connection.
        auto* source = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::RealTimeMode, socket);
        source->setDevice(socket);
        attachQtSource(source);
    });
    auto retry = [this, socket] {
        // One loss can raise both errorOccurred and disconnected. The first call clears m_socket,
        // so the second ends here, as does a late signal from a replaced socket.
        if (m_socket != socket) return;
        socket->deleteLater();
        m_socket = nullptr;
        if (m_running && m_kind == Kind::Devserver) m_reconnectTimer.start();
    };
    connect(socket, &QTcpSocket::disconnected, this, retry);
    connect(socket, &QTcpSocket::errorOccurred, this, retry);
    socket->connectToHost(m_host, m_port);
}

void PositionSource::attachQtSource(QGeoPositionInfoSource* source)
{
    m_qtSource = source;
    source->setUpdateInterval(1000);
    connect(source, &QGeoPositionInfoSource::positionUpdated, this, &PositionSource::fromQt);
    connect(source, &QGeoPositionInfoSource::errorOccurred, this, [this](QGeoPositionInfoSource::Error e) {
        if (e == QGeoPositionInfoSource::AccessError) {
            deliverError({MapError::LocationDenied, QStringLiteral("定位权限被拒绝")});
        }
        // Other errors (a closed stream, an update time-out) leave the last position in place.
    });
    // Started only after the signals are connected, so that no early update or error is missed.
    source->startUpdates();
}

void PositionSource::fromQt(const QGeoPositionInfo& info)
{
    const QGeoCoordinate c = info.coordinate();
    MapLocation l;
    l.coordinate = {toFixPrecision(c.latitude()), toFixPrecision(c.longitude())};
    if (!l.coordinate.isValid()) {
        return;
    }
    l.altitude = c.type() == QGeoCoordinate::Coordinate3D ? c.altitude() : 0;
    // -1 stands for a value the source did not give, here and for speed and course. The map draws
    // an accuracy circle only above 0, so such a fix gets none.
    l.horizontalAccuracy = info.hasAttribute(QGeoPositionInfo::HorizontalAccuracy)
        ? info.attribute(QGeoPositionInfo::HorizontalAccuracy) : -1;
    l.speed = info.hasAttribute(QGeoPositionInfo::GroundSpeed) ? info.attribute(QGeoPositionInfo::GroundSpeed) : -1;
    l.course = info.hasAttribute(QGeoPositionInfo::Direction) ? info.attribute(QGeoPositionInfo::Direction) : -1;
    l.timestamp = fixTime();
    deliverLocation(l);
}

void PositionSource::deliverLocation(const MapLocation& location)
{
    if (!location.coordinate.isValid()) {
        return;
    }
    // Stored before the signal goes out, so a slot that asks recentLocation already gets this fix.
    m_last = location;
    m_sinceLast.start();
    // Starting an active timer begins its period anew. It is not started when inactive, since
    // scripted and refused sources run without it.
    if (m_noFixTimer.isActive()) m_noFixTimer.start();
    emit positionUpdated(location);
}

std::optional<MapLocation> PositionSource::recentLocation(qint64 maxAgeMs) const
{
    // Age is counted by elapsed time since delivery, not from the fix's timestamp, which follows
    // the app's clock. The limit itself is too old: with 5000 a fix is returned up to 4999 ms.
    if (!m_last || !m_sinceLast.isValid() || m_sinceLast.elapsed() >= maxAgeMs) return std::nullopt;
    return m_last;
}

void PositionSource::deliverError(const MapError& error) { emit positionFailed(error); }

// ---------------------------------------------------------------------------------------------

PositionScript::PositionScript(QObject* parent) : QObject(parent) {}

PositionScript& PositionScript::fix(const MapCoordinate& c, double accuracy)
{
    MapLocation l;
    l.coordinate = c;
    l.horizontalAccuracy = accuracy;
    Step s;
    s.fix = l;
    m_steps.append(s);
    return *this;
}

// A wait of zero or less adds a step that runNext passes over without a pause.
PositionScript& PositionScript::wait(int ms)
{
    Step s;
    s.waitMs = ms;
    m_steps.append(s);
    return *this;
}

PositionScript& PositionScript::noFix()
{
    Step s;
    s.error = MapError{MapError::LocationUnknown, QStringLiteral("定位失败")};
    m_steps.append(s);
    return *this;
}

PositionScript& PositionScript::refuse()
{
    Step s;
    s.error = MapError{MapError::LocationDenied, QStringLiteral("定位权限被拒绝")};
    m_steps.append(s);
    return *this;
}

// Each leg is cut into equal parts no longer than stepMeters, which must be above zero. A 25 m leg
// with steps of 10 gives n = 3, with fixes at one third, two thirds and the end, about 8.3 m
// apart. A repeated point has a leg of 0 and still gives one wait and one fix.
PositionScript& PositionScript::walk(const QList<MapCoordinate>& line, double stepMeters, int intervalMs)
{
    if (line.isEmpty()) return *this;
    fix(line.first());
    for (qsizetype i = 1; i < line.size(); ++i) {
        const double leg = MapGeometry::distanceOnEllipsoid(line[i - 1], line[i]);
        const int n = std::max(1, int(std::ceil(leg / stepMeters)));
        for (int k = 1; k <= n; ++k) {
            wait(intervalMs);
            fix(MapGeometry::interpolate(line[i - 1], line[i], double(k) / n));
        }
    }
    return *this;
}

void PositionScript::start()
{
    PositionSource& source = PositionSource::shared();
    if (source.kind() != PositionSource::Kind::Scripted) {
        // Switched before updates start, so that no other backend is launched. A source already
        // scripted is left alone and keeps its last fix.
        source.configure(QStringLiteral("scripted"));
    }
    source.startUpdating();
    m_next = 0;
    // The first step waits for the event loop, so the caller can still connect to done.
    QTimer::singleShot(0, this, &PositionScript::runNext);
}

void PositionScript::runNext()
{
    while (m_next < m_steps.size()) {
        // Copied, and m_next moved on, before anything is delivered: the slots run inside the
        // delivery and may add steps to the list.
        const Step s = m_steps.at(m_next++);
        if (s.waitMs > 0) {
            QTimer::singleShot(s.waitMs, this, &PositionScript::runNext);
            // The timer calls runNext again, which carries on at m_next. Steps without a wait
            // between them are delivered in one go.
            return;
        }
        if (s.fix) {
            MapLocation l = *s.fix;
            l.timestamp = fixTime();
            PositionSource::shared().deliverLocation(l);
        } else if (s.error) {
            PositionSource::shared().deliverError(*s.error);
        }
    }
    // Reached once the list is used up, also straight away for an empty script.
    emit done();
}

#include "moc_PositionSource.cpp"
