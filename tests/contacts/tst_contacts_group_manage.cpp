// The group list, the member list with its rights, the type and tag pickers, group creation and
// profile editing with the portrait: the pure rules as tables of cases, and the screens driven
// as a user would inside the main tab bar against the development server's chat world.
#include "ContactsDemoSession.h"
#include "support/HeldFailure.h"
#include "support/TextLook.h"

#include "contacts/CreateGroupController.h"
#include "contacts/GroupFormCells.h"
#include "contacts/GroupMemberTableController.h"
#include "contacts/GroupSettingViewController.h"
#include "contacts/GroupTableViewController.h"
#include "contacts/MemberTableCell.h"
#include "contacts/SearchFriendViewController.h"
#include "contacts/SearchGroupResultWithBarViewController.h"
#include "contacts/SelectGroupPickers.h"
#include "foundation/media/ImagePipeline.h"
#include "foundation/ui/TextCells.h"
#include "foundation/ui/editors/MultiTextEditViewController.h"
#include "foundation/ui/editors/TextEditViewController.h"
#include "platform/media/ImageCropViewController.h"
#include "platform/media/MediaPicker.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIPopupMenu.h"
#include "session/service/IMHttpTool.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {
// These strings serve both as the keys under which a test replaces a handler of the development
// server and as the keys for looking up or counting the requests it received, so they have to
// match the paths the app posts to. The upload path does not share the service prefix.
const QString kGmService = QStringLiteral("velmora-webapp/app/service/");
const QString kGmCreatePath = kGmService + QStringLiteral("imGroupService/createGroup");
const QString kGmUpdatePath = kGmService + QStringLiteral("imGroupService/updateGroupInfo");
const QString kGmRolePath = kGmService + QStringLiteral("imGroupService/updateGroupUserRole");
const QString kGmKickPath = kGmService + QStringLiteral("imGroupService/deleteGroupUser");
const QString kGmUploadPath = QStringLiteral("velmora-webapp/app/upload/image/imGroupUploadFlagService");
constexpr qint64 kGmOwnGroup = 3002;      // 编程兴趣小组, created by the student
constexpr qint64 kGmTeamGroup = 3006;     // 算法竞赛小组, created by the student, eleven members
constexpr qint64 kGmManagedGroup = 3004;  // 校篮球队, the student is a manager
constexpr qint64 kGmMemberGroup = 3001;   // 软件2301班级群, the student is a member

// Role numbers run through all the tables below: 1 is the owner, 2 a manager, 3 a plain member.
// Nick name and role are optional so that a case can tell a missing nick name from an empty one.
GroupUserInfoPtr member(qint64 id, std::optional<QString> nick, std::optional<qint64> role)
{
    auto m = std::make_shared<GroupUserInfoBO>();
    m->userId = id;
    m->userNickName = std::move(nick);
    m->groupUserRole = role;
    return m;
}

// The members land in a dictionary keyed by user id, so the order they are given in is lost and a
// repeated id would replace the earlier entry; a member without an id would be filed under 0. The
// name is built from the id, which is why the section tables can expect "群2" for group 2.
GroupInfoPtr groupWith(qint64 id, const QList<GroupUserInfoPtr>& members)
{
    auto g = std::make_shared<GroupInfoBO>();
    g->groupId = id;
    g->groupName = QStringLiteral("群%1").arg(id);
    GroupInfoBO::MemberDict dict;
    for (const GroupUserInfoPtr& m : members) dict.insert(m->userId.value_or(0), m);
    g->groupMemberDict = dict;
    return g;
}

// The creation tests also use this to build a group type. That works because what they check of a
// type is its presence and its key, not the attribute set here.
EnumInfoBO tag(qint64 key, const QString& value)
{
    EnumInfoBO e;
    e.enumAttr = QStringLiteral("IM_GROUP_TAG");
    e.enumKey = key;
    e.enumValue = value;
    return e;
}

// Keeps the order of the list, so a comparison with the result checks the order within a section
// as well as its content. A group without a name yields an empty entry rather than being skipped,
// which keeps the count right.
QStringList namesOf(const QList<GroupInfoPtr>& groups)
{
    QStringList out;
    for (const GroupInfoPtr& g : groups) out << g->groupName.value_or(QString());
    return out;
}
} // namespace

// The session is started once for the whole run, while the world is reset before and the window
// closed after every test function and every data row. Each screen test therefore opens its own
// tabs through one of the open helpers, and no pointer to a screen may be carried from one test to
// the next. Helpers report failure by null or false instead of asserting, because a QVERIFY inside
// them would just leave the helper and let the test run on.
class TstContactsGroupManage : public QObject {
    Q_OBJECT
    ContactsDemoSession demo;
    // Lives as long as the test object, so pictures written by one test can be reused by the next;
    // the folder and its content go when the object is destroyed.
    QTemporaryDir dir;

    UINavigationController* nav() const { return demo.contactsNav(); }
    // Being on top is not enough: a push or pop still in transition would let the next tap land on
    // a moving screen. False means the screen did not settle on top within the time limit.
    bool topIs(UIViewController* screen) const
    {
        return TestSupport::waitFor([&] { return nav()->topViewController() == screen && !nav()->isInTransition(); });
    }
    // For screens the app creates itself, where the test has no pointer to compare with. Waits
    // until a screen of type T is on top and at rest, and gives null on timeout, so callers check
    // the result before using it.
    template <class T>
    T* waitTop() const
    {
        return TestSupport::waitFor([&] { return demo.topOf<T>(nav()) && !nav()->isInTransition(); }) ? demo.topOf<T>(nav())
                                                                                                    : nullptr;
    }

    // The contacts tab, then "我的群组".
    GroupTableViewController* openGroupList(ScreenDriver& ui)
    {
        // The caller's driver is replaced by one for the window opened here, so whatever it drove
        // before the call is forgotten. The same holds for the two open helpers below.
        ui = demo.openTabs();
        // Waiting before the tap matters, since the tabs may not have laid out their rows yet when
        // they open. The short circuit skips the tap if the text never came, and null makes the
        // caller's check fail.
        if (!ui.waitForText(QStringLiteral("我的群组")) || !ui.tapText(QStringLiteral("我的群组"))) return nullptr;
        return waitTop<GroupTableViewController>();
    }

    // The member list of a group of the session, pushed on the contacts tab.
    GroupMemberTableController* openMembers(ScreenDriver& ui, qint64 groupId)
    {
        ui = demo.openTabs();
        if (!ui.waitForText(QStringLiteral("我的群组"))) return nullptr;
        // The group is set before the push, so the screen already knows its group when its view
        // loads. What is handed over is the shared pointer out of the session's store, which is
        // how later changes in the store and the list can be compared for the same group.
        auto* list = new GroupMemberTableController();
        list->setGroupInfoBO(demo.svc().curUserGroupDict()->value(groupId));
        list->setHidesBottomBarWhenPushed(true);
        nav()->pushViewController(list, false);
        return waitTop<GroupMemberTableController>();
    }

    // The group editor opened the same way as the member list above: tabs first, then the group
    // from the store, then a push without animation and a wait until the screen is at rest.
    GroupSettingViewController* openSetting(ScreenDriver& ui, qint64 groupId)
    {
        ui = demo.openTabs();
        if (!ui.waitForText(QStringLiteral("我的群组"))) return nullptr;
        auto* setting = new GroupSettingViewController();
        setting->setGroupInfoBO(demo.svc().curUserGroupDict()->value(groupId));
        setting->setHidesBottomBarWhenPushed(true);
        nav()->pushViewController(setting, false);
        return waitTop<GroupSettingViewController>();
    }

    // The row of the member list showing `name`.
    NSIndexPath rowOf(GroupMemberTableController* list, const QString& name) const
    {
        // Looks through the sections in display order and compares the name as the row shows it,
        // so a remark or card name has to be passed where one replaces the nick name. The first
        // match wins.
        for (int s = 0; s < list->indexArray().size(); ++s) {
            const auto members = list->memberSectionDict().value(list->indexArray().at(s));
            for (int r = 0; r < members.size(); ++r) {
                if (GroupMemberTableController::shownName(*members.at(r)) == name) return NSIndexPath::indexPathForRow(r, s);
            }
        }
        // Row and section are both -1 for a name not in the list. The tests use this as the sign
        // that a member is gone, by waiting for a negative row; such a path must not be used to
        // index the sections.
        return NSIndexPath::indexPathForRow(-1, -1);
    }
    // Null when the name is not listed.
    MemberTableCell* cellOf(GroupMemberTableController* list, const QString& name) const
    {
        const NSIndexPath ip = rowOf(list, name);
        if (ip.row < 0) return nullptr;
        // A table view has cells for the rows in view, so a row further down must be scrolled in
        // before its cell can be asked for. The middle position keeps it clear of the edges, where
        // a tap or swipe could miss. Fetch the cell again after any further scroll or reload
        // instead of keeping the pointer.
        list->tableView()->scrollToRowAtIndexPath(ip, UITableViewScrollPosition::Middle, false);
        return qobject_cast<MemberTableCell*>(list->tableView()->cellForRowAtIndexPath(ip));
    }
    // Reads the role from the session's store and not from the list on screen, so a test can tell
    // whether a change reached the data. 0 stands for a missing group, member or role, and is none
    // of the roles the tests expect.
    qint64 roleInStore(qint64 groupId, qint64 userId) const
    {
        const GroupInfoPtr g = demo.svc().curUserGroupDict()->value(groupId);
        const GroupUserInfoPtr m = g && g->groupMemberDict ? g->groupMemberDict->value(userId) : nullptr;
        return m ? m->groupUserRole.value_or(0) : 0;
    }

    // Taps the right bar item of the screen on top.
    bool tapRightItem(ScreenDriver& ui)
    {
        // Each lookup depends on the one before it, so a screen without a right item, or an item
        // the bar does not show, ends in false rather than in a crash. A test that expects no item
        // asks the navigation item directly instead.
        UIViewController* top = nav()->topViewController();
        UIBarButtonItem* item = top ? top->navigationItem()->rightBarButtonItem() : nullptr;
        QWidget* button = item ? nav()->navigationBar()->shownWidgetFor(item) : nullptr;
        return button && ui.tap(button);
    }
    // Taps a member of the list and waits for its person screen.
    UIViewController* openMember(ScreenDriver& ui, GroupMemberTableController* list, const QString& name)
    {
        MemberTableCell* cell = cellOf(list, name);
        if (!cell || !ui.tap(cell)) return nullptr;
        // Waits for any screen other than the list, since the type of the person screen is of no
        // concern to the callers. The caller gets it as a plain view controller and pops it
        // itself.
        if (!TestSupport::waitFor([&] { return nav()->topViewController() != list && !nav()->isInTransition(); })) return nullptr;
        return nav()->topViewController();
    }
    bool confirmAlert(ScreenDriver& ui, const QString& message)
    {
        // Waiting for the message to go is part of the step: while the alert is still up, the next
        // tap would meet it instead of the screen beneath. Alerts are closed with "确定", whereas
        // the editors and pickers in these tests are left with "确认".
        return ui.waitForText(message) && ui.tapText(QStringLiteral("确定")) && ui.waitForTextGone(message);
    }

    QString albumPicture(int w, int h)
    {
        // The size is part of the file name, so one picture per size is drawn and later calls
        // return the file already there. At 1200 by 900 the inner rectangle starts at 300, 225 and
        // measures 600 by 450.
        const QString path = dir.filePath(QStringLiteral("album_%1x%2.png").arg(w).arg(h));
        if (!QFile::exists(path)) {
            QImage image(w, h, QImage::Format_RGB32);
            image.fill(QColor(0x3c, 0x9d, 0x8f));
            // The painter is a temporary that ends with this statement, so painting is finished
            // before the image is saved.
            QPainter(&image).fillRect(QRect(w / 4, h / 4, w / 2, h / 2), QColor(0xf6, 0xd3, 0x65));
            image.save(path);
        }
        return path;
    }

private slots:
    void initTestCase()
    {
        // Checked first because the pictures for the portrait tests are written here; without a
        // folder those tests would fail later and less clearly.
        QVERIFY(dir.isValid());
        QVERIFY(demo.start());
    }
    // Qt Test calls this before each data row too. The tests rely on a fresh world: they rename,
    // promote and remove, and some compare request counts with fixed numbers such as 0 or 2.
    void init() { QVERIFY(demo.resetWorld()); }
    void cleanup()
    {
        // Runs after a failed test as well, so a test that stopped halfway does not leave its
        // window to the next one.
        demo.closeWindow();
        // The album provider is a static setting of the picker. Without this the picture chosen by
        // one portrait test would still be served in the tests after it.
        MediaPicker::resetSettings();
    }

    // ---- the rules ----

    // Sections by the user's own role, fixed order, empty ones hidden, the store's order kept.
    void groupSections_data()
    {
        QTest::addColumn<QList<int>>("roles");   // the user's role in groups 1.., 0: not listed
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("created");
        QTest::addColumn<QStringList>("managed");
        QTest::addColumn<QStringList>("joined");
        QTest::newRow("none") << QList<int>{} << QStringList{} << QStringList{} << QStringList{} << QStringList{};
        // Positions are group ids less one: {3, 1, 2, 1} makes the user a member of group 1, owner
        // of 2, manager of 3 and owner of 4. Hence groups 2 and 4 are created, 3 is managed and 1
        // is joined.
        QTest::newRow("all three") << QList<int>{3, 1, 2, 1} << QStringList{"我创建的", "我管理的", "我加入的"}
                                   << QStringList{"群2", "群4"} << QStringList{"群3"} << QStringList{"群1"};
        // Anything that is neither owner nor manager counts as joined. Group 2 does not list the
        // user at all and group 3 gives the unknown role 7, yet both stay visible in "我加入的"
        // instead of dropping out of the list.
        QTest::newRow("joined only") << QList<int>{3, 0, 7} << QStringList{"我加入的"} << QStringList{} << QStringList{}
                                     << QStringList{"群1", "群2", "群3"};
        QTest::newRow("created and joined") << QList<int>{1, 3} << QStringList{"我创建的", "我加入的"} << QStringList{"群1"}
                                            << QStringList{} << QStringList{"群2"};
    }
    void groupSections()
    {
        QFETCH(QList<int>, roles);
        QFETCH(QStringList, titles);
        const qint64 me = 10001;
        WholeUserInfoService::GroupDict groups;
        for (int i = 0; i < roles.size(); ++i) {
            // Every group starts with somebody else as its owner. If the user is the owner the
            // list is replaced, so a group has one owner; for role 0 the user is left out and the
            // stranger stays alone.
            QList<GroupUserInfoPtr> members{member(20001, QStringLiteral("他"), 1)};
            if (roles.at(i) == 1) members = {member(me, QStringLiteral("我"), 1)};
            else if (roles.at(i) != 0) members << member(me, QStringLiteral("我"), roles.at(i));
            groups.insert(i + 1, groupWith(i + 1, members));
        }
        // Created by the user, but listed as a member: "我加入的".
        if (roles == QList<int>{3, 0, 7}) groups.value(1)->crtUserId = me;
        QStringList index;
        GroupTableViewController::SectionDict sections;
        GroupTableViewController::buildSections(groups, me, index, sections);
        QCOMPARE(index, titles);
        // The dictionary holds all three sections even when they are empty, also for a user
        // without groups. Hiding an empty section is done by leaving its title out of the index,
        // so code that goes through the sections must follow the index.
        QCOMPARE(sections.size(), 3);
        QTEST(namesOf(sections.value(GroupTableViewController::kCreatedSection)), "created");
        QTEST(namesOf(sections.value(GroupTableViewController::kManagedSection)), "managed");
        QTEST(namesOf(sections.value(GroupTableViewController::kJoinedSection)), "joined");
    }

    // Owner first, then managers; plain members by their nick name's letter, "#" before "A".
    void memberSections_data()
    {
        // The shape picks the member list built in the test: 0 is a group with its owner alone, 1
        // the mixed group. Keys are what the sections are stored under, titles are what the reader
        // sees with the count added.
        QTest::addColumn<int>("shape");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("owner only") << 0 << QStringList{"managers"} << QStringList{"群主、管理员(1人)"};
        // The three managers are ids 60, 50 and 40. "#" takes "3号床", the empty nick name and the
        // missing one. "A" takes "alice" and "阿伟", so letter case is ignored and Chinese names go
        // by the first letter of their pinyin, as "赵" does under "Z". Letters nobody has get no
        // section.
        QTest::newRow("mixed") << 1 << QStringList{"managers", "#", "A", "B", "Z"}
                               << QStringList{"群主、管理员(3人)", "#(3人)", "A(2人)", "B(1人)", "Z(1人)"};
    }
    void memberSections()
    {
        QFETCH(int, shape);
        // The owner has a higher id than the manager on purpose. A section that merely followed
        // the ids would put 50 before 60, and the check for the owner in the first place would
        // catch it.
        QList<GroupUserInfoPtr> members{member(50, QStringLiteral("小管"), 2), member(60, QStringLiteral("群主"), 1)};
        if (shape == 0) members = {member(60, QStringLiteral("群主"), 1)};
        else {
            members << member(70, QStringLiteral("Bob"), 3) << member(71, QStringLiteral("alice"), 3)
                    << member(72, QStringLiteral("阿伟"), 3) << member(73, QStringLiteral("3号床"), 3)
                    << member(74, QString(), 3) << member(75, std::nullopt, 3) << member(76, QStringLiteral("赵"), 3)
                    << member(40, QStringLiteral("二管"), 2);
            members.last()->groupUserDesc = QStringLiteral("Alpha");   // a card name never files a member
        }
        QStringList keys, titles;
        GroupMemberTableController::SectionDict sections;
        GroupMemberTableController::buildSections(*groupWith(1, members), keys, titles, sections);
        QTEST(keys, "keys");
        QTEST(titles, "titles");
        // Id 60 has to come first although the mixed shape also has managers 40 and 50. The swipe
        // rule below depends on this place.
        QCOMPARE(sections.value(QStringLiteral("managers")).first()->userId.value_or(0), 60);
        if (shape == 1) {
            QCOMPARE(sections.value(QStringLiteral("A")).size(), 2);
            QCOMPARE(sections.value(QStringLiteral("#")).size(), 3);
        }
        // An empty string is no letter, and "3a" fails although a letter follows the digit, since
        // it is the start that decides where a member is filed.
        QVERIFY(!GroupMemberTableController::matchLetter(QString()));
        QVERIFY(GroupMemberTableController::matchLetter(QStringLiteral("q")));
        QVERIFY(!GroupMemberTableController::matchLetter(QStringLiteral("3a")));
    }

    // Who may swipe which row: the viewer's role against the row.
    void swipeRights_data()
    {
        // The rule sees just the viewer's role and the place of the row, not the member. It holds
        // because the sections put owner and managers into section 0 with the owner at row 0; a
        // change to that order has to change this rule with it.
        QTest::addColumn<qint64>("myRole");
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("swipes");
        QTest::newRow("owner, own row") << qint64(1) << 0 << 0 << false;
        // The owner may swipe a manager although both are in section 0; it is row 0, the owner's
        // own, that is kept from swiping.
        QTest::newRow("owner, a manager") << qint64(1) << 0 << 1 << true;
        QTest::newRow("owner, a member") << qint64(1) << 2 << 0 << true;
        QTest::newRow("manager, the owner") << qint64(2) << 0 << 0 << false;
        QTest::newRow("manager, a manager") << qint64(2) << 0 << 2 << false;
        // A manager's right begins at section 1, where the plain members are. The row number plays
        // no part there.
        QTest::newRow("manager, a member") << qint64(2) << 1 << 3 << true;
        QTest::newRow("member, a member") << qint64(3) << 1 << 0 << false;
        QTest::newRow("member, a manager") << qint64(3) << 0 << 1 << false;
    }
    void swipeRights()
    {
        QFETCH(qint64, myRole);
        QFETCH(int, section);
        QFETCH(int, row);
        QTEST(GroupMemberTableController::canSwipe(myRole, NSIndexPath::indexPathForRow(row, section)), "swipes");
    }

    // The "Menu" item and its sheet for each viewer and target.
    void sheets_data()
    {
        // Here the rule takes two roles, as the person screen is opened for one member. Viewer and
        // target together decide whether the item appears and what its sheet holds.
        QTest::addColumn<qint64>("myRole");
        QTest::addColumn<qint64>("target");
        QTest::addColumn<bool>("menu");
        QTest::addColumn<QStringList>("actions");
        // "取消" stands first in each sheet. The middle entry depends on the target: a manager can
        // be revoked, a plain member promoted, and both can be removed.
        QTest::newRow("owner on a manager") << qint64(1) << qint64(2) << true << QStringList{"取消", "撤销管理员", "删除成员"};
        QTest::newRow("owner on a member") << qint64(1) << qint64(3) << true << QStringList{"取消", "提升管理员", "删除成员"};
        // A manager may remove a plain member but not change a role, so the promotion entry is
        // missing from the sheet.
        QTest::newRow("manager on a member") << qint64(2) << qint64(3) << true << QStringList{"取消", "删除成员"};
        QTest::newRow("manager on the owner") << qint64(2) << qint64(1) << false << QStringList{};
        QTest::newRow("manager on a manager") << qint64(2) << qint64(2) << false << QStringList{};
        QTest::newRow("member on a member") << qint64(3) << qint64(3) << false << QStringList{};
    }
    void sheets()
    {
        QFETCH(qint64, myRole);
        QFETCH(qint64, target);
        // The two calls have to agree: where no menu is offered the list of actions is empty too,
        // so a sheet without a purpose cannot come up.
        QTEST(GroupMemberTableController::offersMenu(myRole, target), "menu");
        QTEST(GroupMemberTableController::sheetActions(myRole, target), "actions");
    }

    // The first gap of the creation form, in the order name, type, tags.
    void createValidation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("type");
        QTest::addColumn<int>("tags");
        QTest::addColumn<QString>("alert");
        QTest::newRow("untouched") << "" << false << 0 << "请设置群组名称";
        // Type and tags are there and still the name is asked for, which shows that the checks
        // stop at the first gap instead of collecting them.
        QTest::newRow("no name") << "" << true << 2 << "请设置群组名称";
        QTest::newRow("no type") << "读书会" << false << 1 << "请设置群组类型";
        QTest::newRow("no tag") << "读书会" << true << 0 << "请至少选择一个群组标签";
        QTest::newRow("complete") << "读书会" << true << 1 << "";
    }
    void createValidation()
    {
        QFETCH(QString, name);
        QFETCH(bool, type);
        QFETCH(int, tags);
        QList<EnumInfoBO> chosen;
        for (int i = 0; i < tags; ++i) chosen << tag(i + 1, QStringLiteral("标签"));
        // The type is an optional, so "not chosen" is a state of its own and needs no special key.
        // The tag helper supplies the value for the rows that have one.
        QTEST(CreateGroupController::validate(name, type ? std::optional<EnumInfoBO>(tag(2, QStringLiteral("社团群")))
                                                         : std::nullopt,
                                              chosen),
              "alert");
    }

    // The record sent on creation: creator, name, type, and the introduction only once confirmed.
    void createRecord_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("intro");
        // This row and the next carry the same text and differ in the flag alone. An introduction
        // never confirmed must be absent from the record, one confirmed as empty must be sent as
        // an empty text.
        QTest::newRow("never confirmed") << false << "";
        QTest::newRow("confirmed empty") << true << "";
        QTest::newRow("confirmed") << true << "一起读书";
    }
    void createRecord()
    {
        QFETCH(bool, confirmed);
        QFETCH(QString, intro);
        EnumInfoBO type = tag(3, QStringLiteral("兴趣群"));
        const QJsonObject json = CreateGroupController::groupRecord(10001, QStringLiteral("读书会"), type,
                                                                    confirmed ? std::optional<QString>(intro) : std::nullopt)
                                     .toJsonObject();
        // The whole set of keys is compared, so an extra field in the record fails the test as
        // well as a missing one. Both lists are sorted because "groupDesc" is appended last but
        // belongs before "groupName".
        QStringList keys{"crtUserId", "groupName", "groupType"};
        if (confirmed) keys << "groupDesc";
        keys.sort();
        QStringList got = json.keys();
        got.sort();
        QCOMPARE(got, keys);
        QCOMPARE(json.value("crtUserId").toInteger(), 10001);
        QCOMPARE(json.value("groupType").toInteger(), 3);
        if (confirmed) QCOMPARE(json.value("groupDesc").toString(), intro);
        // The keys go out in the order given: 7, 2, 5 stays as it is. Ordering the tags is left to
        // the picker, whose result the creation test checks.
        QCOMPARE(CreateGroupController::tagList({tag(7, "a"), tag(2, "b"), tag(5, "c")}), (QList<qint64>{7, 2, 5}));
    }

    // The editor's tags from the stored keys: empty pieces and unknown keys are skipped.
    void editorTags_data()
    {
        QTest::addColumn<QString>("groupTagsId");
        QTest::addColumn<QList<qint64>>("keys");
        QTest::newRow("in order") << "8,2,5" << QList<qint64>{8, 2, 5};
        // Splitting "99,,3," gives "99", an empty piece, "3" and another empty piece. No tag has
        // the key 99 and the empty pieces are dropped, which leaves 3.
        QTest::newRow("unknown and empty pieces") << "99,,3," << QList<qint64>{3};
        QTest::newRow("empty") << "" << QList<qint64>{};
    }
    void editorTags()
    {
        QFETCH(QString, groupTagsId);
        BaseGroupInfo group;
        group.groupTagsId = groupTagsId;
        QList<qint64> keys;
        // Just the keys are compared, and in sequence, so the first row also proves that the
        // stored order 8, 2, 5 is not sorted.
        for (const EnumInfoBO& e : GroupSettingViewController::tagsOf(group)) keys << e.enumKey;
        QTEST(keys, "keys");
    }

    // The introduction's label on a 375-point screen: one line for a short text, the text's own
    // height for one that wraps.
    void introHeight_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("short") << "周末一起打球" << false;
        QTest::newRow("prompt") << GroupIntroRowCell::kPrompt << false;
        // One character repeated 30 times offers no space to break at, so wrapping has to work
        // between the characters themselves.
        QTest::newRow("30 characters") << QString(30, QChar(0x8bfb)) << true;
    }
    void introHeight()
    {
        QFETCH(QString, text);
        // The label gets the screen's width less the insets on both sides, the same constants the
        // cell uses, so the test follows a change of the layout.
        const int width = 375 - GroupIntroRowCell::kSide - GroupIntroRowCell::kRightInset;
        const auto one = GroupIntroRowCell::measure(QStringLiteral("y"), width);
        const auto measured = GroupIntroRowCell::measure(text, width);
        QTEST(measured.wraps, "wraps");
        // One line of Chinese is a little taller than the Latin "y", never two lines high.
        const auto single = GroupIntroRowCell::measure(text, 100000);
        QVERIFY(!single.wraps && single.height >= one.height && single.height < 2 * one.height);
        // Two lines may come out slightly less than twice one line, so two units of slack are
        // allowed. A short text must match its single line exactly.
        if (measured.wraps) QVERIFY(measured.height >= 2 * single.height - 2);
        else QCOMPARE(measured.height, single.height);
    }

    // The introduction row is as high as its label lays the text out, in any script: every
    // line of a long introduction shows under the title.
    void introShowsEveryLine_data() { TextLook::addWrappedTextRows(); }
    void introShowsEveryLine()
    {
        QFETCH(QString, text);
        GroupIntroRowCell cell(text);
        // The cell gets the height the table would ask for, before it is shown. If the height were
        // worked out for other text metrics than the label's, the last line would be cut, and that
        // is what the check below looks for.
        cell.resize(375, int(GroupIntroRowCell::rowHeight(text, 375, 44)));
        cell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cell));
        // Retried, because the label may take its final layout some time after the window is
        // exposed.
        QTRY_COMPARE(TextLook::allLinesFault(cell.textLabel, &cell), QString());
    }

    // The shrink factor of an upload comes from the size of its JPEG bytes.
    void shrinkFactor_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<int>("factor");
        // The rows sit on both sides of a step. They fit whole thousands of bytes divided by 4000
        // and rounded up: 4,000,999 counts as 4000 and gives 1, 4,001,000 counts as 4001 and gives
        // 2, and 8,001,000 counts as 8001 and gives 3.
        QTest::newRow("4,000,999") << qint64(4000999) << 1;
        QTest::newRow("4,001,000") << qint64(4001000) << 2;
        QTest::newRow("8,000,999") << qint64(8000999) << 2;
        QTest::newRow("8,001,000") << qint64(8001000) << 3;
    }
    void shrinkFactor()
    {
        QFETCH(qint64, bytes);
        QTEST(ImagePipeline::shrinkFactor(bytes, ImagePipeline::kPictureShrinkStep), "factor");
    }

    // A picture whose JPEG bytes pass the threshold is sent redrawn smaller, as JPEG.
    void shrinkRoundTrip()
    {
        // Random pixels hardly compress as JPEG, so the picture passes the threshold at a moderate
        // size. The seed is fixed, so each run encodes the same picture.
        QImage noise(3000, 3000, QImage::Format_RGB32);
        QRandomGenerator rng(7);
        for (int y = 0; y < noise.height(); ++y) {
            auto* line = reinterpret_cast<quint32*>(noise.scanLine(y));
            // The pixels are written straight into the scan line, which works because this format
            // takes 32 bits a pixel. Its top byte has to be 0xff, so the random number fills the
            // lower 24 bits alone.
            for (int x = 0; x < noise.width(); ++x) line[x] = 0xff000000u | (rng.generate() & 0xffffffu);
        }
        const QByteArray plain = ImagePipeline::jpegData(noise, ImagePipeline::kDefaultQuality);
        // A precondition of the test: below 4,001,000 bytes the factor would be 1 and the rest
        // would pass without any shrinking. The size is printed if the encoder ever does better.
        QVERIFY2(plain.size() >= 4001000, qPrintable(QString::number(plain.size())));
        // The factor is taken from the bytes at full size and then divides the sides: a factor of
        // 2 would send 1500 by 1500, a factor of 3 would send 1000 by 1000.
        const int k = ImagePipeline::shrinkFactor(plain.size(), ImagePipeline::kPictureShrinkStep);
        const QByteArray sent = ImagePipeline::uploadData(noise, ImagePipeline::kDefaultQuality, ImagePipeline::kPictureShrinkStep);
        QBuffer buffer;
        buffer.setData(sent);
        // Format and size are read from the bytes themselves, as a buffer has no file name to go
        // by.
        QImageReader reader(&buffer);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), QSize(3000 / k, 3000 / k));
    }

    // ---- the group list ----

    // "我的群组": the three sections of the demo student, a group opens its screen through the
    // router, the menu and the search bar.
    void groupList()
    {
        ScreenDriver ui;
        GroupTableViewController* list = openGroupList(ui);
        QVERIFY(list);
        QCOMPARE(list->title(), QStringLiteral("群组"));
        QCOMPARE(list->indexCharArray(), (QStringList{"我创建的", "我管理的", "我加入的"}));
        QCOMPARE(namesOf(list->groupSectionDict().value(GroupTableViewController::kCreatedSection)),
                 (QStringList{"编程兴趣小组", "算法竞赛小组"}));
        // The index checked above is the controller's data; this loop checks that titles and
        // groups also reach the screen.
        for (const QString& text : {"我创建的", "我管理的", "我加入的", "编程兴趣小组", "算法竞赛小组", "校篮球队", "软件2301班级群"}) {
            QVERIFY2(ui.waitForText(text), qPrintable(text));
        }
        QVERIFY(demo.tabs->tabBar()->isHidden() || !demo.tabs->tabBar()->isVisible());
        ui.screenshot(QStringLiteral("group_list"));

        // Each kind of group screen.
        const QList<QPair<QString, QString>> screens{{"编程兴趣小组", "MyGroupInfoViewController"},
                                                     {"校篮球队", "ManagedGroupInfoController"},
                                                     {"软件2301班级群", "MemberGroupInfoController"}};
        // The class is compared by its name from the meta object, which spares the test the
        // headers of the three screens and names the wrong class when it fails. As the expected
        // type is not known at compile time, the wait is for any screen but the list.
        for (const auto& [name, screen] : screens) {
            QVERIFY(ui.tapText(name));
            QVERIFY(TestSupport::waitFor([&] { return nav()->topViewController() != list && !nav()->isInTransition(); }));
            QCOMPARE(QString::fromLatin1(nav()->topViewController()->metaObject()->className()), screen);
            nav()->popViewControllerAnimated(false);
            // The list must be at rest again before the next round taps one of its rows.
            QVERIFY(topIs(list));
        }

        // The menu: white, two entries in "#353535", below the menu button.
        QVERIFY(tapRightItem(ui));
        QVERIFY(TestSupport::waitFor([] { return UIPopupMenu::current() != nullptr; }));
        UIPopupMenu* menu = UIPopupMenu::current();
        QCOMPARE(menu->tintColor(), QColor(Qt::white));
        QCOMPARE(menu->items().size(), 2);
        QCOMPARE(menu->items().at(0).title, QStringLiteral("创建群"));
        QCOMPARE(menu->items().at(1).title, QStringLiteral("查找群"));
        QCOMPARE(menu->items().at(1).titleColor, QColor(0x35, 0x35, 0x35));
        // The lower edge of the button is mapped into the navigation view, so that it can be
        // compared with the arrow's tip. The tip may touch the edge but not lie above it, or the
        // menu would cover its own button.
        QWidget* button = nav()->navigationBar()->shownWidgetFor(list->menuItem());
        QVERIFY(menu->arrowTip().y() >= button->mapTo(nav()->view(), QPoint(0, button->height())).y());
        ui.screenshot(QStringLiteral("group_list_menu"));
        // Chosen by its index, 1 being "查找群" as checked above.
        menu->chooseItem(1);
        auto* find = waitTop<SearchFriendViewController>();
        // The search screen is shared with the search for friends, so its type alone does not
        // prove the right entry was taken; it also has to open on groups.
        QVERIFY(find && find->firstShowGroup());
        nav()->popViewControllerAnimated(false);
        QVERIFY(topIs(list));

        // The search bar takes no input: the group number search, without the navigation bar.
        QVERIFY(ui.tap(list->searchBar()));
        QVERIFY(waitTop<SearchGroupResultWithBarViewController>());
        // Whether the bar is hidden is a state of the navigation controller and not of one screen.
        // The search hides it, so leaving has to bring it back, otherwise the list would be left
        // without its title and menu.
        QVERIFY(nav()->isNavigationBarHidden());
        QVERIFY(ui.tapText(QStringLiteral("取消")));
        QVERIFY(topIs(list));
        QVERIFY(!nav()->isNavigationBarHidden());
    }

    // A group removed elsewhere leaves the list; its section goes when it empties.
    void groupListFollowsTheStore()
    {
        ScreenDriver ui;
        GroupTableViewController* list = openGroupList(ui);
        QVERIFY(list);
        // Set by both callbacks, so a refused deletion ends the wait as well and shows up in the
        // check of the sections instead of as a timeout.
        bool done = false;
        demo.svc().deleteGroup(kGmManagedGroup, [&] { done = true; }, [&](qint64, const QString&) { done = true; });
        QVERIFY(TestSupport::waitFor([&] { return done; }));
        // The test calls the service and never touches the list. The list has to notice the change
        // in the store by itself, and since the student manages this one group alone, the whole
        // section goes with it.
        QVERIFY(TestSupport::waitFor([&] { return list->indexCharArray() == QStringList({"我创建的", "我加入的"}); }));
        QVERIFY(ui.waitForTextGone(QStringLiteral("校篮球队")));
        QVERIFY(!ui.hasText(QStringLiteral("我管理的")));
    }

    // ---- creating a group ----

    // The form from the menu: the checks in order, the editors and pickers, the tag limit, then
    // the group under "我创建的" and the request as sent.
    void createGroupRoad()
    {
        ScreenDriver ui;
        GroupTableViewController* list = openGroupList(ui);
        QVERIFY(list);
        QVERIFY(tapRightItem(ui));
        QVERIFY(TestSupport::waitFor([] { return UIPopupMenu::current() != nullptr; }));
        UIPopupMenu::current()->chooseItem(0);
        auto* form = waitTop<CreateGroupController>();
        QVERIFY(form);
        QCOMPARE(form->title(), QStringLiteral("创建群"));
        QVERIFY(ui.waitForText(GroupIntroRowCell::kPrompt));
        QVERIFY(ui.hasText(QStringLiteral("未设置")));
        ui.screenshot(QStringLiteral("group_create_empty"));
        // Tapped on the untouched form, and again after each value is filled in. Each alert names
        // the next gap, so the form is led through the same order as the table of the creation
        // checks.
        QVERIFY(ui.tapText(QStringLiteral("创建")));
        QVERIFY(confirmAlert(ui, QStringLiteral("请设置群组名称")));

        // The name.
        QVERIFY(ui.tapText(QStringLiteral("群名称")));
        auto* nameEditor = waitTop<TextEditViewController>();
        QVERIFY(nameEditor);
        QCOMPARE(nameEditor->editTextField()->text(), QString());
        ui.typeInto(nameEditor->editTextField(), QStringLiteral("周末读书会"));
        QVERIFY(ui.tapText(QStringLiteral("确认")));
        QVERIFY(topIs(form));
        QVERIFY(ui.waitForText(QStringLiteral("周末读书会")));
        QVERIFY(ui.tapText(QStringLiteral("创建")));
        QVERIFY(confirmAlert(ui, QStringLiteral("请设置群组类型")));

        // The type.
        QVERIFY(ui.tapText(QStringLiteral("群分类")));
        auto* types = waitTop<SelectGroupTypeController>();
        QVERIFY(types);
        QCOMPARE(types->title(), QStringLiteral("选择类型"));
        QVERIFY(types->groupTypeArray().size() >= 3);
        // Type and tags are taken from what the pickers loaded rather than written out here, so
        // the test compares keys without fixing the server's lists. The size check before this
        // guards the index.
        const EnumInfoBO chosenType = types->groupTypeArray().at(2);
        ui.screenshot(QStringLiteral("group_type_picker"));
        QVERIFY(ui.tapText(chosenType.enumValue));
        QVERIFY(topIs(form));
        QVERIFY(ui.waitForText(chosenType.enumValue));
        QVERIFY(ui.tapText(QStringLiteral("创建")));
        QVERIFY(confirmAlert(ui, QStringLiteral("请至少选择一个群组标签")));

        // The tags: the third, first and fifth; a fourth is refused; they come back in order.
        QVERIFY(ui.tapText(QStringLiteral("群标签")));
        auto* tags = waitTop<SelectGroupTagController>();
        QVERIFY(tags);
        QCOMPARE(tags->title(), QStringLiteral("选择标签"));
        const QList<EnumInfoBO> all = tags->groupTagArray();
        QVERIFY(all.size() > 3);
        // The rows are tapped out of order, 2, 0, 4, so that the order of the result below can
        // come from the picker alone.
        for (int row : {2, 0, 4}) QVERIFY(ui.tapText(all.at(row).enumValue));
        QVERIFY(ui.tapText(all.at(1).enumValue));
        QVERIFY(ui.waitForText(QStringLiteral("群组标签最多可选择3个")));
        ui.screenshot(QStringLiteral("group_tag_limit"));
        QVERIFY(confirmAlert(ui, QStringLiteral("群组标签最多可选择3个")));
        // The refused tap must neither add a fourth tag nor push out one of the three already
        // chosen.
        QCOMPARE(tags->chosenTags().size(), 3);
        QCOMPARE(tags->selectDict().value(1), 0);
        QVERIFY(ui.tapText(QStringLiteral("确认")));
        QVERIFY(topIs(form));
        QCOMPARE(form->groupTagArray().size(), 3);
        // Tags come back by their row in the picker and not by the order of the taps: 2, 0, 4
        // returns as 0, 2, 4.
        QCOMPARE(form->groupTagArray().at(0).enumKey, all.at(0).enumKey);
        QCOMPARE(form->groupTagArray().at(1).enumKey, all.at(2).enumKey);
        QCOMPARE(form->groupTagArray().at(2).enumKey, all.at(4).enumKey);
        auto* tagRow = qobject_cast<GroupTagRowCell*>(form->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0)));
        QVERIFY(tagRow);
        QCOMPARE(tagRow->tagLabels.size(), 3);
        // QRect::right() is the last pixel inside, one less than the real edge, hence the added 1.
        // The last label has to end 32 short of the row's width.
        QCOMPARE(tagRow->tagLabels.last()->geometry().right() + 1, tagRow->width() - 32);
        // The free space between two labels, again corrected by 1: a label at 200 with a width of
        // 40 has a right() of 239, and the next one at 248 gives 248 - 239 - 1 = 8.
        QCOMPARE(tagRow->tagLabels.at(1)->x() - tagRow->tagLabels.at(0)->geometry().right() - 1, 8);

        // The introduction wraps inside its row.
        QVERIFY(ui.tapText(GroupIntroRowCell::kPrompt));
        auto* introEditor = waitTop<MultiTextEditViewController>();
        QVERIFY(introEditor);
        introEditor->editTextView()->setPlainText(QStringLiteral("每周六下午在图书馆三楼读书交流，欢迎所有喜欢阅读的同学参加"));
        QVERIFY(ui.tapText(QStringLiteral("确认")));
        QVERIFY(topIs(form));
        auto* intro = qobject_cast<GroupIntroRowCell*>(form->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 1)));
        // Zero lines means no limit, as in UIKit. The label's lower edge is compared with the row
        // too, as an unlimited label in a row that is too low would still be cut off.
        QVERIFY(intro && intro->textLabel->numberOfLines() == 0 && intro->textLabel->geometry().bottom() < intro->height());
        ui.screenshot(QStringLiteral("group_create_filled"));

        QVERIFY(ui.tapText(QStringLiteral("创建")));
        QVERIFY(ui.waitForText(QStringLiteral("创建群组成功")));
        QVERIFY(topIs(list));
        const auto sent = demo.server.lastRequest(kGmCreatePath);
        QVERIFY(sent);
        // The group's fields are nested in "groupInfo", while the tags travel beside it in
        // "tagList" as bare keys.
        const QJsonObject group = sent->params.value("groupInfo").toObject();
        QCOMPARE(group.value("crtUserId").toInteger(), 10001);
        QCOMPARE(group.value("groupName").toString(), QStringLiteral("周末读书会"));
        QCOMPARE(group.value("groupType").toInteger(), chosenType.enumKey);
        QVERIFY(group.value("groupDesc").toString().startsWith(QStringLiteral("每周六")));
        const QJsonArray tagList = sent->params.value("tagList").toArray();
        QCOMPARE(tagList.size(), 3);
        QCOMPARE(tagList.at(0).toInteger(), all.at(0).enumKey);
        QCOMPARE(tagList.at(2).toInteger(), all.at(4).enumKey);
        // The success text and the return to the list do not promise that the list has rebuilt its
        // sections, so the new group is waited for.
        QVERIFY(TestSupport::waitFor([&] {
            return namesOf(list->groupSectionDict().value(GroupTableViewController::kCreatedSection))
                .contains(QStringLiteral("周末读书会"));
        }));
        QVERIFY(ui.waitForText(QStringLiteral("周末读书会")));
        ui.screenshot(QStringLiteral("group_list_created"));
    }

    // Whatever the server says, a failed creation reads one text and the form keeps its values.
    void createGroupFails()
    {
        // The refusal carries a text of its own, so the test can prove that this text is not what
        // the user gets to read.
        demo.server.setHandler(kGmCreatePath, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("群组数量已达上限")); });
        ScreenDriver ui = demo.openTabs();
        QVERIFY(ui.waitForText(QStringLiteral("我的群组")));
        auto* form = new CreateGroupController();
        form->setHidesBottomBarWhenPushed(true);
        nav()->pushViewController(form, false);
        QVERIFY(topIs(form));
        QVERIFY(ui.tapText(QStringLiteral("群名称")));
        auto* nameEditor = waitTop<TextEditViewController>();
        QVERIFY(nameEditor);
        ui.typeInto(nameEditor->editTextField(), QStringLiteral("篮球"));
        QVERIFY(ui.tapText(QStringLiteral("确认")));
        QVERIFY(topIs(form));
        QVERIFY(ui.tapText(QStringLiteral("群分类")));
        auto* types = waitTop<SelectGroupTypeController>();
        QVERIFY(types && ui.tapText(types->groupTypeArray().first().enumValue));
        QVERIFY(topIs(form));
        // Calls what the picker would call on the form, since the picker's own screen is already
        // covered by the creation test. The form needs at least one tag, or the checks would stop
        // it before a request is sent.
        form->doneSelectGroupTag({tag(1, QStringLiteral("学习"))});
        QVERIFY(ui.tapText(QStringLiteral("创建")));
        QVERIFY(ui.waitForText(CreateGroupController::kFailed));
        QVERIFY(!ui.hasText(QStringLiteral("群组数量已达上限")));
        // The message has to be gone before the form is examined, which also shows that a failure
        // does not close the form.
        QVERIFY(ui.waitForTextGone(CreateGroupController::kFailed));
        QCOMPARE(nav()->topViewController(), form);
        QCOMPARE(form->groupName(), QStringLiteral("篮球"));
        QCOMPARE(form->groupTagArray().size(), 1);
        // No introduction was ever confirmed, so the form holds none, and the request leaves the
        // field out instead of sending an empty text. This is the case "never confirmed" of the
        // record's table, seen in a real request.
        QVERIFY(!form->groupIntroduce());
        QCOMPARE(demo.server.lastRequest(kGmCreatePath)->params.value("groupInfo").toObject().contains("groupDesc"), false);
    }

    // ---- editing a group ----

    // The editor opens on the group; name, tags and portrait change the copy only until
    // "提交", which sends them all; then the store shows them.
    void editGroupRoad()
    {
        const QString file = albumPicture(1200, 900);
        // The provider stands in for the user's choice in the album. It returns the picture just
        // when one is asked for, so an editor that allowed several would get nothing and the wait
        // for the crop screen would fail.
        MediaPicker::setAlbumProvider([file](int max) { return max == 1 ? QStringList{file} : QStringList(); });
        ScreenDriver ui;
        GroupSettingViewController* editor = openSetting(ui, kGmManagedGroup);
        QVERIFY(editor);
        // The pointer is fetched once and read again both before and after "提交". The later checks
        // therefore also need the store to update this object in place instead of putting a new
        // one in the dictionary.
        const GroupInfoPtr stored = demo.svc().curUserGroupDict()->value(kGmManagedGroup);
        const QString oldFlag = stored->groupFlag.value_or(QString());
        QCOMPARE(editor->title(), QStringLiteral("编辑群资料"));
        QVERIFY(ui.waitForText(QStringLiteral("校篮球队")));
        QVERIFY(ui.hasText(QStringLiteral("更换头像")));
        // A stored group may have more tags than the three the picker allows; the editor shows
        // them all and does not trim them.
        QCOMPARE(editor->modifyTagArray().size(), 4);   // "2,5,8,1"
        ui.screenshot(QStringLiteral("group_edit_open"));

        // An emptied name is refused.
        QVERIFY(ui.tapText(QStringLiteral("群名称")));
        auto* nameEditor = waitTop<TextEditViewController>();
        // The name editor opens empty although the group has a name, so confirming it without
        // typing is what empties the name in the editor's copy.
        QVERIFY(nameEditor && nameEditor->editTextField()->text().isEmpty());
        QVERIFY(ui.tapText(QStringLiteral("确认")));
        QVERIFY(topIs(editor));
        QVERIFY(ui.tapText(QStringLiteral("提交")));
        QVERIFY(confirmAlert(ui, QStringLiteral("群组名称不能为空")));
        // The refusal comes from the screen itself: nothing has been sent to the server.
        QCOMPARE(demo.server.requestCount(kGmUpdatePath), 0);
        QVERIFY(ui.tapText(QStringLiteral("群名称")));
        nameEditor = waitTop<TextEditViewController>();
        QVERIFY(nameEditor);
        ui.typeInto(nameEditor->editTextField(), QStringLiteral("校篮球一队"));
        QVERIFY(ui.tapText(QStringLiteral("确认")));
        QVERIFY(topIs(editor));
        QCOMPARE(stored->groupName.value_or(QString()), QStringLiteral("校篮球队"));   // the store untouched

        // Tags: the picker opens with nothing chosen.
        QVERIFY(ui.tapText(QStringLiteral("群标签")));
        auto* tags = waitTop<SelectGroupTagController>();
        QVERIFY(tags && tags->chosenTags().isEmpty());
        const QList<EnumInfoBO> all = tags->groupTagArray();
        // Row 6 is tapped before row 3; the request and the store below must have row 3 first.
        QVERIFY(ui.tapText(all.at(6).enumValue));
        QVERIFY(ui.tapText(all.at(3).enumValue));
        QVERIFY(ui.tapText(QStringLiteral("确认")));
        QVERIFY(topIs(editor));

        // The portrait: album, crop from the centred square, upload.
        QVERIFY(ui.tapText(QStringLiteral("更换头像")));
        // The picture is chosen and loaded before the crop screen exists, so this wait gets a
        // limit of its own.
        QVERIFY(TestSupport::waitFor([&] { return editor->cropController() != nullptr; }, 10000));
        ImageCropViewController* crop = editor->cropController();
        QCOMPARE(crop->title(), QStringLiteral("图片剪裁"));
        QVERIFY(crop->keepingCropAspectRatio());
        // The largest square, centred: the picture is 1200 by 900, so the side is 900 and the left
        // edge (1200 - 900) / 2 = 150.
        QCOMPARE(crop->cropRect(), QRect(150, 0, 900, 900));
        QVERIFY(ui.waitForText(QStringLiteral("图片剪裁")));
        ui.screenshot(QStringLiteral("group_edit_crop"));
        QVERIFY(ui.tapText(QStringLiteral("完成")));
        QVERIFY(ui.waitForText(QStringLiteral("图片上传成功")));
        // Two things have to happen after the message: the copy takes the new portrait and the
        // crop screen goes away. Waiting for both keeps the tap on "提交" from hitting the crop
        // screen.
        QVERIFY(TestSupport::waitFor([&] {
            return editor->modifyInfo().groupFlag.value_or(QString()) != oldFlag && !editor->presentedViewController();
        }));
        const QString newFlag = editor->modifyInfo().groupFlag.value_or(QString());
        QVERIFY(newFlag.contains(QStringLiteral("static/uploads/")));
        const auto upload = demo.server.lastRequest(kGmUploadPath);
        QVERIFY(upload);
        QCOMPARE(upload->params.value("groupId").toInteger(), kGmManagedGroup);
        QCOMPARE(upload->files.size(), 1);
        // The album file is a PNG, so the type and the leading bytes ff d8, which open every JPEG,
        // show that the cropped picture was encoded anew before it was sent.
        QCOMPARE(upload->files.first().contentType, QStringLiteral("image/jpeg"));
        QVERIFY(upload->files.first().bytes.startsWith("\xff\xd8"));
        QCOMPARE(stored->groupFlag.value_or(QString()), oldFlag);   // not before "提交"
        ui.screenshot(QStringLiteral("group_edit_changed"));

        QVERIFY(ui.tapText(QStringLiteral("提交")));
        QVERIFY(ui.waitForText(QStringLiteral("修改群组信息成功")));
        QVERIFY(TestSupport::waitFor([&] { return nav()->topViewController() != editor && !nav()->isInTransition(); }));
        const auto sent = demo.server.lastRequest(kGmUpdatePath);
        QVERIFY(sent);
        QCOMPARE(sent->params.value("userId").toInteger(), 10001);
        const QJsonObject group = sent->params.value("groupInfo").toObject();
        QCOMPARE(group.value("groupId").toInteger(), kGmManagedGroup);
        QCOMPARE(group.value("groupName").toString(), QStringLiteral("校篮球一队"));
        QCOMPARE(group.value("groupFlag").toString(), newFlag);
        // The type was never touched in this test and is sent all the same, as the request carries
        // the whole edited copy and not just the changed fields.
        QCOMPARE(group.value("groupType").toInteger(), 4);
        const QJsonArray tagList = sent->params.value("tagList").toArray();
        QCOMPARE(tagList.size(), 2);
        QCOMPARE(tagList.at(0).toInteger(), all.at(3).enumKey);
        QCOMPARE(tagList.at(1).toInteger(), all.at(6).enumKey);
        QCOMPARE(stored->groupName.value_or(QString()), QStringLiteral("校篮球一队"));
        QCOMPARE(stored->groupFlag.value_or(QString()), newFlag);
        // The store keeps the tags as the comma-separated text that the editor reads back when it
        // opens, so the keys must be joined in the order they were sent.
        QCOMPARE(stored->groupTagsId.value_or(QString()),
                 QStringLiteral("%1,%2").arg(all.at(3).enumKey).arg(all.at(6).enumKey));
    }

    // A failed upload keeps the crop screen for another try; going back without "提交" leaves
    // the store's portrait as it was, even after an upload.
    void portraitUploadFailsThenBack()
    {
        const QString file = albumPicture(600, 800);
        MediaPicker::setAlbumProvider([file](int max) { return max == 1 ? QStringList{file} : QStringList(); });
        int calls = 0;
        demo.server.setHandler(kGmUploadPath, [&calls](const DevRequest&) {
            ++calls;
            return DevReply::failure(500, QStringLiteral("存储空间不足"));
        });
        ScreenDriver ui;
        GroupSettingViewController* editor = openSetting(ui, kGmOwnGroup);
        QVERIFY(editor);
        const GroupInfoPtr stored = demo.svc().curUserGroupDict()->value(kGmOwnGroup);
        // Kept as an optional, so that a portrait not set and one set to an empty text remain
        // different in the comparisons below.
        const auto oldFlag = stored->groupFlag;
        QVERIFY(ui.tapText(QStringLiteral("更换头像")));
        QVERIFY(TestSupport::waitFor([&] { return editor->cropController() != nullptr; }, 10000));
        ImageCropViewController* crop = editor->cropController();
        // The upright counterpart of the square in the test above: at 600 by 800 the side is 600
        // and the top edge (800 - 600) / 2 = 100.
        QCOMPARE(crop->cropRect(), QRect(0, 100, 600, 600));
        QVERIFY(ui.waitForText(QStringLiteral("完成")));
        QVERIFY(ui.tapText(QStringLiteral("完成")));
        QVERIFY(ui.waitForText(QStringLiteral("图片上传失败")));
        QVERIFY(!ui.hasText(QStringLiteral("存储空间不足")));
        QVERIFY(ui.waitForTextGone(QStringLiteral("图片上传失败")));
        // The same controller must still be there, not a new one, so the user's crop is kept for
        // the second try.
        QVERIFY(editor->cropController() == crop && ui.hasText(QStringLiteral("图片剪裁")));
        QCOMPARE(editor->modifyInfo().groupFlag, oldFlag);
        // Once more, now accepted by the server.
        ChatServiceRoutes::install(demo.server);
        QVERIFY(ui.tapText(QStringLiteral("完成")));
        QVERIFY(ui.waitForText(QStringLiteral("图片上传成功")));
        QVERIFY(TestSupport::waitFor([&] { return editor->modifyInfo().groupFlag != oldFlag && !editor->presentedViewController(); }));
        // The counter belongs to the failing handler, so 1 proves that the second upload reached
        // the regular one.
        QCOMPARE(calls, 1);
        nav()->popViewControllerAnimated(false);
        // The checks that follow expect nothing to happen, so anything still under way is given
        // time to finish first; without that they could pass too early.
        QVERIFY(TestSupport::settle());
        QCOMPARE(stored->groupFlag, oldFlag);
        QCOMPARE(demo.server.requestCount(kGmUpdatePath), 0);
    }

    // A failed upload shows "图片上传失败" once on the crop screen, also when the overlay over
    // it went before the failure came (it showed nothing then).
    void portraitFailureShownOnce_data() { HeldFailure::addRows(); }
    void portraitFailureShownOnce()
    {
        QFETCH(bool, overlayTakenAway);
        const QString file = albumPicture(600, 800);
        MediaPicker::setAlbumProvider([file](int max) { return max == 1 ? QStringList{file} : QStringList(); });
        // The server's text is the screen's own, so that the one text the user reads is watched.
        HeldFailure failing(demo.server, kGmUploadPath, QStringLiteral("图片上传失败"));
        ScreenDriver ui;
        GroupSettingViewController* editor = openSetting(ui, kGmOwnGroup);
        QVERIFY(editor);
        QVERIFY(ui.tapText(QStringLiteral("更换头像")));
        QVERIFY(TestSupport::waitFor([&] { return editor->cropController() != nullptr; }, 10000));
        ImageCropViewController* crop = editor->cropController();
        QVERIFY(ui.waitForText(QStringLiteral("完成")));
        QVERIFY(ui.tapText(QStringLiteral("完成")));
        // The helper watches the crop screen's view and gets the row's flag, which says whether
        // the overlay is removed before the failure arrives. In both cases the text has to appear
        // one time.
        QVERIFY(failing.shownOnce(crop->view(), overlayTakenAway));
        QVERIFY(editor->cropController() == crop && ui.hasText(QStringLiteral("图片剪裁")));
        ChatServiceRoutes::install(demo.server);
    }

    // The user leaves before the server has answered "提交": the answer still changes the store,
    // and nothing shows on the screen below.
    void submitReplyForAClosedEditor()
    {
        // The regular handler is kept and called by the replacement, so the update is really
        // carried out and the answer is a genuine one; just its delivery is held back.
        const DevServer::Handler update = demo.server.handler(kGmUpdatePath);
        QVERIFY(update);
        // The answer waits at its gate until the editor has gone, whatever the seed.
        const auto answer = std::make_shared<DevReplyGate>();
        demo.server.setHandler(kGmUpdatePath, [update, answer](const DevRequest& r) {
            DevReply reply = update(r);
            reply.gate = answer;
            return reply;
        });
        ScreenDriver ui;
        GroupSettingViewController* editor = openSetting(ui, kGmOwnGroup);
        QVERIFY(editor);
        QVERIFY(ui.tapText(QStringLiteral("群名称")));
        auto* nameEditor = waitTop<TextEditViewController>();
        QVERIFY(nameEditor);
        ui.typeInto(nameEditor->editTextField(), QStringLiteral("编程小组"));
        QVERIFY(ui.tapText(QStringLiteral("确认")));
        QVERIFY(topIs(editor));
        QVERIFY(ui.tapText(QStringLiteral("提交")));
        // No wait between the tap and the pop, and the gate opens after the pop. The other way
        // round the answer could still meet a living editor, and the test would no longer cover
        // the late reply.
        nav()->popViewControllerAnimated(false);
        answer->open();
        QVERIFY(TestSupport::waitFor([&] {
            return demo.svc().curUserGroupDict()->value(kGmOwnGroup)->groupName == QStringLiteral("编程小组");
        }));
        // Lets a late message or an extra pop show itself before the checks that expect neither.
        QVERIFY(TestSupport::settle());
        // Just the root of the contacts tab is left: the editor is gone, and its late answer has
        // not pushed or opened anything on the stack.
        QCOMPARE(nav()->viewControllers().size(), 1);
        QVERIFY(!ui.hasText(QStringLiteral("修改群组信息成功")));
    }

    // The server keeps group portraits to owners and managers.
    void portraitUploadRights_data()
    {
        QTest::addColumn<qint64>("groupId");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("owner") << kGmOwnGroup << true;
        QTest::newRow("manager") << kGmManagedGroup << true;
        QTest::newRow("member") << kGmMemberGroup << false;
    }
    void portraitUploadRights()
    {
        QFETCH(qint64, groupId);
        QFETCH(bool, accepted);
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        // 0 while waiting, 1 for accepted, 2 for refused. Both callbacks write to locals of this
        // function, so the wait for a non-zero value has to come before the end.
        int outcome = 0;
        QString path;
        // Calls the request directly with no screen open, so the answer depends on the server's
        // own check of the role and not on a button being hidden.
        IMHttpTool::uploadGroupPotrait(
            groupId, ImagePipeline::uploadData(picture),
            [&](const UploadPortraitResult& r) {
                path = r.path;
                outcome = 1;
            },
            [&](qint64, const QString&) { outcome = 2; });
        QVERIFY(TestSupport::waitFor([&] { return outcome != 0; }));
        QCOMPARE(outcome == 1, accepted);
        // The portrait comes back as a full address that starts with the server's own.
        if (accepted) QVERIFY(path.startsWith(demo.server.baseUrl()));
    }

    // ---- members and roles ----

    // The owner's list: sections, rows, the own row; promote, revoke and remove from the person
    // screen's sheet; remove by swipe after the confirmation.
    void ownerManagesMembers()
    {
        ScreenDriver ui;
        GroupMemberTableController* list = openMembers(ui, kGmTeamGroup);
        QVERIFY(list);
        QCOMPARE(list->title(), QStringLiteral("群成员"));
        QCOMPARE(list->myRole(), 1);
        // The counts add up to the group's eleven members: 2 + 1 + 2 + 2 + 1 + 1 + 2.
        QCOMPARE(list->indexDisplayArray(), (QStringList{"群主、管理员(2人)", "#(1人)", "A(2人)", "B(2人)", "C(1人)",
                                                         "E(1人)", "Z(2人)"}));
        QVERIFY(ui.waitForText(QStringLiteral("群主、管理员(2人)")));
        MemberTableCell* mine = cellOf(list, QStringLiteral("晓明"));
        QVERIFY(mine);
        QCOMPARE(rowOf(list, QStringLiteral("晓明")).section, 0);
        QCOMPARE(rowOf(list, QStringLiteral("晓明")).row, 0);
        QCOMPARE(mine->roleLabel->text(), QStringLiteral("群主"));
        QCOMPARE(mine->roleColor(), QColor(0xf4, 0xb8, 0x46));
        QVERIFY(mine->meLabel->isVisible() && mine->meLabel->text() == QStringLiteral("我"));
        // 林木: a friend's remark wins over the card name.
        MemberTableCell* lin = cellOf(list, QStringLiteral("表姐"));
        QVERIFY(lin);
        QCOMPARE(lin->roleLabel->text(), QStringLiteral("管理员"));
        QVERIFY(!lin->meLabel->isVisible());
        // 白露: a card name, filed under B by the nick name; 陈思远 without a phone.
        MemberTableCell* bai = cellOf(list, QStringLiteral("白露-大二"));
        QVERIFY(bai && !bai->roleLabelShown());
        QCOMPARE(bai->telLabel->text(), QStringLiteral("13612340021"));
        QCOMPARE(list->indexArray().at(rowOf(list, QStringLiteral("白露-大二")).section), QStringLiteral("B"));
        QCOMPARE(cellOf(list, QStringLiteral("陈思远"))->telLabel->text(), QStringLiteral("未填写联系方式"));
        // The cells asked for above have moved the table, so it goes back to the top for the
        // picture.
        list->tableView()->setContentOffset(QPointF(0, 0));
        // Objects given to deleteLater wait for the event loop. Sending those events now removes
        // widgets left over from the scrolling, so they cannot appear in the screenshot.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui.screenshot(QStringLiteral("group_members_owner"));

        // Promote 白露.
        UIViewController* person = openMember(ui, list, QStringLiteral("白露-大二"));
        QVERIFY(person);
        QVERIFY(person->navigationItem()->rightBarButtonItem());
        QVERIFY(tapRightItem(ui));
        QVERIFY(ui.waitForText(QStringLiteral("提升管理员")));
        QVERIFY(ui.hasText(QStringLiteral("删除成员")) && !ui.hasText(QStringLiteral("撤销管理员")));
        ui.screenshot(QStringLiteral("group_members_promote_sheet"));
        QVERIFY(ui.tapText(QStringLiteral("提升管理员")));
        QVERIFY(ui.waitForText(QStringLiteral("提升管理员成功")));
        QCOMPARE(demo.server.lastRequest(kGmRolePath)->params.value("groupUserRole").toInteger(), 2);
        QCOMPARE(roleInStore(kGmTeamGroup, 10021), 2);
        // After a change of role the person screen stays open, unlike after a removal, so the test
        // has to go back by itself.
        QCOMPARE(nav()->topViewController(), person);
        nav()->popViewControllerAnimated(false);
        QVERIFY(topIs(list));
        // A name not found gives section -1, so this wait cannot pass by mistake while the member
        // is missing from a list being rebuilt.
        QVERIFY(TestSupport::waitFor([&] { return rowOf(list, QStringLiteral("白露-大二")).section == 0; }));
        QCOMPARE(list->indexDisplayArray().first(), QStringLiteral("群主、管理员(3人)"));

        // Revoke 白露.
        person = openMember(ui, list, QStringLiteral("白露-大二"));
        QVERIFY(person && tapRightItem(ui));
        QVERIFY(ui.waitForText(QStringLiteral("撤销管理员")));
        QVERIFY(ui.tapText(QStringLiteral("撤销管理员")));
        QVERIFY(ui.waitForText(QStringLiteral("撤销管理员成功")));
        QCOMPARE(demo.server.lastRequest(kGmRolePath)->params.value("groupUserRole").toInteger(), 3);
        nav()->popViewControllerAnimated(false);
        QVERIFY(topIs(list));
        // value() is used rather than at(), because a name not found gives section -1; value()
        // then returns an empty key, which is not "B", while at() would fail.
        QVERIFY(TestSupport::waitFor([&] { return list->indexArray().value(rowOf(list, QStringLiteral("白露-大二")).section) == "B"; }));

        // Remove 赵磊 from the sheet: no confirmation, back to the list.
        person = openMember(ui, list, QStringLiteral("赵磊"));
        QVERIFY(person && tapRightItem(ui));
        QVERIFY(ui.waitForText(QStringLiteral("删除成员")));
        QVERIFY(ui.tapText(QStringLiteral("删除成员")));
        QVERIFY(ui.waitForText(QStringLiteral("删除成员成功")));
        QVERIFY(topIs(list));
        // The request names the removed member by user id, so a row mixed up with its neighbour
        // would be caught here.
        QCOMPARE(demo.server.lastRequest(kGmKickPath)->params.value("groupUserId").toInteger(), 10023);
        QVERIFY(TestSupport::waitFor([&] { return rowOf(list, QStringLiteral("赵磊")).row < 0; }));

        // Remove the manager 林木 by swipe, after the confirmation; the own row cannot be swiped.
        ui.swipeLeft(cellOf(list, QStringLiteral("晓明")));
        QVERIFY(TestSupport::settle());
        // Either the table has no delete button at all or it is hidden; both count as a row that
        // did not open.
        QVERIFY(!list->tableView()->deleteConfirmationButton() || !list->tableView()->deleteConfirmationButton()->isVisible());
        // The row is looked up anew, since the list has been rebuilt after the removals and role
        // changes above.
        ui.swipeLeft(cellOf(list, QStringLiteral("表姐")));
        QVERIFY(ui.waitForText(QStringLiteral("删除")));
        QVERIFY(ui.tapText(QStringLiteral("删除")));
        QVERIFY(ui.waitForText(QStringLiteral("确定将该用户移出么?")));
        ui.screenshot(QStringLiteral("group_members_swipe_confirm"));
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(ui.waitForText(QStringLiteral("删除成员成功")));
        QCOMPARE(demo.server.lastRequest(kGmKickPath)->params.value("groupUserId").toInteger(), 10015);
        QVERIFY(TestSupport::waitFor([&] { return rowOf(list, QStringLiteral("表姐")).row < 0; }));
        // The first section went from 2 to 3 with the promotion, back to 2 with the revocation,
        // and to 1 with this removal, which leaves the owner.
        QCOMPARE(list->indexDisplayArray().first(), QStringLiteral("群主、管理员(1人)"));
        // One removal came from the sheet and one from the swipe. A third would mean that the
        // swipe on the own row had sent something.
        QCOMPARE(demo.server.requestCount(kGmKickPath), 2);
    }

    // A manager: no menu on the owner or another manager, swipes only plain members, and removes
    // them; a refused removal shows the server's text and keeps the member.
    void managerRemovesMember()
    {
        ScreenDriver ui;
        GroupMemberTableController* list = openMembers(ui, kGmManagedGroup);
        QVERIFY(list);
        QCOMPARE(list->myRole(), 2);
        UIViewController* person = openMember(ui, list, QStringLiteral("队长阿伟"));
        QVERIFY(person);
        // The item is missing altogether instead of opening an empty sheet.
        QVERIFY(!person->navigationItem()->rightBarButtonItem());
        nav()->popViewControllerAnimated(false);
        QVERIFY(topIs(list));
        // Asks the table's own question about the row, which decides whether a swipe opens it;
        // this is quicker than swiping and waiting for nothing to happen.
        QVERIFY(!list->canEditRowAtIndexPath(list->tableView(), rowOf(list, QStringLiteral("队长阿伟"))));
        QVERIFY(list->canEditRowAtIndexPath(list->tableView(), rowOf(list, QStringLiteral("张小凡"))));

        person = openMember(ui, list, QStringLiteral("张小凡"));
        QVERIFY(person && tapRightItem(ui));
        QVERIFY(ui.waitForText(QStringLiteral("删除成员")));
        QVERIFY(!ui.hasText(QStringLiteral("提升管理员")));
        QVERIFY(ui.tapText(QStringLiteral("删除成员")));
        QVERIFY(ui.waitForText(QStringLiteral("删除成员成功")));
        QVERIFY(topIs(list));
        QVERIFY(TestSupport::waitFor([&] { return rowOf(list, QStringLiteral("张小凡")).row < 0; }));

        // Replaced after the first removal has gone through, so one test covers both the accepted
        // and the refused case.
        demo.server.setHandler(kGmKickPath, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("该成员正在处理中")); });
        ui.swipeLeft(cellOf(list, QStringLiteral("啦啦队")));
        QVERIFY(ui.waitForText(QStringLiteral("删除")));
        QVERIFY(ui.tapText(QStringLiteral("删除")));
        QVERIFY(confirmAlert(ui, QStringLiteral("确定将该用户移出么?")));
        // Here the server's own words are shown, in contrast to a failed creation or portrait
        // upload, where the screen puts its own text in their place.
        QVERIFY(ui.waitForText(QStringLiteral("该成员正在处理中")));
        QVERIFY(ui.waitForTextGone(QStringLiteral("该成员正在处理中")));
        QVERIFY(rowOf(list, QStringLiteral("啦啦队")).row >= 0);
        // The refused removal must change neither the list nor the store: the member is still
        // there as a plain member.
        QCOMPARE(roleInStore(kGmManagedGroup, 10031), 3);
    }

    // A plain member reads the list only.
    void memberReadsOnly()
    {
        ScreenDriver ui;
        GroupMemberTableController* list = openMembers(ui, kGmMemberGroup);
        QVERIFY(list);
        QCOMPARE(list->myRole(), 3);
        // Goes through every row of every section, the user's own included, as no row may open for
        // a plain member.
        for (int s = 0; s < list->tableView()->numberOfSections(); ++s) {
            for (int r = 0; r < list->tableView()->numberOfRowsInSection(s); ++r) {
                QVERIFY(!list->canEditRowAtIndexPath(list->tableView(), NSIndexPath::indexPathForRow(r, s)));
            }
        }
        UIViewController* person = openMember(ui, list, QStringLiteral("班长张伟"));
        QVERIFY(person && !person->navigationItem()->rightBarButtonItem());
    }
};

// The class with Q_OBJECT is declared in a source file and not in a header, so the generated meta
// object code has to be included after it in this same file.
SA_TEST_MAIN(TstContactsGroupManage)
#include "tst_contacts_group_manage.moc"
