// The room screens driven as a user would against the development server's enrollment world:
// the new student takes a free berth and gives it back, sees a room with the berth held
// elsewhere, and meets refusals; the staff open a room from the leaders' lists and a student's
// room as the bed class list and the bed search do, and a holder's record from either.
// Screenshots when SCREENSHOT_DIR is set.
#include "BedTestWorld.h"

#include "app/AppRouter.h"
#include "dorm/allocation/BerthLayoutController.h"
#include "dorm/allocation/BerthPlanView.h"
#include "dorm/allocation/LeaderBerthLayoutSecondiewController.h"
#include "dorm/allocation/LeaderBerthLayoutViewController.h"
#include "dorm/allocation/LeaderCheckChooseRoomRegisterViewController.h"
#include "dorm/allocation/LeaderDormitoryChooseNewsStuRegisterViewController.h"
#include "dorm/allocation/SelectDormBuildingController.h"
#include "dorm/allocation/SelectRoomController.h"
#include "dorm/allocation/BedAllocationHttpTool.h"
#include "enrollment/staff/LeaderCheckDorRegistInfoSearchBarViewController.h"
#include "enrollment/staff/LeaderCheckDormitoryRegistStuListViewController.h"
#include "enrollment/staff/LeaderNewsStuDetailInfoCell.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenRouter.h"
#include "foundation/ui/ViewsWithObj.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

namespace berthscreens {
namespace P = BedAllocationPaths;
constexpr qint64 kRoom101 = 7001;   // 1栋 101, type 1: berths 1, 2, 4, 7 held

// One letter per berth: f free, t taken, c chosen, o own; upper case when it takes taps.
QString looks(BerthLayoutBaseController* screen)
{
    QString s;
    for (ButtonWithObj* b : screen->berthArray()) {
        const QChar c = QLatin1Char("ftco"[int(BerthPlanView::lookOf(b))]);
        s += b->isEnabled() ? c.toUpper() : c;
    }
    return s;
}

QString berthTitle(BerthLayoutBaseController* screen, int number)
{
    return screen->berthArray().at(number - 1)->titleForState();
}

bool built(BerthLayoutBaseController* screen)
{
    return TestSupport::waitFor([screen] { return screen->planView() != nullptr; });
}
} // namespace berthscreens
using namespace berthscreens;

class TstBerthScreens : public QObject {
    Q_OBJECT
    BedTestWorld w;

    void logInStudent()
    {
        w.logIn(BedTestWorld::kNewStudent, BedTestWorld::kNewStudentStdId);
        auto student = WholeUserInfoService::getInstance().studentInfo();
        student->stdName = QStringLiteral("李子涵");
        WholeUserInfoService::getInstance().setStudentInfo(student);
    }
    BerthLayoutController* studentRoom(ScreenDriver& ui, qint64 assignId, qint64 dormitoryId, qint64 room, qint64 type, qint64 total)
    {
        DormitoryRoom r;
        r.assignId = assignId;
        r.dormitoryId = dormitoryId;
        r.room = room;
        r.type = type;
        r.dormitoryNum = total;
        auto* screen = new BerthLayoutController;
        screen->setStdId(BedTestWorld::kNewStudentStdId);
        screen->setDormitoryRoom(r);
        ui = w.showPushed(screen);
        return built(screen) ? screen : nullptr;
    }
    bool grab(qint64 assignId, qint64 bedId)
    {
        bool done = false, ok = false;
        BedAllocationHttpTool::grabDormitoryBed(BedTestWorld::kNewStudent, assignId, bedId, [&] { done = ok = true; },
                                              [&](qint64, const QString&) { done = true; });
        TestSupport::waitFor([&] { return done; });
        return ok;
    }

    // The staff's rooms of 学生公寓1栋, from "宿舍统计", loaded.
    LeaderCheckChooseRoomRegisterViewController* leaderRooms(ScreenDriver& ui)
    {
        w.logIn(BedTestWorld::kStaff, std::nullopt);
        ui = w.showPushed(new LeaderDormitoryChooseNewsStuRegisterViewController);
        if (!ui.waitForText(QStringLiteral("学生公寓1栋")) || !ui.tap(ui.findCell(QStringLiteral("学生公寓1栋"))) || !w.settled())
            return nullptr;
        auto* rooms = w.top<LeaderCheckChooseRoomRegisterViewController>();
        if (!rooms || !ui.waitForText(QStringLiteral("101室"))) return nullptr;
        return TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(rooms->view()); }) ? rooms : nullptr;
    }

private slots:
    void initTestCase() { QVERIFY(w.start()); }
    void init()
    {
        QVERIFY(w.fresh());
        logInStudent();
        AppRouter::install();
    }
    void cleanup()
    {
        w.closeWindow();
        ScreenRouter::install(nullptr);
    }

    // ---- the student

    // From the building list: a room of type 2, a berth chosen and taken, the room's counts on
    // the way back, "我的" to the own room, and the berth given back.
    void studentTakesAndGivesBackABerth()
    {
        auto* buildings = new SelectDormBuildingController;
        ScreenDriver ui = w.showPushed(buildings);
        QVERIFY(ui.waitForText(QStringLiteral("学生公寓1栋")));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("学生公寓1栋"))));
        QVERIFY(w.settled());
        auto* rooms = w.top<SelectRoomController>();
        QVERIFY(rooms);
        QVERIFY(ui.waitForText(QStringLiteral("102室")));
        QVERIFY(TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(rooms->view()); }));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("102室"))));
        QVERIFY(w.settled());
        auto* berth = w.top<BerthLayoutController>();
        QVERIFY(berth && built(berth));
        QCOMPARE(berth->title(), QStringLiteral("宿舍详情"));
        QVERIFY(!w.nav->navigationBar()->isTranslucent());
        // Loaded with the user id, own berth first.
        QCOMPARE(w.lastParams(P::kGetMyDormitoryRoom), QJsonObject({{"userId", BedTestWorld::kNewStudent}}));
        QCOMPARE(w.lastParams(P::kGetDormitoryRoomInfo), QJsonObject({{"userId", BedTestWorld::kNewStudent}, {"assignId", 7002}}));
        BerthPlanView* plan = berth->planView();
        QCOMPARE(plan->roomTitleLabel()->text(), QStringLiteral("102"));
        QCOMPARE(plan->countLabels().size(), 1);
        QCOMPARE(plan->countLabels().at(0)->text(), QStringLiteral("6个床位"));
        for (const char* legend : {"可选", "已被抢", "已选"}) QVERIFY(ui.hasText(QString::fromUtf8(legend)));
        QCOMPARE(berth->choosePromptLabel()->text(), QStringLiteral("尚未选择铺位"));
        QCOMPARE(berth->choosePromptLabel()->textColor(), Palette::textMedium());
        QCOMPARE(looks(berth), QStringLiteral("FFFFFF"));
        QVERIFY(plan->mark(BerthPlan::Fixture::Toilet) && plan->mark(BerthPlan::Fixture::WashRoom));
        ButtonWithObj* button = berth->operateButton();
        QCOMPARE(button->currentTitle(), QStringLiteral("确定铺位"));
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->backgroundColor(), Palette::textMedium());
        QCOMPARE(button->size(), QSize(84, 28));
        ui.screenshot(QStringLiteral("berth_student_type2"));

        // Choose 1, move to 2, take it.
        QVERIFY(ui.tap(berth->berthArray().at(0)));
        QVERIFY(ui.tap(berth->berthArray().at(1)));
        QCOMPARE(looks(berth), QStringLiteral("FCFFFF"));
        QVERIFY(button->isEnabled());
        QCOMPARE(button->backgroundColor(), Palette::theme());
        QVERIFY(ui.tap(button));
        QVERIFY(ui.waitForText(QStringLiteral("抢铺位成功")));
        QCOMPARE(w.lastParams(P::kGrabDormitoryBed),
                 QJsonObject({{"userId", BedTestWorld::kNewStudent}, {"assignId", 7002}, {"bedId", 2}}));
        QCOMPARE(looks(berth), QStringLiteral("foffff"));
        QCOMPARE(berthTitle(berth, 2), QStringLiteral("下铺\n(2号)\n李子涵"));
        QCOMPARE(button->currentTitle(), QStringLiteral("取消铺位"));
        QCOMPARE(button->backgroundColor(), Palette::alarm());
        QCOMPARE(berth->choosePromptLabel()->text(), QStringLiteral("已选择2号"));
        QCOMPARE(w.count(P::kGetDormitoryRoomInfo), 1);   // no reload after taking
        QVERIFY(TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(berth->view()); }));

        // The room list shows the berth taken.
        QVERIFY(w.pop());
        QVERIFY(ui.waitForText(QStringLiteral("已抢:1")));
        QVERIFY(w.pop());
        QVERIFY(TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(buildings->view()); }));

        // "我的": the own room, the own berth green with the name, "取消铺位".
        QVERIFY(ui.tapText(QStringLiteral("我的")));
        QVERIFY(TestSupport::waitFor([&] { return w.top<BerthLayoutController>() != nullptr; }));
        QVERIFY(w.settled());
        berth = w.top<BerthLayoutController>();
        QVERIFY(built(berth));
        QCOMPARE(looks(berth), QStringLiteral("foffff"));
        QCOMPARE(berthTitle(berth, 2), QStringLiteral("下铺\n(2号)\n李子涵"));
        QCOMPARE(berth->operateButton()->currentTitle(), QStringLiteral("取消铺位"));
        QCOMPARE(berth->choosePromptLabel()->text(), QStringLiteral("已选择2号"));

        // Given back: the no-berth state, then the reloads.
        const int loads = w.count(P::kGetMyDormitoryRoom);
        QVERIFY(ui.tap(berth->operateButton()));
        QVERIFY(ui.waitForText(QStringLiteral("取消铺位成功")));
        QCOMPARE(w.lastParams(P::kCancelDormitoryBed), QJsonObject({{"userId", BedTestWorld::kNewStudent}}));
        QVERIFY(TestSupport::waitFor([&] { return w.count(P::kGetMyDormitoryRoom) == loads + 1 && w.count(P::kGetDormitoryRoomInfo) == 3; }));
        QVERIFY(TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(berth->view()); }));
        QCOMPARE(looks(berth), QStringLiteral("FFFFFF"));
        QCOMPARE(berthTitle(berth, 2), QStringLiteral("下铺\n(2号)"));
        QCOMPARE(berth->operateButton()->currentTitle(), QStringLiteral("确定铺位"));
        QVERIFY(!berth->operateButton()->isEnabled());
        QCOMPARE(berth->choosePromptLabel()->text(), QStringLiteral("尚未选择铺位"));
        QVERIFY(!berth->model().hasGrabbedBed());
    }

    // A berth held in another room: the room's holders, no action, no prompt, no taps.
    void berthHeldElsewhereLeavesARoomToLookAt()
    {
        QVERIFY(grab(7036, 2));
        ScreenDriver ui;
        BerthLayoutController* berth = studentRoom(ui, kRoom101, 9001, 101, 1, 8);
        QVERIFY(berth);
        QCOMPARE(looks(berth), QStringLiteral("ttftfftf"));
        QCOMPARE(berthTitle(berth, 1), QStringLiteral("上铺\n(1号)\n刘浩然"));
        QVERIFY(berth->operateButton()->isHidden());
        QCOMPARE(berth->choosePromptLabel()->text(), QString());
        QVERIFY(ui.tap(berth->berthArray().at(2)));
        QCOMPARE(looks(berth), QStringLiteral("ttftfftf"));
        ui.screenshot(QStringLiteral("berth_student_type1_elsewhere"));
    }

    // Refusals: a refused grab keeps the choice; a refused cancellation keeps "取消铺位"; a
    // cancellation whose reload fails still shows the berth given back.
    void refusalsAndAFailedReload()
    {
        ScreenDriver ui;
        BerthLayoutController* berth = studentRoom(ui, 7023, 9023, 101, 3, 6);
        QVERIFY(berth);
        QCOMPARE(looks(berth), QStringLiteral("tttttt"));   // a full room of single beds
        QVERIFY(berthTitle(berth, 6).startsWith(QStringLiteral("6号\n")));
        QCOMPARE(berthTitle(berth, 6).count(QLatin1Char('\n')), 1);
        QVERIFY(!berth->operateButton()->isEnabled());
        ui.screenshot(QStringLiteral("berth_student_type3_full"));
        w.closeWindow();

        berth = studentRoom(ui, kRoom101, 9001, 101, 1, 8);
        QVERIFY(berth);
        auto restore = w.refuse(P::kGrabDormitoryBed, QStringLiteral("该床位已被他人选择"));
        QVERIFY(ui.tap(berth->berthArray().at(2)));
        QVERIFY(ui.tap(berth->operateButton()));
        QVERIFY(ui.waitForText(QStringLiteral("该床位已被他人选择")));
        QCOMPARE(looks(berth), QStringLiteral("ttCtFFtF"));
        QVERIFY(berth->operateButton()->isEnabled());
        restore();
        QVERIFY(TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(berth->view()); }));
        QVERIFY(ui.tap(berth->operateButton()));
        QVERIFY(ui.waitForText(QStringLiteral("抢铺位成功")));
        QVERIFY(TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(berth->view()); }));

        auto restoreCancel = w.refuse(P::kCancelDormitoryBed, QStringLiteral("退选暂不可用"));
        QVERIFY(ui.tap(berth->operateButton()));
        QVERIFY(ui.waitForText(QStringLiteral("退选暂不可用")));
        QCOMPARE(berth->operateButton()->currentTitle(), QStringLiteral("取消铺位"));
        QVERIFY(berth->model().hasGrabbedBed());
        restoreCancel();
        QVERIFY(TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(berth->view()); }));

        // The user reads both, one after the other: the room is read again once the success
        // has gone, so the reload's failure does not take its place on the overlay at once.
        w.refuse(P::kGetMyDormitoryRoom, QStringLiteral("寝室信息暂不可用"));
        const int loads = w.count(P::kGetMyDormitoryRoom);
        QVERIFY(ui.tap(berth->operateButton()));
        QVERIFY(ui.waitForText(QStringLiteral("取消铺位成功")));
        QVERIFY(TestSupport::waitFor([&] { return w.count(P::kGetMyDormitoryRoom) > loads; }));
        QVERIFY(!ui.hasText(QStringLiteral("取消铺位成功")));
        QVERIFY(ui.waitForText(QStringLiteral("寝室信息暂不可用")));
        QCOMPARE(looks(berth), QStringLiteral("ttFtFFtF"));
        QCOMPARE(berth->operateButton()->currentTitle(), QStringLiteral("确定铺位"));
        QVERIFY(!berth->operateButton()->isEnabled());
        QCOMPARE(berth->choosePromptLabel()->text(), QStringLiteral("尚未选择铺位"));
        QVERIFY(!berth->model().hasGrabbedBed());
    }

    // A failed load alerts and goes back; nothing of the plan is drawn.
    void failedLoadGoesBack()
    {
        w.refuse(P::kGetDormitoryRoomInfo, QStringLiteral("获取寝室信息失败，服务端返回数据格式错误"));
        ScreenDriver ui;
        auto* screen = new BerthLayoutController;
        DormitoryRoom r;
        r.assignId = kRoom101;
        r.type = 1;
        screen->setDormitoryRoom(r);
        ui = w.showPushed(screen);
        QVERIFY(BedTestWorld::closeAlert(ui, QStringLiteral("获取寝室信息失败，服务端返回数据格式错误")));
        QVERIFY(TestSupport::waitFor([&] { return w.nav->viewControllers().size() == 1; }));
    }

    // ---- the staff

    // "宿舍统计" → a building → a room: the holders in red, a holder's record, back unchanged.
    void leaderRoomOpensAHoldersRecord()
    {
        ScreenDriver ui;
        LeaderCheckChooseRoomRegisterViewController* rooms = leaderRooms(ui);
        QVERIFY(rooms);
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("101室"))));
        QVERIFY(w.settled());
        auto* room = w.top<LeaderBerthLayoutViewController>();
        QVERIFY(room && built(room));
        QCOMPARE(w.lastParams(P::kGetDormitoryRoomInfo), QJsonObject({{"userId", BedTestWorld::kStaff}, {"assignId", kRoom101}}));
        BerthPlanView* plan = room->planView();
        QCOMPARE(plan->roomTitleLabel()->text(), QStringLiteral("101寝室"));
        QCOMPARE(plan->countLabels().at(0)->text(), QStringLiteral("总共:8个床位"));
        QCOMPARE(plan->countLabels().at(1)->text(), QStringLiteral("剩余:4个床位"));
        QCOMPARE(plan->countLabels().at(1)->x(), plan->countLabels().at(0)->geometry().right() + 1 + 15);
        QVERIFY(ui.hasText(QStringLiteral("已选择")));
        QVERIFY(!ui.hasText(QStringLiteral("已被抢")));
        QCOMPARE(room->operateButton()->currentTitle(), QString());
        QCOMPARE(looks(room), QStringLiteral("TTFTFFTF"));
        QCOMPARE(berthTitle(room, 1), QStringLiteral("上铺\n(1号)\n刘浩然"));
        ui.screenshot(QStringLiteral("berth_leader_room_type1"));

        // A free berth opens nothing; a holder's berth the holder's record.
        QVERIFY(ui.tap(room->berthArray().at(2)));
        QVERIFY(TestSupport::settle());
        QCOMPARE(w.top<LeaderBerthLayoutViewController>(), room);
        const int loads = w.count(P::kGetDormitoryRoomInfo);
        QVERIFY(ui.tap(room->berthArray().at(0)));
        QVERIFY(w.settled());
        UIViewController* record = w.nav->topViewController();
        QVERIFY(record != room);
        QCOMPARE(record->title(), QStringLiteral("刘浩然"));
        QCOMPARE(QString::fromLatin1(record->metaObject()->className()),
                 QStringLiteral("LeaderCheckDormitoryRegistStuDetailInfoViewController"));
        QVERIFY(record->hidesBottomBarWhenPushed());
        QVERIFY(w.pop());
        QCOMPARE(w.top<LeaderBerthLayoutViewController>(), room);
        QVERIFY(TestSupport::settle());
        QCOMPARE(w.count(P::kGetDormitoryRoomInfo), loads);
        QCOMPARE(looks(room), QStringLiteral("TTFTFFTF"));
    }

    // The student's room as the bed class list and the bed search open it, through the router.
    void studentsRoomThroughTheRouter()
    {
        w.logIn(BedTestWorld::kStaff, std::nullopt);
        UIViewController* made = ScreenRouter::current().makeStudentBerth(60004);
        auto* view = qobject_cast<LeaderBerthLayoutSecondiewController*>(made);
        QVERIFY(view);
        ScreenDriver ui = w.showPushed(view);
        QVERIFY(built(view));
        QCOMPARE(w.lastParams(P::kGetMyDormitoryRoom), QJsonObject({{"userId", 60004}}));
        QCOMPARE(w.lastParams(P::kGetDormitoryRoomInfo), QJsonObject({{"userId", 60004}, {"assignId", 7023}}));
        QCOMPARE(view->planView()->roomTitleLabel()->text(), QStringLiteral("101寝室"));
        QCOMPARE(view->planView()->countLabels().at(0)->text(), QStringLiteral("总共:6个床位"));
        QCOMPARE(view->planView()->countLabels().at(1)->text(), QStringLiteral("剩余:0个床位"));
        QCOMPARE(looks(view), QStringLiteral("TTTTTT"));   // the viewed student red like every holder
        ui.screenshot(QStringLiteral("berth_leader_student_type3"));
        const QString name = berthTitle(view, 1).section(QLatin1Char('\n'), 1);
        QVERIFY(!name.isEmpty());
        QVERIFY(ui.tap(view->berthArray().at(0)));
        QVERIFY(w.settled());
        QCOMPARE(w.nav->topViewController()->title(), name);
        w.closeWindow();

        // Marked as having chosen, but without a room: the alert, no second request, stays.
        w.server.clearRequests();
        view = qobject_cast<LeaderBerthLayoutSecondiewController*>(ScreenRouter::current().makeStudentBerth(60011));
        QVERIFY(view);
        ui = w.showPushed(view);
        QVERIFY(BedTestWorld::closeAlert(ui, LeaderBerthLayoutSecondiewController::kNoRoom));
        QVERIFY(TestSupport::settle());
        QCOMPARE(w.nav->topViewController(), view);
        QVERIFY(!view->planView());
        QCOMPARE(w.count(P::kGetDormitoryRoomInfo), 0);
    }

    // The staff's own roads: the bed class list and the bed search open the room of a student
    // who has chosen a berth, through the app's router, with the student's berth among the holders.
    void bedListAndSearchOpenTheStudentsRoom()
    {
        w.logIn(BedTestWorld::kStaff, std::nullopt);
        const auto tapStudent = [this](ScreenDriver& ui, UITableView* table, const QString& name) {
            for (UITableViewCell* cell : table->visibleCells()) {
                auto* c = qobject_cast<LeaderNewsStuDetailInfoCell*>(cell);
                if (c && c->personLabel->text() == name) return ui.tap(c) && w.settled();
            }
            return false;
        };
        const auto opensTheRoom = [this] {
            auto* room = w.top<LeaderBerthLayoutSecondiewController>();
            return room && room->stdId() == 60004 && built(room)
                   && room->planView()->roomTitleLabel()->text() == QStringLiteral("101寝室");
        };

        auto* list = new LeaderCheckDormitoryRegistStuListViewController;
        list->majorId = 1112026;
        list->classId = 362;
        list->titleText = QStringLiteral("软件2602");
        ScreenDriver ui = w.showPushed(list);
        QVERIFY(ui.waitForText(QStringLiteral("陈梓涵")));
        QVERIFY(tapStudent(ui, list->myTableView(), QStringLiteral("陈梓涵")));
        QVERIFY(TestSupport::waitFor(opensTheRoom));
        w.closeWindow();

        auto* search = new LeaderCheckDorRegistInfoSearchBarViewController;
        ui = w.showPushed(search);
        search->searchBar()->setText(QStringLiteral("2026010004"));
        QTest::keyClick(search->searchBar()->textField(), Qt::Key_Return);
        QVERIFY(ui.waitForText(QStringLiteral("陈梓涵")));
        QVERIFY(TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(search->view()); }));
        QVERIFY(tapStudent(ui, search->tableView(), QStringLiteral("陈梓涵")));
        QVERIFY(TestSupport::waitFor(opensTheRoom));
    }

    // Scripted entries: a berth outside the plan is skipped, two entries on one berth show both
    // names and open the first, the free count is the total less the entries, signed.
    void entriesOutsideThePlan()
    {
        w.logIn(BedTestWorld::kStaff, std::nullopt);
        QJsonArray entries;
        const auto add = [&](int bedId, int stdId, const char* name) {
            entries.append(QJsonObject{{"bedId", bedId}, {"stdId", stdId}, {"stdName", QString::fromUtf8(name)}});
        };
        add(9, 60003, "九号");
        add(0, 60005, "零号");
        add(3, 60007, "甲");
        add(3, 60009, "乙");
        w.server.setHandler(P::kGetDormitoryRoomInfo,
                            [entries](const DevRequest&) { return DevReply::success(QJsonObject{{"dormitoryRoomInfo", entries}}); });
        w.server.setHandler(P::kGetMyDormitoryRoom, [](const DevRequest&) {
            return DevReply::success(QJsonObject{{"myDormitoryRoom", QJsonObject{{"dormitoryId", 9001}, {"addressName", "学生公寓1栋"},
                                                                                 {"assignId", 7001}, {"bedId", 3}, {"dormitoryNum", 3},
                                                                                 {"room", 101}, {"stdId", 60007}, {"stdName", "甲"},
                                                                                 {"type", 1}}}});
        });
        auto* view = qobject_cast<LeaderBerthLayoutSecondiewController*>(ScreenRouter::current().makeStudentBerth(60007));
        ScreenDriver ui = w.showPushed(view);
        QVERIFY(built(view));
        QCOMPARE(looks(view), QStringLiteral("FFTFFFFF"));
        QCOMPARE(berthTitle(view, 3), QStringLiteral("上铺\n(3号)\n甲\n乙"));
        QVERIFY(!ui.hasText(QStringLiteral("九号")) && !ui.hasText(QStringLiteral("零号")));
        QCOMPARE(view->planView()->countLabels().at(1)->text(), QStringLiteral("剩余:-1个床位"));
        // Neither skipped entry opens anything from berth 1 or 8.
        QVERIFY(ui.tap(view->berthArray().at(7)));
        QVERIFY(TestSupport::settle());
        QCOMPARE(w.nav->topViewController(), view);
        QVERIFY(ui.tap(view->berthArray().at(2)));
        QVERIFY(w.settled());
        QCOMPARE(w.nav->topViewController()->title(), QStringLiteral("甲"));
    }

    // A room's failure that comes while the room slides out after "返回" shows nothing: no
    // alert over the room list the user goes back to, which stays; the room opened again
    // shows its plan.
    void aLateFailureOfARoomLeftShowsNothing()
    {
        ScreenDriver ui;
        LeaderCheckChooseRoomRegisterViewController* rooms = leaderRooms(ui);
        QVERIFY(rooms);
        auto gate = w.holdNextReply(P::kGetDormitoryRoomInfo, DevReply::failure(500, QStringLiteral("寝室信息暂不可用")));
        const int asked = w.count(P::kGetDormitoryRoomInfo);
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("101室"))));
        QVERIFY(w.settled());
        QPointer<LeaderBerthLayoutViewController> left = w.top<LeaderBerthLayoutViewController>();
        QVERIFY(left);
        QVERIFY(TestSupport::waitFor([&] { return w.count(P::kGetDormitoryRoomInfo) == asked + 1; }));
        QVERIFY(w.backWhileTheReplyComes(ui, *gate));
        QCOMPARE(w.nav->topViewController(), static_cast<UIViewController*>(rooms));
        QVERIFY(!w.nav->presentedViewController());
        QVERIFY(!ui.hasText(QStringLiteral("寝室信息暂不可用")));
        QVERIFY(ui.hasText(QStringLiteral("101室")));

        QVERIFY(ui.tap(ui.findCell(QStringLiteral("101室"))));
        QVERIFY(w.settled());
        auto* room = w.top<LeaderBerthLayoutViewController>();
        QVERIFY(room && room != left && built(room));
        QCOMPARE(room->planView()->roomTitleLabel()->text(), QStringLiteral("101寝室"));
        QCOMPARE(looks(room), QStringLiteral("TTFTFFTF"));
        QVERIFY(!ui.hasText(QStringLiteral("寝室信息暂不可用")));
    }
};

SA_TEST_MAIN(TstBerthScreens)
#include "tst_berth_screens.moc"
