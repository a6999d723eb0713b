// A demo school run across midnight and on through several days keeps its past: every dated
// record a user read before (lessons and their signs, evaluations, night checks, leave and
// re-sign requests, activities, 课程表's earlier days) reads again with the same dates and state,
// what the user did stays on the day it was done, and each new day is a school day of its own:
// today's lessons and checks are that day's, as 课程表 lists them.
#include "DemoCalls.h"

#include "devserver/DemoAccounts.h"
#include "devserver/DemoSchool.h"
#include "devserver/DevServer.h"

#include <QJsonArray>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <functional>

namespace demoworld {

namespace {
const qint64 kDaysTerm = 31;

// A dated record as the lists show it: its dates and its state, by field.
using Record = QMap<QString, QString>;

// The fields compared: every date or time, and the states a record holds.
bool comparedField(const QString& key, const QJsonValue& v)
{
    static const QRegularExpression kDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}(:\\d{2})?)?$"));
    static const QSet<QString> kStates{"signStatus", "dealStatusId", "dealStatus", "isEvaluate", "leaveStatusId",
                                       "signStatusAfterId", "firstDealStatusId", "lastDealStatusId"};
    return (v.isString() && kDate.match(v.toString()).hasMatch()) || kStates.contains(key);
}

// The key naming a record in a list: its id, by the first id field it has.
QString recordId(const QJsonObject& o)
{
    for (const char* key : {"reqId", "leaveId", "stdPlanId", "signDorId", "rptSignDorId", "actRoleId", "activityId"}) {
        if (o.contains(QLatin1String(key))) return QStringLiteral("%1=%2").arg(QLatin1String(key)).arg(o.value(QLatin1String(key)).toVariant().toString());
    }
    return {};
}

void eachRecord(const QJsonValue& v, const std::function<void(const QJsonObject&)>& visit)
{
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        if (!recordId(o).isEmpty()) visit(o);
        for (const QJsonValue& inner : o) eachRecord(inner, visit);
    } else if (v.isArray()) {
        for (const QJsonValue& inner : v.toArray()) eachRecord(inner, visit);
    }
}
} // namespace

class TstDemoDays : public QObject {
    Q_OBJECT

    // Every dated record the roles read, by "group/id": a group gathers the lists one record
    // moves between (today's and the earlier days' of one feature).
    static QMap<QString, Record> readRecords(DevServer& demo)
    {
        const qint64 me = DemoAccounts::kStudent;
        const qint64 stdId = DemoAccounts::kStudentRecordId;
        const struct {
            const char* group;
            qint64 user;
            QString path;
            QJsonObject params;
        } reads[] = {
            {"sign-in", me, "rptCourseSignStdCurService/getStdSignDetail", {{"userId", me}, {"stdId", stdId}}},
            {"sign-in", me, "rptCourseSignStdHisService/getStdSignDetailBefore", {{"userId", me}}},
            // The term's history, three pages of the most a page holds.
            {"evaluation", me, "evaluateHisService/getEvaluateListForStd",
             {{"stdId", stdId}, {"termId", kDaysTerm}, {"pageNo", 1}, {"pageSize", 100}}},
            {"evaluation", me, "evaluateHisService/getEvaluateListForStd",
             {{"stdId", stdId}, {"termId", kDaysTerm}, {"pageNo", 2}, {"pageSize", 100}}},
            {"evaluation", me, "evaluateHisService/getEvaluateListForStd",
             {{"stdId", stdId}, {"termId", kDaysTerm}, {"pageNo", 3}, {"pageSize", 100}}},
            {"night check", me, "SignDormitoryService/getStdSignDormitoryList", {{"userId", me}}},
            {"night check", me, "SignDormitoryService/getStdSignDormitoryHisList", {{"userId", me}}},
            {"leave", me, "stdLeaveService/getStdLeaveApplicationList", {{"stdId", stdId}, {"termId", kDaysTerm}}},
            {"re-sign", me, "signCourseReqService/getCourseSignReqStdHisList", {{"stdId", stdId}, {"termId", kDaysTerm}}},
            {"dorm re-sign", me, "signDormitorySupplementService/getStdSignDormitorySupplementHisList", {{"userId", me}}},
            {"activities", me, "activityService/getActivityForStdAll",
             {{"stdId", stdId}, {"termId", kDaysTerm}, {"pageNo", 1}, {"pageSize", 100}}},
            {"teacher re-sign", DemoAccounts::kTeacher, "signCourseReqService/getCourseSignReqTchList",
             {{"staffId", DemoAccounts::kTeacherRecordId}, {"termId", kDaysTerm}, {"pageNo", 1}, {"pageSize", 100}}},
            {"teacher checks", DemoAccounts::kTeacher, "SignDormitoryService/getSignDormitoryList",
             {{"pageNo", 1}, {"pageSize", 100}, {"queryPara", QJsonObject{{"userId", DemoAccounts::kTeacher}}}}},
        };
        QMap<QString, Record> out;
        for (const auto& r : reads) {
            const Got got = callOn(demo, r.user, kService + r.path, r.params);
            if (!got.ok) qWarning() << r.path << got.code << got.message;
            eachRecord(got.data, [&](const QJsonObject& o) {
                Record rec;
                for (auto it = o.begin(); it != o.end(); ++it) {
                    if (comparedField(it.key(), it.value())) rec.insert(it.key(), it.value().toVariant().toString());
                }
                out.insert(QLatin1String(r.group) + QLatin1Char('/') + recordId(o), rec);
            });
        }
        return out;
    }

    // 课程表's lessons by day: "begin|end|course|room".
    static QMap<QDate, QSet<QString>> timetable(DevServer& demo)
    {
        QMap<QDate, QSet<QString>> out;
        const Got got = callOn(demo, DemoAccounts::kStudent, kService + "stdCourseSignService/getStdCourseTerm",
                               {{"stdId", DemoAccounts::kStudent}, {"termId", kDaysTerm}});
        for (const QJsonValue& v : got.data.value("stdCourseList").toArray()) {
            const QJsonObject o = v.toObject();
            out[timeOf(o.value("beginTime")).date()]
                << QStringList{o.value("beginTime").toString(), o.value("endTime").toString(), o.value("courseName").toString(),
                               o.value("classroomName").toString()}
                       .join(QLatin1Char('|'));
        }
        return out;
    }

private slots:
    // In a term's first two weeks no history holds a lesson from before the term, the demo
    // student's or another class's: the earlier weeks it would show belong to the holidays.
    void noLessonBeforeTheTerm_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::newRow("the term's first day") << QDateTime(QDate(2026, 9, 7), QTime(12, 0));
        QTest::newRow("its second Monday") << QDateTime(QDate(2026, 9, 14), QTime(12, 0));
        QTest::newRow("its second Sunday") << QDateTime(QDate(2026, 9, 20), QTime(21, 0));
        QTest::newRow("a second term's third day") << QDateTime(QDate(2027, 2, 17), QTime(9, 0));
    }
    void noLessonBeforeTheTerm()
    {
        QFETCH(QDateTime, start);
        const auto demo = startedAt(start);
        const qint64 me = DemoAccounts::kStudent;
        const qint64 stdId = DemoAccounts::kStudentRecordId;
        const Got term = callOn(*demo, me, kService + "resTermService/getTermCurrent", {});
        const QDate first = timeOf(term.data.value("termInfo").toObject().value("beginTime")).date();
        QVERIFY(first.isValid() && first <= start.date());
        int lessons = 0;
        const auto check = [&](const QJsonArray& list, const char* where) {
            for (const QJsonValue& v : list) {
                const QDate day = timeOf(v.toObject().value("beginTime")).date();
                QVERIFY2(day >= first, qPrintable(QStringLiteral("%1: %2 %3").arg(QLatin1String(where), v.toObject().value("courseName").toString(),
                                                                                 v.toObject().value("beginTime").toString())));
                ++lessons;
            }
        };
        check(listOn(*demo, me, "rptCourseSignStdHisService/getStdSignDetailBefore", {{"userId", me}}, "stdSignDetailBeforeList"),
              "earlier days");
        for (const QJsonValue& c : listOn(*demo, me, "rptCourseSignStdHisService/getStdCourseSum",
                                          {{"userId", me}, {"stdId", stdId}, {"termId", kDaysTerm}}, "stdCourseSumList")) {
            check(listOn(*demo, me, "rptCourseSignStdHisService/getStdCourseDetail",
                         {{"stdId", stdId}, {"termId", kDaysTerm}, {"courseId", c.toObject().value("courseId")}}, "stdCourseDetailList"),
                  "a course's lessons");
        }
        // Another class's lessons, as the school leader opens one of its students.
        const qint64 leader = DemoAccounts::kSchoolLeader;
        const qint64 other = DemoSchool::roster(303, demo->fixtureDir()).first().stdId;
        for (qint64 courseId : DemoSchool::classCourses(303, demo->fixtureDir())) {
            check(listOn(*demo, leader, "rptCourseSignSchHisService/getStdSignDetail",
                         {{"userId", leader}, {"stdId", other}, {"signStatus", 9}, {"termId", kDaysTerm}, {"courseId", courseId}},
                         "stdSignDetailList"),
                  "another class's lessons");
        }
    }

    void thePastStaysAndEachDayIsNew()
    {
        const QDateTime start(QDate(2026, 12, 16), QTime(23, 50));
        const auto demo = startedAt(start);
        const qint64 me = DemoAccounts::kStudent;
        const qint64 stdId = DemoAccounts::kStudentRecordId;

        // What the user does before midnight: evaluates today's first lesson.
        const QJsonArray offered = callOn(*demo, me, kService + "evaluateCurService/getEvaluateListForStd",
                                          {{"userId", me}, {"stdId", stdId}})
                                       .data.value("evaluateList").toArray();
        qint64 evaluatedPlan = 0;
        for (const QJsonValue& v : offered) {
            if (v.toObject().value("isEvaluate").toInt() == 0) evaluatedPlan = v.toObject().value("stdPlanId").toInteger();
        }
        QVERIFY2(evaluatedPlan != 0, "a lesson of today to evaluate");
        const Got saved = callOn(*demo, me, kService + "evaluateCurService/saveEvaluate",
                                 {{"stdPlanId", evaluatedPlan}, {"evaluateLevel", 5}, {"evaluateTagIds", "1,2"}});
        QVERIFY2(saved.ok, qPrintable(saved.message));

        QMap<QString, Record> seen = readRecords(*demo);
        QVERIFY(seen.size() > 20);
        const QString evaluatedKey = QStringLiteral("evaluation/stdPlanId=%1").arg(evaluatedPlan);
        QCOMPARE(seen.value(evaluatedKey).value("isEvaluate"), QStringLiteral("1"));
        const QMap<QDate, QSet<QString>> firstTimetable = timetable(*demo);
        QMap<QDate, QSet<QString>> todaysOf;   // the plans each day listed as today's
        for (auto it = seen.constBegin(); it != seen.constEnd(); ++it) {
            if (it.key().startsWith("sign-in/") && timeOf(it->value("beginTime")).date() == start.date()) {
                todaysOf[start.date()] << it.key();
            }
        }
        QCOMPARE(todaysOf.value(start.date()).size(), 5);

        const QDateTime moments[] = {
            QDateTime(start.date().addDays(1), QTime(0, 10)),  QDateTime(start.date().addDays(1), QTime(12, 0)),
            QDateTime(start.date().addDays(2), QTime(9, 0)),   QDateTime(start.date().addDays(3), QTime(23, 0)),
            QDateTime(start.date().addDays(5), QTime(9, 0)),
        };
        for (const QDateTime& now : moments) {
            demo->clock().hold(now);
            const QString at = now.toString(kTimeFormat);
            const QMap<QString, Record> read = readRecords(*demo);

            // Every record read before reads the same: dates and state.
            for (auto it = seen.constBegin(); it != seen.constEnd(); ++it) {
                QVERIFY2(read.contains(it.key()), qPrintable(at + QStringLiteral(": gone: ") + it.key()));
                const Record& now_ = read.value(it.key());
                for (auto f = it->constBegin(); f != it->constEnd(); ++f) {
                    QVERIFY2(now_.value(f.key()) == f.value(),
                             qPrintable(QStringLiteral("%1: %2 %3 was %4, reads %5").arg(at, it.key(), f.key(), f.value(),
                                                                                         now_.value(f.key()))));
                }
            }
            QCOMPARE(read.value(evaluatedKey).value("isEvaluate"), QStringLiteral("1"));

            // 课程表's earlier days are as they were; today's lessons are the new day's own, the
            // same in sign-in as there, by plans never listed as today's before.
            const QMap<QDate, QSet<QString>> table = timetable(*demo);
            for (auto it = firstTimetable.constBegin(); it != firstTimetable.constEnd(); ++it) {
                if (it.key() <= start.date()) QVERIFY2(table.value(it.key()) == it.value(), qPrintable(it.key().toString(Qt::ISODate)));
            }
            QSet<QString> todays;
            QSet<QString> todaysLessons;
            const Got today = callOn(*demo, me, kService + "rptCourseSignStdCurService/getStdSignDetail",
                                     {{"userId", me}, {"stdId", stdId}});
            for (const QJsonValue& v : today.data.value("stdSignDetailList").toArray()) {
                const QJsonObject o = v.toObject();
                QCOMPARE(timeOf(o.value("beginTime")).date(), now.date());
                todays << QStringLiteral("sign-in/stdPlanId=%1").arg(o.value("stdPlanId").toInteger());
                todaysLessons << QStringList{o.value("beginTime").toString(), o.value("endTime").toString(),
                                             o.value("courseName").toString(), o.value("classroomName").toString()}
                                     .join(QLatin1Char('|'));
            }
            // A Saturday or Sunday holds no lesson (its evening checks go on).
            QVERIFY2(todays.isEmpty() == DemoSchool::weekend(now.date()), qPrintable(at));
            QCOMPARE(todaysLessons, table.value(now.date()));
            for (auto it = todaysOf.constBegin(); it != todaysOf.constEnd(); ++it) {
                if (it.key() != now.date()) QVERIFY2(!todays.intersects(it.value()), qPrintable(at));
            }
            // Tonight's checks are tonight's.
            const QJsonArray checks = callOn(*demo, me, kDorm + "getStdSignDormitoryList", {{"userId", me}})
                                          .data.value("stdSignDorList").toArray();
            QVERIFY2(!checks.isEmpty(), qPrintable(at));
            for (const QJsonValue& c : checks) QCOMPARE(c.toObject().value("signDorDate").toString(), now.date().toString(Qt::ISODate));

            todaysOf[now.date()] += todays;
            for (auto it = read.constBegin(); it != read.constEnd(); ++it) {
                if (!seen.contains(it.key())) seen.insert(it.key(), it.value());
            }
        }
    }
};

} // namespace demoworld

SA_TEST_MAIN(demoworld::TstDemoDays)
#include "tst_demo_days.moc"
