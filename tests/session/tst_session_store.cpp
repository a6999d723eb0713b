/*
 * Checks the local SQLite store by writing and reading through its DAO singletons and, where
 * needed, with plain SQL on the same queue. Database work runs as units of work on that one shared
 * queue: a write method takes the handle a unit hands out, while the query methods take none and
 * open a unit of their own, so they are called between units. The tables are made once at the
 * start and emptied again before each test, because the tests reuse small fixed ids and compare
 * whole-table row counts.
 */
#include "support/TestSupport.h"

#include "platform/store/AppPaths.h"
#include "session/db/GroupInfoDao.h"
#include "session/db/GroupRelationDao.h"
#include "session/db/IMRequestService.h"
#include "session/db/UserInfoDao.h"
#include "session/db/UserRelationDao.h"

#include <QFile>
#include <atomic>
#include <thread>

namespace {
DBQueue& storeQueue() { return *DBHelper::getDatabaseQueue(); }

// Runs the block as one unit of work and hands its result out through a captured variable, which
// relies on inDatabase finishing the block before it returns. If the queue refuses the unit, the
// block never runs and the result stays false. The unit opens no transaction by itself, so when a
// block of several statements fails halfway, the earlier ones stay written.
bool write(const std::function<bool(DBDatabase&)>& block)
{
    bool ok = false;
    storeQueue().inDatabase([&](DBDatabase& db) {
        ok = block(db);
        // The message belongs to the connection's latest error, so it is read here, while the
        // handle is at hand. Tests that expect a refusal print this line too.
        if (!ok) qDebug() << "write failed:" << db.lastErrorMessage();
    });
    return ok;
}

// The declared columns ("name TYPE constraint") and the index statements of a table.
QStringList tableColumns(const QString& table)
{
    QStringList cols;
    storeQueue().inDatabase([&](DBDatabase& db) {
        DBResultSet rs = db.executeQuery(QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?)"), {table});
        while (rs.next()) {
            // The flags bring their own leading blank, so a plain column gets no trailing one:
            // userId with pk 1 and notnull 1 gives "userId INTEGER PK NOT NULL", userTel with both
            // 0 gives "userTel TEXT".
            cols << QStringLiteral("%1 %2%3%4")
                        .arg(*rs.stringForColumn("name"), *rs.stringForColumn("type"),
                             rs.longLongForColumn("pk") ? QStringLiteral(" PK") : QString(),
                             rs.longLongForColumn("notnull") ? QStringLiteral(" NOT NULL") : QString());
        }
    });
    return cols;
}

QStringList tableIndexes(const QString& table)
{
    QStringList sqls;
    storeQueue().inDatabase([&](DBDatabase& db) {
        // Indexes that SQLite makes by itself for a constraint have no SQL text and are left out.
        // Ordering by rowid gives the order of creation, which the expected lists follow where a
        // table has two indexes.
        DBResultSet rs = db.executeQuery(
            QStringLiteral("SELECT sql FROM sqlite_master WHERE type='index' AND tbl_name=? AND sql IS NOT NULL ORDER BY rowid"), {table});
        while (rs.next()) {
            // SQLite keeps the column list as it was written, so even blanks count in the
            // comparison: "(userId,relatedId)" has none after the comma.
            sqls << *rs.stringForColumn("sql");
        }
    });
    return sqls;
}

// Only the id and nick name are set. The other fields stay absent, and several tests rely on that
// to see what a write does with a field that has no value.
BaseUserInfoBO user(qint64 id, const QString& nick)
{
    BaseUserInfoBO u;
    u.userId = id;
    u.userNickName = nick;
    return u;
}

// A user with every one of the 31 fields set.
QJsonObject everyUserField()
{
    // Neighbouring fields carry different values, for example 1 to 6 for the six counters and c,
    // k, p for the three district codes, so two columns swapped in a statement would show up in a
    // comparison. The id 5 is the one the merge test receives records for.
    return TestSupport::obj(R"({"userBirthday":"2000-01-01","distCityCd":"c","distCityName":"城","distCountryCd":"k",
        "distCountryName":"国","distProvCd":"p","distProvName":"省","status":1,"userCountry":86,"userCountryName":"中国",
        "userHome":100,"userHomeName":"家","userId":5,"userNickName":"昵称","userName":"姓名","ryToken":"t","userSchoolId":1001,
        "userSchoolName":"大学","userSex":2,"userSexName":"女","userSign":"签名","userTel":"1","userServiceId":3,
        "userServiceName":"服务","friendsNum":1,"maxFriendsNum":2,"groupNum":3,"maxGroupNum":4,"groupCrtNum":5,
        "maxGroupCrtNum":6,"userPortrait":"p.png"})");
}

// Returns -1 when the query yields no row, which keeps a failed query apart from an empty table,
// where the count is 0. The table name is joined into the text since a parameter cannot stand for
// an identifier, so pass fixed names only.
qint64 countRows(const QString& table)
{
    qint64 n = -1;
    storeQueue().inDatabase([&](DBDatabase& db) {
        DBResultSet rs = db.executeQuery(QStringLiteral("SELECT count(*) AS n FROM ") + table);
        if (rs.next()) n = rs.longLongForColumn("n");
    });
    return n;
}
} // namespace

// Qt Test runs initTestCase() once, and init() before each test function and again before each
// data row; a slot ending in _data supplies the rows that its namesake reads with QFETCH. A failed
// QVERIFY or QCOMPARE returns only from the function it stands in, so inside a unit's lambda it
// leaves just the lambda. Results carried out in captured variables and checked after the unit
// stop the test itself.
class TstSessionStore : public QObject {
    Q_OBJECT
private slots:
    // Needs a database file that does not hold the user table yet: the table must be missing
    // before the singletons are fetched and present afterwards. All later tests, and init() as
    // well, build on the tables that this creates.
    void initTestCase()
    {
        QVERIFY2(storeQueue().isOpen(), qPrintable(storeQueue().openError()));
        QCOMPARE(storeQueue().path(), AppPaths::documentPath(QStringLiteral("OSKDB.db")));
        // Starts at the value the check rejects, so a block that never ran cannot pass for a
        // missing table. The flag for the second look starts at false for the same reason.
        bool before = true;
        storeQueue().inDatabase([&](DBDatabase& db) { before = DBHelper::isTableOK(QStringLiteral("use_info_tb"), db); });
        QVERIFY(!before);
        // The first fetch of a DAO is what brings its table into being. The two request DAOs are
        // fetched here too, since init() deletes from their tables with plain SQL.
        UserInfoDao::getInstance();
        UserRelationDao::getInstance();
        GroupInfoDao::getInstance();
        GroupRelationDao::getInstance();
        AddFriendReqDao::getInstance();
        JoinGroupReqDao::getInstance();
        bool after = false;
        storeQueue().inDatabase([&](DBDatabase& db) { after = DBHelper::isTableOK(QStringLiteral("use_info_tb"), db); });
        QVERIFY(after);
        // The mask keeps just the read bits of group and others, and an empty result means neither
        // is set.
        QCOMPARE(QFile::permissions(storeQueue().path()) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
        // The write-ahead log beside it holds the same rows: the owner's only too.
        QVERIFY(QFile::exists(storeQueue().path() + QStringLiteral("-wal")));
        // SQLite creates the log itself and gives it the mode the database file has at that
        // moment. A database file that was restricted only after the log had appeared would pass
        // the check above and fail this one.
        QCOMPARE(QFile::permissions(storeQueue().path() + QStringLiteral("-wal")) & (QFile::ReadOther | QFile::ReadGroup),
                 QFile::Permissions());
    }

    // Empties all six tables in one unit: the contact tables through their DAOs, the request
    // tables by statement. Without it, a row left by one test would change the row counts that
    // another compares.
    void init()
    {
        storeQueue().inDatabase([](DBDatabase& db) {
            UserInfoDao::getInstance().deleteAll(db);
            UserRelationDao::getInstance().deleteAll(db);
            GroupInfoDao::getInstance().deleteAll(db);
            GroupRelationDao::getInstance().deleteAll(db);
            db.executeUpdate(QStringLiteral("DELETE FROM add_friend_req_tb"));
            db.executeUpdate(QStringLiteral("DELETE FROM join_group_req_tb"));
        });
    }

    // Each row gives a table, its columns in declared order and its index statements in order of
    // creation. The lists are compared as a whole, so a column that moved fails just like one that
    // is missing.
    void schemaAsCreated_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("indexes");
        QStringList userCols{"userId INTEGER PK NOT NULL"};
        // userSex is declared TEXT although the record holds it as a number;
        // replaceRewritesWholeUserRow() checks that it still reads back as one.
        for (const char* c : {"userBirthday TEXT", "distCityCd TEXT", "distCityName TEXT", "distProvCd TEXT", "distProvName TEXT",
                              "distCountryCd TEXT", "distCountryName TEXT", "status INTEGER", "userCountry INTEGER",
                              "userCountryName TEXT", "userHome INTEGER", "userHomeName TEXT", "userNickName TEXT", "userName TEXT",
                              "ryToken TEXT", "userSchoolId INTEGER", "userSchoolName TEXT", "userSex TEXT", "userSexName TEXT",
                              "userSign TEXT", "userTel TEXT", "userServiceId INTEGER", "userServiceName TEXT", "friendsNum INTEGER",
                              "maxFriendsNum INTEGER", "groupNum INTEGER", "maxGroupNum INTEGER", "groupCrtNum INTEGER",
                              "maxGroupCrtNum INTEGER", "userPortrait TEXT"}) {
            userCols << QString::fromLatin1(c);
        }
        QTest::newRow("users") << "use_info_tb" << userCols
                               << QStringList{"CREATE UNIQUE INDEX idx_userId ON use_info_tb(userId)"};
        QTest::newRow("relations") << "user_relation_tb"
            << QStringList{"id INTEGER PK NOT NULL", "userId INTEGER NOT NULL", "relatedId INTEGER NOT NULL",
                           "friendsType INTEGER NOT NULL", "friendsDesc TEXT"}
            << QStringList{"CREATE UNIQUE INDEX idx_user_relation ON user_relation_tb(userId,relatedId)"};
        // groupType is TEXT here and a number in the record, like userSex in the user table.
        QTest::newRow("groups") << "group_info_tb"
            << QStringList{"groupId INTEGER PK NOT NULL", "groupName TEXT", "groupFlag TEXT", "groupDesc TEXT", "groupType TEXT",
                           "groupTypeName TEXT", "groupTagsId TEXT", "groupTagsName TEXT", "crtTime TEXT", "crtUserId TEXT",
                           "crtUserName TEXT"}
            << QStringList{"CREATE UNIQUE INDEX idx_groupId ON group_info_tb(groupId)"};
        QTest::newRow("memberships") << "group_relation_tb"
            << QStringList{"id INTEGER PK NOT NULL", "groupId INTEGER NOT NULL", "memberId INTEGER NOT NULL",
                           "groupUserRole INTEGER NOT NULL", "groupUserStatus INTEGER NOT NULL", "groupUserDesc TEXT"}
            << QStringList{"CREATE UNIQUE INDEX uq_idx_group_relation ON group_relation_tb(groupId,memberId)",
                           "CREATE INDEX idx_group_relation ON group_relation_tb(groupId)"};
        // The empty index list is an expectation of its own: a request table has no index beside
        // its integer primary key, which in SQLite is the row's own key and needs no separate one.
        QTest::newRow("friend requests") << "add_friend_req_tb"
            << QStringList{"reqId INTEGER PK NOT NULL", "reqUserId INTEGER NOT NULL", "recvUserId INTEGER NOT NULL",
                           "reqInfo TEXT", "status INTEGER"}
            << QStringList{};
        QTest::newRow("join requests") << "join_group_req_tb"
            << QStringList{"reqId INTEGER PK NOT NULL", "groupId INTEGER NOT NULL", "userId INTEGER NOT NULL",
                           "groupReqInfo TEXT", "status INTEGER", "dealUserId INTEGER", "dealUserNickname TEXT"}
            << QStringList{};
    }
    // Writes nothing, so it sees the schema just as the DAOs made it.
    void schemaAsCreated()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, indexes);
        QCOMPARE(tableColumns(table), columns);
        QCOMPARE(tableIndexes(table), indexes);
    }

    void requestStatusDefaultsToPending()
    {
        QVERIFY(write([](DBDatabase& db) {
            // The statement leaves the status column out, and only then does the column's default
            // apply. A request written through the service without a status stores NULL instead
            // and reads back as 0, as requestStore() shows.
            return db.executeUpdate(QStringLiteral("INSERT INTO add_friend_req_tb (reqId, reqUserId, recvUserId) VALUES (1,2,3)"));
        }));
        QCOMPARE(*IMRequestService::getInstance().getAddFriendReqPOById(1)->status, qint64(1));
    }

    // The second record lacks the phone number, friend count and sex that the first one set. Since
    // the write replaces the whole row, those values must be gone afterwards, not carried over;
    // mergeUserInfo() is the method that keeps them.
    void replaceRewritesWholeUserRow()
    {
        UserInfoDao& dao = UserInfoDao::getInstance();
        BaseUserInfoBO first = user(9, QStringLiteral("阿九"));
        first.userTel = QStringLiteral("13800000000");
        first.friendsNum = 4;
        first.userSex = 1;
        BaseUserInfoBO second = user(9, QStringLiteral("九九"));
        QVERIFY(write([&](DBDatabase& db) { return dao.createOrUpdateUserInfo(first, db); }));
        QCOMPARE(*dao.queryUserInfoById(9)->userSex, qint64(1));  // TEXT column, read back as a number
        QVERIFY(write([&](DBDatabase& db) { return dao.createOrUpdateUserInfo(second, db); }));
        // One row shows that the second write took the place of the first instead of adding to it.
        QCOMPARE(dao.queryAll().size(), 1);
        const auto back = dao.queryUserInfoById(9);
        QVERIFY(back);
        QCOMPARE(*back->userNickName, QStringLiteral("九九"));
        QVERIFY(!back->userTel);               // NULL text reads absent
        QCOMPARE(back->friendsNum, std::optional<qint64>(0));  // NULL number reads 0
        QCOMPARE(back->userSex, std::optional<qint64>(0));
        QVERIFY(!dao.queryUserInfoById(10));
    }

    void userRoundTripKeepsEveryField()
    {
        auto u = BaseUserInfoBO::fromJsonObject(everyUserField());
        QVERIFY(u);
        // Counting first matters: a field that the JSON conversion dropped would be missing on
        // both sides of the comparison below and go unnoticed there.
        QCOMPARE(u->toJsonObject().size(), 31);
        QVERIFY(write([&](DBDatabase& db) { return UserInfoDao::getInstance().createOrUpdateUserInfo(*u, db); }));
        QCOMPARE(UserInfoDao::getInstance().queryUserInfoById(5)->toJsonObject(), u->toJsonObject());
    }

    // A record received from outside holds some fields only: over a stored user it writes the
    // fields it carries (each column of them, an empty text being a value) and keeps the
    // others, in the row and when a record in memory takes it.
    void receivedRecordsKeepWhatTheyLeaveOut_data()
    {
        QTest::addColumn<QJsonObject>("received");
        QJsonObject renamed{{"userId", 5}, {"userNickName", QStringLiteral("新昵称")}};
        QJsonObject emptied{{"userId", 5}, {"userSign", QString()}, {"userSex", 0}};
        QJsonObject every = everyUserField();
        for (auto it = every.begin(); it != every.end(); ++it) {
            // Assigning through the iterator changes the object in place. Texts get a suffix and
            // numbers grow by one, so status 1 becomes 2 and "昵称" becomes "昵称改". The id is left
            // alone, or the record would name another user and nothing would be merged.
            if (it.key() != QLatin1String("userId")) *it = it->isString() ? QJsonValue(it->toString() + "改") : QJsonValue(it->toInteger() + 1);
        }
        QTest::newRow("the id only, as a notice's member entry") << QJsonObject{{"userId", 5}};
        QTest::newRow("a new nick name") << renamed;
        QTest::newRow("an emptied signature and sex 0") << emptied;
        QTest::newRow("every field new") << every;
    }
    // Sends the same received record down both paths, the merge in the database and takeFieldsOf()
    // in memory, and holds both to one expected object.
    void receivedRecordsKeepWhatTheyLeaveOut()
    {
        QFETCH(QJsonObject, received);
        const auto stored = BaseUserInfoBO::fromJsonObject(everyUserField());
        const auto record = BaseUserInfoBO::fromJsonObject(received);
        QVERIFY(stored && record);
        QJsonObject expected = everyUserField();
        // Lays the received keys over the full stored set. With only the id and a new nick name
        // received, the expectation is all 31 fields with just userNickName changed.
        for (auto it = received.begin(); it != received.end(); ++it) expected.insert(it.key(), *it);
        UserInfoDao& dao = UserInfoDao::getInstance();
        // The full record has to be stored first so that the merge meets an existing row; if that
        // write fails, the && skips the merge and the check fails.
        QVERIFY(write([&](DBDatabase& db) { return dao.createOrUpdateUserInfo(*stored, db) && dao.mergeUserInfo(*record, db); }));
        QCOMPARE(dao.queryUserInfoById(5)->toJsonObject(), expected);
        BaseUserInfoBO inMemory = *stored;
        inMemory.takeFieldsOf(*record);
        QCOMPARE(inMemory.toJsonObject(), expected);
        // A user not stored yet is written as received.
        QVERIFY(write([&](DBDatabase& db) { return dao.mergeUserInfo(user(6, QStringLiteral("六")), db); }));
        QCOMPARE(dao.queryUserInfoById(6)->userNickName, std::optional<QString>(QStringLiteral("六")));
        QVERIFY(!dao.queryUserInfoById(6)->userSign);
        // Two rows: user 5, merged into its old row, and user 6, added by the merge.
        QCOMPARE(dao.queryAll().size(), 2);
    }

    // A text repeated from row to row is shared between the rows read; each row still reads
    // its own value, whatever came before it (the same text, another one, NULL, empty).
    void repeatedTextsReadBackPerRow()
    {
        // The order covers each change from one row to the next: a repeat, NULL after a text, the
        // same text after NULL, two empty texts, then one text a character shorter and one a
        // character longer than the repeated one. The last two would expose a comparison that
        // looks only at a common beginning.
        const QList<std::optional<QString>> signs{QStringLiteral("好好学习"), QStringLiteral("好好学习"), std::nullopt,
                                                  QStringLiteral("好好学习"), QString(""), QString(""),
                                                  QStringLiteral("好好学"), QStringLiteral("好好学习！"), std::nullopt};
        QVERIFY(write([&](DBDatabase& db) {
            for (qsizetype i = 0; i < signs.size(); ++i) {
                // Ids count up from 100 with the list index, so the row with id 100 + i must carry
                // signs[i]. The reading loop below also expects queryAll() to return the rows in
                // this order.
                BaseUserInfoBO u = user(100 + i, QStringLiteral("同学"));
                u.userSign = signs[i];
                if (!UserInfoDao::getInstance().createOrUpdateUserInfo(u, db)) return false;
            }
            return true;
        }));
        const QList<BaseUserInfoBO> back = UserInfoDao::getInstance().queryAll();
        QCOMPARE(back.size(), signs.size());
        for (qsizetype i = 0; i < back.size(); ++i) {
            QCOMPARE(back[i].userId, std::optional<qint64>(100 + i));
            // Presence is compared apart from the text: an empty sign has a value and NULL has
            // none. The "-" below only stands in where both are absent.
            QCOMPARE(back[i].userSign.has_value(), signs[i].has_value());
            QCOMPARE(back[i].userSign.value_or(QStringLiteral("-")), signs[i].value_or(QStringLiteral("-")));
            QCOMPARE(back[i].userNickName, std::optional<QString>(QStringLiteral("同学")));
        }
    }

    void singleColumnUpdates_data()
    {
        // A column name cannot be bound like a value, so the key needs checks of its own. A key
        // must be exactly one existing column; "userTel = 'x', userNickName" would set two columns
        // if it were taken as SQL text, and is expected to be refused.
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("token") << "ryToken" << true;
        QTest::newRow("nick name") << "userNickName" << true;
        QTest::newRow("unknown column") << "nosuch" << false;
        QTest::newRow("injected statement") << "userTel = 'x', userNickName" << false;
        QTest::newRow("table name") << "use_info_tb" << false;
    }
    // Whether the key is accepted or not, the row must afterwards differ in the named column at
    // most.
    void singleColumnUpdates()
    {
        QFETCH(QString, key);
        QFETCH(bool, accepted);
        UserInfoDao& dao = UserInfoDao::getInstance();
        QVERIFY(write([&](DBDatabase& db) { return dao.createOrUpdateUserInfo(user(3, QStringLiteral("三")), db); }));
        QString message;
        QCOMPARE(write([&](DBDatabase& db) {
            const bool ok = dao.updateUserInfoById(3, key, QStringLiteral("新"), db);
            // Read directly after the update and within the same unit, before another statement on
            // the connection can replace the message.
            message = db.lastErrorMessage();
            return ok;
        }), accepted);
        // Ties the message to the outcome both ways: it appears for each refused key and for no
        // accepted one.
        QCOMPARE(message.startsWith(QLatin1String("no such column")), !accepted);
        const auto back = dao.queryUserInfoById(3);
        // For the token key the update succeeds yet the nick name must stay "三", so an update that
        // hit the wrong column would be caught.
        QCOMPARE(*back->userNickName, key == QLatin1String("userNickName") ? QStringLiteral("新") : QStringLiteral("三"));
        QVERIFY(!back->userTel);
        // The overload that takes a number. It runs after refused keys too, which shows that a
        // refused update does not hinder the next one.
        QVERIFY(write([&](DBDatabase& db) { return dao.updateUserInfoById(3, QStringLiteral("userHome"), qint64(42), db); }));
        QCOMPARE(*dao.queryUserInfoById(3)->userHome, qint64(42));
    }

    // A relation is identified by the pair userId and relatedId, the columns of the table's unique
    // index, so writing 7 and 9 twice leaves one row.
    void relations()
    {
        UserRelationDao& dao = UserRelationDao::getInstance();
        UserRelationPO r;
        r.userId = 7;
        r.relatedId = 9;
        r.friendsType = 1;
        r.friendsDesc = QStringLiteral("老九");
        QVERIFY(write([&](DBDatabase& db) { return dao.createOrUpdateUserRelation(r, db); }));
        // The replaced row must lose the remark "老九", because an absent remark is written as NULL
        // and not taken as "keep the old one".
        r.friendsDesc.reset();
        r.friendsType = 2;
        QVERIFY(write([&](DBDatabase& db) { return dao.createOrUpdateUserRelation(r, db); }));
        QList<UserRelationPO> rows = dao.queryAll();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(*rows[0].friendsType, qint64(2));
        QVERIFY(!rows[0].friendsDesc);

        // The type of the third argument picks the column: a QString updates the remark, a qint64
        // the relation type. Each call leaves the other column as it was, which the two checks
        // below confirm together.
        QVERIFY(write([&](DBDatabase& db) { return dao.updateUserRelationById(7, 9, QStringLiteral("九哥"), db); }));
        QVERIFY(write([&](DBDatabase& db) { return dao.updateUserRelationById(7, 9, qint64(1), db); }));
        rows = dao.queryAll();
        QCOMPARE(*rows[0].friendsDesc, QStringLiteral("九哥"));
        QCOMPARE(*rows[0].friendsType, qint64(1));

        // An empty remark is a remark: stored as empty text, not as NULL.
        QVERIFY(write([&](DBDatabase& db) { return dao.updateUserRelationById(7, 9, QString(), db); }));
        QCOMPARE(dao.queryAll().at(0).friendsDesc, std::optional<QString>(QString()));

        // A second relation of the same user, so the delete that follows must match on both ids: 7
        // and 9 goes, 7 and 10 stays.
        r.relatedId = 10;
        QVERIFY(write([&](DBDatabase& db) { return dao.createOrUpdateUserRelation(r, db); }));
        QVERIFY(write([&](DBDatabase& db) { return dao.deleteUserRelationById(7, 9, db); }));
        rows = dao.queryAll();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(*rows[0].relatedId, qint64(10));

        // The columns are NOT NULL: a row without a type is refused.
        UserRelationPO noType;
        noType.userId = 7;
        noType.relatedId = 11;
        QVERIFY(!write([&](DBDatabase& db) { return dao.createOrUpdateUserRelation(noType, db); }));
    }

    // Covers the two ways of writing a group: createOrUpdateGroupInfo() stores the full record,
    // while updateGroupInfo() changes an existing row in part.
    void groups()
    {
        GroupInfoDao& dao = GroupInfoDao::getInstance();
        auto g = BaseGroupInfo::fromJson(R"({"groupId":5,"groupName":"班级群","groupType":2,"groupTypeName":"班级",
            "groupTagsId":"1,2","groupTagsName":"学习,生活","crtUserId":7,"crtUserName":"七","crtTime":"2023"})");
        QVERIFY(write([&](DBDatabase& db) { return dao.createOrUpdateGroupInfo(*g, db); }));
        // The flag and description are not in the JSON above, so equality also requires that
        // absent texts come back absent.
        QCOMPARE(dao.queryGroupInfoById(5)->toJsonObject(), g->toJsonObject());
        QCOMPARE(*dao.queryGroupInfoById(5)->groupType, qint64(2));

        // Changes five fields, of which updateGroupInfo() is to write the name and the type only.
        // The type's name, the tags' names and the creator's name keep their stored values, so the
        // row ends with type 3 beside the type name "班级".
        BaseGroupInfo changed = *g;
        changed.groupName = QStringLiteral("新群名");
        changed.groupTypeName = QStringLiteral("别的");
        changed.groupTagsName = QStringLiteral("别的");
        changed.groupType = 3;
        changed.crtUserName = QStringLiteral("别人");
        QVERIFY(write([&](DBDatabase& db) { return dao.updateGroupInfo(changed, db); }));
        auto back = dao.queryGroupInfoById(5);
        QCOMPARE(*back->groupName, QStringLiteral("新群名"));
        QCOMPARE(*back->groupType, qint64(3));
        QCOMPARE(*back->groupTypeName, QStringLiteral("班级"));
        QCOMPARE(*back->groupTagsName, QStringLiteral("学习,生活"));
        QCOMPARE(*back->crtUserName, QStringLiteral("七"));

        QVERIFY(write([&](DBDatabase& db) { return dao.updateGroupInfoById(5, QStringLiteral("groupFlag"), QStringLiteral("f.png"), db); }));
        // As with users, a key that is more than a column name is refused.
        QVERIFY(!write([&](DBDatabase& db) { return dao.updateGroupInfoById(5, QStringLiteral("groupId=1;--"), qint64(1), db); }));
        QCOMPARE(*dao.queryGroupInfoById(5)->groupFlag, QStringLiteral("f.png"));

        // A group with nothing but its id is accepted. Its missing type reads as 0, like other
        // NULL numbers, while its missing name reads as absent.
        BaseGroupInfo bare;
        bare.groupId = 6;
        QVERIFY(write([&](DBDatabase& db) { return dao.createOrUpdateGroupInfo(bare, db); }));
        back = dao.queryGroupInfoById(6);
        QCOMPARE(back->groupType, std::optional<qint64>(0));
        QVERIFY(!back->groupName);
        QCOMPARE(dao.queryAll().size(), 2);
        QVERIFY(write([&](DBDatabase& db) { return dao.deleteGroupInfoById(5, db); }));
        QVERIFY(!dao.queryGroupInfoById(5));
    }

    void memberships()
    {
        GroupRelationDao& dao = GroupRelationDao::getInstance();
        // A null card leaves the member's description unset, which is stored as NULL and not as
        // empty text.
        const auto member = [](qint64 group, qint64 id, qint64 role, const char* card) {
            GroupRelationPO r;
            r.groupId = group;
            r.memberId = id;
            r.groupUserRole = role;
            r.groupUserStatus = 2;
            if (card) r.groupUserDesc = QString::fromUtf8(card);
            return r;
        };
        // Four writes make three rows: member 9 of group 5 is written twice, and the second write
        // replaces role 3 with 2 and drops the card "旧". Member 9 is in group 6 as well, which
        // later shows that deletes stay within one group.
        QVERIFY(write([&](DBDatabase& db) {
            return dao.createOrUpdateGroupRelation(member(5, 9, 3, "旧"), db) && dao.createOrUpdateGroupRelation(member(5, 9, 2, nullptr), db)
                && dao.createOrUpdateGroupRelation(member(5, 10, 3, nullptr), db) && dao.createOrUpdateGroupRelation(member(6, 9, 1, nullptr), db);
        }));
        QList<GroupRelationPO> five = dao.queryByGroupId(5);
        QCOMPARE(five.size(), 2);
        const GroupRelationPO one = dao.queryWithGroupId(5, 9);
        QCOMPARE(*one.groupUserRole, qint64(2));
        QVERIFY(!one.groupUserDesc);
        QVERIFY(dao.queryByGroupId(7).isEmpty());
        // This query returns a plain record, not an optional, so an unknown pair shows as a record
        // without any field set. Callers have to look at the fields to tell.
        QCOMPARE(dao.queryWithGroupId(7, 9).toJsonObject(), QJsonObject());

        // Each of the three updates sets one column by group and member. Checking all three values
        // at the end shows that none of them undid another.
        QVERIFY(write([&](DBDatabase& db) {
            return dao.updateGroupRelationByIdRole(5, 10, 2, db) && dao.updateGroupRelationByIdStatus(5, 10, 1, db)
                && dao.updateGroupRelationByIdDesc(5, 10, QStringLiteral("班长"), db);
        }));
        const GroupRelationPO ten = dao.queryWithGroupId(5, 10);
        QCOMPARE(*ten.groupUserRole, qint64(2));
        QCOMPARE(*ten.groupUserStatus, qint64(1));
        QCOMPARE(*ten.groupUserDesc, QStringLiteral("班长"));

        // With a member id the delete takes one membership; without it, as two lines below, it
        // takes all that are left in the group, here member 9.
        QVERIFY(write([&](DBDatabase& db) { return dao.deleteGroupRelationById(5, 10, db); }));
        QCOMPARE(dao.queryByGroupId(5).size(), 1);
        QVERIFY(write([&](DBDatabase& db) { return dao.deleteGroupRelationById(5, db); }));
        QVERIFY(dao.queryByGroupId(5).isEmpty());
        QCOMPARE(dao.queryAll().size(), 1);  // group 6 is untouched

        // Everything except the role is filled in, so the missing role alone causes the refusal.
        GroupRelationPO noRole = member(8, 1, 0, nullptr);
        noRole.groupUserRole.reset();
        QVERIFY(!write([&](DBDatabase& db) { return dao.createOrUpdateGroupRelation(noRole, db); }));
    }

    void requestStore()
    {
        IMRequestService& store = IMRequestService::getInstance();
        AddFriendReqPO req;
        req.reqId = 100;
        req.reqUserId = 9;
        req.recvUserId = 7;
        req.reqInfo = QStringLiteral("我是阿九");
        req.status = 1;
        // The service opens its own unit of work, so it is called directly. The DAO's
        // updateReqById() takes a handle and therefore runs inside write().
        QVERIFY(store.createAddFriendReq(req));
        QVERIFY(write([](DBDatabase& db) { return AddFriendReqDao::getInstance().updateReqById(100, 3, db); }));
        auto back = store.getAddFriendReqPOById(100);
        // Only the status moved, from 1 to 3; the text and the sender are still those of the first
        // write.
        QCOMPARE(*back->status, qint64(3));
        QCOMPARE(*back->reqInfo, QStringLiteral("我是阿九"));
        QCOMPARE(*back->reqUserId, qint64(9));

        // A second request with the same id replaces the row as a whole; an absent status is NULL.
        AddFriendReqPO again;
        again.reqId = 100;
        again.reqUserId = 11;
        again.recvUserId = 7;
        QVERIFY(store.createAddFriendReq(again));
        back = store.getAddFriendReqPOById(100);
        QCOMPARE(*back->reqUserId, qint64(11));
        QVERIFY(!back->reqInfo);
        // The status is written as NULL explicitly, so the column's default of 1 does not step in,
        // and a NULL number reads as 0.
        QCOMPARE(*back->status, qint64(0));

        JoinGroupReqPO join;
        join.reqId = 200;
        join.groupId = 5;
        join.userId = 9;
        join.groupReqInfo = QStringLiteral("想加入");
        join.status = 1;
        QVERIFY(store.createJoinGroupReq(join));
        QVERIFY(!store.getJoinGroupReqPOById(201));
        // One call records the outcome, the handler's id and the handler's name; the applicant's
        // own text must survive it.
        QVERIFY(store.updateJoinGroupReqById(200, 2, 7, QStringLiteral("群主")));
        const auto handled = store.getJoinGroupReqPOById(200);
        QCOMPARE(*handled->status, qint64(2));
        QCOMPARE(*handled->dealUserId, qint64(7));
        QCOMPARE(*handled->dealUserNickname, QStringLiteral("群主"));
        QCOMPARE(*handled->groupReqInfo, QStringLiteral("想加入"));

        // Clearing the contact tables leaves the requests.
        init();
        QVERIFY(write([](DBDatabase& db) {
            return UserInfoDao::getInstance().deleteAll(db) && UserRelationDao::getInstance().deleteAll(db)
                && GroupInfoDao::getInstance().deleteAll(db) && GroupRelationDao::getInstance().deleteAll(db);
        }));
    }

    // A unit started from inside another one is turned down at once. If it waited for its turn, it
    // would wait for the outer unit, which cannot end before it. Code running inside a unit must
    // therefore use the methods that take the handle, since a query that opens its own unit comes
    // back empty there.
    void nestedUnitsAreRefused()
    {
        // Each variable starts at the opposite of the expected outcome, the query result even as a
        // present but empty record, so a step that was skipped cannot look like a refusal.
        bool innerRan = false;
        bool innerAccepted = true;
        std::optional<BaseUserInfoBO> nestedQuery = BaseUserInfoBO();
        bool nestedTransaction = true;
        QVERIFY(storeQueue().inDatabase([&](DBDatabase& db) {
            QVERIFY(storeQueue().isCurrentQueue());
            innerAccepted = storeQueue().inDatabase([&](DBDatabase&) { innerRan = true; });
            nestedTransaction = storeQueue().inTransaction([](DBDatabase&) { return true; });
            nestedQuery = UserInfoDao::getInstance().queryUserInfoById(1);
            QVERIFY(!IMRequestService::getInstance().createAddFriendReq(AddFriendReqPO()));
        }));
        QVERIFY(!innerAccepted);
        QVERIFY(!innerRan);
        QVERIFY(!nestedTransaction);
        QVERIFY(!nestedQuery);
        // The mark for the current queue holds only while a unit runs and must be gone once it has
        // ended.
        QVERIFY(!storeQueue().isCurrentQueue());
    }

    // A block that returns false or throws undoes its earlier writes as well. Both ways out are
    // checked, and so is the state of the connection afterwards.
    void failedTransactionLeavesNothing()
    {
        UserRelationPO bad;  // no ids: the NOT NULL columns refuse it
        bool firstWritten = false;
        const bool committed = storeQueue().inTransaction([&](DBDatabase& db) {
            UserInfoDao& users = UserInfoDao::getInstance();
            // Remembered separately to prove that both users had been written before the failure;
            // otherwise the empty table below would say nothing about the rollback.
            firstWritten = users.createOrUpdateUserInfo(user(1, QStringLiteral("一")), db)
                && users.createOrUpdateUserInfo(user(2, QStringLiteral("二")), db);
            return firstWritten && UserRelationDao::getInstance().createOrUpdateUserRelation(bad, db);
        });
        QVERIFY(firstWritten);
        QVERIFY(!committed);
        QVERIFY(UserInfoDao::getInstance().queryAll().isEmpty());
        bool open = true;
        // A transaction left open would make the next begin fail, because SQLite does not nest
        // transactions.
        storeQueue().inDatabase([&](DBDatabase& db) { open = db.isInTransaction(); });
        QVERIFY(!open);

        // An exception inside the unit of work rolls back too and reaches the caller.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, storeQueue().inTransaction([](DBDatabase& db) {
            UserInfoDao::getInstance().createOrUpdateUserInfo(user(3, QStringLiteral("三")), db);
            throw std::runtime_error("boom");
            // Never reached; it gives the lambda its bool return type, which would otherwise be
            // deduced as void.
            return true;
        }));
        QVERIFY(UserInfoDao::getInstance().queryAll().isEmpty());
    }

    void failedCommitIsAFailure()
    {
        // The block ends the transaction itself, so the commit has nothing to commit and fails.
        const bool committed = storeQueue().inTransaction([](DBDatabase& db) {
            UserInfoDao::getInstance().createOrUpdateUserInfo(user(4, QStringLiteral("四")), db);
            // The rollback succeeds, so the block reports true, and the failing commit alone turns
            // the result into false. User 4 is gone through the block's own rollback.
            return db.rollback();
        });
        QVERIFY(!committed);
        QVERIFY(!UserInfoDao::getInstance().queryUserInfoById(4));

        bool ok = true;
        QString message;
        storeQueue().inDatabase([&](DBDatabase& db) {
            // The same failure seen directly: a commit with no transaction open returns false and
            // leaves SQLite's message behind.
            ok = db.commit();
            message = db.lastErrorMessage();
        });
        QVERIFY(!ok);
        QVERIFY(message.contains(QLatin1String("no transaction")));
    }

    // A transaction belongs to the connection, not to the unit that began it, so it stays open
    // between units. Whatever runs in between takes part in it and is kept or undone along with
    // it, which is why each begin here is paired with a later rollback or commit.
    void transactionSpansUnitsOfWork()
    {
        // A change kept open while the server is asked: begun in one unit, ended in a later one.
        QVERIFY(write([](DBDatabase& db) {
            return db.beginExclusiveTransaction() && UserInfoDao::getInstance().createOrUpdateUserInfo(user(8, QStringLiteral("八")), db);
        }));
        QVERIFY(UserInfoDao::getInstance().queryUserInfoById(8));  // the open transaction's state
        // The check for an open transaction comes first, so the test fails if the transaction had
        // already ended with the unit that began it.
        QVERIFY(write([](DBDatabase& db) { return db.isInTransaction() && db.rollback(); }));
        QVERIFY(!UserInfoDao::getInstance().queryUserInfoById(8));

        // The same sequence ended by a commit: now user 8 must remain, where the rollback above
        // removed it.
        QVERIFY(write([](DBDatabase& db) {
            return db.beginExclusiveTransaction() && UserInfoDao::getInstance().createOrUpdateUserInfo(user(8, QStringLiteral("八")), db);
        }));
        QVERIFY(write([](DBDatabase& db) { return db.commit(); }));
        QVERIFY(UserInfoDao::getInstance().queryUserInfoById(8));
    }

    void unitsFromManyThreadsRunOneAtATime()
    {
        // Counts the blocks running at this moment. The counters are atomic because, should the
        // queue let two blocks overlap, plain integers would be raced on just when they are
        // needed.
        std::atomic<int> inside{0};
        std::atomic<int> overlaps{0};
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            // The loop variable is captured by value since it changes while the thread runs; the
            // counters are captured by reference, so they must outlive the threads.
            threads.emplace_back([&, t] {
                for (int i = 0; i < 50; ++i) {
                    // Gives each thread ids of its own: thread 0 uses 0 to 49, thread 3 uses 3000
                    // to 3049. No write replaces another's row, and 4 times 50 leaves 200 rows.
                    const qint64 id = t * 1000 + i;
                    const bool ok = storeQueue().inTransaction([&](DBDatabase& db) {
                        // fetch_add returns the value before the addition, so anything but 0 means
                        // that another block is inside.
                        if (inside.fetch_add(1) != 0) ++overlaps;
                        const bool w = UserInfoDao::getInstance().createOrUpdateUserInfo(user(id, QStringLiteral("n")), db);
                        inside.fetch_sub(1);
                        return w;
                    });
                    // The query is a separate unit after the transaction, so it finds the row only
                    // if the commit went through. Failures are counted and checked after the join,
                    // since QVERIFY here would only leave the lambda.
                    if (!ok || !UserInfoDao::getInstance().queryUserInfoById(id)) ++failures;
                }
            });
        }
        // Joining comes before any check: a failed check returns from the test, and destroying a
        // thread that can still be joined ends the program.
        for (auto& th : threads) th.join();
        QCOMPARE(overlaps.load(), 0);
        QCOMPARE(failures.load(), 0);
        QCOMPARE(countRows(QStringLiteral("use_info_tb")), qint64(200));
    }

    void statementErrorsAreReported()
    {
        QString message;
        bool ok = true;
        bool valid = true;
        storeQueue().inDatabase([&](DBDatabase& db) {
            // Two values for one placeholder: the update is refused with a message naming the
            // expected number.
            ok = db.executeUpdate(QStringLiteral("INSERT INTO use_info_tb (userId) VALUES (?)"), {1, 2});
            // Copied before the next statement, whose own error would replace it.
            message = db.lastErrorMessage();
            // A query that cannot be prepared returns a result set marked invalid, so callers can
            // test it before reading rows.
            valid = db.executeQuery(QStringLiteral("SELECT * FROM no_such_table")).isValid();
        });
        QVERIFY(!ok);
        QVERIFY(message.contains(QLatin1String("expects 1")));
        QVERIFY(!valid);
    }

    // Columns are found by name in any order and, as SQLite names them, in any case.
    void columnsByNameInAnyOrderOrCase()
    {
        QList<QList<QVariant>> read;
        storeQueue().inDatabase([&](DBDatabase& db) {
            // In a UNION the first SELECT names the columns, so the second row, 4, 'five' and 6,
            // is read under alpha, Beta and gamma too.
            DBResultSet rs = db.executeQuery(QStringLiteral("SELECT 1 AS alpha, 'two' AS Beta, 3 AS gamma UNION ALL SELECT 4, 'five', 6"));
            while (rs.next()) {
                // Reads the last column first and the first one twice, in two spellings. A name
                // that is not in the result has index -1, which makes the first row read 3, "two",
                // 1, 1, -1.
                read << QList<QVariant>{rs.longLongForColumn("gamma"), *rs.stringForColumn("beta"),
                                        rs.longLongForColumn("ALPHA"), rs.longLongForColumn("alpha"),
                                        rs.columnIndexForName("delta")};
            }
        });
        // The extra parentheses keep the macro from taking the commas of the nested lists as
        // separators between its arguments.
        QCOMPARE(read, (QList<QList<QVariant>>{{3, QStringLiteral("two"), 1, 1, -1}, {6, QStringLiteral("five"), 4, 4, -1}}));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the code that moc generates for it has to
// be included at the end of this same file.
SA_TEST_MAIN(TstSessionStore)
#include "tst_session_store.moc"
