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

// The table object of either model: nothing in it names a field.
template <class T>
struct TestPersonDao : ModelTableDao<T> {
    TestPersonDao()
        : ModelTableDao<T>(QStringLiteral("test_person_tb"),
                           {{QStringLiteral("personId"), QStringLiteral("INTEGER PRIMARY KEY NOT NULL")}}, {})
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
};

SA_TEST_MAIN(TstModelTable)
#include "tst_model_table.moc"
