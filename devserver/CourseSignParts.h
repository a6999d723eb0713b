#pragma once
// What the student's and the teacher's sides of the course sign world and its reports share: the
// service paths, the time format, the refusal codes, the state names and icons, the six counts.
#include "devserver/DemoSchool.h"
#include "devserver/DevServer.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cmath>


namespace courseparts {
inline const QString kWorldService = QStringLiteral("velmora-webapp/app/service/");
inline const QString kWorldUpload = QStringLiteral("velmora-webapp/app/upload/image/");
inline const QString kWorldTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Codes of the world's refusals (never 200, 401 or 403).
inline constexpr qint64 kWorldRefused = 5001;
inline constexpr qint64 kWorldNotInWindow = 5002;
inline constexpr qint64 kWorldBadRequest = 5003;

inline DevReply worldNotYours() { return DevReply::failure(kWorldRefused, QStringLiteral("无权操作他人的签到")); }

// A moment in the world's format, as QDateTime::toString writes it, without the locale's general
// formatter: the world writes tens of thousands as it seeds.
inline QString worldTimeOfParts(const QDate& day, const QTime& time)
{
    const int parts[6] = {day.year(), day.month(), day.day(), time.hour(), time.minute(), time.second()};
    char16_t text[19] = {u'0', u'0', u'0', u'0', u'-', u'0', u'0', u'-', u'0', u'0', u' ',
                         u'0', u'0', u':', u'0', u'0', u':', u'0', u'0'};
    const int last[6] = {3, 6, 9, 12, 15, 18};   // each part's last digit
    for (int i = 0; i < 6; ++i) {
        int n = parts[i];
        for (int at = last[i]; n > 0; --at, n /= 10) text[at] = char16_t(u'0' + n % 10);
    }
    return QString(reinterpret_cast<const QChar*>(text), 19);
}
inline QString worldTime(const QDateTime& t)
{
    // The local time as the date-time holds it (a time in a daylight-saving gap moved on).
    const QDate day = t.date();
    if (!t.isValid() || day.year() < 1000 || day.year() > 9999) return t.toString(kWorldTimeFormat);
    return worldTimeOfParts(day, t.time());
}
inline QString worldTime(const QDate& day, const QTime& time) { return worldTime(QDateTime(day, time)); }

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

// The sign rate of `signedCount` of `due` in percent, rounded once, to the one decimal the
// screens show ("%.1f"): a rate rounded to two decimals first would show 7 of 13 (53.846...)
// as 53.9. As a number, or as its text ("53.8"); 0 with nothing due.
inline double worldSignRate(qint64 signedCount, qint64 due)
{
    return due ? std::round(1000.0 * double(signedCount) / double(due)) / 10.0 : 0.0;
}
inline QString worldSignRateText(qint64 signedCount, qint64 due)
{
    return QString::number(worldSignRate(signedCount, due), 'f', 1);
}

// A moment in the world's format ("2026-12-16 08:00:00"), read as QDateTime::fromString reads it
// with that format, without its general parser: the lists and sums read thousands of them per
// request. Anything but the plain format goes to that parser.
inline QDateTime worldParse(const QString& text)
{
    if (text.size() == 19 && text.at(4) == u'-' && text.at(7) == u'-' && text.at(10) == u' ' && text.at(13) == u':'
        && text.at(16) == u':') {
        int parts[6] = {0, 0, 0, 0, 0, 0};
        const int at[6] = {0, 5, 8, 11, 14, 17};
        bool digits = true;
        for (int i = 0; i < 6 && digits; ++i) {
            for (int k = 0; k < (i == 0 ? 4 : 2); ++k) {
                const char16_t c = text.at(at[i] + k).unicode();
                if (c < u'0' || c > u'9') {
                    digits = false;
                    break;
                }
                parts[i] = parts[i] * 10 + int(c - u'0');
            }
        }
        const QDate day(parts[0], parts[1], parts[2]);
        const QTime time(parts[3], parts[4], parts[5]);
        if (digits && day.isValid() && time.isValid()) return QDateTime(day, time);
    }
    return QDateTime::fromString(text, kWorldTimeFormat);
}

// Whether the plan's lesson has begun by `now`: a lesson not begun is in no count (nobody is
// late for it or missing from it yet).
inline bool worldBegun(const QJsonObject& plan, const QDateTime& now)
{
    const QDateTime begin = worldParse(plan.value(QStringLiteral("beginTime")).toString());
    return begin.isValid() && begin <= now;
}

// `into` with every key of `more` added, `more`'s value where both have one: a row's head and
// its counts.
inline QJsonObject worldWith(QJsonObject into, const QJsonObject& more)
{
    for (auto it = more.constBegin(); it != more.constEnd(); ++it) into[it.key()] = it.value();
    return into;
}

// How a route writes the six counts: the keys are the same everywhere, the forms of two values
// and the place of an unknown state are the route's.
struct WorldCountsForm {
    bool rateAsText = true;           // "signRate" as its text ("53.8"), else as a number
    bool dueAsText = false;           // "shouldSignCnt" as a text ("13"), else as a number
    bool otherStateAsLeave = false;   // a state outside 0-4 counts as 请假, else in none
};

// The six counts of a set of plans, one plan at a time, each of a lesson that has begun (the
// caller keeps to those): due (shouldSignCnt), 已签到 (signCnt), 迟到 (lateCnt), 早退 (earlyCnt),
// 请假 (leaveCnt) and 未签到 (unSignCnt), with the sign rate of signed ÷ due.
class WorldTally {
public:
    explicit WorldTally(WorldCountsForm form = {}) : m_form(form) {}
    void add(const QJsonObject& plan) { addState(plan.value(QStringLiteral("signStatus")).toInteger()); }
    // A plan whose state code is `code`.
    void addState(qint64 code)
    {
        ++m_due;
        if (code >= 0 && code <= 4) ++m_byState[code];
        else if (m_form.otherStateAsLeave) ++m_byState[4];
    }
    QJsonObject counts() const
    {
        const qint64* c = m_byState;
        QJsonObject o{{"signCnt", c[1]}, {"leaveCnt", c[4]}, {"lateCnt", c[2]}, {"earlyCnt", c[3]}, {"unSignCnt", c[0]}};
        o["shouldSignCnt"] = m_form.dueAsText ? QJsonValue(QString::number(m_due)) : QJsonValue(m_due);
        o["signRate"] = m_form.rateAsText ? QJsonValue(worldSignRateText(c[1], m_due)) : QJsonValue(worldSignRate(c[1], m_due));
        return o;
    }

private:
    WorldCountsForm m_form;
    qint64 m_due = 0;
    qint64 m_byState[5] = {0, 0, 0, 0, 0};   // by state code: 0 未签到, 1 已签到, 2 迟到, 3 早退, 4 请假
};

// The six counts of the plans whose lessons have begun by `now` (a lesson not begun counts in
// none).
inline QJsonObject worldCounts(const QList<QJsonObject>& plans, const QDateTime& now, WorldCountsForm form = {})
{
    WorldTally tally(form);
    for (const QJsonObject& p : plans) {
        if (worldBegun(p, now)) tally.add(p);
    }
    return tally.counts();
}
} // namespace courseparts
