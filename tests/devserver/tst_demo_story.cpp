// The demo school tells one story in its small things too, at any date and hour: classmates sign
// a lesson at moments of their own inside its windows, never after the clock.
#include "DemoCalls.h"

#include "devserver/DemoAccounts.h"
#include "devserver/DemoSchool.h"
#include "devserver/DevServer.h"

#include <QHash>
#include <QJsonArray>
#include <QMap>
#include <QSet>
#include <QTest>

namespace demoworld {

class TstDemoStory : public QObject {
    Q_OBJECT

    static QJsonArray listOf(DevServer& demo, qint64 user, const QString& path, const QJsonObject& params, const char* key)
    {
        const Got got = callOn(demo, user, kService + path, params);
        if (!got.ok) qWarning() << path << got.code << got.message;
        return got.data.value(QLatin1String(key)).toArray();
    }

    // The faults of one lesson's plans as a view lists them (one plan per student): a sign
    // outside its window, an on-time sign after the begin, a late one before it, a sign after
    // the clock; and classmates signing at one moment.
    static QStringList signFaults(const QString& lesson, const QList<QJsonObject>& plans, const QDateTime& now)
    {
        QStringList faults;
        QSet<QString> startMinutes;
        QSet<QString> endMinutes;
        int starts = 0;
        int ends = 0;
        for (const QJsonObject& p : plans) {
            const QString who = lesson + QLatin1Char(' ') + p.value("stdName").toString();
            const QDateTime begin = timeOf(p.value("beginTime"));
            const QDateTime end = timeOf(p.value("endTime"));
            const qint64 status = p.value("signStatus").toInteger();
            if (p.contains("firstSignTime")) {
                const QDateTime first = timeOf(p.value("firstSignTime"));
                ++starts;
                startMinutes << first.toString("HH:mm");
                if (!DemoSchool::startSignWindow(begin).holds(first)) faults << who + " start sign outside its window";
                if (status == 2 && first <= begin) faults << who + " late but signed before the begin";
                if ((status == 1 || status == 3) && first > begin) faults << who + " on time but signed after the begin";
                if (first > now) faults << who + " start sign after the clock";
            }
            if (p.contains("lastSignTime")) {
                const QDateTime last = timeOf(p.value("lastSignTime"));
                ++ends;
                endMinutes << last.toString("HH:mm");
                if (!DemoSchool::endSignWindow(end).holds(last)) faults << who + " end sign outside its window";
                if (last > now) faults << who + " end sign after the clock";
            }
        }
        // Classmates arrive one by one: their signs fall on more minutes than half their number.
        if (starts > 1 && 2 * startMinutes.size() <= starts) {
            faults << QStringLiteral("%1: %2 start signs on %3 minutes").arg(lesson).arg(starts).arg(startMinutes.size());
        }
        if (ends > 1 && 2 * endMinutes.size() <= ends) {
            faults << QStringLiteral("%1: %2 end signs on %3 minutes").arg(lesson).arg(ends).arg(endMinutes.size());
        }
        return faults;
    }

private slots:
    // The teacher's view of a lesson (its students) and the leaders' view (each student's
    // lessons of the term), at several hours: classmates' signs are spread inside the windows,
    // late ones after the begin, none after the clock.
    void classmatesSignAtTheirOwnMoments_data()
    {
        QTest::addColumn<QDateTime>("at");
        const QDate day(2026, 12, 16);
        QTest::newRow("02:00") << QDateTime(day, QTime(2, 0));
        QTest::newRow("08:05, in the first lesson") << QDateTime(day, QTime(8, 5));
        QTest::newRow("noon") << QDateTime(day, QTime(12, 0));
        QTest::newRow("21:00") << QDateTime(day, QTime(21, 0));
        QTest::newRow("another term's day") << QDateTime(QDate(2027, 4, 14), QTime(9, 50));
    }
    void classmatesSignAtTheirOwnMoments()
    {
        QFETCH(QDateTime, at);
        const auto demo = startedAt(at);
        const QDateTime now = demo->clock().now();
        QStringList faults;
        int lessons = 0;

        // The teacher: every lesson of both course ranges, with its students.
        const qint64 teacher = DemoAccounts::kTeacher;
        const qint64 tchId = DemoAccounts::kTeacherRecordId;
        const QJsonArray ranges = listOf(*demo, teacher, "rptCourseSignTchHisService/getTchCourseRangeSum",
                                         {{"tchId", tchId}, {"termId", DemoSchool::kTermId}}, "tchCourseRangeSumList");
        QVERIFY(!ranges.isEmpty());
        for (const QJsonValue& r : ranges) {
            const QJsonObject range{{"tchId", tchId}, {"termId", DemoSchool::kTermId}, {"courseId", r.toObject().value("courseId")},
                                    {"classRangeId", r.toObject().value("classRangeId")}};
            for (const QJsonValue& l : listOf(*demo, teacher, "rptCourseSignTchHisService/getTchCourseRangeTermNumSum", range,
                                              "tchCourseRangeTermNumSumList")) {
                QJsonObject asked = range;
                asked.insert("tchCourseNumId", l.toObject().value("tchCourseNumId"));
                QList<QJsonObject> plans;
                for (const QJsonValue& p : listOf(*demo, teacher, "rptCourseSignTchHisService/getSignDetailByTchCourseNum", asked,
                                                  "signDetailByTchCourseNumList")) {
                    plans << p.toObject();
                }
                QVERIFY(!plans.isEmpty());
                ++lessons;
                faults << signFaults(QStringLiteral("teacher %1").arg(l.toObject().value("tchCourseNumId").toInteger()), plans, now);
            }
        }

        // The school leader: the students of the demo class and of another class, each course's
        // lessons of the term, gathered by lesson.
        const qint64 leader = DemoAccounts::kSchoolLeader;
        QList<qint64> classes{DemoAccounts::kClassId};
        for (const DemoSchool::SchoolClass& c : DemoSchool::classes(QStringLiteral(SA_DEVSERVER_FIXTURES))) {
            if (c.classId != DemoAccounts::kClassId && c.classId != 302) {
                classes << c.classId;
                break;
            }
        }
        QVERIFY(classes.size() == 2);
        for (qint64 classId : classes) {
            QMap<QString, QList<QJsonObject>> byLesson;
            for (const DemoSchool::Student& st : DemoSchool::roster(classId, QStringLiteral(SA_DEVSERVER_FIXTURES))) {
                for (qint64 courseId : DemoSchool::classCourses(classId)) {
                    for (const QJsonValue& p : listOf(*demo, leader, "rptCourseSignSchHisService/getStdSignDetail",
                                                      {{"userId", leader}, {"stdId", st.stdId}, {"signStatus", 9},
                                                       {"termId", DemoSchool::kTermId}, {"courseId", courseId}},
                                                      "stdSignDetailList")) {
                        const QJsonObject plan = p.toObject();
                        byLesson[QStringLiteral("leader %1 %2").arg(plan.value("courseName").toString(), plan.value("beginTime").toString())]
                            << plan;
                    }
                }
            }
            QVERIFY2(!byLesson.isEmpty(), qPrintable(QString::number(classId)));
            for (auto it = byLesson.cbegin(); it != byLesson.cend(); ++it) faults << signFaults(it.key(), it.value(), now);
            lessons += int(byLesson.size());
        }
        QVERIFY(lessons > 10);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 12).join(QLatin1Char('\n'))));
    }

};

} // namespace demoworld

SA_TEST_MAIN(demoworld::TstDemoStory)
#include "tst_demo_story.moc"
