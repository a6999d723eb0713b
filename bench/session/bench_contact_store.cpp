// Writing a whole user's contacts (5,000 friends, 200 groups of 200 members: about 45,000
// users) in one transaction through the table objects and reading them back, beside raw
// SQLite inserts and selects of the same rows into the same models, in the same run.
#include "session/db/GroupInfoDao.h"
#include "session/db/GroupRelationDao.h"
#include "session/db/UserInfoDao.h"
#include "session/db/UserRelationDao.h"
#include "session/model/FriendUserInfoBO.h"
#include "session/model/GroupInfoDTO.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include "support/BenchSupport.h"
#include "support/RawContactRead.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <sqlite3.h>

namespace {

// Stands as the user on the near side of every friend relation and as the creator of every group,
// in the rows both sides write.
constexpr qint64 kOwner = 10001;
// The row counts that daoRead and rawRead expect are computed from these three sizes, so both
// checks follow when a size changes. At full size that is 5000 + 200 * 200 = 45,000 users.
// kFriends must stay at or below 100,000, or friend ids would run into the member ids that start
// at 200000.
const int kFriends = BenchSupport::sized(5000, 50);
const int kGroups = BenchSupport::sized(200, 4);
const int kMembers = BenchSupport::sized(200, 10);

// Fills the fields that friends and group members have in common, so U must have all of them.
// Fields not set here keep their defaults. The text depends only on the id, so both sides write
// identical rows.
template <class U>
U makeUser(qint64 id)
{
    U u;
    u.userId = id;
    u.userNickName = QStringLiteral("同学%1").arg(id);
    u.userName = QStringLiteral("姓名%1").arg(id);
    u.userPortrait = QStringLiteral("https://img.example/portrait/%1.jpg").arg(id);
    // The id is padded with zeros to eight digits: 100000 gives 13800100000, eleven digits in all.
    u.userTel = QStringLiteral("138%1").arg(id, 8, 10, QLatin1Char('0'));
    u.userSign = QStringLiteral("好好学习，天天向上");
    u.userSchoolId = 1001;
    u.userSchoolName = QStringLiteral("示范大学");
    // The code and the name on the next line both follow the parity of the id and must agree:
    // 100000 gives 1 and 男, 100001 gives 2 and 女.
    u.userSex = id % 2 + 1;
    u.userSexName = id % 2 ? QStringLiteral("女") : QStringLiteral("男");
    u.distProvCd = QStringLiteral("110000");
    u.distProvName = QStringLiteral("北京市");
    u.distCityCd = QStringLiteral("110100");
    u.distCityName = QStringLiteral("北京市");
    u.status = 1;
    u.friendsNum = 10;
    u.maxFriendsNum = 500;
    u.groupNum = 3;
    u.maxGroupNum = 50;
    return u;
}

struct Contacts {
    QList<FriendUserInfoBO> friends;
    QList<GroupInfoDTO> groups;
};

// Builds the data on the first call and returns the same object afterwards. The first call comes
// from the warm-up round in main, so building the lists is not part of a timed iteration.
const Contacts& contacts()
{
    static const Contacts c = [] {
        Contacts c;
        for (int i = 0; i < kFriends; ++i) {
            FriendUserInfoBO f = makeUser<FriendUserInfoBO>(100000 + i);
            f.friendsType = 1;
            // Friends 0, 3, 6 and so on get no remark text; the two after each of them do, so the
            // column holds a mix.
            f.friendsDesc = i % 3 ? QStringLiteral("备注%1").arg(i) : QString();
            c.friends.append(f);
        }
        for (int g = 0; g < kGroups; ++g) {
            GroupInfoDTO group;
            group.groupId = 5000 + g;
            group.groupName = QStringLiteral("班级群%1").arg(g);
            group.groupFlag = QStringLiteral("https://img.example/group/%1.jpg").arg(g);
            group.groupType = 2;
            group.groupTypeName = QStringLiteral("班级");
            group.crtUserId = kOwner;
            group.crtTime = QStringLiteral("2023-09-01 08:00:00");
            QList<GroupUserInfoBO> members;
            for (int m = 0; m < kMembers; ++m) {
                // Gives every member of every group an id of its own: with 200 members a group,
                // member 5 of group 1 is 200000 + 200 + 5 = 200205. If ids repeated, replacing by
                // userId would leave fewer user rows than the read checks expect.
                GroupUserInfoBO u = makeUser<GroupUserInfoBO>(200000 + g * kMembers + m);
                // The first member of each group gets role 1 and the others 3.
                u.groupUserRole = m == 0 ? 1 : 3;
                u.groupUserStatus = 2;
                members.append(u);
            }
            // Set for every group, even in the small sizes; both writers dereference this list
            // without testing it.
            group.groupUserList = members;
            c.groups.append(group);
        }
        return c;
    }();
    return c;
}

// ---- through the table objects, as the whole user information load writes them ----

bool writeWithDaos(DBDatabase& db)
{
    UserInfoDao& users = UserInfoDao::getInstance();
    UserRelationDao& relations = UserRelationDao::getInstance();
    GroupInfoDao& groups = GroupInfoDao::getInstance();
    GroupRelationDao& members = GroupRelationDao::getInstance();
    // Emptying the four tables first makes each iteration write the full set into empty tables
    // instead of updating the rows of the round before. The deletes are part of the measured time,
    // as they are in rawWrite.
    bool ok = users.deleteAll(db) && relations.deleteAll(db) && groups.deleteAll(db) && members.deleteAll(db);
    for (const GroupInfoDTO& g : contacts().groups) {
        // Once ok is false, the && skips every later write: the loops run to their end without
        // touching the database, and false is returned to inTransaction.
        ok = ok && groups.createOrUpdateGroupInfo(g, db);
        for (const GroupUserInfoBO& m : *g.groupUserList) {
            GroupRelationPO r;
            r.groupId = g.groupId;
            r.memberId = m.userId;
            r.groupUserRole = m.groupUserRole;
            r.groupUserStatus = m.groupUserStatus;
            r.groupUserDesc = m.groupUserDesc;
            // A member needs two rows, one tying it to the group and one with its user data. The
            // raw side writes them in the same order.
            ok = ok && members.createOrUpdateGroupRelation(r, db) && users.createOrUpdateUserInfo(m, db);
        }
    }
    for (const FriendUserInfoBO& f : contacts().friends) {
        UserRelationPO r;
        r.userId = kOwner;
        r.relatedId = f.userId;
        r.friendsType = 1;
        r.friendsDesc = f.friendsDesc;
        ok = ok && users.createOrUpdateUserInfo(f, db) && relations.createOrUpdateUserRelation(r, db);
    }
    return ok;
}

// One iteration is one whole transaction: the deletes, all the inserts and the commit.
void BM_DaoWrite(benchmark::State& state)
{
    DBQueue* queue = DBHelper::getDatabaseQueue();
    for (auto _ : state) {
        if (!queue->inTransaction(writeWithDaos)) {
            state.SkipWithError("write failed");
            // SkipWithError does not leave a range-based loop by itself, so the break is needed.
            break;
        }
    }
}

// Loads all four tables and compares the two large ones with the sizes written: 45,000 users and
// 40,000 members at full size. It needs a completed write before it. The other two lists are not
// used further, so DoNotOptimize keeps the compiler from treating them as unneeded.
bool daoRead()
{
    auto users = UserInfoDao::getInstance().queryAll();
    auto relations = UserRelationDao::getInstance().queryAll();
    auto groups = GroupInfoDao::getInstance().queryAll();
    auto members = GroupRelationDao::getInstance().queryAll();
    benchmark::DoNotOptimize(relations);
    benchmark::DoNotOptimize(groups);
    return users.size() == kFriends + kGroups * kMembers && members.size() == kGroups * kMembers;
}

void BM_DaoRead(benchmark::State& state)
{
    for (auto _ : state) {
        if (!daoRead()) {
            state.SkipWithError("read back the wrong number of rows");
            break;
        }
    }
}

// ---- raw SQLite: one connection, statements prepared once, columns by index ----

sqlite3* g_raw = nullptr;

// Drops the result code, so rawWrite calls sqlite3_exec directly for the commit, whose result it
// needs. The text may hold several statements separated by semicolons, as the deletes in rawWrite
// do.
void exec(const char* sql) { sqlite3_exec(g_raw, sql, nullptr, nullptr, nullptr); }

// Returns null when the SQL does not compile. Stepping a null statement does not give SQLITE_DONE,
// so a broken insert shows up as a false from stepReset. main finalizes the statements.
sqlite3_stmt* prepare(const char* sql)
{
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(g_raw, sql, -1, &s, nullptr);
    return s;
}

void bindText(sqlite3_stmt* s, int i, const std::optional<QString>& v)
{
    if (v) {
        const QByteArray b = v->toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy: b is destroyed at the end of this
        // block, before the statement is stepped.
        sqlite3_bind_text(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    } else {
        // The null has to be bound explicitly, because sqlite3_reset keeps old bindings and the
        // value of the previous row would otherwise be written again.
        sqlite3_bind_null(s, i);
    }
}

void bindInt(sqlite3_stmt* s, int i, const std::optional<qint64>& v)
{
    v ? sqlite3_bind_int64(s, i, *v) : sqlite3_bind_null(s, i);
}

// Runs an insert, which returns no rows and so ends in SQLITE_DONE at the first step. The reset
// must follow even after a failure, since SQLite refuses new bindings on a statement that has been
// stepped and not reset.
bool stepReset(sqlite3_stmt* s)
{
    const bool ok = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_reset(s);
    return ok;
}

// Binds the 31 columns of use_info_tb in the order createRawSchema declares them. The REPLACE
// names no columns, so position alone decides where a value lands: a column added or moved there
// must be added or moved here too. The pre-increment starts at 1, as SQLite parameters do.
bool rawUser(sqlite3_stmt* s, const BaseUserInfoBO& u)
{
    int i = 0;
    bindInt(s, ++i, u.userId);
    bindText(s, ++i, u.userBirthday);
    bindText(s, ++i, u.distCityCd);
    bindText(s, ++i, u.distCityName);
    bindText(s, ++i, u.distProvCd);
    bindText(s, ++i, u.distProvName);
    bindText(s, ++i, u.distCountryCd);
    bindText(s, ++i, u.distCountryName);
    bindInt(s, ++i, u.status);
    bindInt(s, ++i, u.userCountry);
    bindText(s, ++i, u.userCountryName);
    bindInt(s, ++i, u.userHome);
    bindText(s, ++i, u.userHomeName);
    bindText(s, ++i, u.userNickName);
    bindText(s, ++i, u.userName);
    bindText(s, ++i, u.ryToken);
    bindInt(s, ++i, u.userSchoolId);
    bindText(s, ++i, u.userSchoolName);
    // Bound as an integer, but the column is declared TEXT, so SQLite stores the text "1" or "2".
    // The groupType and crtUserId columns of the group table work the same way.
    bindInt(s, ++i, u.userSex);
    bindText(s, ++i, u.userSexName);
    bindText(s, ++i, u.userSign);
    bindText(s, ++i, u.userTel);
    bindInt(s, ++i, u.userServiceId);
    bindText(s, ++i, u.userServiceName);
    bindInt(s, ++i, u.friendsNum);
    bindInt(s, ++i, u.maxFriendsNum);
    bindInt(s, ++i, u.groupNum);
    bindInt(s, ++i, u.maxGroupNum);
    bindInt(s, ++i, u.groupCrtNum);
    bindInt(s, ++i, u.maxGroupCrtNum);
    bindText(s, ++i, u.userPortrait);
    return stepReset(s);
}

void createRawSchema()
{
    exec("CREATE TABLE IF NOT EXISTS use_info_tb (userId INTEGER PRIMARY KEY NOT NULL, userBirthday TEXT, distCityCd TEXT, "
         "distCityName TEXT, distProvCd TEXT, distProvName TEXT, distCountryCd TEXT, distCountryName TEXT, status INTEGER, "
         "userCountry INTEGER, userCountryName TEXT, userHome INTEGER, userHomeName TEXT, userNickName TEXT, userName TEXT, "
         "ryToken TEXT, userSchoolId INTEGER, userSchoolName TEXT, userSex TEXT, userSexName TEXT, userSign TEXT, userTel TEXT, "
         "userServiceId INTEGER, userServiceName TEXT, friendsNum INTEGER, maxFriendsNum INTEGER, groupNum INTEGER, "
         "maxGroupNum INTEGER, groupCrtNum INTEGER, maxGroupCrtNum INTEGER, userPortrait TEXT)");
    exec("CREATE unique INDEX IF NOT EXISTS idx_userId ON use_info_tb(userId)");
    exec("CREATE TABLE IF NOT EXISTS user_relation_tb (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, userId INTEGER NOT NULL, "
         "relatedId INTEGER NOT NULL, friendsType INTEGER NOT NULL, friendsDesc TEXT)");
    // REPLACE finds an existing relation through this index: id is left for SQLite to assign, so
    // only the pair of userId and relatedId can conflict. The unique index on group_relation_tb
    // does the same for a group and its member.
    exec("CREATE unique INDEX IF NOT EXISTS idx_user_relation ON user_relation_tb(userId,relatedId)");
    exec("CREATE TABLE IF NOT EXISTS group_info_tb (groupId INTEGER PRIMARY KEY NOT NULL, groupName TEXT, groupFlag TEXT, "
         "groupDesc TEXT, groupType TEXT, groupTypeName TEXT, groupTagsId TEXT, groupTagsName TEXT, crtTime TEXT, "
         "crtUserId TEXT, crtUserName TEXT)");
    exec("CREATE unique INDEX IF NOT EXISTS idx_groupId ON group_info_tb(groupId)");
    exec("CREATE TABLE IF NOT EXISTS group_relation_tb (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, groupId INTEGER NOT NULL, "
         "memberId INTEGER NOT NULL, groupUserRole INTEGER NOT NULL, groupUserStatus INTEGER NOT NULL, groupUserDesc TEXT)");
    exec("CREATE unique INDEX IF NOT EXISTS uq_idx_group_relation ON group_relation_tb(groupId,memberId)");
    exec("CREATE INDEX IF NOT EXISTS idx_group_relation ON group_relation_tb(groupId)");
}

// The first four write one row each and the last four read a whole table. They are compiled once
// and reused by every iteration, so the raw figures contain no SQL parsing.
struct RawStatements {
    sqlite3_stmt* user = nullptr;
    sqlite3_stmt* relation = nullptr;
    sqlite3_stmt* group = nullptr;
    sqlite3_stmt* member = nullptr;
    sqlite3_stmt* users = nullptr;
    sqlite3_stmt* relations = nullptr;
    sqlite3_stmt* groups = nullptr;
    sqlite3_stmt* members = nullptr;
} g_stmt;

// Must run after createRawSchema, because SQLite resolves table and column names while preparing.
void prepareRawStatements()
{
    g_stmt.user = prepare("REPLACE INTO use_info_tb VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // The columns are named here in order to leave out id, which SQLite then assigns; the
    // statement for members does likewise.
    g_stmt.relation = prepare("REPLACE INTO user_relation_tb (userId, relatedId, friendsType, friendsDesc) VALUES (?,?,?,?)");
    g_stmt.group = prepare("REPLACE INTO group_info_tb VALUES (?,?,?,?,?,?,?,?,?,?,?)");
    g_stmt.member = prepare("REPLACE INTO group_relation_tb (groupId, memberId, groupUserRole, groupUserStatus, "
                            "groupUserDesc) VALUES (?,?,?,?,?)");
    g_stmt.users = prepare("SELECT * FROM use_info_tb");
    g_stmt.relations = prepare("SELECT * FROM user_relation_tb");
    g_stmt.groups = prepare("SELECT * FROM group_info_tb");
    g_stmt.members = prepare("SELECT * FROM group_relation_tb");
}

bool rawWrite()
{
    sqlite3_stmt* user = g_stmt.user;
    sqlite3_stmt* relation = g_stmt.relation;
    sqlite3_stmt* group = g_stmt.group;
    sqlite3_stmt* member = g_stmt.member;
    // One transaction around everything means one commit for the whole set instead of one for each
    // row, matching the single transaction of the other side.
    exec("BEGIN EXCLUSIVE TRANSACTION");
    exec("DELETE FROM use_info_tb; DELETE FROM user_relation_tb; DELETE FROM group_info_tb; DELETE FROM group_relation_tb;");
    bool ok = true;
    for (const GroupInfoDTO& g : contacts().groups) {
        bindInt(group, 1, g.groupId);
        bindText(group, 2, g.groupName);
        bindText(group, 3, g.groupFlag);
        bindText(group, 4, g.groupDesc);
        bindInt(group, 5, g.groupType);
        bindText(group, 6, g.groupTypeName);
        bindText(group, 7, g.groupTagsId);
        bindText(group, 8, g.groupTagsName);
        bindText(group, 9, g.crtTime);
        bindInt(group, 10, g.crtUserId);
        bindText(group, 11, g.crtUserName);
        ok = ok && stepReset(group);
        for (const GroupUserInfoBO& m : *g.groupUserList) {
            bindInt(member, 1, g.groupId);
            bindInt(member, 2, m.userId);
            bindInt(member, 3, m.groupUserRole);
            bindInt(member, 4, m.groupUserStatus);
            bindText(member, 5, m.groupUserDesc);
            // The bindings are made even after a failure, but && keeps the statements from being
            // stepped.
            ok = ok && stepReset(member) && rawUser(user, m);
        }
    }
    for (const FriendUserInfoBO& f : contacts().friends) {
        bindInt(relation, 1, kOwner);
        bindInt(relation, 2, f.userId);
        bindInt(relation, 3, 1);
        bindText(relation, 4, f.friendsDesc);
        ok = ok && rawUser(user, f) && stepReset(relation);
    }
    // The commit runs even when a row failed, so that no transaction stays open to make the next
    // BEGIN fail. ok is tested after it, and the caller still gets false.
    return sqlite3_exec(g_raw, "COMMIT TRANSACTION", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
}

void BM_RawWrite(benchmark::State& state)
{
    for (auto _ : state) {
        if (!rawWrite()) {
            state.SkipWithError("raw write failed");
            break;
        }
    }
}

// Applies the same two size checks as daoRead, so that both sides must have delivered the full set
// to count. The rows it reads are those of the latest rawWrite.
bool rawRead()
{
    const RawContactRead::Rows rows =
        RawContactRead::read(g_stmt.users, g_stmt.relations, g_stmt.groups, g_stmt.members);
    benchmark::DoNotOptimize(rows);
    return rows.users.size() == kFriends + kGroups * kMembers && rows.members.size() == kGroups * kMembers;
}

void BM_RawRead(benchmark::State& state)
{
    for (auto _ : state) {
        if (!rawRead()) {
            state.SkipWithError("raw read back the wrong number of rows");
            break;
        }
    }
}


// Each write leaves its rows for the read of the same kind after it.
BENCHMARK(BM_RawWrite)->Unit(benchmark::kMillisecond)->MinTime(BenchSupport::minTime(2.0))->UseRealTime();
// Real time is used because the table objects do their work on the queue's thread, which the CPU
// time of the benchmark's own thread would miss.
BENCHMARK(BM_DaoWrite)->Unit(benchmark::kMillisecond)->MinTime(BenchSupport::minTime(2.0))->UseRealTime();
// The two sides use separate database files, so the table objects' write in between leaves the raw
// rows as they were.
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->MinTime(BenchSupport::minTime(2.0))->UseRealTime();
BENCHMARK(BM_DaoRead)->Unit(benchmark::kMillisecond)->MinTime(BenchSupport::minTime(2.0))->UseRealTime();

using BenchSupport::RatioReporter;

} // namespace

int main(int argc, char** argv)
{
    // Both sides build lists of tens of megabytes per iteration. Keep freed memory in the heap
    // rather than returning it to the system, so that the figures measure the database work
    // and not the page faults of fresh memory (very costly on virtual machines). One arena for
    // all threads: the table objects build their lists on the database queue's thread.
    BenchSupport::keepFreedMemory();
    QCoreApplication app(argc, argv);
    BenchSupport::useOwnDataFolders(QStringLiteral("bench-contact-store"));
    // Starts from an empty database. This has to come after useOwnDataFolders and before the queue
    // is first fetched, which opens the database inside that folder.
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    DBQueue* queue = DBHelper::getDatabaseQueue();
    if (!queue->isOpen()) {
        std::fprintf(stderr, "cannot open the database: %s\n", qPrintable(queue->openError()));
        return 1;
    }
    // Fetching the four table objects here keeps whatever they do on first use out of the
    // transactions and the timed loops.
    UserInfoDao::getInstance();
    UserRelationDao::getInstance();
    GroupInfoDao::getInstance();
    GroupRelationDao::getInstance();
    // Placed beside the other database so that both files are on the same file system. A file left
    // from an earlier run is removed, and the open below creates a new one.
    const QString rawPath = QFileInfo(queue->path()).dir().filePath(QStringLiteral("raw.db"));
    QFile::remove(rawPath);
    // Opened like the app's connection: used by one thread only.
    if (sqlite3_open_v2(rawPath.toUtf8().constData(), &g_raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open the raw database\n");
        return 1;
    }
    createRawSchema();
    prepareRawStatements();
    // One untimed round of each, so that no benchmark pays for growing the heap first.
    if (!rawWrite() || !DBHelper::getDatabaseQueue()->inTransaction(writeWithDaos) || !rawRead() || !daoRead()) {
        // The conditions run from left to right, so each side has written its rows before its read
        // counts them. A failure in any of the four ends the program before anything is timed.
        std::fprintf(stderr, "the warm-up round failed\n");
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& t = reporter.times;
    // Gives 0.0 instead of dividing by zero when the raw benchmark has no time, for example
    // because a filter left it out. 300 ms against 200 ms gives 1.5.
    const auto ratio = [&](const char* ours, const char* raw) {
        return t[raw] > 0 ? t[ours] / t[raw] : 0.0;
    };
    // The third figure divides the sums and does not average the two ratios: 150 + 50 ms against
    // 100 + 50 ms prints 1.500, 1.000 and 1.333.
    if (t["BM_RawWrite"] > 0 && t["BM_RawRead"] > 0) {
        std::printf("table objects / raw SQLite: write %.3f, read %.3f, write+read %.3f (aim <= 1.5)\n",
                    ratio("BM_DaoWrite", "BM_RawWrite"), ratio("BM_DaoRead", "BM_RawRead"),
                    (t["BM_DaoWrite"] + t["BM_DaoRead"]) / (t["BM_RawWrite"] + t["BM_RawRead"]));
    }
    benchmark::Shutdown();
    // Statements must be finalized before the connection closes, as sqlite3_close refuses while
    // any are left. Finalizing a null pointer does nothing.
    for (sqlite3_stmt* st : {g_stmt.user, g_stmt.relation, g_stmt.group, g_stmt.member, g_stmt.users, g_stmt.relations,
                             g_stmt.groups, g_stmt.members}) {
        sqlite3_finalize(st);
    }
    sqlite3_close(g_raw);
    return 0;
}
