// The whole-user load of a large account (5,000 friends, 200 groups of 200 members: 45,000
// users) from the development server: the encrypted reply to rows in the contact database and
// the session's maps, beside the bare database write of the same rows through the table
// objects in one transaction, in the same run. The reply is generated here, not stored.
//
// The machine's speed drifts over seconds (a shared host, the disk's flushes), so besides the
// benchmarks' means, the load and the bare write are timed in alternation, and the median of
// the pairs' ratios is the figure to read.
//
// The server runs on a thread of its own, as it would on another machine, and the longest gap
// between two turns of the GUI thread's event loop during the loads is measured by a probe
// timer of 1 ms and printed: the GUI thread must keep drawing while the load runs.
#include "devserver/DevServer.h"
#include "foundation/net/AES.h"
#include "foundation/net/AFNHttpTool.h"
#include "foundation/net/CommonHttpTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "platform/device/Device.h"
#include "session/db/DBHelper.h"
#include "session/db/GroupInfoDao.h"
#include "session/db/GroupRelationDao.h"
#include "session/db/UserInfoDao.h"
#include "session/db/UserRelationDao.h"
#include "session/model/GetUserWholeInfoResult.h"
#include "session/service/WholeUserInfoService.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardPaths>
#include "support/BenchSupport.h"
#include "support/LoopGap.h"
#include "support/LargeSchool.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <algorithm>
#include <malloc.h>
#include <vector>
#include <map>
#include <memory>

namespace {

using namespace LargeSchool;

DevServer* g_server = nullptr;
std::optional<UserWholeInfo> g_parsed;

void clearContacts()
{
    WholeUserInfoService::getInstance().clearLocalCache();
}

LoopGapProbe* g_probe = nullptr;
qint64 g_longestGapNs = 0;   // over every load measured

qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The GUI thread's longest single piece of work (one event) while the loads run, in the
// thread's CPU time: on a shared machine the probe's wall-clock gap also holds the time the
// core gave to other processes, this does not.
class TimedApplication : public QCoreApplication {
public:
    using QCoreApplication::QCoreApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        if (!measuring || depth > 0 || QThread::currentThread() != thread()) {
            return QCoreApplication::notify(receiver, event);
        }
        ++depth;
        const qint64 start = threadCpuNs();
        const bool result = QCoreApplication::notify(receiver, event);
        longestEventNs = std::max(longestEventNs, threadCpuNs() - start);
        --depth;
        return result;
    }
    bool measuring = false;
    int depth = 0;
    qint64 longestEventNs = 0;
};
TimedApplication* g_app = nullptr;

void BM_WholeUserLoad(benchmark::State& state)
{
    WholeUserInfoService& service = WholeUserInfoService::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        clearContacts();
        // The previous load's maps are let go on the pool when this one's replace them: that is
        // the end of the previous session, so it finishes before this load starts.
        QThreadPool::globalInstance()->waitForDone();
        state.ResumeTiming();
        bool done = false;
        bool ok = false;
        QEventLoop loop;
        g_probe->start();
        g_app->measuring = true;
        service.loadResFromServer([&] { done = ok = true; loop.quit(); },
                                  [&](qint64, const QString& message) {
                                      done = true;
                                      loop.quit();
                                      state.SkipWithError(qPrintable(message));
                                  });
        // The event loop sleeps while it waits, as the app's does.
        if (!done) loop.exec();
        g_app->measuring = false;
        g_probe->stop();
        g_longestGapNs = std::max(g_longestGapNs, g_probe->longestNs());
        if (ok && service.curAllUserDict()->size() != kFriends + kGroups * kMembers + 1) {
            state.SkipWithError("the maps are incomplete");
        }
    }
}

// The same rows, already parsed, written through the table objects in one transaction.
bool writeRows(DBDatabase& db)
{
    UserInfoDao& users = UserInfoDao::getInstance();
    UserRelationDao& relations = UserRelationDao::getInstance();
    GroupInfoDao& groups = GroupInfoDao::getInstance();
    GroupRelationDao& memberships = GroupRelationDao::getInstance();
    for (const GroupInfoDTO& g : *g_parsed->userGroupList) {
        if (!groups.createOrUpdateGroupInfo(g, db)) return false;
        for (const GroupUserInfoBO& m : *g.groupUserList) {
            GroupRelationPO row;
            row.groupId = g.groupId;
            row.memberId = m.userId;
            row.groupUserRole = m.groupUserRole;
            row.groupUserStatus = m.groupUserStatus;
            row.groupUserDesc = m.groupUserDesc;
            if (!memberships.createOrUpdateGroupRelation(row, db) || !users.createOrUpdateUserInfo(m, db)) return false;
        }
    }
    for (const FriendUserInfoBO& f : *g_parsed->userFriendsList) {
        UserRelationPO row;
        row.userId = kOwner;
        row.relatedId = f.userId;
        row.friendsType = 1;
        row.friendsDesc = f.friendsDesc;
        if (!users.createOrUpdateUserInfo(f, db) || !relations.createOrUpdateUserRelation(row, db)) return false;
    }
    UserRelationPO own;
    own.userId = kOwner;
    own.relatedId = kOwner;
    own.friendsType = 3;
    return users.createOrUpdateUserInfo(*g_parsed->userInfo, db) && relations.createOrUpdateUserRelation(own, db);
}

void BM_BareDatabaseWrite(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        clearContacts();
        state.ResumeTiming();
        if (!DBHelper::getDatabaseQueue()->inTransaction(writeRows)) state.SkipWithError("the write failed");
    }
}

// What the load is made of, beside the rows: deciphering and mapping the reply.
QString g_replyText;   // the data text as it travels
QString g_key;

void BM_DecipherReply(benchmark::State& state)
{
    const QByteArray text = g_replyText.toLatin1();
    for (auto _ : state) {
        benchmark::DoNotOptimize(AES::decryptData(text, g_key));
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

void BM_MapReply(benchmark::State& state)
{
    const QByteArray plain = *AES::decryptData(g_replyText.toLatin1(), g_key);
    for (auto _ : state) {
        auto result = GetUserWholeInfoResult::fromJsonData(plain);
        if (!result) state.SkipWithError("the reply does not map");
        benchmark::DoNotOptimize(result);
    }
}

// The reply's bytes alone: the same request to the same handler, read as they arrive and kept,
// without the envelope, the cipher, the mapping or any row: what the transfer itself costs.
void BM_TransferReply(benchmark::State& state)
{
    QNetworkAccessManager nam;
    const QByteArray body = AFNHttpTool::formEncode(
        {{QStringLiteral("para"), AES::encryptDict(QJsonObject{{QStringLiteral("userId"), kOwner}}, g_key)}});
    const QByteArray cookie = QStringLiteral("token=%1 ; deviceId=%2 ;")
                                  .arg(NSUserDefaultUtil::getOSKToken(), Device::identifierForVendor())
                                  .toUtf8();
    qint64 bytes = 0;
    for (auto _ : state) {
        bool done = false;
        QNetworkRequest req(QUrl(AppConfig::instance().baseUrl() + CommonPaths::kWholeUserInfo));
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        req.setRawHeader("Cookie", cookie);
        QNetworkReply* reply = nam.post(req, body);
        QEventLoop loop;
        QByteArray received;
        QObject::connect(reply, &QNetworkReply::readyRead, [&] { received += reply->readAll(); });
        QObject::connect(reply, &QNetworkReply::finished, [&] {
            received += reply->readAll();
            reply->deleteLater();
            done = true;
            loop.quit();
        });
        if (!done) loop.exec();
        bytes = received.size();
        benchmark::DoNotOptimize(received);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

BENCHMARK(BM_TransferReply)->Unit(benchmark::kMillisecond)->MinTime(BenchSupport::minTime(2.0))->UseRealTime();
BENCHMARK(BM_DecipherReply)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MapReply)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareDatabaseWrite)->Unit(benchmark::kMillisecond)->MinTime(BenchSupport::minTime(2.0))->UseRealTime();
BENCHMARK(BM_WholeUserLoad)->Unit(benchmark::kMillisecond)->MinTime(BenchSupport::minTime(2.0))->UseRealTime();

using BenchSupport::RatioReporter;

} // namespace

int main(int argc, char** argv)
{
    // Keep freed memory in the heap, so the figures measure the work and not page faults.
    BenchSupport::keepFreedMemory();
    TimedApplication app(argc, argv);
    g_app = &app;
    BenchSupport::useOwnDataFolders(QStringLiteral("bench-whole-user-load"));
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    if (!DBHelper::getDatabaseQueue()->isOpen()) {
        std::fprintf(stderr, "cannot open the database\n");
        return 1;
    }

    // The server lives on its own thread; it is set up there, before the benchmarks start.
    QThread serverThread;
    serverThread.start();
    QObject serverContext;
    serverContext.moveToThread(&serverThread);
    std::unique_ptr<DevServer> server;
    QString token;
    QMetaObject::invokeMethod(&serverContext, [&] {
        server = std::make_unique<DevServer>();
        server->addUser({kOwner, 1001, QStringLiteral("2023010101"), {}, QStringLiteral("123456"), 1});
        if (server->listen() != 0) token = server->openSession(kOwner);
    }, Qt::BlockingQueuedConnection);
    if (token.isEmpty()) {
        std::fprintf(stderr, "cannot listen\n");
        return 1;
    }
    g_server = server.get();
    AppConfig::instance().setBaseUrl(server->baseUrl());
    AFNHttpTool::setRequestTimeoutMs(120000);
    NSUserDefaultUtil::storeOSKToken(token);
    const QJsonObject info = wholeInfo();
    g_parsed = UserWholeInfo::fromJsonObject(info);
    if (!g_parsed) {
        std::fprintf(stderr, "the generated reply does not parse\n");
        return 1;
    }
    // The server's cipher and envelope work is done once (the server is another machine); the
    // client's is measured.
    g_key = token.left(16);
    g_replyText = DevServer::encodeData(QJsonObject{{"userWholeInfo", info}}, g_key, true);
    const DevReply reply = DevReply::raw(QJsonDocument(QJsonObject{{"code", 200}, {"message", QString()}, {"data", g_replyText}})
                                             .toJson(QJsonDocument::Compact));
    QMetaObject::invokeMethod(&serverContext, [&] {
        server->setHandler(CommonPaths::kWholeUserInfo, [reply](const DevRequest&) { return reply; });
    }, Qt::BlockingQueuedConnection);
    WholeUserInfoService::getInstance().setCurUserId(kOwner);
    LoopGapProbe probe;
    g_probe = &probe;

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& t = reporter.times;
    if (t["BM_BareDatabaseWrite"] > 0) {
        // The load reads the lists in pieces while it writes the rows: most of the mapping is
        // hidden behind the writing, so the parts below do not add up to the load.
        std::printf("whole-user load (reply to rows and memory) / bare database write of the same rows (means): %.3f\n"
                    "  beside the load: transfer %.3f, deciphering %.3f, mapping the reply whole %.3f of it\n",
                    t["BM_WholeUserLoad"] / t["BM_BareDatabaseWrite"], t["BM_TransferReply"] / t["BM_WholeUserLoad"],
                    t["BM_DecipherReply"] / t["BM_WholeUserLoad"], t["BM_MapReply"] / t["BM_WholeUserLoad"]);
    }
    std::printf("longest GUI event-loop gap during the loads: %.1f ms (1-ms probe, wall clock); longest GUI-thread "
                "event: %.1f ms of its CPU time\n",
                g_longestGapNs / 1e6, app.longestEventNs / 1e6);
    // Side by side, in alternation (see the top).
    {
        std::vector<double> ratios, loads, writes;
        const int rounds = BenchSupport::sized(9, 1);
        for (int round = 0; round < rounds; ++round) {
            clearContacts();
            QThreadPool::globalInstance()->waitForDone();
            QElapsedTimer t;
            t.start();
            const bool written = DBHelper::getDatabaseQueue()->inTransaction(writeRows);
            const double write = t.nsecsElapsed() / 1e6;
            clearContacts();
            QThreadPool::globalInstance()->waitForDone();
            bool ok = false;
            QEventLoop loop;
            t.restart();
            WholeUserInfoService::getInstance().loadResFromServer([&] { ok = true; loop.quit(); },
                                                                  [&](qint64, const QString&) { loop.quit(); });
            loop.exec();
            const double load = t.nsecsElapsed() / 1e6;
            if (!written || !ok) {
                std::fprintf(stderr, "a paired round failed\n");
                return 1;
            }
            writes.push_back(write);
            loads.push_back(load);
            ratios.push_back(load / write);
        }
        using BenchSupport::median;
        std::printf("paired rounds (%d, alternating): whole-user load %.0f ms, bare write %.0f ms (medians); median "
                    "ratio %.3f\n",
                    rounds, median(loads), median(writes), median(ratios));
    }
    benchmark::Shutdown();
    QMetaObject::invokeMethod(&serverContext, [&] { server.reset(); }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    return 0;
}
