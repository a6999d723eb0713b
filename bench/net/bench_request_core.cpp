// The client's own cost of a server call: an encrypted round trip through the request core as
// the features make it (ServiceCall::postMapped: encipher the parameters, post, parse the
// envelope, decipher, map the result) beside a raw POST of the same bytes to the same
// in-process server handler, read without any crypto or parsing. Both send the same body and
// the same cookie header, so the server does the same work for both.
#include "devserver/DevServer.h"
#include "foundation/net/AES.h"
#include "foundation/net/AFNHttpTool.h"
#include "foundation/net/BaseResponse.h"
#include "foundation/net/ServiceCall.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "platform/device/Device.h"

#include <QJsonDocument>

#include <QApplication>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardPaths>
#include "support/BenchSupport.h"

#include <benchmark/benchmark.h>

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

void BM_EncryptedRoundTrip(benchmark::State& state)
{
    for (auto _ : state) {
        bool done = false;
        ServiceCall::postMapped<LessonList>(kPath, params(), QStringLiteral("bad reply"),
            [&](const LessonList& list) {
                benchmark::DoNotOptimize(list);
                if (!list.rows || list.rows->size() != 20) state.SkipWithError("bad reply");
                done = true;
            },
            [&](qint64, const QString&) { state.SkipWithError("request failed"); done = true; });
        waitUntil(done);
    }
}

void BM_RawPost(benchmark::State& state)
{
    QNetworkAccessManager nam;
    const QByteArray body = AFNHttpTool::formEncode({{QStringLiteral("para"), AES::encryptDict(params(), NSUserDefaultUtil::getAESKeyFromOSKToken())}});
    const QByteArray cookie = QStringLiteral("token=%1 ; deviceId=%2 ;")
                                  .arg(NSUserDefaultUtil::getOSKToken(), Device::identifierForVendor())
                                  .toUtf8();
    for (auto _ : state) {
        bool done = false;
        QNetworkRequest req(QUrl(AppConfig::instance().baseUrl() + kPath));
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        req.setRawHeader("Cookie", cookie);
        QNetworkReply* reply = nam.post(req, body);
        QObject::connect(reply, &QNetworkReply::finished, [&] {
            benchmark::DoNotOptimize(reply->readAll());
            reply->deleteLater();
            done = true;
        });
        waitUntil(done);
    }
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
BENCHMARK(BM_RawPost)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_EncryptedRoundTrip)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

using BenchSupport::RatioReporter;
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    DevServer server;
    g_server = &server;
    server.listen();
    AppConfig::instance().setBaseUrl(server.baseUrl());
    NSUserDefaultUtil::storeOSKToken(server.openSession(10001));
    // Both benchmarks get the same reply bytes, enciphered once up front.
    const QString data = DevServer::encodeData(replyData(), NSUserDefaultUtil::getAESKeyFromOSKToken(), true);
    server.setHandler(kPath, [data](const DevRequest&) { DevReply r; r.dataText = data; return r; });

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double raw = reporter.times["BM_RawPost"];
    const double full = reporter.times["BM_EncryptedRoundTrip"];
    if (raw > 0 && full > 0) {
        std::printf("encrypted round trip / raw POST = %.3f (client work adds %.1f%%)\n", full / raw, (full / raw - 1) * 100);
    }
    benchmark::Shutdown();
    return 0;
}
