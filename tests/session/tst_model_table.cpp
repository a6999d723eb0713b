// Tables whose rows are models: the columns, the whole-row write, the row reader and the merge
// come from the model's field table. A contact database written by an earlier build (its
// tables made with the statements below, before any table object of this build opened it)
// still opens, reads and takes writes; a field added to a model is stored, read back and merged
// with no other line written.
#include "support/TestSupport.h"

#include "platform/store/AppPaths.h"
#include "session/db/AddFriendReqDao.h"
#include "session/db/GroupInfoDao.h"
#include "session/db/GroupRelationDao.h"
#include "session/db/JoinGroupReqDao.h"
#include "session/db/UserInfoDao.h"
#include "session/db/UserRelationDao.h"

namespace {
using TestSupport::obj;

// A person as a first build stored it, and the same after one field was added to its list.
#define TEST_PERSON_FIELDS(F) F(qint64, personId) F(QString, name) F(qint64, age)
#define TEST_PERSON_PLUS_FIELDS(F) TEST_PERSON_FIELDS(F) F(QString, motto)

struct TestPerson : JsonModel<TestPerson> {
    SA_MODEL_MEMBERS(TEST_PERSON_FIELDS)
    SA_MODEL_FIELDS_LIST(TestPerson, TEST_PERSON_FIELDS)
};

struct TestPersonPlus : JsonModel<TestPersonPlus> {
    SA_MODEL_MEMBERS(TEST_PERSON_PLUS_FIELDS)
    SA_MODEL_FIELDS_LIST(TestPersonPlus, TEST_PERSON_PLUS_FIELDS)
};

using Declared = QHash<QString, QString>;
const Declared kPersonKey{{QStringLiteral("personId"), QStringLiteral("INTEGER PRIMARY KEY NOT NULL")}};

// The table object of either model: nothing in it names a field.
template <class T>
struct TestPersonDao : ModelTableDao<T> {
    explicit TestPersonDao(const QString& table = QStringLiteral("test_person_tb"), const Declared& declared = kPersonKey,
                           const MergeKey& key = MergeKey{QStringLiteral("personId")})
        : ModelTableDao<T>(table, key, declared, {})
    {
    }
    using ModelTableDao<T>::replaceRow;
    using ModelTableDao<T>::mergeRow;
    std::optional<T> byId(qint64 id)
    {
        return this->firstRow(this->statement("SELECT * FROM %@ WHERE personId=?;"), {id});
    }
};

bool storeWrite(const std::function<bool(DBDatabase&)>& block)
{
    bool ok = false;
    DBHelper::getDatabaseQueue()->inDatabase([&](DBDatabase& db) {
        ok = block(db);
        if (!ok) qDebug() << "write failed:" << db.lastErrorMessage();
    });
    return ok;
}

// The tables as an earlier build made them, and one row in each.
const QStringList& earlierTables()
{
    static const QStringList sqls{
        "CREATE TABLE IF NOT EXISTS use_info_tb (userId INTEGER PRIMARY KEY NOT NULL, userBirthday TEXT, "
        "distCityCd TEXT, distCityName TEXT, distProvCd TEXT, distProvName TEXT, distCountryCd TEXT, "
        "distCountryName TEXT, status INTEGER, userCountry INTEGER, userCountryName TEXT, userHome INTEGER, "
        "userHomeName TEXT, userNickName TEXT, userName TEXT, ryToken TEXT, userSchoolId INTEGER, "
        "userSchoolName TEXT, userSex TEXT, userSexName TEXT, userSign TEXT, userTel TEXT, userServiceId INTEGER, "
        "userServiceName TEXT, friendsNum INTEGER, maxFriendsNum INTEGER, groupNum INTEGER, maxGroupNum INTEGER, "
        "groupCrtNum INTEGER, maxGroupCrtNum INTEGER, userPortrait TEXT)",
        "CREATE TABLE IF NOT EXISTS user_relation_tb (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
        "userId INTEGER NOT NULL, relatedId INTEGER NOT NULL, friendsType INTEGER NOT NULL, friendsDesc TEXT)",
        "CREATE TABLE IF NOT EXISTS group_info_tb (groupId INTEGER PRIMARY KEY NOT NULL, "
        "groupName TEXT, groupFlag TEXT, groupDesc TEXT, groupType TEXT, groupTypeName TEXT, "
        "groupTagsId TEXT, groupTagsName TEXT, crtTime TEXT, crtUserId TEXT, crtUserName TEXT)",
        "CREATE TABLE IF NOT EXISTS group_relation_tb (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
        "groupId INTEGER NOT NULL, memberId INTEGER NOT NULL, groupUserRole INTEGER NOT NULL, "
        "groupUserStatus INTEGER NOT NULL, groupUserDesc TEXT)",
        "CREATE TABLE IF NOT EXISTS add_friend_req_tb (reqId INTEGER PRIMARY KEY NOT NULL, "
        "reqUserId INTEGER NOT NULL, recvUserId INTEGER NOT NULL, reqInfo TEXT, status INTEGER DEFAULT 1)",
        "CREATE TABLE IF NOT EXISTS join_group_req_tb (reqId INTEGER PRIMARY KEY NOT NULL, "
        "groupId INTEGER NOT NULL, userId INTEGER NOT NULL, groupReqInfo TEXT, "
        "status INTEGER DEFAULT 1, dealUserId INTEGER, dealUserNickname TEXT)",
    };
    return sqls;
}

const QStringList& earlierIndexesAndRows()
{
    static const QStringList sqls{
        "CREATE unique INDEX idx_userId ON use_info_tb(userId);",
        "CREATE unique INDEX idx_user_relation ON user_relation_tb(userId,relatedId);",
        "CREATE unique INDEX idx_groupId ON group_info_tb(groupId);",
        "CREATE unique INDEX uq_idx_group_relation ON group_relation_tb(groupId,memberId);",
        "CREATE INDEX idx_group_relation ON group_relation_tb(groupId);",
        "INSERT INTO use_info_tb VALUES (5, '2000-01-01', 'c', '城', 'p', '省', 'k', '国', 1, 86, '中国', 100, '家', "
        "'昵称', '姓名', 't', 1001, '大学', 2, '女', '签名', '1', 3, '服务', 1, 2, 3, 4, 5, 6, 'p.png')",
        "INSERT INTO user_relation_tb (userId, relatedId, friendsType, friendsDesc) VALUES (5, 6, 1, '老六')",
        "INSERT INTO group_info_tb VALUES (501, '班委', 'g.png', '介绍', 2, '班级群', '1,7', '学习,生活', '2016-09-01', "
        "5, '小明')",
        "INSERT INTO group_relation_tb (groupId, memberId, groupUserRole, groupUserStatus, groupUserDesc) "
        "VALUES (501, 6, 3, 2, '六六')",
        "INSERT INTO add_friend_req_tb (reqId, reqUserId, recvUserId, reqInfo) VALUES (71, 6, 5, '你好')",
        "INSERT INTO join_group_req_tb VALUES (88, 501, 6, '让我进', 2, 5, '小明')",
    };
    return sqls;
}

const QJsonObject kEveryUserField = obj(R"({"userId":5,"userBirthday":"2000-01-01","distCityCd":"c","distCityName":"城",
    "distProvCd":"p","distProvName":"省","distCountryCd":"k","distCountryName":"国","status":1,"userCountry":86,
    "userCountryName":"中国","userHome":100,"userHomeName":"家","userNickName":"昵称","userName":"姓名","ryToken":"t",
    "userSchoolId":1001,"userSchoolName":"大学","userSex":2,"userSexName":"女","userSign":"签名","userTel":"1",
    "userServiceId":3,"userServiceName":"服务","friendsNum":1,"maxFriendsNum":2,"groupNum":3,"maxGroupNum":4,
    "groupCrtNum":5,"maxGroupCrtNum":6,"userPortrait":"p.png"})");
} // namespace

class TstModelTable : public QObject {
    Q_OBJECT
private slots:
    // The earlier build's file, written before this build's store first opens it.
    void initTestCase()
    {
        DBQueue earlier(AppPaths::documentPath(DBHelper::databaseFileName()));
        QVERIFY2(earlier.isOpen(), qPrintable(earlier.openError()));
        bool ok = true;
        earlier.inDatabase([&](DBDatabase& db) {
            for (const QString& sql : earlierTables() + earlierIndexesAndRows()) {
                if (!db.executeUpdate(sql)) {
                    qDebug() << sql << db.lastErrorMessage();
                    ok = false;
                }
            }
        });
        QVERIFY(ok);
    }

    void anEarlierFileReadsAsBefore_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QJsonObject>("read");
        QTest::addColumn<QJsonObject>("expected");
        QTest::newRow("users") << 0 << "use_info_tb" << UserInfoDao::getInstance().queryUserInfoById(5)->toJsonObject()
                               << kEveryUserField;
        QTest::newRow("relations") << 1 << "user_relation_tb"
                                   << UserRelationDao::getInstance().queryAll().value(0).toJsonObject()
                                   << obj(R"({"userId":5,"relatedId":6,"friendsType":1,"friendsDesc":"老六"})");
        QTest::newRow("groups") << 2 << "group_info_tb" << GroupInfoDao::getInstance().queryGroupInfoById(501)->toJsonObject()
                                << obj(R"({"groupId":501,"groupName":"班委","groupFlag":"g.png","groupDesc":"介绍",
                                           "groupType":2,"groupTypeName":"班级群","groupTagsId":"1,7",
                                           "groupTagsName":"学习,生活","crtTime":"2016-09-01","crtUserId":5,
                                           "crtUserName":"小明"})");
        QTest::newRow("memberships") << 3 << "group_relation_tb"
                                     << GroupRelationDao::getInstance().queryWithGroupId(501, 6).toJsonObject()
                                     << obj(R"({"groupId":501,"memberId":6,"groupUserRole":3,"groupUserStatus":2,
                                                "groupUserDesc":"六六"})");
        QTest::newRow("friend requests") << 4 << "add_friend_req_tb"
                                         << AddFriendReqDao::getInstance().queryByReqId(71)->toJsonObject()
                                         << obj(R"({"reqId":71,"reqUserId":6,"recvUserId":5,"reqInfo":"你好","status":1})");
        QTest::newRow("join requests") << 5 << "join_group_req_tb"
                                       << JoinGroupReqDao::getInstance().queryJoinGroupReq(88)->toJsonObject()
                                       << obj(R"({"reqId":88,"groupId":501,"userId":6,"groupReqInfo":"让我进","status":2,
                                                  "dealUserId":5,"dealUserNickname":"小明"})");
    }
    // Each row as the earlier build wrote it; a fresh file's table is made with the very
    // statement the earlier build used.
    void anEarlierFileReadsAsBefore()
    {
        QFETCH(int, table);
        QFETCH(QString, name);
        QFETCH(QJsonObject, read);
        QFETCH(QJsonObject, expected);
        QCOMPARE(read, expected);
        const QHash<QString, const TableDao*> daos{
            {"use_info_tb", &UserInfoDao::getInstance()},         {"user_relation_tb", &UserRelationDao::getInstance()},
            {"group_info_tb", &GroupInfoDao::getInstance()},      {"group_relation_tb", &GroupRelationDao::getInstance()},
            {"add_friend_req_tb", &AddFriendReqDao::getInstance()}, {"join_group_req_tb", &JoinGroupReqDao::getInstance()}};
        QCOMPARE(daos.value(name)->schema().createStatement(), earlierTables().value(table));
        // Made at start-up, each of the app's tables declares only columns it has, and a merge
        // key that finds one row.
        QCOMPARE(daos.value(name)->refusal(), QString());
    }

    // The earlier file takes whole rows and merges as a file of this build does.
    void anEarlierFileTakesWrites()
    {
        UserInfoDao& users = UserInfoDao::getInstance();
        BaseUserInfoBO renamed;
        renamed.userId = 5;
        renamed.userNickName = QStringLiteral("新昵称");
        QVERIFY(storeWrite([&](DBDatabase& db) { return users.mergeUserInfo(renamed, db); }));
        QJsonObject expected = kEveryUserField;
        expected.insert(QStringLiteral("userNickName"), QStringLiteral("新昵称"));
        QCOMPARE(users.queryUserInfoById(5)->toJsonObject(), expected);

        auto group = BaseGroupInfo::fromJsonObject(obj(R"({"groupId":502,"groupName":"学生会","groupType":3})"));
        QVERIFY(storeWrite([&](DBDatabase& db) { return GroupInfoDao::getInstance().createOrUpdateGroupInfo(*group, db); }));
        QCOMPARE(GroupInfoDao::getInstance().queryGroupInfoById(502)->groupType, std::optional<qint64>(3));
        QCOMPARE(GroupInfoDao::getInstance().queryAll().size(), 2);
    }

    // A field added to a model's list: a table made before it gets its column, and the field is
    // stored, read back and merged, in the store and in memory, by the same unchanged code.
    void aFieldAddedToAModelIsStoredReadAndMerged()
    {
        TestPersonDao<TestPerson> before;
        auto first = TestPerson::fromJsonObject(obj(R"({"personId":1,"name":"甲","age":20})"));
        QVERIFY(storeWrite([&](DBDatabase& db) { return before.replaceRow(*first, db); }));

        TestPersonDao<TestPersonPlus> after;
        QCOMPARE(after.byId(1)->toJsonObject(), obj(R"({"personId":1,"name":"甲","age":20})"));

        const QJsonObject whole = obj(R"({"personId":2,"name":"乙","age":21,"motto":"天天向上"})");
        QVERIFY(storeWrite([&](DBDatabase& db) { return after.replaceRow(*TestPersonPlus::fromJsonObject(whole), db); }));
        QCOMPARE(after.byId(2)->toJsonObject(), whole);

        // A record carrying the new field only, and one leaving it out.
        const auto mottoOnly = TestPersonPlus::fromJsonObject(obj(R"({"personId":1,"motto":"好好学习"})"));
        const auto nameOnly = TestPersonPlus::fromJsonObject(obj(R"({"personId":2,"name":"乙乙"})"));
        TestPersonPlus kept;
        QVERIFY(storeWrite([&](DBDatabase& db) { return after.mergeRow(*mottoOnly, db, &kept) && after.mergeRow(*nameOnly, db); }));
        const QJsonObject firstMerged = obj(R"({"personId":1,"name":"甲","age":20,"motto":"好好学习"})");
        const QJsonObject secondMerged = obj(R"({"personId":2,"name":"乙乙","age":21,"motto":"天天向上"})");
        QCOMPARE(after.byId(1)->toJsonObject(), firstMerged);
        QCOMPARE(kept.toJsonObject(), firstMerged);
        QCOMPARE(after.byId(2)->toJsonObject(), secondMerged);
        TestPersonPlus inMemory = *TestPersonPlus::fromJsonObject(whole);
        inMemory.takeFieldsOf(*nameOnly);
        QCOMPARE(inMemory.toJsonObject(), secondMerged);

        // The earlier model still reads the table, without the field it does not know.
        QCOMPARE(before.byId(2)->toJsonObject(), obj(R"({"personId":2,"name":"乙乙","age":21})"));
    }

    // A declaration that names no column of the model (a misspelt key above all), or a merge key
    // that finds no single row, is refused where the table object is made: the table takes no
    // whole-row write, and a partial record never replaces the fuller stored one.
    void aDeclarationThatNamesNoColumnIsRefused_data()
    {
        QTest::addColumn<Declared>("declared");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("refusal");   // empty: the table is sound
        QTest::newRow("sound") << kPersonKey << "personId" << "";
        QTest::newRow("a misspelt key declaration")
            << Declared{{"personID", "INTEGER PRIMARY KEY NOT NULL"}} << "personId"
            << "test_refused_tb: declared columns that it does not have: personID";
        QTest::newRow("a declaration of a column the model lacks")
            << Declared{{"personId", "INTEGER PRIMARY KEY NOT NULL"}, {"nickname", "TEXT"}} << "personId"
            << "test_refused_tb: declared columns that it does not have: nickname";
        QTest::newRow("a merge key that is no column") << kPersonKey << "id"
                                                       << "test_refused_tb: the merge key id is not a column of its model";
        QTest::newRow("a merge key that is not unique")
            << Declared{{"personId", "INTEGER NOT NULL"}} << "personId"
            << "test_refused_tb: the merge key personId is not declared PRIMARY KEY or UNIQUE";
    }
    void aDeclarationThatNamesNoColumnIsRefused()
    {
        QFETCH(Declared, declared);
        QFETCH(QString, key);
        QFETCH(QString, refusal);
        const QString table = QStringLiteral("test_refused_tb");
        TestPersonDao<TestPerson> sound(table);
        const QJsonObject full = obj(R"({"personId":7,"name":"丙","age":22})");
        QVERIFY(storeWrite([&](DBDatabase& db) { return sound.replaceRow(*TestPerson::fromJsonObject(full), db); }));

        if (!refusal.isEmpty()) QTest::ignoreMessage(QtCriticalMsg, qPrintable(QStringLiteral("contact store: ") + refusal));
        TestPersonDao<TestPerson> dao(table, declared, MergeKey{key});
        QCOMPARE(dao.refusal(), refusal);
        const auto nameOnly = TestPerson::fromJsonObject(obj(R"({"personId":7,"name":"丙丙"})"));
        QString error;
        bool merged = false;
        DBHelper::getDatabaseQueue()->inDatabase([&](DBDatabase& db) {
            merged = dao.mergeRow(*nameOnly, db);
            error = db.lastErrorMessage();
        });
        QCOMPARE(merged, refusal.isEmpty());
        QCOMPARE(sound.byId(7)->toJsonObject(),
                 refusal.isEmpty() ? obj(R"({"personId":7,"name":"丙丙","age":22})") : full);
        if (!refusal.isEmpty()) {
            QCOMPARE(error, refusal);
            QVERIFY(!storeWrite([&](DBDatabase& db) { return dao.replaceRow(*nameOnly, db); }));
            QCOMPARE(sound.byId(7)->toJsonObject(), full);
        }
        QVERIFY(storeWrite([&](DBDatabase& db) { return sound.deleteAll(db); }));
    }

    // A table without a merge key takes whole rows only: a merge is refused, not turned into a
    // whole-row write.
    void aTableWithoutAMergeKeyRefusesMerges()
    {
        TestPersonDao<TestPerson> rowsOnly(QStringLiteral("test_rows_only_tb"), kPersonKey, MergeKey::none());
        QCOMPARE(rowsOnly.refusal(), QString());
        const QJsonObject full = obj(R"({"personId":3,"name":"丁","age":23})");
        QVERIFY(storeWrite([&](DBDatabase& db) { return rowsOnly.replaceRow(*TestPerson::fromJsonObject(full), db); }));
        QString error;
        DBHelper::getDatabaseQueue()->inDatabase([&](DBDatabase& db) {
            QVERIFY(!rowsOnly.mergeRow(*TestPerson::fromJsonObject(obj(R"({"personId":3})")), db));
            error = db.lastErrorMessage();
        });
        QVERIFY2(error.contains(QLatin1String("no merge key")), qPrintable(error));
        QCOMPARE(rowsOnly.byId(3)->toJsonObject(), full);
    }

    // A column added to a model where a store made before it exists: SQLite adds a plain column,
    // or a NOT NULL one with a default, to the stored table; one it cannot add (NOT NULL with no
    // default, UNIQUE) is reported with the table, the column and SQLite's reason, the table
    // refuses whole-row writes with that report instead of failing each for an unknown column,
    // and the stored rows stay readable. A fresh install makes the same table whole.
    void anUpgradeThatCannotAddAColumnIsReported_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("declaration");
        QTest::addColumn<QString>("reason");   // SQLite's, empty when the column is added
        QTest::newRow("plain") << "test_upgrade_plain_tb" << "TEXT" << "";
        QTest::newRow("NOT NULL with a default") << "test_upgrade_default_tb" << "TEXT NOT NULL DEFAULT ''" << "";
        QTest::newRow("NOT NULL") << "test_upgrade_not_null_tb" << "TEXT NOT NULL"
                                  << "Cannot add a NOT NULL column with default value NULL";
        QTest::newRow("UNIQUE") << "test_upgrade_unique_tb" << "TEXT UNIQUE" << "Cannot add a UNIQUE column";
    }
    void anUpgradeThatCannotAddAColumnIsReported()
    {
        QFETCH(QString, table);
        QFETCH(QString, declaration);
        QFETCH(QString, reason);
        Declared declared = kPersonKey;
        declared.insert(QStringLiteral("motto"), declaration);
        const QJsonObject older = obj(R"({"personId":1,"name":"甲","age":20})");
        {
            TestPersonDao<TestPerson> before(table);
            QVERIFY(storeWrite([&](DBDatabase& db) { return before.replaceRow(*TestPerson::fromJsonObject(older), db); }));
        }
        const QString report = QStringLiteral("%1: adding column motto %2 to the stored table failed: %3").arg(table, declaration, reason);
        if (!reason.isEmpty()) QTest::ignoreMessage(QtCriticalMsg, qPrintable(QStringLiteral("contact store: ") + report));
        TestPersonDao<TestPersonPlus> upgraded(table, declared);
        const auto withMotto = TestPersonPlus::fromJsonObject(obj(R"({"personId":2,"name":"乙","age":21,"motto":"日日新"})"));
        QString error;
        bool written = false;
        DBHelper::getDatabaseQueue()->inDatabase([&](DBDatabase& db) {
            written = upgraded.replaceRow(*withMotto, db);
            error = db.lastErrorMessage();
        });
        if (reason.isEmpty()) {
            QCOMPARE(upgraded.refusal(), QString());
            QVERIFY(written);
            QCOMPARE(upgraded.byId(2)->toJsonObject(), withMotto->toJsonObject());
        } else {
            QCOMPARE(upgraded.refusal(), report);
            QVERIFY(!written);
            QCOMPARE(error, report);
            QVERIFY(!upgraded.byId(2));
        }
        QCOMPARE(upgraded.byId(1)->toJsonObject().value(QLatin1String("name")), QJsonValue(QStringLiteral("甲")));

        // The same declarations on a fresh install.
        TestPersonDao<TestPersonPlus> fresh(table + QStringLiteral("_fresh"), declared);
        QCOMPARE(fresh.refusal(), QString());
        QVERIFY(storeWrite([&](DBDatabase& db) { return fresh.replaceRow(*withMotto, db); }));
        QCOMPARE(fresh.byId(2)->toJsonObject(), withMotto->toJsonObject());
    }
};

SA_TEST_MAIN(TstModelTable)
#include "tst_model_table.moc"
