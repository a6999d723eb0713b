// Seeded random runs of actions on the demo school (DemoRuns.h): after every step the rules hold
// for what it touched, and the whole walk holds at the end. A few seeds run here; more by the
// environment: DEMO_RUNS_SEEDS (how many, 8 by default), DEMO_RUNS_FIRST_SEED (from 1) and
// DEMO_RUNS_STEPS (steps per run, 30); DEMO_RUNS_LOG prints what each run's steps did;
// DEMO_RUNS_SHRINK bounds the runs a failing seed's shrinking tries (40). A failing seed is told with the shortest run of its steps
// that still breaks the rule. After the seeds, the table of how often each route that changes a
// record was taken and how many items each rule checked is printed, and the set fails when a route
// of the server's own table was never taken (unless routesNotRun names it, with the reason) or a
// rule checked nothing.
#include "DemoRuns.h"

#include <QTest>

namespace demoworld::runs {

namespace {
int setting(const char* name, int otherwise)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : otherwise;
}
} // namespace

class TstDemoRuns : public QObject {
    Q_OBJECT

private slots:
    void rulesHoldAfterEveryStep_data()
    {
        QTest::addColumn<quint64>("seed");
        const int first = setting("DEMO_RUNS_FIRST_SEED", 1);
        const int seeds = setting("DEMO_RUNS_SEEDS", 8);
        for (int s = first; s < first + seeds; ++s) QTest::addRow("seed %d", s) << quint64(s);
        // Seeds that once broke a rule, kept for the faults they found (a counselor's 请假 over a
        // signed seat still showed its sign times; a check published over a lesson let a student
        // sign in two places; a classmate's sign made while the walk read was dated after the
        // walk's first clock; a check published over an activity the student signed up for let
        // him sign both). The runs have taken more kinds of step since, so these seeds now draw
        // other steps: they stay as four more seeds, no longer replays of those runs.
        for (int s : {402, 394, 445, 988}) {
            if (s < first || s >= first + seeds) QTest::addRow("seed %d, once failed", s) << quint64(s);
        }
    }
    void rulesHoldAfterEveryStep()
    {
        QFETCH(quint64, seed);
        const QDateTime start = startOf(seed);
        const Steps steps = stepsOf(seed, setting("DEMO_RUNS_STEPS", 30));
        const Outcome out = run(start, steps, true, &m_tally);
        if (qEnvironmentVariableIsSet("DEMO_RUNS_LOG")) qInfo().noquote() << out.log.join(QLatin1Char('\n'));
        if (out.passed()) return;
        // The shortest run of the same steps that breaks a rule the run broke.
        const QStringList broken = out.rulesBroken();
        Outcome last = out;
        // The whole walk again only when it was the walk that failed.
        const bool atTheEnd = out.failedAt >= steps.size();
        const auto failsAt = [&](const Steps& tried) -> std::optional<int> {
            const Outcome o = run(start, tried, atTheEnd);
            const QStringList rules = o.rulesBroken();
            if (o.passed() || std::none_of(rules.cbegin(), rules.cend(), [&](const QString& r) { return broken.contains(r); })) return std::nullopt;
            last = o;
            return o.failedAt;
        };
        // DEMO_RUNS_SHRINK bounds the runs tried (0: the prefix to the failing step only, fast
        // when many seeds are run to be read).
        bool ok = false;
        const int budget = qEnvironmentVariableIntValue("DEMO_RUNS_SHRINK", &ok);
        const Steps shortest = shrink(steps, failsAt, ok && budget >= 0 ? budget : 40);
        const Outcome shown = run(start, shortest, atTheEnd);
        QFAIL(qPrintable(told(seed, start, shortest, shown.passed() ? last : shown)));
    }

    // Over the set of seeds run above (or, run alone, over the same seeds again): every route of
    // the server's table that changes a record was taken, and every rule checked something.
    void everyRouteTakenAndEveryRuleFed()
    {
        if (m_tally.runs == 0) {
            const int first = setting("DEMO_RUNS_FIRST_SEED", 1);
            for (int s = first; s < first + setting("DEMO_RUNS_SEEDS", 8); ++s)
                run(startOf(quint64(s)), stepsOf(quint64(s), setting("DEMO_RUNS_STEPS", 30)), true, &m_tally);
        }
        qInfo().noquote() << m_tally.told();
        const auto school = schoolrules::schoolAt(startOf(1));
        QStringList rules;
        for (const schoolrules::Rule& r : schoolrules::schoolRules()) rules << QString::fromUtf8(r.name);
        const QStringList missing = lacking(m_tally, schoolrules::changingRoutes(school->server), rules);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }

    // The table of what the runs took and checked is told, and finds what they left out: a route
    // never taken, a route named as not run that the server dropped, a rule fed nothing.
    void aTallyTellsWhatWasLeftOut()
    {
        Tally t;
        t.runs = 1;
        t.taken.insert(QStringLiteral("a/taken"), 2);
        t.refused.insert(QStringLiteral("a/refused"), 3);
        t.checked.insert(QStringLiteral("fed"), 5);
        const QString notRun = routesNotRun().keys().first();
        const QStringList missing = lacking(t, {QStringLiteral("a/taken"), QStringLiteral("a/refused")}, {QStringLiteral("fed"), QStringLiteral("unfed")});
        QCOMPARE(missing.size(), 2 + routesNotRun().size());
        QVERIFY(missing.contains(QStringLiteral("the route a/refused was never taken (refused 3 times)")));
        QVERIFY(missing.contains(QStringLiteral("the rule \"unfed\" checked nothing")));
        QVERIFY(missing.contains(QStringLiteral("the table of routes not run names %1, which the server no longer serves").arg(notRun)));
        const QStringList served = QStringList{QStringLiteral("a/taken")} + routesNotRun().keys();
        QVERIFY(lacking(t, served, {QStringLiteral("fed")}).isEmpty());
        QVERIFY(t.told().contains(QStringLiteral("     0 /      3  a/refused")));
        QVERIFY(t.told().contains(QStringLiteral("        5  fed")));
    }

    // Shrinking keeps the steps a failure needs and nothing else, each step with its own choices:
    // a fault that follows an evaluation once a clock has crossed midnight is told by those two.
    void shrinkingFindsTheShortestRun()
    {
        Steps steps = stepsOf(7, 30);
        for (Step& s : steps) {
            if (s.act == Act::Evaluate || s.act == Act::ClockMidnight) s.act = Act::ClockOn;
        }
        steps[4] = Step{Act::ClockMidnight, 11, 12};
        steps[17] = Step{Act::Evaluate, 13, 14};
        int runs = 0;
        const auto failsAt = [&](const Steps& tried) -> std::optional<int> {
            ++runs;
            bool crossed = false;
            for (int i = 0; i < tried.size(); ++i) {
                crossed |= tried.at(i).act == Act::ClockMidnight && tried.at(i).pick == 11;
                if (crossed && tried.at(i).act == Act::Evaluate && tried.at(i).how == 14) return i;
            }
            return std::nullopt;
        };
        const Steps shortest = shrink(steps, failsAt);
        QCOMPARE(shortest.size(), 2);
        QCOMPARE(describe(shortest.at(0)), describe(Step{Act::ClockMidnight, 11, 12}));
        QCOMPARE(describe(shortest.at(1)), describe(Step{Act::Evaluate, 13, 14}));
        QVERIFY(runs <= 60);
        // A seed's steps are the same every time.
        QCOMPARE(describe(stepsOf(42, 5).last()), describe(stepsOf(42, 5).last()));
    }

private:
    Tally m_tally;
};

} // namespace demoworld::runs

SA_TEST_MAIN(demoworld::runs::TstDemoRuns)
#include "tst_demo_runs.moc"
