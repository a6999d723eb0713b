// The devserver as one demo school, the second part: every demo notice is built from the live
// records for its receiver and opens what it names for that receiver, and the rights of the
// routes hold (a question set answered once and in time, an activity sign recorded once, a
// staff member's room counts cut as the plan is drawn, user text never taken for a picture).
#include "DemoCalls.h"

#include "devserver/ActivityWorld.h"
#include "devserver/ChatRelay.h"
#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoData.h"
#include "devserver/DemoNotices.h"
#include "devserver/DevServer.h"
#include "devserver/DormCheckWorld.h"
#include "devserver/EvaluationWorld.h"
#include "devserver/LeaveWorld.h"
#include "devserver/SignQuestions.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

#include <QScopeGuard>

#include <functional>
#include <map>
#include <memory>

namespace demoworld {

class TstDemoNotices : public QObject {
    Q_OBJECT
    ChatRelay relay;    // outlives the routes of the school that name it
    DevServer server;   // the accounts alone; each rights test installs the world it needs
    DevServer school;   // the whole demo, seeded and wired as the devserver program does it
    std::shared_ptr<LessonRegister> termRegister;   // the term the case reads, kept for it
    // The demo school started at other hours (by the start's text), each seeded as the program
    // seeds it; the school the notice checks read is `on()`.
    struct Started {
        ChatRelay relay;   // outlives the routes that name it
        DevServer server;
    };
    std::map<QString, std::unique_ptr<Started>> m_startedAt;
    DevServer* m_on = &school;
    DevServer& on() { return *m_on; }

    DevServer& startedAt(const QDateTime& start, const QDateTime& then)
    {
        const QString key = start.toString(Qt::ISODate) + QLatin1Char('>') + then.toString(Qt::ISODate);
        auto& demo = m_startedAt[key];
        if (!demo) {
            demo = std::make_unique<Started>();
            DevServer& at = demo->server;
            seedAt(at, start);
            if (at.listen() == 0 || demo->relay.listen() == 0) qWarning() << "no port";
            demo->relay.installRoutes(at);
            DemoData::attachRelay(at, demo->relay);
            at.clock().setNow(then);
        }
        return demo->server;
    }

    Got call(qint64 userId, const QString& path, const QJsonObject& params, const QList<QByteArray>& files = {})
    {
        return callOn(server, userId, path, params, files);
    }

    // A list of a route's reply, asked on the school as `user`.
    QJsonArray listOf(qint64 user, const QString& path, const QJsonObject& params, const char* key)
    {
        return callOn(on(), user, kService + path, params).data.value(QLatin1String(key)).toArray();
    }
    static QJsonObject rowWith(const QJsonArray& rows, const char* key, const QJsonValue& id)
    {
        for (const QJsonValue& v : rows) {
            if (v.toObject().value(QLatin1String(key)).toVariant().toLongLong() == id.toVariant().toLongLong()) return v.toObject();
        }
        return {};
    }

    // What is wrong with the notice for its receiver: a record it names that the receiver cannot
    // open, or that says otherwise; empty when nothing is.
    QString faultOf(const ChatNotice& notice, const DemoAccounts::Account& to)
    {
        const QJsonObject body = notice.content.toObject();
        const QString object = notice.objectName;
        const QDateTime now = on().clock().now();
        const qint64 me = to.userId;
        const auto differs = [](const char* what, const QJsonValue& said, const QJsonValue& record) {
            return said.toVariant().toString() == record.toVariant().toString()
                       ? QString()
                       : QStringLiteral("%1: %2, the record %3").arg(QLatin1String(what), said.toVariant().toString(),
                                                                     record.toVariant().toString());
        };
        // Nothing the notice says was done is dated after the clock.
        for (const QJsonObject& part : {body, body.value("stdSignDetail").toObject(), body.value("signDorDetail").toObject()}) {
            for (const char* key : {"firstSignTime", "lastSignTime", "signDorTime"}) {
                if (part.contains(QLatin1String(key)) && timeOf(part.value(QLatin1String(key))) > now)
                    return QStringLiteral("%1 after the clock").arg(QLatin1String(key));
            }
        }
        if (object.startsWith(QLatin1String("QV:Activity"))) {
            const QJsonObject said = object == QLatin1String("QV:ActivitySignResultMsg") ? body.value("stdSignDetail").toObject()
                                                                                         : body.value("activityDetail").toObject();
            const Got detail = to.isStudent()
                                   ? callOn(on(), me, kService + "activityService/getActivityDetailStd",
                                            {{"stdId", to.recordId}, {"activityId", said.value("activityId")}})
                                   : callOn(on(), me, kService + "activityService/getActivityDetailSch",
                                            {{"userId", me}, {"activityId", said.value("activityId")}});
            if (!detail.ok) return QStringLiteral("the activity does not open: ") + detail.message;
            const QJsonObject a = detail.data.value("activityDetail").toObject();
            const bool result = object == QLatin1String("QV:ActivitySignResultMsg");
            QString fault = differs("name", said.value("activityName"), a.value("activityName"));
            if (fault.isEmpty()) fault = differs("begin", said.value(result ? "actBeginTime" : "beginTime"), a.value("beginTime"));
            if (fault.isEmpty()) fault = differs("end", said.value(result ? "actEndTime" : "endTime"), a.value("endTime"));
            if (!fault.isEmpty()) return fault;
            const int state = a.value("actStatusId").toInt();
            if (object == QLatin1String("QV:ActivityCancelMsg") && state != 5) return QStringLiteral("a cancelled activity not revoked");
            if (object == QLatin1String("QV:ActivityAddMsg") && state != 1) return QStringLiteral("a new activity not open for sign-up");
            if (object == QLatin1String("QV:ActivityCommonMsg") && timeOf(a.value("beginTime")) <= now)
                return QStringLiteral("a reminder that an activity will begin, when it has begun");
            if (!result && object != QLatin1String("QV:ActivityCancelMsg") && (state == 3 || state == 5))
                return QStringLiteral("an activity that has ended");
            if (result && body.value("isSuccess").toInt() == 1 && body.value("signType").toInt() == 1 && state != 2)
                return QStringLiteral("a sign-in success for an activity not under way");
            if (object == QLatin1String("QV:ActivityAddStdMsg") && a.value("isExist").toString() != QLatin1String("1"))
                return QStringLiteral("added to an activity the student is not in");
            if (object == QLatin1String("QV:ActivityKickStdMsg") && a.value("isExist").toString() != QLatin1String("0"))
                return QStringLiteral("removed from an activity the student is in");
            return {};
        }
        const auto dorm = on().world<DormCheckWorld>();
        if (object.startsWith(QLatin1String("QV:Dorm")) && object != QLatin1String("QV:DormSignReqMsg")) {
            const QJsonObject said = body.value(object == QLatin1String("QV:DormSignResultMsg") ? "signDorDetail" : "dormDetail").toObject();
            // The check is one of the receiver's, in its own lists, at the same times.
            QJsonArray rows = listOf(me, "SignDormitoryService/getStdSignDormitoryList", {{"userId", me}}, "stdSignDorList");
            for (const QJsonValue& v : listOf(me, "SignDormitoryService/getStdSignDormitoryHisList", {{"userId", me}}, "stdSignDorHisList"))
                rows.append(v);
            QJsonObject row;
            for (const QJsonValue& v : std::as_const(rows)) {
                const QJsonObject o = v.toObject();
                const bool same = said.contains("rptSignDorId") ? o.value("rptSignDorId").toInteger() == said.value("rptSignDorId").toInteger()
                                                                : o.value("beginTime") == said.value("beginTime");
                if (same) row = o;
            }
            // A cancelled check is gone from the receiver's lists; any other is there.
            if (object == QLatin1String("QV:DormCancelMsg"))
                return row.isEmpty() ? QString() : QStringLiteral("a cancelled check still listed");
            if (row.isEmpty()) return QStringLiteral("a check the receiver does not have");
            QString fault = differs("begin", said.value("beginTime"), row.value("beginTime"));
            if (fault.isEmpty()) fault = differs("end", said.value("endTime"), row.value("endTime"));
            if (!fault.isEmpty()) return fault;
            if (said.contains("shouldSignCnt"))
                return differs("due", said.value("shouldSignCnt"), qint64(dorm->entriesOf(said.value("rptSignDorId").toInteger()).size()));
            if (body.value("isSuccess").toInt() == 1) {
                const QString fault = differs("sign state", QStringLiteral("1"), row.value("signStatus"));
                return fault.isEmpty() ? differs("signed at", said.value("signDorTime"), row.value("signDorTime")) : fault;
            }
            return {};
        }
        if (object == QLatin1String("QV:DormSignReqMsg")) {
            const QJsonObject said = body.value("dormDetail").toObject();
            const QJsonObject row = rowWith(listOf(me, "signDormitorySupplementService/getStdSignDormitorySupplementHisList",
                                                   {{"userId", me}}, "stdSignDorSupHisList"),
                                            "reqId", said.value("reqId"));
            if (row.isEmpty()) return QStringLiteral("a request the receiver did not make");
            QString fault = differs("decided by", said.value("dealUserName"), row.value("dealUserName"));
            if (fault.isEmpty()) fault = differs("decision", said.value("dealStatusName"), row.value("dealStatusName"));
            if (fault.isEmpty()) fault = differs("begin", said.value("beginTime"), row.value("beginTime"));
            return fault;
        }
        if (object == QLatin1String("QV:CourseSignReqMsg")) {
            const QJsonObject row = rowWith(listOf(me, "signCourseReqService/getCourseSignReqStdHisList",
                                                   {{"stdId", to.recordId}, {"termId", 31}}, "courseSignReqList"),
                                            "reqId", body.value("reqId"));
            if (row.isEmpty()) return QStringLiteral("a request the receiver did not make");
            QString fault = differs("decided by", body.value("dealUserName"), row.value("dealUserName"));
            if (fault.isEmpty()) fault = differs("decision", body.value("dealStatusName"), row.value("dealStatusName"));
            if (fault.isEmpty()) fault = differs("course", body.value("courseName"), row.value("courseName"));
            if (fault.isEmpty()) fault = differs("begin", body.value("beginTime"), row.value("beginTime"));
            if (fault.isEmpty()) fault = differs("end", body.value("endTime"), row.value("endTime"));
            return fault;
        }
        if (object == QLatin1String("QV:CourseSignResultMsg") || object == QLatin1String("QV:ModifyCourseSignStatusMsg")) {
            const QJsonObject said = body.value(object == QLatin1String("QV:CourseSignResultMsg") ? "stdSignDetail" : "updBefore").toObject();
            QJsonObject plan;
            for (const QJsonObject& p : on().world<CourseSignWorld>()->plansOfUser(me)) {
                if (p.value("stdPlanId").toInteger() == said.value("stdPlanId").toInteger()) plan = p;
            }
            if (plan.isEmpty()) return QStringLiteral("a lesson the receiver does not have");
            QString fault = differs("course", said.value("courseName"), plan.value("courseName"));
            if (fault.isEmpty()) fault = differs("begin", said.value("beginTime"), plan.value("beginTime"));
            if (fault.isEmpty() && said.contains("firstSignTime")) fault = differs("signed at", said.value("firstSignTime"), plan.value("firstSignTime"));
            if (fault.isEmpty() && object == QLatin1String("QV:ModifyCourseSignStatusMsg"))
                fault = differs("state now", body.value("updAfterStatus"), plan.value("signStatusName"));
            // A successful end sign after a start sign opens the lesson's evaluation.
            if (fault.isEmpty() && body.value("signType").toInt() == 2 && said.contains("firstSignTime")
                && body.value("isSuccess").toBool()) {
                const auto evaluation = on().world<EvaluationWorld>()->plan(said.value("stdPlanId").toInteger());
                if (!evaluation || evaluation->userId != me) fault = QStringLiteral("no evaluation of the lesson for the receiver");
            }
            return fault;
        }
        if (object.startsWith(QLatin1String("QV:Leave"))) {
            const QJsonObject request = body.value("leaveApplication").toObject();
            const Got detail = callOn(on(), me, kService + "stdLeaveService/getStdLeaveApplicationDetail",
                                      {{"leaveId", request.value("leaveId")}});
            if (!detail.ok) return QStringLiteral("the request does not open: ") + detail.message;
            return differs("student", request.value("stdName"),
                           detail.data.value("stdLeaveApplicationDetail").toObject().value("leaveApplication").toObject().value("stdName"));
        }
        if (object == QLatin1String("QV:SchoolNoticeMsg")) {
            const QString url = body.value("url").toString();
            if (url.isEmpty()) {
                bool listed = false;
                for (const QJsonValue& v : callOn(on(), me, kService + "csNoticeService/getNoticePage", {{"pageNo", 1}, {"pageSize", 50}})
                                               .data.value("getNoticePage").toObject().value("rows").toArray())
                    listed |= v.toObject().value("noticeTitle") == body.value("title");
                return listed ? QString() : QStringLiteral("a notice the school does not list");
            }
            // The card opens a page of this server about the notice.
            QNetworkAccessManager net;
            QNetworkReply* reply = net.get(QNetworkRequest(QUrl(on().baseUrl()).resolved(QUrl(url))));
            TestSupport::waitFor([reply] { return reply->isFinished(); });
            const QString page = QString::fromUtf8(reply->readAll());
            reply->deleteLater();
            return page.contains(body.value("title").toString()) ? QString() : QStringLiteral("the page is not the notice's: ") + url;
        }
        // The chat world's people and groups the notice names are the world's, as the world holds them.
        QJsonObject person = body.value("userInfo").toObject();
        if (person.isEmpty() && body.contains("userNickName")) person = body;
        if (person.isEmpty()) person = body.value("groupUserInfo").toObject();
        if (!person.isEmpty()) {
            const Got user = callOn(on(), me, kService + "imUserService/getImUserInfoByUserId", {{"userId", person.value("userId")}});
            if (!user.ok) return QStringLiteral("a person the chat world does not hold");
            QString fault = differs("nick name", person.value("userNickName"), user.data.value("userNickName"));
            return fault.isEmpty() ? differs("name", person.value("userName"), user.data.value("userName")) : fault;
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(server.listen() != 0);
        DemoAccounts::addTo(server);
        on().setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        QString error;
        QVERIFY2(DemoData::seed(on(), &error), qPrintable(error));
        QVERIFY(on().listen() != 0);
        QVERIFY(relay.listen() != 0);
        relay.installRoutes(school);
        DemoData::attachRelay(on(), relay);
    }

    // Every demo notice, to every role: either the receiver has no such record and gets none
    // (with the reason), or the notice names records the receiver may open, with their data,
    // and nothing it says was done is dated after the clock. The demo student gets every kind.
    void everyNoticeOpensItsRecordForItsReceiver_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("receiver");
        QTest::addColumn<QDateTime>("start");   // invalid: the machine's clock
        QTest::addColumn<QDateTime>("then");
        // At any hour a newcomer may start the demo, and after ten hours of running on.
        const QDate day(2026, 12, 14);
        const struct {
            const char* name;
            QDateTime start, then;
        } hours[] = {
            {"now", {}, {}},
            {"started 00:10", QDateTime(day, QTime(0, 10)), QDateTime(day, QTime(0, 10))},
            {"started 02:00", QDateTime(day, QTime(2, 0)), QDateTime(day, QTime(2, 0))},
            {"started 07:00", QDateTime(day, QTime(7, 0)), QDateTime(day, QTime(7, 0))},
            {"started 12:00", QDateTime(day, QTime(12, 0)), QDateTime(day, QTime(12, 0))},
            {"started 23:50", QDateTime(day, QTime(23, 50)), QDateTime(day, QTime(23, 50))},
            {"started 12:00, 10 hours on", QDateTime(day, QTime(12, 0)), QDateTime(day, QTime(22, 0))},
        };
        for (const auto& h : hours) {
            for (const QString& name : DemoNotices::namesFor(QStringLiteral("everything"))) {
                for (const DemoAccounts::Account& a : DemoAccounts::all()) {
                    QTest::newRow(qPrintable(QStringLiteral("%1 to the %2, %3").arg(name, a.roleName, QLatin1String(h.name))))
                        << name << a.userId << h.start << h.then;
                }
            }
        }
    }
    void everyNoticeOpensItsRecordForItsReceiver()
    {
        QFETCH(QString, name);
        QFETCH(qint64, receiver);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, then);
        m_on = start.isValid() ? &startedAt(start, then) : &school;
        const auto back = qScopeGuard([this] { m_on = &school; });
        const DemoAccounts::Account to = *DemoAccounts::find(receiver);
        QString why;
        const std::optional<ChatNotice> notice = DemoNotices::notice(on(), name, receiver, &why);
        // What the notice tells of (a check or activity taken back) happens once it is sent.
        if (notice && notice->whenSent) notice->whenSent();
        if (!notice) {
            // Of a variant (a check over midnight, say) the student may hold no record.
            QVERIFY2(receiver != DemoAccounts::kStudent || name.contains(QLatin1Char('/')),
                     qPrintable(QStringLiteral("the demo student gets none: ") + why));
            QVERIFY(!why.isEmpty());
            return;
        }
        QCOMPARE(notice->toUserId, receiver);
        const QString fault = faultOf(*notice, to);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // Who has no such record gets no such notice, and says why: a night check notice goes to the
    // students of the check, a leave notice to whom the request concerns (the school leader is
    // in no request's chain), a sign result to the student who signed.
    void noticesWithoutARecordAreNotSent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("receiver");
        QTest::newRow("a night check to the teacher") << "QV:DormAddMsg" << qint64(DemoAccounts::kTeacher);
        QTest::newRow("a night check to the new student") << "QV:DormAddMsg" << qint64(DemoAccounts::kNewStudent);
        QTest::newRow("a leave request to the school leader") << "QV:LeaveRequestMsg" << qint64(DemoAccounts::kSchoolLeader);
        QTest::newRow("a leave result to the school leader") << "QV:LeaveReqDealResultMsg" << qint64(DemoAccounts::kSchoolLeader);
        QTest::newRow("a course sign result to the counselor") << "QV:CourseSignResultMsg" << qint64(DemoAccounts::kCounselor);
        QTest::newRow("an activity sign result to the teacher") << "QV:ActivitySignResultMsg" << qint64(DemoAccounts::kTeacher);
        QTest::newRow("a re-sign decision to the enrollment staff") << "QV:DormSignReqMsg" << qint64(DemoAccounts::kEnrollmentStaff);
    }
    void noticesWithoutARecordAreNotSent()
    {
        QFETCH(QString, name);
        QFETCH(qint64, receiver);
        QString why;
        QVERIFY(!DemoNotices::notice(on(), name, receiver, &why));
        QVERIFY(!why.isEmpty());
        // Asked by name through the server's path, it is refused with that reason; in a group
        // it is left out and named.
        const auto post = [&](const QString& demo) {
            QNetworkAccessManager net;
            QNetworkRequest request(QUrl(on().baseUrl()).resolved(QUrl(DemoNotices::kDemoNoticePath)));
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
            request.setRawHeader(DevServer::kOperatorKeyHeader, on().operatorKey().toLatin1());
            QNetworkReply* reply = net.post(request, QJsonDocument(QJsonObject{{"demo", demo}, {"toUserId", receiver}}).toJson());
            TestSupport::waitFor([reply] { return reply->isFinished(); });
            const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
            reply->deleteLater();
            return answer;
        };
        const QJsonObject alone = post(name);
        QCOMPARE(alone.value("code").toInt(), 400);
        QCOMPARE(alone.value("message").toString(), why);
        const QJsonObject all = post(QStringLiteral("all"));
        QCOMPARE(all.value("code").toInt(), 200);
        QVERIFY(all.value("skipped").toArray().contains(QStringLiteral("%1: %2").arg(name, why)));
    }

    // The notices read the server's clock: the same notice built on a server whose clock stands
    // on another day names that day's records.
    void noticesReadTheServersClock()
    {
        DevServer later;
        later.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        const QDateTime day(QDate(2027, 3, 9), QTime(20, 0));
        later.clock().setNow(day);
        QString error;
        QVERIFY2(DemoData::seed(later, &error), qPrintable(error));
        const std::optional<ChatNotice> check = DemoNotices::notice(later, QStringLiteral("QV:DormAddMsg"), DemoAccounts::kStudent);
        QVERIFY(check);
        QCOMPARE(check->content.toObject().value("dormDetail").toObject().value("signDorDate").toString(), QStringLiteral("2027-03-09"));
        const std::optional<ChatNotice> sign = DemoNotices::notice(later, QStringLiteral("QV:CourseSignResultMsg"), DemoAccounts::kStudent);
        QVERIFY(sign);
        const QDateTime signedAt = timeOf(sign->content.toObject().value("stdSignDetail").toObject().value("firstSignTime"));
        QVERIFY2(signedAt.isValid() && signedAt <= later.clock().now(), qPrintable(signedAt.toString()));
        // The relay dates what it delivers by the same clock, not the machine's.
        ChatRelay laterRelay;
        laterRelay.installRoutes(later);
        QSignalSpy routed(&laterRelay, &ChatRelay::messageRouted);
        QVERIFY(laterRelay.sendNotice(*check));
        QCOMPARE(routed.size(), 1);
        const QDateTime sent = QDateTime::fromMSecsSinceEpoch(
            qint64(routed.first().at(1).toJsonObject().value("sentTime").toDouble()));
        QVERIFY2(qAbs(sent.secsTo(later.clock().now())) < 60, qPrintable(sent.toString(Qt::ISODate)));
    }

    // A staff member's room plans: each room's counts (剩余, taken) agree with the berths its
    // plan draws as taken, and each building's counts with its rooms', for a leader of one
    // academy (whose rooms hold students of other academies) as for the whole school's staff.
    void roomCountsAgreeWithTheBerthsDrawn_data()
    {
        QTest::addColumn<qint64>("staff");
        QTest::newRow("academy leader") << qint64(DemoAccounts::kAcademyLeader);
        QTest::newRow("school leader") << qint64(DemoAccounts::kSchoolLeader);
        QTest::newRow("enrollment staff") << qint64(DemoAccounts::kEnrollmentStaff);
    }
    void roomCountsAgreeWithTheBerthsDrawn()
    {
        QFETCH(qint64, staff);
        const QString dorm = kService + "GrabDormitoryService/";
        const Got buildings = callOn(on(), staff, dorm + "getDormitoryStatistics", {{"userId", staff}});
        QVERIFY2(buildings.ok, qPrintable(buildings.message));
        int rooms = 0, takenSeen = 0;
        for (const QJsonValue& b : buildings.data.value("dormitoryStatistics").toArray()) {
            const QJsonObject building = b.toObject();
            qint64 free = 0, taken = 0;
            for (const QJsonValue& floor : building.value("floorList").toArray()) {
                const Got list = callOn(on(), staff, dorm + "getDormitoryRoomStatistics",
                                        {{"userId", staff}, {"addressId", building.value("addressId")}, {"floor", floor}});
                QVERIFY2(list.ok, qPrintable(list.message));
                for (const QJsonValue& r : list.data.value("roomStatistics").toArray()) {
                    const QJsonObject room = r.toObject();
                    const Got holders = callOn(on(), staff, dorm + "getDormitoryRoomInfo",
                                               {{"userId", staff}, {"assignId", room.value("assignId")}});
                    QVERIFY2(holders.ok, qPrintable(holders.message));
                    const qint64 drawn = holders.data.value("dormitoryRoomInfo").toArray().size();
                    const QString which = QStringLiteral("room %1").arg(room.value("room").toInteger());
                    QVERIFY2(room.value("grabNum").toInteger() == drawn, qPrintable(which));
                    QVERIFY2(room.value("assignNum").toInteger() == room.value("dormitoryNum").toInteger() - drawn, qPrintable(which));
                    free += room.value("assignNum").toInteger();
                    taken += drawn;
                    ++rooms;
                }
            }
            QCOMPARE(building.value("grabNum").toInteger(), taken);
            QCOMPARE(building.value("assignNum").toInteger(), free);
            takenSeen += int(taken);
        }
        QVERIFY(rooms > 0);
        QVERIFY(takenSeen > 0);
    }

    // What a user writes comes back as written, even a text that looks like one of the server's
    // paths; only the fields that name pictures are handed out as addresses on this server.
    void userTextIsNotTakenForAPicture_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("address");
        QTest::newRow("signature") << "userSign" << "static/menu/leave.png" << false;
        QTest::newRow("nick name") << "userNickName" << "/static/x.png" << false;
        QTest::newRow("portrait") << "userPortrait" << "static/portrait/10001.png" << true;
    }
    void userTextIsNotTakenForAPicture()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, address);
        const qint64 me = DemoAccounts::kStudent;
        const Got changed = callOn(on(), me, kService + "imUserService/updateUserInfo",
                                   {{"userInfo", QJsonObject{{"userId", me}, {field, text}}}});
        QVERIFY2(changed.ok, qPrintable(changed.message));
        const Got read = callOn(on(), me, kService + "imUserService/getImUserInfoByUserId", {{"userId", me}});
        QVERIFY2(read.ok, qPrintable(read.message));
        const QString shown = read.data.value(field).toString();
        QCOMPARE(shown, address ? on().baseUrl() + text : text);
    }

    // A served question set is answered once, within its time limit, as the school's server
    // takes it: the course sign, the night check and the activity sign-in alike. A second answer
    // to the set (the right options after a wrong answer) is refused and signs nothing; so is an answer after the limit, which signs
    // nothing; an activity sign, once recorded, takes no more questions, answers or photos.
    void answersAreTakenOnceAndInTime_data()
    {
        QTest::addColumn<QString>("world");
        QTest::addColumn<QString>("attempt");
        QTest::addColumn<QString>("refusal");   // empty: taken
        for (const char* world : {"course", "dorm", "activity"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, the first answer").arg(QLatin1String(world))))
                << QString::fromLatin1(world) << "first" << QString();
            QTest::newRow(qPrintable(QStringLiteral("%1, a second answer").arg(QLatin1String(world))))
                << QString::fromLatin1(world) << "second" << ServedQuestionSets::kAnsweredText;
            QTest::newRow(qPrintable(QStringLiteral("%1, an answer after the limit").arg(QLatin1String(world))))
                << QString::fromLatin1(world) << "late" << ServedQuestionSets::kLateText;
        }
        QTest::newRow("activity, questions after the sign") << "activity" << "signed" << QStringLiteral("您已完成该次签到");
        QTest::newRow("activity, a photo after the sign") << "activity" << "photo after sign" << QStringLiteral("您已完成该次签到");
        QTest::newRow("activity, a photo after an answer too late") << "activity" << "photo after late" << QString();
    }
    void answersAreTakenOnceAndInTime()
    {
        QFETCH(QString, world);
        QFETCH(QString, attempt);
        QFETCH(QString, refusal);
        const qint64 me = DemoAccounts::kStudent;
        server.clock().setNow(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
        // The world's quiz: its routes, the sign's parameters, the bank and what it recorded.
        QString questionsPath, answerPath, photoPath;
        QJsonObject sign;
        std::function<std::optional<SignQuestion>(qint64)> question;
        std::function<int()> recorded;
        if (world == QLatin1String("course")) {
            termRegister = LessonRegister::fresh(server);   // the term as seeded: no record of an earlier case
            const auto w = CourseSignWorld::install(server);
            const qint64 plan = CourseSignWorld::kStartSignPlan;
            server.clock().setNow(timeOf(w->plan(plan).value("firstBeginTime")).addSecs(60));
            questionsPath = kService + "stdCourseSignService/getRandomQuestion";
            answerPath = kService + "stdCourseSignService/answerQuestion";
            sign = {{"stdPlanId", plan}, {"signType", 1}};
            question = [w](qint64 id) { return w->question(id); };
            recorded = [w, plan] { return w->plan(plan).contains("firstSignTime") ? 1 : 0; };
        } else if (world == QLatin1String("dorm")) {
            const auto w = DormCheckWorld::install(server);
            server.clock().setNow(w->check(DormCheckWorld::kOpenCheck).begin.addSecs(60));
            questionsPath = kDorm + "getRandomQuestion";
            answerPath = kDorm + "answerQuestion";
            sign = {{"userId", me}, {"signDorId", DormCheckWorld::kOpenEntry}};
            question = [w](qint64 id) { return w->question(id); };
            recorded = [w] { return w->entry(DormCheckWorld::kOpenEntry).signStatus == 1 ? 1 : 0; };
        } else {
            const auto w = ActivityWorld::install(server);
            questionsPath = kService + "activityService/getRandomQuestion";
            answerPath = kService + "activityService/answerQuestion";
            photoPath = QStringLiteral("velmora-webapp/app/upload/image/stdActivitySignUploadService");
            sign = {{"stdId", DemoAccounts::kStudentRecordId}, {"actRoleId", ActivityWorld::kSignRole}, {"signType", 1}};
            question = [](qint64 id) { return ActivityWorld::question(id); };
            recorded = [w] { return int(w->signs().size()); };
        }
        const auto serve = [&] { return call(me, questionsPath, sign); };
        const auto answer = [&](const Got& served, bool right) {
            QJsonArray answers;
            for (const QJsonValue& v : served.data.value("questionList").toArray()) {
                const qint64 id = v.toObject().value("questionId").toInteger();
                QStringList options;
                if (const auto q = question(id); q && right)
                    for (qint64 option : q->right) options << QString::number(option);
                answers.append(QJsonObject{{"questionId", id}, {"answer", options.join(QLatin1Char(','))}});
            }
            QJsonObject params = sign;
            params.insert("answerList", answers);
            return call(me, answerPath, params);
        };
        const auto answerRight = [&](const Got& served) { return answer(served, true); };
        const auto photo = [&] {
            QJsonObject params = sign;
            params.insert("userId", me);
            return call(me, photoPath, params, {TestSupport::pictureBytes("JPG", QSize(16, 16))});
        };

        const Got served = serve();
        QVERIFY2(served.ok, qPrintable(served.message));
        Got outcome;
        int expectedSigns = 1;
        if (attempt == QLatin1String("first")) {
            outcome = answerRight(served);
        } else if (attempt == QLatin1String("second")) {
            // Wrong first, then the right options: the set is spent.
            const Got wrong = answer(served, false);
            QVERIFY2(wrong.ok, qPrintable(wrong.message));
            const QJsonObject result = wrong.data.contains("answerResult") ? wrong.data.value("answerResult").toObject() : wrong.data;
            QCOMPARE(result.value("isCorrect").toVariant().toInt(), 0);
            outcome = answerRight(served);
            expectedSigns = 0;
        } else if (attempt == QLatin1String("late") || attempt == QLatin1String("photo after late")) {
            server.clock().setNow(server.clock().now().addSecs(ServedQuestionSets::kAnswerSeconds + 1));
            outcome = answerRight(served);
            expectedSigns = 0;
            if (attempt == QLatin1String("photo after late")) {
                QCOMPARE(outcome.message, ServedQuestionSets::kLateText);
                outcome = photo();
                expectedSigns = 1;
            }
        } else if (attempt == QLatin1String("signed")) {
            QVERIFY(answerRight(served).ok);
            outcome = serve();
        } else {
            QVERIFY(answerRight(served).ok);
            outcome = photo();
        }
        if (refusal.isEmpty()) {
            QVERIFY2(outcome.ok, qPrintable(outcome.message));
        } else {
            QVERIFY(!outcome.ok);
            QCOMPARE(outcome.message, refusal);
            QVERIFY(outcome.code != 200 && outcome.code != 401 && outcome.code != 403);
        }
        QCOMPARE(recorded(), expectedSigns);
    }
};

} // namespace demoworld

SA_TEST_MAIN(demoworld::TstDemoNotices)
#include "tst_demo_notices.moc"
