// The client's own cost of a server call: an encrypted round trip through the request core as
// the features make it (ServiceCall::postMapped: encipher the parameters, post, parse the
// envelope, decipher, map the result) beside a raw POST of the same bytes to the same
// in-process server handler, read without any crypto or parsing. Both send the same body and
// the same cookie header, so the server does the same work for both. Besides the benchmarks'
// means, the two are timed in alternating blocks (see pairedRatio), and "--only-calls" lets
// callgrind count the instructions of one call of either side (see main).
#include "devserver/DevServer.h"
#include "foundation/net/AES.h"
#include "foundation/net/AFNHttpTool.h"
#include "foundation/net/BaseResponse.h"
#include "foundation/net/ServiceCall.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "platform/device/Device.h"

#include <QElapsedTimer>
#include <QJsonDocument>

#include <QApplication>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardPaths>
#include "support/BenchSupport.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <ctime>
#include <vector>

namespace {
DevServer* g_server = nullptr;
const QString kPath = QStringLiteral("velmora-webapp/app/service/benchService/lessons");

struct Lesson : JsonModel<Lesson> {
    qint64 lessonId = 0;
    std::optional<QString> courseName;
    std::optional<QString> place;
    std::optional<qint64> signState;
    SA_MODEL_FIELDS(Lesson, SA_FIELD(lessonId), SA_FIELD(courseName), SA_FIELD(place), SA_FIELD(signState))
};
struct LessonList : JsonModel<LessonList> {
    std::optional<QList<Lesson>> rows;
    SA_MODEL_FIELDS(LessonList, SA_FIELD(rows))
};

QJsonObject replyData()
{
    QJsonArray rows;
    for (int i = 0; i < 20; ++i) {
        rows.append(QJsonObject{{QStringLiteral("lessonId"), 1000 + i},
                                {QStringLiteral("courseName"), QStringLiteral("高等数学（上）")},
                                {QStringLiteral("place"), QStringLiteral("第一教学楼 A203")},
                                {QStringLiteral("signState"), i % 5}});
    }
    return QJsonObject{{QStringLiteral("rows"), rows}};
}

QJsonObject params()
{
    return QJsonObject{{QStringLiteral("userId"), 10001}, {QStringLiteral("termId"), 7}, {QStringLiteral("date"), QStringLiteral("2026-12-13")}};
}

// Runs the event loop until `flag` is set; the loop sleeps while it waits, as the app's does
// (a polling loop would take the core from the network thread on a single pinned core).
void waitUntil(const bool& flag)
{
    while (!flag) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    }
}

// One call through the request core; false when it failed or the reply did not map.
bool encryptedCall()
{
    bool done = false;
    bool ok = false;
    ServiceCall::postMapped<LessonList>(kPath, params(), QStringLiteral("bad reply"),
        [&](const LessonList& list) {
            benchmark::DoNotOptimize(list);
            ok = list.rows && list.rows->size() == 20;
            done = true;
        },
        [&](qint64, const QString&) { done = true; });
    waitUntil(done);
    return ok;
}

// The same bytes posted and read plainly.
class RawPoster {
public:
    RawPoster()
        : m_body(AFNHttpTool::formEncode(
              {{QStringLiteral("para"), AES::encryptDict(params(), NSUserDefaultUtil::getAESKeyFromOSKToken())}})),
          m_cookie(QStringLiteral("token=%1 ; deviceId=%2 ;")
                       .arg(NSUserDefaultUtil::getOSKToken(), Device::identifierForVendor())
                       .toUtf8())
    {
    }
    void post()
    {
        bool done = false;
        QNetworkRequest req(QUrl(AppConfig::instance().baseUrl() + kPath));
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        req.setRawHeader("Cookie", m_cookie);
        QNetworkReply* reply = m_nam.post(req, m_body);
        QObject::connect(reply, &QNetworkReply::finished, [&] {
            benchmark::DoNotOptimize(reply->readAll());
            reply->deleteLater();
            done = true;
        });
        waitUntil(done);
    }

private:
    QNetworkAccessManager m_nam;
    QByteArray m_body;
    QByteArray m_cookie;
};

void BM_EncryptedRoundTrip(benchmark::State& state)
{
    for (auto _ : state) {
        if (!encryptedCall()) state.SkipWithError("request failed");
    }
}

void BM_RawPost(benchmark::State& state)
{
    RawPoster raw;
    for (auto _ : state) {
        raw.post();
    }
}

// The machine's speed drifts over seconds (a shared host), more than the difference measured
// here; so the two are also timed in alternating blocks, and the median of the blocks' ratios
// is the figure to read.
qint64 processCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct Paired {
    double wall = -1;   // median of the blocks' ratios of elapsed time
    double cpu = -1;    // the same of the process's CPU time (both sides: server, network thread, client)
};

Paired pairedRatio(int blocks, int callsPerBlock)
{
    RawPoster raw;
    std::vector<double> wall, cpu;
    for (int b = 0; b < blocks; ++b) {
        QElapsedTimer t;
        t.start();
        qint64 c0 = processCpuNs();
        for (int i = 0; i < callsPerBlock; ++i) raw.post();
        const qint64 rawNs = t.nsecsElapsed();
        const qint64 rawCpu = processCpuNs() - c0;
        t.restart();
        c0 = processCpuNs();
        for (int i = 0; i < callsPerBlock; ++i) {
            if (!encryptedCall()) return {};
        }
        wall.push_back(double(t.nsecsElapsed()) / double(rawNs));
        cpu.push_back(double(processCpuNs() - c0) / double(rawCpu));
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    return {median(wall), median(cpu)};
}

// The client's CPU work of one call alone, without the network: what the ratio above is made of.
void BM_ClientWorkOnly(benchmark::State& state)
{
    const QByteArray envelope = QJsonDocument(QJsonObject{{QStringLiteral("code"), 200}, {QStringLiteral("message"), QStringLiteral("ok")},
        {QStringLiteral("data"), DevServer::encodeData(replyData(), NSUserDefaultUtil::getAESKeyFromOSKToken(), true)}}).toJson(QJsonDocument::Compact);
    for (auto _ : state) {
        const QString key = NSUserDefaultUtil::getAESKeyFromOSKToken();
        benchmark::DoNotOptimize(AFNHttpTool::formEncode({{QStringLiteral("para"), AES::encryptDict(params(), key)}}));
        benchmark::DoNotOptimize(NSUserDefaultUtil::getOSKToken());
        benchmark::DoNotOptimize(Device::identifierForVendor());
        const auto env = BaseResponse::fromJsonData(envelope);
        const auto plain = AES::decryptData(env->data->toLatin1(), NSUserDefaultUtil::getAESKeyFromOSKToken());
        auto list = LessonList::fromJsonData(*plain);
        benchmark::DoNotOptimize(list);
    }
}

BENCHMARK(BM_ClientWorkOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawPost)->Unit(benchmark::kMicrosecond)->MinTime(BenchSupport::minTime(1.0));
BENCHMARK(BM_EncryptedRoundTrip)->Unit(benchmark::kMicrosecond)->MinTime(BenchSupport::minTime(1.0));

using BenchSupport::RatioReporter;
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    BenchSupport::useOwnDataFolders(QStringLiteral("bench-request-core"));
    DevServer server;
    g_server = &server;
    server.listen();
    AppConfig::instance().setBaseUrl(server.baseUrl());
    NSUserDefaultUtil::storeOSKToken(server.openSession(10001));
    // Both benchmarks get the same reply bytes, enciphered once up front.
    const QString data = DevServer::encodeData(replyData(), NSUserDefaultUtil::getAESKeyFromOSKToken(), true);
    // The data text is already enciphered: the server must send it as it is.
    server.setHandler(kPath, [data](const DevRequest&) { return DevReply::clearText(data); });

    // "--only-calls=raw:N" or "--only-calls=enc:N" makes N calls of one side and nothing else:
    // under valgrind --tool=callgrind, two such runs (say 100 and 400 calls) give the
    // instructions of one call, a figure the machine's drift does not move.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (!arg.startsWith("--only-calls=")) continue;
        const QList<QByteArray> parts = arg.mid(int(qstrlen("--only-calls="))).split(':');
        const int calls = parts.size() == 2 ? parts.at(1).toInt() : 0;
        if (calls <= 0 || (parts.at(0) != "raw" && parts.at(0) != "enc")) {
            std::fprintf(stderr, "usage: --only-calls=raw:N or --only-calls=enc:N\n");
            return 2;
        }
        RawPoster raw;
        for (int c = 0; c < calls; ++c) {
            if (parts.at(0) == "raw") {
                raw.post();
            } else if (!encryptedCall()) {
                std::fprintf(stderr, "a call failed\n");
                return 1;
            }
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double raw = reporter.times["BM_RawPost"];
    const double full = reporter.times["BM_EncryptedRoundTrip"];
    if (raw > 0 && full > 0) {
        std::printf("encrypted round trip / raw POST = %.3f (client work adds %.1f%%)\n", full / raw, (full / raw - 1) * 100);
    }
    const int blocks = BenchSupport::sized(15, 2);
    const int calls = BenchSupport::sized(200, 5);
    const Paired paired = pairedRatio(blocks, calls);
    std::printf("paired blocks (%d of %d calls each, alternating): median ratio %.3f of elapsed time, %.3f of the "
                "process's CPU time\n",
                blocks, calls, paired.wall, paired.cpu);
    benchmark::Shutdown();
    return 0;
}
