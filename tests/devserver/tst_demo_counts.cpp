// What the demo school lists is what it counts: a count row and the list it opens agree state by
// state at every hour (a lesson not yet begun is in neither), the batch change leaves a lesson
// not yet begun unsigned, only lessons held are offered for evaluation or listed in its history,
// the night check history holds only checks that have begun, and the beds chosen are the beds
// the buildings count.
#include "DemoCalls.h"

#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"

#include <QJsonArray>
#include <QTest>

namespace demoworld {

namespace {
const qint64 kCountsTerm = 31;

// The six counts of a row, by the states of a list: 应签到 (all), 未签到 0, 已签到 1, 迟到 2,
// 早退 3, 请假 4.
struct Counts {
    qint64 due = 0;
    qint64 byState[5] = {0, 0, 0, 0, 0};
    static Counts ofRow(const QJsonObject& row)
    {
        const auto n = [&](const char* key) { return row.value(QLatin1String(key)).toVariant().toLongLong(); };
        Counts c;
        c.due = n("shouldSignCnt");
        c.byState[0] = n("unSignCnt");
        c.byState[1] = n("signCnt");
        c.byState[2] = n("lateCnt");
        c.byState[3] = n("earlyCnt");
        c.byState[4] = n("leaveCnt");
        return c;
    }
    static Counts ofList(const QJsonArray& list)
    {
        Counts c;
        for (const QJsonValue& v : list) {
            ++c.due;
            const qint64 state = v.toObject().value("signStatus").toInteger();
            if (state >= 0 && state <= 4) ++c.byState[state];
        }
        return c;
    }
    QString text() const
    {
        return QStringLiteral("应签到%1 未签到%2 已签到%3 迟到%4 早退%5 请假%6")
            .arg(due).arg(byState[0]).arg(byState[1]).arg(byState[2]).arg(byState[3]).arg(byState[4]);
    }
    bool operator==(const Counts& o) const { return text() == o.text(); }
};
} // namespace

class TstDemoCounts : public QObject {
    Q_OBJECT

    static QJsonArray list(DevServer& demo, qint64 user, const QString& path, const QJsonObject& params, const char* key)
    {
        return listOn(demo, user, path, params, key);
    }

private slots:
    // Each count row against the list it opens, for the teacher, a leader and the student, at
    // hours before, among and after the lessons.
    void countsAreTheirLists_data()
    {
        QTest::addColumn<QTime>("hour");
        for (const QTime& t : {QTime(2, 0), QTime(8, 5), QTime(12, 0), QTime(16, 5), QTime(23, 50)}) {
            QTest::addRow("%s", qPrintable(t.toString(QStringLiteral("HH:mm")))) << t;
        }
    }
    void countsAreTheirLists()
    {
        QFETCH(QTime, hour);
        const auto demo = startedAt(QDateTime(QDate(2026, 12, 16), hour));
        const qint64 tch = DemoAccounts::kTeacherRecordId;
        const qint64 teacher = DemoAccounts::kTeacher;
        const QString tchCur = QStringLiteral("rptCourseSignTchCurService/");
        int rows = 0;

        // The teacher's lessons of today: a lesson's counts are its classes', a class's counts
        // are its list of students.
        for (const QJsonValue& l : list(*demo, teacher, tchCur + "getTchCourseSum", {{"tchId", tch}}, "tchCourseSumList")) {
            const QJsonObject lesson = l.toObject();
            const qint64 day = lesson.value("dayNumId").toInteger();
            Counts classesTotal;
            for (const QJsonValue& c : list(*demo, teacher, tchCur + "getTchCourseClassSum", {{"tchId", tch}, {"dayNumId", day}},
                                            "tchCourseClassSumList")) {
                const QJsonObject cls = c.toObject();
                const Counts listed = Counts::ofList(list(*demo, teacher, tchCur + "getStdSignDetail",
                                                          {{"tchId", tch}, {"dayNumId", day}, {"classId", cls.value("classId")},
                                                           {"signStatus", 9}},
                                                          "stdSignDetailList"));
                QVERIFY2(Counts::ofRow(cls) == listed, qPrintable(lesson.value("courseName").toString() + ": "
                                                                  + Counts::ofRow(cls).text() + " / " + listed.text()));
                classesTotal.due += listed.due;
                for (int s = 0; s < 5; ++s) classesTotal.byState[s] += listed.byState[s];
                ++rows;
            }
            QVERIFY2(Counts::ofRow(lesson) == classesTotal, qPrintable(lesson.value("courseName").toString() + ": "
                                                                       + Counts::ofRow(lesson).text() + " / " + classesTotal.text()));
        }

        // The school leader's row of the demo student today, and the student's lessons it opens.
        const qint64 leader = DemoAccounts::kSchoolLeader;
        const qint64 stdId = DemoAccounts::kStudentRecordId;
        const QString schCur = QStringLiteral("rptCourseSignSchCurService/");
        bool found = false;
        for (const QJsonValue& v : list(*demo, leader, schCur + "getStdSum",
                                        {{"userId", leader}, {"classId", DemoAccounts::kClassId}, {"signStatus", 9}}, "stdSumList")) {
            if (v.toObject().value("stdId").toInteger() != stdId) continue;
            found = true;
            const Counts listed = Counts::ofList(list(*demo, leader, schCur + "getStdSignDetail",
                                                      {{"userId", leader}, {"stdId", stdId}, {"signStatus", 9}}, "stdSignDetailList"));
            QVERIFY2(Counts::ofRow(v.toObject()) == listed, qPrintable(Counts::ofRow(v.toObject()).text() + " / " + listed.text()));
            ++rows;
        }
        QVERIFY(found);

        // The student's 签到记录: each course's counts and its lessons.
        const qint64 me = DemoAccounts::kStudent;
        for (const QJsonValue& v : list(*demo, me, "rptCourseSignStdHisService/getStdCourseSum",
                                        {{"userId", me}, {"stdId", stdId}, {"termId", kCountsTerm}}, "stdCourseSumList")) {
            const QJsonObject course = v.toObject();
            const Counts listed = Counts::ofList(list(*demo, me, "rptCourseSignStdHisService/getStdCourseDetail",
                                                      {{"stdId", stdId}, {"termId", kCountsTerm}, {"courseId", course.value("courseId")}},
                                                      "stdCourseDetailList"));
            QVERIFY2(Counts::ofRow(course) == listed, qPrintable(course.value("courseName").toString() + ": "
                                                                 + Counts::ofRow(course).text() + " / " + listed.text()));
            ++rows;
        }
        QVERIFY(rows > 0);
    }

    // Every lesson of the day that is over has classmates who signed it, not only the first.
    void heldLessonsHaveSigns()
    {
        const auto demo = startedAt(QDateTime(QDate(2026, 12, 16), QTime(21, 0)));
        int lessons = 0;
        for (const QJsonValue& v : list(*demo, DemoAccounts::kTeacher, "rptCourseSignTchCurService/getTchCourseSum",
                                        {{"tchId", DemoAccounts::kTeacherRecordId}}, "tchCourseSumList")) {
            const Counts c = Counts::ofRow(v.toObject());
            QVERIFY2(c.byState[1] + c.byState[2] + c.byState[3] > 0, qPrintable(v.toObject().value("courseName").toString() + ": " + c.text()));
            ++lessons;
        }
        QCOMPARE(lessons, 2);
    }

    // The batch change of a lesson not yet begun: leave or back to not signed, never a sign.
    void batchChangeBeforeTheLesson_data()
    {
        QTest::addColumn<qint64>("user");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("teacher: signed") << DemoAccounts::kTeacher << 1 << false;
        QTest::newRow("teacher: late") << DemoAccounts::kTeacher << 2 << false;
        QTest::newRow("teacher: left early") << DemoAccounts::kTeacher << 3 << false;
        QTest::newRow("teacher: leave") << DemoAccounts::kTeacher << 4 << true;
        QTest::newRow("school leader: signed") << DemoAccounts::kSchoolLeader << 1 << false;
        QTest::newRow("counselor: leave") << DemoAccounts::kCounselor << 4 << true;
    }
    void batchChangeBeforeTheLesson()
    {
        QFETCH(qint64, user);
        QFETCH(int, state);
        QFETCH(bool, accepted);
        // 02:00: the first lesson, 高等数学 at 08:00, the demo teacher's, has not begun.
        const auto demo = startedAt(QDateTime(QDate(2026, 12, 16), QTime(2, 0)));
        const auto signs = demo->world<CourseSignWorld>();
        QVERIFY(signs);
        const qint64 plan = CourseSignWorld::kStartSignPlan;
        const QJsonObject before = signs->plan(plan, CourseSignWorld::View::Recorded);
        const Got got = callOn(*demo, user, kService + "stdCourseSignService/updateSignStatusBatch",
                               {{"userId", user}, {"updList", QJsonArray{QJsonObject{{"stdPlanId", plan}, {"signStatus", state}}}}});
        QCOMPARE(got.ok, accepted);
        if (accepted) {
            QCOMPARE(signs->plan(plan, CourseSignWorld::View::Recorded).value("signStatus").toInt(), state);
        } else {
            QCOMPARE(got.message, QStringLiteral("课程尚未开始，不能改为已签到、迟到或早退"));
            QCOMPARE(signs->plan(plan, CourseSignWorld::View::Recorded), before);
        }
    }

    // Nothing listed as held or checked that has not begun: the evaluation centre and its
    // history, and the night check history.
    void onlyWhatHasBegun_data()
    {
        QTest::addColumn<QTime>("hour");
        for (const QTime& t : {QTime(2, 0), QTime(10, 30), QTime(21, 40)}) {
            QTest::addRow("%s", qPrintable(t.toString(QStringLiteral("HH:mm")))) << t;
        }
    }
    void onlyWhatHasBegun()
    {
        QFETCH(QTime, hour);
        const QDateTime now(QDate(2026, 12, 16), hour);
        const auto demo = startedAt(now);
        const qint64 me = DemoAccounts::kStudent;
        const qint64 stdId = DemoAccounts::kStudentRecordId;
        const struct {
            const char* name;
            QString path;
            QJsonObject params;
            QStringList keys;   // where the list lies
        } reads[] = {
            {"evaluation centre", "evaluateCurService/getEvaluateListForStd", {{"userId", me}, {"stdId", stdId}}, {"evaluateList"}},
            {"evaluation history", "evaluateHisService/getEvaluateListForStd",
             {{"stdId", stdId}, {"termId", kCountsTerm}, {"pageNo", 1}, {"pageSize", 100}}, {"evaluatePage", "rows"}},
            {"night check history", "SignDormitoryService/getStdSignDormitoryHisList", {{"userId", me}}, {"stdSignDorHisList"}},
        };
        for (const auto& r : reads) {
            const Got got = callOn(*demo, me, kService + r.path, r.params);
            QVERIFY2(got.ok, qPrintable(got.message));
            QJsonValue at = got.data;
            for (const QString& key : r.keys) at = at.toObject().value(key);
            int begun = 0;
            for (const QJsonValue& v : at.toArray()) {
                const QDateTime begin = timeOf(v.toObject().value("beginTime"));
                QVERIFY2(begin.isValid() && begin <= now, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(r.name),
                                                                                                 v.toObject().value("beginTime").toString())));
                ++begun;
            }
            // Earlier lessons and checks are there all day.
            if (QLatin1String(r.name) != QLatin1String("evaluation centre") || hour >= QTime(8, 0)) QVERIFY2(begun > 0, r.name);
        }
    }

    // The beds chosen (铺位统计) are the beds the buildings hold (宿舍统计), for every viewer.
    void bedsAreTheBuildingsBeds_data()
    {
        QTest::addColumn<qint64>("staff");
        QTest::newRow("enrollment staff") << DemoAccounts::kEnrollmentStaff;
        QTest::newRow("school leader") << DemoAccounts::kSchoolLeader;
        QTest::newRow("academy leader") << DemoAccounts::kAcademyLeader;
    }
    void bedsAreTheBuildingsBeds()
    {
        QFETCH(qint64, staff);
        const auto demo = startedAt(QDateTime(QDate(2026, 12, 16), QTime(12, 0)));
        const Got sum = callOn(*demo, staff, kService + "regStdService/getRegStdSchoolSum", {{"userId", staff}, {"schoolId", 1001}});
        QVERIFY2(sum.ok, qPrintable(sum.message));
        const Got buildings = callOn(*demo, staff, kService + "GrabDormitoryService/getDormitoryStatistics",
                                     {{"userId", staff}, {"schoolId", 1001}});
        QVERIFY2(buildings.ok, qPrintable(buildings.message));
        qint64 held = 0;
        for (const QJsonValue& b : buildings.data.value("dormitoryStatistics").toArray()) held += b.toObject().value("grabNum").toInteger();
        QVERIFY(held > 0);
        QCOMPARE(sum.data.value("regStdSchoolSum").toObject().value("dormCnt").toInteger(), held);
    }
};

} // namespace demoworld

SA_TEST_MAIN(demoworld::TstDemoCounts)
#include "tst_demo_counts.moc"
