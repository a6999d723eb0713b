// Finding people and groups: the rules as pure functions (typed numbers, the queries sent, home
// codes, the category tiles, the paging of the three lists, which screen a found person opens,
// the replies that cannot be read), and the screens driven as a user would inside the main tab
// bar against the development server's chat world: a condition search to its second page, the
// number searches of people and groups with their failures and their "返回" and "取消" roads,
// and a category search opening groups.
#include "ContactsDemoSession.h"

#include "contacts/FriendInfoViewController.h"
#include "contacts/FriendTableViewController.h"
#include "contacts/GroupTableViewController.h"
#include "contacts/SearchCells.h"
#include "contacts/SearchFriendViewController.h"
#include "contacts/SearchGroupResultController.h"
#include "contacts/SearchGroupResultWithBarViewController.h"
#include "contacts/SearchPersonByTypeController.h"
#include "contacts/SearchPersonHomeController.h"
#include "contacts/SearchPersonResultController.h"
#include "contacts/SearchPersonResultWithBarController.h"
#include "contacts/SearchQueries.h"
#include "contacts/StrangerViewController.h"
#include "devserver/CommonRoutes.h"
#include "devserver/DevServer.h"
#include "devserver/ContactsGroupWorld.h"
#include "foundation/store/CommonCacheService.h"
#include "foundation/store/ProvinceInfoService.h"
#include "foundation/ui/pickers/PickerWithBar.h"
#include "platform/ui/ProgressHUD.h"
#include "support/UIQueueProbe.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITextField.h"

#include <QJsonDocument>
#include <QPropertyAnimation>

namespace {
const QString kPersonPage = QStringLiteral("velmora-webapp/app/service/imUserService/getImUserPage");
const QString kGroupPage = QStringLiteral("velmora-webapp/app/service/imGroupService/getImGroupPage");
const QString kAddFriend = QStringLiteral("velmora-webapp/app/service/imFriendsReqService/addFriendReq");

QString compact(const QJsonObject& o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}
} // namespace

class TstContactsSearch : public QObject {
    Q_OBJECT
    ContactsDemoSession demo;

    UINavigationController* nav() const { return demo.contactsNav(); }
    template <class T>
    T* waitTop() const
    {
        T* top = nullptr;
        TestSupport::waitFor([&] {
            top = demo.topOf<T>(nav());
            return top && !nav()->isInTransition();
        });
        return top;
    }
    // The search field of a number search: types `text` and presses the keyboard's search key.
    static void searchFor(ScreenDriver& ui, UISearchBar* bar, const QString& text)
    {
        bar->textField()->clear();
        ui.typeInto(bar->textField(), text);
        QTest::keyClick(bar->textField(), Qt::Key_Return);
    }
    static QJsonObject queryOf(const DevRequest& request) { return request.params.value("queryPara").toObject(); }
    static void tapBack(UIViewController* screen)
    {
        QVERIFY(screen->navigationItem()->leftBarButtonItem());
        QCOMPARE(screen->navigationItem()->leftBarButtonItem()->title(), QStringLiteral("返回"));
        screen->navigationItem()->leftBarButtonItem()->trigger();
    }
    // The find screen from "新的朋友" of the contacts tab.
    SearchFriendViewController* openFind(ScreenDriver& ui)
    {
        if (!ui.waitForText(QStringLiteral("新的朋友"))) return nullptr;
        ui.tap(ui.findCell(QStringLiteral("新的朋友")));
        return waitTop<SearchFriendViewController>();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(demo.start());
        std::atomic<int> provinces{0};
        ProvinceInfoService::getInstance().loadResFromServer([&] { provinces = 1; }, [&](qint64, const QString&) { provinces = 2; });
        QVERIFY(TestSupport::waitFor([&] { return provinces.load() != 0; }));
        QCOMPARE(provinces.load(), 1);
    }
    void init()
    {
        QVERIFY(demo.resetWorld());
        CommonRoutes::install(demo.server);   // the school list
    }
    void cleanup() { demo.closeWindow(); }

    // ---- rules ----

    // A typed number reads as a C integer conversion reads it, and the number searches send it
    // as their one field.
    void typedNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("number");
        QTest::newRow("digits") << "10001" << qint64(10001);
        QTest::newRow("digits then letters") << "12ab" << qint64(12);
        QTest::newRow("letters only") << "abc" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("leading blanks") << "  3005" << qint64(3005);
        QTest::newRow("blank inside") << "30 05" << qint64(30);
        QTest::newRow("minus sign") << "-7" << qint64(-7);
        QTest::newRow("plus sign") << "+42x" << qint64(42);
        QTest::newRow("sign alone") << "-" << qint64(0);
        QTest::newRow("full-width digits") << "１２" << qint64(0);
    }
    void typedNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, number);
        QCOMPARE(SearchQueries::typedNumber(typed), number);
        QCOMPARE(compact(SearchQueries::personNumberQuery(typed).toJsonObject()), QStringLiteral("{\"userId\":%1}").arg(number));
        QCOMPARE(compact(SearchQueries::groupNumberQuery(typed).toJsonObject()), QStringLiteral("{\"groupId\":%1}").arg(number));
    }

    // The condition query holds only the set fields, and always the home city.
    void conditionQuery_data()
    {
        QTest::addColumn<QString>("nick");
        QTest::addColumn<qint64>("sex");
        QTest::addColumn<qint64>("school");
        QTest::addColumn<qint64>("home");   // -1: no home
        QTest::addColumn<QString>("json");
        QTest::newRow("nothing set, no home") << "" << qint64(0) << qint64(0) << qint64(-1) << R"({"distCityCd":"0"})";
        QTest::newRow("home only") << "" << qint64(0) << qint64(0) << qint64(420100) << R"({"distCityCd":"4201"})";
        QTest::newRow("home code not a city's") << "" << qint64(0) << qint64(0) << qint64(420155) << R"({"distCityCd":"4201"})";
        QTest::newRow("male") << "" << qint64(1) << qint64(0) << qint64(420100) << R"({"distCityCd":"4201","userSex":1})";
        QTest::newRow("female and school") << "" << qint64(2) << qint64(1001) << qint64(430100)
                                           << R"({"distCityCd":"4301","userSchoolId":1001,"userSex":2})";
        QTest::newRow("nick as typed") << " 同学 " << qint64(0) << qint64(0) << qint64(-1)
                                       << R"({"distCityCd":"0","userNickName":" 同学 "})";
        QTest::newRow("blanks are a nick") << "  " << qint64(0) << qint64(0) << qint64(-1)
                                           << R"({"distCityCd":"0","userNickName":"  "})";
    }
    void conditionQuery()
    {
        QFETCH(QString, nick);
        QFETCH(qint64, sex);
        QFETCH(qint64, school);
        QFETCH(qint64, home);
        QFETCH(QString, json);
        SearchQueries::Conditions conditions;
        conditions.nickName = nick;
        conditions.sex = sex;
        conditions.schoolId = school;
        if (home >= 0) conditions.home = home;
        const QJsonObject sent = SearchQueries::conditionQuery(conditions).toJsonObject();
        QCOMPARE(compact(sent), QString(json));
        QVERIFY(!sent.contains("distPrvoCd") && !sent.contains("ageFrom") && !sent.contains("userId"));
    }

    // The wire keys of the query models, the spelling of "distPrvoCd" included.
    void queryKeys()
    {
        PersonQueryParam person;
        person.distPrvoCd = QStringLiteral("42");
        person.ageFrom = 18;
        person.ageTo = 22;
        person.distCountryCd = QStringLiteral("1");
        QCOMPARE(compact(person.toJsonObject()), QStringLiteral(R"({"ageFrom":18,"ageTo":22,"distCountryCd":"1","distPrvoCd":"42"})"));
        GroupQueryParam group;
        group.groupName = QStringLiteral("社");
        group.groupTags = QStringLiteral("1,2");
        QCOMPARE(compact(group.toJsonObject()), QStringLiteral(R"({"groupName":"社","groupTags":"1,2"})"));
        QCOMPARE(compact(SearchQueries::groupTypeQuery(12).toJsonObject()), QStringLiteral(R"({"groupType":12})"));
    }

    // A reply whose page lacks a required field (or holds null in it) cannot be read; rows may be absent.
    void pageReplies_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("rows");
        QTest::newRow("whole") << R"({"%1":{"pageNo":1,"pageSize":10,"total":1,"rows":[{"%2":7}]}})" << true << 1;
        QTest::newRow("rows absent") << R"({"%1":{"pageNo":1,"pageSize":10,"total":0}})" << true << 0;
        QTest::newRow("rows null") << R"({"%1":{"pageNo":1,"pageSize":10,"total":0,"rows":null}})" << true << 0;
        QTest::newRow("no total") << R"({"%1":{"pageNo":1,"pageSize":10,"rows":[]}})" << false << 0;
        QTest::newRow("null page number") << R"({"%1":{"pageNo":null,"pageSize":10,"total":0}})" << false << 0;
        QTest::newRow("no page size") << R"({"%1":{"pageNo":1,"total":0}})" << false << 0;
        QTest::newRow("no page") << R"({})" << false << 0;
    }
    void pageReplies()
    {
        QFETCH(QString, json);
        QFETCH(bool, readable);
        QFETCH(int, rows);
        ModelError error;
        const auto people = SearchPersonResult::fromJsonData(json.arg("userPage", "userId").toUtf8(), &error);
        QCOMPARE(!error, readable);
        if (readable) QCOMPARE(people->userPage.rows.value_or(QList<BaseUserInfoBO>()).size(), rows);
        ModelError groupError;
        const auto groups = SearchGroupResult::fromJsonData(json.arg("groupPage", "groupId").toUtf8(), &groupError);
        QCOMPARE(!groupError, readable);
        if (readable) QCOMPARE(groups->groupPage.rows.value_or(QList<BaseGroupInfo>()).size(), rows);
    }

    // Home codes: the province and city of a six-digit code, a chosen city's home, the text.
    void homeCodes_data()
    {
        QTest::addColumn<qint64>("home");
        QTest::addColumn<qint64>("province");
        QTest::addColumn<qint64>("city");
        QTest::addColumn<QString>("text");
        QTest::newRow("wuhan") << qint64(420100) << qint64(42) << qint64(4201) << "湖北省-武汉市";
        QTest::newRow("a district of wuhan") << qint64(420105) << qint64(42) << qint64(4201) << "湖北省-武汉市";
        QTest::newRow("changsha") << qint64(430100) << qint64(43) << qint64(4301) << "湖南省-长沙市";
        QTest::newRow("unknown city") << qint64(429900) << qint64(42) << qint64(4299) << "湖北省";
        QTest::newRow("unknown province") << qint64(990100) << qint64(99) << qint64(9901) << "";
        QTest::newRow("no home") << qint64(0) << qint64(0) << qint64(0) << "";
    }
    void homeCodes()
    {
        QFETCH(qint64, home);
        QFETCH(qint64, province);
        QFETCH(qint64, city);
        QFETCH(QString, text);
        QCOMPARE(SearchQueries::provinceOfHome(home), province);
        QCOMPARE(SearchQueries::cityOfHome(home), city);
        QCOMPARE(SearchQueries::homeOfCity(city), city * 100);
        QCOMPARE(ProvinceInfoService::getInstance().getHomeString(home).value_or(QString()), text);
    }

    // The twelve tiles: their order, types and names are the client's own.
    void tiles_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<qint64>("groupType");
        QTest::addColumn<QString>("name");
        QTest::newRow("first") << 0 << qint64(1) << "教学安排";
        QTest::newRow("fifth") << 4 << qint64(5) << "兴趣部落";
        QTest::newRow("e-sports") << 10 << qint64(11) << "电子竞技";
        QTest::newRow("last") << 11 << qint64(12) << "其他";
    }
    void tiles()
    {
        QFETCH(int, index);
        QFETCH(qint64, groupType);
        QFETCH(QString, name);
        const auto& tiles = SearchQueries::groupTiles();
        QCOMPARE(tiles.size(), 12);
        QCOMPARE(tiles.at(index).groupType, groupType);
        QCOMPARE(tiles.at(index).name, name);
        for (int i = 0; i < tiles.size(); ++i) QVERIFY(!UIImage::imageNamed(tiles.at(i).picture).isNull());
    }

    // A further page may exist after 10 rows (groups, people by condition) or 8 (people by
    // number); the condition lists reach the end at ">=", the number search only past it.
    // The user's own row opens the own profile; friends the friend screen; anyone else the stranger's.
    void personRoute_data()
    {
        QTest::addColumn<qint64>("row");
        QTest::addColumn<qint64>("me");   // 0: no current user
        QTest::addColumn<bool>("isFriend");
        QTest::addColumn<int>("route");
        QTest::newRow("self") << qint64(10001) << qint64(10001) << false << int(SearchQueries::PersonRoute::Own);
        QTest::newRow("friend") << qint64(20001) << qint64(10001) << true << int(SearchQueries::PersonRoute::Friend);
        QTest::newRow("stranger") << qint64(10105) << qint64(10001) << false << int(SearchQueries::PersonRoute::Stranger);
        QTest::newRow("no session user") << qint64(10001) << qint64(0) << false << int(SearchQueries::PersonRoute::Stranger);
    }
    void personRoute()
    {
        QFETCH(qint64, row);
        QFETCH(qint64, me);
        QFETCH(bool, isFriend);
        QFETCH(int, route);
        const std::optional<qint64> current = me ? std::optional<qint64>(me) : std::nullopt;
        QCOMPARE(int(SearchQueries::personRoute(row, current, isFriend)), route);
    }

    // The person row: the id in brackets, the sex badge (male only for 1), the placeholder.
    void personRow_data()
    {
        QTest::addColumn<qint64>("sex");   // -1: absent
        QTest::addColumn<QColor>("badge");
        QTest::newRow("male") << qint64(1) << QColor(0x18, 0xb4, 0xed);
        QTest::newRow("female") << qint64(2) << QColor(0xff, 0x99, 0x99);
        QTest::newRow("zero") << qint64(0) << QColor(0xff, 0x99, 0x99);
        QTest::newRow("absent") << qint64(-1) << QColor(0xff, 0x99, 0x99);
    }
    void personRow()
    {
        QFETCH(qint64, sex);
        QFETCH(QColor, badge);
        SearchPersonCell cell;
        cell.resize(375, SearchPersonCell::kRowHeight);
        QCOMPARE(cell.sexBkgColor(), QColor(0x1b, 0x84, 0xed));   // before binding
        BaseUserInfoBO user;
        user.userId = 10105;
        user.userNickName = QStringLiteral("宇航同学");
        user.userSchoolName = QStringLiteral("江城理工大学");
        if (sex >= 0) user.userSex = sex;
        cell.bind(user);
        QCOMPARE(cell.idLabel->text(), QStringLiteral("(10105)"));
        QCOMPARE(cell.nameLabel->text(), QStringLiteral("宇航同学"));
        QCOMPARE(cell.sexBkgColor(), badge);
        QCOMPARE(SearchPersonCell::sexBadge(user.userSex).icon, sex == 1 ? QStringLiteral("iconfont-male") : QStringLiteral("iconfont-female"));
        QVERIFY(!cell.portraitImageView->image().isNull());   // the placeholder without an address
        QVERIFY(cell.idLabel->x() >= cell.nameLabel->x() + cell.nameLabel->width());
    }

    // ---- screens ----

    // The find screen opens on the people tab from the contacts tab; the tabs switch with the
    // line sliding 0.2 s under the chosen one; from the group list it opens on the groups tab.
    void findScreenTabs()
    {
        ScreenDriver ui = demo.openTabs();
        SearchFriendViewController* find = openFind(ui);
        QVERIFY(find);
        QCOMPARE(find->title(), QStringLiteral("搜索"));
        QVERIFY(find->searchPersonView()->isVisible());
        QVERIFY(!find->searchGroupView()->isVisible());
        QCOMPARE(find->searchPersonBtn()->titleColorForState(), QColor(0x00, 0xbb, 0x9c));
        QCOMPARE(find->tabLine()->geometry().center().x(), 375 / 4);
        QVERIFY(ui.hasText(QStringLiteral("请输入搜索ID")));
        QVERIFY(ui.hasText(QStringLiteral("按条件查找小伙伴")));
        ui.screenshot(QStringLiteral("contacts_find_people"));

        UIAnimation::setEnabled(true);
        QVERIFY(ui.tap(find->searchGroupBtn()));
        auto* slide = find->tabLine()->findChild<QPropertyAnimation*>();
        UIAnimation::setEnabled(false);
        QVERIFY(slide);
        QCOMPARE(slide->duration(), 200);
        QVERIFY(TestSupport::waitFor([&] { return !find->tabLine()->findChild<QPropertyAnimation*>(); }));
        QCOMPARE(find->tabLine()->geometry().center().x(), 375 * 3 / 4);
        QVERIFY(find->searchGroupView()->isVisible());
        QVERIFY(!find->searchPersonView()->isVisible());
        QCOMPARE(find->searchGroupBtn()->titleColorForState(), QColor(0x00, 0xbb, 0x9c));
        QCOMPARE(find->searchPersonBtn()->titleColorForState(), QColor(0x35, 0x35, 0x35));
        QVERIFY(ui.waitForText(QStringLiteral("热门分类")));
        QVERIFY(ui.hasText(QStringLiteral("请输入群组号")));
        QVERIFY(find->searchGroupView()->tileForType(12));
        QVERIFY(TestSupport::settle());
        ui.screenshot(QStringLiteral("contacts_find_groups"));
        QVERIFY(ui.tap(find->searchPersonBtn()));
        QVERIFY(find->searchPersonView()->isVisible());

        // From the group list's "查找群": on the groups tab.
        nav()->popViewControllerAnimated(false);
        QVERIFY(demo.settled());
        auto* search = new SearchFriendViewController();
        search->setFirstShowGroup(true);
        nav()->pushViewController(search, false);
        QVERIFY(waitTop<SearchFriendViewController>() == search);
        QVERIFY(search->searchGroupView()->isVisible());
        QCOMPARE(search->tabLine()->geometry().center().x(), 375 * 3 / 4);
        QCOMPARE(search->searchGroupBtn()->titleColorForState(), QColor(0x00, 0xbb, 0x9c));
    }

    // The condition form: sex, school and the home city, "查找" with only those, the list to its
    // second page, and a stranger found, asked to be a friend.
    void conditionSearchToItsSecondPage()
    {
        ScreenDriver ui = demo.openTabs();
        QVERIFY(openFind(ui));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("按条件查找小伙伴"))));
        auto* form = waitTop<SearchPersonByTypeController>();
        QVERIFY(form);
        QCOMPARE(form->title(), QStringLiteral("分类搜索"));
        QVERIFY(!nav()->isNavigationBarHidden());
        QVERIFY(TestSupport::waitFor([&] { return form->schoolPicker() != nullptr; }));
        QVERIFY(ui.hasText(QStringLiteral("湖北省-武汉市")));   // the user's own home
        QVERIFY(ui.findField(QStringLiteral("请输入搜索昵称")));

        // 性别: 女. 高校: the first school. A tap on a row opens one sheet or closes the open one.
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("性别"))));
        QVERIFY(form->sexPicker()->isPickerViewShow());
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("高校"))));   // only closes the sex sheet
        QVERIFY(!form->sexPicker()->isPickerViewShow());
        QVERIFY(!form->schoolPicker()->isPickerViewShow());
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("性别"))));
        form->sexPicker()->pickerView()->selectRow(2, 0, false);
        ui.screenshot(QStringLiteral("contacts_condition_sex"));
        QVERIFY(ui.tap(form->sexPicker()->doneButton()));
        QCOMPARE(form->searchSex(), 2);
        QVERIFY(!form->sexPicker()->isPickerViewShow());
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("高校"))));
        form->schoolPicker()->pickerView()->selectRow(1, 0, false);
        QVERIFY(ui.tap(form->schoolPicker()->doneButton()));
        QCOMPARE(form->searchSchoolId(), 1001);
        QVERIFY(ui.hasText(QStringLiteral("江城理工大学")));
        QVERIFY(ui.hasText(QStringLiteral("女")));
        ui.screenshot(QStringLiteral("contacts_condition_form"));

        QVERIFY(ui.tap(form->searchButton()));
        auto* list = waitTop<SearchPersonResultController>();
        QVERIFY(list);
        QCOMPARE(list->title(), QStringLiteral("查找结果"));
        auto first = demo.server.lastRequest(kPersonPage);
        QVERIFY(first);
        QCOMPARE(compact(queryOf(*first)), QStringLiteral(R"({"distCityCd":"4201","userSchoolId":1001,"userSex":2})"));
        QCOMPARE(first->params.value("pageNo").toInt(), 1);
        QCOMPARE(first->params.value("pageSize").toInt(), 10);
        QCOMPARE(list->searchResult().size(), 10);
        QVERIFY(ui.waitForText(QStringLiteral("(10101)")));
        ui.screenshot(QStringLiteral("contacts_condition_results"));

        // Past the end: page 2 with the rest; then no more pages.
        ui.scrollUp(list->tableView(), 1200);
        QVERIFY(TestSupport::waitFor([&] { return list->searchResult().size() > 10; }));
        QCOMPARE(demo.server.requestCount(kPersonPage), 2);
        QCOMPARE(demo.server.lastRequest(kPersonPage)->params.value("pageNo").toInt(), 2);
        QCOMPARE(compact(queryOf(*demo.server.lastRequest(kPersonPage))), compact(queryOf(*first)));
        QCOMPARE(list->curPageNo(), 2);
        QVERIFY(!list->hasMore());
        for (const BaseUserInfoBO& user : list->searchResult()) {
            QCOMPARE(user.userSex.value_or(0), 2);
            QCOMPARE(user.userSchoolId.value_or(0), 1001);
        }
        ui.scrollUp(list->tableView(), 1200);
        QVERIFY(TestSupport::settle());
        QCOMPARE(demo.server.requestCount(kPersonPage), 2);

        // A stranger found: the stranger screen with "返回", then a friend request.
        QWidget* row = nullptr;
        for (int i = 0; i < 6 && !row; ++i) {
            row = ui.findCell(QStringLiteral("语嫣同学"));
            if (!row) ui.pull(list->tableView(), 200);
        }
        QVERIFY(row);
        QVERIFY(ui.tap(row));
        auto* stranger = waitTop<StrangerViewController>();
        QVERIFY(stranger);
        QCOMPARE(stranger->userInfo().userId.value_or(0), ContactsGroupWorld::kFirstSearchPersonId + 20);
        QVERIFY(!nav()->isNavigationBarHidden());
        QVERIFY(ui.waitForText(QStringLiteral("加好友")));
        ui.screenshot(QStringLiteral("contacts_condition_stranger"));
        QVERIFY(ui.tapText(QStringLiteral("加好友")));
        QVERIFY(TestSupport::waitFor([&] { return demo.server.requestCount(kAddFriend) == 1; }));
        const QJsonObject asked = demo.server.lastRequest(kAddFriend)->params.value("friendsReq").toObject();
        QCOMPARE(asked.value("recvUserId").toInteger(), ContactsGroupWorld::kFirstSearchPersonId + 20);
        QVERIFY(TestSupport::settle());
        tapBack(stranger);
        QVERIFY(waitTop<SearchPersonResultController>() == list);
        QCOMPARE(list->searchResult().size(), 12);
    }

    // The home screen starts from the user's own home each time; "确定" takes a city, "完成"
    // writes it to the form, and the search carries its city.
    void conditionHomeCity()
    {
        ScreenDriver ui = demo.openTabs();
        QVERIFY(openFind(ui));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("按条件查找小伙伴"))));
        auto* form = waitTop<SearchPersonByTypeController>();
        QVERIFY(form);
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("家乡"))));
        SearchPersonHomeController* home = nullptr;
        QVERIFY(TestSupport::waitFor([&] {
            auto* presented = qobject_cast<UINavigationController*>(form->presentedViewController());
            home = presented ? qobject_cast<SearchPersonHomeController*>(presented->topViewController()) : nullptr;
            return home != nullptr;
        }));
        ScreenDriver modal(demo.window.get());
        QVERIFY(modal.waitForText(QStringLiteral("中国")));
        QCOMPARE(home->title(), QStringLiteral("家乡"));
        QVERIFY(modal.tap(modal.findCell(QStringLiteral("省市"))));
        QVERIFY(home->isPickerViewShow());
        // Opened on the user's own home: 湖北省, 武汉市.
        const int wuhanProvince = home->pickerView()->selectedRowInComponent(0);
        QCOMPARE(home->pickerViewTitleForRow(home->pickerView(), wuhanProvince, 0), QStringLiteral("湖北省"));
        QCOMPARE(home->pickerViewTitleForRow(home->pickerView(), home->pickerView()->selectedRowInComponent(1), 1),
                 QStringLiteral("武汉市"));
        ui.screenshot(QStringLiteral("contacts_condition_home"));
        // 湖南省, its first city.
        int hunan = -1;
        for (int i = 0; i < home->pickerViewNumberOfRowsInComponent(home->pickerView(), 0); ++i) {
            if (home->pickerViewTitleForRow(home->pickerView(), i, 0) == QStringLiteral("湖南省")) hunan = i;
        }
        QVERIFY(hunan >= 0);
        home->pickerView()->selectRow(hunan, 0, false);
        home->pickerViewDidSelectRow(home->pickerView(), hunan, 0);
        home->pickerView()->selectRow(0, 1, false);
        QVERIFY(modal.tap(home->pickerWithToolBar()->doneButton()));
        QCOMPARE(home->homeId().value_or(0), 430100);
        QVERIFY(!home->isPickerViewShow());
        home->navigationItem()->rightBarButtonItem()->trigger();
        QVERIFY(TestSupport::waitFor([&] { return !form->presentedViewController(); }));
        QCOMPARE(form->homeId().value_or(0), 430100);
        QVERIFY(ui.waitForText(QStringLiteral("湖南省-长沙市")));

        // Opened again: from the user's own home; "完成" alone puts it back.
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("家乡"))));
        QVERIFY(TestSupport::waitFor([&] {
            auto* presented = qobject_cast<UINavigationController*>(form->presentedViewController());
            home = presented ? qobject_cast<SearchPersonHomeController*>(presented->topViewController()) : nullptr;
            return home != nullptr;
        }));
        QCOMPARE(home->homeId().value_or(0), 420100);
        home->navigationItem()->rightBarButtonItem()->trigger();
        QVERIFY(TestSupport::waitFor([&] { return !form->presentedViewController(); }));
        QCOMPARE(form->homeId().value_or(0), 420100);

        // A nick name that nobody has: "未搜索到任何结果", and the form stays.
        ui.typeInto(form->textField(), QStringLiteral("无此人"));
        QVERIFY(ui.tap(form->searchButton()));
        QVERIFY(ui.waitForText(SearchQueries::kNothingFound));
        ui.screenshot(QStringLiteral("contacts_condition_nothing_found"));
        QCOMPARE(compact(queryOf(*demo.server.lastRequest(kPersonPage))),
                 QStringLiteral(R"({"distCityCd":"4201","userNickName":"无此人"})"));
        QVERIFY(demo.topOf<SearchPersonByTypeController>(nav()) == form);
        QCOMPARE(form->textField()->text(), QStringLiteral("无此人"));
        QVERIFY(ui.waitForTextGone(SearchQueries::kNothingFound));
        // A refused search: its message as a failure toast.
        demo.server.setHandler(kPersonPage, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("搜索服务繁忙")); });
        QVERIFY(ui.tap(form->searchButton()));
        QVERIFY(ui.waitForText(QStringLiteral("搜索服务繁忙")));
        QVERIFY(demo.topOf<SearchPersonByTypeController>(nav()) == form);
    }

    // What a search answers while a page stands over its screen waits for the user to come
    // back: nothing found, or the server's refusal, shows then, never under the page unseen.
    // The condition form, and a category tile of the find screen.
    void searchAnswerWaitsForItsScreen_data()
    {
        QTest::addColumn<bool>("byCategory");
        QTest::addColumn<bool>("refused");
        for (const bool byCategory : {false, true}) {
            const char* search = byCategory ? "category" : "condition";
            QTest::newRow(qPrintable(QStringLiteral("%1, nothing found").arg(search))) << byCategory << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, refused").arg(search))) << byCategory << true;
        }
    }
    void searchAnswerWaitsForItsScreen()
    {
        QFETCH(bool, byCategory);
        QFETCH(bool, refused);
        const QString path = byCategory ? kGroupPage : kPersonPage;
        const QString text = refused ? QStringLiteral("搜索服务繁忙") : SearchQueries::kNothingFound;
        auto gate = std::make_shared<DevReplyGate>();
        const DevServer::Handler served = demo.server.handler(path);
        QVERIFY(served);
        demo.server.setHandler(path, [gate, served, refused](const DevRequest& request) {
            DevReply reply = refused ? DevReply::failure(500, QStringLiteral("搜索服务繁忙")) : served(request);
            reply.gate = gate;
            return reply;
        });
        ScreenDriver ui = demo.openTabs();
        SearchFriendViewController* find = openFind(ui);
        QVERIFY(find);
        UIViewController* screen = find;
        const int asked = demo.server.requestCount(path);
        if (byCategory) {
            QVERIFY(ui.tap(find->searchGroupBtn()));
            QVERIFY(ui.waitForText(QStringLiteral("热门分类")));
            QVERIFY(ui.tap(find->searchGroupView()->tileForType(12)));   // a type without groups
        } else {
            QVERIFY(ui.tap(ui.findCell(QStringLiteral("按条件查找小伙伴"))));
            auto* form = waitTop<SearchPersonByTypeController>();
            QVERIFY(form);
            QVERIFY(TestSupport::waitFor([&] { return form->schoolPicker() != nullptr; }));
            ui.typeInto(form->textField(), QStringLiteral("无此人"));
            QVERIFY(ui.tap(form->searchButton()));
            screen = form;
        }
        QVERIFY(TestSupport::waitFor([&] { return demo.server.requestCount(path) == asked + 1; }));
        auto* page = new UINavigationController(new UIViewController);
        screen->presentViewController(page, false);
        QVERIFY(TestSupport::waitFor([&] { return screen->presentedViewController() == page; }));
        gate->open();
        QVERIFY(TestSupport::repliesHandled());
        QVERIFY(TestSupport::settle());
        // Nothing played under the page: the screen still holds its spinner, not the text.
        for (ProgressHUD* hud : screen->view()->findChildren<ProgressHUD*>())
            QVERIFY(!(hud->isShowing() && hud->labelText() == text));
        page->dismissViewControllerAnimated(false);
        QVERIFY(ui.waitForText(text));
        QVERIFY(nav()->topViewController() == screen);
        QVERIFY(ui.waitForTextGone(text));
    }

    // Without the school list the form says so and "确定" closes it.
    void conditionFormWithoutSchools()
    {
        const QString schools = QStringLiteral("velmora-webapp/unauthorized/getSchoolList");
        CommonCacheService::getInstance().clearCache();
        demo.server.setHandler(schools, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("学校服务不可用")); });
        ScreenDriver ui = demo.openTabs();
        QVERIFY(openFind(ui));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("按条件查找小伙伴"))));
        QVERIFY(ui.waitForText(SearchPersonByTypeController::kSchoolListFailed));
        QVERIFY(!ui.hasText(QStringLiteral("学校服务不可用")));
        ui.screenshot(QStringLiteral("contacts_condition_no_schools"));
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(waitTop<SearchFriendViewController>());
        CommonCacheService::getInstance().clearCache();
    }

    // The school list failing after a search opened "查找结果": the results stay where they are,
    // and the form says so when the user is back on it; "确定" then closes it.
    void conditionFormSchoolsFailingUnderTheResults()
    {
        const QString schools = QStringLiteral("velmora-webapp/unauthorized/getSchoolList");
        CommonCacheService::getInstance().clearCache();
        demo.server.setHandler(schools, [](const DevRequest&) {
            DevReply reply = DevReply::failure(500, QStringLiteral("学校服务不可用"));
            reply.delayMs = 1500;
            return reply;
        });
        ScreenDriver ui = demo.openTabs();
        QVERIFY(openFind(ui));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("按条件查找小伙伴"))));
        auto* form = waitTop<SearchPersonByTypeController>();
        QVERIFY(form);
        QVERIFY(ui.tap(form->searchButton()));
        QVERIFY(waitTop<SearchPersonResultController>());
        // The failure reaches the form while the results cover it: its alert waits, and nothing
        // closes the results under the user.
        QVERIFY(TestSupport::waitFor([&] { return UIQueueProbe::waitingAlert(form) != nullptr; }));
        QVERIFY(TestSupport::settle());
        QVERIFY(!ui.hasText(SearchPersonByTypeController::kSchoolListFailed));
        auto* results = waitTop<SearchPersonResultController>();
        QVERIFY(results);
        QVERIFY(ui.tap(results->navigationController()->navigationBar()->backButton()));
        QVERIFY(ui.waitForText(SearchPersonByTypeController::kSchoolListFailed));
        QVERIFY(demo.topOf<SearchPersonByTypeController>(nav()) == form);
        ui.screenshot(QStringLiteral("contacts_condition_schools_failed_after_results"));
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(waitTop<SearchFriendViewController>());
        CommonCacheService::getInstance().clearCache();
    }

    // The nick name field goes with its form, whether a row held it or not.
    void theNickNameFieldGoesWithTheForm()
    {
        ScreenDriver ui = demo.openTabs();
        QVERIFY(openFind(ui));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("按条件查找小伙伴"))));
        auto* form = waitTop<SearchPersonByTypeController>();
        QVERIFY(form);
        QVERIFY(ui.findField(QStringLiteral("请输入搜索昵称")));
        QPointer<UITextField> field(form->textField());
        QVERIFY(field);
        // The form keeps the bar's own back button (tapped once the form has slid in).
        QVERIFY(TestSupport::waitFor([&] { return !form->navigationController()->isInTransition(); }));
        QVERIFY(ui.tap(form->navigationController()->navigationBar()->backButton()));
        QVERIFY(waitTop<SearchFriendViewController>());
        QVERIFY(TestSupport::waitFor([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return field.isNull();
        }));
    }

    // The number search from the contacts tab: a friend, a stranger, the user, nothing, a failure.
    void personNumberSearch()
    {
        ScreenDriver ui = demo.openTabs();
        QVERIFY(ui.waitForText(QStringLiteral("新的朋友")));
        QVERIFY(ui.tap(qobject_cast<FriendTableViewController*>(nav()->topViewController())->searchBar()));
        auto* search = waitTop<SearchPersonResultWithBarController>();
        QVERIFY(search);
        QVERIFY(nav()->isNavigationBarHidden());
        QCOMPARE(search->searchBar()->placeholder(), QStringLiteral("请输入搜索好友ID"));
        QVERIFY(search->searchBar()->isFirstResponder());
        QCOMPARE(search->curPageNo(), 0);

        // A friend: the friend screen with the session's own friend object.
        searchFor(ui, search->searchBar(), QStringLiteral("20001号"));
        QVERIFY(ui.waitForText(QStringLiteral("(20001)")));
        QCOMPARE(compact(queryOf(*demo.server.lastRequest(kPersonPage))), QStringLiteral(R"({"userId":20001})"));
        QCOMPARE(demo.server.lastRequest(kPersonPage)->params.value("pageSize").toInt(), 8);
        QCOMPARE(search->curPageNo(), 1);
        QVERIFY(!search->hasMore());
        ui.screenshot(QStringLiteral("contacts_number_search_friend"));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("(20001)"))));
        auto* friendScreen = waitTop<FriendInfoViewController>();
        QVERIFY(friendScreen);
        QCOMPARE(friendScreen->friendUserInfoObject().get(), demo.svc().curUserFriendDict()->value(20001).get());
        QVERIFY(!nav()->isNavigationBarHidden());
        tapBack(friendScreen);
        QVERIFY(waitTop<SearchPersonResultWithBarController>() == search);
        QVERIFY(nav()->isNavigationBarHidden());
        QVERIFY(search->searchBar()->isFirstResponder());
        QCOMPARE(search->searchResult().size(), 1);

        // A stranger: the old rows go at the start.
        searchFor(ui, search->searchBar(), QString::number(ContactsGroupWorld::kFirstSearchPersonId + 5));
        QVERIFY(ui.waitForText(QStringLiteral("宇航同学")));
        QVERIFY(!ui.hasText(QStringLiteral("(20001)")));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("宇航同学"))));
        auto* stranger = waitTop<StrangerViewController>();
        QVERIFY(stranger);
        tapBack(stranger);
        QVERIFY(waitTop<SearchPersonResultWithBarController>() == search);

        // The user: the own profile, not a stranger screen offering a request to oneself.
        searchFor(ui, search->searchBar(), QStringLiteral("10001"));
        QVERIFY(ui.waitForText(QStringLiteral("(10001)")));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("(10001)"))));
        QVERIFY(TestSupport::waitFor([&] {
            return nav()->topViewController() != search && !nav()->isInTransition();
        }));
        QCOMPARE(QString::fromLatin1(nav()->topViewController()->metaObject()->className()), QStringLiteral("SocialInfoController"));
        tapBack(nav()->topViewController());
        QVERIFY(waitTop<SearchPersonResultWithBarController>() == search);

        // Letters only: number 0, nothing found, the list empty.
        searchFor(ui, search->searchBar(), QStringLiteral("abc"));
        QVERIFY(ui.waitForText(SearchQueries::kNothingFound));
        QCOMPARE(compact(queryOf(*demo.server.lastRequest(kPersonPage))), QStringLiteral(R"({"userId":0})"));
        QVERIFY(search->searchResult().isEmpty());
        QCOMPARE(search->tableView()->numberOfRowsInSection(0), 0);

        // A failure: the message, an empty list, no further page.
        searchFor(ui, search->searchBar(), QStringLiteral("10001"));
        QVERIFY(TestSupport::waitFor([&] { return search->searchResult().size() == 1; }));
        demo.server.setHandler(kPersonPage, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("查询过于频繁")); });
        searchFor(ui, search->searchBar(), QStringLiteral("10002"));
        QVERIFY(ui.waitForText(QStringLiteral("查询过于频繁")));
        ui.screenshot(QStringLiteral("contacts_number_search_failed"));
        QVERIFY(search->searchResult().isEmpty());
        QVERIFY(!search->hasMore());
        const int asked = demo.server.requestCount(kPersonPage);
        ui.scrollUp(search->tableView(), 300);
        QVERIFY(TestSupport::settle());
        QCOMPARE(demo.server.requestCount(kPersonPage), asked);
        QVERIFY(ui.waitForTextGone(QStringLiteral("查询过于频繁")));

        // "取消": the navigation bar comes back with the contacts tab.
        QVERIFY(ui.tap(search->searchBar()->cancelButton()));
        QVERIFY(TestSupport::waitFor([&] { return nav()->viewControllers().size() == 1 && !nav()->isInTransition(); }));
        QVERIFY(!nav()->isNavigationBarHidden());
    }

    // Pages of 8: a full page lets a drag past the end ask for the next page of the same number.
    void personNumberPages()
    {
        // Every user id 10001 answers with the users of a long list, to page through.
        demo.server.setHandler(kPersonPage, [](const DevRequest& r) {
            const qint64 pageNo = r.params.value("pageNo").toInteger();
            QJsonArray rows;
            const int count = pageNo == 1 ? 8 : 3;
            for (int i = 0; i < count; ++i) {
                rows.append(QJsonObject{{"userId", 10101 + (pageNo - 1) * 8 + i}, {"userNickName", QStringLiteral("同名%1").arg(i)}});
            }
            return DevReply::success(QJsonObject{{"userPage", QJsonObject{{"pageNo", pageNo}, {"pageSize", 8}, {"total", 11}, {"rows", rows}}}});
        });
        ScreenDriver ui = demo.openTabs();
        QVERIFY(openFind(ui));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("请输入搜索ID"))));
        auto* search = waitTop<SearchPersonResultWithBarController>();
        QVERIFY(search);
        QVERIFY(nav()->isNavigationBarHidden());
        searchFor(ui, search->searchBar(), QStringLiteral("10001"));
        QVERIFY(TestSupport::waitFor([&] { return search->searchResult().size() == 8; }));
        QVERIFY(search->hasMore());
        search->searchBar()->textField()->setText(QStringLiteral("777"));   // typed, not searched
        ui.scrollUp(search->tableView(), 900);
        QVERIFY(TestSupport::waitFor([&] { return search->searchResult().size() == 11; }));
        const auto second = demo.server.lastRequest(kPersonPage);
        QCOMPARE(second->params.value("pageNo").toInt(), 2);
        QCOMPARE(compact(queryOf(*second)), QStringLiteral(R"({"userId":10001})"));
        QCOMPARE(search->curPageNo(), 2);
        QVERIFY(!search->hasMore());
        ui.screenshot(QStringLiteral("contacts_number_search_pages"));
        // Cancel from the find screen: back to it, with its bar.
        QVERIFY(ui.tap(search->searchBar()->cancelButton()));
        QVERIFY(waitTop<SearchFriendViewController>());
        QVERIFY(!nav()->isNavigationBarHidden());
    }

    // A category tile: page 1 of its type, the list "查找结果" to its second page, and the
    // router's screens for a group of the user's and one the user is not in.
    void categorySearch()
    {
        ScreenDriver ui = demo.openTabs();
        SearchFriendViewController* find = openFind(ui);
        QVERIFY(find);
        QVERIFY(ui.tap(find->searchGroupBtn()));
        QVERIFY(ui.waitForText(QStringLiteral("热门分类")));

        // A type without groups: the toast, and the screen stays.
        QVERIFY(ui.tap(find->searchGroupView()->tileForType(12)));
        QVERIFY(ui.waitForText(SearchQueries::kNothingFound));
        QCOMPARE(compact(queryOf(*demo.server.lastRequest(kGroupPage))), QStringLiteral(R"({"groupType":12})"));
        QVERIFY(demo.topOf<SearchFriendViewController>(nav()) == find);
        QVERIFY(ui.waitForTextGone(SearchQueries::kNothingFound));

        QVERIFY(ui.tap(find->searchGroupView()->tileForType(3)));
        auto* list = waitTop<SearchGroupResultController>();
        QVERIFY(list);
        QCOMPARE(list->title(), QStringLiteral("查找结果"));
        const auto first = demo.server.lastRequest(kGroupPage);
        QCOMPARE(compact(queryOf(*first)), QStringLiteral(R"({"groupType":3})"));
        QCOMPARE(first->params.value("pageNo").toInt(), 1);
        QCOMPARE(first->params.value("pageSize").toInt(), 10);
        QCOMPARE(list->searchResult().size(), 10);
        QCOMPARE(list->curPageNo(), 1);
        QVERIFY(ui.waitForText(QStringLiteral("摄影爱好者协会")));
        QVERIFY(ui.hasText(QStringLiteral("(3005)")));
        QVERIFY(ui.hasText(QStringLiteral("院级社团")));
        ui.screenshot(QStringLiteral("contacts_category_results"));

        // A group the user is not in: the stranger's group screen.
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("摄影爱好者协会"))));
        QVERIFY(TestSupport::waitFor([&] { return nav()->topViewController() != list && !nav()->isInTransition(); }));
        QCOMPARE(QString::fromLatin1(nav()->topViewController()->metaObject()->className()), QStringLiteral("StrangeGroupInfoController"));
        QVERIFY(ui.waitForText(QStringLiteral("申请加群")));
        nav()->popViewControllerAnimated(false);
        QVERIFY(waitTop<SearchGroupResultController>() == list);
        // The user's own group: the owner's screen.
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("编程兴趣小组"))));
        QVERIFY(TestSupport::waitFor([&] { return nav()->topViewController() != list && !nav()->isInTransition(); }));
        QCOMPARE(QString::fromLatin1(nav()->topViewController()->metaObject()->className()), QStringLiteral("MyGroupInfoViewController"));
        nav()->popViewControllerAnimated(false);
        QVERIFY(waitTop<SearchGroupResultController>() == list);

        // The second page; a failed third would be silent, but there is none.
        demo.server.setHandler(kGroupPage, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("群组服务繁忙")); });
        ui.scrollUp(list->tableView(), 1500);
        QVERIFY(TestSupport::waitFor([&] { return demo.server.requestCount(kGroupPage) == 3; }));
        // The server has the request; the list is done with it only once its failure has arrived.
        QVERIFY(TestSupport::waitFor([&] { return !list->pager().loadMoreOnItsWay(); }));
        QVERIFY(TestSupport::settle());
        QVERIFY(!ui.hasText(QStringLiteral("群组服务繁忙")));
        QCOMPARE(list->curPageNo(), 1);
        QVERIFY(list->hasMore());
        ChatServiceRoutes::install(demo.server);
        demo.server.clearRequests();
        ui.scrollUp(list->tableView(), 1500);
        QVERIFY(TestSupport::waitFor([&] { return list->searchResult().size() > 10; }));
        QCOMPARE(demo.server.lastRequest(kGroupPage)->params.value("pageNo").toInt(), 2);
        QCOMPARE(list->curPageNo(), 2);
        QVERIFY(!list->hasMore());
        for (const BaseGroupInfo& group : list->searchResult()) QCOMPARE(group.groupType.value_or(0), 3);
        ui.scrollUp(list->tableView(), 1500);
        QVERIFY(TestSupport::settle());
        QCOMPARE(demo.server.requestCount(kGroupPage), 1);
    }

    // The group number search from the group list: a group opened with "返回" back to the search,
    // nothing found, a failure alert, and "取消" back to the list.
    void groupNumberSearch()
    {
        ScreenDriver ui = demo.openTabs();
        QVERIFY(ui.waitForText(QStringLiteral("我的群组")));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("我的群组"))));
        auto* groups = waitTop<GroupTableViewController>();
        QVERIFY(groups);
        QVERIFY(ui.tap(groups->searchBar()));
        auto* search = waitTop<SearchGroupResultWithBarViewController>();
        QVERIFY(search);
        QVERIFY(nav()->isNavigationBarHidden());
        QCOMPARE(search->searchBar()->placeholder(), QStringLiteral("请输入搜索群号"));
        QVERIFY(search->searchBar()->isFirstResponder());
        QVERIFY(search->searchResult().isEmpty());

        searchFor(ui, search->searchBar(), QStringLiteral("3005"));
        QVERIFY(ui.waitForText(QStringLiteral("摄影爱好者协会")));
        QCOMPARE(compact(queryOf(*demo.server.lastRequest(kGroupPage))), QStringLiteral(R"({"groupId":3005})"));
        QCOMPARE(search->searchGroupId(), 3005);
        ui.screenshot(QStringLiteral("contacts_group_number_search"));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("摄影爱好者协会"))));
        QVERIFY(TestSupport::waitFor([&] { return nav()->topViewController() != search && !nav()->isInTransition(); }));
        UIViewController* groupScreen = nav()->topViewController();
        QCOMPARE(QString::fromLatin1(groupScreen->metaObject()->className()), QStringLiteral("StrangeGroupInfoController"));
        QVERIFY(!nav()->isNavigationBarHidden());
        tapBack(groupScreen);
        QVERIFY(waitTop<SearchGroupResultWithBarViewController>() == search);
        QVERIFY(nav()->isNavigationBarHidden());
        QCOMPARE(search->searchResult().size(), 1);

        // Nothing found: the old rows go, the toast says so.
        searchFor(ui, search->searchBar(), QStringLiteral("99999"));
        QVERIFY(ui.waitForText(SearchQueries::kNothingFound));
        QCOMPARE(search->tableView()->numberOfRowsInSection(0), 0);

        // A failure: the alert "提示" with the message, the list empty.
        searchFor(ui, search->searchBar(), QStringLiteral("3005"));
        QVERIFY(TestSupport::waitFor([&] { return search->searchResult().size() == 1; }));
        demo.server.setHandler(kGroupPage, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("群号不存在")); });
        searchFor(ui, search->searchBar(), QStringLiteral("12ab"));
        QVERIFY(ui.waitForText(QStringLiteral("群号不存在")));
        QVERIFY(ui.hasText(QStringLiteral("提示")));
        QCOMPARE(compact(queryOf(*demo.server.lastRequest(kGroupPage))), QStringLiteral(R"({"groupId":12})"));
        QCOMPARE(search->tableView()->numberOfRowsInSection(0), 0);
        ui.screenshot(QStringLiteral("contacts_group_number_failed"));
        QVERIFY(ui.tapText(QStringLiteral("确定")));

        QVERIFY(ui.tap(search->searchBar()->cancelButton()));
        QVERIFY(waitTop<GroupTableViewController>() == groups);
        QVERIFY(!nav()->isNavigationBarHidden());
    }
};

SA_TEST_MAIN(TstContactsSearch)
#include "tst_contacts_search.moc"
