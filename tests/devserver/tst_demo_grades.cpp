// The demo school's grades are those of its term: a four-year school in 2026-2027 holds the
// grades 2023 to 2026. Every grade the school tree offers is one of them, and every student's
// record follows its grade: the number begins with it, the class's name carries its last two
// digits, and the birthday gives an age a student of that grade can have. Asked through the
// routes the app calls, of the demo seeded as the devserver program seeds it; each rule is shown
// to find its fault on a record broken on purpose.
#include "DemoCalls.h"

#include "devserver/DemoAccounts.h"
#include "devserver/DemoSchool.h"
#include "devserver/DevServer.h"

#include <QJsonArray>
#include <QSet>
#include <QTest>

namespace demoworld {

// A student as the school's record of them reads.
struct GradeRecord {
    QString who;          // "number name", for the message
    qint64 grade = 0;
    QString number;
    QString className;
    QDate birthday;       // invalid: the record names none
};

// Whole years from `birthday` to `day`.
int ageOn(const QDate& birthday, const QDate& day)
{
    int age = day.year() - birthday.year();
    if (QDate(day.year(), birthday.month(), birthday.day()) > day) --age;
    return age;
}

// What is wrong with the records for a school holding `held` on `today`: one line per fault.
// A student is 17 to 25 years old, and 16 to 21 on the first of September of the grade's year,
// when that grade came to the school.
QStringList gradeFaults(const QList<GradeRecord>& records, const QList<qint64>& held, const QDate& today)
{
    QStringList faults;
    for (const GradeRecord& r : records) {
        if (!held.contains(r.grade)) faults << QStringLiteral("%1: grade %2 is not held").arg(r.who).arg(r.grade);
        if (!r.number.startsWith(QString::number(r.grade))) {
            faults << QStringLiteral("%1: number %2 is not of grade %3").arg(r.who, r.number).arg(r.grade);
        }
        const QString yy = QStringLiteral("%1").arg(r.grade % 100, 2, 10, QLatin1Char('0'));
        const QString tail = r.className.right(4);
        bool numbered = false;
        tail.toInt(&numbered);
        if (!numbered || r.className.size() <= 4 || !tail.startsWith(yy)) {
            faults << QStringLiteral("%1: class %2 is not of grade %3").arg(r.who, r.className).arg(r.grade);
        }
        if (r.birthday.isValid()) {
            const int now = ageOn(r.birthday, today);
            const int entering = ageOn(r.birthday, QDate(int(r.grade), 9, 1));
            if (now < 17 || now > 25 || entering < 16 || entering > 21) {
                faults << QStringLiteral("%1: age %2, %3 on entering, born %4 for grade %5")
                              .arg(r.who).arg(now).arg(entering).arg(r.birthday.toString(Qt::ISODate)).arg(r.grade);
            }
        }
    }
    return faults;
}

class TstDemoGrades : public QObject {
    Q_OBJECT
    DevServer school;
    const QDateTime m_now{QDate(2026, 12, 16), QTime(12, 0)};
    QList<GradeRecord> m_records;   // every student of the school, read once

    QList<qint64> held() const { return DemoSchool::gradesHeld(DemoSchool::currentTerm(m_now.date()).schoolYear()); }
    QSet<qint64> heldSet() const
    {
        const QList<qint64> grades = held();
        return QSet<qint64>(grades.cbegin(), grades.cend());
    }

    // The student's record as the school leader reads it.
    GradeRecord recordOf(qint64 stdId)
    {
        const Got got = callOn(school, DemoAccounts::kSchoolLeader, kService + "resStudentService/getStdWholeInfo",
                               {{"stdId", stdId}});
        if (!got.ok) qWarning() << stdId << got.code << got.message;
        const QJsonObject info = got.data.value("stdWholeInfo").toObject().value("stdInfo").toObject();
        GradeRecord r;
        r.number = info.value("stdCd").toVariant().toString();
        r.who = r.number + QLatin1Char(' ') + info.value("stdName").toString();
        r.grade = info.value("grade").toVariant().toLongLong();
        r.className = info.value("className").toString();
        r.birthday = QDate::fromString(info.value("birthday").toString().left(10), Qt::ISODate);
        return r;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(seedAt(school, m_now));
        QVERIFY(school.listen() != 0);
        for (const DemoSchool::SchoolClass& c : DemoSchool::classes(school.fixtureDir())) {
            for (const DemoSchool::Student& s : DemoSchool::roster(c.classId, school.fixtureDir())) m_records << recordOf(s.stdId);
        }
    }

    // The term of the demo day is of 2026-2027, whose four grades the school holds.
    void theTermHoldsFourGrades()
    {
        QCOMPARE(DemoSchool::currentTerm(m_now.date()).schoolYear(), 2026);
        QCOMPARE(held(), (QList<qint64>{2023, 2024, 2025, 2026}));
        QCOMPARE(DemoSchool::gradesHeld(DemoSchool::currentTerm(QDate(2027, 3, 1)).schoolYear()), held());
        QCOMPARE(DemoSchool::gradesHeld(DemoSchool::currentTerm(QDate(2027, 9, 13)).schoolYear()).first(), 2024);
    }

    // The leaders' grade picker reads the school tree: its grades are the held ones, each named
    // for its year, each class named for its grade.
    void theTreeOffersTheHeldGrades_data()
    {
        QTest::addColumn<qint64>("user");
        QTest::newRow("school leader") << DemoAccounts::kSchoolLeader;
        QTest::newRow("academy leader") << DemoAccounts::kAcademyLeader;
    }
    void theTreeOffersTheHeldGrades()
    {
        QFETCH(qint64, user);
        const Got got = callOn(school, user, kService + "resClassService/getSchoolTree",
                               {{"schoolId", DemoAccounts::kSchoolId}, {"userId", user}});
        QVERIFY2(got.ok, qPrintable(got.message));
        QSet<qint64> offered;
        int classes = 0;
        for (const QJsonValue& a : got.data.value("schoolTree").toObject().value("academyList").toArray()) {
            for (const QJsonValue& g : a.toObject().value("gradeList").toArray()) {
                const QJsonObject grade = g.toObject();
                const qint64 year = grade.value("gradeId").toInteger();
                offered << year;
                QCOMPARE(grade.value("gradeName").toString(), QStringLiteral("%1级").arg(year));
                for (const QJsonValue& m : grade.value("majorList").toArray()) {
                    for (const QJsonValue& c : m.toObject().value("classList").toArray()) {
                        const GradeRecord cls{QStringLiteral("class"), year, QString::number(year),
                                              c.toObject().value("className").toString(), {}};
                        const QStringList faults = gradeFaults({cls}, held(), m_now.date());
                        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
                        ++classes;
                    }
                }
            }
        }
        QVERIFY(classes > 0);
        QCOMPARE(offered, heldSet());
    }

    // Every student of every class: grade held, number and class of the grade, a plausible age.
    void everyStudentFollowsTheirGrade()
    {
        QVERIFY(m_records.size() > 100);
        const QStringList faults = gradeFaults(m_records, held(), m_now.date());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // The walk reads the grades it holds, and the birthdays of the demo classes and the intake.
        QSet<qint64> grades;
        int born = 0;
        for (const GradeRecord& r : m_records) {
            grades << r.grade;
            if (r.birthday.isValid()) ++born;
        }
        QCOMPARE(grades, heldSet());
        QVERIFY2(born >= 10, qPrintable(QString::number(born)));
        const auto demo = std::find_if(m_records.cbegin(), m_records.cend(), [](const GradeRecord& r) {
            return r.who.endsWith(QStringLiteral("李晓明"));
        });
        QVERIFY(demo != m_records.cend());
        QCOMPARE(demo->number, QStringLiteral("2023010101"));
        QCOMPARE(demo->className, QStringLiteral("软件2301"));
        QCOMPARE(demo->birthday.year(), 2005);
    }

    // Each rule finds a record broken on purpose, and only its own fault.
    void eachRuleFindsItsFault_data()
    {
        QTest::addColumn<qint64>("grade");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QDate>("birthday");
        QTest::addColumn<QStringList>("found");   // the words of each fault, in order
        const QDate born(2005, 5, 12);
        QTest::newRow("sound") << qint64(2023) << "2023010101" << "软件2301" << born << QStringList();
        QTest::newRow("no birthday") << qint64(2023) << "2023010101" << "软件2301" << QDate() << QStringList();
        QTest::newRow("grade of 2016") << qint64(2016) << "2016010101" << "软件1601" << QDate(1998, 5, 12)
                                       << QStringList{"is not held", "age 28"};
        QTest::newRow("grade to come") << qint64(2027) << "2027010101" << "软件2701" << QDate(2009, 5, 12)
                                       << QStringList{"is not held"};
        QTest::newRow("number of another grade") << qint64(2023) << "2016010101" << "软件2301" << born
                                                 << QStringList{"number 2016010101"};
        QTest::newRow("class of another grade") << qint64(2023) << "2023010101" << "软件1601" << born
                                                << QStringList{"class 软件1601"};
        QTest::newRow("class without its number") << qint64(2023) << "2023010101" << "软件工程" << born
                                                  << QStringList{"class 软件工程"};
        QTest::newRow("too old") << qint64(2023) << "2023010101" << "软件2301" << QDate(1998, 5, 12)
                                 << QStringList{"age 28"};
        QTest::newRow("too young") << qint64(2026) << "2026010001" << "计科2601" << QDate(2012, 1, 1)
                                   << QStringList{"age 14"};
        QTest::newRow("too old on entering") << qint64(2026) << "2026010001" << "计科2601" << QDate(2002, 1, 1)
                                             << QStringList{"age 24, 24 on entering"};
        QTest::newRow("too young on entering") << qint64(2023) << "2023010101" << "软件2301" << QDate(2008, 1, 1)
                                               << QStringList{"age 18, 15 on entering"};
    }
    void eachRuleFindsItsFault()
    {
        QFETCH(qint64, grade);
        QFETCH(QString, number);
        QFETCH(QString, className);
        QFETCH(QDate, birthday);
        QFETCH(QStringList, found);
        const QStringList faults = gradeFaults({{QStringLiteral("broken"), grade, number, className, birthday}}, held(),
                                               m_now.date());
        QCOMPARE(faults.size(), found.size());
        for (int i = 0; i < found.size(); ++i) QVERIFY2(faults.at(i).contains(found.at(i)), qPrintable(faults.at(i)));
    }

    // The walk of the whole school finds a student of the old grades among the sound ones.
    void theWalkFindsABrokenStudent()
    {
        QList<GradeRecord> broken = m_records;
        const auto unborn = std::find_if(broken.begin(), broken.end(), [](const GradeRecord& r) { return !r.birthday.isValid(); });
        QVERIFY(unborn != broken.end() && unborn != broken.begin());
        unborn->grade = 2016;
        broken.first().birthday = QDate(1998, 5, 12);
        const QStringList faults = gradeFaults(broken, held(), m_now.date());
        QCOMPARE(faults.size(), 4);   // the grade, the number and the class of one; the age of the other
    }
};

} // namespace demoworld

QTEST_MAIN(demoworld::TstDemoGrades)
#include "tst_demo_grades.moc"
