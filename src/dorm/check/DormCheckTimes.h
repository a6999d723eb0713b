#pragma once
// The times of the dormitory checks as the student's screens read and show them. The server
// sends "yyyy-MM-dd HH:mm:ss", read in the device's time zone; the cards show "yyyy-MM-dd HH:mm".
//
//   label->setText(DormCheckTimes::shown(check.crtTime));               // "" when unreadable
//   if (DormCheckTimes::windowOpen(check.beginTime, check.endTime, AppClock::now())) ...
#include <QDateTime>
#include <QString>
#include <optional>

namespace DormCheckTimes {
inline const QString kServerFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
inline const QString kShownFormat = QStringLiteral("yyyy-MM-dd HH:mm");

// The time of a server text in the device's time zone; invalid when missing or not in the format.
QDateTime parse(const std::optional<QString>& text);
// The shown form, or "" for a time that does not read.
QString shown(const std::optional<QString>& text);
// The sign window is open strictly after its begin and strictly before its end; a bound that
// does not read keeps it closed.
bool windowOpen(const std::optional<QString>& beginTime, const std::optional<QString>& endTime, const QDateTime& now);
} // namespace DormCheckTimes
