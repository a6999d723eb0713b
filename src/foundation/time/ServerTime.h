#pragma once
// The server's time texts ("yyyy-MM-dd HH:mm:ss", in the device's time zone), read and written
// in one place. A text that is missing, empty or not in that form reads as an invalid moment
// and writes as empty text, never as a made-up time.
//
//   ServerTime::read(row.beginTime)                       // a QDateTime, invalid when unreadable
//   ServerTime::text(row.beginTime, "MM-dd HH:mm")        // "03-02 08:00", or ""
//   ServerTime::minute(row.crtTime)                       // "2026-03-02 08:00", or ""
//   begin <= ServerTime::second(AppClock::now())           // "now" against a window's bound
#include <QDateTime>
#include <QString>
#include <optional>

namespace ServerTime {
inline const QString kFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QDateTime read(const std::optional<QString>& text);
// The moment written in `format`; "" when the text does not read.
QString text(const std::optional<QString>& text, const QString& format);
// "yyyy-MM-dd HH:mm": the seconds dropped.
QString minute(const std::optional<QString>& text);
// "HH:mm".
QString clock(const std::optional<QString>& text);
// A moment as the server's times count it: to the whole second, the milliseconds dropped. A sign
// window compares "now" with its whole-second bounds at this grain, so a window that ends at
// 08:10:00 still holds 08:10:00.700, and one open strictly after 08:00:00 does not yet hold
// 08:00:00.300. An invalid moment stays invalid.
QDateTime second(const QDateTime& moment);

// The demo clock option's text as the app and the development server take it (--clock):
// "yyyy-MM-dd HH:mm" or "yyyy-MM-dd HH:mm:ss", local time; invalid when it does not read.
QDateTime readClockOption(const QString& text);
} // namespace ServerTime
