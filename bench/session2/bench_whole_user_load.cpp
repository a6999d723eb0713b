// The whole-user load of a large account (5,000 friends, 200 groups of 200 members: 45,000
// users) from the development server: the encrypted reply to rows in the contact database and
// the session's maps, beside the bare database write of the same rows through the table
// objects in one transaction, in the same run. The reply is generated here, not stored.
#include "devserver/DevServer.h"
#include "foundation/net/AES.h"
#include "foundation/net/AFNHttpTool.h"
#include "foundation/net/CommonHttpTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "session/db/DBHelper.h"
#include "session/db/GroupInfoDao.h"
#include "session/db/GroupRelationDao.h"
#include "session/db/UserInfoDao.h"
#include "session/db/UserRelationDao.h"
#include "session/model/GetUserWholeInfoResult.h"
#include "session/service/WholeUserInfoService.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QStandardPaths>
#include "support/BenchSupport.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <map>

namespace {

constexpr qint64 kOwner = 10001;
constexpr int kFriends = 5000;
constexpr int kGroups = 200;
constexpr int kMembers = 200;

QJsonObject user(qint64 id)
{
    return QJsonObject{
        {"userId", id},
        {"userNickName", QStringLiteral("同学%1").arg(id)},
        {"userName", QStringLiteral("姓名%1").arg(id)},
        {"userPortrait", QStringLiteral("https://img.example/portrait/%1.jpg").arg(id)},
        {"userTel", QStringLiteral("138%1").arg(id, 8, 10, QLatin1Char('0'))},
        {"userSign", QStringLiteral("好好学习，天天向上")},
        {"userSchoolId", 1001},
        {"userSchoolName", QStringLiteral("示范大学")},
        {"userSex", id % 2 + 1},
        {"distProvCd", "110000"},
        {"distProvName", QStringLiteral("北京市")},
        {"status", 1},
    };
}

QJsonObject wholeInfo()
{
    QJsonArray friends;
    for (int i = 0; i < kFriends; ++i) {
        QJsonObject f = user(100000 + i);
        f.insert("friendsType", 1);
        f.insert("friendsDesc", i % 3 ? QString() : QStringLiteral("备注%1").arg(i));
        friends.append(f);
    }
    QJsonArray groups;
    qint64 nextMember = 200000;
    for (int g = 0; g < kGroups; ++g) {
        QJsonArray members;
        for (int m = 0; m < kMembers; ++m) {
            QJsonObject u = user(nextMember++);
            u.insert("groupUserRole", m == 0 ? 1 : 3);
            u.insert("groupUserStatus", 2);
            u.insert("groupUserDesc", m % 4 ? QString() : QStringLiteral("名片%1").arg(m));
            members.append(u);
        }
        groups.append(QJsonObject{{"groupId", 5000 + g},
                                  {"groupName", QStringLiteral("群组%1").arg(g)},
                                  {"groupType", 2},
                                  {"groupTagsId", "1,2"},
                                  {"crtUserId", kOwner},
                                  {"groupUserList", members}});
    }
    QJsonObject own = user(kOwner);
    own.insert("ryToken", "token");
    return QJsonObject{{"userInfo", own},
                       {"userFriendsList", friends},
                       {"userGroupList", groups},
                       {"sysUserInfo", QJsonObject{{"userId", kOwner}, {"userType", 1}, {"schoolId", 1001}}}};
}

DevServer* g_server = nullptr;
std::optional<UserWholeInfo> g_parsed;

void clearContacts()
{
    WholeUserInfoService::getInstance().clearLocalCache();
}

void BM_WholeUserLoad(benchmark::State& state)
{
    WholeUserInfoService& service = WholeUserInfoService::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        clearContacts();
        state.ResumeTiming();
        bool done = false;
        bool ok = false;
        service.loadResFromServer([&] { done = ok = true; },
                                  [&](qint64, const QString& message) {
                                      done = true;
                                      state.SkipWithError(qPrintable(message));
                                  });
        while (!done) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 5);
        }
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
    for (auto _ : state) {
        benchmark::DoNotOptimize(AES::decryptString(g_replyText, g_key));
    }
}

void BM_MapReply(benchmark::State& state)
{
    const QString plain = AES::decryptString(g_replyText, g_key);
    for (auto _ : state) {
        auto result = GetUserWholeInfoResult::fromJson(plain);
        if (!result) state.SkipWithError("the reply does not map");
        benchmark::DoNotOptimize(result);
    }
}

BENCHMARK(BM_DecipherReply)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MapReply)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareDatabaseWrite)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_WholeUserLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

using BenchSupport::RatioReporter;

} // namespace

int main(int argc, char** argv)
{
    // Keep freed memory in the heap, so the figures measure the work and not page faults.
    BenchSupport::keepFreedMemory();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("bench-whole-user-load"));
    QStandardPaths::setTestModeEnabled(true);
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    if (!DBHelper::getDatabaseQueue()->isOpen()) {
        std::fprintf(stderr, "cannot open the database\n");
        return 1;
    }

    DevServer server;
    g_server = &server;
    server.addUser({kOwner, 1001, QStringLiteral("2016010101"), {}, QStringLiteral("123456"), 1});
    if (server.listen() == 0) {
        std::fprintf(stderr, "cannot listen\n");
        return 1;
    }
    AppConfig::instance().setBaseUrl(server.baseUrl());
    AFNHttpTool::setRequestTimeoutMs(120000);
    const QString token = server.openSession(kOwner);
    NSUserDefaultUtil::storeOSKToken(token);
    const QJsonObject info = wholeInfo();
    g_parsed = UserWholeInfo::fromJsonObject(info);
    if (!g_parsed) {
        std::fprintf(stderr, "the generated reply does not parse\n");
        return 1;
    }
    // The server's cipher work is done once; the client's is measured.
    DevReply reply;
    g_key = token.left(16);
    g_replyText = DevServer::encodeData(QJsonObject{{"userWholeInfo", info}}, g_key, true);
    reply.dataText = g_replyText;
    server.setHandler(CommonPaths::kWholeUserInfo, [reply](const DevRequest&) { return reply; });
    WholeUserInfoService::getInstance().setCurUserId(kOwner);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& t = reporter.times;
    if (t["BM_BareDatabaseWrite"] > 0) {
        std::printf("whole-user load (reply to rows and memory) / bare database write of the same rows: %.3f\n"
                    "  of the load: deciphering %.3f, mapping %.3f, the rest (transfer, rows, maps) %.3f\n",
                    t["BM_WholeUserLoad"] / t["BM_BareDatabaseWrite"], t["BM_DecipherReply"] / t["BM_WholeUserLoad"],
                    t["BM_MapReply"] / t["BM_WholeUserLoad"],
                    1.0 - (t["BM_DecipherReply"] + t["BM_MapReply"]) / t["BM_WholeUserLoad"]);
    }
    benchmark::Shutdown();
    return 0;
}
