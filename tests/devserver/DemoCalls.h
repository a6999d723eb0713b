#pragma once
// A call to a devserver as the app makes it, for one user's session: the reply's data, or the
// refusal's code and message. The world tests read the demo school through it.
//
//   const Got user = callOn(school, 10001, kService + "imCommonService/getUserWholeInfo", {{"userId", 10001}});
//   if (user.ok) user.data.value("userWholeInfo") ...
#include "support/TestSupport.h"

#include "devserver/CourseSignParts.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoSchool.h"
#include "devserver/DemoData.h"
#include "devserver/DevServer.h"
#include "foundation/net/ServiceCall.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QTime>

#include <algorithm>

#include <memory>

namespace demoworld {

inline const QString kService = QStringLiteral("velmora-webapp/app/service/");
inline const QString kDorm = kService + QStringLiteral("SignDormitoryService/");
inline const QString kDormUpload = QStringLiteral("velmora-webapp/app/upload/image/signDormitoryUploadService");
inline const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// One call's outcome: the reply's data, or the refusal's code.
struct Got {
    bool ok = false;
    qint64 code = 0;
    QString message;
    QJsonObject data;
};

// A moment of a reply, read as QDateTime::fromString reads kTimeFormat (the walks read thousands).
inline QDateTime timeOf(const QJsonValue& v) { return courseparts::worldParse(v.toString()); }

inline Got callOn(DevServer& on, qint64 userId, const QString& path, const QJsonObject& params,
                  const QList<QByteArray>& files = {})
{
    AppConfig::instance().setBaseUrl(on.baseUrl());
    NSUserDefaultUtil::storeOSKToken(on.openSession(userId));
    Got g;
    bool done = false;
    const auto ok = [&](const QString& data) {
        g.ok = true;
        g.data = QJsonDocument::fromJson(data.toUtf8()).object();
        done = true;
    };
    const auto fail = [&](qint64 code, const QString& message) {
        g.code = code;
        g.message = message;
        done = true;
    };
    if (files.isEmpty()) {
        ServiceCall::post(path, params, true, ok, fail);
    } else {
        ServiceCall::upload(path, params, files, ok, fail);
    }
    TestSupport::waitFor([&] { return done; });
    return g;
}

// The list under `key` of a service route's reply (empty, with a warning, when refused).
inline QJsonArray listOn(DevServer& on, qint64 userId, const QString& path, const QJsonObject& params, const char* key)
{
    const Got got = callOn(on, userId, kService + path, params);
    if (!got.ok) qWarning() << path << got.code << got.message;
    return got.data.value(QLatin1String(key)).toArray();
}

// The right answers to the questions a sign route served, as the routes take them back: `find`
// gives the question of an id (a world's question(), or ActivityWorld::question).
template <typename Find>
QJsonArray rightAnswers(const QJsonObject& served, const Find& find)
{
    QJsonArray answers;
    for (const QJsonValue& v : served.value("questionList").toArray()) {
        const qint64 id = v.toObject().value("questionId").toInteger();
        // The question held by name: a loop over a member of the returned optional would read it
        // after the optional is gone.
        const auto q = find(id);
        QStringList right;
        if (q) {
            for (qint64 option : q->right) right << QString::number(option);
        }
        answers.append(QJsonObject{{"questionId", id}, {"answer", right.join(QLatin1Char(','))}});
    }
    return answers;
}

// Whether a leave request from `begin` to `end` holds the half day of the moment `at` (a lesson
// by its begin), as the leave form names half days: 上午 the hours before 12:00, 下午 the rest; a begin at 12:30:00 is the
// 下午's, an end at 12:30:00 the 上午's. Written out here from the form's words, not asked of the
// server's rule, so that a test can find the two apart.
inline bool leaveHolds(const QDateTime& begin, const QDateTime& end, const QDateTime& at)
{
    const auto half = [](const QDate& d, bool afternoon) { return 2 * d.toJulianDay() + (afternoon ? 1 : 0); };
    const qint64 first = half(begin.date(), begin.time() >= QTime(12, 0));
    const qint64 last = half(end.date(), end.time() > QTime(12, 30));
    const qint64 asked = half(at.date(), at.time() >= QTime(12, 0));
    return first <= asked && asked <= std::max(first, last);
}

// Starts of the demo on demo days of every kind of weekday, in both terms, in and just after a
// week that would have no lessons (week 9 of the first term begins 2026-11-02), at night, noon and
// late evening: a row's name and its start.
inline QList<QPair<QString, QDateTime>> demoStartsOfEveryKind()
{
    const struct {
        const char* name;
        QDate day;
    } days[] = {
        {"a Monday", QDate(2026, 12, 14)},
        {"a Wednesday of week 9", QDate(2026, 11, 4)},
        {"a Saturday two weeks after week 9", QDate(2026, 11, 21)},
        {"a Sunday of the second term", QDate(2027, 3, 28)},
    };
    QList<QPair<QString, QDateTime>> starts;
    for (const auto& d : days) {
        for (const QTime& hour : {QTime(2, 0), QTime(12, 0), QTime(23, 50)})
            starts.append({QStringLiteral("%1, %2").arg(QLatin1String(d.name), hour.toString(QStringLiteral("HH:mm"))), QDateTime(d.day, hour)});
    }
    return starts;
}

// `at` seeded as the devserver program seeds the demo school, with its clock at `start`.
// Every including test defines SA_DEVSERVER_FIXTURES.
inline bool seedAt(DevServer& at, const QDateTime& start, QString* error = nullptr)
{
    at.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
    at.clock().setNow(start);
    QString why;
    const bool seeded = DemoData::seed(at, &why);
    if (!seeded) qWarning() << why;
    if (error) *error = why;
    return seeded;
}

// A demo school of its own, started at `start` and listening.
inline std::unique_ptr<DevServer> startedAt(const QDateTime& start)
{
    auto demo = std::make_unique<DevServer>();
    seedAt(*demo, start);
    if (demo->listen() == 0) qWarning() << "no port";
    return demo;
}

// Files a request for the demo student as the leave form sends it and has the counselor decide
// it (2 agreed, 3 refused; 0: left waiting). The counselor's decision, or the filing's refusal.
inline Got askLeave(DevServer& demo, const QString& begin, const QString& end, qint64 decision)
{
    const Got filed = callOn(demo, DemoAccounts::kStudent, kService + "stdLeaveService/saveLeaveApplication",
                             {{"stdId", DemoAccounts::kStudentRecordId}, {"termId", DemoSchool::kTermId}, {"leaveType", 1}, {"beginTime", begin},
                              {"endTime", end}, {"leaveContent", QStringLiteral("家中有事")}});
    if (!filed.ok || decision == 0) return filed;
    const qint64 c = DemoAccounts::kCounselor;
    const QJsonArray waiting = callOn(demo, c, kService + "stdLeaveService/getLeaveApplicationWaiting",
                                      {{"userId", c}, {"pageNo", 1}, {"pageSize", 100}, {"queryPara", QJsonObject{{"termId", DemoSchool::kTermId}}}})
                                   .data.value("leaveApplicationWaitingPage").toObject().value("rows").toArray();
    for (const QJsonValue& v : waiting) {
        const QJsonObject row = v.toObject();
        if (row.value("stdId").toInteger() != DemoAccounts::kStudentRecordId || row.value("beginTime").toString() != begin || row.value("endTime").toString() != end) continue;
        return callOn(demo, c, kService + "stdLeaveService/dealStdLeaveApplication",
                      {{"leaveId", row.value("leaveId")}, {"leaveNoteId", row.value("curNoteId")}, {"dealStatus", decision}});
    }
    return Got{false, 0, QStringLiteral("the request is not waiting for the counselor"), {}};
}

} // namespace demoworld
