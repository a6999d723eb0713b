// The group summary cells and the group information screens, driven as a user would inside the
// main tab bar against the development server: the owner's, manager's and member's screens with
// their rows and buttons, the card name, "发消息", dismissing and leaving from a list or from the
// group's conversation, a group removed elsewhere while its screen is open, and the join request
// of a group the student does not belong to.
#include "ContactsDemoSession.h"
#include "support/TextLook.h"

#include "app/ControllerJumpService.h"
#include "chat/ConversationViewController.h"
#include "contacts/FriendInfoHeadCell.h"
#include "contacts/GroupMemberTableController.h"
#include "contacts/GroupSettingViewController.h"
#include "contacts/GroupSurveyCells.h"
#include "contacts/GroupTableViewController.h"
#include "contacts/JoinedGroupInfoController.h"
#include "contacts/ManagedGroupInfoController.h"
#include "contacts/MemberGroupInfoController.h"
#include "contacts/MyGroupInfoViewController.h"
#include "contacts/StrangeGroupInfoController.h"
#include "foundation/ui/ScreenRouter.h"
#include "foundation/ui/TextCells.h"
#include "foundation/ui/editors/TextEditViewController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"

#include <QScopeGuard>
namespace {
const QString kService = QStringLiteral("velmora-webapp/app/service/");
const QString kCardPath = kService + QStringLiteral("imGroupService/updateGroupUserDesc");
const QString kDismissPath = kService + QStringLiteral("imGroupService/deleteGroup");
const QString kQuitPath = kService + QStringLiteral("imGroupService/quitGroup");
const QString kJoinPath = kService + QStringLiteral("imGroupReqService/addGroupReq");
constexpr qint64 kOwnGroup = 3002;      // 编程兴趣小组, created by the student
constexpr qint64 kManagedGroup = 3004;  // 校篮球队, the student is a manager
constexpr qint64 kMemberGroup = 3001;   // 软件2301班级群, the student is a member
constexpr qint64 kStrangeGroup = 3005;  // 摄影爱好者协会, not the student's

std::shared_ptr<GroupUserInfoBO> memberOf(qint64 id, const QString& nick, std::optional<QString> card,
                                          std::optional<QString> portrait = std::nullopt)
{
    auto m = std::make_shared<GroupUserInfoBO>();
    m->userId = id;
    m->userNickName = nick;
    m->groupUserDesc = std::move(card);
    m->userPortrait = std::move(portrait);
    return m;
}

QStringList textsOf(const QList<UILabel*>& labels)
{
    QStringList out;
    for (UILabel* l : labels) out << l->text();
    return out;
}
} // namespace

class TstContactsGroups : public QObject {
    Q_OBJECT
    ContactsDemoSession demo;

    UIViewController* tabRoot() const { return demo.contactsNav()->viewControllers().value(0); }

    // The group's screen through the router, opened from the group list or from the group's
    // conversation (pushed on the contacts tab first).
    JoinedGroupInfoController* openGroup(ScreenDriver& ui, qint64 groupId, bool fromConversation)
    {
        ui = demo.openTabs();
        if (!ui.waitForText(QStringLiteral("新的朋友"))) return nullptr;
        UINavigationController* nav = demo.contactsNav();
        const GroupInfoPtr group = demo.svc().curUserGroupDict()->value(groupId);
        if (!group) return nullptr;
        UIViewController* below = nullptr;
        if (fromConversation) {
            below = ScreenRouter::current().makeConversation(3, QString::number(groupId), group->groupName.value_or(QString()));
        } else {
            below = new GroupTableViewController();
        }
        nav->pushViewController(below, false);
        if (!demo.settled()) return nullptr;
        BaseGroupInfo given;
        given.groupId = groupId;
        given.groupName = group->groupName;
        ControllerJumpService::jumpFrom(below, given);
        if (!demo.settled()) return nullptr;
        return demo.topOf<JoinedGroupInfoController>(nav);
    }

    UITableViewCell* cellAt(JoinedGroupInfoController* screen, int section, int row) const
    {
        return screen->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, section));
    }
    QString cardRowText(JoinedGroupInfoController* screen) const
    {
        auto* cell = qobject_cast<MyInfoTextCell*>(cellAt(screen, 2, 0));
        return cell ? cell->contentLabel->text() : QStringLiteral("?");
    }
    TextEditViewController* openCardEditor(ScreenDriver& ui, JoinedGroupInfoController* screen)
    {
        if (!ui.tap(cellAt(screen, 2, 0))) return nullptr;
        UINavigationController* nav = demo.contactsNav();
        return TestSupport::waitFor([&] { return demo.topOf<TextEditViewController>(nav) && !nav->isInTransition(); })
                   ? demo.topOf<TextEditViewController>(nav)
                   : nullptr;
    }

private slots:
    void initTestCase() { QVERIFY(demo.start()); }
    void init() { QVERIFY(demo.resetWorld()); }
    void cleanup() { demo.closeWindow(); }

    // ---- the summary cells ----

    // Up to three members; the friend's remark before the card name before the nick name.
    void memberStrip_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("one") << 1 << QStringList{"王芳（高数）"};
        QTest::newRow("four show three") << 4 << QStringList{"王芳（高数）", "班长张伟", "晓晓"};
    }
    void memberStrip()
    {
        QFETCH(int, count);
        QFETCH(QStringList, names);
        // 20001: a friend with a remark and a card; 10002: a friend with an empty remark and a
        // card; 10077: a stranger with an empty card; 10078: never shown.
        const QList<std::shared_ptr<GroupUserInfoBO>> all{
            memberOf(20001, QStringLiteral("王老师"), QStringLiteral("辅导员王芳")),
            memberOf(10002, QStringLiteral("阿伟"), QStringLiteral("班长张伟")),
            memberOf(10077, QStringLiteral("晓晓"), QString()), memberOf(10078, QStringLiteral("第四人"), std::nullopt)};
        GroupMemberSurveyCell cell;
        cell.resize(375, 70);
        cell.headLabel->setText(QStringLiteral("群成员"));
        cell.setDataWithArray(all.mid(0, count));
        QCOMPARE(textsOf(cell.nameLabels), names);
        QCOMPARE(cell.portraitViews.size(), names.size());
        // No portrait address: the placeholder.
        QCOMPARE(cell.portraitViews.first()->image().toImage(),
                 UIImage::imageNamed(QStringLiteral("default_user_portrait")).toImage());
        // Columns 63 points apart, the name under its 37-point portrait, both inside the row.
        for (int i = 0; i < names.size(); ++i) {
            const QRect name = cell.nameLabels.at(i)->geometry();
            const QRect portrait = cell.portraitViews.at(i)->geometry();
            QCOMPARE(name.x(), cell.nameLabels.first()->x() + 63 * i);
            QCOMPARE(portrait.size(), QSize(37, 37));
            QCOMPARE(portrait.center().x(), name.center().x());
            QVERIFY(portrait.bottom() < name.top());
            QVERIFY(name.bottom() < 70);
        }
        QVERIFY(cell.nameLabels.first()->x() >= cell.headLabel->geometry().right());
    }

    // The first three tag keys in order with their enumeration texts; no keys, no labels.
    void tagStrip_data()
    {
        QTest::addColumn<QString>("groupTagsId");   // null: none at all
        QTest::addColumn<QStringList>("tags");
        QTest::newRow("two") << "1,7" << QStringList{"学习", "编程"};
        QTest::newRow("four show three") << "8,2,5,1" << QStringList{"读书", "运动", "旅行"};
        QTest::newRow("unknown key") << "99,3" << QStringList{"", "音乐"};
        QTest::newRow("empty text") << "" << QStringList{};
        QTest::newRow("missing") << QString() << QStringList{};
    }
    void tagStrip()
    {
        QFETCH(QString, groupTagsId);
        QFETCH(QStringList, tags);
        GroupTagSurveyCell cell;
        cell.resize(375, 44);
        cell.headLabel->setText(QStringLiteral("兴趣标签"));
        BaseGroupInfo group;
        if (!groupTagsId.isNull()) group.groupTagsId = groupTagsId;
        cell.setData(group.tagKeys());
        QCOMPARE(textsOf(cell.tagLabels), tags);
        for (UILabel* label : std::as_const(cell.tagLabels)) QCOMPARE(label->size(), QSize(68, 25));
    }

    // ---- the three member screens ----

    void screensByRole_data()
    {
        QTest::addColumn<qint64>("groupId");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("idText");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("editsProfile");
        QTest::addColumn<QStringList>("tags");
        QTest::newRow("owner") << kOwnGroup << "MyGroupInfoViewController" << "3002(院级社团)" << "未设置" << "解散该群" << true
                               << QStringList{"学习", "编程"};
        QTest::newRow("manager") << kManagedGroup << "ManagedGroupInfoController" << "3004(校级社团)" << "副队长" << "退出群组"
                                 << true << QStringList{"运动", "旅行", "读书"};
        QTest::newRow("member") << kMemberGroup << "MemberGroupInfoController" << "3001(教学安排)" << "李晓明" << "退出群组"
                                << false << QStringList{"学习"};
    }
    void screensByRole()
    {
        QFETCH(qint64, groupId);
        QFETCH(QString, screen);
        QFETCH(QString, idText);
        QFETCH(QString, card);
        QFETCH(QString, second);
        QFETCH(bool, editsProfile);
        QFETCH(QStringList, tags);
        // An introduction of two lines, both in the row's measure and on the screen (put back
        // afterwards).
        const GroupInfoPtr own = demo.svc().curUserGroupDict()->value(groupId);
        QVERIFY(own);
        const std::optional<QString> shortDesc = own->groupDesc;
        const auto restore = qScopeGuard([own, shortDesc] { own->groupDesc = shortDesc; });
        if (groupId == kOwnGroup)
            own->groupDesc = QStringLiteral("每周三晚上在图书馆一起刷算法题，欢迎零基础的同学");
        ScreenDriver ui;
        JoinedGroupInfoController* info = openGroup(ui, groupId, false);
        QVERIFY(info);
        QCOMPARE(QString::fromLatin1(info->metaObject()->className()), screen);
        // The session's own group object, not a copy.
        QCOMPARE(info->groupInfoPtr().get(), demo.svc().curUserGroupDict()->value(groupId).get());
        QVERIFY(ui.waitForText(idText));
        QVERIFY(ui.hasText(info->groupInfoBO().groupName.value_or(QString())));
        QVERIFY(ui.hasText(QStringLiteral("群成员")));
        QVERIFY(ui.hasText(QStringLiteral("群介绍")));
        QCOMPARE(cardRowText(info), card);
        QCOMPARE(ui.hasText(QStringLiteral("编辑群资料")), editsProfile);
        QCOMPARE(info->tableView()->numberOfRowsInSection(2), editsProfile ? 2 : 1);
        auto* head = qobject_cast<FriendInfoHeadCell*>(cellAt(info, 0, 0));
        QVERIFY(head && !head->sexImageView->isVisible() && !head->remarkNameLabel->isVisible());
        auto* tagCell = qobject_cast<GroupTagSurveyCell*>(cellAt(info, 1, 1));
        QVERIFY(tagCell);
        QCOMPARE(textsOf(tagCell->tagLabels), tags);
        auto* members = qobject_cast<GroupMemberSurveyCell*>(cellAt(info, 1, 0));
        QVERIFY(members);
        QCOMPARE(members->nameLabels.size(), qMin(3, int(info->groupInfoBO().groupMemberDict->size())));
        QVERIFY(info->firstBtn() && info->secBtn());
        QCOMPARE(info->firstBtn()->currentTitle(), QStringLiteral("发消息"));
        QCOMPARE(info->secBtn()->currentTitle(), second);
        // Both buttons whole inside the table's footer.
        QVERIFY(info->secBtn()->parentWidget()->rect().contains(info->secBtn()->geometry()));
        // The introduction shows whole, every glyph inside its label.
        auto* intro = qobject_cast<TextHeadWithTextContentCell*>(cellAt(info, 1, 2));
        QVERIFY(intro);
        const QString desc = info->groupInfoBO().groupDesc.value_or(QString());
        QVERIFY(!desc.isEmpty());
        const QString introFault = TextLook::wrappedFault(intro->contentLabel, desc, intro);
        QVERIFY2(introFault.isEmpty(), qPrintable(introFault));
        QCOMPARE(intro->contentLabel->shownLines().join(QString()), desc);
        ui.screenshot(QStringLiteral("group_info_%1").arg(QTest::currentDataTag()));

        // The members row opens the member list, the profile row the profile editor.
        UINavigationController* nav = demo.contactsNav();
        QVERIFY(ui.tap(cellAt(info, 1, 0)));
        QVERIFY(TestSupport::waitFor([&] { return demo.topOf<GroupMemberTableController>(nav) != nullptr; }));
        QCOMPARE(demo.topOf<GroupMemberTableController>(nav)->groupInfoBO().get(), info->groupInfoPtr().get());
        nav->popViewControllerAnimated(false);
        QVERIFY(demo.settled());
        if (editsProfile) {
            QVERIFY(ui.tap(cellAt(info, 2, 1)));
            QVERIFY(TestSupport::waitFor([&] { return demo.topOf<GroupSettingViewController>(nav) != nullptr; }));
        }
    }

    // A long introduction grows its row; the owner's screen reloads whenever it comes into view.
    void introductionAndOwnerReload()
    {
        ScreenDriver ui;
        JoinedGroupInfoController* managed = openGroup(ui, kManagedGroup, false);
        QVERIFY(managed);
        QVERIFY(managed->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 1)).height() > 44);
        JoinedGroupInfoController* own = openGroup(ui, kOwnGroup, false);
        QVERIFY(own);
        QCOMPARE(own->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 1)).height(), 44.0);
        // A change the session made without telling anybody shows when the screen is back in view.
        own->curGroupUserInfo()->groupUserDesc = QStringLiteral("老大");
        UINavigationController* nav = demo.contactsNav();
        nav->pushViewController(new GroupSettingViewController(), false);
        QVERIFY(demo.settled());
        nav->popViewControllerAnimated(false);
        QVERIFY(demo.settled());
        QCOMPARE(cardRowText(own), QStringLiteral("老大"));
    }

    // The card name: the editor opens with the current card, takes at most 10 characters and
    // saves the text as typed (an empty text shows "未设置" afterwards).
    void cardName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("row");
        QTest::newRow("new card") << "控球后卫" << "控球后卫" << "控球后卫";
        QTest::newRow("over the limit") << "一二三四五六七八九十壹贰" << "一二三四五六七八九十" << "一二三四五六七八九十";
        QTest::newRow("cleared") << "" << "" << "未设置";
    }
    void cardName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QFETCH(QString, row);
        ScreenDriver ui;
        JoinedGroupInfoController* info = openGroup(ui, kManagedGroup, false);
        QVERIFY(info);
        TextEditViewController* editor = openCardEditor(ui, info);
        QVERIFY(editor);
        QCOMPARE(editor->title(), QStringLiteral("群名片"));
        QCOMPARE(editor->editTextField()->text(), QStringLiteral("副队长"));
        QCOMPARE(editor->editTextField()->placeholderText(), QStringLiteral("请输入群名片"));
        editor->editTextField()->clear();
        ui.typeInto(editor->editTextField(), typed);
        QCOMPARE(editor->editTextField()->text(), saved);
        QVERIFY(ui.tapText(QStringLiteral("完成")));
        QVERIFY(ui.waitForText(QStringLiteral("修改群名片成功")));
        UINavigationController* nav = demo.contactsNav();
        QVERIFY(TestSupport::waitFor([&] { return nav->topViewController() == info && !nav->isInTransition(); }));
        const auto sent = demo.server.lastRequest(kCardPath);
        QVERIFY(sent);
        QCOMPARE(sent->params.value("groupUserDesc").toString(), saved);
        QCOMPARE(sent->params.value("groupUserId").toInteger(), 10001);
        QCOMPARE(sent->params.value("userId").toInteger(), 10001);
        QVERIFY(TestSupport::waitFor([&] { return cardRowText(info) == row; }));
        QVERIFY(ui.hasText(row));
    }

    // A refused card name: the server's text in the failure toast, the editor stays with the text.
    void cardNameRefused()
    {
        demo.server.setHandler(kCardPath, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("群名片不可用")); });
        ScreenDriver ui;
        JoinedGroupInfoController* info = openGroup(ui, kMemberGroup, false);
        QVERIFY(info);
        TextEditViewController* editor = openCardEditor(ui, info);
        QVERIFY(editor);
        QCOMPARE(editor->editTextField()->text(), QStringLiteral("李晓明"));
        ui.typeInto(editor->editTextField(), QStringLiteral("同学"));
        QVERIFY(ui.tapText(QStringLiteral("完成")));
        QVERIFY(ui.waitForText(QStringLiteral("群名片不可用")));
        ui.screenshot(QStringLiteral("group_card_refused"));
        QVERIFY(ui.waitForTextGone(QStringLiteral("群名片不可用")));
        QCOMPARE(demo.topOf<TextEditViewController>(demo.contactsNav()), editor);
        QCOMPARE(editor->editTextField()->text(), QStringLiteral("李晓明同学"));
        demo.contactsNav()->popViewControllerAnimated(false);
        QVERIFY(demo.settled());
        QCOMPARE(cardRowText(info), QStringLiteral("李晓明"));
    }

    // "发消息": back to the group's conversation when it lies just below, else the group's
    // conversation in the messages tab with the contacts tab back at its root.
    void sendMessage_data()
    {
        QTest::addColumn<bool>("fromConversation");
        QTest::newRow("from the group list") << false;
        QTest::newRow("from the conversation") << true;
    }
    void sendMessage()
    {
        QFETCH(bool, fromConversation);
        ScreenDriver ui;
        JoinedGroupInfoController* info = openGroup(ui, kMemberGroup, fromConversation);
        QVERIFY(info);
        UINavigationController* nav = demo.contactsNav();
        UIViewController* below = nav->viewControllers().value(1);
        QVERIFY(ui.waitForText(QStringLiteral("发消息")));
        QVERIFY(ui.tapText(QStringLiteral("发消息")));
        QVERIFY(demo.settled());
        if (fromConversation) {
            QVERIFY(TestSupport::waitFor([&] { return nav->topViewController() == below; }));
            QCOMPARE(nav->viewControllers().size(), 2);
            QCOMPARE(demo.tabs->selectedIndex(), 2);
            return;
        }
        QVERIFY(TestSupport::waitFor([&] { return demo.tabs->selectedIndex() == 1 && demo.settled(); }));
        QCOMPARE(nav->viewControllers().size(), 1);
        auto* chat = qobject_cast<ConversationViewController*>(demo.messagesNav()->topViewController());
        QVERIFY(chat);
        QCOMPARE(QString::fromLatin1(chat->metaObject()->className()), QStringLiteral("ConversationViewController"));
        QCOMPARE(chat->conversationType(), 3);
        QCOMPARE(chat->targetId(), QStringLiteral("3001"));
        QCOMPARE(chat->title(), QStringLiteral("软件2301班级群"));
        QVERIFY(chat->enableNewComingMessageIcon() && chat->enableUnreadMessageIcon());
        ui.screenshot(QStringLiteral("group_chat_opened"));
    }

    // Dismiss and leave, with no confirmation: the toast and the way back depend on the role and
    // on the screen below; the group leaves the session and its conversation the kit.
    void leaveOrDismiss_data()
    {
        QTest::addColumn<qint64>("groupId");
        QTest::addColumn<bool>("fromConversation");
        QTest::addColumn<QString>("toast");   // empty: none
        QTest::addColumn<QString>("path");
        QTest::newRow("owner from the list") << kOwnGroup << false << "解散群组成功" << kDismissPath;
        QTest::newRow("owner from the conversation") << kOwnGroup << true << "解散群组成功" << kDismissPath;
        QTest::newRow("manager from the list") << kManagedGroup << false << "退出群组成功" << kQuitPath;
        QTest::newRow("manager from the conversation") << kManagedGroup << true << "退出群组成功" << kQuitPath;
        QTest::newRow("member from the list") << kMemberGroup << false << "退出群组成功" << kQuitPath;
        QTest::newRow("member from the conversation") << kMemberGroup << true << "" << kQuitPath;
    }
    void leaveOrDismiss()
    {
        QFETCH(qint64, groupId);
        QFETCH(bool, fromConversation);
        QFETCH(QString, toast);
        QFETCH(QString, path);
        ScreenDriver ui;
        JoinedGroupInfoController* info = openGroup(ui, groupId, fromConversation);
        QVERIFY(info);
        UINavigationController* nav = demo.contactsNav();
        const QString button = info->secBtn()->currentTitle();
        QVERIFY(ui.tapText(button));
        // No confirmation: the request goes at once; then back to the list, or to the root when
        // the removed conversation lay below.
        const int expectedDepth = fromConversation ? 1 : 2;
        bool sawToast = false;
        QVERIFY(TestSupport::waitFor([&] {
            if (!toast.isEmpty() && ui.hasText(toast)) sawToast = true;
            return nav->viewControllers().size() == expectedDepth && !nav->isInTransition();
        }));
        QCOMPARE(sawToast, !toast.isEmpty());
        if (toast.isEmpty()) QVERIFY(!ui.hasText(QStringLiteral("退出群组成功")));
        if (!fromConversation) QVERIFY(demo.topOf<GroupTableViewController>(nav));
        QCOMPARE(demo.server.requestCount(path), 1);
        const auto sent = demo.server.lastRequest(path);
        QCOMPARE(sent->params.value("groupId").toInteger(), groupId);
        QVERIFY(!demo.svc().curUserGroupDict()->contains(groupId));
        QVERIFY(demo.kit.removed.contains(QStringLiteral("3:%1").arg(groupId)));
    }

    // The user goes back before the server has answered a leave: the answer still changes the
    // session, and nothing more happens on the screens.
    void replyForAClosedScreenIsDropped()
    {
        ScreenDriver ui;
        JoinedGroupInfoController* info = openGroup(ui, kManagedGroup, false);
        QVERIFY(info);
        UINavigationController* nav = demo.contactsNav();
        QVERIFY(ui.tapText(QStringLiteral("退出群组")));
        nav->popViewControllerAnimated(false);
        QVERIFY(demo.settled());
        QVERIFY(TestSupport::waitFor([&] { return !demo.svc().curUserGroupDict()->contains(kManagedGroup); }));
        QVERIFY(TestSupport::settle());
        QCOMPARE(nav->viewControllers().size(), 2);
        QVERIFY(demo.topOf<GroupTableViewController>(nav));
        QVERIFY(!ui.hasText(QStringLiteral("退出群组成功")));
        QCOMPARE(demo.server.requestCount(kQuitPath), 1);
    }

    // A refused leave: the server's text, the screen and the group stay.
    void leaveRefused()
    {
        demo.server.setHandler(kQuitPath, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("请先交接管理工作")); });
        ScreenDriver ui;
        JoinedGroupInfoController* info = openGroup(ui, kManagedGroup, false);
        QVERIFY(info);
        QVERIFY(ui.tapText(QStringLiteral("退出群组")));
        QVERIFY(ui.waitForText(QStringLiteral("请先交接管理工作")));
        QVERIFY(ui.waitForTextGone(QStringLiteral("请先交接管理工作")));
        QCOMPARE(demo.contactsNav()->topViewController(), info);
        QVERIFY(demo.svc().curUserGroupDict()->contains(kManagedGroup));
        QVERIFY(demo.kit.removed.isEmpty());
        QVERIFY(ui.hasText(QStringLiteral("退出群组")));
    }

    // A group removed elsewhere (here: the session told by a notice) closes its open screen and
    // what was opened from it; a change of another group does not.
    void groupRemovedElsewhere_data()
    {
        QTest::addColumn<bool>("editorOpen");
        QTest::newRow("screen on top") << false;
        QTest::newRow("card editor above it") << true;
    }
    void groupRemovedElsewhere()
    {
        QFETCH(bool, editorOpen);
        ScreenDriver ui;
        JoinedGroupInfoController* info = openGroup(ui, kMemberGroup, false);
        QVERIFY(info);
        QPointer<JoinedGroupInfoController> guard(info);
        UINavigationController* nav = demo.contactsNav();
        if (editorOpen) QVERIFY(openCardEditor(ui, info));
        const int depth = int(nav->viewControllers().size());
        bool done = false, ok = false;
        demo.svc().deleteGroup(kOwnGroup, [&] { done = ok = true; }, [&](qint64, const QString&) { done = true; });
        QVERIFY(TestSupport::waitFor([&] { return done; }) && ok);
        QVERIFY(TestSupport::settle());
        QCOMPARE(int(nav->viewControllers().size()), depth);   // another group: the screen stays
        done = ok = false;
        demo.svc().deleteGroup(kMemberGroup, [&] { done = ok = true; }, [&](qint64, const QString&) { done = true; });
        QVERIFY(TestSupport::waitFor([&] { return done; }) && ok);
        QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 2 && !nav->isInTransition(); }));
        QVERIFY(demo.topOf<GroupTableViewController>(nav));
        QVERIFY(!guard || !nav->viewControllers().contains(guard.data()));
    }

    // ---- a group the student does not belong to ----

    // The stranger's screen through the router; each tap sends a join request with the
    // student's greeting (an ASCII comma) and confirms it with its own toast.
    void strangeGroupJoinRequest()
    {
        ScreenDriver ui = demo.openTabs();
        QVERIFY(ui.waitForText(QStringLiteral("新的朋友")));
        BaseGroupInfo found;   // as a group search result gives it
        found.groupId = kStrangeGroup;
        found.groupName = QStringLiteral("摄影爱好者协会");
        found.groupType = 3;
        found.groupTagsId = QStringLiteral("4,5");
        found.groupDesc = QStringLiteral("周末一起扫街拍照，交流后期技巧");
        ControllerJumpService::jumpFrom(tabRoot(), found);
        QVERIFY(demo.settled());
        auto* screen = demo.topOf<StrangeGroupInfoController>(demo.contactsNav());
        QVERIFY(screen);
        QCOMPARE(screen->title(), QStringLiteral("摄影爱好者协会"));
        QVERIFY(ui.waitForText(QStringLiteral("3005(院级社团)")));
        QVERIFY(ui.hasText(QStringLiteral("摄影")) && ui.hasText(QStringLiteral("旅行")));
        QVERIFY(ui.hasText(QStringLiteral("周末一起扫街拍照，交流后期技巧")));
        QVERIFY(!ui.hasText(QStringLiteral("群成员")));
        ui.screenshot(QStringLiteral("group_info_stranger"));
        for (int tap = 1; tap <= 2; ++tap) {
            QVERIFY(ui.tapText(QStringLiteral("申请加群")));
            QVERIFY(ui.waitForText(QStringLiteral("加群申请发送成功")));
            if (tap == 1) ui.screenshot(QStringLiteral("group_join_sent"));
            QVERIFY(ui.waitForTextGone(QStringLiteral("加群申请发送成功")));
            QCOMPARE(demo.server.requestCount(kJoinPath), tap);
        }
        const QJsonObject req = demo.server.lastRequest(kJoinPath)->params.value("groupReq").toObject();
        QCOMPARE(req.value("groupId").toInteger(), kStrangeGroup);
        QCOMPARE(req.value("userId").toInteger(), 10001);
        QCOMPARE(req.value("groupReqInfo").toString(), QStringLiteral("你好,我是晓明"));
        QCOMPARE(demo.contactsNav()->topViewController(), screen);
    }

    // A group that is gone, of a type without an enumeration entry and without tags: empty
    // parentheses, no tag, and the server's refusal in the failure toast.
    void strangeGroupRefused()
    {
        ScreenDriver ui = demo.openTabs();
        QVERIFY(ui.waitForText(QStringLiteral("新的朋友")));
        BaseGroupInfo gone;
        gone.groupId = 3999;
        gone.groupName = QStringLiteral("已解散的群");
        gone.groupType = 99;
        gone.groupTagsId = QString();
        ControllerJumpService::jumpFrom(tabRoot(), gone);
        QVERIFY(demo.settled());
        auto* screen = demo.topOf<StrangeGroupInfoController>(demo.contactsNav());
        QVERIFY(screen);
        QVERIFY(ui.waitForText(QStringLiteral("3999()")));
        auto* tags = qobject_cast<GroupTagSurveyCell*>(
            screen->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 1)));
        QVERIFY(tags && tags->tagLabels.isEmpty());
        QCOMPARE(screen->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 1)).height(), 44.0);
        QVERIFY(ui.tapText(QStringLiteral("申请加群")));
        QVERIFY(ui.waitForText(QStringLiteral("群组不存在")));
        QCOMPARE(demo.contactsNav()->topViewController(), screen);
    }
};

SA_TEST_MAIN(TstContactsGroups)
#include "tst_contacts_groups.moc"
