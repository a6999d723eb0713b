// The kit layer: information sources and their caches, refreshes, the current user, options.
#include "support/TestSupport.h"
#include "platform/im/IMKit.h"
#include "platform/notification/NotificationCenter.h"

namespace {

// A source that answers from a table, at once or when told to, and counts its calls.
struct Sources : IMUserInfoDataSource, IMGroupInfoDataSource, IMGroupUserInfoDataSource {
    QHash<QString, IMUserInfo> users;
    QHash<QString, IMGroupInfo> groups;
    QHash<QString, IMUserInfo> members;   // "<groupId>/<userId>"
    // While this is true, user lookups are queued in later and wait for the case to run them.
    // Group and member lookups don't look at it and answer at once.
    bool answerLater = false;
    QList<std::function<void()>> later;
    int userCalls = 0, groupCalls = 0, memberCalls = 0;

    void getUserInfoWithUserId(const QString& userId, IMUserInfoCompletion completion) override
    {
        ++userCalls;
        // The id and completion are captured by value, so a queued answer stays usable after this
        // call returns. The table is read only when the answer runs, so a late answer gives what
        // users holds at that moment.
        auto answer = [this, userId, completion] {
            completion(users.contains(userId) ? std::optional(users.value(userId)) : std::nullopt);
        };
        answerLater ? later.append(answer) : answer();
    }
    void getGroupInfoWithGroupId(const QString& groupId, IMGroupInfoCompletion completion) override
    {
        ++groupCalls;
        if (groups.contains(groupId)) {   // an unknown group is never answered
            completion(groups.value(groupId));
        }
    }
    void getUserInfoWithUserId(const QString& userId, const QString& groupId, IMUserInfoCompletion completion) override
    {
        ++memberCalls;
        // The arguments come user first but the key puts the group first: user 20001 in group 501
        // is looked up as "501/20001".
        const QString key = groupId + QLatin1Char('/') + userId;
        completion(members.contains(key) ? std::optional(members.value(key)) : std::nullopt);
    }
};

QString nameOf(const std::optional<IMUserInfo>& info)
{
    // The placeholder makes an answer without information visible in a list of names, where a
    // completion that never ran adds nothing.
    return info ? info->name : QStringLiteral("<none>");
}

} // namespace

class TstImKit : public QObject {
    Q_OBJECT
    Sources sources;
    // There is one kit for the whole process, so caches, sources and options carry over from case
    // to case. init() resets the sources and the three caches, but not the options or the current
    // user.
    IMKit& kit = IMKit::getInstance();

private slots:
    void init()
    {
        // Assigning a fresh value empties the tables, the queue and the counts while the object
        // keeps its address, so pointers handed to the kit earlier stay valid.
        sources = Sources{};
        sources.users.insert(QStringLiteral("20001"), {QStringLiteral("20001"), QStringLiteral("王芳"), QStringLiteral("http://p/1.png")});
        sources.groups.insert(QStringLiteral("501"), {QStringLiteral("501"), QStringLiteral("23级1班"), QString()});
        sources.members.insert(QStringLiteral("501/20001"), {QStringLiteral("20001"), QStringLiteral("班主任"), QString()});
        // Set again for each case, because withoutSourcesEveryoneHearsNone() leaves the kit with
        // no user source.
        kit.setUserInfoDataSource(&sources);
        kit.setGroupInfoDataSource(&sources);
        kit.setGroupUserInfoDataSource(&sources);
        // Without this, a name cached by an earlier case would be answered without asking the
        // source, and counts such as userCalls == 1 would come out as 0.
        kit.clearUserInfoCache();
        kit.clearGroupInfoCache();
        kit.clearGroupUserInfoCache();
    }

    void sourceAnswersAreCached()
    {
        QStringList names;
        kit.userInfo(QStringLiteral("20001"), [&](const auto& info) { names << nameOf(info); });
        kit.userInfo(QStringLiteral("20001"), [&](const auto& info) { names << nameOf(info); });
        QCOMPARE(names, (QStringList{QStringLiteral("王芳"), QStringLiteral("王芳")}));
        QCOMPARE(sources.userCalls, 1);
        QVERIFY(kit.getUserInfoCache(QStringLiteral("20001")));

        // Nothing found is not cached: the source is asked again next time.
        kit.userInfo(QStringLiteral("404"), [&](const auto& info) { names << nameOf(info); });
        kit.userInfo(QStringLiteral("404"), [&](const auto& info) { names << nameOf(info); });
        QCOMPARE(names.mid(2), (QStringList{QStringLiteral("<none>"), QStringLiteral("<none>")}));
        // One call for 20001, whose second ask came from the cache, plus one for each of the two
        // asks for 404.
        QCOMPARE(sources.userCalls, 3);
    }

    void asksWhileWaitingShareOneRequest()
    {
        sources.answerLater = true;
        QStringList names;
        for (int i = 0; i < 3; ++i) {
            kit.userInfo(QStringLiteral("20001"), [&](const auto& info) { names << nameOf(info); });
        }
        QCOMPARE(sources.userCalls, 1);
        QVERIFY(names.isEmpty());
        // Runs the one queued answer. It has to reach all three waiting completions, which gives
        // the three equal names below.
        sources.later.takeFirst()();
        QCOMPARE(names, QStringList(3, QStringLiteral("王芳")));
    }

    void refreshReplacesAndAnnounces()
    {
        QStringList announced;
        QObject owner;
        NotificationCenter::defaultCenter().addObserver(&owner, kIMUserInfoUpdatedNotification,
                                                        [&](const Notification& n) { announced << n.object.toString(); });
        // An empty completion is allowed: this ask only fills the cache and brings userCalls to 1.
        kit.userInfo(QStringLiteral("20001"), {});
        kit.refreshUserInfoCache({QStringLiteral("20001"), QStringLiteral("王老师"), QString()}, QStringLiteral("20001"));
        QCOMPARE(announced, QStringList{QStringLiteral("20001")});
        QString name;
        kit.userInfo(QStringLiteral("20001"), [&](const auto& info) { name = nameOf(info); });
        QCOMPARE(name, QStringLiteral("王老师"));
        // Still 1, so the new name came from the refreshed cache entry and not from another
        // request.
        QCOMPARE(sources.userCalls, 1);

        // The refresh changed the kit's entry and not the source's table, so after clearing, the
        // old name comes back through a second request.
        kit.clearUserInfoCache();
        kit.userInfo(QStringLiteral("20001"), [&](const auto& info) { name = nameOf(info); });
        QCOMPARE(name, QStringLiteral("王芳"));
        QCOMPARE(sources.userCalls, 2);
    }

    void groupsAndMembers()
    {
        // The starting text tells a completion that never ran from one that ran without
        // information, which would leave an empty string.
        QString groupName = QStringLiteral("unanswered");
        kit.groupInfo(QStringLiteral("501"), [&](const auto& info) { groupName = info ? info->groupName : QString(); });
        QCOMPARE(groupName, QStringLiteral("23级1班"));
        kit.groupInfo(QStringLiteral("999"), [&](const auto&) { groupName = QStringLiteral("answered"); });
        QCOMPARE(groupName, QStringLiteral("23级1班"));   // the source never answers an unknown group

        QStringList names;
        kit.groupUserInfo(QStringLiteral("20001"), QStringLiteral("501"), [&](const auto& info) { names << nameOf(info); });
        // No member entry in that group: the user's own information.
        kit.groupUserInfo(QStringLiteral("20001"), QStringLiteral("777"), [&](const auto& info) { names << nameOf(info); });
        QCOMPARE(names, (QStringList{QStringLiteral("班主任"), QStringLiteral("王芳")}));

        kit.refreshGroupUserInfoCache({QStringLiteral("20001"), QStringLiteral("王老师(管理员)"), QString()},
                                      QStringLiteral("20001"), QStringLiteral("501"));
        QCOMPARE(kit.getGroupUserInfoCache(QStringLiteral("20001"), QStringLiteral("501"))->name, QStringLiteral("王老师(管理员)"));
        // The answer for group 777 fell back to the user's own information, and that fallback must
        // not be stored as a member entry of the group.
        QVERIFY(!kit.getGroupUserInfoCache(QStringLiteral("20001"), QStringLiteral("777")));
        kit.refreshGroupInfoCache({QStringLiteral("501"), QStringLiteral("新名字"), QString()}, QStringLiteral("501"));
        QCOMPARE(kit.getGroupInfoCache(QStringLiteral("501"))->groupName, QStringLiteral("新名字"));
    }

    void withoutSourcesEveryoneHearsNone()
    {
        kit.setUserInfoDataSource(nullptr);
        int calls = 0;
        // A failing QVERIFY returns from the lambda only, before the count goes up, so the
        // comparison below fails as well.
        kit.userInfo(QStringLiteral("20001"), [&](const auto& info) { QVERIFY(!info); ++calls; });
        QCOMPARE(calls, 1);
    }

    void currentUserAndOptions()
    {
        kit.setCurrentUserInfo({QStringLiteral("10001"), QStringLiteral("李小明"), QStringLiteral("http://p/me.png")});
        QCOMPARE(kit.currentUserInfo()->name, QStringLiteral("李小明"));
        // No source knows 10001, so this entry can only come from setting the current user.
        QCOMPARE(kit.getUserInfoCache(QStringLiteral("10001"))->portraitUri, QStringLiteral("http://p/me.png"));

        kit.setGlobalConversationPortraitSize(QSize(56, 56));
        kit.setPortraitImageViewCornerRadius(4);
        kit.setEnableTypingStatus(true);
        kit.setShowUnknownMessage(false);
        kit.setShowUnknownMessageNotification(false);
        kit.setDeviceToken(QStringLiteral("a1b2c3"));
        QCOMPARE(kit.globalConversationPortraitSize(), QSize(56, 56));
        QCOMPARE(kit.portraitImageViewCornerRadius(), 4.0);
        QVERIFY(kit.enableTypingStatus());
        // These two options and the device token are set on the kit but read back from the shared
        // IMClient, which checks that the kit passes them on.
        QVERIFY(!IMClient::getInstance().showUnknownMessage());
        QVERIFY(!IMClient::getInstance().showUnknownMessageNotification());
        QCOMPARE(IMClient::getInstance().deviceToken(), QStringLiteral("a1b2c3"));
    }
};

SA_TEST_MAIN(TstImKit)
#include "tst_im_kit.moc"
