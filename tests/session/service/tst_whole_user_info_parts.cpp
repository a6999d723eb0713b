// The whole user information read in parts (its lists in pieces on the pool, the rest at once)
// against the same text mapped whole: the parts give exactly the whole mapping's records, or
// say that the text is to be mapped whole (not cut this way, or a piece the one-pass reader
// does not take). Each text is read with pieces of one element and of the usual size.
#include "support/TestSupport.h"
#include "platform/dispatch/Dispatch.h"
#include "session/model/GetUserWholeInfoResult.h"
#include "session/service/WholeUserInfoParts.h"

#include <QThreadPool>

namespace {

// A reply with every list, texts that hold brackets, quotes and escapes, and keys the models
// do not know (also around the lists), in the server's key order.
// (Plain literals: the code generator reads brackets inside raw ones as code.)
const QByteArray kFullReply =
    "{\"other\":{\"userGroupList\":[1,2]},\"userWholeInfo\":{\n"
    "  \"curTerm\":{\"termId\":12,\"termName\":\"2016秋\"},\n"
    "  \"extra\":[{\"a\":\"]}\"}],\n"
    "  \"sysRoleList\":[{\"roleId\":1,\"roleCd\":\"STD\",\"roleName\":\"学生\",\"roleDesc\":\"学生\"}],\n"
    "  \"userFriendsList\":[\n"
    "    {\"userId\":10002,\"userNickName\":\"王芳 \\\"芳芳\\\"\",\"friendsType\":1,\"friendsDesc\":\"芳芳\"},\n"
    "    {\"userId\":10003,\"userNickName\":\"张伟}]\",\"friendsType\":1,\"friendsDesc\":\"\",\"unknown\":{\"x\":[1,{\"y\":\"\\\\}\"}]}},\n"
    "    {\"userId\":10004,\"userNickName\":\"\\u674e\\u96f7\",\"userSign\":\"a\\\\b\\nc\"}\n"
    "  ],\n"
    "  \"userGroupList\":[\n"
    "    {\"groupId\":501,\"groupName\":\"班委\",\"groupUserList\":[\n"
    "      {\"userId\":10001,\"userNickName\":\"小明\",\"groupUserRole\":1,\"groupUserStatus\":2,\"groupUserDesc\":\"\"},\n"
    "      {\"userId\":10002,\"userNickName\":\"王芳\",\"groupUserRole\":3,\"groupUserStatus\":2,\"groupUserDesc\":\"副班长\"}]},\n"
    "    {\"groupId\":502,\"groupName\":\"空组\",\"groupUserList\":[]},\n"
    "    {\"groupId\":503,\"groupName\":\"[无成员]\"}\n"
    "  ],\n"
    "  \"userHideList\":[{\"userId\":9000,\"userNickName\":\"系统通知\"}],\n"
    "  \"userInfo\":{\"userId\":10001,\"userNickName\":\"小明\",\"ryToken\":\"old\"}\n"
    "}} ";

struct Read {
    bool cut = false;          // read() took the text
    bool unreadable = false;   // a piece was not taken
    bool recordsInRest = false;   // a list's records also in the rest (read twice)
    std::optional<UserWholeInfo> info;
};

// The parts put back together as one whole information.
Read readInParts(const QByteArray& text)
{
    Read r;
    const std::unique_ptr<WholeUserInfoParts> parts = WholeUserInfoParts::read(text);
    if (!parts) return r;
    r.cut = true;
    UserWholeInfo info = parts->info();
    r.recordsInRest = (info.userGroupList && !info.userGroupList->isEmpty()) ||
                      (info.userHideList && !info.userHideList->isEmpty()) ||
                      (info.userFriendsList && !info.userFriendsList->isEmpty());
    QList<GroupInfoDTO> groups;
    QList<BaseUserInfoBO> hidden;
    QList<FriendUserInfoBO> friends;
    const QList<WholeUserInfoParts::Visit> visits = {
        parts->groups([&](GroupInfoDTO& g) { groups.append(g); return true; }),
        parts->hidden([&](BaseUserInfoBO& u) { hidden.append(u); return true; }),
        parts->friends([&](FriendUserInfoBO& f) { friends.append(f); return true; }),
    };
    for (WholeUserInfoParts::Visit v : visits) {
        if (v == WholeUserInfoParts::Visit::Unreadable) {
            r.unreadable = true;
            return r;
        }
    }
    // A list the reply has is left empty in the rest (present), its records in the pieces.
    if (info.userGroupList) info.userGroupList = groups;
    if (info.userHideList) info.userHideList = hidden;
    if (info.userFriendsList) info.userFriendsList = friends;
    r.info = std::move(info);
    return r;
}

QByteArray wrap(const char* whole)
{
    return QByteArray("{\"userWholeInfo\":") + whole + "}";
}

} // namespace

class TstWholeUserInfoParts : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        WholeUserInfoParts::setPieceBytes(64 * 1024);
        QThreadPool::globalInstance()->waitForDone();
    }

    void sameRecordsAsTheWholeMapping_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("road");   // "parts", "whole" (not cut), "unreadable" (a piece not taken)
        QTest::newRow("every list, texts with brackets and escapes") << kFullReply << "parts";
        QTest::newRow("empty and absent lists") << wrap("{\"userInfo\":{\"userId\":1},\"userGroupList\":[],\"userHideList\":null}")
                                                << "parts";
        QTest::newRow("spaces everywhere") << QByteArray(" {\n \"userWholeInfo\" : { \"userFriendsList\" : [ {\"userId\":1} ,\n"
                                                         " {\"userId\":2} ] } } \n")
                                           << "parts";
        // Texts that are not cut: the whole mapping decides.
        QTest::newRow("a list given twice") << wrap("{\"userFriendsList\":[{\"userId\":1}],\"userFriendsList\":[{\"userId\":2}]}")
                                            << "whole";
        QTest::newRow("the whole information twice") << QByteArray("{\"userWholeInfo\":{},\"userWholeInfo\":{\"userInfo\":{\"userId\":1}}}")
                                                     << "whole";
        QTest::newRow("an element that is not an object") << wrap("{\"userFriendsList\":[{\"userId\":1},7]}") << "whole";
        QTest::newRow("an escaped key outside the lists") << wrap("{\"user\\u0049nfo\":{\"userId\":1},\"userFriendsList\":[]}")
                                                          << "whole";
        QTest::newRow("no whole information") << QByteArray("{\"other\":1}") << "whole";
        QTest::newRow("a whole information that is not an object") << QByteArray("{\"userWholeInfo\":[]}") << "whole";
        QTest::newRow("text after the reply") << (wrap("{\"userFriendsList\":[]}") + "x") << "whole";
        QTest::newRow("an unclosed list") << QByteArray("{\"userWholeInfo\":{\"userFriendsList\":[{\"userId\":1}") << "whole";
        // Cut, but a piece is not taken by the one-pass reader.
        QTest::newRow("an escaped key in a member") << wrap("{\"userGroupList\":[{\"groupId\":5,\"groupUserList\":[{\"user\\u0049d\":1}]}]}")
                                                    << "unreadable";
        QTest::newRow("a value of another type") << wrap("{\"userFriendsList\":[{\"userId\":1},{\"userId\":[2]}]}") << "unreadable";
        QTest::newRow("a duplicate key in an element") << wrap("{\"userHideList\":[{\"userId\":1,\"userId\":2}]}") << "unreadable";
        QTest::newRow("bad text inside an element") << wrap("{\"userFriendsList\":[{\"userId\":1 2}]}") << "unreadable";
    }

    void sameRecordsAsTheWholeMapping()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, road);
        for (const qsizetype pieceBytes : {qsizetype(1), qsizetype(64 * 1024)}) {
            WholeUserInfoParts::setPieceBytes(pieceBytes);
            const Read r = readInParts(text);
            QCOMPARE(r.cut, road != "whole");
            QCOMPARE(r.unreadable, road == "unreadable");
            QVERIFY(!r.recordsInRest);
            if (road != "parts") continue;
            const auto whole = GetUserWholeInfoResult::fromJsonData(text);
            QVERIFY(whole && whole->userWholeInfo);
            QVERIFY(r.info);
            QCOMPARE(r.info->toJsonObject(), whole->userWholeInfo->toJsonObject());
        }
    }

    // The visits hand out the parts' own records, in order, and stop where the visitor says.
    void visitsStopAndRecordsStay()
    {
        WholeUserInfoParts::setPieceBytes(1);
        const std::unique_ptr<WholeUserInfoParts> parts = WholeUserInfoParts::read(kFullReply);
        QVERIFY(parts);
        QList<qint64> ids;
        QList<const FriendUserInfoBO*> addresses;
        QCOMPARE(parts->friends([&](FriendUserInfoBO& f) {
            ids << f.userId.value_or(0);
            addresses << &f;
            return ids.size() < 2;
        }),
                 WholeUserInfoParts::Visit::Stopped);
        QCOMPARE(ids, (QList<qint64>{10002, 10003}));
        QList<const FriendUserInfoBO*> again;
        QCOMPARE(parts->friends([&](FriendUserInfoBO& f) {
            again << &f;
            return true;
        }),
                 WholeUserInfoParts::Visit::Done);
        QCOMPARE(again.size(), 3);
        QCOMPARE(again.mid(0, 2), addresses);   // the same records, still where they were
        const std::shared_ptr<void> owner = parts->owner();
        QVERIFY(owner);
    }

    // A reply mapped whole is handed out the same way, as one piece per list.
    void ofWholeHandsOutTheMappedRecords()
    {
        auto whole = GetUserWholeInfoResult::fromJsonData(kFullReply);
        QVERIFY(whole && whole->userWholeInfo);
        const QJsonObject expected = whole->userWholeInfo->toJsonObject();
        const std::unique_ptr<WholeUserInfoParts> parts = WholeUserInfoParts::ofWhole(std::move(*whole->userWholeInfo));
        QList<qint64> members;
        QCOMPARE(parts->groups([&](GroupInfoDTO& g) {
            for (const GroupUserInfoBO& m : g.groupUserList.value_or(QList<GroupUserInfoBO>())) members << *m.userId;
            return true;
        }),
                 WholeUserInfoParts::Visit::Done);
        QCOMPARE(members, (QList<qint64>{10001, 10002}));
        QVERIFY(!parts->info().userGroupList);
        QCOMPARE(parts->info().userInfo->userId, std::optional<qint64>(10001));
        QCOMPARE(parts->info().curTerm->termId, expected.value("curTerm").toObject().value("termId").toInteger());
    }
};

SA_TEST_MAIN(TstWholeUserInfoParts)
#include "tst_whole_user_info_parts.moc"
