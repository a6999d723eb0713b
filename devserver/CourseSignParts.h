#pragma once
// What the student's and the teacher's sides of the course sign world share: the service paths,
// the time format, the refusal codes, the state names and icons.
#include "devserver/DevServer.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>


namespace courseparts {
inline const QString kWorldService = QStringLiteral("velmora-webapp/app/service/");
inline const QString kWorldUpload = QStringLiteral("velmora-webapp/app/upload/image/");
inline const QString kWorldTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Codes of the world's refusals (never 200, 401 or 403).
inline constexpr qint64 kWorldRefused = 5001;
inline constexpr qint64 kWorldNotInWindow = 5002;
inline constexpr qint64 kWorldBadRequest = 5003;

inline DevReply worldNotYours() { return DevReply::failure(kWorldRefused, QStringLiteral("无权操作他人的签到")); }

inline QString worldTime(const QDate& day, const QTime& time) { return QDateTime(day, time).toString(kWorldTimeFormat); }
inline QString worldTime(const QDateTime& t) { return t.toString(kWorldTimeFormat); }

// The deal state icons, our drawings under static/coursesign/ (relative: the client resolves
// them against the server it talks to).
inline QString worldDealIcon(qint64 dealStatusId)
{
    return dealStatusId == 1 ? QStringLiteral("static/coursesign/deal_signed.png")
                             : QStringLiteral("static/coursesign/deal_unsigned.png");
}

// The state names of the shared codes.
inline QString worldStatusName(qint64 code)
{
    switch (code) {
    case 0: return QStringLiteral("未签到");
    case 1: return QStringLiteral("已签到");
    case 2: return QStringLiteral("迟到");
    case 3: return QStringLiteral("早退");
    default: return QStringLiteral("请假");
    }
}

// Whether the plan's lesson has begun by `now`: a lesson not begun is in no count (nobody is
// late for it or missing from it yet).
inline bool worldBegun(const QJsonObject& plan, const QDateTime& now)
{
    const QDateTime begin = QDateTime::fromString(plan.value(QStringLiteral("beginTime")).toString(), kWorldTimeFormat);
    return begin.isValid() && begin <= now;
}
} // namespace courseparts
