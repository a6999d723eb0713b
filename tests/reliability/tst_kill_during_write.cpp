// The whole-user write of a large store, killed with SIGKILL at random moments: the contact
// database is reopened after each kill and must hold one whole version (the one before the
// write or the one after), never a mix, and pass SQLite's integrity check.
//
// The writer is this suite started again with --writer: it loads the whole user
// information from an in-process development server again and again, alternating between two
// versions of the same users, groups and members (every name marked 甲 or 乙), and prints a
// line after each completed write.
#include "support/TestSupport.h"
#include "devserver/DevServer.h"
#include "foundation/net/CommonHttpTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "platform/store/AppPaths.h"
#include "session/db/DBHelper.h"
#include "session/service/WholeUserInfoService.h"

#include <QJsonArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <csignal>
#include <cstdio>
#include <sqlite3.h>

namespace {
constexpr qint64 kOwner = 10001;
constexpr int kFriends = 1500;
constexpr int kGroups = 40;
constexpr int kMembersPerGroup = 30;
const QString kToken = QStringLiteral("killtestsession0-0123456789abcdef");

QJsonObject user(qint64 id, const QString& mark)
{
    return {{QStringLiteral("userId"), id},
            {QStringLiteral("userName"), QStringLiteral("%1用户%2").arg(mark).arg(id)},
            {QStringLiteral("userNickName"), QStringLiteral("%1-%2").arg(mark).arg(id)},
            {QStringLiteral("userSign"), mark.repeated(40)},
            {QStringLiteral("userSchoolId"), 1001},
            {QStringLiteral("userSchoolName"), QStringLiteral("江城理工大学")}};
}

// One version of the whole user information: the same ids in both, every text marked.
QJsonObject wholeUserInfo(const QString& mark)
{
    QJsonArray friends;
    for (int i = 0; i < kFriends; ++i) {
        QJsonObject f = user(20000 + i, mark);
        f.insert(QStringLiteral("friendsDesc"), mark + QStringLiteral("备注"));
        friends.append(f);
    }
    QJsonArray groups;
    for (int g = 0; g < kGroups; ++g) {
        QJsonArray members;
        for (int m = 0; m < kMembersPerGroup; ++m) {
            QJsonObject member = user(20000 + (g * kMembersPerGroup + m) % kFriends, mark);
            member.insert(QStringLiteral("groupUserDesc"), mark + QStringLiteral("群名片"));
            member.insert(QStringLiteral("groupUserRole"), m == 0 ? 1 : 3);
            member.insert(QStringLiteral("groupUserStatus"), 1);
            members.append(member);
        }
        groups.append(QJsonObject{{QStringLiteral("groupId"), 3000 + g},
                                  {QStringLiteral("groupName"), QStringLiteral("%1群%2").arg(mark).arg(g)},
                                  {QStringLiteral("groupUserList"), members}});
    }
    return {{QStringLiteral("userWholeInfo"),
             QJsonObject{{QStringLiteral("userInfo"), user(kOwner, mark)},
                         {QStringLiteral("userFriendsList"), friends},
                         {QStringLiteral("userGroupList"), groups}}}};
}

int runWriter()
{
    DevServer server;
    const QJsonObject versions[] = {wholeUserInfo(QStringLiteral("甲")), wholeUserInfo(QStringLiteral("乙"))};
    int next = 0;
    server.setHandler(CommonPaths::kWholeUserInfo, [&](const DevRequest&) {
        return DevReply::success(versions[next++ % 2]);
    });
    if (server.listen() == 0) return 2;
    AppConfig::instance().setBaseUrl(server.baseUrl());
    NSUserDefaultUtil::storeOSKToken(kToken);
    WholeUserInfoService& service = WholeUserInfoService::getInstance();
    service.setCurUserId(kOwner);
    int written = 0;
    QElapsedTimer clock;
    std::function<void()> load = [&] {
        clock.start();
        service.loadResFromServer(
            [&] {
                // How long a whole load and write takes here: the test kills within that span.
                printf("written %d %lld\n", ++written, static_cast<long long>(clock.elapsed()));
                fflush(stdout);
                load();
            },
            [](qint64 code, const QString& message) {
                fprintf(stderr, "write failed: %lld %s\n", static_cast<long long>(code), qPrintable(message));
                QCoreApplication::exit(3);
            });
    };
    load();
    return QCoreApplication::exec();
}

// What the database holds: how many rows of each table carry each mark.
struct StoreState {
    QString integrity;
    qint64 users[2] = {0, 0};
    qint64 groups[2] = {0, 0};
    qint64 members[2] = {0, 0};
    qint64 relations[2] = {0, 0};
    qint64 userRows = 0, groupRows = 0, memberRows = 0, relationRows = 0;
};

qint64 scalar(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    qint64 v = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        v = sqlite3_column_int64(st, 0);
    }
    sqlite3_finalize(st);
    return v;
}

StoreState readStore()
{
    StoreState s;
    sqlite3* db = nullptr;
    const QByteArray path = AppPaths::documentPath(DBHelper::databaseFileName()).toUtf8();
    // Opening read-write lets SQLite roll back the journal the killed writer left behind.
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        s.integrity = QStringLiteral("cannot open");
        return s;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        s.integrity = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    const char* marks[] = {"甲", "乙"};
    for (int i = 0; i < 2; ++i) {
        const QByteArray m = marks[i];
        s.users[i] = scalar(db, ("SELECT count(*) FROM use_info_tb WHERE userName LIKE '" + m + "%'").constData());
        s.groups[i] = scalar(db, ("SELECT count(*) FROM group_info_tb WHERE groupName LIKE '" + m + "%'").constData());
        s.members[i] = scalar(db, ("SELECT count(*) FROM group_relation_tb WHERE groupUserDesc LIKE '" + m + "%'").constData());
        s.relations[i] = scalar(db, ("SELECT count(*) FROM user_relation_tb WHERE friendsDesc LIKE '" + m + "%'").constData());
    }
    s.userRows = scalar(db, "SELECT count(*) FROM use_info_tb");
    s.groupRows = scalar(db, "SELECT count(*) FROM group_info_tb");
    s.memberRows = scalar(db, "SELECT count(*) FROM group_relation_tb");
    s.relationRows = scalar(db, "SELECT count(*) FROM user_relation_tb WHERE friendsType = 1");
    sqlite3_close(db);
    return s;
}

// The mark every row carries (0 甲, 1 乙), or -1 when the rows mix the two versions.
int wholeVersion(const StoreState& s)
{
    for (int v = 0; v < 2; ++v) {
        if (s.users[v] == kFriends + 1 && s.userRows == kFriends + 1 && s.groups[v] == kGroups
            && s.groupRows == kGroups && s.members[v] == kGroups * kMembersPerGroup
            && s.memberRows == kGroups * kMembersPerGroup && s.relations[v] == kFriends) {
            return v;
        }
    }
    return -1;
}
} // namespace

class TstKillDuringWrite : public QObject {
    Q_OBJECT

    // Starts the writer and waits until it has completed `writes` whole writes; `lastMs` is
    // how long the last of them took.
    bool startWriter(QProcess& writer, int writes, qint64& lastMs)
    {
        writer.setProgram(QCoreApplication::applicationFilePath());
        writer.setArguments({TestSupport::suiteName(), QStringLiteral("--writer")});
        writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer.start();
        if (!writer.waitForStarted()) return false;
        int seen = 0;
        return TestSupport::waitFor([&] {
            while (writer.canReadLine()) {
                const QList<QByteArray> words = writer.readLine().trimmed().split(' ');
                if (words.value(0) == "written") {
                    ++seen;
                    lastMs = words.value(2).toLongLong();
                }
            }
            return seen >= writes || writer.state() == QProcess::NotRunning;
        }, 60000) && seen >= writes;
    }

private slots:
    void killedWriterLeavesOneWholeVersion()
    {
        QRandomGenerator rng(QRandomGenerator::global()->generate());
        const int kills = 6;
        int mixed = 0;
        QList<int> versions;
        for (int round = 0; round < kills; ++round) {
            QProcess writer;
            // At least one whole write first, so that an old version exists; then a random
            // point within the next two writes (both versions must be seen to survive).
            qint64 writeMs = 0;
            QVERIFY2(startWriter(writer, 1 + int(rng.bounded(2)), writeMs), "the writer did not complete a write");
            QTest::qSleep(int(rng.bounded(quint32(std::max<qint64>(writeMs, 50) * 2))));
            ::kill(pid_t(writer.processId()), SIGKILL);
            QVERIFY(writer.waitForFinished(10000));
            QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

            const StoreState s = readStore();
            QCOMPARE(s.integrity, QStringLiteral("ok"));
            const int v = wholeVersion(s);
            if (v < 0) {
                ++mixed;
                qWarning("round %d: users 甲 %lld 乙 %lld of %lld, groups 甲 %lld 乙 %lld, members 甲 %lld 乙 %lld, "
                         "friends 甲 %lld 乙 %lld", round, s.users[0], s.users[1], s.userRows, s.groups[0], s.groups[1],
                         s.members[0], s.members[1], s.relations[0], s.relations[1]);
            }
            versions << v;
        }
        QCOMPARE(mixed, 0);
        qInfo() << "versions found after the kills:" << versions;
    }
};

// The writer runs in place of the test class when started with --writer.
static int runKillDuringWrite(int argc, char* argv[])
{
    if (argc > 1 && QByteArray(argv[1]) == "--writer") {
        // The writer shares the test's folders, so it must not empty them.
        TestSupport::useOwnDataFolders();
        return runWriter();
    }
    TestSupport::isolateAppData();
    TstKillDuringWrite tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
SA_TEST_CUSTOM_MAIN(runKillDuringWrite)

#include "tst_kill_during_write.moc"
