/*
 * Reads the text of a position source setting into a small value: the kind of source plus the
 * host, port, path or coordinates that kind needs. The trimmed text is matched against the bare
 * words first and then against the prefixed forms, with letter case counting throughout. Text that
 * fits no form, or whose details are out of range, gives nullopt, so a caller gets no half-filled
 * value.
 */
#pragma once
// The grammar of a position source setting (see PositionSource), header-only so that the
// settings layer can check a value without linking the maps kit.
#include <QString>
#include <QStringList>
#include <cmath>
#include <optional>

struct PositionSourceSetting {
    enum class Kind { Devserver, NmeaFile, Fixed, System, None, Denied, Scripted };
    Kind kind = Kind::Devserver;
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 8868;
    QString path;
    double latitude = 0;
    double longitude = 0;

    static std::optional<PositionSourceSetting> parse(const QString& raw)
    {
        const QString spec = raw.trimmed();
        PositionSourceSetting p;
        if (spec == QLatin1String("devserver")) return p;
        if (spec == QLatin1String("system")) return p.with(Kind::System);
        if (spec == QLatin1String("none")) return p.with(Kind::None);
        if (spec == QLatin1String("denied")) return p.with(Kind::Denied);
        if (spec == QLatin1String("scripted")) return p.with(Kind::Scripted);
        if (spec.startsWith(QLatin1String("devserver:"))) {
            // The last colon separates the port. In "devserver:host:9000" it sits at 14, giving
            // host "host" and port 9000. In "devserver:9000" it sits at 9, and mid() with length
            // -1 would return "9000" as the host, so the colon <= 10 test is what refuses it.
            const qsizetype colon = spec.lastIndexOf(QLatin1Char(':'));
            bool ok = false;
            const uint port = spec.mid(colon + 1).toUInt(&ok);
            p.host = spec.mid(10, colon - 10);
            if (!ok || port == 0 || port > 65535 || p.host.isEmpty() || colon <= 10) return std::nullopt;
            p.port = quint16(port);
            return p;
        }
        if (spec.startsWith(QLatin1String("nmea:")) && spec.size() > 5) {
            p.kind = Kind::NmeaFile;
            p.path = spec.mid(5);
            return p;
        }
        if (spec.startsWith(QLatin1String("fixed:"))) {
            const QStringList parts = spec.mid(6).split(QLatin1Char(','));
            bool okLat = false, okLon = false;
            if (parts.size() != 2) return std::nullopt;
            p.kind = Kind::Fixed;
            p.latitude = parts[0].trimmed().toDouble(&okLat);
            p.longitude = parts[1].trimmed().toDouble(&okLon);
            if (!okLat || !okLon || !std::isfinite(p.latitude) || !std::isfinite(p.longitude) || std::fabs(p.latitude) > 90
                || std::fabs(p.longitude) > 180) {
                return std::nullopt;
            }
            return p;
        }
        return std::nullopt;
    }

private:
    PositionSourceSetting with(Kind k) const
    {
        PositionSourceSetting p = *this;
        p.kind = k;
        return p;
    }
};
