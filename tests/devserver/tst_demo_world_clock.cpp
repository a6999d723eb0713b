// The demo school's one clock that moves: a check published to open in two seconds opens, a sign
// is stamped with the moment it is made, a world run across midnight keeps "today" today, and the
// demo day lies at school hours and goes on alike whatever the hour the server starts.
#include "DemoWorldCase.h"

namespace demoworld {

class TstDemoWorldClock : public DemoWorldCase {
    Q_OBJECT

private slots:
    void initTestCase() { initWorld(); }

    // The one clock moves: a check published by the counselor to open in two seconds is "未开始",
    // then open once the clock has moved on; the student signs it, and the check and the sign
    // carry the moments they were made, not the moment the server started.
    void aPublishedCheckOpensAndIsSigned()
    {
        const QDateTime start(QDate(2026, 12, 14), QTime(20, 10, 30));
        server.clock().setNow(start);
        const auto world = DormCheckWorld::install(server);

        // The counselor publishes half an hour later, once the evening lesson (19:00-20:40) is
        // over, for nineteen minutes: his class holds no other check then (the teacher's short
        // check begins at 21:00).
        server.clock().setNow(start.addSecs(1800));
        const QDateTime published = server.clock().now();
        const QDateTime opens = published.addSecs(2);
        const Got made = call(DemoAccounts::kCounselor, kDorm + "publishSignDormitory",
                              {{"userId", DemoAccounts::kCounselor},
                               {"signDate", opens.date().toString(QStringLiteral("yyyy-MM-dd"))},
                               {"beginTime", opens.toString(kTimeFormat)},
                               {"endTime", opens.addSecs(1140).toString(kTimeFormat)},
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

    // A check whose window meets a lesson of a class it calls is refused (its students would be
    // asked to sign in the dormitory while in class); the same window for a class without a
    // lesson then is published.
    void aCheckOverALessonIsRefused()
    {
        const QDateTime start(QDate(2026, 12, 14), QTime(18, 0));
        server.clock().setNow(start);
        const auto world = DormCheckWorld::install(server);
        const int before = int(world->checkIds().size());
        const auto publish = [&](const QTime& from, const QTime& to) {
            return call(DemoAccounts::kCounselor, kDorm + "publishSignDormitory",
                        {{"userId", DemoAccounts::kCounselor},
                         {"signDate", start.date().toString(QStringLiteral("yyyy-MM-dd"))},
                         {"beginTime", QDateTime(start.date(), from).toString(kTimeFormat)},
                         {"endTime", QDateTime(start.date(), to).toString(kTimeFormat)},
                         {"classList", QJsonArray{DemoAccounts::kClassId}}});
        };
        // The evening lesson runs 19:00-20:40: a window across its end, and one inside it.
        for (const auto& [from, to] : {std::pair{QTime(20, 30), QTime(20, 50)}, std::pair{QTime(19, 10), QTime(19, 20)}}) {
            const Got refused = publish(from, to);
            QVERIFY(!refused.ok);
            QCOMPARE(refused.message, QStringLiteral("查寝时间与上课时间冲突"));
        }
        QCOMPARE(int(world->checkIds().size()), before);
        const Got made = publish(QTime(20, 41), QTime(20, 55));
        QVERIFY2(made.ok, qPrintable(made.message));
        QCOMPARE(int(world->checkIds().size()), before + 1);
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
        // Both clocks held at `then` while they are read: beside a heavy load the seconds between
        // the two reads would pass a classmate's sign moment in one server and not in the other.
        const auto runOn = startedAt(start);
        runOn->clock().hold(then);
        const QHash<QString, QString> ranOn = texts(*runOn);
        auto fresh = std::make_unique<DevServer>();
        fresh->setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        fresh->clock().hold(then);
        QVERIFY(DemoData::seed(*fresh));
        QVERIFY(fresh->listen() != 0);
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
};

} // namespace demoworld

SA_TEST_MAIN(demoworld::TstDemoWorldClock)
#include "tst_demo_world_clock.moc"
