// The demo student's week as every feature's routes give it: 课程表 shows one pattern on the days
// to come, its week grid the lessons of its days, and the teacher's lessons on the same days,
// pairs and rooms; whatever weekday the demo day is and
// whatever the hour the server starts. A lesson's room names its building once: the place of
// the lesson is its own field.
#include "DemoCalls.h"

#include "devserver/DemoAccounts.h"
#include "devserver/DemoSchool.h"
#include "devserver/DevServer.h"

#include <QJsonArray>
#include <QMap>
#include <QSet>
#include <QTest>

namespace demoworld {

namespace {
const qint64 kWeekTerm = 31;

// A lesson as a screen reads it: course, begin, end and room.
QString weekLessonKey(const QJsonObject& o, bool withRoom = true)
{
    QStringList parts{o.value("courseName").toString(), o.value("beginTime").toString(), o.value("endTime").toString()};
    if (withRoom) parts << o.value("classroomName").toString();
    return parts.join(QLatin1Char('|'));
}

QDate weekDayOf(const QJsonObject& o) { return timeOf(o.value("beginTime")).date(); }

QString weekListed(const QSet<QString>& keys)
{
    QStringList sorted(keys.begin(), keys.end());
    sorted.sort();
    return sorted.join(QStringLiteral(" ; "));
}
} // namespace

class TstDemoWeek : public QObject {
    Q_OBJECT

    static QJsonArray list(DevServer& demo, qint64 user, const QString& path, const QJsonObject& params, const char* key)
    {
        return listOn(demo, user, path, params, key);
    }

private slots:
    void oneWeekInEveryList_data()
    {
        QTest::addColumn<QDateTime>("start");
        for (const auto& [name, start] : demoStartsOfEveryKind()) QTest::newRow(qPrintable(name)) << start;
    }
    void oneWeekInEveryList()
    {
        QFETCH(QDateTime, start);
        const auto demo = startedAt(start);
        const QDate today = start.date();
        const qint64 me = DemoAccounts::kStudent;
        const qint64 stdId = DemoAccounts::kStudentRecordId;
        QList<QJsonObject> shown;   // every lesson record, for the rooms

        // The sign world: today's lessons, those of earlier days and each course's history.
        QMap<QDate, QSet<QString>> signed_;
        QSet<QString> history;
        const auto sign = [&](const QJsonValue& v) {
            const QJsonObject o = v.toObject();
            signed_[weekDayOf(o)] << weekLessonKey(o);
            shown << o;
        };
        for (const QJsonValue& v : list(*demo, me, "rptCourseSignStdCurService/getStdSignDetail", {{"userId", me}, {"stdId", stdId}},
                                        "stdSignDetailList")) {
            sign(v);
        }
        for (const QJsonValue& v : list(*demo, me, "rptCourseSignStdHisService/getStdSignDetailBefore", {{"userId", me}},
                                        "stdSignDetailBeforeList")) {
            sign(v);
        }
        QCOMPARE(signed_.value(today).size(), 5);
        // The school day before today holds its lesson (线性代数): yesterday, or the Friday before a
        // Saturday, Sunday or Monday, since no weekend holds a lesson.
        QVERIFY(signed_.contains(DemoSchool::schoolDayBefore(today)));
        for (const QJsonValue& c : list(*demo, me, "rptCourseSignStdHisService/getStdCourseSum",
                                        {{"userId", me}, {"stdId", stdId}, {"termId", kWeekTerm}}, "stdCourseSumList")) {
            const qint64 courseId = c.toObject().value("courseId").toInteger();
            for (const QJsonValue& v : list(*demo, me, "rptCourseSignStdHisService/getStdCourseDetail",
                                            {{"stdId", stdId}, {"termId", kWeekTerm}, {"courseId", courseId}}, "stdCourseDetailList")) {
                history << weekLessonKey(v.toObject());
                shown << v.toObject();
            }
        }
        QVERIFY(!history.isEmpty());

        // 课程表: the term, day by day and week by week.
        QMap<QDate, QSet<QString>> timetable;
        QMap<qint64, QSet<QString>> weeks;   // by teaching week: "weekday|begin-end|course|room"
        qint64 thisWeek = 0;
        for (const QJsonValue& v : list(*demo, me, "stdCourseSignService/getStdCourseTerm", {{"stdId", me}, {"termId", kWeekTerm}},
                                        "stdCourseList")) {
            const QJsonObject o = v.toObject();
            const QDateTime begin = timeOf(o.value("beginTime"));
            timetable[begin.date()] << weekLessonKey(o);
            const qint64 week = o.value("weekNumId").toInteger();
            QCOMPARE(o.value("weekId").toInteger(), qint64(begin.date().dayOfWeek()));
            weeks[week] << QStringLiteral("%1|%2-%3|%4|%5")
                               .arg(begin.date().dayOfWeek())
                               .arg(begin.time().toString(QStringLiteral("HH:mm")),
                                    timeOf(o.value("endTime")).time().toString(QStringLiteral("HH:mm")),
                                    o.value("courseName").toString(), o.value("classroomName").toString());
            if (begin.date() == today) thisWeek = week;
            shown << o;
        }
        QVERIFY2(thisWeek > 0, "today is a day of 课程表");

        // The days to come follow one pattern: every weekday holds the same lessons in every week
        // with lessons (the days held are the histories', tst_demo_rules: timetableAgainstTheHistories).
        QMap<int, QSet<QString>> pattern;   // by weekday: "begin-end|course|room"
        for (auto it = timetable.constBegin(); it != timetable.constEnd(); ++it) {
            if (it.key() <= today) continue;
            QSet<QString> day;
            for (const QString& l : it.value()) {
                const QStringList f = l.split(QLatin1Char('|'));
                day << QStringList{f.at(0), f.at(1).mid(11), f.at(2).mid(11), f.at(3)}.join(QLatin1Char('|'));
            }
            if (!pattern.contains(it.key().dayOfWeek())) pattern.insert(it.key().dayOfWeek(), day);
            QVERIFY2(pattern.value(it.key().dayOfWeek()) == day, qPrintable(it.key().toString(Qt::ISODate) + QStringLiteral(": ") + weekListed(day)));
        }
        // The week grid of the weeks the sign world covers shows the same lessons.
        for (qint64 week : {thisWeek, thisWeek - 1, thisWeek - 2}) {
            if (week < 1) continue;
            QMap<QString, QStringList> expected;   // "pair/weekday" -> "course room"
            for (const QString& l : weeks.value(week)) {
                const QStringList f = l.split(QLatin1Char('|'));
                const QTime begin = QTime::fromString(f.at(1).left(5), QStringLiteral("HH:mm"));
                const int pair = begin.hour() < 10 ? 1 : begin.hour() < 14 ? 2 : begin.hour() < 16 ? 3 : begin.hour() < 19 ? 4 : 5;
                expected[QStringLiteral("%1/%2").arg(pair).arg(f.at(0))] << f.at(2) + QLatin1Char(' ') + f.at(3);
            }
            const QJsonArray rows = list(*demo, me, "stdCourseSignService/getStdCourseWeek", {{"stdId", me}, {"weekNumId", week}},
                                         "stdCourseList");
            QCOMPARE(rows.size(), 5);
            for (const QJsonValue& r : rows) {
                const QJsonObject row = r.toObject();
                for (int weekday = 1; weekday <= 7; ++weekday) {
                    const QString key = QStringLiteral("%1/%2").arg(row.value("dayNumId").toString()).arg(weekday);
                    QCOMPARE(row.value(QStringLiteral("week%1").arg(weekday)).toString(), expected.value(key).join(QStringLiteral("、")));
                }
            }
        }

        // The teacher's lessons (sign reports and 我的课程) are lessons of that timetable.
        const qint64 teacher = DemoAccounts::kTeacher;
        const qint64 tchId = DemoAccounts::kTeacherRecordId;
        int taught = 0;
        for (const QJsonValue& rv : list(*demo, teacher, "rptCourseSignTchHisService/getTchCourseRangeSum",
                                         {{"tchId", tchId}, {"termId", kWeekTerm}}, "tchCourseRangeSumList")) {
            const QJsonObject range{{"tchId", tchId}, {"termId", kWeekTerm}, {"courseId", rv.toObject().value("courseId")},
                                    {"classRangeId", rv.toObject().value("classRangeId")}};
            for (const QJsonValue& lv : list(*demo, teacher, "rptCourseSignTchHisService/getTchCourseRangeTermNumSum", range,
                                             "tchCourseRangeTermNumSumList")) {
                QJsonObject one = range;
                one.insert("tchCourseNumId", lv.toObject().value("tchCourseNumId"));
                const QJsonArray plans = list(*demo, teacher, "rptCourseSignTchHisService/getSignDetailByTchCourseNum", one,
                                              "signDetailByTchCourseNumList");
                // A lesson not yet begun lists nobody, as it counts nobody.
                if (plans.isEmpty() && lv.toObject().value("shouldSignCnt").toInteger() == 0) continue;
                QVERIFY(!plans.isEmpty());
                const QJsonObject p = plans.first().toObject();
                QVERIFY2(timetable.value(weekDayOf(p)).contains(weekLessonKey(p)), qPrintable(QStringLiteral("teacher: ") + weekLessonKey(p)));
                for (const QJsonValue& v : plans) shown << v.toObject();
                ++taught;
            }
        }
        QVERIFY(taught > 0);
        QSet<QString> timetableTimes;
        for (const QSet<QString>& day : std::as_const(timetable)) {
            for (const QString& l : day) timetableTimes << l.section(QLatin1Char('|'), 0, 2);
        }
        for (const QJsonValue& c : list(*demo, teacher, "evaluateHisService/getEvaluateListForTch",
                                        {{"staffId", tchId}, {"termId", kWeekTerm}}, "evaluateSumList")) {
            for (const QJsonValue& v : list(*demo, teacher, "evaluateHisService/getCourseEvaluateSumForTch",
                                            {{"staffId", tchId}, {"termId", kWeekTerm}, {"courseId", c.toObject().value("courseId")}},
                                            "courseEvaluateSum")) {
                QVERIFY2(timetableTimes.contains(weekLessonKey(v.toObject(), false)),
                         qPrintable(QStringLiteral("我的课程: ") + weekLessonKey(v.toObject(), false)));
            }
        }

        // A room names its building once: the building is the lesson's place.
        QHash<qint64, QString> places;
        for (const QJsonValue& v : list(*demo, me, "resAddressService/getAddressList", {{"schoolId", DemoAccounts::kSchoolId}},
                                        "addressList")) {
            places.insert(v.toObject().value("addressId").toInteger(), v.toObject().value("addressName").toString());
        }
        QVERIFY(!places.isEmpty());
        for (const QJsonObject& o : std::as_const(shown)) {
            const QString room = o.value("classroomName").toString();
            QVERIFY2(!room.isEmpty(), qPrintable(weekLessonKey(o)));
            if (!o.contains("addressId")) continue;
            const QString place = places.value(o.value("addressId").toInteger());
            QVERIFY2(!place.isEmpty(), qPrintable(weekLessonKey(o)));
            for (const QString& name : std::as_const(places)) {
                QVERIFY2(!room.contains(name), qPrintable(place + room));
            }
        }
    }
};

} // namespace demoworld

SA_TEST_MAIN(demoworld::TstDemoWeek)
#include "tst_demo_week.moc"
