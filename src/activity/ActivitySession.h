#pragma once
// The session values the activity screens send with their requests, read anew for every request;
// none when the session lacks them.
#include <QtGlobal>
#include <optional>

namespace ActivitySession {
std::optional<qint64> stdId();
std::optional<qint64> userId();
std::optional<qint64> termId();
} // namespace ActivitySession
