// The on-the-spot activity sign-in, driven as a user would: the place step (the order of the
// first fix and the sign place lookup, the radius, the distance test, the list, a failed
// lookup) with scripted positions and searches; the answer screen with a hand-driven clock
// (countdown and button texts, the answer list, the verdicts crossed with the face-photo
// setting, the back guard, the exits, the photo upload as the server receives it); and the
// two roads from the activity list against the development server's worlds, with a fixed
// position and a fixed camera picture. Screenshots when SCREENSHOT_DIR is set.
#include <QNetworkReply>

#include "support/OrientationSamples.h"
#include "support/ScreenDriver.h"
#include "support/ScreenStack.h"
#include "support/SignFixtures.h"
#include "support/TestSupport.h"

#include "activity/ActivityFromServiceHttpTool.h"
#include "activity/ActivityModels.h"
#include "activity/StdActivitySignAnswerController.h"
#include "activity/StuActivityAskQuestonViewController.h"
#include "activity/StuActivityDetailViewController.h"
#include "activity/StuActivityLocationMapViewController.h"
#include "activity/StuActivitylistSignMainViewController.h"
#include "activity/ActivityPager.h"
#include "activity/TchActivityListTableViewCell.h"
#include "app/AppRouter.h"
#include "foundation/ui/ScreenRouter.h"
#include "devserver/ActivityWorld.h"
#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "devserver/MapsRoutes.h"
#include "foundation/media/FacePhotoStore.h"
#include "foundation/media/ImagePipeline.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/CommonCacheService.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "foundation/ui/quiz/FacePhotoFlow.h"
#include "foundation/ui/quiz/QuizClock.h"
#include "platform/maps/MapGeometry.h"
#include "platform/maps/MapSearchService.h"
#include "platform/maps/MapServices.h"
#include "platform/maps/MapView.h"
#include "platform/maps/PositionSource.h"
#include "platform/media/MediaPicker.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIPagedView.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIWindow.h"
#include "session/service/WholeUserInfoService.h"
#include "sign/SignQuestionCells.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QTest>

namespace actsign {

const QString kPositions = QStringLiteral("velmora-webapp/app/service/resAddressService/getAddressList");
const QString kPara = QStringLiteral("velmora-webapp/app/service/sysParaService/getSysPara");
// The demo sign place, 学生活动中心 (addressId 9, 150 m), and where the demo student stands.
const MapCoordinate kSignPlace{30.50592, 114.41288};
const MapCoordinate kStanding{30.50592, 114.41248};

using SignFixtures::eastOf;

MapCloudPOI poi(const QString& name, const MapCoordinate& at, const QString& address = QStringLiteral("学生活动中心"))
{
    return SignFixtures::cloudPoi(name, at, address);
}

QJsonObject place(qint64 id, const MapCoordinate& at, double radius)
{
    return QJsonObject{{"addressId", id}, {"latitude", at.latitude}, {"longitude", at.longitude}, {"addressMatchRadii", radius}};
}

// `count` questions as the server sends them; question i has options i*10+1 .. i*10+3 and is
// single choice when even.
QJsonObject questions(int count, bool withIds = true)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        const qint64 id = 800 + i;
        QJsonArray options;
        for (int o = 1; o <= 3; ++o) {
            options.append(QJsonObject{{"optionId", id * 10 + o}, {"optionContent", QStringLiteral("选项%1-%2").arg(i + 1).arg(o)}, {"questionId", id}});
        }
        QJsonObject q{{"questionTitle", QStringLiteral("第%1道活动问题").arg(i + 1)}, {"questionType", i % 2 == 0 ? 1 : 2}, {"optionList", options}};
        if (withIds || i != 0) q.insert("questionId", id);
        list.append(q);
    }
    return QJsonObject{{"questionList", list}};
}

QImage bigPhoto(const QSize& size)
{
    return SignFixtures::noisyPhoto(size, 7);
}

} // namespace actsign

using namespace actsign;

class TstActivitySignScreens : public QObject, public ScreenStack {
    Q_OBJECT

    DevServer server;
    std::shared_ptr<LessonRegister> termRegister;   // the term the case reads, kept for it
    std::shared_ptr<ActivityWorld> world;
    UIViewController* listScreen = nullptr;   // the stack's second screen

    ManualQuizClock* clock() const { return ManualQuizClock::latest(); }

    // The answer screen over stand-ins of the list, the detail and the place step.
    template <class Screen = StdActivitySignAnswerController> Screen* openAnswer()
    {
        auto* s = new Screen;
        s->actRoleId = ActivityWorld::kSignRole;
        s->signType = 1;
        listScreen = new UIViewController;
        listScreen->setTitle(QStringLiteral("活动列表"));
        openStack({listScreen, new UIViewController, new UIViewController, s});
        return s;
    }
    StuActivityLocationMapViewController* openMap(qint64 addressId)
    {
        auto* map = new StuActivityLocationMapViewController;
        map->setAddressId(addressId);
        map->setActRoleId(ActivityWorld::kSignRole);
        map->setSignType(2);
        listScreen = new UIViewController;
        openStack({listScreen, new UIViewController, map});
        return map;
    }

    bool questionsShown(SignAnswerController* s, int count) { return SignFixtures::questionsShown(s, count); }
    // Answers every page with the world's right options (or a wrong one), moving on with the
    // count button.
    void answerAll(SignAnswerController* s, bool right)
    {
        SignFixtures::answerAll(window.get(), s, right, [](qint64 id) { return *ActivityWorld::question(id); });
    }
    // Scrolls the place list to the place named `name`; false when it is not listed.
    bool showPlace(StuActivityLocationMapViewController* map, const QString& name)
    {
        for (int i = 0; i < map->arrayPois().size(); ++i) {
            if (map->arrayPois().at(i).name != name) continue;
            map->theTableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(i, 0), UITableViewScrollPosition::Middle, false);
            return ScreenDriver(window.get()).waitForText(name);
        }
        return false;
    }
    void scriptPara(const QString& value)
    {
        if (value == "fail") {
            server.setHandler(kPara, [](const DevRequest&) { return DevReply::failure(5000, QStringLiteral("参数读取失败")); });
        } else if (value == "none") {
            server.setHandler(kPara, [](const DevRequest&) {
                return DevReply::success(QJsonObject{{"sysPara", QJsonObject{{"paraCd", "SIGN_ACTIVITY_IS_FACE"}}}});
            });
        } else {
            server.setHandler(kPara, [value](const DevRequest&) {
                return DevReply::success(QJsonObject{{"sysPara", QJsonObject{{"paraCd", "SIGN_ACTIVITY_IS_FACE"}, {"paraValue", value}}}});
            });
        }
    }
    void scriptQuestions(int count, bool withIds = true)
    {
        server.setHandler(ActivityPaths::kRandomQuestion, [count, withIds](const DevRequest&) { return DevReply::success(questions(count, withIds)); });
    }

private slots:
    void initTestCase()
    {
        server.setRequireSession(true);
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        DemoAccounts::addTo(server);
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        MapServices::setServiceUrlSource(&AppConfig::currentMapsServiceUrl);
        AppRouter::install();
        ManualQuizClock::install();
    }
    void cleanupTestCase()
    {
        ManualQuizClock::uninstall();
        PositionSource::shared().stopUpdating();
        ScreenRouter::install(nullptr);
    }
    void init()
    {
        UIAnimation::setEnabled(false);
        MediaPicker::resetSettings();
        PositionSource::shared().configure(QStringLiteral("scripted"));
        CommonCacheService::getInstance().clearCache();
        server.clearHandlers();
        server.clearRequests();
        QVERIFY(MapsRoutes::install(server));
        termRegister = LessonRegister::fresh(server);   // the term as seeded: no record of an earlier case
        CourseSignWorld::install(server);   // "SIGN_ACTIVITY_IS_FACE" of the school
        world = ActivityWorld::install(server);
        auto& s = WholeUserInfoService::getInstance();
        s.setCurUserId(DemoAccounts::kStudent);
        auto me = std::make_shared<BaseUserInfoBO>();
        me->userId = DemoAccounts::kStudent;
        me->userSchoolId = DemoAccounts::kSchoolId;
        s.setCurUserInfo(me);
        TermInfoBO term;
        term.termId = ActivityWorld::kTermId;
        s.setCurTerm(term);
        StudentInfoBO student;
        student.stdId = DemoAccounts::kStudentRecordId;
        s.setStudentInfo(student);
        NSUserDefaultUtil::storeOSKToken(server.openSession(DemoAccounts::kStudent));
    }
    void cleanup()
    {
        MediaPicker::resetSettings();
        window.reset();
        nav = nullptr;
        listScreen = nullptr;
        AppClock::clearOverride();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The shrink factor of the face photo, on the size of the JPEG bytes sent.
    void shrinkFactor_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<int>("k");
        QTest::newRow("one byte short of 201000") << qint64(200999) << 1;
        QTest::newRow("201000") << qint64(201000) << 2;
        QTest::newRow("one byte short of 401000") << qint64(400999) << 2;
        QTest::newRow("401000") << qint64(401000) << 3;
        QTest::newRow("601000") << qint64(601000) << 4;
    }
    void shrinkFactor()
    {
        QFETCH(qint64, bytes);
        QFETCH(int, k);
        QCOMPARE(ImagePipeline::shrinkFactor(bytes, ImagePipeline::kFaceShrinkStep), k);
    }

    // ---- the place step ----

    // Whatever the order of the sign place lookup (from the cache at once, or from the server)
    // and the first fix, no search goes out before both are known, and then exactly one,
    // around the fix with the radius cut to whole metres.
    void mapFirstSearchOrder_data()
    {
        QTest::addColumn<bool>("cached");
        QTest::addColumn<bool>("fixFirst");
        QTest::newRow("cache, then fix") << true << false;
        QTest::newRow("server, then fix") << false << false;
        QTest::newRow("fix, then server") << false << true;
    }
    void mapFirstSearchOrder()
    {
        QFETCH(bool, cached);
        QFETCH(bool, fixFirst);
        server.setHandler(kPositions, [](const DevRequest&) {
            DevReply reply = DevReply::success(QJsonObject{{"addressList", QJsonArray{place(31, kSignPlace, 150.9)}}});
            reply.delayMs = 300;   // the fix of "fix, then server" surely comes first
            return reply;
        });
        if (cached) {
            bool done = false;
            CommonCacheService::getInstance().getSchoolPosition(DemoAccounts::kSchoolId, [&](const GetSchoolPositionsResult&) { done = true; }, {});
            QVERIFY(TestSupport::waitFor([&] { return done; }));
        }
        MapSearchDouble search;
        const MapCoordinate here = eastOf(kSignPlace, 40);
        // A fix the source already holds reaches the map at its first turn of the event loop,
        // before any reply of the server can.
        if (fixFirst) PositionSource::shared().deliverLocation(MapLocation{here});
        auto* map = openMap(31);
        if (cached) QCOMPARE(map->radiusDistance(), 150.9f);   // answered while loading
        ScreenDriver ui(window.get());
        if (fixFirst) {
            QVERIFY(TestSupport::waitFor([&] { return map->nowLocation() == here; }));
            QCOMPARE(map->radiusDistance(), 0.0f);   // the place is still on its way
            // "重新定位" waits for the place too.
            QVERIFY(ui.tap(map->reLocationAgain()));
            QCOMPARE(int(search.requests().size()), 0);
        }
        QVERIFY(TestSupport::waitFor([&] { return map->radiusDistance() == 150.9f; }));
        if (!fixFirst) {
            QVERIFY(TestSupport::settle());
            QCOMPARE(int(search.requests().size()), 0);   // no search around (0, 0)
            // Nor by "重新定位" before the first fix.
            QVERIFY(ui.tap(map->reLocationAgain()));
            QVERIFY(TestSupport::settle());
            QCOMPARE(int(search.requests().size()), 0);
            PositionSource::shared().deliverLocation(MapLocation{here});
        }
        QVERIFY(TestSupport::waitFor([&] { return search.requests().size() == 1; }));
        const auto requests = search.requests();   // a copy: the request below points into it
        const CloudPOIAroundSearchRequest* req = requests.first().cloud();
        QVERIFY(req);
        QCOMPARE(req->radius, 150);
        QCOMPARE(req->center, here);
        QCOMPARE(req->keywords, QString());
        QCOMPARE(req->offset, 0);
        QCOMPARE(req->tableId, AppConfig::instance().mapsCloudTableId());
        const auto circle = std::dynamic_pointer_cast<MapCircle>(map->mapView()->overlays().last());
        QVERIFY(circle);
        QCOMPARE(circle->radius(), double(150.9f));
        // Later fixes only move the position; re-locate adds a search and a circle.
        PositionSource::shared().deliverLocation(MapLocation{eastOf(kSignPlace, 50)});
        QVERIFY(TestSupport::settle());
        QCOMPARE(int(search.requests().size()), 1);
        QVERIFY(ui.tap(map->reLocationAgain()));
        QCOMPARE(int(search.requests().size()), 2);
        QCOMPARE(int(map->mapView()->overlays().size()), 2);
    }

    // The picks: inside the radius (up to the boundary, by the kit's distance) opens the
    // questions with the role and the sign type, the tab bar hidden; beyond it the alert, and
    // the row stays selected. The list texts: the city for a nameless place, the footer. The
    // last of two places with the id wins.
    void mapPicks()
    {
        server.setHandler(kPositions, [](const DevRequest&) {
            return DevReply::success(QJsonObject{{"addressList", QJsonArray{place(31, {1, 1}, 900), place(32, {2, 2}, 50),
                                                                             place(31, kSignPlace, 150.9)}}});
        });
        MapSearchDouble search;
        auto* map = openMap(31);
        QVERIFY(TestSupport::waitFor([&] { return map->radiusDistance() == 150.9f; }));
        QCOMPARE(map->biaoShangkeCllocation(), kSignPlace);
        PositionSource::shared().deliverLocation(MapLocation{kStanding});
        QVERIFY(TestSupport::waitFor([&] { return search.requests().size() == 1; }));
        QCOMPARE(map->mapView()->zoomLevel(), 17.0);   // until the places' pins are shown
        const double radius = double(150.9f);
        const MapCoordinate inside = eastOf(kSignPlace, radius - 0.01);
        const MapCoordinate outside = eastOf(kSignPlace, radius + 0.5);
        QVERIFY(map->getTheResultWithShangKeLocation(kSignPlace, inside) <= radius);
        QVERIFY(map->getTheResultWithShangKeLocation(kSignPlace, outside) > radius);
        search.answerCloud(0, {poi(QStringLiteral("稍远之处"), outside), poi(QString(), inside, QStringLiteral("北侧草坪")),
                               poi(QStringLiteral("边界之内"), inside)});
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("边界之内")));
        QVERIFY(ui.hasText(QStringLiteral("武汉市")));
        QVERIFY(ui.hasText(QStringLiteral("北侧草坪")));
        QVERIFY(ui.hasText(QStringLiteral("已无更多位置")));
        QCOMPARE(map->title(), QStringLiteral("地图定位"));
        ui.screenshot("activity_sign_map");
        QVERIFY(ui.tapText(QStringLiteral("稍远之处")));
        QVERIFY(answer(map, StuActivityLocationMapViewController::kTooFar, QStringLiteral("确定")));
        QCOMPARE(nav->topViewController(), map);
        QVERIFY(map->theTableView()->indexPathForSelectedRow().has_value());
        QCOMPARE(map->theTableView()->indexPathForSelectedRow()->row, 0);
        QVERIFY(ui.tapText(QStringLiteral("边界之内")));
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<StdActivitySignAnswerController*>(nav->topViewController()); }));
        auto* answerScreen = qobject_cast<StdActivitySignAnswerController*>(nav->topViewController());
        QCOMPARE(answerScreen->actRoleId, ActivityWorld::kSignRole);
        QCOMPARE(answerScreen->signType, qint64(2));
        QVERIFY(answerScreen->hidesBottomBarWhenPushed());
        // No coordinate went to the server.
        for (const DevRequest& r : server.requests()) {
            QVERIFY2(!r.params.contains("latitude") && !r.params.contains("longitude"), qPrintable(r.path));
        }
    }

    // An unknown place: radius 0, every pick refused; a failed search keeps the list; "返回"
    // goes back to the detail (one screen).
    void mapUnknownPlaceAndBack()
    {
        MapSearchDouble search;
        auto* map = openMap(999);
        PositionSource::shared().deliverLocation(MapLocation{kSignPlace});
        QVERIFY(TestSupport::waitFor([&] { return search.requests().size() == 1; }));
        QCOMPARE(map->radiusDistance(), 0.0f);
        QCOMPARE(map->biaoShangkeCllocation(), MapCoordinate{});
        QCOMPARE(search.requests().first().cloud()->radius, 0);
        search.answerCloud(0, {poi(QStringLiteral("就在这里"), kSignPlace)});
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("就在这里")));
        QVERIFY(ui.tap(map->reLocationAgain()));
        search.fail(1, MapError{MapError::ServiceError, QStringLiteral("down")});
        QVERIFY(TestSupport::settle());
        QVERIFY(ui.hasText(QStringLiteral("就在这里")));
        QVERIFY(ui.tapText(QStringLiteral("就在这里")));
        QVERIFY(answer(map, StuActivityLocationMapViewController::kTooFar, QStringLiteral("确定")));
        UIViewController* detail = nav->viewControllers().at(2);
        QVERIFY(ui.tap(ui.findButton(QStringLiteral("返回"))));
        QVERIFY(landsOn(detail));
    }

    // The school's places cannot be read: the message with "确定", then back to the detail.
    void mapLookupFails()
    {
        server.setHandler(kPositions, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("学校位置暂不可用")); });
        MapSearchDouble search;
        auto* map = openMap(9);
        UIViewController* detail = nav->viewControllers().at(2);
        QVERIFY(alertShows(map, QStringLiteral("学校位置暂不可用")));
        QCOMPARE(buttonsOf(map), QStringList({"确定"}));
        QVERIFY(answer(map, QStringLiteral("学校位置暂不可用"), QStringLiteral("确定")));
        QVERIFY(landsOn(detail));
        QCOMPARE(int(search.requests().size()), 0);
    }

    // ---- the answer screen ----

    // The countdown from set-up (before the questions), the texts by page, "SIGN_ACTIVITY_IS_FACE"
    // of the school, the calls with the role and the sign type.
    void answerCountdownAndTexts_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("three") << 3;
    }
    void answerCountdownAndTexts()
    {
        QFETCH(int, count);
        scriptQuestions(count);
        auto* s = openAnswer();
        QCOMPARE(s->title(), QStringLiteral("第1题"));
        QCOMPARE(s->countButton()->currentTitle(), QStringLiteral("完成(60s)"));
        QVERIFY(clock()->isActive());
        QCOMPARE(clock()->intervalMs(), 1000);
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(ActivityPaths::kRandomQuestion) == 1; }));
        const auto para = server.lastRequest(kPara);
        QCOMPARE(para->params.value("paraCd").toString(), QStringLiteral("SIGN_ACTIVITY_IS_FACE"));
        QCOMPARE(para->params.value("schoolId").toInt(), 1001);
        QCOMPARE(server.lastRequest(ActivityPaths::kRandomQuestion)->params,
                 QJsonObject({{"stdId", 501}, {"actRoleId", ActivityWorld::kSignRole}, {"signType", 1}}));
        QVERIFY(TestSupport::waitFor([&] { return s->questionArray().size() == count && s->pages().size() == qMin(count, 1); }));
        QCOMPARE(s->countButton()->currentTitle(), QStringLiteral("完成(60s)"));   // until the next tick
        clock()->fire();
        const QString first = count == 1 ? QStringLiteral("完成(59s)") : QStringLiteral("下一题(59s)");
        QCOMPARE(s->countButton()->currentTitle(), first);
        ScreenDriver ui(window.get());
        if (count == 3) {
            QVERIFY(ui.waitForText(QStringLiteral("第1道活动问题")));
            ui.screenshot("activity_sign_answer");
            QVERIFY(!s->pagedView()->isUserScrollingEnabled());
            QVERIFY(ui.tap(s->countButton()));
            QVERIFY(TestSupport::waitFor([&] { return s->currentIndex() == 1; }));
            QCOMPARE(s->title(), QStringLiteral("第2题"));
            QVERIFY(ui.waitForText(QStringLiteral("不定项选择")));
            QVERIFY(ui.tap(s->countButton()));
            QVERIFY(TestSupport::waitFor([&] { return s->currentIndex() == 2; }));
            QCOMPARE(s->countButton()->currentTitle(), QStringLiteral("完成(59s)"));
            QCOMPARE(int(s->pages().size()), 3);
        }
        // 60 ticks show 0 s; the next one asks, and "确定" submits.
        clock()->fire(59);
        QVERIFY(s->countButton()->currentTitle().endsWith(QStringLiteral("(0s)")));
        QCOMPARE(alertOver(s), nullptr);
        clock()->fire();
        QVERIFY(!clock()->isActive());
        QVERIFY(answer(s, QStringLiteral("倒计时结束，点击确定提交答案"), QStringLiteral("确定")));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(ActivityPaths::kAnswerQuestion) == 1; }));
        const QJsonObject sent = server.lastRequest(ActivityPaths::kAnswerQuestion)->params;
        QCOMPARE(sent.value("actRoleId").toInteger(), ActivityWorld::kSignRole);
        QCOMPARE(sent.value("signType").toInteger(), qint64(1));
        QCOMPARE(sent.value("stdId").toInteger(), DemoAccounts::kStudentRecordId);
        QCOMPARE(int(sent.value("answerList").toArray().size()), count);
        QCOMPARE(clock()->startCount(), 1);   // never restarted
    }

    // The answer list: pages never shown have no entry, a page without a choice sends its
    // questionId alone, multiple choice in the order chosen, a question without an id nothing.
    void answerList()
    {
        scriptQuestions(4, false);
        server.setHandler(ActivityPaths::kAnswerQuestion, [](const DevRequest&) { return DevReply::success(QJsonObject{{"isCorrect", "1"}}); });
        auto* s = openAnswer();
        QVERIFY(questionsShown(s, 4));
        ScreenDriver ui(window.get());
        QVERIFY(ui.tapText(QStringLiteral("选项1-2")));   // the question without an id
        QVERIFY(ui.tap(s->countButton()));
        QVERIFY(ui.waitForText(QStringLiteral("选项2-3")));
        QVERIFY(ui.tapText(QStringLiteral("选项2-3")));
        QVERIFY(ui.tapText(QStringLiteral("选项2-1")));
        QVERIFY(ui.tap(s->countButton()));
        QVERIFY(TestSupport::waitFor([&] { return s->currentIndex() == 2; }));   // shown, no choice
        clock()->fire(61);
        QVERIFY(answer(s, QStringLiteral("倒计时结束，点击确定提交答案"), QStringLiteral("确定")));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(ActivityPaths::kAnswerQuestion) == 1; }));
        QCOMPARE(server.lastRequest(ActivityPaths::kAnswerQuestion)->params.value("answerList").toArray(),
                 QJsonArray({QJsonObject{{"questionId", 801}, {"answer", "8013,8011"}}, QJsonObject{{"questionId", 802}}}));
        QVERIFY(answer(s, QStringLiteral("签到成功"), QStringLiteral("返回")));
        QVERIFY(landsOn(listScreen));
    }

    // Every verdict crossed with the face-photo setting, and where its button goes.
    void answerVerdicts_data()
    {
        QTest::addColumn<QString>("reply");   // the answer's data text; "fail": the call fails
        QTest::addColumn<QString>("para");    // paraValue, "none" (no value) or "fail"
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("tap");
        QTest::addColumn<bool>("sheet");
        const QStringList ok{"确定"};
        const QStringList back{"返回"};
        const QStringList choice{"确定", "取消"};
        QTest::newRow("\"1\"") << R"({"isCorrect":"1"})" << "1" << "签到成功" << back << "返回" << false;
        QTest::newRow("\"1\", setting 0") << R"({"isCorrect":"1"})" << "0" << "签到成功" << back << "返回" << false;
        QTest::newRow("\"0\", setting 1, photo") << R"({"isCorrect":"0"})" << "1" << "答题错误是否进行人脸识别" << choice << "确定" << true;
        QTest::newRow("0, setting 1, no photo") << R"({"isCorrect":0})" << "1" << "答题错误是否进行人脸识别" << choice << "取消" << false;
        QTest::newRow("\"0\", setting 0") << R"({"isCorrect":"0"})" << "0" << "答题错误签到失败" << back << "返回" << false;
        QTest::newRow("0, setting empty") << R"({"isCorrect":0})" << "" << "答题错误签到失败" << back << "返回" << false;
        QTest::newRow("\"0\", no setting value") << R"({"isCorrect":"0"})" << "none" << "答题错误签到失败" << back << "返回" << false;
        QTest::newRow("0, setting call failed") << R"({"isCorrect":0})" << "fail" << "答题错误签到失败" << back << "返回" << false;
        QTest::newRow("missing") << R"({"signStatus":1})" << "1" << "答题失败" << ok << "确定" << false;
        // Only 1 is a sign: another number is no verdict, as in the dormitory sign-in.
        QTest::newRow("\"2\"") << R"({"isCorrect":"2"})" << "1" << "答题失败" << ok << "确定" << false;
        QTest::newRow("not JSON") << "<html>" << "1" << "答题失败" << ok << "确定" << false;
        QTest::newRow("call fails") << "fail" << "1" << "答题失败" << ok << "确定" << false;
        QTest::newRow("call fails, setting 0") << "fail" << "0" << "答题失败" << ok << "确定" << false;
    }
    void answerVerdicts()
    {
        QFETCH(QString, reply);
        QFETCH(QString, para);
        QFETCH(QString, prompt);
        QFETCH(QStringList, buttons);
        QFETCH(QString, tap);
        QFETCH(bool, sheet);
        scriptQuestions(1);
        scriptPara(para);
        if (reply == "fail") {
            server.setHandler(ActivityPaths::kAnswerQuestion, [](const DevRequest&) { return DevReply::failure(5000, QStringLiteral("服务器开小差")); });
        } else {
            server.setHandler(ActivityPaths::kAnswerQuestion, [reply](const DevRequest&) { return DevReply::success(QJsonValue(reply)); });
        }
        auto* s = openAnswer();
        QVERIFY(questionsShown(s, 1));
        QVERIFY(TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(s->view()); }));
        QVERIFY(ScreenDriver(window.get()).tap(s->countButton()));
        QVERIFY(alertShows(s, prompt));
        QCOMPARE(alertOver(s)->title(), QStringLiteral("提示"));
        QCOMPARE(buttonsOf(s), buttons);
        QVERIFY(answer(s, prompt, tap));
        if (sheet) {
            QVERIFY(alertShows(s, QStringLiteral("选择")));
            QCOMPARE(buttonsOf(s), QStringList({"照相", "取消"}));
            return;
        }
        QVERIFY(landsOn(listScreen));
        QCOMPARE(int(nav->viewControllers().indexOf(listScreen)), 1);
    }

    // Pages 1 to 3 ask "返回将放弃签到" ("取消" stays, "确定" leaves); from page 4 on nothing.
    void answerBackGuard()
    {
        scriptQuestions(5);
        auto* s = openAnswer();
        QVERIFY(questionsShown(s, 5));
        ScreenDriver ui(window.get());
        for (int page = 0; page < 5; ++page) {
            QVERIFY(TestSupport::waitFor([&] { return s->currentIndex() == page && !nav->isInTransition(); }));
            QVERIFY(ui.tap(ui.findButton(QStringLiteral("返回"))));
            if (page < 3) {
                QVERIFY(answer(s, QStringLiteral("返回将放弃签到"), QStringLiteral("取消")));
                QVERIFY(TestSupport::waitFor([&] { return alertOver(s) == nullptr; }));
            } else {
                QVERIFY(TestSupport::settle());
                QCOMPARE(alertOver(s), nullptr);
            }
            QCOMPARE(nav->topViewController(), s);
            if (page < 4) QVERIFY(ui.tap(s->countButton()));
        }
        auto* again = openAnswer();
        QVERIFY(questionsShown(again, 5));
        QVERIFY(ScreenDriver(window.get()).tap(ScreenDriver(window.get()).findButton(QStringLiteral("返回"))));
        QVERIFY(answer(again, QStringLiteral("返回将放弃签到"), QStringLiteral("确定")));
        QVERIFY(landsOn(listScreen));
    }

    // The questions cannot be had: the message, and "确定" leaves; nothing is answered.
    void answerQuestionsFail()
    {
        server.setHandler(ActivityPaths::kRandomQuestion, [](const DevRequest&) { return DevReply::failure(5104, QStringLiteral("不在活动签到时间范围内")); });
        auto* s = openAnswer();
        QVERIFY(answer(s, QStringLiteral("不在活动签到时间范围内"), QStringLiteral("确定")));
        QVERIFY(landsOn(listScreen));
        QCOMPARE(server.requestCount(ActivityPaths::kAnswerQuestion), 0);
    }

    // After a wrong answer: the camera's picture goes to the server as the JPEG part "file0"
    // with the role, the sign type and the session's ids, shrunk by the face rule; the stored
    // file is gone; behind the outcome the quiz came back with a fresh set it can answer, under
    // no new count; "上传照片成功" with "返回" leaves.
    void answerPhotoUploaded()
    {
        const QImage shot = bigPhoto(QSize(1200, 900));
        MediaPicker::setCameraProvider([shot] { return std::optional<CameraShot>(CameraShot{shot, UIImageOrientation::Up}); });
        // The set asked as the camera closes is served whichever request the server sees first:
        // the world refuses a set asked after the upload recorded the sign (that order is
        // answerPhotoBesideFreshSet's), and this case shows the set the student gets otherwise.
        const DevServer::Handler set = server.handler(ActivityPaths::kRandomQuestion);
        QVERIFY(set);
        auto firstSet = std::make_shared<std::optional<DevReply>>();
        server.setHandler(ActivityPaths::kRandomQuestion, [set, firstSet](const DevRequest& r) {
            const DevReply reply = set(r);
            if (!*firstSet) *firstSet = reply;
            return reply.code == 200 ? reply : **firstSet;
        });
        auto* s = openAnswer();
        QVERIFY(questionsShown(s, 3));
        answerAll(s, false);
        QVERIFY(answer(s, QStringLiteral("答题错误是否进行人脸识别"), QStringLiteral("确定")));
        QVERIFY(answer(s, QStringLiteral("选择"), QStringLiteral("照相")));
        QVERIFY(alertShows(s, QStringLiteral("上传照片成功")));
        QCOMPARE(buttonsOf(s), QStringList({"返回"}));
        QVERIFY(TestSupport::waitFor([&] {
            return server.requestCount(ActivityPaths::kRandomQuestion) == 2 && !s->pages().isEmpty();
        }));
        QVERIFY(s->acceptsAnswers());
        QVERIFY(s->countButton()->isEnabled());
        QVERIFY(!clock()->isActive());
        QCOMPARE(clock()->startCount(), 1);
        const auto req = server.lastRequest(ActivityPaths::kSignUpload);
        QCOMPARE(req->params, QJsonObject({{"userId", DemoAccounts::kStudent}, {"stdId", 501}, {"actRoleId", ActivityWorld::kSignRole}, {"signType", 1}}));
        QCOMPARE(int(req->files.size()), 1);
        QCOMPARE(req->files.first().fileName, QStringLiteral("file0"));
        QCOMPARE(req->files.first().contentType, QStringLiteral("image/jpeg"));
        QVERIFY(req->files.first().bytes.startsWith("\xFF\xD8"));
        const QList<ActivityWorld::Sign> signs = world->signs();
        QCOMPARE(int(signs.size()), 1);
        QVERIFY(signs.first().byPhoto);
        QCOMPARE(signs.first().format, QByteArray("jpeg"));
        QVERIFY(signs.first().size.width() <= 600);
        QCOMPARE(1200 / signs.first().size.width(), 900 / signs.first().size.height());
        QVERIFY(!FacePhotoStore::exists(FacePhotoStore::kSignFaceFileName));
        QVERIFY(answer(s, QStringLiteral("上传照片成功"), QStringLiteral("返回")));
        QVERIFY(landsOn(listScreen));
    }

    // Back from the camera the screen asks a fresh set while the photo uploads; once the upload
    // has recorded the sign the server refuses the set ("您已完成该次签到"). Whichever reply comes
    // first, the upload's outcome is what the student sees first, then its 返回 tells the
    // refusal, whose 确定 lands on the list.
    void answerPhotoBesideFreshSet_data()
    {
        QTest::addColumn<bool>("refusalFirst");
        QTest::newRow("the set's refusal comes first") << true;
        QTest::newRow("the upload's outcome comes first") << false;
    }
    void answerPhotoBesideFreshSet()
    {
        QFETCH(bool, refusalFirst);
        const QImage shot = bigPhoto(QSize(320, 240));
        MediaPicker::setCameraProvider([shot] { return std::optional<CameraShot>(CameraShot{shot, UIImageOrientation::Up}); });
        // The parameter asked after the camera waits until the upload has been recorded, so that
        // the set asked after it is refused; the upload's reply waits too.
        auto paraGate = std::make_shared<DevReplyGate>();
        auto uploadGate = std::make_shared<DevReplyGate>();
        auto paraCount = std::make_shared<int>(0);
        const DevServer::Handler para = server.handler(kPara), upload = server.handler(ActivityPaths::kSignUpload);
        QVERIFY(para && upload);
        server.setHandler(kPara, [para, paraGate, paraCount](const DevRequest& r) {
            DevReply reply = para(r);
            if (++*paraCount > 1) reply.gate = paraGate;
            return reply;
        });
        server.setHandler(ActivityPaths::kSignUpload, [upload, uploadGate](const DevRequest& r) {
            DevReply reply = upload(r);
            reply.gate = uploadGate;
            return reply;
        });
        const auto setAnswered = [] {
            const auto replies = qApp->findChildren<QNetworkReply*>();
            return std::none_of(replies.begin(), replies.end(), [](QNetworkReply* r) {
                return r->isRunning() && r->url().path().endsWith(QStringLiteral("getRandomQuestion"));
            });
        };
        auto* s = openAnswer();
        QVERIFY(questionsShown(s, 3));
        answerAll(s, false);
        QVERIFY(answer(s, QStringLiteral("答题错误是否进行人脸识别"), QStringLiteral("确定")));
        QVERIFY(answer(s, QStringLiteral("选择"), QStringLiteral("照相")));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(ActivityPaths::kSignUpload) == 1 && *paraCount == 2; }));
        QCOMPARE(int(world->signs().size()), 1);
        if (refusalFirst) {
            paraGate->open();
            QVERIFY(TestSupport::waitFor([&] { return server.requestCount(ActivityPaths::kRandomQuestion) == 2; }));
            QVERIFY(TestSupport::waitFor(setAnswered) && TestSupport::settle());
            uploadGate->open();
        } else {
            uploadGate->open();
            QVERIFY(alertShows(s, QStringLiteral("上传照片成功")));
            paraGate->open();
            QVERIFY(TestSupport::waitFor([&] { return server.requestCount(ActivityPaths::kRandomQuestion) == 2; }));
            QVERIFY(TestSupport::waitFor(setAnswered) && TestSupport::settle());
        }
        QVERIFY(alertShows(s, QStringLiteral("上传照片成功")));
        QCOMPARE(nav->topViewController(), s);
        QVERIFY(answer(s, QStringLiteral("上传照片成功"), QStringLiteral("返回")));
        QVERIFY(answer(s, QStringLiteral("您已完成该次签到"), QStringLiteral("确定")));
        QVERIFY(landsOn(listScreen));
    }

    // A failed upload beside the refused set: its toast stands alone (the refusal's alert does
    // not stand over it), then the refusal, then the list.
    void answerFailedPhotoBesideRefusedSet()
    {
        MediaPicker::setCameraProvider([] {
            return std::optional<CameraShot>(CameraShot{OrientationSamples::seenPicture(QSize(320, 240)), UIImageOrientation::Up});
        });
        SignFixtures::RoadBesideRefusal road(server, ActivityPaths::kRandomQuestion, ActivityPaths::kSignUpload, false);
        auto* s = openAnswer();
        QVERIFY(questionsShown(s, 3));
        answerAll(s, false);
        QVERIFY(answer(s, QStringLiteral("答题错误是否进行人脸识别"), QStringLiteral("确定")));
        SignFixtures::walkRoadBesideRefusal(*this, road, s, listScreen, {true, QStringLiteral("上传失败"), QString(), false, QStringLiteral("activity_failed_photo_beside_refusal")});
    }

    // The upload fails while a screen stands over the quiz: its toast waits for the quiz to be
    // on top again, then the quiz leaves.
    void answerUploadFailsUnderACover()
    {
        auto gate = std::make_shared<DevReplyGate>();
        server.setHandler(ActivityPaths::kSignUpload, [gate](const DevRequest&) {
            DevReply reply = DevReply::failure(5000, QStringLiteral("上传失败"));
            reply.gate = gate;
            return reply;
        });
        MediaPicker::setCameraProvider([] {
            return std::optional<CameraShot>(CameraShot{OrientationSamples::seenPicture(QSize(320, 240)), UIImageOrientation::Up});
        });
        auto* s = openAnswer();
        QVERIFY(questionsShown(s, 3));
        answerAll(s, false);
        QVERIFY(answer(s, QStringLiteral("答题错误是否进行人脸识别"), QStringLiteral("确定")));
        QVERIFY(answer(s, QStringLiteral("选择"), QStringLiteral("照相")));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(ActivityPaths::kSignUpload) == 1; }));
        auto* cover = new UIViewController;
        cover->setTitle(QStringLiteral("通知"));
        nav->pushViewController(cover, false);
        QVERIFY(landsOn(cover));
        gate->open();
        // The upload has ended (its photo let go), and no toast of it plays unseen meanwhile.
        QVERIFY(TestSupport::waitFor([&] { return !s->facePhoto()->holdsPhoto(); }));
        QVERIFY(TestSupport::waitFor([&] { return !SignFixtures::toastShows(s, QStringLiteral("上传失败")); }));
        QCOMPARE(nav->topViewController(), cover);
        nav->popViewControllerAnimated(false);
        QVERIFY(TestSupport::waitFor([&] { return SignFixtures::toastShows(s, QStringLiteral("上传失败")); }));
        QCOMPARE(nav->topViewController(), s);
        QVERIFY(landsOn(listScreen));
    }

    // A refused upload, and a stored picture that cannot be read (no request): the failure
    // toast, then the screen leaves.
    void answerUploadFails_data()
    {
        QTest::addColumn<bool>("noData");
        QTest::newRow("server refuses") << false;
        QTest::newRow("no image data") << true;
    }
    void answerUploadFails()
    {
        QFETCH(bool, noData);
        server.setHandler(ActivityPaths::kSignUpload, [](const DevRequest&) { return DevReply::failure(5000, QStringLiteral("上传失败")); });
        MediaPicker::setCameraProvider([] {
            return std::optional<CameraShot>(CameraShot{OrientationSamples::seenPicture(QSize(320, 240)), UIImageOrientation::Right});
        });
        auto* s = openAnswer();
        QVERIFY(questionsShown(s, 3));
        if (noData) {
            s->facePhoto()->onPhotoReady(QByteArray());
        } else {
            answerAll(s, false);
            QVERIFY(answer(s, QStringLiteral("答题错误是否进行人脸识别"), QStringLiteral("确定")));
            QVERIFY(answer(s, QStringLiteral("选择"), QStringLiteral("照相")));
        }
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(noData ? ActivityTexts::kNoImage : QStringLiteral("上传失败")));
        QVERIFY(landsOn(listScreen));
        QCOMPARE(server.requestCount(ActivityPaths::kSignUpload), noData ? 0 : 1);
        QVERIFY(!FacePhotoStore::exists(FacePhotoStore::kSignFaceFileName));
    }

    // The photo roads that end without an upload, each landing on the list.
    void answerPhotoRoads_data() { SignFixtures::photoRoads_data(); }
    void answerPhotoRoads()
    {
        QFETCH(bool, camera);
        QFETCH(int, status);
        QFETCH(QStringList, taps);
        SignFixtures::setUpPhotoRoad(camera, status);
        auto* s = openAnswer();
        QVERIFY(questionsShown(s, 3));
        answerAll(s, false);
        QVERIFY(answer(s, QStringLiteral("答题错误是否进行人脸识别"), QStringLiteral("确定")));
        SignFixtures::walkPhotoRoad(*this, s, camera, taps);
        QVERIFY(landsOn(listScreen));
        QCOMPARE(server.requestCount(ActivityPaths::kSignUpload), 0);
    }

    // A closed screen stops its timer and drops the replies that come after.
    void answerClosedEarly()
    {
        openAnswer();
        QPointer<ManualQuizClock> c = clock();
        QVERIFY(c && c->isActive());
        nav->popViewControllerAnimated(false);
        QVERIFY(c.isNull() || !c->isActive());
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kPara) == 1; }));
        QVERIFY(TestSupport::settle());
        QCOMPARE(int(nav->viewControllers().size()), 4);
        QCOMPARE(server.requestCount(ActivityPaths::kAnswerQuestion), 0);
    }

    // The table-row variant: the same calls and parameter, options as plain rows, the same
    // answer text.
    void askQuestonVariant()
    {
        scriptQuestions(2);
        server.setHandler(ActivityPaths::kAnswerQuestion, [](const DevRequest&) { return DevReply::success(QJsonObject{{"isCorrect", 1}}); });
        auto* s = openAnswer<StuActivityAskQuestonViewController>();
        QVERIFY(questionsShown(s, 2));
        QCOMPARE(server.lastRequest(kPara)->params.value("paraCd").toString(), QStringLiteral("SIGN_ACTIVITY_IS_FACE"));
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("选项1-2")));
        QVERIFY(qobject_cast<StuSignAboutAnswerVCCell*>(ui.findCell(QStringLiteral("选项1-2"))));
        QVERIFY(ui.tapText(QStringLiteral("选项1-2")));
        auto* row = qobject_cast<StuSignAboutAnswerVCCell*>(ui.findCell(QStringLiteral("选项1-2")));
        QVERIFY(row);
        QCOMPARE(row->clickState, QStringLiteral("YES"));
        QCOMPARE(row->optionId.value_or(-1), qint64(8002));
        ui.screenshot("activity_sign_ask_variant");
        QVERIFY(ui.tap(s->countButton()));
        QVERIFY(ui.waitForText(QStringLiteral("选项2-1")));
        QVERIFY(ui.tap(s->countButton()));
        QVERIFY(answer(s, QStringLiteral("签到成功"), QStringLiteral("返回")));
        QCOMPARE(server.lastRequest(ActivityPaths::kAnswerQuestion)->params.value("answerList").toArray(),
                 QJsonArray({QJsonObject{{"questionId", 800}, {"answer", "8002"}}, QJsonObject{{"questionId", 801}}}));
        QVERIFY(landsOn(listScreen));
    }

    // ---- the roads from the activity list, against the server's worlds ----

    void roads_data()
    {
        QTest::addColumn<bool>("right");
        QTest::newRow("right answers") << true;
        QTest::newRow("wrong answers, then the photo") << false;
    }
    void roads()
    {
        QFETCH(bool, right);
        const QImage shot = bigPhoto(QSize(640, 480));
        MediaPicker::setCameraProvider([shot] { return std::optional<CameraShot>(CameraShot{shot, UIImageOrientation::Up}); });
        QVERIFY(PositionSource::shared().configure(QStringLiteral("fixed:%1,%2").arg(kStanding.latitude, 0, 'f', 5).arg(kStanding.longitude, 0, 'f', 5)));
        window = std::make_unique<UIWindow>();
        auto* home = new UIViewController;
        nav = new UINavigationController(home);
        NavigationBarStyle::apply(nav);
        window->setRootViewController(nav);
        window->show();
        ScreenDriver ui(window.get());
        MenuItemBO item;
        item.isLeaf = 1;
        item.menuSign = QStringLiteral("32");
        item.menuName = QStringLiteral("活动签到");
        ScreenRouter::current().jumpByMenuItemBO(item, home);
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<StuActivitylistSignMainViewController*>(nav->topViewController()) && !nav->isInTransition(); }));
        auto* list = qobject_cast<StuActivitylistSignMainViewController*>(nav->topViewController());
        QVERIFY(ui.tap(list->myBut()));
        QVERIFY(TestSupport::waitFor([&] { return !list->minePager()->rows().isEmpty(); }));
        int row = -1;
        for (int i = 0; i < list->minePager()->rows().size(); ++i) {
            if (list->minePager()->rows().at(i).activityId == ActivityWorld::kSignActivity) row = i;
        }
        QVERIFY(row >= 0);
        list->myTableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0), UITableViewScrollPosition::Middle, false);
        QVERIFY(ui.waitForText(QStringLiteral("数学建模培训")));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("数学建模培训"))));
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<StuActivityDetailViewController*>(nav->topViewController()) && !nav->isInTransition(); }));
        auto* detail = qobject_cast<StuActivityDetailViewController*>(nav->topViewController());
        QVERIFY(TestSupport::waitFor([&] { return detail->detialModel().has_value(); }));
        QVERIFY(detail->navigationItem()->rightBarButtonItem());
        detail->navigationItem()->rightBarButtonItem()->trigger();
        QVERIFY(answer(detail, QStringLiteral("选择参加活动角色"), QStringLiteral("参与者")));
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<StuActivityLocationMapViewController*>(nav->topViewController()) && !nav->isInTransition(); }));
        auto* map = qobject_cast<StuActivityLocationMapViewController*>(nav->topViewController());
        QCOMPARE(map->actRoleId(), ActivityWorld::kSignRole);
        QCOMPARE(map->addressId(), ActivityWorld::kSignAddressId);
        QVERIFY(ui.waitForText(QStringLiteral("学生活动中心报告厅"), 8000));
        // The names on the map keep off "重新定位", which stands over the map's corner.
        QAbstractButton* relocate = ui.findButton(QStringLiteral("重新定位"));
        QVERIFY(relocate);
        const QRectF relocateOnMap(map->mapView()->mapFrom(relocate->parentWidget(), relocate->pos()), relocate->size());
        QVERIFY(QRectF(map->mapView()->rect()).intersects(relocateOnMap));
        const QList<QPair<QString, QRectF>> names = map->mapView()->placeNamesShown();
        QVERIFY(!names.isEmpty());
        for (const auto& [name, box] : names) QVERIFY2(!box.intersects(relocateOnMap), qPrintable(name + QStringLiteral(" under 重新定位")));
        if (right) ui.screenshot("activity_sign_road_map");
        QVERIFY(showPlace(map, QStringLiteral("西区足球场看台")));
        QVERIFY(ui.tapText(QStringLiteral("西区足球场看台")));   // 160 m from the sign place
        QVERIFY(answer(map, StuActivityLocationMapViewController::kTooFar, QStringLiteral("确定")));
        QVERIFY(showPlace(map, QStringLiteral("学生活动中心报告厅")));
        QVERIFY(ui.tapText(QStringLiteral("学生活动中心报告厅")));
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<StdActivitySignAnswerController*>(nav->topViewController()) && !nav->isInTransition(); }));
        auto* s = qobject_cast<StdActivitySignAnswerController*>(nav->topViewController());
        QVERIFY(questionsShown(s, 3));
        QVERIFY(ui.waitForText(*s->questionArray().first().questionTitle));
        if (right) ui.screenshot("activity_sign_road_answer");
        answerAll(s, right);
        if (right) {
            QVERIFY(alertShows(s, QStringLiteral("签到成功")));
            ui.screenshot("activity_sign_road_signed");
            QVERIFY(answer(s, QStringLiteral("签到成功"), QStringLiteral("返回")));
        } else {
            QVERIFY(answer(s, QStringLiteral("答题错误是否进行人脸识别"), QStringLiteral("确定")));
            QVERIFY(alertShows(s, QStringLiteral("选择")));
            ui.screenshot("activity_sign_road_photo_offer");
            QVERIFY(answer(s, QStringLiteral("选择"), QStringLiteral("照相")));
            QVERIFY(alertShows(s, QStringLiteral("上传照片成功")));
            ui.screenshot("activity_sign_road_uploaded");
            QVERIFY(answer(s, QStringLiteral("上传照片成功"), QStringLiteral("返回")));
            // The fresh set asked as the camera closed is refused when the server saw the upload
            // first; that refusal is told next (answerPhotoBesideFreshSet holds each order).
            const QString refusal = SignFixtures::RoadBesideRefusal::kRefusal;
            QVERIFY(TestSupport::waitFor([&] {
                return (nav->topViewController() == list && !nav->isInTransition())
                       || (alertOver(s) && alertOver(s)->message() == refusal);
            }));
            if (nav->topViewController() != list) QVERIFY(answer(s, refusal, QStringLiteral("确定")));
        }
        QVERIFY(landsOn(list));
        const QList<ActivityWorld::Sign> signs = world->signs();
        QCOMPARE(int(signs.size()), 1);
        QCOMPARE(signs.first().stdId, DemoAccounts::kStudentRecordId);
        QCOMPARE(signs.first().actRoleId, ActivityWorld::kSignRole);
        QCOMPARE(signs.first().signType, qint64(1));
        QCOMPARE(signs.first().byPhoto, !right);
        PositionSource::shared().configure(QStringLiteral("scripted"));
    }

    // The server's own checks: another student's id, a role the student does not hold, and a
    // sign outside the windows are refused whatever the client says.
    void serverChecks_data()
    {
        QTest::addColumn<qint64>("stdId");
        QTest::addColumn<qint64>("role");
        QTest::addColumn<qint64>("signType");
        QTest::addColumn<qint64>("code");
        QTest::newRow("another student") << qint64(502) << ActivityWorld::kSignRole << qint64(1) << ActivityWorld::kRefused;
        QTest::newRow("end window not open") << qint64(501) << ActivityWorld::kSignRole << qint64(2) << ActivityWorld::kNotInWindow;
        QTest::newRow("an ended activity") << qint64(501) << qint64(40032) << qint64(1) << ActivityWorld::kNotInWindow;
        QTest::newRow("a role not held") << qint64(501) << qint64(40271) << qint64(1) << ActivityWorld::kRefused;
    }
    void serverChecks()
    {
        QFETCH(qint64, stdId);
        QFETCH(qint64, role);
        QFETCH(qint64, signType);
        QFETCH(qint64, code);
        std::optional<qint64> failed;
        ActivityFromServiceHttpTool::answerQuestionWithStdId(stdId, role, signType, QJsonArray(), [&](const QJsonValue&) { failed = 0; },
                                                             [&](qint64 c, const QString&) { failed = c; });
        QVERIFY(TestSupport::waitFor([&] { return failed.has_value(); }));
        QCOMPARE(*failed, code);
        failed.reset();
        ActivityFromServiceHttpTool::stdActivitySignUploadUserId(DemoAccounts::kStudent, stdId, role, signType,
                                                                 OrientationSamples::cameraJpeg(OrientationSamples::seenPicture(QSize(64, 48)), 1),
                                                                 [&](const QJsonValue&) { failed = 0; },
                                                                 [&](qint64 c, const QString&) { failed = c; });
        QVERIFY(TestSupport::waitFor([&] { return failed.has_value(); }));
        QCOMPARE(*failed, code);
        QVERIFY(world->signs().isEmpty());
    }
};

SA_TEST_MAIN(TstActivitySignScreens)
#include "tst_activity_sign_screens.moc"
