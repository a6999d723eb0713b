// The bed allocation's screens driven as a user would against the development server's
// enrollment world: the new student's road from the building list through the floors to a room,
// the refusals and "我的", and the leaders' road from "查询铺位" through the buildings to a room.
// Screenshots when SCREENSHOT_DIR is set.
#include "BedTestWorld.h"
#include "support/HeldFailure.h"

#include "dorm/allocation/BerthLayoutController.h"
#include "dorm/allocation/DormAllocationViews.h"
#include "dorm/allocation/DormBuildingCell.h"
#include "dorm/allocation/DormRoomCell.h"
#include "dorm/allocation/DormStatisticTypeController.h"
#include "dorm/allocation/LeaderBerthLayoutViewController.h"
#include "dorm/allocation/LeaderCheckChooseRoomRegisterViewController.h"
#include "dorm/allocation/LeaderDormitoryChooseNewsStuRegisterViewController.h"
#include "dorm/allocation/LeaderDormitoryRegisterNewsMainViewController.h"
#include "dorm/allocation/LeaderSelectDormBuildingCell.h"
#include "dorm/allocation/RoommateInfoController.h"
#include "dorm/allocation/SelectDormBuildingController.h"
#include "dorm/allocation/SelectRoomController.h"
#include "dorm/allocation/BedAllocationHttpTool.h"
#include "enrollment/staff/LeaderDormitoryRegisterNewsStuInfoViewController.h"
#include "foundation/net/AFNHttpTool.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenRouter.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationItem.h"

#include <QScopeGuard>

namespace bedscreens {
namespace P = BedAllocationPaths;

// Opens the statistics screen of the enrollment feature, as the app's router does, and
// remembers what it was asked for.
class BedTestRouter : public ScreenRouter {
public:
    QList<Screen> made;
    UIViewController* make(Screen screen) override
    {
        made << screen;
        if (screen == Screen::BedStatistics) return new LeaderDormitoryRegisterNewsStuInfoViewController;
        return nullptr;
    }
    void jumpByMenuItemBO(const MenuItemBO&, UIViewController*) override {}
    void jumpFrom(UIViewController*, const BaseUserInfoBO&, UIBarButtonItem*, UIBarButtonItem*) override {}
    void jumpFrom(UIViewController*, const BaseGroupInfo&, UIBarButtonItem*, UIBarButtonItem*) override {}
    void jumpToConversationController(UIViewController*, UIViewController* vc) override { delete vc; }
    void jumpToLoginController(UIViewController*) override {}
};

// Runs one confirming call and waits for its outcome.
bool confirmed(const std::function<void(BedAllocationHttpTool::Done, BedAllocationHttpTool::Failure)>& call)
{
    bool done = false, ok = false;
    call([&] { done = ok = true; }, [&](qint64, const QString&) { done = true; });
    TestSupport::waitFor([&] { return done; });
    return ok;
}

QStringList shownRows(UITableView* table)
{
    QStringList rows;
    for (UITableViewCell* cell : table->visibleCells()) {
        if (auto* c = qobject_cast<DormRoomCell*>(cell)) {
            rows << QStringLiteral("%1 %2 %3 %4").arg(c->nameLabel->text(), c->sumLabel->text(), c->soldoutLabel->text(),
                                                     c->restLabel->text());
        } else if (auto* c = qobject_cast<LeaderSelectDormBuildingCell*>(cell)) {
            rows << QStringLiteral("%1 %2 %3 %4 [%5]")
                        .arg(c->currNameLabel->text(), c->stuTotalTextLabel->text(), c->stuHadNumTextLabel->text(),
                             c->stuNotNumTextLabel->text(), c->detailLabel->text());
        } else if (auto* c = qobject_cast<DormBuildingCell*>(cell)) {
            rows << QStringLiteral("%1 %2 %3").arg(c->nameLabel->text(), c->sectionLabel->text(), c->restLabel->text());
        }
    }
    return rows;
}
} // namespace bedscreens
using namespace bedscreens;

class TstBedScreens : public QObject {
    Q_OBJECT
    BedTestWorld w;

    // The student's building list, loaded.
    SelectDormBuildingController* studentBuildings(ScreenDriver& ui)
    {
        auto* list = new SelectDormBuildingController;
        ui = w.showPushed(list);
        if (!ui.waitForText(QStringLiteral("学生公寓1栋"))) return nullptr;
        return list;
    }
    // The student's rooms of `building`, opened from the building list, first floor loaded.
    SelectRoomController* studentRooms(ScreenDriver& ui, const QString& building)
    {
        if (!studentBuildings(ui)) return nullptr;
        const int before = w.count(P::kGetDormitoryRoomList);
        if (!ui.tap(ui.findCell(building)) || !w.settled()) return nullptr;
        auto* rooms = w.top<SelectRoomController>();
        if (!rooms || !TestSupport::waitFor([&] { return w.count(P::kGetDormitoryRoomList) > before && rooms->roomArray(); }))
            return nullptr;
        TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(rooms->view()); });
        return rooms;
    }
    bool pickFloor(ScreenDriver& ui, DormFloorPickerController* screen, const QString& floor)
    {
        if (!screen->isFloorTableViewShowing() && !ui.tap(screen->titleButton())) return false;
        if (!TestSupport::waitFor([&] { return ui.findCell(floor) != nullptr; })) return false;
        return ui.tap(ui.findCell(floor));
    }

private slots:
    void initTestCase() { QVERIFY(w.start()); }
    void init()
    {
        QVERIFY(w.fresh());
        w.logIn(BedTestWorld::kNewStudent, BedTestWorld::kNewStudentStdId);
    }
    void cleanup()
    {
        w.closeWindow();
        ScreenRouter::install(nullptr);
    }

    // ---- the student

    void studentBuildingsShowTheOpenRooms()
    {
        ScreenDriver ui;
        SelectDormBuildingController* list = studentBuildings(ui);
        QVERIFY(list);
        QCOMPARE(list->title(), QStringLiteral("选择宿舍楼"));
        QVERIFY(list->hidesBottomBarWhenPushed());
        // The men's buildings only (学生公寓5栋 houses women); 1栋: one room closed.
        QCOMPARE(shownRows(list->tableView()),
                 (QStringList{QStringLiteral("学生公寓1栋 服务端未返回 20房间可选"),
                              QStringLiteral("学生公寓8栋 服务端未返回 6房间可选")}));
        QVERIFY(ui.hasText(QStringLiteral("您可以选择以下宿舍楼")));
        QVERIFY(ui.findButton(QStringLiteral("我的")));
        // The entry check goes first, under "stdId"; the list under "userId" with the same id.
        const QList<DevRequest> sent = w.server.requests();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).path, P::kIsAllowDormBed);
        QCOMPARE(sent.at(0).params, QJsonObject({{"stdId", BedTestWorld::kNewStudentStdId}}));
        QCOMPARE(sent.at(1).path, P::kGetDormitoryList);
        QCOMPARE(sent.at(1).params, QJsonObject({{"userId", BedTestWorld::kNewStudentStdId}}));
        ui.screenshot(QStringLiteral("bed_student_buildings"));
    }

    // Code 40's road: a building, its first floor, floors switched (and a failed switch), and a
    // room opening the berth screen with the room as the list held it.
    void studentRoadThroughFloorsToARoom()
    {
        ScreenDriver ui;
        SelectRoomController* rooms = studentRooms(ui, QStringLiteral("学生公寓1栋"));
        QVERIFY(rooms);
        QCOMPARE(rooms->titleButton()->currentTitle(), QStringLiteral("1楼"));
        QVERIFY(rooms->selectFloorView() && rooms->navigationItem()->titleView() == rooms->selectFloorView());
        QCOMPARE(shownRows(rooms->tableView()),
                 (QStringList{QStringLiteral("101室 总铺位:8 已抢:4 可抢:4"), QStringLiteral("102室 总铺位:6 已抢:0 可抢:6")}));
        QCOMPARE(w.lastParams(P::kGetDormitoryRoomList),
                 QJsonObject({{"userId", BedTestWorld::kNewStudentStdId}, {"addressId", 801}, {"floor", 1}}));

        // The picker drops open with the ten floors, the shown one in the theme colour.
        QVERIFY(ui.tap(rooms->titleButton()));
        QVERIFY(rooms->isFloorTableViewShowing());
        QCOMPARE(rooms->floorTableView()->height(), DormFloorPickerController::kPickerOpenHeight);
        QCOMPARE(rooms->floorTableView()->width(), DormFloorPickerController::kPickerWidth);
        QCOMPARE(rooms->floorTableView()->numberOfRowsInSection(0), 10);
        auto* first = qobject_cast<DormFloorCell*>(ui.findCell(QStringLiteral("1楼")));
        auto* second = qobject_cast<DormFloorCell*>(ui.findCell(QStringLiteral("2楼")));
        QVERIFY(first && second);
        QCOMPARE(first->floorLabel->textColor(), Palette::theme());
        QCOMPARE(second->floorLabel->textColor(), Palette::textDark());
        QCOMPARE(rooms->arrowImageView()->rotation(), 180.0);
        ui.screenshot(QStringLiteral("bed_student_rooms_picker_open"));

        // A tap on the title while open closes it and asks for nothing.
        const int asked = w.count(P::kGetDormitoryRoomList);
        QVERIFY(ui.tap(rooms->titleButton()));
        QVERIFY(!rooms->isFloorTableViewShowing());
        QCOMPARE(rooms->arrowImageView()->rotation(), 0.0);
        QVERIFY(TestSupport::settle());
        QCOMPARE(w.count(P::kGetDormitoryRoomList), asked);

        // Another floor: its rooms, its title, the picker closed.
        QVERIFY(pickFloor(ui, rooms, QStringLiteral("3楼")));
        QVERIFY(TestSupport::waitFor([&] { return rooms->floorSelectedIndex() == 2; }));
        QCOMPARE(rooms->titleButton()->currentTitle(), QStringLiteral("3楼"));
        QVERIFY(!rooms->isFloorTableViewShowing());
        QCOMPARE(w.lastParams(P::kGetDormitoryRoomList).value("floor"), QJsonValue(3));
        QVERIFY(ui.waitForText(QStringLiteral("301室")));
        // 303 is of a kind the app has no plan for: it offers no berth, so it is not listed.
        QVERIFY(!ui.hasText(QStringLiteral("303室")));

        // A failed floor: the toast, then the picker closes; floor, title and rooms stay.
        auto restore = w.refuse(P::kGetDormitoryRoomList, QStringLiteral("楼层暂不可选"));
        QVERIFY(pickFloor(ui, rooms, QStringLiteral("5楼")));
        QVERIFY(ui.waitForText(QStringLiteral("楼层暂不可选")));
        QVERIFY(rooms->isFloorTableViewShowing());
        QVERIFY(TestSupport::waitFor([&] { return !rooms->isFloorTableViewShowing(); }));
        QCOMPARE(rooms->floorSelectedIndex(), 2);
        QCOMPARE(rooms->titleButton()->currentTitle(), QStringLiteral("3楼"));
        QVERIFY(ui.hasText(QStringLiteral("301室")));
        restore();

        // A room opens the berth screen with the student id and the room itself.
        QVERIFY(TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(rooms->view()); }));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("301室"))));
        QVERIFY(w.settled());
        auto* berth = w.top<BerthLayoutController>();
        QVERIFY(berth);
        QCOMPARE(berth->stdId(), std::optional<qint64>(BedTestWorld::kNewStudentStdId));
        QCOMPARE(berth->dormitoryRoom().assignId, 7005);
        QCOMPARE(berth->dormitoryRoom().dormitoryId, 9005);
        QCOMPARE(berth->dormitoryRoom().room, 301);
        QCOMPARE(berth->title(), QStringLiteral("宿舍详情"));
        // The title area leaves the bar with its screen.
        QVERIFY(TestSupport::waitFor([&] { return !rooms->selectFloorView(); }));

        // A berth taken meanwhile shows in the counts on the way back.
        QVERIFY(confirmed([](auto ok, auto ko) { BedAllocationHttpTool::grabDormitoryBed(BedTestWorld::kNewStudent, 7005, 3, ok, ko); }));
        QVERIFY(w.pop());
        QVERIFY(ui.waitForText(QStringLiteral("已抢:1")));
        QCOMPARE(rooms->titleButton()->currentTitle(), QStringLiteral("3楼"));
    }

    // Floor values go back as they came: numbers as numbers, texts as texts.
    void floorValuesGoBackUnchanged_data()
    {
        QTest::addColumn<QString>("building");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QJsonValue>("first");
        QTest::addColumn<QJsonValue>("second");
        QTest::newRow("numbers") << QStringLiteral("学生公寓1栋") << QStringLiteral("2楼") << QJsonValue(1) << QJsonValue(2);
        QTest::newRow("texts") << QStringLiteral("学生公寓8栋") << QStringLiteral("2楼") << QJsonValue(QStringLiteral("1"))
                               << QJsonValue(QStringLiteral("2"));
    }
    void floorValuesGoBackUnchanged()
    {
        QFETCH(QString, building);
        QFETCH(QString, other);
        QFETCH(QJsonValue, first);
        QFETCH(QJsonValue, second);
        ScreenDriver ui;
        SelectRoomController* rooms = studentRooms(ui, building);
        QVERIFY(rooms);
        QCOMPARE(w.lastParams(P::kGetDormitoryRoomList).value("floor"), first);
        QCOMPARE(rooms->titleButton()->currentTitle(), QStringLiteral("1楼"));
        QVERIFY(pickFloor(ui, rooms, other));
        QVERIFY(TestSupport::waitFor([&] { return rooms->floorSelectedIndex() == 1; }));
        QCOMPARE(w.lastParams(P::kGetDormitoryRoomList).value("floor"), second);
    }

    // A floor without rooms is an empty list; a building without floors asks for nothing.
    void emptyFloorsAndBuildings()
    {
        ScreenDriver ui;
        SelectRoomController* rooms = studentRooms(ui, QStringLiteral("学生公寓8栋"));
        QVERIFY(rooms);
        QVERIFY(pickFloor(ui, rooms, QStringLiteral("4楼")));
        QVERIFY(TestSupport::waitFor([&] { return rooms->floorSelectedIndex() == 3; }));
        QCOMPARE(rooms->tableView()->numberOfRowsInSection(0), 0);
        QVERIFY(!ui.hasText(QStringLiteral("101室")));
        w.closeWindow();

        w.server.clearRequests();
        auto* bare = new SelectRoomController;
        Dormitory noFloors;
        noFloors.addressId = 801;
        noFloors.addressName = QStringLiteral("学生公寓1栋");
        bare->setDormitory(noFloors);
        ui = w.showPushed(bare);
        QVERIFY(TestSupport::settle());
        QCOMPARE(bare->titleButton()->currentTitle(), QString());
        QCOMPARE(bare->tableView()->numberOfRowsInSection(0), 0);
        QVERIFY(ui.tap(bare->titleButton()));
        QVERIFY(!bare->isFloorTableViewShowing());
        QCOMPARE(w.count(P::kGetDormitoryRoomList), 0);
    }

    // The second new student is refused at the entry check: the world's text, then back.
    void refusedEntryGoesBack()
    {
        w.logIn(BedTestWorld::kRefusedStudent, BedTestWorld::kRefusedStudentStdId);
        ScreenDriver ui = w.showPushed(new SelectDormBuildingController);
        QVERIFY(BedTestWorld::closeAlert(ui, QStringLiteral("选床尚未开放，请留意学校通知")));
        QVERIFY(TestSupport::waitFor([&] { return w.nav->viewControllers().size() == 1; }));
        QCOMPARE(w.count(P::kGetDormitoryList), 0);
    }

    // Staff reaching the student's list send nothing and are told so.
    void sessionWithoutStudentRecordSendsNothing()
    {
        w.logIn(BedTestWorld::kStaff, std::nullopt);
        ScreenDriver ui = w.showPushed(new SelectDormBuildingController);
        QVERIFY(BedTestWorld::closeAlert(ui, SelectDormBuildingController::kNewStudentsOnly));
        QVERIFY(TestSupport::waitFor([&] { return w.nav->viewControllers().size() == 1; }));
        QVERIFY(w.server.requests().isEmpty());
    }

    // "我的": without a berth the toast; with one, the berth screen of that room.
    void mineWithAndWithoutABerth()
    {
        ScreenDriver ui;
        SelectDormBuildingController* list = studentBuildings(ui);
        QVERIFY(list);
        QVERIFY(TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(list->view()); }));
        QVERIFY(ui.tapText(QStringLiteral("我的")));
        QVERIFY(ui.waitForText(SelectDormBuildingController::kNoBerth));
        QCOMPARE(w.lastParams(P::kGetMyDormitoryRoom), QJsonObject({{"userId", BedTestWorld::kNewStudent}}));
        QCOMPARE(w.nav->viewControllers().size(), 2);
        QVERIFY(TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(list->view()); }));

        // A berth in 8栋 room 102, taken as the student.
        QVERIFY(confirmed([](auto ok, auto ko) { BedAllocationHttpTool::grabDormitoryBed(BedTestWorld::kNewStudent, 7036, 2, ok, ko); }));
        QVERIFY(ui.tapText(QStringLiteral("我的")));
        QVERIFY(TestSupport::waitFor([&] { return w.top<BerthLayoutController>() != nullptr; }));
        QVERIFY(w.settled());
        auto* berth = w.top<BerthLayoutController>();
        QCOMPARE(berth->stdId(), std::optional<qint64>(BedTestWorld::kNewStudentStdId));
        const DormitoryRoom& room = berth->dormitoryRoom();
        QCOMPARE(room.assignId, 7036);
        QCOMPARE(room.dormitoryId, 9036);
        QCOMPARE(room.room, 102);
        QCOMPARE(room.type, 1);
        QCOMPARE(room.dormitoryNum, 8);
        QCOMPARE(room.assignNum, 0);
        QCOMPARE(room.grabNum, 0);
    }

    // A failed list keeps the rows shown; an empty one shows the header and "我的" only.
    void listFailureKeepsRowsAndEmptyListShowsHeader()
    {
        ScreenDriver ui;
        SelectDormBuildingController* list = studentBuildings(ui);
        QVERIFY(list);
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("学生公寓8栋"))));
        QVERIFY(w.settled());
        w.refuse(P::kGetDormitoryList, QStringLiteral("宿舍列表暂不可用"));
        QVERIFY(w.pop());
        QVERIFY(ui.waitForText(QStringLiteral("宿舍列表暂不可用")));
        QVERIFY(ui.waitForTextGone(QStringLiteral("宿舍列表暂不可用")));
        QCOMPARE(list->tableView()->numberOfRowsInSection(0), 2);   // the men's buildings
        QVERIFY(ui.hasText(QStringLiteral("学生公寓1栋")));
        w.closeWindow();

        w.server.setHandler(P::kGetDormitoryList,
                            [](const DevRequest&) { return DevReply::success(QJsonObject{{"dormitoryList", QJsonArray()}}); });
        auto* empty = new SelectDormBuildingController;
        ui = w.showPushed(empty);
        QVERIFY(ui.waitForText(QStringLiteral("您可以选择以下宿舍楼")));
        QVERIFY(ui.findButton(QStringLiteral("我的")));
        QCOMPARE(empty->tableView()->numberOfRowsInSection(0), 0);
        QVERIFY(TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(empty->view()); }));
    }

    // A failed first load, or a failed "我的", shows the server's text once and the screen stays,
    // also when the loading overlay has gone before the failure came.
    void failedLoadShowsItsTextOnce_data() { HeldFailure::addRows({QStringLiteral("the list"), QStringLiteral("我的")}); }
    void failedLoadShowsItsTextOnce()
    {
        QFETCH(int, screen);
        QFETCH(bool, overlayTakenAway);
        const bool mine = screen == 1;
        ScreenDriver ui;
        SelectDormBuildingController* list = nullptr;
        if (mine) {
            list = studentBuildings(ui);
            QVERIFY(list);
            QVERIFY(TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(list->view()); }));
        }
        HeldFailure failing(w.server, mine ? P::kGetMyDormitoryRoom : P::kGetDormitoryList, QStringLiteral("宿舍列表暂不可用"));
        if (mine) {
            QVERIFY(ui.tapText(QStringLiteral("我的")));
        } else {
            list = new SelectDormBuildingController;
            ui = w.showPushed(list);
        }
        QVERIFY(failing.shownOnce(list->view(), overlayTakenAway));
        QCOMPARE(w.count(P::kGetDormitoryList), 1);
        QCOMPARE(w.nav->topViewController(), list);
    }

    // The list is asked again at every appearance. The answer to an earlier appearance that
    // comes after a newer one's is stale: the screen shows the newer list at once (the earlier
    // load's spinner goes with it) and keeps it; neither the stale list nor its failure shows.
    void aStaleListNeverShows_data()
    {
        QTest::addColumn<bool>("staleFails");
        QTest::newRow("a stale list") << false;
        QTest::newRow("a stale failure") << true;
    }
    void aStaleListNeverShows()
    {
        QFETCH(bool, staleFails);
        // The stale answer comes late, but within the request's time limit.
        const int limit = AFNHttpTool::requestTimeoutMs();
        AFNHttpTool::setRequestTimeoutMs(10 * TestSupport::kPatienceMs);
        const auto restore = qScopeGuard([limit] { AFNHttpTool::setRequestTimeoutMs(limit); });
        ScreenDriver ui;
        SelectDormBuildingController* list = studentBuildings(ui);
        QVERIFY(list);
        const QStringList before = shownRows(list->tableView());
        // A berth, so that "我的" opens a screen over the list.
        QVERIFY(confirmed([](auto ok, auto ko) { BedAllocationHttpTool::grabDormitoryBed(BedTestWorld::kNewStudent, 7036, 2, ok, ko); }));
        QVERIFY(TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(list->view()); }));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("学生公寓8栋"))));
        QVERIFY(w.settled());

        // The next list is held until the gate opens and names a building the world lacks; the
        // one after it is the world's list with a building opened since.
        auto gate = std::make_shared<DevReplyGate>();
        const DevServer::Handler own = w.server.handler(P::kGetDormitoryList);
        auto calls = std::make_shared<int>(0);
        w.server.setHandler(P::kGetDormitoryList, [own, gate, calls, staleFails](const DevRequest& r) {
            DevReply reply = own(r);
            QJsonObject data = reply.data.value_or(QJsonObject()).toObject();
            QJsonArray buildings = data.value("dormitoryList").toArray();
            QJsonObject extra = buildings.first().toObject();
            extra["addressId"] = 9999;
            if ((*calls)++ == 0) {
                extra["addressName"] = QStringLiteral("旧宿舍楼");
                reply = staleFails ? DevReply::failure(500, QStringLiteral("宿舍列表暂不可用"))
                                   : DevReply::success(QJsonObject{{"dormitoryList", QJsonArray{extra}}});
                reply.gate = gate;
                return reply;
            }
            extra["addressName"] = QStringLiteral("学生公寓9栋");
            buildings.append(extra);
            data["dormitoryList"] = buildings;
            reply.data = data;
            return reply;
        });
        const int asked = w.count(P::kGetDormitoryList);
        QVERIFY(w.tapBack(ui));   // back: the held request
        QVERIFY(TestSupport::waitFor([&] { return w.count(P::kGetDormitoryList) == asked + 1; }));
        QVERIFY(ui.tapText(QStringLiteral("我的")));
        QVERIFY(TestSupport::waitFor([&] { return w.top<BerthLayoutController>() != nullptr; }));
        QVERIFY(w.settled());
        QVERIFY(w.tapBack(ui));   // back again: the newer request, answered at once
        QVERIFY(ui.waitForText(QStringLiteral("学生公寓9栋")));
        const QStringList newer = shownRows(list->tableView());
        QCOMPARE(newer.size(), before.size() + 1);
        QCOMPARE(newer.mid(0, before.size()), before);

        gate->open();
        QVERIFY(TestSupport::repliesHandled());
        QVERIFY(TestSupport::settle());
        QCOMPARE(shownRows(list->tableView()), newer);
        QVERIFY(!ui.hasText(QStringLiteral("旧宿舍楼")));
        QVERIFY(!ui.hasText(QStringLiteral("宿舍列表暂不可用")));
        QVERIFY(TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(list->view()); }));
        QCOMPARE(w.nav->topViewController(), static_cast<UIViewController*>(list));
    }

    // ---- the leaders

    // "查询铺位" → "宿舍统计" → a building → its rooms with the counts → a room.
    void leadersRoadToARoom()
    {
        w.logIn(BedTestWorld::kStaff, std::nullopt);
        auto* menu = new LeaderDormitoryRegisterNewsMainViewController;
        ScreenDriver ui = w.showPushed(menu);
        QVERIFY(ui.waitForText(QStringLiteral("查询铺位")));
        QVERIFY(ui.hasText(QStringLiteral("您可以选择按以下方式查询铺位分配情况")));
        QVERIFY(ui.hasText(QStringLiteral("按楼统计，分别统计每栋楼床位分配情况")));
        QVERIFY(ui.hasText(QStringLiteral("按学校统计，分别统计学院专业位分配情况")));
        QCOMPARE(menu->tableView()->numberOfRowsInSection(0), 2);
        QVERIFY(menu->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0))->geometry().top() <
                menu->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0))->geometry().top());
        ui.screenshot(QStringLiteral("bed_query_menu"));

        QVERIFY(ui.tapText(QStringLiteral("宿舍统计")));
        QVERIFY(w.settled());
        auto* buildings = w.top<LeaderDormitoryChooseNewsStuRegisterViewController>();
        QVERIFY(buildings);
        QVERIFY(menu->hidesBottomBarWhenPushed());
        QVERIFY(ui.waitForText(QStringLiteral("学生公寓5栋")));
        QCOMPARE(buildings->title(), QStringLiteral("选择宿舍楼"));
        QVERIFY(ui.hasText(QStringLiteral("您可以查看以下宿舍楼")));
        QCOMPARE(shownRows(buildings->myTableView()),
                 (QStringList{QStringLiteral("学生公寓1栋 总铺位:158 已选:4 未选:154 []"),
                              QStringLiteral("学生公寓5栋 总铺位:72 已选:8 未选:64 []"),
                              QStringLiteral("学生公寓8栋 总铺位:42 已选:1 未选:41 []")}));
        QCOMPARE(buildings->myTableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).height(), 70.0);
        QCOMPARE(w.lastParams(P::kGetDormitoryStatistics), QJsonObject({{"userId", BedTestWorld::kStaff}}));
        ui.screenshot(QStringLiteral("bed_leader_buildings"));

        QVERIFY(ui.tap(ui.findCell(QStringLiteral("学生公寓5栋"))));
        QVERIFY(w.settled());
        auto* rooms = w.top<LeaderCheckChooseRoomRegisterViewController>();
        QVERIFY(rooms);
        QCOMPARE(rooms->addressId(), 802);
        QCOMPARE(rooms->addressName(), QStringLiteral("学生公寓5栋"));
        QCOMPARE(rooms->userId(), BedTestWorld::kStaff);
        QVERIFY(ui.waitForText(QStringLiteral("103室")));
        QCOMPARE(rooms->titleButton()->currentTitle(), QStringLiteral("1楼"));
        QCOMPARE(shownRows(rooms->tableView()),
                 (QStringList{QStringLiteral("101室 总铺位:6 已选:6 未选:0 [点击查看]"),
                              QStringLiteral("102室 总铺位:6 已选:2 未选:4 [点击查看]"),
                              QStringLiteral("103室 总铺位:6 已选:0 未选:6 [点击查看]")}));
        QCOMPARE(w.lastParams(P::kGetDormitoryRoomStatistics),
                 QJsonObject({{"userId", BedTestWorld::kStaff}, {"addressId", 802}, {"floor", QStringLiteral("1")}}));

        // A failed floor leaves the picker open; a good one switches and closes it.
        auto restore = w.refuse(P::kGetDormitoryRoomStatistics, QStringLiteral("统计暂不可用"));
        QVERIFY(pickFloor(ui, rooms, QStringLiteral("3楼")));
        QVERIFY(ui.waitForText(QStringLiteral("统计暂不可用")));
        QVERIFY(ui.waitForTextGone(QStringLiteral("统计暂不可用")));
        QVERIFY(TestSupport::settle());
        QVERIFY(rooms->isFloorTableViewShowing());
        QCOMPARE(rooms->floorSelectedIndex(), 0);
        restore();
        ui.screenshot(QStringLiteral("bed_leader_rooms_picker_open"));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("3楼"))));
        QVERIFY(TestSupport::waitFor([&] { return rooms->floorSelectedIndex() == 2; }));
        QVERIFY(!rooms->isFloorTableViewShowing());
        QVERIFY(ui.waitForText(QStringLiteral("302室")));

        QVERIFY(TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(rooms->view()); }));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("302室"))));
        QVERIFY(w.settled());
        auto* berth = w.top<LeaderBerthLayoutViewController>();
        QVERIFY(berth);
        QCOMPARE(berth->assignId(), 7030);
        QCOMPARE(berth->room(), 302);
        QCOMPARE(berth->type(), 2);
        QCOMPARE(berth->dormitoryNum(), 6);
        QCOMPARE(berth->grabNum(), 0);
        QCOMPARE(berth->assignNum(), 6);
        QCOMPARE(berth->userId(), BedTestWorld::kStaff);
    }

    // The leaders' failures: the building list and a room list at appearance alert and go back.
    void leadersFailuresGoBack()
    {
        w.logIn(BedTestWorld::kStaff, std::nullopt);
        w.refuse(P::kGetDormitoryStatistics, QStringLiteral("统计暂不可用"));
        ScreenDriver ui = w.showPushed(new LeaderDormitoryChooseNewsStuRegisterViewController);
        QVERIFY(BedTestWorld::closeAlert(ui, QStringLiteral("统计暂不可用")));
        QVERIFY(TestSupport::waitFor([&] { return w.nav->viewControllers().size() == 1; }));
        w.closeWindow();

        w.refuse(P::kGetDormitoryRoomStatistics, QStringLiteral("房间统计暂不可用"));
        auto* rooms = new LeaderCheckChooseRoomRegisterViewController;
        rooms->setAddressId(801);
        rooms->setFloorList({QJsonValue(1), QJsonValue(2)});
        rooms->setUserId(BedTestWorld::kStaff);
        ui = w.showPushed(rooms);
        QVERIFY(BedTestWorld::closeAlert(ui, QStringLiteral("房间统计暂不可用")));
        QVERIFY(TestSupport::waitFor([&] { return w.nav->viewControllers().size() == 1; }));
    }

    // "学校统计" asks the router for the statistics of the enrollment feature.
    void bySchoolOpensTheStatisticsThroughTheRouter()
    {
        BedTestRouter router;
        ScreenRouter::install(&router);
        w.logIn(BedTestWorld::kStaff, std::nullopt);
        ScreenDriver ui = w.showPushed(new LeaderDormitoryRegisterNewsMainViewController);
        QVERIFY(ui.waitForText(QStringLiteral("学校统计")));
        QVERIFY(ui.tapText(QStringLiteral("学校统计")));
        QVERIFY(w.settled());
        QCOMPARE(router.made, QList<ScreenRouter::Screen>{ScreenRouter::Screen::BedStatistics});
        QVERIFY(w.top<LeaderDormitoryRegisterNewsStuInfoViewController>());
        QVERIFY(ui.waitForText(QStringLiteral("铺位统计")));
        // Back on the menu, no row stays selected.
        QVERIFY(w.pop());
        auto* menu = w.top<LeaderDormitoryRegisterNewsMainViewController>();
        QVERIFY(menu && !menu->tableView()->indexPathForSelectedRow());
    }

    // The second chooser looks the same, has no title and opens nothing.
    void statisticTypeChooserOpensNothing()
    {
        auto* chooser = new DormStatisticTypeController;
        ScreenDriver ui = w.showPushed(chooser);
        QVERIFY(ui.waitForText(QStringLiteral("宿舍统计")));
        QVERIFY(ui.hasText(QStringLiteral("学校统计")));
        QVERIFY(ui.hasText(QStringLiteral("您可以选择按以下方式查询铺位分配情况")));
        QCOMPARE(chooser->title(), QString());
        QVERIFY(ui.tapText(QStringLiteral("学校统计")));
        QVERIFY(TestSupport::settle());
        QCOMPARE(w.nav->viewControllers().size(), 2);
        QVERIFY(!chooser->tableView()->indexPathForSelectedRow());
    }

    // ---- the rows

    // The leaders' row draws its own colours again on every layout pass; the student's building
    // row grows with a long name and keeps its second line under it.
    void rowsKeepTheirLook()
    {
        LeaderSelectDormBuildingCell leader(UITableViewCellStyle::Default, QStringLiteral("x"));
        leader.resize(375, LeaderSelectDormBuildingCell::kRowHeight);
        leader.currNameLabel->setText(QStringLiteral("学生公寓1栋"));
        leader.stuTotalTextLabel->setText(QStringLiteral("总铺位:162"));
        leader.stuHadNumTextLabel->setText(QStringLiteral("已选:4"));
        leader.stuNotNumTextLabel->setText(QStringLiteral("未选:158"));
        leader.detailLabel->setText(QStringLiteral("点击查看"));
        for (UILabel* l : {leader.currNameLabel.data(), leader.stuTotalTextLabel.data(), leader.detailLabel.data()})
            l->setTextColor(Qt::red);
        leader.layoutSubviews();
        QCOMPARE(leader.currNameLabel->textColor(), Palette::textDark());
        QCOMPARE(leader.stuTotalTextLabel->textColor(), Palette::textLight());
        QCOMPARE(leader.detailLabel->textColor(), Palette::textLight());
        // The three counts on one line, left to right, clear of the detail text.
        QCOMPARE(leader.stuHadNumTextLabel->y(), leader.stuTotalTextLabel->y());
        QVERIFY(leader.stuHadNumTextLabel->x() >= leader.stuTotalTextLabel->geometry().right() + 10);
        QVERIFY(leader.stuNotNumTextLabel->geometry().right() < leader.detailLabel->x());

        DormBuildingCell building(UITableViewCellStyle::Default, QStringLiteral("y"));
        building.restLabel->setText(QStringLiteral("21房间可选"));
        building.nameLabel->setText(QStringLiteral("学生公寓1栋"));
        const int oneLine = building.heightForWidth(375);
        building.nameLabel->setText(QStringLiteral("学生公寓1栋（东区研究生与留学生混合楼，含南北两个单元）"));
        const int longName = building.heightForWidth(375);
        QVERIFY(longName > oneLine);
        building.resize(375, longName);
        building.layoutSubviews();
        QCOMPARE(building.sectionLabel->y(), building.nameLabel->geometry().bottom() + 1 + 8);
        QVERIFY(building.restLabel->x() >= building.nameLabel->geometry().right() + 10);
    }

    // ---- the roommates screen

    void roommateCardKeepsItsMargins_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("phone") << 375;
        QTest::newRow("wide") << 414;
    }
    void roommateCardKeepsItsMargins()
    {
        QFETCH(int, width);
        auto* screen = new RoommateInfoController;
        ScreenDriver ui = w.showPushed(screen);
        w.window->resize(width, 667);
        QVERIFY(TestSupport::waitFor([&] { return screen->view()->width() == width; }));
        QVERIFY(ui.waitForText(QStringLiteral("舍友信息")));
        QCOMPARE(screen->promptLabel()->textColor(), Palette::textLight());
        QCOMPARE(screen->promptLabel()->geometry().topLeft(), QPoint(18, 15));
        const QRect card = screen->card()->geometry();
        QCOMPARE(card.left(), 18);
        QCOMPARE(screen->view()->width() - card.right() - 1, 18);
        QCOMPARE(card.height(), 128);
        QCOMPARE(card.top(), screen->promptLabel()->geometry().bottom() + 1 + 15);
        QVERIFY(!screen->nameLabel() && !screen->addFriendButton());
        QCOMPARE(screen->title(), QString());
        ui.screenshot(QStringLiteral("bed_roommates_%1").arg(width));
    }
};

SA_TEST_MAIN(TstBedScreens)
#include "tst_bed_screens.moc"
