// The student's term history (rptCourseSignStdHisService/getStdSignDetailBefore) through the
// whole request road (the app's ServiceCall, the devserver's envelope and session, in process),
// the demo clock stepped 30 s before each call, as a phone polling through the morning would:
//   - in sign hours, from 09:40 on the demo day, when the classmates' signs come due by the
//     minute (each step passes some of their moments);
//   - at night, from 22:40, when no moment passes.
// A step and its call are timed together (the worlds follow the clock as it is set). Printed:
// the ratio of the two means; a world that reads every seat of the term whenever a moment
// passes shows it well above 1.
//
//   QT_QPA_PLATFORM=offscreen taskset -c 6,7 build-release/bench/devserver/bench_sign_hours
#include "support/BenchSupport.h"
#include "support/SpinUntil.h"

#include "devserver/DemoAccounts.h"
#include "devserver/DemoData.h"
#include "devserver/DevServer.h"
#include "foundation/net/ServiceCall.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <cstdio>
#include <memory>

namespace {

using BenchSupport::RatioReporter;

const QDate kDemoDay(2026, 12, 16);
// Calls per run: 100 steps of 30 s keep each run inside its hours (09:40-10:30, 22:40-23:30).
const int kCalls = BenchSupport::sized(100, 3);

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

struct School {
    std::unique_ptr<DevServer> server;
    QString token;
    QDateTime now;
};

School startAt(const QDateTime& at)
{
    School s;
    s.server = std::make_unique<DevServer>();
    s.server->setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
    s.server->clock().setNow(at);
    QString why;
    if (!DemoData::seed(*s.server, &why)) fail(qPrintable(QStringLiteral("cannot seed the demo: ") + why));
    if (s.server->listen() == 0) fail("cannot listen");
    s.token = s.server->openSession(DemoAccounts::kStudent);
    s.now = at;
    return s;
}

// One step of the clock and one read of the history, timed together (seconds).
double stepAndRead(School& s)
{
    AppConfig::instance().setBaseUrl(s.server->baseUrl());
    NSUserDefaultUtil::storeOSKToken(s.token);
    bool done = false, ok = false;
    QElapsedTimer t;
    t.start();
    s.now = s.now.addSecs(30);
    s.server->clock().setNow(s.now);
    ServiceCall::post(QStringLiteral("velmora-webapp/app/service/rptCourseSignStdHisService/getStdSignDetailBefore"),
                      QJsonObject{{"userId", DemoAccounts::kStudent}}, true,
                      [&](const QString&) { ok = done = true; }, [&](qint64, const QString&) { done = true; });
    if (!BenchSupport::spinUntil([&] { return done; }) || !ok) fail("the history call failed");
    return double(t.nsecsElapsed()) / 1e9;
}

void run(benchmark::State& state, const QTime& from)
{
    School school = startAt(QDateTime(kDemoDay, from));
    stepAndRead(school);   // the first read makes the replies' fields
    for (auto _ : state) state.SetIterationTime(stepAndRead(school));
}

void BM_HistoryInSignHours(benchmark::State& state) { run(state, QTime(9, 40)); }
void BM_HistoryAtNight(benchmark::State& state) { run(state, QTime(22, 40)); }

} // namespace

BENCHMARK(BM_HistoryInSignHours)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kCalls);
BENCHMARK(BM_HistoryAtNight)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kCalls);

int main(int argc, char** argv)
{
    BenchSupport::keepFreedMemory();
    QCoreApplication app(argc, argv);
    BenchSupport::useOwnDataFolders(QStringLiteral("bench-sign-hours"));
    if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", ":/etc/localtime");
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double day = reporter.times["BM_HistoryInSignHours"];
    const double night = reporter.times["BM_HistoryAtNight"];
    if (day > 0 && night > 0) {
        std::printf("history call in sign hours %.2f ms, at night %.2f ms: sign hours / night = %.3f\n", day, night,
                    day / night);
    }
    benchmark::Shutdown();
    return 0;
}
