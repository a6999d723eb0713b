// The demo school's rules (DemoRules.h) hold over the walk of every route the demo serves, as
// every demo account, at hours of a weekday, a Sunday, the term's first day, the last day of the
// year and across midnight. Each walk reads the whole term behind its day: the register holds
// every school day from the term's first week to the demo day.
#include "DemoRules.h"

#include <QTest>

namespace demoworld::schoolrules {

namespace {
// The hours the walk reads a day at.
const QList<QTime> kWalkHours{QTime(0, 10), QTime(2, 0), QTime(8, 5), QTime(12, 0), QTime(21, 35), QTime(23, 50)};
} // namespace

class TstDemoWalk : public QObject {
    Q_OBJECT

private slots:
    void rulesHoldOnSchoolDays_data()
    {
        columns();
        hoursOf("weekday", QDate(2026, 12, 16));
        hoursOf("Sunday", QDate(2026, 12, 20));
    }
    void rulesHoldOnSchoolDays() { walkAndCheck(); }
    void rulesHoldAtTheTermsEdges_data()
    {
        columns();
        hoursOf("term's first day", QDate(2026, 9, 7));
        hoursOf("12-31", QDate(2026, 12, 31));
    }
    void rulesHoldAtTheTermsEdges() { walkAndCheck(); }
    // Started at 23:50, where the teacher changes a sign and publishes a check, and run on past
    // midnight into the next day and the day after.
    void rulesHoldAcrossMidnight_data()
    {
        columns();
        const QDate eve(2026, 12, 16);
        for (const QTime& h : kWalkHours) {
            QTest::newRow(qPrintable(QStringLiteral("across midnight, %1").arg(h.toString("HH:mm"))))
                << QDateTime(eve, QTime(23, 50)) << QDateTime(eve.addDays(1), h);
        }
        for (const QTime& h : {QTime(8, 5), QTime(21, 35)}) {
            QTest::newRow(qPrintable(QStringLiteral("two days on, %1").arg(h.toString("HH:mm"))))
                << QDateTime(eve, QTime(23, 50)) << QDateTime(eve.addDays(2), h);
        }
    }
    void rulesHoldAcrossMidnight() { walkAndCheck(); }

private:
    // The walk at hours of a day started at 00:10 of it. The clocks come in three functions, so
    // that each keeps within QtTest's time for one function in the sanitized build too.
    static void hoursOf(const char* name, const QDate& day)
    {
        for (const QTime& h : kWalkHours) {
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(name), h.toString("HH:mm"))))
                << QDateTime(day, QTime(0, 10)) << QDateTime(day, h);
        }
    }
    static void columns()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("now");
    }
    // Every rule holds over one walk of every route, as every account, at the moment, and the
    // walk read enough to be the school's and gave every rule items to check.
    static void walkAndCheck()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, now);
        const auto school = schoolAt(start);
        Walk w;
        if (start.time() >= QTime(23, 0)) changeBeforeMidnight(*school, w);
        school->server.clock().setNow(now);
        walkAt(*school, w);
        const QStringList verdict = verdictOf(w);
        QVERIFY2(verdict.isEmpty(), qPrintable(verdict.join(QLatin1Char('\n'))));
    }
};

} // namespace demoworld::schoolrules

SA_TEST_MAIN(demoworld::schoolrules::TstDemoWalk)
#include "tst_demo_walk.moc"
