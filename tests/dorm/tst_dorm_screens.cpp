// The student's dormitory check screens driven as a student would, headless, against the
// devserver library with its dormitory check world (scripted replies where a case needs one):
// the day's cards and the sign window on the shared clock, the place step's radius, search and
// refusals, the quiz's countdown, back guard, answer list and every outcome, the face photo, the
// history's states, and the whole walk from the card to the history.
#include "support/HeldFailure.h"
#include "support/OrientationSamples.h"
#include "support/ScreenDriver.h"
#include "support/ScreenStack.h"
#include "support/SignFixtures.h"
#include "support/TestSupport.h"

#include "devserver/CourseSignWorld.h"
#include "devserver/DevServer.h"
#include "devserver/DormCheckWorld.h"
#include "devserver/MapsRoutes.h"
#include "dorm/check/CheckDorDetailTVCCell.h"
#include "dorm/check/CheckDorDetailTableViewController.h"
#include "dorm/check/CheckDorStuMainCell.h"
#include "dorm/check/CheckStuDormitorySignMainViewController.h"
#include "dorm/check/DormCheckCard.h"
#include "dorm/check/DormitoryServiceTool.h"
#include "dorm/check/StuDormitoryCheckLocationViewController.h"
#include "dorm/check/StuDormitorySignAnswerController.h"
#include "foundation/media/FacePhotoStore.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/CommonCacheService.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "foundation/ui/ViewsWithObj.h"
#include "foundation/ui/quiz/FacePhotoFlow.h"
#include "foundation/ui/quiz/QuizClock.h"
#include "platform/maps/MapGeometry.h"
#include "platform/maps/MapServices.h"
#include "platform/maps/PositionSource.h"
#include "platform/media/MediaPicker.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "session/service/WholeUserInfoService.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QTest>

namespace dormscreens {

const QString kDormPositions = QStringLiteral("velmora-webapp/app/service/resAddressService/getAddressList");
const QString kDormPara = QStringLiteral("velmora-webapp/app/service/sysParaService/getSysPara");
const QString kDormToday = QStringLiteral("velmora-webapp/app/service/SignDormitoryService/getStdSignDormitoryList");
const QString kDormHistory = QStringLiteral("velmora-webapp/app/service/SignDormitoryService/getStdSignDormitoryHisList");
const QString kDormQuestions = QStringLiteral("velmora-webapp/app/service/SignDormitoryService/getRandomQuestion");
const QString kDormAnswer = QStringLiteral("velmora-webapp/app/service/SignDormitoryService/answerQuestion");
const QString kDormUpload = QStringLiteral("velmora-webapp/app/upload/image/signDormitoryUploadService");
// 学生公寓5栋 (addressId 7, radius 80), and a point on the south side of 学生公寓1栋 (addressId 6,
// the demo student's own, where his class's checks are), where he stands.
const MapCoordinate kDormSeven{30.50462, 114.41608};
const MapCoordinate kDormSouthSide{30.50490, 114.41450};

// The world's "now": 21:40 of a fixed day, inside its night check (21:30-22:30), after the
// early check (21:00-21:30) and before the late one (22:35-23:00).
QDateTime dormWorldNow() { return QDateTime(QDate(2026, 12, 14), QTime(21, 40)); }

using SignFixtures::eastOf;

MapCloudPOI dormPoi(const QString& name, const MapCoordinate& at, const QString& address = QStringLiteral("学生公寓区"))
{
    return SignFixtures::cloudPoi(name, at, address);
}

QJsonObject dormCard(qint64 rpt, qint64 signDorId, const QString& begin, const QString& end, qint64 address = 7)
{
    return QJsonObject{{"rptSignDorId", rpt},       {"signDorId", signDorId},        {"beginTime", begin},
                       {"endTime", end},           {"crtTime", "2016-04-05 08:30:00"}, {"staffName", "陈建国"},
                       {"orgName", "计算机科学与技术学院"}, {"classRangeName", "软件2301"},   {"addressId", address},
                       {"signStatus", 0}};
}

// Questions as the server sends them: `count` single-choice questions, option 1 right.
QJsonObject dormQuestions(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        const qint64 id = 900 + i;
        list.append(QJsonObject{{"questionId", id},
                                {"questionTitle", QStringLiteral("第%1道查寝问题").arg(i + 1)},
                                {"questionType", 1},
                                {"optionList", QJsonArray{QJsonObject{{"optionId", id * 10 + 1}, {"optionContent", QStringLiteral("选项甲%1").arg(i + 1)}, {"questionId", id}},
                                                          QJsonObject{{"optionId", id * 10 + 2}, {"optionContent", QStringLiteral("选项乙%1").arg(i + 1)}, {"questionId", id}}}}});
    }
    return QJsonObject{{"questionList", list}};
}

QImage dormBigPhoto(const QSize& size)
{
    return SignFixtures::noisyPhoto(size, 11);
}

} // namespace dormscreens

using namespace dormscreens;

class TstDormScreens : public QObject, public ScreenStack {
    Q_OBJECT

    DevServer server;
    std::shared_ptr<LessonRegister> termRegister;   // the term the case reads, kept for it
    std::shared_ptr<DormCheckWorld> world;
    UIViewController* checkScreen = nullptr;   // the stack's second screen

    ManualQuizClock* clock() const { return ManualQuizClock::latest(); }

    // The quiz over a stand-in check screen and place step, as the sign opens it.
    StuDormitorySignAnswerController* openQuiz(qint64 signDorId = DormCheckWorld::kOpenEntry)
    {
        auto* quiz = new StuDormitorySignAnswerController;
        quiz->signDorId = signDorId;
        quiz->userId = DormCheckWorld::kStudentUserId;
        checkScreen = new UIViewController;
        checkScreen->setTitle(QStringLiteral("寝室签到"));
        openStack({checkScreen, new UIViewController, quiz});
        return quiz;
    }

    bool questionsShown(StuDormitorySignAnswerController* s, int count) { return SignFixtures::questionsShown(s, count); }
    // Answers every page of the world's questions, right or wrong, moving on with the count button.
    void answerAll(StuDormitorySignAnswerController* s, bool right)
    {
        SignFixtures::answerAll(window.get(), s, right, [this](qint64 id) { return *world->question(id); });
    }
    CheckDorStuMainCell* card(CheckStuDormitorySignMainViewController* s, int row)
    {
        CheckDorStuMainCell* found = nullptr;
        TestSupport::waitFor([&] {
            found = qobject_cast<CheckDorStuMainCell*>(s->mytableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
            return found != nullptr;
        });
        return found;
    }
    void scriptToday(const QJsonObject& data)
    {
        server.setHandler(kDormToday, [data](const DevRequest&) { return DevReply::success(data); });
    }

private slots:
    void initTestCase()
    {
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        QVERIFY(MapsRoutes::install(server));
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        MapServices::setServiceUrlSource(&AppConfig::currentMapsServiceUrl);
        DevUser user;
        user.userId = DormCheckWorld::kStudentUserId;
        user.schoolId = DormCheckWorld::kSchoolId;
        user.loginName = QStringLiteral("2023010101");
        server.addUser(user);
        NSUserDefaultUtil::storeOSKToken(server.openSession(DormCheckWorld::kStudentUserId));
        auto me = std::make_shared<BaseUserInfoBO>();
        me->userId = DormCheckWorld::kStudentUserId;
        me->userSchoolId = DormCheckWorld::kSchoolId;
        WholeUserInfoService::getInstance().setCurUserId(DormCheckWorld::kStudentUserId);
        WholeUserInfoService::getInstance().setCurUserInfo(me);
        ManualQuizClock::install();
        PositionSource::shared().configure(QStringLiteral("scripted"));
    }
    void cleanupTestCase()
    {
        ManualQuizClock::uninstall();
        PositionSource::shared().stopUpdating();
    }
    void init()
    {
        UIAnimation::setEnabled(false);
        MediaPicker::resetSettings();
        CommonCacheService::getInstance().clearCache();
        // Another screen's key must not carry over: the place step sets it again.
        for (auto s : {MapServices::Search, MapServices::Map}) MapServices::sharedServices(s).setApiKey(QStringLiteral("stale"));
        server.clearRequests();
        server.removeHandler(kDormPositions);
        // Fresh worlds, their routes over the scripted ones ("SIGN_DORM_IS_FACE" from the course world).
        server.clock().setNow(dormWorldNow());
        termRegister = LessonRegister::fresh(server);   // the term as seeded: no record of an earlier case
        CourseSignWorld::install(server);
        world = DormCheckWorld::install(server);
        AppClock::setOverride(dormWorldNow().addSecs(60));
    }
    void cleanup()
    {
        MediaPicker::resetSettings();
        window.reset();
        // No request of this case is left on its way: the next case installs fresh worlds, and
        // one that came late would be answered by them (taking, say, the next case's question
        // set, whose size turns with each request).
        QVERIFY(TestSupport::repliesHandled());
        nav = nullptr;
        checkScreen = nullptr;
        AppClock::clearOverride();
    }

    // ---- the day's cards ----

    // A failed load of the day's checks shows the server's text once and the screen stays, also
    // when the loading overlay has gone before the failure came.
    void failedLoadShowsItsTextOnce_data() { HeldFailure::addRows(); }
    void failedLoadShowsItsTextOnce()
    {
        QFETCH(bool, overlayTakenAway);
        HeldFailure failing(server, kDormToday, QStringLiteral("查寝暂不可用"));
        auto* s = new CheckStuDormitorySignMainViewController;
        s->setUserId(DormCheckWorld::kStudentUserId);
        openStack({s});
        QVERIFY(failing.shownOnce(s->view(), overlayTakenAway));
        QCOMPARE(server.requestCount(kDormToday), 1);
        QCOMPARE(nav->topViewController(), s);
    }

    // The cards of the world's day in begin order, with their fields; "返回" and "历史".
    void cardsOfTheDay()
    {
        auto* s = new CheckStuDormitorySignMainViewController;
        s->setUserId(DormCheckWorld::kStudentUserId);
        openStack({s});
        QVERIFY(TestSupport::waitFor([&] { return s->arrayData().size() == 3; }));
        QCOMPARE(s->title(), QStringLiteral("寝室签到"));
        QVERIFY(nav->navigationBar()->isTranslucent());
        QCOMPARE(server.lastRequest(kDormToday)->params, QJsonObject({{"userId", 10001}}));
        QList<qint64> order;
        for (const auto& c : s->arrayData()) order << *c.rptSignDorId;
        QCOMPARE(order, QList<qint64>({DormCheckWorld::kEndedCheck, DormCheckWorld::kOpenCheck, DormCheckWorld::kLaterCheck}));
        CheckDorStuMainCell* second = card(s, 1);
        QVERIFY(second);
        QCOMPARE(second->tag(), 101);
        QCOMPARE(second->serialNumTextL()->text(), QStringLiteral("7001"));
        QCOMPARE(second->originatorPersonTextL()->text(), QStringLiteral("陈建国"));
        QCOMPARE(second->beginTimeTextL()->text(), QStringLiteral("2026-12-14 21:30"));
        QCOMPARE(second->endTimeTextL()->text(), QStringLiteral("2026-12-14 22:30"));
        QCOMPARE(second->signRangeTextL()->text(), QStringLiteral("软件2301"));
        QCOMPARE(s->heightForRowAtIndexPath(s->mytableView(), NSIndexPath::indexPathForRow(0, 0)), 216.0);
        ScreenDriver ui(window.get());
        QVERIFY(ui.findButton(QStringLiteral("历史")));
        ui.screenshot("dorm_check_cards");
        // Back from the history: nothing is loaded again.
        QVERIFY(ui.tap(ui.findButton(QStringLiteral("历史"))));
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<CheckDorDetailTableViewController*>(nav->topViewController()) && !nav->isInTransition(); }));
        QVERIFY(nav->topViewController()->hidesBottomBarWhenPushed());
        nav->popViewControllerAnimated(false);
        QVERIFY(landsOn(s));
        QVERIFY(TestSupport::settle());
        QCOMPARE(server.requestCount(kDormToday), 1);
    }

    // A card keeps the look it was made with: a caller's look that changes or goes afterwards
    // (one made for a single list, not a static) moves nothing.
    void cardKeepsItsLook()
    {
        auto look = std::make_unique<DormCheckCardLook>(DormCheckCardLook{10, 40, 30, 8, 60});
        DormCheckCardCell cell(*look, UITableViewCellStyle::Default, QString(), nullptr);
        *look = DormCheckCardLook{0, 1, 1, 0, 0};
        look.reset();
        cell.resize(375, 260);
        cell.layoutSubviews();
        const int width = cell.contentView()->width() - 20;
        QCOMPARE(cell.shangBackView()->geometry(), QRect(10, 10, width, 40));
        QCOMPARE(cell.xiaBackView()->geometry().top(), 10 + 40 + 1);
        QCOMPARE(cell.originatorPersonTextL()->geometry().top(), 8);
        QCOMPARE(cell.publishTimeTextL()->geometry().top(), 8 + 30);
        QCOMPARE(cell.signRangeTextL()->geometry().height(), 30);
    }

    // The window on the shared clock, to the second as its times are: strictly inside opens the
    // place step for the tapped card; in either bound's second, or with a time that does not
    // read, "不在签到时间".
    void signWindow_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("opens");
        const QDateTime begin(QDate(2026, 12, 14), QTime(21, 0, 0));
        const QDateTime end(QDate(2026, 12, 14), QTime(22, 0, 0));
        QTest::newRow("at the begin") << begin << 1 << false;
        QTest::newRow("the begin's last millisecond") << begin.addMSecs(999) << 1 << false;
        QTest::newRow("the second after the begin") << begin.addSecs(1) << 1 << true;
        QTest::newRow("a millisecond before the end") << end.addMSecs(-1) << 1 << true;
        QTest::newRow("at the end") << end << 1 << false;
        QTest::newRow("after the end") << end.addSecs(1) << 1 << false;
        QTest::newRow("before the begin") << begin.addSecs(-1) << 1 << false;
        QTest::newRow("begin does not read") << begin.addSecs(60) << 0 << false;
    }
    void signWindow()
    {
        QFETCH(QDateTime, now);
        QFETCH(int, row);
        QFETCH(bool, opens);
        scriptToday(QJsonObject{{"stdSignDorList", QJsonArray{
            dormCard(71, 801, "2026-12-14 21:00", "2026-12-14 22:00:00", 6),
            dormCard(72, 802, "2026-12-14 21:00:00", "2026-12-14 22:00:00", 7)}}});
        AppClock::setOverride(now);
        auto* s = new CheckStuDormitorySignMainViewController;
        openStack({s});
        CheckDorStuMainCell* c = card(s, row);
        QVERIFY(c);
        QCOMPARE(card(s, 0)->beginTimeTextL()->text(), QString());   // a time without seconds does not read
        QCOMPARE(card(s, 0)->publishTimeTextL()->text(), QStringLiteral("2016-04-05 08:30"));
        QVERIFY(ScreenDriver(window.get()).tap(c->signButton()));
        if (!opens) {
            QVERIFY(answer(s, QStringLiteral("不在签到时间"), QStringLiteral("确定")));
            QCOMPARE(nav->topViewController(), s);
            return;
        }
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<StuDormitoryCheckLocationViewController*>(nav->topViewController()); }));
        auto* step = qobject_cast<StuDormitoryCheckLocationViewController*>(nav->topViewController());
        QCOMPARE(step->signDorId, std::optional<qint64>(802));
        QCOMPARE(step->addressId, std::optional<qint64>(7));
        QCOMPARE(step->userId, DormCheckWorld::kStudentUserId);
    }

    // An empty list (or one without its key) alerts "没有获取到数据"; a failure toasts its message.
    void listEmptyOrFailing_data()
    {
        QTest::addColumn<QString>("reply");   // "fail" or the data's JSON
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty list") << R"({"stdSignDorList":[]})" << "没有获取到数据";
        QTest::newRow("no list key") << R"({})" << "没有获取到数据";
        QTest::newRow("failure") << "fail" << "查寝服务暂不可用";
    }
    void listEmptyOrFailing()
    {
        QFETCH(QString, reply);
        QFETCH(QString, shown);
        if (reply == "fail") {
            server.setHandler(kDormToday, [](const DevRequest&) { return DevReply::failure(5000, QStringLiteral("查寝服务暂不可用")); });
        } else {
            scriptToday(TestSupport::obj(reply.toUtf8().constData()));
        }
        auto* s = new CheckStuDormitorySignMainViewController;
        openStack({s});
        if (reply == "fail") {
            QVERIFY(ScreenDriver(window.get()).waitForText(shown));
            QVERIFY(!alertOver(s));
        } else {
            QVERIFY(answer(s, shown, QStringLiteral("确定")));
        }
        QCOMPARE(s->mytableView()->visibleCells().size(), 0);
        QCOMPARE(nav->topViewController(), s);
    }

    // ---- the place step ----

    // The check's place: the last school place with its id; 150.7 m searches 150 whole metres
    // while the circle and the test use 150.7; a search on each of the two events; a place just
    // inside passes and opens the quiz, one just outside is refused; a nameless place shows its city.
    void placeStepRadiusAndDistance()
    {
        const MapCoordinate place{30.5050, 114.4150};
        server.setHandler(kDormPositions, [place](const DevRequest&) {
            return DevReply::success(QJsonObject{{"addressList", QJsonArray{
                QJsonObject{{"addressId", 77}, {"latitude", 1.0}, {"longitude", 1.0}, {"addressMatchRadii", 500}},
                QJsonObject{{"addressId", 78}, {"latitude", 2.0}, {"longitude", 2.0}, {"addressMatchRadii", 900}},
                QJsonObject{{"addressId", 77}, {"latitude", place.latitude}, {"longitude", place.longitude}, {"addressMatchRadii", 150.7}}}}});
        });
        MapSearchDouble search;
        auto* step = new StuDormitoryCheckLocationViewController;
        step->signDorId = DormCheckWorld::kOpenEntry;
        step->userId = DormCheckWorld::kStudentUserId;
        step->addressId = 77;
        checkScreen = new UIViewController;
        openStack({checkScreen, step});
        QCOMPARE(MapServices::sharedServices(MapServices::Search).apiKey(), AppConfig::instance().mapsApiKey());
        QCOMPARE(MapServices::sharedServices(MapServices::Map).apiKey(), AppConfig::instance().mapsApiKey());
        // The places arrive first: a search around (0, 0) with the radius.
        QVERIFY(TestSupport::waitFor([&] { return search.requests().size() == 1; }));
        QCOMPARE(step->biaoShangkeCllocation(), place);
        QCOMPARE(step->radiusDistance(), 150.7f);
        QCOMPARE(search.requests().first().cloud()->center, MapCoordinate{});
        // The first fix searches again around the student.
        const MapCoordinate here = eastOf(place, 20);
        PositionSource::shared().deliverLocation(MapLocation{here});
        QVERIFY(TestSupport::waitFor([&] { return search.requests().size() == 2; }));
        const CloudPOIAroundSearchRequest* req = search.requests().at(1).cloud();
        QCOMPARE(req->radius, 150);
        QCOMPARE(req->center, here);
        QCOMPARE(req->keywords, QString());
        QCOMPARE(req->tableId, AppConfig::instance().mapsCloudTableId());
        const auto circle = std::dynamic_pointer_cast<MapCircle>(step->mapView()->overlays().last());
        QVERIFY(circle);
        QCOMPARE(circle->radius(), double(150.7f));
        QCOMPARE(step->mapView()->overlays().size(), 2);   // earlier circles stay
        PositionSource::shared().deliverLocation(MapLocation{eastOf(place, 30)});
        QVERIFY(TestSupport::settle());
        QCOMPARE(search.requests().size(), 2);   // later fixes only move the position

        const double radius = double(150.7f);
        const MapCoordinate inside = eastOf(place, radius - 1e-3);
        const MapCoordinate outside = eastOf(place, radius + 1);
        search.answerCloud(1, {dormPoi(QStringLiteral("远一米"), outside), dormPoi(QString(), outside, QStringLiteral("无名之处")),
                               dormPoi(QStringLiteral("刚好在内"), inside)});
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("刚好在内")));
        QVERIFY(ui.hasText(QStringLiteral("武汉市")));
        QVERIFY(ui.hasText(QStringLiteral("已无更多位置")));
        QCOMPARE(step->title(), QStringLiteral("地图定位"));
        ui.screenshot("dorm_place_step");
        QVERIFY(ui.tapText(QStringLiteral("远一米")));
        QVERIFY(answer(step, QStringLiteral("距离签到地点误差较大,请重新定位"), QStringLiteral("确定")));
        QCOMPARE(nav->topViewController(), step);
        QVERIFY(ui.tapText(QStringLiteral("刚好在内")));
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<StuDormitorySignAnswerController*>(nav->topViewController()); }));
        auto* quiz = qobject_cast<StuDormitorySignAnswerController*>(nav->topViewController());
        QCOMPARE(quiz->signDorId, DormCheckWorld::kOpenEntry);
        QCOMPARE(quiz->userId, DormCheckWorld::kStudentUserId);
        QVERIFY(quiz->hidesBottomBarWhenPushed());
    }

    // No school place with the check's id: radius 0, every place refused; "返回" goes to the root.
    void placeStepNoMatchAndBack()
    {
        MapSearchDouble search;
        auto* step = new StuDormitoryCheckLocationViewController;
        step->signDorId = DormCheckWorld::kOpenEntry;
        step->addressId = 999;
        openStack({new UIViewController, step});
        PositionSource::shared().deliverLocation(MapLocation{kDormSeven});
        QVERIFY(TestSupport::waitFor([&] { return search.requests().size() == 2; }));
        QCOMPARE(step->radiusDistance(), 0.0f);
        QCOMPARE(step->biaoShangkeCllocation(), MapCoordinate{});
        search.answerCloud(1, {dormPoi(QStringLiteral("就在这里"), kDormSeven)});
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("就在这里")));
        // A failed search leaves the list as it was.
        QVERIFY(ui.tap(step->reLocationAgain()));
        QCOMPARE(search.requests().size(), 3);
        search.fail(2, MapError{MapError::ServiceError, QStringLiteral("down")});
        QVERIFY(TestSupport::settle());
        QVERIFY(ui.hasText(QStringLiteral("就在这里")));
        QVERIFY(ui.tapText(QStringLiteral("就在这里")));
        QVERIFY(answer(step, QStringLiteral("距离签到地点误差较大,请重新定位"), QStringLiteral("确定")));
        QVERIFY(ui.tap(ui.findButton(QStringLiteral("返回"))));
        QVERIFY(landsOn(nav->viewControllers().first()));
        QCOMPARE(nav->viewControllers().size(), 1);
    }

    // The school's places cannot be read: the message with "返回", then the root.
    void placeStepSchoolPlacesFail()
    {
        server.setHandler(kDormPositions, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("学校位置暂不可用")); });
        auto* step = new StuDormitoryCheckLocationViewController;
        step->addressId = 7;
        openStack({new UIViewController, step});
        QVERIFY(alertShows(step, QStringLiteral("学校位置暂不可用")));
        QCOMPARE(buttonsOf(step), QStringList({"返回"}));
        QVERIFY(answer(step, QStringLiteral("学校位置暂不可用"), QStringLiteral("返回")));
        QVERIFY(landsOn(nav->viewControllers().first()));
        QCOMPARE(nav->viewControllers().size(), 1);
    }

    // ---- the quiz ----

    // Three questions of the world: the texts over ticks and pages, the back guard on each,
    // a right answer signs the entry and returns to the check screen.
    void quizRightAnswer()
    {
        auto* s = openQuiz();
        QCOMPARE(s->title(), QStringLiteral("第1题"));
        QVERIFY(clock()->isActive());
        QVERIFY(questionsShown(s, 3));
        QVERIFY(s->resultFace());
        QCOMPARE(*s->resultFace()->paraValue, QStringLiteral("1"));
        const auto para = server.lastRequest(kDormPara);
        QCOMPARE(para->params.value("paraCd").toString(), QStringLiteral("SIGN_DORM_IS_FACE"));
        QCOMPARE(para->params.value("schoolId").toInt(), 1001);
        QCOMPARE(server.lastRequest(kDormQuestions)->params, QJsonObject({{"signDorId", 8001}}));
        // The questions' arrival leaves the load's text; the next tick retitles it.
        QCOMPARE(s->countButton()->currentTitle(), QStringLiteral("完成(60s)"));
        clock()->fire(3);
        QCOMPARE(s->countButton()->currentTitle(), QStringLiteral("下一题(57s)"));
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(*s->questionArray().first().questionTitle));
        ui.screenshot("dorm_quiz");
        for (int page = 0; page < 3; ++page) {
            QVERIFY(TestSupport::waitFor([&] { return s->currentIndex() == page && s->pages().value(page, nullptr) != nullptr; }));
            QCOMPARE(s->title(), QStringLiteral("第%1题").arg(page + 1));
            QVERIFY(ui.tap(ui.findButton(QStringLiteral("返回"))));
            QVERIFY(answer(s, QStringLiteral("返回将放弃签到"), QStringLiteral("取消")));
            QCOMPARE(nav->topViewController(), s);
            const StdQuestionTopicList& q = s->questionArray().at(page);
            QVERIFY(ui.waitForText(*q.questionTitle));
            const DormCheckWorld::Question bankQ = *world->question(*q.questionId);
            for (const auto& o : bankQ.options) {
                if (bankQ.right.contains(o.first)) QVERIFY(ui.tapText(o.second));
            }
            QCOMPARE(s->countButton()->currentTitle(), page == 2 ? QStringLiteral("完成(57s)") : QStringLiteral("下一题(57s)"));
            QVERIFY(ui.tap(s->countButton()));
        }
        QVERIFY(!clock()->isActive());
        QVERIFY(answer(s, QStringLiteral("答题正确签到成功"), QStringLiteral("确定")));
        QVERIFY(landsOn(checkScreen));
        QCOMPARE(world->entry(DormCheckWorld::kOpenEntry).signStatus, qint64(1));
        QCOMPARE(server.lastRequest(kDormAnswer)->params.value("answerList").toArray().size(), 3);
    }

    // Five questions: on the fourth and fifth page the back button does nothing.
    void quizBackGuardEndsAtTheFourthPage()
    {
        server.setHandler(kDormQuestions, [](const DevRequest&) { return DevReply::success(dormQuestions(5)); });
        auto* s = openQuiz();
        QVERIFY(questionsShown(s, 5));
        ScreenDriver ui(window.get());
        for (int i = 0; i < 3; ++i) QVERIFY(ui.tap(s->countButton()));
        QVERIFY(TestSupport::waitFor([&] { return s->currentIndex() == 3; }));
        QCOMPARE(s->title(), QStringLiteral("第4题"));
        QVERIFY(ui.tap(ui.findButton(QStringLiteral("返回"))));
        QVERIFY(TestSupport::settle());
        QVERIFY(!alertOver(s));
        QCOMPARE(nav->topViewController(), s);
        QVERIFY(ui.tap(s->countButton()));
        QVERIFY(TestSupport::waitFor([&] { return s->currentIndex() == 4; }));
        QCOMPARE(s->countButton()->currentTitle(), QStringLiteral("完成(60s)"));
        // "确定" of the guard leaves for the check screen (from an earlier page).
        auto* again = openQuiz();
        QVERIFY(questionsShown(again, 5));
        QVERIFY(ScreenDriver(window.get()).tap(ScreenDriver(window.get()).findButton(QStringLiteral("返回"))));
        QVERIFY(answer(again, QStringLiteral("返回将放弃签到"), QStringLiteral("确定")));
        QVERIFY(landsOn(checkScreen));
    }

    // The count reaches 0; the next tick asks, and "确定" sends the two pages made so far, the
    // unanswered one with its questionId only.
    void quizTimeOut()
    {
        server.setHandler(kDormQuestions, [](const DevRequest&) { return DevReply::success(dormQuestions(3)); });
        auto* s = openQuiz();
        QVERIFY(questionsShown(s, 3));
        ScreenDriver ui(window.get());
        QVERIFY(ui.tapText(QStringLiteral("选项乙1")));
        QVERIFY(ui.tap(s->countButton()));
        QVERIFY(TestSupport::waitFor([&] { return s->currentIndex() == 1; }));
        clock()->fire(60);
        QCOMPARE(s->countButton()->currentTitle(), QStringLiteral("下一题(0s)"));
        QCOMPARE(alertOver(s), nullptr);
        clock()->fire();
        QVERIFY(!clock()->isActive());
        QVERIFY(answer(s, QStringLiteral("倒计时结束，点击确定提交答案"), QStringLiteral("确定")));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kDormAnswer) == 1; }));
        const QJsonArray sent = server.lastRequest(kDormAnswer)->params.value("answerList").toArray();
        QCOMPARE(sent, QJsonArray({QJsonObject{{"questionId", 900}, {"answer", "9002"}}, QJsonObject{{"questionId", 901}}}));
        QVERIFY(answer(s, QStringLiteral("答题错误是否进行人脸识别"), QStringLiteral("取消")));
        QVERIFY(landsOn(checkScreen));
    }

    // No questions: "下一题" after the first tick, and the tap sends the check's id alone.
    void quizWithoutQuestions()
    {
        server.setHandler(kDormQuestions, [](const DevRequest&) { return DevReply::success(QJsonObject{{"questionList", QJsonArray()}}); });
        auto* s = openQuiz();
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kDormQuestions) == 1; }));
        QVERIFY(TestSupport::settle());
        QCOMPARE(s->questionArray().size(), 0);
        clock()->fire();
        QCOMPARE(s->countButton()->currentTitle(), QStringLiteral("下一题(59s)"));
        QVERIFY(ScreenDriver(window.get()).tap(s->countButton()));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kDormAnswer) == 1; }));
        QCOMPARE(server.lastRequest(kDormAnswer)->params, QJsonObject({{"signDorId", 8001}}));
    }

    // The questions cannot be read: the message, and "确定" goes back.
    void quizQuestionsFail()
    {
        auto* s = openQuiz(DormCheckWorld::kClassmateEntry);   // another student's entry
        QVERIFY(answer(s, QStringLiteral("无权操作他人的查寝签到"), QStringLiteral("确定")));
        QVERIFY(landsOn(checkScreen));
        QCOMPARE(server.requestCount(kDormAnswer), 0);
    }

    // Every outcome of an answer and where its button goes.
    void quizOutcomes_data()
    {
        QTest::addColumn<QString>("reply");     // the answer's data text; "fail": a server failure
        QTest::addColumn<QString>("para");      // "SIGN_DORM_IS_FACE": "1", "0" or "fail"
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("tap");
        QTest::addColumn<bool>("sheet");        // the photo sheet follows
        const QStringList ok{"确定"};
        QTest::newRow("right") << R"({"isCorrect":1})" << "1" << "答题正确签到成功" << ok << "确定" << false;
        QTest::newRow("wrong, photo offered, cancelled") << R"({"isCorrect":0})" << "1" << "答题错误是否进行人脸识别" << QStringList{"确定", "取消"} << "取消" << false;
        QTest::newRow("wrong, photo offered, taken") << R"({"isCorrect":0})" << "1" << "答题错误是否进行人脸识别" << QStringList{"确定", "取消"} << "确定" << true;
        QTest::newRow("wrong, parameter 0") << R"({"isCorrect":0})" << "0" << "答题错误签到失败" << QStringList{"返回"} << "返回" << false;
        QTest::newRow("wrong, parameter failed") << R"({"isCorrect":0})" << "fail" << "答题错误签到失败" << QStringList{"返回"} << "返回" << false;
        QTest::newRow("isCorrect missing") << R"({"signStatus":1})" << "1" << "答题失败" << ok << "确定" << false;
        QTest::newRow("isCorrect 2") << R"({"isCorrect":2})" << "1" << "答题失败" << ok << "确定" << false;
        QTest::newRow("isCorrect not a number") << R"({"isCorrect":"yes"})" << "1" << "答题失败" << ok << "确定" << false;
        QTest::newRow("reply not JSON") << "<html>" << "1" << "答题失败" << ok << "确定" << false;
        QTest::newRow("request failed") << "fail" << "1" << "答题失败" << ok << "确定" << false;
    }
    void quizOutcomes()
    {
        QFETCH(QString, reply);
        QFETCH(QString, para);
        QFETCH(QString, prompt);
        QFETCH(QStringList, buttons);
        QFETCH(QString, tap);
        QFETCH(bool, sheet);
        server.setHandler(kDormQuestions, [](const DevRequest&) { return DevReply::success(dormQuestions(1)); });
        if (reply == "fail") {
            server.setHandler(kDormAnswer, [](const DevRequest&) { return DevReply::failure(5000, QStringLiteral("服务器开小差")); });
        } else {
            server.setHandler(kDormAnswer, [reply](const DevRequest&) { return DevReply::success(QJsonValue(reply)); });
        }
        if (para == "fail") {
            server.setHandler(kDormPara, [](const DevRequest&) { return DevReply::failure(5000, QStringLiteral("参数读取失败")); });
        } else if (para == "0") {
            server.setHandler(kDormPara, [](const DevRequest&) {
                return DevReply::success(QJsonObject{{"sysPara", QJsonObject{{"paraCd", "SIGN_DORM_IS_FACE"}, {"paraValue", "0"}}}});
            });
        }
        auto* s = openQuiz();
        QVERIFY(questionsShown(s, 1));
        QCOMPARE(s->countButton()->currentTitle(), QStringLiteral("完成(60s)"));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kDormPara) == 1; }));
        QVERIFY(ScreenDriver(window.get()).tap(s->countButton()));
        QVERIFY(alertShows(s, prompt));
        QCOMPARE(buttonsOf(s), buttons);
        QVERIFY(answer(s, prompt, tap));
        if (sheet) {
            QVERIFY(alertShows(s, QStringLiteral("选择")));
            QCOMPARE(buttonsOf(s), QStringList({"照相", "取消"}));
            return;
        }
        QVERIFY(landsOn(checkScreen));
    }

    // After a wrong answer: the camera's photo, drawn upright and shrunk, goes to the world as a
    // JPEG part "file0" for the entry; the stored file is gone once the upload ends; "取消" stays.
    void quizFacePhotoUploaded()
    {
        const QImage shot = dormBigPhoto(QSize(1200, 900));
        MediaPicker::setCameraProvider([shot] { return std::optional<CameraShot>(CameraShot{shot, UIImageOrientation::Up}); });
        auto* s = openQuiz();
        QVERIFY(questionsShown(s, 3));
        answerAll(s, false);
        QVERIFY(answer(s, QStringLiteral("答题错误是否进行人脸识别"), QStringLiteral("确定")));
        QVERIFY(answer(s, QStringLiteral("选择"), QStringLiteral("照相")));
        QVERIFY(alertShows(s, QStringLiteral("上传照片成功")));
        QCOMPARE(buttonsOf(s), QStringList({"确定", "取消"}));
        QVERIFY(answer(s, QStringLiteral("上传照片成功"), QStringLiteral("取消")));
        QVERIFY(TestSupport::settle());
        QCOMPARE(nav->topViewController(), s);
        QVERIFY(!clock()->isActive());
        const QList<DormCheckWorld::Upload> ups = world->uploads();
        QCOMPARE(ups.size(), 1);
        QCOMPARE(ups.first().signDorId, DormCheckWorld::kOpenEntry);
        QCOMPARE(ups.first().partName, QStringLiteral("file0"));
        QCOMPARE(ups.first().contentType, QStringLiteral("image/jpeg"));
        QCOMPARE(ups.first().format, QByteArray("jpeg"));
        const auto req = server.lastRequest(kDormUpload);
        QCOMPARE(req->params, QJsonObject({{"userId", 10001}, {"signDorId", 8001}}));
        QCOMPARE(req->files.first().fileName, QStringLiteral("file0"));
        // Shrunk by one whole factor of at least 2 on both sides.
        QVERIFY(ups.first().size.width() <= 600);
        QCOMPARE(1200 / ups.first().size.width(), 900 / ups.first().size.height());
        QVERIFY(!FacePhotoStore::exists(FacePhotoStore::kSignFaceFileName));
        QCOMPARE(world->entry(DormCheckWorld::kOpenEntry).signStatus, qint64(0));
    }

    // After a wrong answer and the photo, "取消" stays: the camera closing brought the quiz back
    // with a fresh set, which is answered and sent like the first (the countdown stays
    // stopped): the right options sign the entry.
    void quizAnswersTheFreshSetAfterTheWrongOne()
    {
        MediaPicker::setCameraProvider([] {
            return std::optional<CameraShot>(CameraShot{OrientationSamples::seenPicture(QSize(320, 240)), UIImageOrientation::Up});
        });
        auto* s = openQuiz();
        QVERIFY(questionsShown(s, 3));
        const qint64 firstSet = *s->questionArray().first().questionId;
        answerAll(s, false);
        QVERIFY(answer(s, QStringLiteral("答题错误是否进行人脸识别"), QStringLiteral("确定")));
        QVERIFY(answer(s, QStringLiteral("选择"), QStringLiteral("照相")));
        QVERIFY(answer(s, QStringLiteral("上传照片成功"), QStringLiteral("取消")));
        QVERIFY(TestSupport::waitFor([&] {
            return server.requestCount(kDormQuestions) == 2 && !s->pages().isEmpty()
                   && *s->questionArray().first().questionId != firstSet;
        }));
        QCOMPARE(nav->topViewController(), s);
        QCOMPARE(s->title(), QStringLiteral("第1题"));
        QVERIFY(s->countButton()->isEnabled());
        QVERIFY(!clock()->isActive());
        QCOMPARE(clock()->startCount(), 1);
        ScreenDriver(window.get()).screenshot("dorm_quiz_fresh_set");
        answerAll(s, true);
        QVERIFY(answer(s, QStringLiteral("答题正确签到成功"), QStringLiteral("确定")));
        QVERIFY(landsOn(checkScreen));
        QCOMPARE(server.requestCount(kDormAnswer), 2);
        QCOMPARE(world->entry(DormCheckWorld::kOpenEntry).signStatus, qint64(1));
    }

    // A failed upload, and an upload without image data (no request): "上传照片失败".
    void quizUploadFails_data()
    {
        QTest::addColumn<bool>("noData");
        QTest::newRow("server refuses") << false;
        QTest::newRow("no image data") << true;
    }
    void quizUploadFails()
    {
        QFETCH(bool, noData);
        server.setHandler(kDormUpload, [](const DevRequest&) { return DevReply::failure(5000, QStringLiteral("上传失败")); });
        MediaPicker::setCameraProvider([] {
            return std::optional<CameraShot>(CameraShot{OrientationSamples::seenPicture(QSize(320, 240)), UIImageOrientation::Right});
        });
        auto* s = openQuiz();
        QVERIFY(questionsShown(s, 3));
        if (noData) {
            s->facePhoto()->onPhotoReady(QByteArray());
        } else {
            answerAll(s, false);
            QVERIFY(answer(s, QStringLiteral("答题错误是否进行人脸识别"), QStringLiteral("确定")));
            QVERIFY(answer(s, QStringLiteral("选择"), QStringLiteral("照相")));
        }
        QVERIFY(answer(s, QStringLiteral("上传照片失败"), QStringLiteral("确定")));
        QVERIFY(landsOn(checkScreen));
        QCOMPARE(server.requestCount(kDormUpload), noData ? 0 : 1);
        QVERIFY(!FacePhotoStore::exists(FacePhotoStore::kSignFaceFileName));
    }

    // The photo roads that end without an upload.
    void quizPhotoRoads_data() { SignFixtures::photoRoads_data(); }
    void quizPhotoRoads()
    {
        QFETCH(bool, camera);
        QFETCH(int, status);
        QFETCH(QStringList, taps);
        SignFixtures::setUpPhotoRoad(camera, status);
        auto* s = openQuiz();
        QVERIFY(questionsShown(s, 3));
        answerAll(s, false);
        QVERIFY(answer(s, QStringLiteral("答题错误是否进行人脸识别"), QStringLiteral("确定")));
        SignFixtures::walkPhotoRoad(*this, s, camera, taps);
        QVERIFY(landsOn(checkScreen));
        QCOMPARE(server.requestCount(kDormUpload), 0);
    }

    // A closed quiz stops its timer, and the replies that come after are dropped.
    void quizClosedEarly()
    {
        openQuiz();
        QPointer<ManualQuizClock> c = clock();
        QVERIFY(c && c->isActive());
        nav->popViewControllerAnimated(false);
        QVERIFY(c.isNull() || !c->isActive());
        // The parameter and question replies arrive for a screen that is gone.
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kDormPara) == 1; }));
        QVERIFY(TestSupport::repliesHandled());
        QCOMPARE(nav->viewControllers().size(), 3);
        // The screen that has gone asks for no question set after the parameter.
        QCOMPARE(server.requestCount(kDormQuestions), 0);
        QCOMPARE(server.requestCount(kDormAnswer), 0);
    }

    // ---- the history ----

    // The world's history: the entries' states in words and colours, newest first.
    void historyStates()
    {
        auto* h = new CheckDorDetailTableViewController;
        openStack({h});
        // The checks that have begun by 21:40: not the late one of 22:35, which has no result yet.
        QVERIFY(TestSupport::waitFor([&] { return h->arrayDetailData().size() == 6; }));
        QCOMPARE(h->title(), QStringLiteral("寝室签到"));
        QCOMPARE(server.lastRequest(kDormHistory)->params, QJsonObject({{"userId", 10001}}));
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("7001")));
        ui.screenshot("dorm_history");
        // Scroll through every row, reading each state.
        QStringList states;
        for (int row = 0; row < h->arrayDetailData().size(); ++row) {
            h->tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0), UITableViewScrollPosition::Top, false);
            auto* cell = qobject_cast<CheckDorDetailTVCCell*>(h->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
            QVERIFY(TestSupport::waitFor([&] {
                cell = qobject_cast<CheckDorDetailTVCCell*>(h->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
                return cell != nullptr;
            }));
            states << cell->serialNumTextL()->text() + ":" + cell->stateL()->text();
        }
        QCOMPARE(states, QStringList({"7001:未签到", "7003:未签到", "7011:已签到", "7012:未签到", "7013:请假", "7014:"}));
    }

    // The state codes as texts: known codes, another code, missing and unreadable values.
    void historyStateTexts_data()
    {
        QTest::addColumn<QJsonValue>("signStatus");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        QTest::newRow("0") << QJsonValue("0") << "未签到" << QColor(0xeb, 0x4f, 0x38);
        QTest::newRow("1") << QJsonValue("1") << "已签到" << QColor(0x00, 0xbb, 0x9c);
        QTest::newRow("2") << QJsonValue("2") << "请假" << QColor(0x9b, 0x9b, 0x9b);
        QTest::newRow("3: nothing") << QJsonValue("3") << "" << QColor();
        QTest::newRow("a number") << QJsonValue(1) << "已签到" << QColor(0x00, 0xbb, 0x9c);
        QTest::newRow("missing reads 0") << QJsonValue(QJsonValue::Undefined) << "未签到" << QColor(0xeb, 0x4f, 0x38);
        QTest::newRow("not a number reads 0") << QJsonValue("abc") << "未签到" << QColor(0xeb, 0x4f, 0x38);
    }
    void historyStateTexts()
    {
        QFETCH(QJsonValue, signStatus);
        QFETCH(QString, text);
        QFETCH(QColor, color);
        QJsonObject row{{"rptSignDorId", 66}, {"crtTime", "2016-04-05 08:30"}, {"beginTime", "2016-04-05 21:30:00"},
                        {"staffName", "王芳"}};
        if (!signStatus.isUndefined()) row["signStatus"] = signStatus;
        server.setHandler(kDormHistory, [row](const DevRequest&) {
            return DevReply::success(QJsonObject{{"stdSignDorHisList", QJsonArray{row}}});
        });
        auto* h = new CheckDorDetailTableViewController;
        openStack({h});
        CheckDorDetailTVCCell* cell = nullptr;
        QVERIFY(TestSupport::waitFor([&] {
            cell = qobject_cast<CheckDorDetailTVCCell*>(h->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
            return cell != nullptr;
        }));
        QCOMPARE(cell->stateL()->text(), text);
        if (color.isValid()) QCOMPARE(cell->stateL()->textColor(), color);
        QCOMPARE(cell->publishTimeTextL()->text(), QString());   // no seconds: does not read
        QCOMPARE(cell->beginTextL()->text(), QStringLiteral("2016-04-05 21:30"));
        QCOMPARE(h->heightForRowAtIndexPath(h->tableView(), NSIndexPath::indexPathForRow(0, 0)), 167.0);
        QVERIFY(!h->shouldHighlightRowAtIndexPath(h->tableView(), NSIndexPath::indexPathForRow(0, 0)));
    }

    // No records: the alert, and the screen stays; a failure: its message, and the screen closes.
    void historyEmptyOrFailing()
    {
        server.setHandler(kDormHistory, [](const DevRequest&) { return DevReply::success(QJsonObject{{"stdSignDorHisList", QJsonArray()}}); });
        auto* h = new CheckDorDetailTableViewController;
        auto* below = new UIViewController;
        openStack({below, h});
        QVERIFY(answer(h, QStringLiteral("还没有数据可以查询"), QStringLiteral("确定")));
        QVERIFY(TestSupport::settle());
        QCOMPARE(nav->topViewController(), h);

        server.setHandler(kDormHistory, [](const DevRequest&) { return DevReply::failure(5000, QStringLiteral("记录暂不可用")); });
        auto* failing = new CheckDorDetailTableViewController;
        nav->pushViewController(failing, false);
        QVERIFY(answer(failing, QStringLiteral("记录暂不可用"), QStringLiteral("确定")));
        QVERIFY(landsOn(h));
    }

    // ---- the world acts for the session's user ----

    // Another user's list, another student's entry, and a closed window are refused with a
    // code and a message, and change nothing; the day's checks carry their state by the clock.
    void worldActsForTheSessionUser_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("message");   // empty: success
        QTest::newRow("own list") << "list 10001" << "";
        QTest::newRow("another user's list") << "list 10011" << "无权操作他人的查寝签到";
        QTest::newRow("another user's history") << "history 10011" << "无权操作他人的查寝签到";
        QTest::newRow("a classmate's questions") << "questions 8101" << "无权操作他人的查寝签到";
        QTest::newRow("a classmate's answer") << "answer 8101" << "无权操作他人的查寝签到";
        QTest::newRow("a classmate's photo") << "upload 8101" << "无权操作他人的查寝签到";
        QTest::newRow("questions of an ended check") << "questions 8003" << "不在签到时间内";
        QTest::newRow("answer to a check not open yet") << "answer 8002" << "不在签到时间内";
    }
    void worldActsForTheSessionUser()
    {
        QFETCH(QString, call);
        QFETCH(QString, message);
        const QString op = call.section(' ', 0, 0);
        const qint64 id = call.section(' ', 1, 1).toLongLong();
        auto& tool = DormitoryServiceTool::shareSeverManager();
        const qint64 classmateBefore = world->entry(DormCheckWorld::kClassmateEntry).signStatus;
        bool done = false;
        QString failure;
        QJsonObject listed;
        const auto fail = [&](qint64, const QString& m) { failure = m; done = true; };
        const auto ok = [&](const QJsonValue&) { done = true; };
        if (op == "list") {
            tool.studentTodayGetStdSignDormitoryListWithUserId(id, [&](const StdSignDormitoryList& l) { listed = l.toJsonObject(); done = true; }, fail);
        } else if (op == "history") {
            tool.studentHisGetStdSignDormitoryHisListWithUserId(id, [&](const StdSignDormitoryHisList&) { done = true; }, fail);
        } else if (op == "questions") {
            tool.studentDorGetRandomQuestionWithSignDorId(id, [&](const StdQuestionTopic&) { done = true; }, fail);
        } else if (op == "answer") {
            tool.studentUploadAnswerQuestionWithSignDorId(id, QJsonArray{QJsonObject{{"questionId", 201}, {"answer", "2011"}}}, ok, fail);
        } else {
            tool.studentSignDormitoryUploadServiceWithUserId(10001, id, QByteArray("\xff\xd8 not a picture"), ok, fail);
        }
        QVERIFY(TestSupport::waitFor([&] { return done; }));
        QCOMPARE(failure, message);
        QCOMPARE(world->entry(DormCheckWorld::kClassmateEntry).signStatus, classmateBefore);
        QVERIFY(world->uploads().isEmpty());
        if (op == "list" && message.isEmpty()) {
            QList<qint64> listedChecks;
            for (const QJsonValue& v : listed.value("stdSignDorList").toArray()) listedChecks << v.toObject().value("rptSignDorId").toInteger();
            QCOMPARE(listedChecks, QList<qint64>({DormCheckWorld::kEndedCheck, DormCheckWorld::kOpenCheck, DormCheckWorld::kLaterCheck}));
            // The check's state follows the world's clock.
            QCOMPARE(world->dorStatusOf(DormCheckWorld::kEndedCheck), qint64(2));
            QCOMPARE(world->dorStatusOf(DormCheckWorld::kOpenCheck), qint64(1));
            QCOMPARE(world->dorStatusOf(DormCheckWorld::kLaterCheck), qint64(0));
            // A quarter to eleven: the night check has ended.
            server.clock().setNow(QDateTime(dormWorldNow().date(), QTime(22, 45)));
            QCOMPARE(world->dorStatusOf(DormCheckWorld::kOpenCheck), qint64(2));
        }
    }

    // ---- the walk ----

    // From the card over the real place search near dormitory 6, the questions answered wrong,
    // the face photo uploaded, and the history showing the check.
    void walkFromTheCardToTheHistory()
    {
        MediaPicker::setCameraProvider([] {
            return std::optional<CameraShot>(CameraShot{OrientationSamples::seenPicture(QSize(320, 240)), UIImageOrientation::Right});
        });
        auto* s = new CheckStuDormitorySignMainViewController;
        openStack({s});
        CheckDorStuMainCell* open = card(s, 1);
        QVERIFY(open);
        QCOMPARE(open->serialNumTextL()->text(), QStringLiteral("7001"));
        ScreenDriver ui(window.get());
        // The later check is not open yet.
        QVERIFY(ui.tap(card(s, 2)->signButton()));
        QVERIFY(answer(s, QStringLiteral("不在签到时间"), QStringLiteral("确定")));
        QVERIFY(ui.tap(card(s, 1)->signButton()));
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<StuDormitoryCheckLocationViewController*>(nav->topViewController()) && !nav->isInTransition(); }));
        auto* step = qobject_cast<StuDormitoryCheckLocationViewController*>(nav->topViewController());
        PositionSource::shared().deliverLocation(MapLocation{kDormSouthSide});
        QVERIFY(ui.waitForText(QStringLiteral("一栋篮球场"), 8000));
        QVERIFY(ui.waitForText(QStringLiteral("学生公寓1栋东侧车棚"), 8000));
        QCOMPARE(step->radiusDistance(), 80.0f);
        ui.screenshot("dorm_walk_place_step");
        QVERIFY(ui.tapText(QStringLiteral("一栋篮球场")));   // within reach, but 84 m from the dormitory
        QVERIFY(answer(step, QStringLiteral("距离签到地点误差较大,请重新定位"), QStringLiteral("确定")));
        QVERIFY(ui.tapText(QStringLiteral("学生公寓1栋东侧车棚")));
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<StuDormitorySignAnswerController*>(nav->topViewController()) && !nav->isInTransition(); }));
        auto* quiz = qobject_cast<StuDormitorySignAnswerController*>(nav->topViewController());
        QVERIFY(questionsShown(quiz, 3));
        answerAll(quiz, false);
        QVERIFY(answer(quiz, QStringLiteral("答题错误是否进行人脸识别"), QStringLiteral("确定")));
        QVERIFY(answer(quiz, QStringLiteral("选择"), QStringLiteral("照相")));
        QVERIFY(alertShows(quiz, QStringLiteral("上传照片成功")));
        ui.screenshot("dorm_walk_uploaded");
        QVERIFY(answer(quiz, QStringLiteral("上传照片成功"), QStringLiteral("确定")));
        QVERIFY(landsOn(s));
        QCOMPARE(world->uploads().size(), 1);
        QCOMPARE(server.requestCount(kDormToday), 1);   // not loaded again
        QVERIFY(ui.tap(ui.findButton(QStringLiteral("历史"))));
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<CheckDorDetailTableViewController*>(nav->topViewController()); }));
        auto* h = qobject_cast<CheckDorDetailTableViewController*>(nav->topViewController());
        // The checks that have begun by 21:40: not the late one of 22:35, which has no result yet.
        QVERIFY(TestSupport::waitFor([&] { return h->arrayDetailData().size() == 6; }));
        const auto it = std::find_if(h->arrayDetailData().begin(), h->arrayDetailData().end(),
                                     [](const StdSignDormitoryHisDetail& d) { return d.rptSignDorId == DormCheckWorld::kOpenCheck; });
        QVERIFY(it != h->arrayDetailData().end());
        QCOMPARE(it->signStatus, std::optional<QString>("0"));
        QVERIFY(ui.waitForText(QStringLiteral("7001")));
    }
};

SA_TEST_MAIN(TstDormScreens)
#include "tst_dorm_screens.moc"
