#pragma once
// What the two sides of the dormitory check world share: the service's paths and time format,
// the refusal codes and the state names.
#include "devserver/DevServer.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace dormparts {
inline const QString kDormService = QStringLiteral("velmora-webapp/app/service/SignDormitoryService/");
inline const QString kDormUpload = QStringLiteral("velmora-webapp/app/upload/image/signDormitoryUploadService");
inline const QString kDormTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Codes of the world's refusals (never 200, 401 or 403).
inline constexpr qint64 kDormRefused = 5101;
inline constexpr qint64 kDormNotInWindow = 5102;
inline constexpr qint64 kDormBadRequest = 5103;

inline DevReply dormNotYours() { return DevReply::failure(kDormRefused, QStringLiteral("无权操作他人的查寝签到")); }

inline QString dormTime(const QDateTime& t) { return t.isValid() ? t.toString(kDormTimeFormat) : QString(); }

inline QString dormSignStatusName(qint64 code)
{
    switch (code) {
    case 0: return QStringLiteral("未签到");
    case 1: return QStringLiteral("已签到");
    case 2: return QStringLiteral("请假");
    default: return QStringLiteral("未知");
    }
}

inline QString dormCheckStatusName(qint64 code)
{
    switch (code) {
    case 0: return QStringLiteral("未开始");
    case 1: return QStringLiteral("签到中");
    default: return QStringLiteral("已结束");
    }
}

inline qint64 dormInt(const QJsonObject& params, const char* key)
{
    return qint64(params.value(QLatin1String(key)).toDouble(-1));
}

} // namespace dormparts
