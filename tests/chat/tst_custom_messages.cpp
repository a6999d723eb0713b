// The 38 notice types: names, flags, registration order, the devserver's demo bodies, the
// body round trip, the digests (with the user's groups and identity at that moment), the
// required keys of each payload and bodies that are not what they should be.
#include "support/TestSupport.h"
#include "chat/message/CustomMessages.h"
#include "devserver/DemoNotices.h"
#include "platform/im/IMBuiltinMessages.h"
#include "session/service/WholeUserInfoService.h"

#include <QJsonDocument>
#include <typeinfo>

namespace {

// One expected registration. The tests compare it with the client's own table at the same
// position, so the order of the rows matters as much as their contents. isExactly answers for the
// object's dynamic type alone: a subclass of the named class gives false, where a dynamic_cast
// would accept it.
struct TypeRow {
    const char* className;
    const char* objectName;
    int flag;
    bool (*isExactly)(const IMMessageContent&);
};

// #Class turns the class name into the text compared with the table, so the name and the type
// tested by typeid cannot drift apart within a row. The lambda captures nothing, which is what
// lets it convert to the plain function pointer in TypeRow.
#define ROW(Class, NAME, FLAG) {#Class, NAME, FLAG, [](const IMMessageContent& c) { return typeid(c) == typeid(Class); }}
// The types as the client knows them, in registration order.
const TypeRow kTypes[] = {
    ROW(AddFriendRequestMessage, "QV:AddFriendRequestMsg", 3),
    ROW(AddFriendRequestResultMessage, "QV:AddFriendRequestResultMsg", 3),
    ROW(FriendDeletedMessage, "QV:FriendDeletedMsg", 0),
    ROW(GroupDismissedMessage, "QV:GroupDismissedMsg", 3),
    ROW(GroupInfoModifiedMessage, "QV:GroupInfoModifiedMsg", 0),
    ROW(GroupKickMemberMessage, "QV:GroupKickMemberMsg", 3),
    ROW(GroupKickMessage, "QV:GroupKickMsg", 3),
    ROW(GroupMemberAddedMessage, "QV:GroupMemberAddedMsg", 0),
    ROW(GroupMemberQuitMessage, "QV:GroupMemberQuitMsg", 3),
    ROW(GroupMemberReducedMessage, "QV:GroupMemberReducedMsg", 0),
    ROW(GroupSetManagersMessage, "QV:GroupSetManagersMsg", 3),
    ROW(GroupUserInfoModifiedMessage, "QV:GroupUserInfoModifiedMsg", 0),
    ROW(JoinGroupRequestHandledMessage, "QV:JoinGroupRequestHandledMsg", 0),
    ROW(JoinGroupRequestMessage, "QV:JoinGroupRequestMsg", 3),
    ROW(JoinGroupRequestResultMessage, "QV:JoinGroupRequestResultMsg", 3),
    ROW(UpdateAppMessage, "QV:UpdateAppMsg", 0),
    ROW(UserInfoModifiedMessage, "QV:UserInfoModifiedMsg", 0),
    ROW(BindEmailMessage, "QV:BindEmailMsg", 3),
    ROW(ActivityCommonMessage, "QV:ActivityCommonMsg", 3),
    ROW(ActivityAddMessage, "QV:ActivityAddMsg", 3),
    ROW(ActivityAddStdMessage, "QV:ActivityAddStdMsg", 3),
    ROW(ActivityCancelMessage, "QV:ActivityCancelMsg", 3),
    ROW(ActivityKickStdMessage, "QV:ActivityKickStdMsg", 3),
    ROW(ActivityUpdateMessage, "QV:ActivityUpdateMsg", 3),
    ROW(DormAddMessage, "QV:DormAddMsg", 3),
    ROW(DormUpdateMessage, "QV:DormUpdateMsg", 3),
    ROW(DormCancelMessage, "QV:DormCancelMsg", 3),
    ROW(DormStatusUpdateMessage, "QV:DormStatusUpdateMsg", 3),
    ROW(CourseSignResultMessage, "QV:CourseSignResultMsg", 3),
    ROW(LeaveRequestMessage, "QV:LeaveRequestMsg", 3),
    ROW(LeaveReqDealResultMessage, "QV:LeaveReqDealResultMsg", 3),
    ROW(TestSignResultMessage, "QV:TestSignResult", 3),
    ROW(CourseSignStatusUpdateMessage, "QV:ModifyCourseSignStatusMsg", 3),
    ROW(SchoolNoticeMessage, "QV:SchoolNoticeMsg", 3),
    ROW(CounselorDorReqSignMessage, "QV:DormSignReqMsg", 3),
    ROW(TeacherCourseReqSignMessage, "QV:CourseSignReqMsg", 3),
    ROW(DormSignFaceResultMessage, "QV:DormSignResultMsg", 3),
    ROW(ActivitySignFaceResultMessage, "QV:ActivitySignResultMsg", 3),
};
#undef ROW

// Both overloads bring JSON to one spelling, so that two bodies can be compared as strings.
// QJsonObject keeps its keys sorted, so neither key order nor spacing in the source can make equal
// objects differ.
QString compact(const QJsonValue& v)
{
    // A value that is not an object becomes an empty string, which cannot equal the text of a real
    // object, since even an empty one prints as {}.
    return QString::fromUtf8(v.isObject() ? QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact) : QByteArray());
}

// Parses and prints again to normalise the bytes. Bytes that are not a JSON object come back as
// they are, so a failed comparison shows the actual text instead of an empty string.
QString compact(const QByteArray& json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    return doc.isObject() ? QString::fromUtf8(doc.toJson(QJsonDocument::Compact)) : QString::fromUtf8(json);
}

// Takes the registry's road from object name to message, so the types must be registered before a
// test calls it. The caller owns the result through the returned pointer, and references into the
// message last only as long as that pointer is kept.
IMMessageContentPtr decoded(const QString& objectName, const QByteArray& body)
{
    return IMContentRegistry::getInstance().decode(objectName, body);
}

} // namespace

// The tests share two singletons, the content registry and the user session, both filled once in
// initTestCase. Most of them run a body through decoded() and look at the message that comes out:
// its class, its digest, its fields, or whether encode() gives anything. An empty encode() is how
// they see that a body yielded no payload. A test that changes the session has to put it back,
// because the digests depend on the groups and the user found there.
class TstCustomMessages : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the other slots. Without the registration the names below
    // would decode as unknown messages, and without the session the digests would lack the group
    // names and could not tell the user from others.
    void initTestCase()
    {
        registerCustomMessageTypes();
        // The user 10001 with the groups 3001 and 3002.
        WholeUserInfoService& session = WholeUserInfoService::getInstance();
        auto me = std::make_shared<BaseUserInfoBO>();
        // The set-managers digests compare this id with the member's: 10001 is addressed as "you",
        // 10002 is named by nickname.
        me->userId = 10001;
        me->userNickName = QStringLiteral("晓明");
        session.setCurUserInfo(me);
        WholeUserInfoService::GroupDict groups;
        // std::pair deduces const char* for both names although the literals differ in length, so
        // the two elements have the one type a braced list needs. Only these two groups are known
        // to the session; the ids 9 and 777 in the digest rows are deliberately absent from it.
        for (const auto& [id, name] : {std::pair{3001, "软件2301班级群"}, std::pair{3002, "编程兴趣小组"}}) {
            auto g = std::make_shared<GroupInfoBO>();
            g->groupId = id;
            g->groupName = QString::fromUtf8(name);
            groups.insert(id, g);
        }
        session.setCurUserGroupDict(groups);
    }

    // One row for each type, tagged with its class name, so a failure names the class. Only the
    // index travels to the test, which uses it to look into kTypes, the client's table and the
    // demo names alike.
    void theThirtyEightTypes_data()
    {
        QTest::addColumn<int>("position");
        for (int i = 0; i < int(std::size(kTypes)); ++i) {
            QTest::newRow(kTypes[i].className) << i;
        }
    }
    // Checks a type from registration to round trip. The steps build on each other: a failed check
    // returns at once, so the later ones can rely on the table entry, the demo body and the
    // payload being there.
    void theThirtyEightTypes()
    {
        QFETCH(int, position);
        const TypeRow& row = kTypes[position];
        // Comes before at(position), which needs an index within the table. It also makes a type
        // added on one side alone fail, even when the first 38 still agree.
        QCOMPARE(customMessageTypeTable().size(), qsizetype(std::size(kTypes)));
        const CustomMessageType& type = customMessageTypeTable().at(position);
        QCOMPARE(type.className, QLatin1String(row.className));
        QCOMPARE(type.objectName, QLatin1String(row.objectName));
        QCOMPARE(type.persistentFlag, row.flag);
        QCOMPARE(IMContentRegistry::getInstance().persistentFlag(QLatin1String(row.objectName)), row.flag);
        // value() gives an empty string past the end, so a demo list that is too short fails the
        // comparison instead of stopping the program. The demo names must keep the registration
        // order too.
        QCOMPARE(DemoNotices::objectNames().value(position), QLatin1String(row.objectName));

        // The demo body decodes into exactly this class with its payload, and every key of it
        // is a field of the payload: encoding gives the same JSON back.
        const std::optional<ChatNotice> demo = DemoNotices::notice(QLatin1String(row.objectName), 10001);
        QVERIFY(demo);
        // The demo content is turned into bytes first, because decoding starts from a body as it
        // would arrive, not from a parsed value.
        const QByteArray body = QJsonDocument(demo->content.toObject()).toJson(QJsonDocument::Compact);
        const IMMessageContentPtr content = decoded(QLatin1String(row.objectName), body);
        QVERIFY(row.isExactly(*content));
        QCOMPARE(content->objectName(), QLatin1String(row.objectName));
        QCOMPARE(content->messagePersistent(), row.flag);
        const QByteArray encoded = content->encode();
        // This type has no payload to round trip, so its row ends here, after the checks of name,
        // class and flag.
        if (QByteArray(row.className) == "UpdateAppMessage") {
            QVERIFY(encoded.isEmpty());   // no payload, whatever the body
            return;
        }
        QVERIFY2(!encoded.isEmpty(), "payload absent");
        // A demo key that the payload does not know would be lost in decoding and missing here,
        // and a field written out although the demo lacks it would be one too many. Either way the
        // two strings differ.
        QCOMPARE(compact(encoded), compact(demo->content));
        // Encode, decode into a new message, encode again: the same JSON.
        const IMMessageContentPtr again = type.make();
        // type.make() gives an empty message without the registry, so this also shows that the
        // table's factory and decodeWithData work together on a fresh object.
        again->decodeWithData(encoded);
        QCOMPARE(compact(again->encode()), compact(encoded));
        // A type never reports a subclass of another registered type.
        for (const TypeRow& other : kTypes) {
            // The row itself is skipped by its address. Two rows naming the same class would both
            // match the content and fail here.
            if (&other != &row) QVERIFY(!other.isExactly(*content));
        }
    }

    void unregisteredNamesStayUnknown()
    {
        const IMMessageContentPtr content = decoded(QStringLiteral("QV:NoSuchMsg"), "{}");
        QVERIFY(dynamic_cast<IMUnknownMessage*>(content.get()));
        // The trial sign type is registered as "QV:TestSignResult", without the Msg ending that
        // the other names have. The longer spelling must stay unregistered, or the table no longer
        // matches the name the notices carry.
        QVERIFY(!IMContentRegistry::getInstance().isRegistered(QStringLiteral("QV:TestSignResultMsg")));
    }

    // The columns are QString, and Qt Test converts the bare literals streamed into them from
    // UTF-8. The expected texts are whole digests, so a missing name shows as a gap in the
    // sentence, not as a placeholder.
    void digests_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("digest");
        const QString quit = QStringLiteral("QV:GroupMemberQuitMsg");
        const QString setManagers = QStringLiteral("QV:GroupSetManagersMsg");
        // The body carries only the id 3002; the group's name comes from the session's dictionary.
        // With 777 in the next row the lookup finds nothing and the sentence ends after the word
        // for group.
        QTest::newRow("join request, own group") << "QV:JoinGroupRequestMsg"
            << R"({"groupId":3002,"reqId":1,"userInfo":{"userNickName":"小红"},"status":1})" << "小红申请加入群组编程兴趣小组";
        QTest::newRow("join request, a group not the user's") << "QV:JoinGroupRequestMsg"
            << R"({"groupId":777,"reqId":1,"userInfo":{"userNickName":"小红"},"status":1})" << "小红申请加入群组";
        // The doubled character is right: the group's name already ends in 群, and the fixed text
        // 群组 follows it.
        QTest::newRow("quit") << quit << R"({"groupId":3001,"userInfo":{"userNickName":"小红"}})" << "小红退出了软件2301班级群群组";
        QTest::newRow("kick member, a group not the user's") << "QV:GroupKickMemberMsg"
            << R"({"groupId":9,"dealUserId":20001,"dealUserNickName":"王老师","userInfo":{"userNickName":"小红"}})"
            << "小红被王老师移出群组";
        QTest::newRow("kick member") << "QV:GroupKickMemberMsg"
            << R"({"groupId":3001,"dealUserId":20001,"dealUserNickName":"王老师","userInfo":{"userNickName":"小红"}})"
            << "小红被王老师移出软件2301班级群群组";
        // Group 9 is not among the user's groups, yet its name appears, because this notice
        // carries the name in its own groupInfo. The dismissed notice below does the same with its
        // groupName.
        QTest::newRow("kick, the group's own name") << "QV:GroupKickMsg"
            << R"({"dealUserId":"20001","dealUserNickName":"王老师","groupInfo":{"groupId":9,"groupName":"摄影社"}})"
            << "您被王老师移出群组摄影社";
        QTest::newRow("dismissed") << "QV:GroupDismissedMsg" << R"({"groupId":9,"groupName":"摄影社"})" << "摄影社群组已被解散";
        QTest::newRow("me made manager") << setManagers
            << R"({"groupId":3002,"groupUserInfo":{"userId":10001,"userNickName":"晓明","groupUserRole":2}})" << "您成为编程兴趣小组管理员";
        // The id arrives as text here and is still recognised as the user's own, so the comparison
        // works on the converted number. The nickname can be left out because the sentence says
        // "you".
        QTest::newRow("me no longer manager") << setManagers
            << R"({"groupId":3002,"groupUserInfo":{"userId":"10001","groupUserRole":3}})" << "您被撤销编程兴趣小组管理员身份";
        QTest::newRow("other made manager") << setManagers
            << R"({"groupId":3002,"groupUserInfo":{"userId":10002,"userNickName":"阿伟","groupUserRole":2}})" << "阿伟成为编程兴趣小组管理员";
        // Only role 2 gives the text for a new manager. Role 1, role 3 and a missing role all lead
        // to the revoked text, as this row, the one above for the user and the next one show.
        QTest::newRow("other as owner: revoked text") << setManagers
            << R"({"groupId":3001,"groupUserInfo":{"userId":10002,"userNickName":"阿伟","groupUserRole":1}})" << "阿伟被撤销软件2301班级群管理员身份";
        QTest::newRow("other without role") << setManagers
            << R"({"groupId":3001,"groupUserInfo":{"userId":10002,"userNickName":"阿伟"}})" << "阿伟被撤销软件2301班级群管理员身份";
        QTest::newRow("friend request") << "QV:AddFriendRequestMsg" << R"({"reqId":1,"reqInfo":"hi","userInfo":{"userNickName":"小红"}})"
            << "小红申请加您为好友";
        QTest::newRow("friend agreed") << "QV:AddFriendRequestResultMsg" << R"({"reqId":1,"dealStatus":2,"userInfo":{"userNickName":"阿伟"}})"
            << "阿伟同意了您的好友申请";
        QTest::newRow("friend refused") << "QV:AddFriendRequestResultMsg" << R"({"reqId":1,"dealStatus":3,"userInfo":{"userNickName":"阿伟"}})"
            << "阿伟拒绝了您的好友申请";
        // Only status 3 gives the refusal; status 1 reads as agreed, like 2. The body has no
        // userInfo either, so the sentence starts without a name, while the payload itself is
        // still valid.
        QTest::newRow("friend, other status") << "QV:AddFriendRequestResultMsg" << R"({"reqId":1,"dealStatus":1})" << "同意了您的好友申请";
        QTest::newRow("join agreed") << "QV:JoinGroupRequestResultMsg"
            << R"({"reqId":1,"dealStatus":2,"dealUserId":20001,"dealUserNickName":"王老师","groupInfo":{"groupName":"学生会"}})"
            << "王老师同意您加入学生会的申请";
        QTest::newRow("join refused, no group") << "QV:JoinGroupRequestResultMsg"
            << R"({"reqId":1,"dealStatus":3,"dealUserId":20001,"dealUserNickName":"王老师"})" << "王老师拒绝了您加入的申请";
        // One body for all the activity types, to show which part each uses: the common notice
        // repeats msg, the others build their text from activityName and ignore msg. Where a row
        // is marked blank, a space stands between name and text, and it remains as a leading space
        // when the name is missing.
        const char* activity = R"({"activityDetail":{"activityName":"歌手大赛"},"msg":"改到周六"})";
        QTest::newRow("activity common: msg as is") << "QV:ActivityCommonMsg" << activity << "改到周六";
        QTest::newRow("activity add, blank") << "QV:ActivityAddMsg" << activity << "歌手大赛 已发起";
        QTest::newRow("activity joined") << "QV:ActivityAddStdMsg" << activity << "您已加入歌手大赛活动";
        QTest::newRow("activity cancelled, blank") << "QV:ActivityCancelMsg" << activity << "歌手大赛 已取消";
        QTest::newRow("activity kicked") << "QV:ActivityKickStdMsg" << activity << "歌手大赛资格已被取消";
        QTest::newRow("activity changed, blank") << "QV:ActivityUpdateMsg" << activity << "歌手大赛 发生变更";
        QTest::newRow("activity, no activity") << "QV:ActivityUpdateMsg" << "{}" << " 发生变更";
        QTest::newRow("e-mail: fixed") << "QV:BindEmailMsg" << R"({"email":"a@b.cn"})" << "邮箱绑定成功";
        QTest::newRow("school notice: title as is") << "QV:SchoolNoticeMsg" << R"({"title":"停电通知","content":"x"})" << "停电通知";
        // From here to the activity sign result the text is fixed by the type, so an empty object
        // is enough to get it.
        QTest::newRow("dorm update") << "QV:DormUpdateMsg" << "{}" << "查寝签到信息变更通知";
        QTest::newRow("dorm status update") << "QV:DormStatusUpdateMsg" << "{}" << "查寝签到信息变更通知";
        QTest::newRow("dorm add") << "QV:DormAddMsg" << "{}" << "有新的查寝签到发起";
        QTest::newRow("dorm cancel") << "QV:DormCancelMsg" << "{}" << "查寝签到取消通知";
        QTest::newRow("course result") << "QV:CourseSignResultMsg" << "{}" << "上课签到结果通知";
        QTest::newRow("leave request") << "QV:LeaveRequestMsg" << "{}" << "请假通知";
        QTest::newRow("leave decided") << "QV:LeaveReqDealResultMsg" << "{}" << "请假处理通知";
        QTest::newRow("trial sign") << "QV:TestSignResult" << "{}" << "模拟签到结果通知";
        QTest::newRow("course state") << "QV:ModifyCourseSignStatusMsg" << "{}" << "上课签到状态变更";
        QTest::newRow("dorm re-sign") << "QV:DormSignReqMsg" << "{}" << "查寝补签处理结果通知";
        QTest::newRow("course re-sign") << "QV:CourseSignReqMsg" << "{}" << "上课补签处理结果通知";
        QTest::newRow("dorm sign result") << "QV:DormSignResultMsg" << "{}" << "查寝签到结果通知";
        QTest::newRow("activity sign result") << "QV:ActivitySignResultMsg" << "{}" << "活动签到结果通知";
        // Bodies that give no payload: the digest is built from empty values.
        QTest::newRow("not JSON") << "QV:AddFriendRequestMsg" << "oops" << "申请加您为好友";
        // Without groupId the whole payload is dropped, not just that field: the nickname 小红 is in
        // the body, but the digest no longer has it.
        QTest::newRow("required key missing") << quit << R"({"userInfo":{"userNickName":"小红"}})" << "退出了群组";
        // With no payload there is no member id to match the user's and no role 2, so the digest
        // takes the revoked text for another member, with both names empty.
        QTest::newRow("manager, not an object") << setManagers << "[1,2]" << "被撤销管理员身份";
        QTest::newRow("kick, wrong type") << "QV:GroupKickMsg" << R"({"dealUserId":"1","dealUserNickName":"x","groupInfo":"摄影社"})"
            << "您被移出群组";
    }
    void digests()
    {
        QFETCH(QString, objectName);
        QFETCH(QString, body);
        QFETCH(QString, digest);
        QCOMPARE(decoded(objectName, body.toUtf8())->conversationDigest(), digest);
    }

    // The digest is worked out at the call, not at decoding: one message gives three texts as the
    // session's groups change around it.
    void digestsReadTheGroupsOfTheMoment()
    {
        const IMMessageContentPtr quit = decoded(QStringLiteral("QV:GroupMemberQuitMsg"),
                                                 R"({"groupId":3001,"userInfo":{"userNickName":"小红"}})");
        QCOMPARE(quit->conversationDigest(), QStringLiteral("小红退出了软件2301班级群群组"));
        WholeUserInfoService& session = WholeUserInfoService::getInstance();
        // Keeps the dictionary to restore at the end, and serves as the base for the changed copy.
        const auto groups = session.curUserGroupDict();
        auto renamed = *groups;
        // The dictionary holds shared pointers, so copying it does not copy the groups. A new
        // GroupInfoBO is needed: renaming the shared one would rename it in the saved dictionary
        // as well, and the restore would bring back the wrong name.
        auto group = std::make_shared<GroupInfoBO>(*renamed.value(3001));
        group->groupName = QStringLiteral("新班级群");
        renamed.insert(3001, group);
        session.setCurUserGroupDict(renamed);
        QCOMPARE(quit->conversationDigest(), QStringLiteral("小红退出了新班级群群组"));
        // No dictionary at all is a different state from one without the group, but the digest
        // treats it the same way, leaving the name empty.
        session.setCurUserGroupDict(std::nullopt);
        QCOMPARE(quit->conversationDigest(), QStringLiteral("小红退出了群组"));
        // The session outlives this test, so the groups from initTestCase go back in for whatever
        // runs later.
        session.setCurUserGroupDict(groups);
    }

    // "present" says whether the body yields a payload. The rows come in near pairs that differ in
    // one key or one value's type, so a failure points to the rule that changed.
    void requiredKeys_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("present");
        const QString friendReq = QStringLiteral("QV:AddFriendRequestMsg");
        // The empty userInfo is enough: the object must be there, but nothing inside it is
        // required.
        QTest::newRow("friend request whole") << friendReq << R"({"reqId":1,"reqInfo":"hi","userInfo":{}})" << true;
        QTest::newRow("friend request without user") << friendReq << R"({"reqId":1,"reqInfo":"hi"})" << false;
        // A null counts as missing. In the next two rows the text "7" converts to a number and is
        // accepted, while "x" does not convert and costs the whole payload.
        QTest::newRow("friend request, null id") << friendReq << R"({"reqId":null,"reqInfo":"hi","userInfo":{}})" << false;
        QTest::newRow("friend request, id as text") << friendReq << R"({"reqId":"7","reqInfo":"hi","userInfo":{}})" << true;
        QTest::newRow("friend request, id not a number") << friendReq << R"({"reqId":"x","reqInfo":"hi","userInfo":{}})" << false;
        QTest::newRow("friend request, user not an object") << friendReq << R"({"reqId":1,"reqInfo":"hi","userInfo":"a"})" << false;
        // The same key can be required in one type and optional in another: the request above
        // fails without userInfo, the result does not.
        QTest::newRow("friend result without user") << "QV:AddFriendRequestResultMsg" << R"({"reqId":1,"dealStatus":3})" << true;
        QTest::newRow("friend result without status") << "QV:AddFriendRequestResultMsg" << R"({"reqId":1})" << false;
        QTest::newRow("join result refused, no group") << "QV:JoinGroupRequestResultMsg"
            << R"({"reqId":1,"dealStatus":3,"dealUserId":2,"dealUserNickName":"x"})" << true;
        QTest::newRow("join result without handler name") << "QV:JoinGroupRequestResultMsg"
            << R"({"reqId":1,"dealStatus":3,"dealUserId":2})" << false;
        QTest::newRow("join handled, empty") << "QV:JoinGroupRequestHandledMsg" << "{}" << true;
        QTest::newRow("join request without greeting") << "QV:JoinGroupRequestMsg"
            << R"({"groupId":1,"reqId":1,"userInfo":{},"status":1})" << true;
        QTest::newRow("join request without status") << "QV:JoinGroupRequestMsg" << R"({"groupId":1,"reqId":1,"userInfo":{}})" << false;
        QTest::newRow("set managers without member") << "QV:GroupSetManagersMsg" << R"({"groupId":1})" << false;
        QTest::newRow("quit without group") << "QV:GroupMemberQuitMsg" << R"({"userInfo":{}})" << false;
        // The remover's id is text here and a number in the kick-member row; both forms are
        // accepted.
        QTest::newRow("kick, remover as text") << "QV:GroupKickMsg" << R"({"dealUserId":"2","dealUserNickName":"x","groupInfo":{}})" << true;
        QTest::newRow("kick without group") << "QV:GroupKickMsg" << R"({"dealUserId":"2","dealUserNickName":"x"})" << false;
        QTest::newRow("kick member, remover as number") << "QV:GroupKickMemberMsg"
            << R"({"groupId":1,"dealUserId":2,"dealUserNickName":"x","userInfo":{}})" << true;
        QTest::newRow("kick member without remover name") << "QV:GroupKickMemberMsg" << R"({"groupId":1,"dealUserId":2,"userInfo":{}})" << false;
        QTest::newRow("member reduced without member") << "QV:GroupMemberReducedMsg" << R"({"groupId":1})" << false;
        QTest::newRow("member reduced") << "QV:GroupMemberReducedMsg" << R"({"groupId":1,"userId":2})" << true;
        QTest::newRow("e-mail null") << "QV:BindEmailMsg" << R"({"email":null})" << false;
        QTest::newRow("trial sign without explanation") << "QV:TestSignResult" << R"({"isSuccess":true})" << false;
        QTest::newRow("trial sign, number for success") << "QV:TestSignResult" << R"({"dealMsg":"ok","isSuccess":1})" << true;
        // A fragment, not a whole document: it holds one key with its object, and the templates
        // below supply the outer braces. The line break inside the raw string is plain JSON
        // whitespace. dealUserName and roleId hold words, which must not make the payload invalid.
        const char* step = R"("curNoteInfo":{"leaveId":601,"leaveNoteId":6011,"dealStatusId":1,"dealUserId":20001,
                              "dealUserName":"王老师","roleId":"班主任","dealTime":"2016-10-01 10:00:00"})";
        QTest::newRow("leave request, names in number fields") << "QV:LeaveRequestMsg"
            << QStringLiteral(R"({"leaveApplication":{"leaveId":601},%1})").arg(QLatin1String(step)) << true;
        QTest::newRow("leave decision, names in number fields") << "QV:LeaveReqDealResultMsg"
            << QStringLiteral(R"({"leaveApplication":{"leaveId":"601"},%1})").arg(QLatin1String(step)) << true;
        QTest::newRow("leave request without step") << "QV:LeaveRequestMsg" << R"({"leaveApplication":{"leaveId":601}})" << false;
        QTest::newRow("leave decision, null request") << "QV:LeaveReqDealResultMsg"
            << QStringLiteral(R"({"leaveApplication":null,%1})").arg(QLatin1String(step)) << false;
        // These types require no key, so an empty object still gives a payload, and encode() is
        // not empty.
        for (const char* name : {"QV:ActivityAddMsg", "QV:DormAddMsg", "QV:CourseSignResultMsg", "QV:SchoolNoticeMsg",
                                 "QV:ActivitySignResultMsg", "QV:DormSignResultMsg", "QV:CourseSignReqMsg",
                                 "QV:FriendDeletedMsg", "QV:GroupInfoModifiedMsg"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 empty object").arg(QLatin1String(name)))) << name << "{}" << true;
        }
        // School notice accepts {}, as the loop above shows, so these bodies fail for one reason
        // only: they do not parse to a JSON object. They cover nothing at all, plain text, an
        // array, null, a number and an object cut short.
        for (const char* bad : {"", "not json", "[]", "null", "42", "{\"title\":"}) {
            QTest::newRow(qPrintable(QStringLiteral("school notice body '%1'").arg(QLatin1String(bad))))
                << "QV:SchoolNoticeMsg" << bad << false;
        }
    }
    void requiredKeys()
    {
        QFETCH(QString, objectName);
        QFETCH(QString, body);
        QFETCH(bool, present);
        const IMMessageContentPtr content = decoded(objectName, body.toUtf8());
        // A bad body never changes the type: the message keeps its registered name and only lacks
        // its payload, which the next check reads from an empty encode().
        QCOMPARE(content->objectName(), objectName);
        QCOMPARE(!content->encode().isEmpty(), present);
    }

    // Follows one body down to single fields, with ids and days sent partly as text: "601" has to
    // arrive as the number 601 and "1.5" as 1.5.
    void leaveNoticeKeepsWhatTheCardsRead()
    {
        const IMMessageContentPtr content = decoded(QStringLiteral("QV:LeaveReqDealResultMsg"), R"({
            "leaveApplication":{"leaveId":"601","stdId":3001,"stdName":"李晓明","className":"软件2301",
                                "leaveTypeName":"事假","leaveDays":"1.5","leaveContent":"回家"},
            "curNoteInfo":{"leaveId":601,"leaveNoteId":6011,"dealStatusId":2,"dealUserId":20001,
                           "dealUserName":"王老师","roleId":"辅导员","dealTime":"2016-10-01 10:00:00"}})");
        const auto* message = dynamic_cast<LeaveReqDealResultMessage*>(content.get());
        // Both the cast and the payload pointer are checked before the references below are taken
        // from them.
        QVERIFY(message && message->LeaveReqResult);
        const LeaderAskLeaveCheckDetail& leave = message->LeaveReqResult->leaveApplication;
        QCOMPARE(leave.leaveId, std::optional<qint64>(601));
        QCOMPARE(leave.leaveDays, std::optional<double>(1.5));
        QCOMPARE(leave.stdName, std::optional<QString>("李晓明"));
        const CurNoteInfoModel& step = message->LeaveReqResult->curNoteInfo;
        QCOMPARE(step.leaveNoteId, std::optional<qint64>(6011));
        QCOMPARE(step.dealStatusId, std::optional<qint64>(2));
        QCOMPARE(step.dealUserId, std::optional<qint64>(20001));
        // This field keeps the raw JSON value instead of converting it, which is how a name can
        // sit where a number may also come. The expected value is therefore wrapped as a
        // QJsonValue.
        QCOMPARE(step.dealUserName, std::optional<QJsonValue>(QJsonValue(QStringLiteral("王老师"))));
    }

    // isSuccess is JSON source, put into the body without quotes, so "true" becomes a boolean and
    // "2" a number. A number counts as success unless it is 0.
    void successFlags_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("isSuccess");
        QTest::addColumn<bool>("succeeded");
        for (const char* name : {"QV:CourseSignResultMsg", "QV:DormSignResultMsg", "QV:ActivitySignResultMsg"}) {
            QTest::addRow("%s true", name) << name << "true" << true;
            QTest::addRow("%s false", name) << name << "false" << false;
            QTest::addRow("%s 2", name) << name << "2" << true;
            QTest::addRow("%s 0", name) << name << "0" << false;
        }
    }
    void successFlags()
    {
        QFETCH(QString, objectName);
        QFETCH(QString, isSuccess);
        QFETCH(bool, succeeded);
        const IMMessageContentPtr c = decoded(objectName, QStringLiteral(R"({"isSuccess":%1})").arg(isSuccess).toUtf8());
        // Starts empty, and the three casts exclude one another, so a message of some other class
        // leaves it empty and fails the comparison even when false is expected.
        std::optional<bool> result;
        // The course result is compared as the flag it holds, so the conversion of 2 to true
        // happens in decoding. The two face results are tested against 0 here instead.
        if (auto* m = dynamic_cast<CourseSignResultMessage*>(c.get())) result = m->courseSignResult->isSuccess;
        if (auto* m = dynamic_cast<DormSignFaceResultMessage*>(c.get())) result = m->dormSignNtf->isSuccess.value() != 0;
        if (auto* m = dynamic_cast<ActivitySignFaceResultMessage*>(c.get())) result = m->activityModifidInfo->isSuccess.value() != 0;
        QCOMPARE(result, std::optional<bool>(succeeded));
    }

    // The two notices use the same key names for records whose fields differ in type. Each value
    // is sent in the form the field does not have, so sharing one record type between them would
    // fail: leaveCnt 1 becomes the text "1" in the check, while "1" becomes the number 1 in the
    // result.
    void dormitoryRecordsKeepTheirOwnTypes()
    {
        const IMMessageContentPtr check = decoded(QStringLiteral("QV:DormAddMsg"),
                                                  R"({"dormDetail":{"leaveCnt":1,"signRate":"0.9","userOrg":"11"}})");
        // detail refers into the message, so check has to stay alive while it is read; the same
        // holds for face and result below.
        const auto& detail = *dynamic_cast<DormAddMessage*>(check.get())->dormSignNtf->dormDetail;
        QCOMPARE(detail.leaveCnt, std::optional<QString>("1"));
        QCOMPARE(detail.signRate, std::optional<double>(0.9));
        QCOMPARE(detail.userOrg, std::optional<qint64>(11));
        const IMMessageContentPtr result = decoded(QStringLiteral("QV:DormSignResultMsg"),
                                                   R"({"signDorDetail":{"leaveCnt":"1","signRate":0.5,"userOrg":11}})");
        const auto& face = *dynamic_cast<DormSignFaceResultMessage*>(result.get())->dormSignNtf->signDorDetail;
        QCOMPARE(face.leaveCnt, std::optional<qint64>(1));
        QCOMPARE(face.signRate, std::optional<QString>("0.5"));
        QCOMPARE(face.userOrg, std::optional<QString>("11"));
    }

    // The last body is a valid object with a plausible key, and it too leaves no payload, so the
    // empty encode() comes from the type and not from bad input.
    void updateAppIgnoresItsBody()
    {
        for (const char* body : {"", "{}", "oops", R"({"version":"2.0"})"}) {
            const IMMessageContentPtr c = decoded(QStringLiteral("QV:UpdateAppMsg"), body);
            QVERIFY(dynamic_cast<UpdateAppMessage*>(c.get()));
            QVERIFY(c->encode().isEmpty());
            QCOMPARE(c->messagePersistent(), 0);
        }
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included here after
// the class for the meta-object code to be compiled in.
SA_TEST_MAIN(TstCustomMessages)
#include "tst_custom_messages.moc"
