// The devserver as one demo school, asked through the routes the app calls: one clock that
// moves (a check published to open in two seconds opens, a sign is stamped with the moment it is
// made, a world run across midnight keeps "today" today), and the dormitory world's refusals.
#include "DemoCalls.h"

#include "devserver/ActivityWorld.h"
#include "devserver/ChatRelay.h"
#include "devserver/ContactsGroupWorld.h"
#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoData.h"
#include "devserver/DemoNotices.h"
#include "devserver/DevServer.h"
#include "devserver/DormCheckWorld.h"
#include "devserver/EvaluationWorld.h"
#include "devserver/LeaveWorld.h"
#include "devserver/LessonRegister.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>
#include <QTest>
#include <QThread>
#include <QWebSocket>

#include <algorithm>
#include <functional>
#include <memory>
#include <tuple>

namespace demoworld {

class TstDemoWorld : public QObject {
    Q_OBJECT
    ChatRelay relay;    // outlives the routes of the school that name it
    DevServer server;
    DevServer school;   // the whole demo, seeded and wired as the devserver program does it
    std::shared_ptr<LessonRegister> termRegister;   // the term the case reads, kept for it

    // A call as the app makes it, for `userId`'s session.
    Got call(qint64 userId, const QString& path, const QJsonObject& params, const QList<QByteArray>& files = {})
    {
        return callOn(server, userId, path, params, files);
    }
    // The demo student's entry in a check, from the student's own list of today.
    QJsonObject todayEntry(qint64 rptSignDorId)
    {
        const Got list = call(DemoAccounts::kStudent, kDorm + "getStdSignDormitoryList", {{"userId", DemoAccounts::kStudent}});
        for (const QJsonValue& v : list.data.value("stdSignDorList").toArray()) {
            if (v.toObject().value("rptSignDorId").toInteger() == rptSignDorId) return v.toObject();
        }
        return {};
    }

    // Signs an entry by right answers; the answer reply.
    Got signByAnswers(const std::shared_ptr<DormCheckWorld>& world, qint64 signDorId)
    {
        const Got questions = call(DemoAccounts::kStudent, kDorm + "getRandomQuestion",
                                   {{"userId", DemoAccounts::kStudent}, {"signDorId", signDorId}});
        if (!questions.ok) return questions;
        QJsonArray answers;
        for (const QJsonValue& v : questions.data.value("questionList").toArray()) {
            const qint64 id = v.toObject().value("questionId").toInteger();
            QStringList right;
            // The question is a copy: held here, or the loop would walk a destroyed one.
            const auto question = world->question(id);
            if (question)
                for (qint64 option : question->right) right << QString::number(option);
            answers.append(QJsonObject{{"questionId", id}, {"answer", right.join(QLatin1Char(','))}});
        }
        return call(DemoAccounts::kStudent, kDorm + "answerQuestion",
                    {{"userId", DemoAccounts::kStudent}, {"signDorId", signDorId}, {"answerList", answers}});
    }

    // What every role reads of the day, route by route (the reply's data, by a name of the read).
    QJsonObject readTheDay(DevServer& demo)
    {
        const qint64 me = DemoAccounts::kStudent;
        const qint64 stdId = DemoAccounts::kStudentRecordId;
        const qint64 term = 31;
        struct Read {
            const char* name;
            qint64 user;
            QString path;
            QJsonObject params;
        };
        const QList<Read> reads = {
            {"student sign-in", me, "rptCourseSignStdCurService/getStdSignDetail", {{"userId", me}, {"stdId", stdId}}},
            {"student history", me, "rptCourseSignStdHisService/getStdCourseSum", {{"userId", me}, {"stdId", stdId}, {"termId", term}}},
            {"timetable", me, "stdCourseSignService/getStdCourseTerm", {{"stdId", me}, {"termId", term}}},
            {"evaluation centre", me, "evaluateCurService/getEvaluateListForStd", {{"userId", me}, {"stdId", stdId}}},
            {"re-sign candidates", me, "signCourseReqService/getCourseSignReqList", {{"stdId", stdId}}},
            {"re-sign history", me, "signCourseReqService/getCourseSignReqStdHisList", {{"stdId", stdId}, {"termId", term}}},
            {"night checks", me, "SignDormitoryService/getStdSignDormitoryList", {{"userId", me}}},
            {"night check history", me, "SignDormitoryService/getStdSignDormitoryHisList", {{"userId", me}}},
            {"dorm re-sign candidates", me, "signDormitorySupplementService/getStdSignDormitorySupplementList", {{"userId", me}}},
            {"dorm re-sign history", me, "signDormitorySupplementService/getStdSignDormitorySupplementHisList", {{"userId", me}}},
            {"leave", me, "stdLeaveService/getStdLeaveApplicationList", {{"stdId", stdId}, {"termId", term}}},
            {"activities", me, "activityService/getActivityForStdAll", {{"stdId", stdId}, {"termId", term}, {"pageNo", 1}, {"pageSize", 100}}},
            {"teacher today", DemoAccounts::kTeacher, "rptCourseSignTchCurService/getTchCourseSum", {{"tchId", DemoAccounts::kTeacherRecordId}}},
            {"teacher evaluations", DemoAccounts::kTeacher, "evaluateCurService/getCourseEvaluateSumForTch",
             {{"staffId", DemoAccounts::kTeacherRecordId}}},
            {"teacher re-sign requests", DemoAccounts::kTeacher, "signCourseReqService/getCourseSignReqTchList",
             {{"staffId", DemoAccounts::kTeacherRecordId}, {"termId", term}, {"pageNo", 1}, {"pageSize", 100}}},
            {"teacher checks", DemoAccounts::kTeacher, "SignDormitoryService/getSignDormitoryList",
             {{"pageNo", 1}, {"pageSize", 100}, {"queryPara", QJsonObject{{"userId", DemoAccounts::kTeacher}}}}},
            {"counselor dorm requests", DemoAccounts::kCounselor, "signDormitorySupplementService/getSignDormitorySupplementList",
             {{"queryPara", QJsonObject{{"userId", DemoAccounts::kCounselor}}}, {"pageNo", 1}, {"pageSize", 100}}},
            {"school today", DemoAccounts::kSchoolLeader, "rptCourseSignSchCurService/getSchoolSum",
             {{"userId", DemoAccounts::kSchoolLeader}, {"schoolId", 1001}}},
            {"leaders' student today", DemoAccounts::kSchoolLeader, "rptCourseSignSchCurService/getStdSignDetail",
             {{"userId", DemoAccounts::kSchoolLeader}, {"stdId", stdId}, {"signStatus", 9}}},
            {"notices", me, "csNoticeService/getNoticePage", {{"pageNo", 1}, {"pageSize", 100}}},
            {"news", me, "schoolNewsService/getNewsArticlePage", {{"columnsId", 1}, {"pageNo", 1}, {"pageSize", 100}}},
            {"term", me, "resTermService/getTermCurrent", {}},
            {"user record", me, "imCommonService/getUserWholeInfo", {{"userId", me}}},
        };
        QJsonObject day;
        for (const Read& r : reads) {
            const Got got = callOn(demo, r.user, kService + r.path, r.params);
            if (!got.ok) qWarning() << r.name << got.code << got.message;
            day.insert(QLatin1String(r.name), got.ok ? got.data : QJsonObject{{"refused", got.message}});
        }
        return day;
    }

    // Every object of a reply, nested ones too, with the name of the read it came from.
    static void eachObject(const QJsonValue& v, const std::function<void(const QJsonObject&)>& visit)
    {
        if (v.isObject()) {
            visit(v.toObject());
            for (const QJsonValue& inner : v.toObject()) eachObject(inner, visit);
        } else if (v.isArray()) {
            for (const QJsonValue& inner : v.toArray()) eachObject(inner, visit);
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        DemoAccounts::addTo(server);
        school.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        // A school day in the middle of a term, whatever the machine's date.
        school.clock().setNow(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
        QString error;
        QVERIFY2(DemoData::seed(school, &error), qPrintable(error));
        QVERIFY(school.listen() != 0);
        QVERIFY(relay.listen() != 0);
        relay.installRoutes(school);
        DemoData::attachRelay(school, relay);
    }

    // One person, one identity: the new student's name and sex are the same in the enrollment
    // record the staff read, the profile (我, 个人信息) and the student record.
    void theNewStudentIsOnePerson()
    {
        const qint64 me = DemoAccounts::kNewStudent;
        const Got user = callOn(school, me, kService + "imCommonService/getUserWholeInfo", {{"userId", me}});
        QVERIFY2(user.ok, qPrintable(user.message));
        const QJsonObject whole = user.data.value("userWholeInfo").toObject();
        const qint64 stdId = whole.value("studentInfo").toObject().value("stdId").toInteger();
        const Got enrolled = callOn(school, me, kService + "regStdService/getStdRegWholeInfo", {{"stdId", stdId}});
        QVERIFY2(enrolled.ok, qPrintable(enrolled.message));
        const QJsonObject record = enrolled.data.value("stdRegWholeInfo").toObject();
        const Got student = callOn(school, me, kService + "resStudentService/getStdWholeInfo", {{"stdId", stdId}});
        QVERIFY2(student.ok, qPrintable(student.message));
        const QJsonObject info = student.data.value("stdWholeInfo").toObject().value("stdInfo").toObject();

        const QString name = record.value("stdName").toString();
        QCOMPARE(name, QStringLiteral("李子涵"));
        QCOMPARE(whole.value("userInfo").toObject().value("userName").toString(), name);
        QCOMPARE(whole.value("studentInfo").toObject().value("stdName").toString(), name);
        QCOMPARE(info.value("stdName").toString(), name);
        const QString sex = record.value("sexName").toString();
        QCOMPARE(whole.value("userInfo").toObject().value("userSexName").toString(), sex);
        QCOMPARE(info.value("sexName").toString(), sex);
        QCOMPARE(info.value("birthday").toString(), record.value("birthday").toString());
        QCOMPARE(info.value("tel").toString(), record.value("tel").toString());
        // One counselor: the enrollment record's and the student record's are the same person.
        QCOMPARE(info.value("staffName").toString(), record.value("staffName").toString());

        // The berth the new student takes names the same person, in its own reply and in the
        // room's list of holders.
        const QString dorm = kService + "GrabDormitoryService/";
        qint64 assignId = 0;
        qint64 bedId = 0;
        // The building and room lists take the student record as "userId"; the berth calls the
        // session's user.
        for (const QJsonValue& b : callOn(school, me, dorm + "getDormitoryList", {{"userId", stdId}}).data.value("dormitoryList").toArray()) {
            for (const QJsonValue& floor : b.toObject().value("floorList").toArray()) {
                const QJsonArray rooms = callOn(school, me, dorm + "getDormitoryRoomList",
                                                {{"userId", stdId}, {"addressId", b.toObject().value("addressId")}, {"floor", floor}})
                                             .data.value("dormitoryRoomList").toArray();
                for (const QJsonValue& room : rooms) {
                    for (qint64 bed = 1; bed <= 8 && !assignId; ++bed) {
                        const QJsonObject o = room.toObject();
                        if (callOn(school, me, dorm + "grabDormitoryBed", {{"userId", me}, {"assignId", o.value("assignId")}, {"bedId", bed}}).ok) {
                            assignId = o.value("assignId").toInteger();
                            bedId = bed;
                        }
                    }
                    if (assignId) break;
                }
                if (assignId) break;
            }
            if (assignId) break;
        }
        const Got mine = callOn(school, me, dorm + "getMyDormitoryRoom", {{"userId", me}});
        const QJsonObject room = mine.data.value("myDormitoryRoom").toObject();
        QVERIFY2(!room.isEmpty(), "the new student holds a berth");
        QCOMPARE(room.value("stdName").toString(), name);
        bool listed = false;
        for (const QJsonValue& holder : callOn(school, me, dorm + "getDormitoryRoomInfo",
                                               {{"userId", me}, {"assignId", room.value("assignId")}})
                                            .data.value("dormitoryRoomInfo").toArray()) {
            if (holder.toObject().value("bedId").toInteger() == room.value("bedId").toInteger()) {
                QCOMPARE(holder.toObject().value("stdName").toString(), name);
                listed = true;
            }
        }
        QVERIFY(listed);
        Q_UNUSED(bedId);
    }

    // One timetable: through the routes the app calls, the demo student's lessons of today in
    // sign-in, the term timetable (课程表), the evaluation centre, the re-sign candidates, the
    // teacher's today list and the leaders' list of the student are the same lessons, with the
    // same course, teacher, time and place, whatever the hour the server starts and however
    // long after seeding it answers (a slow machine seeds for over a second).
    void oneTimetableAcrossFeatures_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<int>("answersAfterMs");
        QTest::newRow("small hours") << QTime(4, 31) << 0;
        QTest::newRow("noon") << QTime(12, 0) << 0;
        QTest::newRow("evening, answered seconds later") << QTime(20, 0) << 1100;
    }
    void oneTimetableAcrossFeatures()
    {
        QFETCH(QTime, start);
        QFETCH(int, answersAfterMs);
        DevServer demo;
        demo.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        const QDateTime now(QDate(2026, 12, 14), start);
        demo.clock().setNow(now);
        QString error;
        QVERIFY2(DemoData::seed(demo, &error), qPrintable(error));
        QVERIFY(demo.listen() != 0);
        QThread::msleep(answersAfterMs);
        const qint64 me = DemoAccounts::kStudent;
        const qint64 stdId = DemoAccounts::kStudentRecordId;
        const auto list = [&](qint64 user, const QString& path, const QJsonObject& params, const char* key) {
            const Got got = callOn(demo, user, kService + path, params);
            if (!got.ok) qWarning() << path << got.message;
            return got.data.value(QLatin1String(key)).toArray();
        };
        struct Seen {
            QString course, teacher, begin, end, room;
        };
        // Sign-in is the source: today's lessons by plan.
        QHash<qint64, Seen> lessons;
        QSet<qint64> attended;   // the plans that read 已签到, 迟到 or 早退
        for (const QJsonValue& v : list(me, "rptCourseSignStdCurService/getStdSignDetail", {{"userId", me}, {"stdId", stdId}},
                                        "stdSignDetailList")) {
            const QJsonObject o = v.toObject();
            const qint64 state = o.value("signStatus").toInteger();
            if (state >= 1 && state <= 3) attended << o.value("stdPlanId").toInteger();
            lessons.insert(o.value("stdPlanId").toInteger(),
                           {o.value("courseName").toString(), o.value("tchName").toString(), o.value("beginTime").toString(),
                            o.value("endTime").toString(), o.value("classroomName").toString()});
        }
        QCOMPARE(lessons.size(), 5);
        QSet<QString> teachers;
        for (const Seen& l : std::as_const(lessons)) {
            QVERIFY(!l.course.isEmpty() && !l.teacher.isEmpty() && !l.room.isEmpty());
            QCOMPARE(timeOf(l.begin).date(), now.date());
            teachers << l.teacher;
        }
        QVERIFY2(teachers.size() > 1, "the student's courses have teachers of their own");
        const auto sameLesson = [&](qint64 plan, const QString& course, const QString& teacher, const QString& begin,
                                    const char* where) {
            const auto it = lessons.constFind(plan);
            QVERIFY2(it != lessons.constEnd(), qPrintable(QStringLiteral("%1: plan %2").arg(QLatin1String(where)).arg(plan)));
            QCOMPARE(course, it->course);
            QCOMPARE(teacher, it->teacher);
            QCOMPARE(begin, it->begin);
        };

        // The term timetable: today's lessons are those, at their own times and rooms.
        QList<Seen> timetable;
        for (const QJsonValue& v : list(me, "stdCourseSignService/getStdCourseTerm", {{"stdId", me}, {"termId", 31}}, "stdCourseList")) {
            const QJsonObject o = v.toObject();
            if (timeOf(o.value("beginTime")).date() != now.date()) continue;
            timetable.append({o.value("courseName").toString(), o.value("tchName").toString(), o.value("beginTime").toString(),
                              o.value("endTime").toString(), o.value("classroomName").toString()});
        }
        QCOMPARE(timetable.size(), lessons.size());
        for (const Seen& t : std::as_const(timetable)) {
            const bool found = std::any_of(lessons.begin(), lessons.end(), [&](const Seen& l) {
                return l.course == t.course && l.teacher == t.teacher && l.begin == t.begin && l.end == t.end && l.room == t.room;
            });
            QVERIFY2(found, qPrintable(t.course + QLatin1Char(' ') + t.teacher + QLatin1Char(' ') + t.begin));
        }

        // The evaluation centre: the same plans, courses, teachers, times and rooms, of the
        // lessons the student attended (one not yet held, or not attended, is not offered).
        const QJsonArray evaluations =
            list(me, "evaluateCurService/getEvaluateListForStd", {{"userId", me}, {"stdId", stdId}}, "evaluateList");
        QCOMPARE(evaluations.size(), qsizetype(attended.size()));
        const auto begun = std::count_if(lessons.begin(), lessons.end(), [&](const Seen& l) { return timeOf(l.begin) <= now; });
        for (const QJsonValue& v : evaluations) {
            const QJsonObject o = v.toObject();
            sameLesson(o.value("stdPlanId").toInteger(), o.value("courseName").toString(), o.value("staffName").toString(),
                       o.value("beginTime").toString(), "evaluation");
            QCOMPARE(o.value("classroomName").toString(), lessons.value(o.value("stdPlanId").toInteger()).room);
        }

        // The re-sign candidates: lessons of those that have begun and are not signed.
        const QJsonArray candidates = list(me, "signCourseReqService/getCourseSignReqList", {{"stdId", stdId}}, "courseSignReqList");
        for (const QJsonValue& v : candidates) {
            const QJsonObject o = v.toObject();
            sameLesson(o.value("stdPlanId").toInteger(), o.value("courseName").toString(), o.value("staffName").toString(),
                       o.value("beginTime").toString(), "re-sign");
            QCOMPARE(o.value("endTime").toString(), lessons.value(o.value("stdPlanId").toInteger()).end);
            QVERIFY(timeOf(o.value("beginTime")) <= now);
        }
        if (start >= QTime(12, 0)) QVERIFY(!candidates.isEmpty());

        // The teacher's lessons of today are the student's lessons the teacher teaches.
        int taught = 0;
        for (const QJsonValue& v : list(DemoAccounts::kTeacher, "rptCourseSignTchCurService/getTchCourseSum",
                                        {{"tchId", DemoAccounts::kTeacherRecordId}}, "tchCourseSumList")) {
            const QJsonObject o = v.toObject();
            const bool found = std::any_of(lessons.begin(), lessons.end(), [&](const Seen& l) {
                return l.course == o.value("courseName").toString() && l.teacher == QStringLiteral("王芳")
                       && l.begin == o.value("beginTime").toString() && l.end == o.value("endTime").toString();
            });
            QVERIFY2(found, qPrintable(o.value("courseName").toString()));
            ++taught;
        }
        QCOMPARE(taught, 2);

        // The leaders' list of the student's lessons of today that have begun (the ones their
        // counts count).
        for (const qint64 leader : {DemoAccounts::kAcademyLeader, DemoAccounts::kSchoolLeader}) {
            const QJsonArray rows = list(leader, "rptCourseSignSchCurService/getStdSignDetail",
                                         {{"userId", leader}, {"stdId", stdId}, {"signStatus", 9}}, "stdSignDetailList");
            QCOMPARE(rows.size(), qsizetype(begun));
            for (const QJsonValue& v : rows) {
                const QJsonObject o = v.toObject();
                sameLesson(o.value("stdPlanId").toInteger(), o.value("courseName").toString(), o.value("tchName").toString(),
                           o.value("beginTime").toString(), "leaders");
            }
        }

        // The student's history of a course names each lesson by the teacher's lesson id, the one
        // the teacher's history opens it by.
        const auto reg = LessonRegister::of(demo);
        const QJsonArray history = list(me, "rptCourseSignStdHisService/getStdCourseDetail",
                                        {{"stdId", stdId}, {"termId", DemoSchool::kTermId}, {"courseId", 301}}, "stdCourseDetailList");
        QVERIFY(history.size() > 10);
        for (const QJsonValue& v : history) {
            const QJsonObject o = v.toObject();
            const std::optional<qint64> lesson = reg->lessonOfPlan(o.value("stdPlanId").toInteger());
            QVERIFY2(lesson, qPrintable(o.value("stdCourseNumName").toString()));
            QCOMPARE(o.value("tchCourseNumId").toInteger(), *lesson);
        }
    }

    // A teacher's agreement to a course re-sign signs the lesson in sign-in: the student's
    // history and the leaders' list read it signed, by the teacher.
    void anAgreedReSignSignsTheLesson()
    {
        DevServer demo;
        demo.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        demo.clock().setNow(QDateTime(QDate(2026, 12, 14), QTime(20, 0)));
        QString error;
        QVERIFY2(DemoData::seed(demo, &error), qPrintable(error));
        QVERIFY(demo.listen() != 0);
        const qint64 me = DemoAccounts::kStudent;
        const qint64 plan = CourseSignWorld::kStartSignPlan;
        const auto stateOf = [&](qint64 user, const QString& path, const QJsonObject& params, const char* key) {
            for (const QJsonValue& v : callOn(demo, user, kService + path, params).data.value(QLatin1String(key)).toArray()) {
                if (v.toObject().value("stdPlanId").toInteger() == plan) return v.toObject();
            }
            return QJsonObject();
        };
        const auto today = [&] {
            return stateOf(me, "rptCourseSignStdCurService/getStdSignDetail", {{"userId", me}, {"stdId", DemoAccounts::kStudentRecordId}},
                           "stdSignDetailList");
        };
        const auto leaders = [&] {
            return stateOf(DemoAccounts::kSchoolLeader, "rptCourseSignSchCurService/getStdSignDetail",
                           {{"userId", DemoAccounts::kSchoolLeader}, {"stdId", DemoAccounts::kStudentRecordId}, {"signStatus", 9}},
                           "stdSignDetailList");
        };
        QCOMPARE(today().value("signStatus").toInt(), 0);
        QCOMPARE(leaders().value("signStatus").toInt(), 0);

        const Got asked = callOn(demo, me, kService + "signCourseReqService/saveCourseSignReq",
                                 {{"stdPlanId", plan}, {"reqReason", QStringLiteral("手机没电")}});
        QVERIFY2(asked.ok, qPrintable(asked.message));
        const qint64 reqId = asked.data.value("reqId").toInteger();
        // Refused: nothing changes.
        const Got refused = callOn(demo, DemoAccounts::kCounselor, kService + "signCourseReqService/dealCourseSignReq",
                                   {{"reqId", reqId}, {"dealUserId", DemoAccounts::kCounselor}, {"dealStatus", 2}});
        QVERIFY(!refused.ok);
        QCOMPARE(today().value("signStatus").toInt(), 0);

        const auto mathSigned = [&] {
            for (const QJsonValue& v : callOn(demo, me, kService + "rptCourseSignStdHisService/getStdCourseSum",
                                              {{"userId", me}, {"stdId", DemoAccounts::kStudentRecordId}, {"termId", 31}})
                                           .data.value("stdCourseSumList").toArray()) {
                if (v.toObject().value("courseId").toInteger() == 301) return v.toObject().value("signCnt").toInt();
            }
            return -1;
        };
        const int signedBefore = mathSigned();
        const Got agreed = callOn(demo, DemoAccounts::kTeacher, kService + "signCourseReqService/dealCourseSignReq",
                                  {{"reqId", reqId}, {"dealUserId", DemoAccounts::kTeacher}, {"dealStatus", 2}});
        QVERIFY2(agreed.ok, qPrintable(agreed.message));
        const QJsonObject signedToday = today();
        QCOMPARE(signedToday.value("signStatus").toInt(), 1);
        QCOMPARE(signedToday.value("updUserName").toString(), QStringLiteral("王芳"));
        QVERIFY(timeOf(signedToday.value("firstSignTime")) <= demo.clock().now());
        QCOMPARE(leaders().value("signStatus").toInt(), 1);
        // The course's sums in the student's history count it signed.
        QVERIFY(signedBefore >= 0);
        QCOMPARE(mathSigned(), signedBefore + 1);
        // No longer offered for a re-sign.
        for (const QJsonValue& v : callOn(demo, me, kService + "signCourseReqService/getCourseSignReqList",
                                          {{"stdId", DemoAccounts::kStudentRecordId}})
                                       .data.value("courseSignReqList").toArray()) {
            QVERIFY(v.toObject().value("stdPlanId").toInteger() != plan);
        }
    }

    // A student who joins 学生会 through the demo's agreed join request is a member of a group
    // the relay knows: before it the relay refuses the student's message to the group, after it
    // a member receives it.
    void aMessageToTheJoinedGroupArrives()
    {
        ChatRelay chat;   // outlives the routes that name it
        DevServer demo;
        QVERIFY(seedAt(demo, QDateTime(QDate(2026, 12, 16), QTime(12, 0))));
        QVERIFY(demo.listen() != 0 && chat.listen() != 0);
        chat.installRoutes(demo);
        DemoData::attachRelay(demo, chat);
        const qint64 me = DemoAccounts::kStudent;
        const qint64 chair = 10002;   // 张伟 chairs it
        const QString group = QString::number(ContactsGroupWorld::kStudentUnionGroupId);

        struct Socket {
            QWebSocket socket;
            QList<QJsonObject> frames;
        };
        const auto connected = [&](qint64 userId, Socket& s) {
            connect(&s.socket, &QWebSocket::textMessageReceived, this,
                    [&s](const QString& t) { s.frames << QJsonDocument::fromJson(t.toUtf8()).object(); });
            s.socket.open(chat.url());
            if (!TestSupport::waitFor([&] { return s.socket.state() == QAbstractSocket::ConnectedState; })) return false;
            s.socket.sendTextMessage(QString::fromUtf8(QJsonDocument(QJsonObject{{"type", "auth"}, {"token", chat.tokenForUser(userId)}}).toJson()));
            return TestSupport::waitFor([&] {
                return std::any_of(s.frames.cbegin(), s.frames.cend(), [](const QJsonObject& f) { return f.value("type") == "auth_ok"; });
            });
        };
        const auto answerTo = [](const Socket& s, int seq) {
            for (const QJsonObject& f : s.frames) {
                if (f.value("seq").toInt() == seq && (f.value("type") == "ack" || f.value("type") == "nack")) return f.value("type").toString();
            }
            return QString();
        };
        const auto sendToGroup = [&](Socket& s, int seq) {
            s.socket.sendTextMessage(QString::fromUtf8(QJsonDocument(QJsonObject{
                {"type", "send"}, {"seq", seq}, {"conversationType", 3}, {"targetId", group}, {"objectName", "IM:TxtMsg"},
                {"content", QString::fromLatin1(QByteArray(R"({"content":"大家好"})").toBase64())}}).toJson()));
            return TestSupport::waitFor([&] { return !answerTo(s, seq).isEmpty(); }) ? answerTo(s, seq) : QString();
        };
        const auto received = [&](const Socket& s) {
            return std::count_if(s.frames.cbegin(), s.frames.cend(), [&](const QJsonObject& f) {
                return f.value("type") == "message" && f.value("targetId").toString() == group
                       && f.value("senderUserId").toString() == QString::number(me);
            });
        };
        Socket student, member;
        QVERIFY(connected(me, student));
        QVERIFY(connected(chair, member));

        QCOMPARE(sendToGroup(student, 1), QStringLiteral("nack"));
        QString error;
        QVERIFY2(DemoNotices::send(chat, QStringLiteral("QV:JoinGroupRequestResultMsg"), me, &error), qPrintable(error));
        QVERIFY(chat.groupMembers(ContactsGroupWorld::kStudentUnionGroupId).contains(me));
        QCOMPARE(sendToGroup(student, 2), QStringLiteral("ack"));
        QVERIFY(TestSupport::waitFor([&] { return received(member) == 1; }));
        // The server holds the membership too: the student's groups name 学生会.
        bool listed = false;
        for (const QJsonValue& g : callOn(demo, me, kService + "imCommonService/getUserWholeInfo", {{"userId", me}})
                                       .data.value("userWholeInfo").toObject().value("userGroupList").toArray()) {
            listed |= g.toObject().value("groupId").toInteger() == ContactsGroupWorld::kStudentUnionGroupId;
        }
        QVERIFY(listed);
    }

    // The places agree: every building of the bed allocation is a place of 校园导航; every
    // class of the tree is in the sums (an empty class with zeros, and it opens); a major's
    // students are all in its classes; no room is offered with berths its plan does not have.
    void thePlacesAgree()
    {
        const qint64 me = DemoAccounts::kNewStudent;
        const qint64 staff = DemoAccounts::kEnrollmentStaff;
        QSet<QString> places;
        for (const QJsonValue& v : callOn(school, me, kService + "resAddressService/getAddressList", {{"schoolId", 1001}})
                                       .data.value("addressList").toArray()) {
            places << v.toObject().value("addressName").toString();
        }
        QVERIFY(!places.isEmpty());
        const QString dorm = kService + "GrabDormitoryService/";
        const QJsonObject whole = callOn(school, me, kService + "imCommonService/getUserWholeInfo", {{"userId", me}})
                                      .data.value("userWholeInfo").toObject();
        const qint64 stdId = whole.value("studentInfo").toObject().value("stdId").toInteger();
        // Every building, as the staff see them all; the student is offered those of his sex.
        const QJsonArray all = callOn(school, staff, dorm + "getDormitoryStatistics", {{"userId", staff}})
                                   .data.value("dormitoryStatistics").toArray();
        QVERIFY(all.size() >= 3);
        for (const QJsonValue& b : all) {
            QVERIFY2(places.contains(b.toObject().value("addressName").toString()), qPrintable(b.toObject().value("addressName").toString()));
        }
        const QJsonArray buildings = callOn(school, me, dorm + "getDormitoryList", {{"userId", stdId}}).data.value("dormitoryList").toArray();
        QVERIFY(buildings.size() >= 2);
        for (const QJsonValue& b : buildings) {
            const QJsonObject building = b.toObject();
            for (const QJsonValue& floor : building.value("floorList").toArray()) {
                for (const QJsonValue& r : callOn(school, me, dorm + "getDormitoryRoomList",
                                                  {{"userId", stdId}, {"addressId", building.value("addressId")}, {"floor", floor}})
                                               .data.value("dormitoryRoomList").toArray()) {
                    const QJsonObject room = r.toObject();
                    const qint64 type = room.value("type").toInteger();
                    const qint64 plan = type == 1 ? 8 : (type == 2 || type == 3) ? 6 : 0;
                    QVERIFY2(plan > 0, qPrintable(QStringLiteral("room %1").arg(room.value("room").toInteger())));
                    QCOMPARE(room.value("dormitoryNum").toInteger(), plan);
                }
            }
        }

        const auto classes = [&](qint64 majorId) {
            QHash<QString, qint64> counts;
            for (const QJsonValue& v : callOn(school, staff, kService + "regStdService/getRegStdClassSum",
                                              {{"userId", staff}, {"majorId", majorId}})
                                           .data.value("regStdClassSum").toArray()) {
                counts.insert(v.toObject().value("className").toString(), v.toObject().value("stdCnt").toInteger());
            }
            return counts;
        };
        // 车辆2603 has no students yet: listed with zeros, and its list opens, empty.
        const QHash<QString, qint64> vehicles = classes(1222026);
        QVERIFY(vehicles.contains(QStringLiteral("车辆2603")));
        QCOMPARE(vehicles.value(QStringLiteral("车辆2603")), 0);
        const Got empty = callOn(school, staff, kService + "regStdService/getRegStdList",
                                 {{"userId", staff}, {"queryPara", QJsonObject{{"majorId", 1222026}, {"classId", 373}}}});
        QVERIFY2(empty.ok, qPrintable(empty.message));
        QVERIFY(empty.data.value("regStdList").toArray().isEmpty());
        // Every new student of 经济与管理学院's majors sits in one of the major's classes.
        for (const QJsonValue& m : callOn(school, staff, kService + "regStdService/getRegStdMajorSum",
                                          {{"userId", staff}, {"academyId", 13}})
                                       .data.value("regStdMajorSum").toArray()) {
            const QJsonObject major = m.toObject();
            qint64 inClasses = 0;
            for (qint64 n : classes(major.value("majorId").toInteger())) inClasses += n;
            QVERIFY2(inClasses == major.value("stdCnt").toInteger(), qPrintable(major.value("majorName").toString()));
        }
    }

    // The current term is named for its dates, and the clock's day lies within them.
    void theTermIsNamedForItsDates()
    {
        const qint64 me = DemoAccounts::kStudent;
        const Got user = callOn(school, me, kService + "imCommonService/getUserWholeInfo", {{"userId", me}});
        QVERIFY(user.ok);
        const QJsonObject term = user.data.value("userWholeInfo").toObject().value("curTerm").toObject();
        const QDate begin = timeOf(term.value("beginTime")).date();
        const QDate end = timeOf(term.value("endTime")).date();
        QVERIFY(begin.isValid() && end.isValid());
        QCOMPARE(term.value("termName").toString(),
                 QStringLiteral("%1-%2学年第一学期").arg(begin.year()).arg(end.year()));
        // The seeded leave requests and their decisions lie within the term.
        const LeaveWorld* leave = LeaveWorld::of(school);
        QVERIFY(leave);
        QVERIFY(!leave->requests().isEmpty());
        for (const LeaveWorld::Request& r : leave->requests()) {
            QVERIFY2(begin <= r.crtTime.date() && r.endTime.date() <= end, qPrintable(r.crtTime.toString()));
        }
    }

    // A news article shows the picture of its own topic, or none: never another event's picture
    // (the sports meet's article once showed the library week's).
    void eachArticleShowsItsOwnPicture()
    {
        const qint64 me = DemoAccounts::kStudent;
        const QString news = kService + "schoolNewsService/";
        const QJsonArray rows = callOn(school, me, news + "getNewsArticlePage",
                                       {{"schoolId", 1001}, {"columnsId", 1}, {"pageNo", 1}, {"pageSize", 30}})
                                    .data.value("newsArticlePage").toObject().value("rows").toArray();
        QVERIFY(rows.size() >= 6);
        QSet<QString> shown;
        for (const QJsonValue& v : rows) {
            const QString title = v.toObject().value("articleTitle").toString();
            const QString html = callOn(school, me, news + "getNewsArticleContent", {{"articleId", v.toObject().value("articleId")}})
                                     .data.value("articleContent").toString();
            QVERIFY2(html.contains(title.toHtmlEscaped()), qPrintable(title));
            QString picture;
            if (title.contains(QStringLiteral("校运动会"))) picture = QStringLiteral("sports-meeting");
            else if (title.contains(QStringLiteral("图书馆"))) picture = QStringLiteral("library-week");
            else if (title.contains(QStringLiteral("新生开学典礼"))) picture = QStringLiteral("welcome-2026");
            for (const char* other : {"sports-meeting", "library-week", "welcome-2026"}) {
                QCOMPARE(html.contains(QStringLiteral("static/banner/%1.png").arg(QLatin1String(other))), picture == QLatin1String(other));
            }
            QCOMPARE(html.contains(QStringLiteral("<img")), !picture.isEmpty());
            shown << picture;
        }
        // Both kinds occur: articles with their picture and articles without one.
        QVERIFY(shown.contains(QStringLiteral("sports-meeting")) && shown.contains(QString()));
    }

    // The one clock moves: a check published by the counselor to open in two seconds is "未开始",
    // then open once the clock has moved on; the student signs it, and the check and the sign
    // carry the moments they were made, not the moment the server started.
    void aPublishedCheckOpensAndIsSigned()
    {
        const QDateTime start(QDate(2026, 12, 14), QTime(20, 0));
        server.clock().setNow(start);
        const auto world = DormCheckWorld::install(server);

        // The counselor publishes half an hour later, for twenty minutes: his class holds no
        // other check then (the teacher's short check begins at 21:00).
        server.clock().setNow(start.addSecs(1800));
        const QDateTime published = server.clock().now();
        const QDateTime opens = published.addSecs(2);
        const Got made = call(DemoAccounts::kCounselor, kDorm + "publishSignDormitory",
                              {{"userId", DemoAccounts::kCounselor},
                               {"signDate", opens.date().toString(QStringLiteral("yyyy-MM-dd"))},
                               {"beginTime", opens.toString(kTimeFormat)},
                               {"endTime", opens.addSecs(1200).toString(kTimeFormat)},
                               {"classList", QJsonArray{DemoAccounts::kClassId}}});
        QVERIFY2(made.ok, qPrintable(made.message));
        const qint64 rpt = world->checkIds().last();
        QVERIFY(qAbs(world->check(rpt).crtTime.secsTo(published)) <= 1);

        QJsonObject entry = todayEntry(rpt);
        QVERIFY(!entry.isEmpty());
        QCOMPARE(entry.value("dorStatus").toInteger(), 0);
        const qint64 signDorId = entry.value("signDorId").toInteger();
        QCOMPARE(signByAnswers(world, signDorId).code, 5102);   // not open yet

        server.clock().setNow(opens.addSecs(1));
        QCOMPARE(todayEntry(rpt).value("dorStatus").toInteger(), 1);
        const Got signedIn = signByAnswers(world, signDorId);
        QVERIFY2(signedIn.ok, qPrintable(signedIn.message));
        QCOMPARE(signedIn.data.value("isCorrect").toInteger(), 1);
        entry = todayEntry(rpt);
        QCOMPARE(entry.value("signStatus").toInteger(), 1);
        const QDateTime stamped = timeOf(entry.value("signDorTime"));
        QVERIFY2(qAbs(stamped.secsTo(opens.addSecs(1))) <= 2, qPrintable(stamped.toString()));
    }

    // A world run across midnight: after it the student's lessons and checks are those of the
    // new day, by records of its own, and the windows open "all day" are open again; none of the
    // new day's lessons is offered for evaluation before it begins.
    void aWorldRunsAcrossMidnight()
    {
        const QDateTime evening(QDate(2026, 12, 14), QTime(23, 59, 50));
        server.clock().setNow(evening);
        termRegister = LessonRegister::fresh(server);   // the term as of this clock
        CourseSignWorld::install(server);
        const auto dorm = DormCheckWorld::install(server);
        EvaluationWorld::install(server);
        const auto activities = ActivityWorld::install(server);
        const auto read = [this] {
            const qint64 me = DemoAccounts::kStudent;
            const qint64 stdId = DemoAccounts::kStudentRecordId;
            return std::make_tuple(
                call(me, kService + "rptCourseSignStdCurService/getStdSignDetail", {{"userId", me}, {"stdId", stdId}})
                    .data.value("stdSignDetailList").toArray(),
                call(me, kDorm + "getStdSignDormitoryList", {{"userId", me}}).data.value("stdSignDorList").toArray(),
                call(me, kService + "evaluateCurService/getEvaluateListForStd", {{"userId", me}, {"stdId", stdId}})
                    .data.value("evaluateList").toArray());
        };
        const auto [lessonsBefore, checksBefore, evaluationsBefore] = read();
        QVERIFY(!lessonsBefore.isEmpty() && !checksBefore.isEmpty() && !evaluationsBefore.isEmpty());

        const QDateTime morning(QDate(2026, 12, 15), QTime(0, 0, 10));
        server.clock().setNow(morning);
        const auto [lessons, checks, evaluations] = read();
        QVERIFY(!lessons.isEmpty());
        QCOMPARE(checks.size(), checksBefore.size());
        QVERIFY(evaluations.isEmpty());
        for (const QJsonValue& l : lessons) QCOMPARE(timeOf(l.toObject().value("beginTime")).date(), morning.date());
        for (const QJsonValue& c : checks) QCOMPARE(c.toObject().value("signDorDate").toString(), QStringLiteral("2026-12-15"));
        for (const QJsonValue& l : lessons) {
            const qint64 id = l.toObject().value("stdPlanId").toInteger();
            for (const QJsonValue& b : lessonsBefore) QVERIFY(b.toObject().value("stdPlanId").toInteger() != id);
        }
        // The new day's first lesson, its start window around its begin at 08:00, not signed.
        const QJsonObject first = lessons.first().toObject();
        QCOMPARE(timeOf(first.value("beginTime")), QDateTime(morning.date(), QTime(8, 0)));
        QCOMPARE(timeOf(first.value("firstBeginTime")), QDateTime(morning.date(), QTime(7, 45)));
        QCOMPARE(timeOf(first.value("firstEndTime")), QDateTime(morning.date(), QTime(8, 15)));
        QCOMPARE(first.value("signStatus").toInt(), 0);
        QVERIFY(!first.contains("firstSignTime"));
        // The demo sign-in activity is still under way.
        for (const ActivityWorld::Activity& a : activities->activities()) {
            if (a.activityId == ActivityWorld::kSignActivity) QCOMPARE(ActivityWorld::stateOf(a, morning).first, 2);
        }
        QCOMPARE(dorm->dorStatusOf(DormCheckWorld::kOpenCheck), 2);
    }

    // Nothing the student reads is dated after the clock unless it is meant to come: sign times
    // and evaluations are in the past whatever the hour the server starts.
    void nothingIsSignedInTheFuture_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::newRow("small hours") << QTime(4, 31);
        QTest::newRow("noon") << QTime(12, 0);
        QTest::newRow("late evening") << QTime(23, 30);
    }
    void nothingIsSignedInTheFuture()
    {
        QFETCH(QTime, start);
        const QDateTime now(QDate(2026, 12, 14), start);
        server.clock().setNow(now);
        termRegister = LessonRegister::fresh(server);   // the term as of this clock
        CourseSignWorld::install(server);
        const auto dorm = DormCheckWorld::install(server);
        const qint64 me = DemoAccounts::kStudent;
        const QJsonArray lessons = call(me, kService + "rptCourseSignStdCurService/getStdSignDetail",
                                        {{"userId", me}, {"stdId", DemoAccounts::kStudentRecordId}})
                                       .data.value("stdSignDetailList").toArray();
        QVERIFY(!lessons.isEmpty());
        for (const QJsonValue& v : lessons) {
            const QJsonObject l = v.toObject();
            for (const char* key : {"firstSignTime", "lastSignTime"}) {
                if (!l.contains(key)) continue;
                QVERIFY2(timeOf(l.value(key)) <= server.clock().now(), qPrintable(l.value(key).toString()));
                QVERIFY2(timeOf(l.value(key)).date() == now.date(), qPrintable(l.value(key).toString()));
            }
        }
        // A course's lessons in the student's history are the ones its sums count: none not yet
        // begun, as many as the sum's due lessons.
        const QJsonObject term{{"userId", me}, {"stdId", DemoAccounts::kStudentRecordId}, {"termId", 31}};
        const QJsonArray sums = call(me, kService + "rptCourseSignStdHisService/getStdCourseSum", term)
                                    .data.value("stdCourseSumList").toArray();
        QVERIFY(!sums.isEmpty());
        for (const QJsonValue& v : sums) {
            QJsonObject asked = term;
            asked.insert("courseId", v.toObject().value("courseId"));
            const QJsonArray held = call(me, kService + "rptCourseSignStdHisService/getStdCourseDetail", asked)
                                        .data.value("stdCourseDetailList").toArray();
            const QString course = v.toObject().value("courseName").toString();
            QCOMPARE(QString::number(held.size()), v.toObject().value("shouldSignCnt").toString());
            for (const QJsonValue& l : held) {
                QVERIFY2(timeOf(l.toObject().value("beginTime")) <= server.clock().now(), qPrintable(course));
            }
        }
        for (const QJsonValue& v : call(me, kDorm + "getStdSignDormitoryHisList", {{"userId", me}})
                                       .data.value("stdSignDorHisList").toArray()) {
            const QJsonObject c = v.toObject();
            QVERIFY2(timeOf(c.value("crtTime")) <= server.clock().now(), qPrintable(c.value("crtTime").toString()));
            if (c.contains("signDorTime")) QVERIFY(timeOf(c.value("signDorTime")) <= server.clock().now());
        }
        // Evaluations of today's lessons: none of a lesson not yet begun, none dated after the
        // clock.
        EvaluationWorld::install(server);
        int evaluations = 0;
        for (const QJsonValue& v : call(me, kService + "evaluateCurService/getEvaluateListForStd",
                                        {{"userId", me}, {"stdId", DemoAccounts::kStudentRecordId}})
                                       .data.value("evaluateList").toArray()) {
            const QJsonObject lesson = v.toObject();
            const QJsonArray given = call(me, kService + "evaluateCurService/getCourseEvaluateDetail",
                                          {{"tchPlanId", lesson.value("tchPlanId")}})
                                         .data.value("evaluateDetailList").toArray();
            if (timeOf(lesson.value("beginTime")) > now) QVERIFY2(given.isEmpty(), qPrintable(lesson.value("courseName").toString()));
            for (const QJsonValue& e : given) {
                QVERIFY2(timeOf(e.toObject().value("evaluateTime")) <= server.clock().now(),
                         qPrintable(e.toObject().value("evaluateTime").toString()));
                ++evaluations;
            }
        }
        if (start >= QTime(12, 0)) QVERIFY(evaluations > 0);
    }

    // The demo sign-in takes a start sign and refuses an end sign at any hour the server starts,
    // the last half hour of the day too.
    void demoSignInWindowsAtAnyHour_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::newRow("just after midnight") << QTime(0, 10);
        QTest::newRow("noon") << QTime(12, 0);
        QTest::newRow("23:45") << QTime(23, 45);
    }
    void demoSignInWindowsAtAnyHour()
    {
        QFETCH(QTime, start);
        const QDateTime now(QDate(2026, 12, 14), start);
        server.clock().setNow(now);
        const auto activities = ActivityWorld::install(server);
        bool found = false;
        for (const ActivityWorld::Activity& a : activities->activities()) {
            if (a.activityId != ActivityWorld::kSignActivity) continue;
            found = true;
            QCOMPARE(ActivityWorld::stateOf(a, now).first, 2);
            QVERIFY(ActivityWorld::signWindowOpen(a, 1, now));
            QVERIFY(!ActivityWorld::signWindowOpen(a, 2, now));
        }
        QVERIFY(found);
    }

    // The demo day lies at school hours whatever the hour the server starts and however long it
    // has run: today's lessons at the five pairs between 08:00 and 21:00 in every screen's list,
    // the night checks in the evening, nothing signed, answered, requested, decided, published or
    // dated after the clock, nothing counted in the leaders' and the teacher's totals for a lesson
    // not yet begun, no sign in a check not yet open, and the current term holding today, named
    // alike by the term route and the user record.
    void theDayLiesAtSchoolHours_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<int>("hoursLater");
        for (const QTime& start : {QTime(0, 10), QTime(2, 0), QTime(7, 0), QTime(12, 0), QTime(23, 50)}) {
            for (int later : {0, 10}) {
                QTest::addRow("start %s, %d hours later", qPrintable(start.toString("HH:mm")), later) << start << later;
            }
        }
    }
    void theDayLiesAtSchoolHours()
    {
        QFETCH(QTime, start);
        QFETCH(int, hoursLater);
        const QDateTime started(QDate(2026, 12, 14), start);
        const auto demo = startedAt(started);
        demo->clock().setNow(started.addSecs(3600 * hoursLater));
        const QDateTime now = demo->clock().now();
        const QDate today = now.date();
        const QJsonObject day = readTheDay(*demo);
        for (auto it = day.begin(); it != day.end(); ++it) {
            QVERIFY2(!it.value().toObject().contains("refused"), qPrintable(it.key()));
        }

        // Lessons: at school hours, today's at the five pairs.
        const QTime open(8, 0), close(21, 0);
        for (const char* read : {"student sign-in", "timetable", "evaluation centre", "teacher today", "teacher evaluations",
                                 "leaders' student today"}) {
            int lessons = 0;
            eachObject(day.value(QLatin1String(read)), [&](const QJsonObject& o) {
                if (!o.contains("beginTime")) return;
                const QDateTime begin = timeOf(o.value("beginTime"));
                // The evaluation centre's rows carry the begin alone.
                const QDateTime end = o.contains("endTime") ? timeOf(o.value("endTime")) : begin;
                QVERIFY2(begin.time() >= open && end.time() <= close && begin.date() == end.date(),
                         qPrintable(QStringLiteral("%1: %2 %3-%4").arg(QLatin1String(read), o.value("courseName").toString(),
                                                                       o.value("beginTime").toString(), o.value("endTime").toString())));
                ++lessons;
            });
            // The evaluation centre and the leaders' list hold the lessons that have begun; the
            // centre only those the student attended, and a new day's are his own to sign.
            const bool begunOnly = QLatin1String(read) == QLatin1String("evaluation centre")
                                   || QLatin1String(read) == QLatin1String("leaders' student today");
            if (begunOnly && now.time() < open && today == started.date()) {
                QCOMPARE(lessons, 0);
                continue;
            }
            if (QLatin1String(read) == QLatin1String("evaluation centre") && today != started.date()) continue;
            QVERIFY2(lessons > 0, read);
        }
        // The demo day's five lessons at the five pairs; a later day's at pairs too.
        const QSet<QTime> fivePairs{QTime(8, 0), QTime(10, 0), QTime(14, 0), QTime(16, 0), QTime(19, 0)};
        QSet<QTime> pairs;
        for (const QJsonValue& v : day.value("student sign-in").toObject().value("stdSignDetailList").toArray()) {
            QCOMPARE(timeOf(v.toObject().value("beginTime")).date(), today);
            pairs << timeOf(v.toObject().value("beginTime")).time();
        }
        if (today == started.date()) QVERIFY(pairs == fivePairs);
        else QVERIFY(!pairs.isEmpty() && fivePairs.contains(pairs));

        // Tonight's checks lie in the evening.
        const QJsonArray checks = day.value("night checks").toObject().value("stdSignDorList").toArray();
        QVERIFY(!checks.isEmpty());
        for (const QJsonValue& v : checks) {
            QVERIFY2(timeOf(v.toObject().value("beginTime")).time() >= QTime(21, 0), qPrintable(v.toObject().value("beginTime").toString()));
        }

        // Nothing dated after the clock: signs, answers, requests, decisions, sign-ups,
        // publications and news.
        const QStringList happened{"firstSignTime", "lastSignTime", "fristSignTime", "signDorTime", "crtTime", "dealTime",
                                   "evaluateTime", "enrollTime", "updTime", "signTime"};
        for (auto it = day.begin(); it != day.end(); ++it) {
            eachObject(it.value(), [&](const QJsonObject& o) {
                for (const QString& key : happened) {
                    if (!o.contains(key)) continue;
                    const QDateTime t = timeOf(o.value(key));
                    QVERIFY2(t.isValid() && t <= now, qPrintable(QStringLiteral("%1: %2 %3 after %4").arg(it.key(), key,
                                                                                                       o.value(key).toString(),
                                                                                                       now.toString(kTimeFormat))));
                }
            });
        }
        // A state only from a sign: no lesson not yet begun reads signed, late or left early.
        for (const QJsonValue& v : day.value("student sign-in").toObject().value("stdSignDetailList").toArray()) {
            const QJsonObject l = v.toObject();
            if (timeOf(l.value("beginTime")) > now) {
                QVERIFY2(l.value("signStatus").toInt() == 0 || l.value("signStatus").toInt() == 4,
                         qPrintable(l.value("courseName").toString()));
            }
        }

        // Totals count only lessons that have begun.
        for (const QJsonValue& v : day.value("teacher today").toObject().value("tchCourseSumList").toArray()) {
            const QJsonObject l = v.toObject();
            if (timeOf(l.value("beginTime")) <= now) continue;
            for (const char* count : {"shouldSignCnt", "signCnt", "lateCnt", "earlyCnt", "leaveCnt", "unSignCnt"}) {
                QVERIFY2(l.value(count).toInteger() == 0, qPrintable(l.value("courseName").toString() + QLatin1Char(' ') + count));
            }
        }
        const QJsonObject school = day.value("school today").toObject().value("schoolSumList").toArray().first().toObject();
        if (now.time() < open) {
            QCOMPARE(school.value("shouldSignCnt").toInteger(), 0);
            QCOMPARE(school.value("unSignCnt").toInteger(), 0);
        } else {
            QVERIFY(school.value("shouldSignCnt").toInteger() > 0);
        }
        // A check not yet open has nobody signed.
        for (const QJsonValue& v : day.value("teacher checks").toObject().value("signDormitoryList").toObject().value("rows").toArray()) {
            const QJsonObject c = v.toObject();
            if (c.value("dorStatus").toInt() == 0) QVERIFY2(c.value("signCnt").toInteger() == 0, qPrintable(c.value("beginTime").toString()));
        }

        // The current term holds today, named for its dates, the same in the route and the
        // user record.
        const QJsonObject term = day.value("term").toObject().value("termInfo").toObject();
        QCOMPARE(day.value("user record").toObject().value("userWholeInfo").toObject().value("curTerm").toObject(), term);
        const QDate begin = timeOf(term.value("beginTime")).date();
        const QDate end = timeOf(term.value("endTime")).date();
        QVERIFY2(begin <= today && today <= end, qPrintable(term.value("termName").toString()));
        const int schoolYear = begin.month() >= 8 ? begin.year() : begin.year() - 1;
        QCOMPARE(term.value("termName").toString(), QStringLiteral("%1-%2学年%3").arg(schoolYear).arg(schoolYear + 1)
                                                         .arg(begin.month() >= 8 ? QStringLiteral("第一学期") : QStringLiteral("第二学期")));
        // 课程表's week 1 is the term's first week: today's lessons lie in today's week of the term.
        for (const QJsonValue& v : day.value("timetable").toObject().value("stdCourseList").toArray()) {
            const QJsonObject l = v.toObject();
            QCOMPARE(l.value("weekNumId").toInteger(), begin.daysTo(timeOf(l.value("beginTime")).date()) / 7 + 1);
        }
    }

    // After any uptime within the day it goes on as a school day would: a server started at one
    // hour and run on to another of the same day shows every role the same day as a server
    // started at that other hour. (Across midnight the past stays: tst_demo_days.)
    void theDayGoesOnWhateverTheStart_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("then");
        const QDate day(2026, 12, 14);
        QTest::newRow("02:00 on to noon") << QDateTime(day, QTime(2, 0)) << QDateTime(day, QTime(12, 0));
        QTest::newRow("00:10 on to 10:10") << QDateTime(day, QTime(0, 10)) << QDateTime(day, QTime(10, 10));
        QTest::newRow("noon on to 22:10") << QDateTime(day, QTime(12, 0)) << QDateTime(day, QTime(22, 10));
    }
    void theDayGoesOnWhateverTheStart()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, then);
        // Each read as text, the server's own address (its port) left out.
        const auto texts = [this](DevServer& demo) {
            const QJsonObject day = readTheDay(demo);
            QHash<QString, QString> out;
            for (auto it = day.begin(); it != day.end(); ++it) {
                out.insert(it.key(), QString::fromUtf8(QJsonDocument(it.value().toObject()).toJson(QJsonDocument::Compact))
                                         .replace(demo.baseUrl(), QStringLiteral("/")));
            }
            return out;
        };
        const auto runOn = startedAt(start);
        runOn->clock().setNow(then);
        const QHash<QString, QString> ranOn = texts(*runOn);
        const auto fresh = startedAt(then);
        const QHash<QString, QString> startedThen = texts(*fresh);
        QVERIFY(!startedThen.isEmpty());
        for (auto it = startedThen.begin(); it != startedThen.end(); ++it) {
            const QString& a = ranOn.value(it.key());
            const QString& b = it.value();
            qsizetype at = 0;
            while (at < a.size() && at < b.size() && a.at(at) == b.at(at)) ++at;
            QVERIFY2(a == b, qPrintable(QStringLiteral("%1, from: %2 | %3").arg(it.key(), a.mid(at - 80, 160), b.mid(at - 80, 160))));
        }
    }

    // The dormitory world's refusals, each through its route, and what each leaves unchanged.
    void dormRefusals_data()
    {
        QTest::addColumn<qint64>("staff");
        QTest::addColumn<qint64>("signDorId");
        QTest::addColumn<bool>("allowed");
        // The open check is the counselor's, for the counselor's class.
        QTest::newRow("the counselor of the class") << DemoAccounts::kCounselor << DormCheckWorld::kOpenEntry << true;
        QTest::newRow("a teacher of the class") << DemoAccounts::kTeacher << DormCheckWorld::kOpenEntry << false;
        QTest::newRow("the academy leader") << DemoAccounts::kAcademyLeader << DormCheckWorld::kOpenEntry << false;
        QTest::newRow("the school leader") << DemoAccounts::kSchoolLeader << DormCheckWorld::kOpenEntry << false;
        // The ended check is the teacher's own.
        QTest::newRow("the check's publisher") << DemoAccounts::kTeacher << DormCheckWorld::kEndedEntry << true;
    }
    void dormRefusals()
    {
        QFETCH(qint64, staff);
        QFETCH(qint64, signDorId);
        QFETCH(bool, allowed);
        server.clock().setNow(QDateTime(QDate(2026, 12, 14), QTime(20, 0)));
        const auto world = DormCheckWorld::install(server);
        const qint64 before = world->entry(signDorId).signStatus;
        const Got changed = call(staff, kDorm + "updateStdSignDormitory",
                                 {{"userId", staff}, {"signDorId", signDorId}, {"signStatus", 2}});
        QCOMPARE(changed.ok, allowed);
        QCOMPARE(world->entry(signDorId).signStatus, allowed ? 2 : before);
        if (!allowed) QCOMPARE(changed.code, 5101);
    }

    // A student on leave is not signed by right answers, nor takes a face photo; a photo outside
    // the window is refused.
    void aSignKeepsLeaveAndWindow()
    {
        // In the night check's window (21:30-22:30), before the late check's (22:35).
        server.clock().setNow(QDateTime(QDate(2026, 12, 14), QTime(21, 40)));
        const auto world = DormCheckWorld::install(server);
        const QByteArray photo = TestSupport::pictureBytes("JPG", QSize(16, 16));
        const QJsonObject later{{"userId", DemoAccounts::kStudent}, {"signDorId", DormCheckWorld::kLaterEntry}};
        const Got early = call(DemoAccounts::kStudent, kDormUpload, later, {photo});
        QCOMPARE(early.code, 5102);
        QVERIFY(world->uploads().isEmpty());

        QVERIFY(call(DemoAccounts::kCounselor, kDorm + "updateStdSignDormitory",
                     {{"userId", DemoAccounts::kCounselor}, {"signDorId", DormCheckWorld::kOpenEntry}, {"signStatus", 2}})
                    .ok);
        const Got answered = signByAnswers(world, DormCheckWorld::kOpenEntry);
        QVERIFY(!answered.ok);
        QCOMPARE(answered.code, 5101);
        QCOMPARE(world->entry(DormCheckWorld::kOpenEntry).signStatus, 2);
        const Got photoOnLeave = call(DemoAccounts::kStudent, kDormUpload,
                                      {{"userId", DemoAccounts::kStudent}, {"signDorId", DormCheckWorld::kOpenEntry}}, {photo});
        QCOMPARE(photoOnLeave.code, 5101);
        QVERIFY(world->uploads().isEmpty());

        // Back to "未签到", the photo and the answers sign as before.
        QVERIFY(call(DemoAccounts::kCounselor, kDorm + "updateStdSignDormitory",
                     {{"userId", DemoAccounts::kCounselor}, {"signDorId", DormCheckWorld::kOpenEntry}, {"signStatus", 0}})
                    .ok);
        QVERIFY(call(DemoAccounts::kStudent, kDormUpload,
                     {{"userId", DemoAccounts::kStudent}, {"signDorId", DormCheckWorld::kOpenEntry}}, {photo})
                    .ok);
        QCOMPARE(world->uploads().size(), 1);
        QVERIFY(signByAnswers(world, DormCheckWorld::kOpenEntry).ok);
        QCOMPARE(world->entry(DormCheckWorld::kOpenEntry).signStatus, 1);
    }
};

} // namespace demoworld

SA_TEST_MAIN(demoworld::TstDemoWorld)
#include "tst_demo_world.moc"
