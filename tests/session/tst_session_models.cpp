/*
 * Checks how the session models move between JSON, keyed archives and one another. Replies are
 * built from one complete sample, with a single part replaced or left out, and parsed to see
 * whether the fault rejects the reply or merely loses the part. Other tests send models through an
 * archive and back, copy fields between user and group forms, and compare the chat names, tag keys
 * and Latin letters derived from them. The archive tests that go through KeyedArchiverUtil save
 * under a fixed name and then read that name back, so the save has to come first.
 */
#include "support/TestSupport.h"

#include "foundation/store/KeyedArchiverUtil.h"
#include "session/model/GetUserWholeInfoResult.h"
#include "session/model/GroupInfoBO.h"
#include "session/model/GroupInfoDTO.h"
#include "session/model/PinyinUtil.h"

#include <QCborMap>
#include <memory>

namespace {
// A reply with one of everything; single fields are overridden by the cases.
QJsonObject wholeInfo()
{
    // The sample has no staffInfo, which the first test relies on when it expects that part to be
    // unset. The userId 10001 is what wholeReplyParts looks for after some other part was changed.
    return QJsonDocument::fromJson(R"({
      "userInfo": {"userId": 10001, "userNickName": "小明", "ryToken": "tok"},
      "userFriendsList": [{"userId": 2, "userNickName": "李四", "friendsType": 1, "friendsDesc": "四哥"}],
      "userGroupList": [{"groupId": 5, "groupName": "班级群",
                         "groupUserList": [{"userId": 2, "groupUserRole": 1, "groupUserStatus": 2}]}],
      "userHideList": [{"userId": 1, "userNickName": "系统"}],
      "sysRoleList": [{"roleId": 3, "roleCd": "STU", "roleName": "学生", "roleDesc": "学生角色"}],
      "sysUserInfo": {"joinId": 77, "userId": 10001, "userType": 1, "schoolId": 1001},
      "curTerm": {"schoolId": 1001, "termId": 12, "termName": "2023春", "beginTime": "2023-02-20", "endTime": "2023-07-01"},
      "studentInfo": {"stdId": 55, "stdCd": "2023010101", "stdName": "小明", "className": "一班", "status": 1}
    })").object();
}

// Builds the reply text with the part under key replaced by value, or left out when value is
// Undefined. A JSON null is not Undefined: it is inserted and the key stays, so the cases can tell
// a null part from an absent one.
QString replyWith(const QString& key, const QJsonValue& value)
{
    QJsonObject info = wholeInfo();
    if (value.isUndefined()) {
        // Removing a key that is not there changes nothing, so an empty key with Undefined yields
        // the complete sample.
        info.remove(key);
    } else {
        info.insert(key, value);
    }
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("userWholeInfo"), info}}).toJson());
}

using TestSupport::obj;
} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row. A failed check leaves the slot at once, so values
// are dereferenced after the check that they exist.
class TstSessionModels : public QObject {
    Q_OBJECT
private slots:
    void wholeReplyParsesEveryPart()
    {
        ModelError err;
        const auto r = GetUserWholeInfoResult::fromJson(replyWith(QString(), QJsonValue::Undefined), &err);
        QVERIFY2(r && r->userWholeInfo, qPrintable(err.message));
        const UserWholeInfo& w = *r->userWholeInfo;
        QCOMPARE(*w.userInfo->ryToken, QStringLiteral("tok"));
        QCOMPARE(*w.userFriendsList->at(0).friendsDesc, QStringLiteral("四哥"));
        QCOMPARE(*w.userFriendsList->at(0).userNickName, QStringLiteral("李四"));
        QCOMPARE(*w.userGroupList->at(0).groupUserList->at(0).groupUserRole, qint64(1));
        QCOMPARE(*w.userHideList->at(0).userId, qint64(1));
        // Role and term fields are compared without a dereference, unlike the optional user
        // fields: they are plain members, and the cases below show that a role or term lacking one
        // is not accepted.
        QCOMPARE(w.sysRoleList->at(0).roleDesc, QStringLiteral("学生角色"));
        QCOMPARE(*w.sysUserInfo->joinId, qint64(77));
        QCOMPARE(w.curTerm->termName, QStringLiteral("2023春"));
        QCOMPARE(*w.studentInfo->stdId, qint64(55));
        QVERIFY(!w.staffInfo);
    }

    // What happens to the reply when one part is missing or broken.
    void wholeReplyParts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("accepted");
        // Whether the part is still there when the parsed model is written back to JSON. It is
        // compared for accepted replies only; the failing rows carry false as a filler.
        QTest::addColumn<bool>("keptPart");
        // One faulty role rejects the whole reply, while a faulty term further down costs only the
        // term itself.
        QTest::newRow("role without roleDesc fails the reply")
            << "sysRoleList" << QJsonValue(QJsonArray{obj(R"({"roleId":3,"roleCd":"a","roleName":"b"})")}) << false << false;
        QTest::newRow("role with null roleId fails the reply")
            << "sysRoleList" << QJsonValue(QJsonArray{obj(R"({"roleId":null,"roleCd":"a","roleName":"b","roleDesc":"c"})")}) << false << false;
        // Leaving the list out is fine; the reply fails only when the list is there with a bad
        // element.
        QTest::newRow("no role list") << "sysRoleList" << QJsonValue(QJsonValue::Undefined) << true << false;
        QTest::newRow("term without endTime is dropped")
            << "curTerm" << QJsonValue(obj(R"({"schoolId":1,"termId":2,"termName":"t","beginTime":"b"})")) << true << false;
        QTest::newRow("term with a wrong type is dropped")
            << "curTerm" << QJsonValue(obj(R"({"schoolId":{},"termId":2,"termName":"t","beginTime":"b","endTime":"e"})")) << true << false;
        QTest::newRow("term null") << "curTerm" << QJsonValue(QJsonValue::Null) << true << false;
        QTest::newRow("no term") << "curTerm" << QJsonValue(QJsonValue::Undefined) << true << false;
        // Text that reads as a number is taken for a number field: "1" and "2" keep the term,
        // where the object {} given for schoolId above dropped it.
        QTest::newRow("term numbers as text")
            << "curTerm" << QJsonValue(obj(R"({"schoolId":"1","termId":"2","termName":"t","beginTime":"b","endTime":"e"})")) << true << true;
        QTest::newRow("bad friend fails the reply")
            << "userFriendsList" << QJsonValue(QJsonArray{obj(R"({"userId":{"x":1}})")}) << false << false;
        QTest::newRow("friend list not a list fails the reply") << "userFriendsList" << QJsonValue(5) << false << false;
        // The fault sits two lists deep, in a member of a group, and still has to reach the top
        // and reject the reply.
        QTest::newRow("bad member fails the reply")
            << "userGroupList" << QJsonValue(QJsonArray{obj(R"({"groupId":5,"groupUserList":[{"userId":[1]}]})")}) << false << false;
        QTest::newRow("staff reply without student record") << "studentInfo" << QJsonValue(QJsonValue::Undefined) << true << false;
    }
    void wholeReplyParts()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(bool, accepted);
        QFETCH(bool, keptPart);
        ModelError err;
        const auto r = GetUserWholeInfoResult::fromJson(replyWith(key, value), &err);
        QCOMPARE(r.has_value(), accepted);
        // The error must be set exactly when there is no result, so a dropped term must not leave
        // an error behind.
        QCOMPARE(bool(err), !accepted);
        if (!accepted) {
            QVERIFY(err.intCode() > 0);
            return;
        }
        // The part's name is known only as text from the row, so its presence is looked up in the
        // JSON form instead of in a member.
        const QJsonObject back = r->userWholeInfo->toJsonObject();
        QCOMPARE(back.contains(key), keptPart);
        // The rest of the reply is untouched by a dropped part.
        QCOMPARE(*r->userWholeInfo->userInfo->userId, qint64(10001));
    }

    // An archive has keys and a choice of fields of its own, apart from the JSON form, and stored
    // archives can be read back only while these stay the same.
    void archivesUseTheirKeys()
    {
        TermInfoBO term;
        term.schoolId = 1001;
        term.termId = 12;
        term.termName = QStringLiteral("2023春");
        term.beginTime = QStringLiteral("2023-02-20");
        term.endTime = QStringLiteral("2023-07-01");
        const QCborMap a = term.toArchive();
        // Two lists are compared, so the order counts as well as the spelling: schoolId is stored
        // as schoolid, in lower case, and termName comes last.
        QCOMPARE(a.keys(), (QList<QCborValue>{QStringLiteral("schoolid"), QStringLiteral("termId"), QStringLiteral("beginTime"),
                                              QStringLiteral("endTime"), QStringLiteral("termName")}));
        QVERIFY(KeyedArchiverUtil::saveModel(term, QStringLiteral("CURRENT_TERM_INFO")));
        const auto back = KeyedArchiverUtil::getModelFromFile<TermInfoBO>(QStringLiteral("CURRENT_TERM_INFO"));
        QVERIFY(back);
        QCOMPARE(back->schoolId, qint64(1001));
        QCOMPARE(back->toJsonObject(), term.toJsonObject());

        const auto staff = StaffInfoBO::fromJson(R"({"orgId":1,"staffId":2,"staffCd":"T0001","staffName":"王","status":1})");
        const auto staffBack = StaffInfoBO::fromArchive(staff->toArchive());
        QCOMPARE(*staffBack->staffCd, QStringLiteral("T0001"));
        // The JSON had status 1, but the archive does not carry it, so it is gone after the round
        // trip; the same holds for the student below.
        QVERIFY(!staffBack->status);
        const auto student = StudentInfoBO::fromJson(R"({"stdId":1,"stdCd":"s","stdName":"n","className":"c","status":1})");
        const auto studentBack = StudentInfoBO::fromArchive(student->toArchive());
        QCOMPARE(*studentBack->className, QStringLiteral("c"));
        QVERIFY(!studentBack->status);

        const auto sys = SysUserInfoBO::fromJson(R"({"joinId":1,"userId":2,"userType":1,"schoolId":3})");
        // Four fields give four keys, so here nothing is left out and the JSON forms before and
        // after must be equal.
        QCOMPARE(sys->toArchive().keys().size(), 4);
        QCOMPARE(SysUserInfoBO::fromArchive(sys->toArchive())->toJsonObject(), sys->toJsonObject());
    }

    void roleArchives()
    {
        const auto roles = SysRoleBO::listFromJson(
            QStringLiteral("[%1,%2]").arg(QLatin1String(R"({"roleId":3,"roleCd":"a","roleName":"b","roleDesc":"c"})"),
                                          QLatin1String(R"({"roleId":4,"roleCd":"d","roleName":"e","roleDesc":"f"})")));
        QVERIFY(roles);
        QVERIFY(KeyedArchiverUtil::saveModelList(*roles, QStringLiteral("SYS_ROLE_LIST")));
        const auto back = KeyedArchiverUtil::getModelListFromFile<SysRoleBO>(QStringLiteral("SYS_ROLE_LIST"));
        QVERIFY(back);
        QCOMPARE(back->size(), 2);
        // Looking at the second element shows that the list keeps its order.
        QCOMPARE(back->at(1).roleId, qint64(4));
        QCOMPARE(back->at(1).roleDesc, QStringLiteral("f"));

        // An archive is read more leniently than a reply: with roleId missing the role is still
        // restored and the id becomes 0, whereas a null roleId in JSON rejects the reply.
        QCborMap noId = roles->at(0).toArchive();
        noId.remove(QStringLiteral("roleId"));
        const auto role = SysRoleBO::fromArchive(noId);
        QVERIFY(role);
        QCOMPARE(role->roleId, qint64(0));
        QCOMPARE(role->roleCd, QStringLiteral("a"));
    }

    void copiesBetweenUserKinds()
    {
        const auto user = BaseUserInfoBO::fromJson(R"({"userId":9,"userNickName":"阿九","userPortrait":"p/9.png","friendsNum":3})");
        FriendUserInfoBO friendUser;
        friendUser.friendsDesc = QStringLiteral("old");
        // The copy takes a plain pointer, which may be null; &*user points into the parsed result,
        // so that result must hold a value.
        friendUser.initWithBaseUserInfo(&*user);
        QCOMPARE(*friendUser.userId, qint64(9));
        QCOMPARE(*friendUser.friendsNum, qint64(3));
        QCOMPARE(*friendUser.friendsDesc, QStringLiteral("old"));  // the friend's own fields stay

        GroupUserInfoBO member;
        member.userTel = QStringLiteral("1");
        // A null source clears the user fields instead of leaving them: userTel was "1" before the
        // call, and afterwards the JSON form is empty.
        member.initWithBaseUserInfo(nullptr);
        QCOMPARE(member.toJsonObject(), QJsonObject());

        // Subclass fields go into JSON after the user fields and come back.
        friendUser.friendsType = 1;
        const auto again = FriendUserInfoBO::fromJsonObject(friendUser.toJsonObject());
        QVERIFY(again);
        QCOMPARE(again->toJsonObject(), friendUser.toJsonObject());
        QCOMPARE(*again->friendsType, qint64(1));
    }

    void namesShownInChat_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("kind");  // 0 user, 1 friend, 2 group member
        QTest::addColumn<QString>("name");
        // A plain user has no remark, so the friendsDesc in the text is ignored and the nickname
        // is shown.
        QTest::newRow("user") << R"({"userId":9,"userNickName":"阿九","friendsDesc":"x"})" << 0 << "阿九";
        QTest::newRow("friend with remark") << R"({"userId":9,"userNickName":"阿九","friendsDesc":"九哥"})" << 1 << "九哥";
        // An empty remark counts as none and falls back to the nickname, as an empty group card
        // does below.
        QTest::newRow("friend with empty remark") << R"({"userId":9,"userNickName":"阿九","friendsDesc":""})" << 1 << "阿九";
        QTest::newRow("friend without remark") << R"({"userId":9,"userNickName":"阿九"})" << 1 << "阿九";
        QTest::newRow("member with card") << R"({"userId":9,"userNickName":"阿九","groupUserDesc":"班长"})" << 2 << "班长";
        QTest::newRow("member with empty card") << R"({"userId":9,"userNickName":"阿九","groupUserDesc":""})" << 2 << "阿九";
    }
    void namesShownInChat()
    {
        QFETCH(QString, json);
        QFETCH(int, kind);
        QFETCH(QString, name);
        std::unique_ptr<BaseUserInfoBO> user;
        RongUserInfo info;
        if (kind == 2) {
            info = GroupUserInfoBO::fromJson(json)->getRongGroupUserInfo();
        } else {
            // Held as the base type, as the session's user map holds friends.
            user = kind == 1 ? std::unique_ptr<BaseUserInfoBO>(new FriendUserInfoBO(*FriendUserInfoBO::fromJson(json)))
                             : std::make_unique<BaseUserInfoBO>(*BaseUserInfoBO::fromJson(json));
            // The call goes through the base type, so the friend rows pass only if it still
            // reaches the friend's own choice of name. The friend was copied as its full type
            // first, which keeps friendsDesc from being sliced off.
            info = user->getRongUserInfo();
        }
        // The numeric userId 9 becomes text in the chat form.
        QCOMPARE(info.userId, QStringLiteral("9"));
        QCOMPARE(info.name, name);
    }

    // A group has two forms: GroupInfoDTO lists its members, GroupInfoBO keeps them in a
    // dictionary by userId. Going through the dictionary therefore merges repeated members and
    // does not promise their order.
    void groupForms()
    {
        const auto dto = GroupInfoDTO::fromJson(R"({"groupId":5,"groupName":"班级群","groupFlag":"g/5.png","groupType":2,
            "groupTagsId":"1,2","crtUserId":7,
            "groupUserList":[{"userId":7,"groupUserRole":1},{"userId":8,"groupUserRole":3},{"userId":7,"groupUserRole":2}]})");
        QVERIFY(dto);
        const GroupInfoBO bo = dto->toGroupInfoBO();
        QCOMPARE(*bo.groupTagsId, QStringLiteral("1,2"));
        // Three entries with the ids 7, 8 and 7 leave two members.
        QCOMPARE(bo.groupMemberDict->size(), 2);
        QCOMPARE(*bo.groupMemberDict->value(7)->groupUserRole, qint64(2));  // the later member wins
        const RongGroupInfo rg = bo.getRongGroupInfo();
        QCOMPARE(rg.groupId, QStringLiteral("5"));
        QCOMPARE(rg.groupName, QStringLiteral("班级群"));
        QCOMPARE(rg.portraitUri, QStringLiteral("g/5.png"));

        const GroupInfoDTO round = bo.toGroupInfoDTO();
        QJsonObject fields = round.toJsonObject();
        // The member lists cannot match, since three entries went in and two come back, so they
        // are taken out of both sides and the ids are compared as a set below.
        fields.remove(QStringLiteral("groupUserList"));
        QJsonObject original = dto->toJsonObject();
        original.remove(QStringLiteral("groupUserList"));
        QCOMPARE(fields, original);
        QSet<qint64> ids;
        for (const auto& m : *round.groupUserList) {
            ids.insert(*m.userId);
        }
        QCOMPARE(ids, (QSet<qint64>{7, 8}));

        // An empty list and an absent one stay distinct: the first gives an empty dictionary, the
        // second none at all, and the absence survives the way back.
        const auto empty = GroupInfoDTO::fromJson(R"({"groupId":6,"groupUserList":[]})")->toGroupInfoBO();
        QVERIFY(empty.groupMemberDict && empty.groupMemberDict->isEmpty());
        const auto none = GroupInfoDTO::fromJson(R"({"groupId":6})")->toGroupInfoBO();
        QVERIFY(!none.groupMemberDict);
        QVERIFY(!none.toGroupInfoDTO().groupUserList);
    }

    // The one reading of a group's tag text, used by the notices that store a group's tags and
    // by the group screens alike.
    void groupTagKeys_data()
    {
        QTest::addColumn<QString>("text");
        // When true, groupTagsId is left unset and the text column is not used.
        QTest::addColumn<bool>("absent");
        QTest::addColumn<QList<qint64>>("keys");
        QTest::newRow("in order") << "8,2,5" << false << QList<qint64>{8, 2, 5};
        QTest::newRow("blanks around keys") << " 3 , 5" << false << QList<qint64>{3, 5};
        // Split at the commas this gives "3", "", " ", "5" and ""; the three without content are
        // skipped, leaving 3 and 5.
        QTest::newRow("empty and blank pieces are no tags") << "3,, ,5," << false << QList<qint64>{3, 5};
        QTest::newRow("empty text") << "" << false << QList<qint64>{};
        QTest::newRow("absent") << "" << true << QList<qint64>{};
        // A piece with content that is no number is not skipped like a blank one: it yields the
        // key 0.
        QTest::newRow("not a number") << "3,x" << false << QList<qint64>{3, 0};
        // The digits at the start of a piece count and the rest is dropped, so "12a" gives 12.
        QTest::newRow("leading digits") << "12a,4" << false << QList<qint64>{12, 4};
    }
    void groupTagKeys()
    {
        QFETCH(QString, text);
        QFETCH(bool, absent);
        BaseGroupInfo group;
        if (!absent) group.groupTagsId = text;
        // QTEST compares with the named column of the current row, so keys needs no QFETCH.
        QTEST(group.tagKeys(), "keys");
    }

    void nicknameLatinLetters_data()
    {
        QTest::addColumn<QString>("nick");
        QTest::addColumn<QString>("latin");
        QTest::newRow("chinese") << "张三" << "zhang san";
        QTest::newRow("tones removed") << "李四" << "li si";
        // Chinese text after Latin letters is set apart by a space, but digits after Chinese text
        // are not, as "xiao ming123" below shows.
        QTest::newRow("mixed") << "Tom汤姆" << "Tom tang mu";
        QTest::newRow("latin unchanged") << "Alice" << "Alice";
        QTest::newRow("accents removed") << "José" << "Jose";
        QTest::newRow("digits") << "小明123" << "xiao ming123";
        QTest::newRow("empty") << "" << "";
    }
    void nicknameLatinLetters()
    {
        QFETCH(QString, nick);
        QFETCH(QString, latin);
        BaseUserInfoBO u;
        // The empty row leaves the nickname unset, so it covers a user without one.
        if (!nick.isEmpty()) {
            u.userNickName = nick;
        }
        QCOMPARE(u.getNicknamePinyin(), latin);
        QCOMPARE(BaseUserInfoBO().getNicknamePinyin(), QString());
    }

    // Converts one text 200 times on each of four threads, 800 conversions in all, so that state
    // shared between calls of toLatin would show up as wrong results.
    void latinLettersOnManyThreads()
    {
        // The workers only count mismatches, in an atomic because they may do so at the same
        // moment; the check itself is made once, on the test's own thread.
        std::atomic<int> wrong{0};
        QThreadPool pool;
        pool.setMaxThreadCount(4);
        for (int i = 0; i < 4; ++i) {
            pool.start([&wrong] {
                for (int k = 0; k < 200; ++k) {
                    if (PinyinUtil::toLatin(QStringLiteral("王五")) != QStringLiteral("wang wu")) {
                        ++wrong;
                    }
                }
            });
        }
        // The workers hold a reference to wrong, so they must be finished before it is read and
        // before it goes out of scope.
        pool.waitForDone();
        QCOMPARE(wrong.load(), 0);
    }
};

// The test class is declared in a .cpp, so its moc output has to be included after it; without
// that the members Q_OBJECT declares would have no definitions.
SA_TEST_MAIN(TstSessionModels)
#include "tst_session_models.moc"
