// What every chat server call puts on the wire (read back deciphered at the server), and how
// replies and failures reach the callbacks.
#include "support/TestSupport.h"
#include "devserver/DevServer.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "session/service/IMHttpTool.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
using TestSupport::obj;

// IMHttpTool's calls are run against a DevServer whose handlers the tests set themselves. The
// table in wireCases pairs each call with the path and JSON it must produce; wireFormat sends one
// case per row, answers it with okData and compares what the server received. replies turns this
// round, fixing the server's answer and checking which callback runs and with what, and uploads
// covers the calls that carry an image. Results are gathered in an Outcome, which a test waits on
// before checking. The server and its session token last for the whole run, while handlers and
// recorded requests are dropped before every row.
struct WireCase {
    const char* name;
    QString path;
    const char* params;
    std::function<void(IMHttpTool::Done, IMHttpTool::Failure)> send;
};

// Lets a call with a typed result fit the plain Done of WireCase. T appears only in the return
// type, so callers must name it. done is captured by value because the reply arrives after this
// function has returned.
template <class T>
IMHttpTool::Success<T> ignoreResult(IMHttpTool::Done done)
{
    return [done](const T&) { done(); };
}

// Built once, at the first call, and then kept. wireFormat_data and wireFormat both index into it,
// so a row's number means the same case in both.
const QList<WireCase>& wireCases()
{
    using T = IMHttpTool;
    // Many parameters are plain integers, and their order differs from the wire and from call to
    // call, so swapped arguments would still compile. Distinct ids make a swap visible: the card
    // call passes the text, member 10002, group 501 and operator 10001, and must send userId
    // 10001, groupId 501 and groupUserId 10002.
    static const QList<WireCase> cases = {
        {"token", IMPaths::kGetRyToken, R"({"userId":10001})",
         [](auto ok, auto ko) { T::getNewRCTokenWithUserId(10001, ignoreResult<GetNewRyTokenResult>(ok), ko); }},
        {"user info", IMPaths::kGetUserInfo, R"({"userId":10002})",
         [](auto ok, auto ko) { T::getUserInfoById(10002, ignoreResult<BaseUserInfoBO>(ok), ko); }},
        {"group info", IMPaths::kGetGroupInfo, R"({"groupId":501})",
         [](auto ok, auto ko) { T::getGroupInfoById(501, ignoreResult<BaseGroupInfo>(ok), ko); }},
        {"person search, empty query", IMPaths::kSearchPerson, R"({"pageNo":1,"pageSize":10,"queryPara":{}})",
         [](auto ok, auto ko) { T::searchPersonWithPara(PersonQueryParam{}, 1, 10, ignoreResult<SearchPersonResult>(ok), ko); }},
        {"person search, nick name and province", IMPaths::kSearchPerson,
         R"({"pageNo":2,"pageSize":20,"queryPara":{"userNickName":"小明","distPrvoCd":"420000"}})",
         [](auto ok, auto ko) {
             // Just two fields are set, and the expected queryPara has just those two keys: unset
             // fields must be left out, not sent as null or empty.
             PersonQueryParam q;
             q.userNickName = QStringLiteral("小明");
             q.distPrvoCd = QStringLiteral("420000");
             T::searchPersonWithPara(q, 2, 20, ignoreResult<SearchPersonResult>(ok), ko);
         }},
        {"group search", IMPaths::kSearchGroup, R"({"pageNo":1,"pageSize":10,"queryPara":{"groupType":3}})",
         [](auto ok, auto ko) {
             GroupQueryParam q;
             q.groupType = 3;
             T::searchGroupWithPara(q, 1, 10, ignoreResult<SearchGroupResult>(ok), ko);
         }},
        {"nick name", IMPaths::kUpdateUserInfo, R"({"userInfo":{"userId":10001,"userNickName":"阿明"}})",
         [](auto ok, auto ko) { T::modifyUserInfoNickname(10001, QStringLiteral("阿明"), ok, ko); }},
        {"telephone", IMPaths::kUpdateUserInfo, R"({"userInfo":{"userId":10001,"userTel":"13800000000"}})",
         [](auto ok, auto ko) { T::modifyUserInfoTel(10001, QStringLiteral("13800000000"), ok, ko); }},
        {"signature", IMPaths::kUpdateUserInfo, R"({"userInfo":{"userId":10001,"userSign":"好好学习"}})",
         [](auto ok, auto ko) { T::modifyUserInfoSign(10001, QStringLiteral("好好学习"), ok, ko); }},
        {"country", IMPaths::kUpdateUserInfo, R"({"userInfo":{"userId":10001,"userCountry":86}})",
         [](auto ok, auto ko) { T::modifyUserInfoCountry(10001, 86, ok, ko); }},
        {"home: the code only", IMPaths::kUpdateUserInfo, R"({"userInfo":{"userId":10001,"userHome":420100}})",
         [](auto ok, auto ko) { T::modifyUserInfoHome(10001, 420100, ok, ko); }},
        {"portrait", IMPaths::kUpdateUserInfo, R"({"userInfo":{"userId":10001,"userPortrait":"/p/1.png"}})",
         [](auto ok, auto ko) { T::modifyUserInfoPortrait(10001, QStringLiteral("/p/1.png"), ok, ko); }},
        {"friend request", IMPaths::kAddFriendReq,
         R"({"friendsReq":{"reqUserId":10001,"recvUserId":10002,"reqInfo":"你好，我是小明"}})",
         [](auto ok, auto ko) {
             AddFriendReqParam r;
             r.reqUserId = 10001;
             r.recvUserId = 10002;
             r.reqInfo = QStringLiteral("你好，我是小明");
             T::addFriendRequest(r, ok, ko);
         }},
        {"friend request answer", IMPaths::kDealFriendReq, R"({"friendsReqId":77,"dealStatus":3})",
         [](auto ok, auto ko) { T::dealFriendRequest(77, 3, ok, ko); }},
        {"remark", IMPaths::kUpdateFriendsDesc, R"({"userId":10001,"friendsUserId":10002,"friendsDesc":"老王"})",
         [](auto ok, auto ko) { T::modifyRemarkName(10001, 10002, QStringLiteral("老王"), ok, ko); }},
        {"delete friend", IMPaths::kDeleteFriends, R"({"userId":10001,"friendsUserId":10002})",
         [](auto ok, auto ko) { T::deleteFriend(10001, 10002, ok, ko); }},
        {"create group", IMPaths::kCreateGroup,
         R"({"groupInfo":{"crtUserId":10001,"groupName":"班委","groupType":2},"tagList":[3,7,12]})",
         [](auto ok, auto ko) {
             // groupId stays unset, so it must not appear in groupInfo. The tags travel beside
             // groupInfo as an array of numbers.
             BaseGroupInfo g;
             g.crtUserId = 10001;
             g.groupName = QStringLiteral("班委");
             g.groupType = 2;
             T::createGroup(g, {3, 7, 12}, ignoreResult<CreateGroupResult>(ok), ko);
         }},
        {"group property: operator beside, id inside", IMPaths::kUpdateGroupInfo,
         R"({"userId":10001,"groupInfo":{"groupId":501,"groupNotice":"明天开会"}})",
         [](auto ok, auto ko) { T::modifyGroupInfoGroupNotice(501, QStringLiteral("明天开会"), 10001, ok, ko); }},
        {"group portrait", IMPaths::kUpdateGroupInfo, R"({"userId":10001,"groupInfo":{"groupId":501,"groupFlag":"/g.png"}})",
         [](auto ok, auto ko) { T::modifyGroupInfoGroupPortrait(501, QStringLiteral("/g.png"), 10001, ok, ko); }},
        {"group type", IMPaths::kUpdateGroupInfo, R"({"userId":10001,"groupInfo":{"groupId":501,"groupType":4}})",
         [](auto ok, auto ko) { T::modifyGroupInfoGroupType(501, 4, 10001, ok, ko); }},
        {"group introduction", IMPaths::kUpdateGroupInfo, R"({"userId":10001,"groupInfo":{"groupId":501,"groupDesc":"简介"}})",
         [](auto ok, auto ko) { T::modifyGroupInfoGroupDesc(501, QStringLiteral("简介"), 10001, ok, ko); }},
        {"group tags: inside groupInfo", IMPaths::kUpdateGroupInfo,
         R"({"userId":10001,"groupInfo":{"groupId":501,"tagList":[1,2]}})",
         [](auto ok, auto ko) { T::modifyGroupInfoGroupTag(501, {1, 2}, 10001, ok, ko); }},
        {"whole group: tags beside groupInfo", IMPaths::kUpdateGroupInfo,
         R"({"userId":10001,"groupInfo":{"groupId":501,"groupName":"新名"},"tagList":[]})",
         [](auto ok, auto ko) {
             // The empty tag list must still be sent, as [], and beside groupInfo, whereas
             // modifyGroupInfoGroupTag puts its list inside.
             BaseGroupInfo g;
             g.groupId = 501;
             g.groupName = QStringLiteral("新名");
             T::modifyWholeGroupInfo(g, {}, 10001, ok, ko);
         }},
        {"dismiss", IMPaths::kDeleteGroup, R"({"userId":10001,"groupId":501})",
         [](auto ok, auto ko) { T::dismissGroup(501, 10001, ok, ko); }},
        {"card", IMPaths::kUpdateGroupUserDesc,
         R"({"userId":10001,"groupId":501,"groupUserId":10002,"groupUserDesc":"班长"})",
         [](auto ok, auto ko) { T::modifyGroupUserDesc(QStringLiteral("班长"), 10002, 501, 10001, ok, ko); }},
        {"role", IMPaths::kUpdateGroupUserRole, R"({"userId":10001,"groupId":501,"groupUserId":10002,"groupUserRole":2})",
         [](auto ok, auto ko) { T::modifyGroupUserRole(2, 10002, 501, 10001, ok, ko); }},
        {"kick: nick name under dealUserNickName", IMPaths::kDeleteGroupUser,
         R"({"dealUserId":10001,"dealUserNickName":"小明","groupId":501,"groupUserId":10003})",
         [](auto ok, auto ko) { T::kickMemberFromGroup(501, 10001, QStringLiteral("小明"), 10003, ok, ko); }},
        {"quit", IMPaths::kQuitGroup, R"({"groupId":501,"userId":10001})",
         [](auto ok, auto ko) { T::quitGroup(501, 10001, ok, ko); }},
        {"join request", IMPaths::kAddGroupReq, R"({"groupReq":{"groupId":501,"userId":10001,"groupReqInfo":"请加我"}})",
         [](auto ok, auto ko) { T::joinGroup(501, 10001, QStringLiteral("请加我"), ok, ko); }},
        {"join request answer", IMPaths::kDealGroupReq,
         R"({"groupReqId":88,"dealUserId":10001,"dealUserNickName":"小明","dealStatus":2})",
         [](auto ok, auto ko) { T::dealJoinGroupReq(88, 10001, QStringLiteral("小明"), 2, ok, ko); }},
    };
    return cases;
}

// Replies good enough for every call with a result model.
QJsonObject okData()
{
    // One object holds the keys of all the result models, so a single handler serves the whole
    // table. The rows of replies show that a missing ryToken, groupWholeInfo or page total turns a
    // reply into a failure, so these keys have to stay.
    return obj(R"({"ryToken":"tok","userId":10002,"groupId":501,
                  "userPage":{"pageNo":1,"pageSize":10,"total":0},
                  "groupPage":{"pageNo":1,"pageSize":10,"total":0},
                  "groupWholeInfo":{"groupId":501}})");
}
} // namespace

class TstIMHttpTool : public QObject {
    Q_OBJECT
    DevServer server;
    // Kept so that wireFormat can check that requests carry this very session token.
    QString token;

    // Counters instead of flags, so that a call which runs both callbacks, or one of them twice,
    // before the check is told apart from one that answers once.
    struct Outcome {
        int successes = 0;
        int failures = 0;
        qint64 code = 0;
        QString message;
        bool done() const { return successes + failures > 0; }
    };

    // The callback writes through a reference, so the Outcome has to outlive the call it is passed
    // to.
    IMHttpTool::Failure failInto(Outcome& o)
    {
        return [&o](qint64 code, const QString& msg) { ++o.failures; o.code = code; o.message = msg; };
    }

private slots:
    void initTestCase()
    {
        server.addUser({10001, 1001, QStringLiteral("2023010101"), {}, QStringLiteral("123456"), 1});
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        token = server.openSession(10001);
        NSUserDefaultUtil::storeOSKToken(token);
    }

    // Qt Test runs this before every data row too. Several rows share a path, kUpdateUserInfo for
    // one, and lastRequest could otherwise return the request of an earlier row.
    void init() { server.clearHandlers(); server.clearRequests(); }

    void wireFormat_data()
    {
        // The row carries an index rather than the case itself, since a column type must be known
        // to Qt's meta-type system and WireCase is not declared to it.
        QTest::addColumn<int>("index");
        for (int i = 0; i < wireCases().size(); ++i) {
            QTest::newRow(wireCases()[i].name) << i;
        }
    }

    void wireFormat()
    {
        QFETCH(int, index);
        const WireCase& c = wireCases()[index];
        server.setHandler(c.path, [](const DevRequest&) { return DevReply::success(okData()); });
        Outcome o;
        c.send([&o] { ++o.successes; }, failInto(o));
        QVERIFY(TestSupport::waitFor([&] { return o.done(); }));
        // Together with the next check this demands exactly one success and no failure, so a reply
        // that the call cannot parse fails here, before the wire is looked at.
        QCOMPARE(o.failures, 0);
        QCOMPARE(o.successes, 1);
        const auto req = server.lastRequest(c.path);
        QVERIFY(req);
        QVERIFY(req->paraDecrypted);
        QCOMPARE(req->token, token);
        // Both sides go through QJsonObject, which keeps its keys sorted, so the key order written
        // in the table does not matter. An extra or missing key does, as does a number sent as a
        // string.
        QCOMPARE(QJsonDocument(req->params).toJson(QJsonDocument::Compact),
                 QJsonDocument(obj(c.params)).toJson(QJsonDocument::Compact));
    }

    void replies_data()
    {
        QTest::addColumn<int>("which");     // 0 token, 1 user info, 2 create group, 3 person search
        QTest::addColumn<QString>("data");  // JSON of the reply data; empty: the server refuses
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("message");
        // Held as qint64 because the values streamed into a row must have exactly the type of
        // their column; this is also why the zeros below are written qint64(0).
        const qint64 format = static_cast<int>(ModelErrorCode::MissingField);
        QTest::newRow("token") << 0 << R"({"ryToken":"abc"})" << true << qint64(0) << QString();
        QTest::newRow("token missing") << 0 << "{}" << false << format << IMTexts::kUserInfoFormat;
        // Unlike the token, a user record has no required field: {} is a success with everything
        // unset.
        QTest::newRow("user info of {}") << 1 << "{}" << true << qint64(0) << QString();
        QTest::newRow("group without groupWholeInfo") << 2 << "{}" << false << format << IMTexts::kCreateGroupFormat;
        QTest::newRow("page without total") << 3 << R"({"userPage":{"pageNo":1,"pageSize":10}})" << false << format
                                             << IMTexts::kSearchPersonFormat;
        // The empty data string makes the handler refuse with 512, whereas "{}" is a successful
        // reply without fields. The call must pass the server's own code and text on.
        QTest::newRow("server refuses: code and text unchanged") << 1 << "" << false << qint64(512)
                                                                 << QStringLiteral("用户不存在");
    }

    void replies()
    {
        QFETCH(int, which);
        QFETCH(QString, data);
        QFETCH(bool, succeeds);
        QFETCH(qint64, code);
        QFETCH(QString, message);
        // Indexed by which, so the order must match the switch below and the numbers in
        // replies_data.
        const QString paths[] = {IMPaths::kGetRyToken, IMPaths::kGetUserInfo, IMPaths::kCreateGroup,
                                 IMPaths::kSearchPerson};
        // data is captured by value, as the handler runs later, when the request arrives.
        server.setHandler(paths[which], [data](const DevRequest&) {
            return data.isEmpty() ? DevReply::failure(512, QStringLiteral("用户不存在"))
                                  : DevReply::success(QJsonDocument::fromJson(data.toUtf8()).object());
        });
        Outcome o;
        // Hides the member of the same name: this one receives the ryToken from the reply, not the
        // session token.
        QString token;
        // Optional, so that a callback that never ran can be told from one that delivered a record
        // with no fields.
        std::optional<BaseUserInfoBO> user;
        auto ok = [&o] { ++o.successes; };
        switch (which) {
        // The user id is arbitrary, since the handler answers without looking at the request.
        case 0: IMHttpTool::getNewRCTokenWithUserId(1, [&](const GetNewRyTokenResult& r) { token = r.ryToken; ok(); }, failInto(o)); break;
        case 1: IMHttpTool::getUserInfoById(1, [&](const BaseUserInfoBO& u) { user = u; ok(); }, failInto(o)); break;
        case 2: IMHttpTool::createGroup({}, {}, [&](const CreateGroupResult&) { ok(); }, failInto(o)); break;
        case 3: IMHttpTool::searchPersonWithPara({}, 1, 10, [&](const SearchPersonResult&) { ok(); }, failInto(o)); break;
        }
        QVERIFY(TestSupport::waitFor([&] { return o.done(); }));
        QCOMPARE(o.successes + o.failures, 1);
        QCOMPARE(o.successes == 1, succeeds);
        // Code and message are compared for failures only; in the succeeding rows they are mere
        // fillers.
        if (!succeeds) {
            QCOMPARE(o.code, code);
            QCOMPARE(o.message, message);
        }
        if (which == 0 && succeeds) QCOMPARE(token, QStringLiteral("abc"));
        if (which == 1 && succeeds) QVERIFY(user && !user->userId && !user->userNickName);
    }

    void uploads()
    {
        // Without an image nothing is sent.
        Outcome empty;
        // An empty image must end in the failure callback with code -1, not in silence, so the
        // test waits for it as for any other call.
        IMHttpTool::uploadUserPotrait(10001, {}, [&](const UploadPortraitResult&) { ++empty.successes; }, failInto(empty));
        QVERIFY(TestSupport::waitFor([&] { return empty.done(); }));
        QCOMPARE(empty.code, qint64(-1));
        QCOMPARE(empty.message, IMTexts::kNoImage);
        // Has to come before the last upload of this slot, which goes to the same path and would
        // be counted.
        QCOMPARE(server.requestCount(IMPaths::kUploadUserPortrait), 0);

        server.setHandler(IMPaths::kUploadGroupPortrait, [](const DevRequest&) {
            return DevReply::success(obj(R"({"path":"/img/g501.png"})"));
        });
        Outcome o;
        QString path;
        // The first byte, 0x89, is outside ASCII, so any text conversion on the way would show in
        // the comparison below. The escape ends at P, which is no hex digit.
        IMHttpTool::uploadGroupPotrait(501, QByteArray("\x89PNG-bytes"),
                                       [&](const UploadPortraitResult& r) { path = r.path; ++o.successes; }, failInto(o));
        QVERIFY(TestSupport::waitFor([&] { return o.done(); }));
        QCOMPARE(o.successes, 1);
        QCOMPARE(path, QStringLiteral("/img/g501.png"));
        const auto req = server.lastRequest(IMPaths::kUploadGroupPortrait);
        QVERIFY(req);
        // The params hold the group id alone; the image travels as a file beside them.
        QCOMPARE(req->params, obj(R"({"groupId":501})"));
        QCOMPARE(req->files.size(), 1);
        QCOMPARE(req->files[0].bytes, QByteArray("\x89PNG-bytes"));

        // A successful reply without path must be reported as a failure.
        server.setHandler(IMPaths::kUploadUserPortrait, [](const DevRequest&) { return DevReply::success(QJsonObject{}); });
        Outcome bad;
        IMHttpTool::uploadUserPotrait(10001, QByteArray("img"), [&](const UploadPortraitResult&) { ++bad.successes; }, failInto(bad));
        QVERIFY(TestSupport::waitFor([&] { return bad.done(); }));
        QCOMPARE(bad.message, IMTexts::kUploadUserFormat);
        // The exact code is left open. It must differ from -1, which stands for a missing image,
        // and from 0, the value an Outcome starts with.
        QVERIFY(bad.code != -1 && bad.code != 0);
    }
};

SA_TEST_MAIN(TstIMHttpTool)
#include "tst_im_http_tool.moc"
