// The course sign screens driven as a student would, headless, against the devserver library
// with its course-sign world: the place step (entry check,
// the class place's radius, the distance test, stale search replies, a failing school-places
// call), the answering screen (countdown, outcomes, where the stack lands, the photo roads, an
// oversized photo shrunk and uploaded, a fresh set on reappearance), the trial sign from its
// place step to "上传照片成功", and the simulated quiz. The countdown runs on the manual clock.
#include "support/EndedSession.h"
#include "support/OrientationSamples.h"
#include "support/ScreenDriver.h"
#include "support/ScreenStack.h"
#include "support/SignFixtures.h"
#include "support/TestSupport.h"

#include "coursesign/student/LocationViewController.h"
#include "coursesign/student/ProgressTempSignAnswerController.h"
#include "coursesign/student/ProgressTestLocationAddViewController.h"
#include "coursesign/student/StdCourseSignAnswerViewController.h"
#include "devserver/CourseSignWorld.h"
#include "devserver/DevServer.h"
#include "devserver/MapsRoutes.h"
#include "evaluation/StdCouresEvaluateViewController.h"
#include "foundation/media/FacePhotoStore.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/CommonCacheService.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "foundation/ui/ScreenRouter.h"
#include "foundation/ui/quiz/QuizClock.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/maps/MapGeometry.h"
#include "platform/maps/MapServices.h"
#include "platform/maps/PositionSource.h"
#include "platform/media/MediaPicker.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "session/service/WholeUserInfoService.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QTest>
#include <QSignalSpy>
#include <algorithm>

namespace {

const QString kPositions = QStringLiteral("velmora-webapp/app/service/resAddressService/getAddressList");
const QString kQuestions = QStringLiteral("velmora-webapp/app/service/stdCourseSignService/getRandomQuestion");
const QString kAnswer = QStringLiteral("velmora-webapp/app/service/stdCourseSignService/answerQuestion");
const QString kFaceUpload = QStringLiteral("velmora-webapp/app/upload/image/stdCourseSignUploadService");
const QString kTrialUpload = QStringLiteral("velmora-webapp/app/upload/image/signTestUploadService");
const MapCoordinate kTeaching{30.50812, 114.41648};   // 第一教学楼, addressId 1, radius 150
const MapCoordinate kDemoPosition{30.50800, 114.41640};

// The router of the lower layers, as the app's opens the evaluation form.
class EvaluationRouter : public ScreenRouter {
public:
    UIViewController* make(Screen) override { return nullptr; }
    void jumpByMenuItemBO(const MenuItemBO&, UIViewController*) override {}
    void jumpFrom(UIViewController*, const BaseUserInfoBO&, UIBarButtonItem*, UIBarButtonItem*) override {}
    void jumpFrom(UIViewController*, const BaseGroupInfo&, UIBarButtonItem*, UIBarButtonItem*) override {}
    void jumpToConversationController(UIViewController*, UIViewController*) override {}
    void jumpToLoginController(UIViewController*) override {}
    UIViewController* makeCourseEvaluation(qint64 stdPlanId, const QString& courseName) override
    {
        auto* vc = new StdCouresEvaluateViewController;
        vc->setStdPlanId(stdPlanId);
        vc->setCourseName(courseName);
        return vc;
    }
};

// A coordinate `meters` east of `from`, as the sign steps measure distance.
MapCoordinate eastOf(const MapCoordinate& from, double meters)
{
    MapPoint p = MapGeometry::mapPointForCoordinate(from);
    p.x += meters / MapGeometry::metersPerMapPointAtLatitude(from.latitude);
    return MapGeometry::coordinateForMapPoint(p);
}

MapCloudPOI poi(const QString& name, const MapCoordinate& at, const QString& address = QStringLiteral("校内"))
{
    MapCloudPOI p;
    p.uid = name;
    p.name = name;
    p.city = QStringLiteral("武汉市");
    p.address = address;
    p.location = at;
    return p;
}

// A photo with a noisy middle: large enough as JPEG to be shrunk by the face rule.
QImage bigPhoto(const QSize& size)
{
    QImage image = OrientationSamples::seenPicture(size);
    QRandomGenerator gen(7);
    for (int y = 40; y < size.height() - 40; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 40; x < size.width() - 40; ++x) line[x] = 0xFF000000u | (gen.generate() & 0xFFFFFFu);
    }
    return image;
}

} // namespace

class TstCourseSignScreens : public QObject, public ScreenStack {
    Q_OBJECT

    DevServer server;
    std::shared_ptr<LessonRegister> termRegister;   // the term the case reads, kept for it
    std::shared_ptr<CourseSignWorld> world;
    EvaluationRouter router;
    UIViewController* list = nullptr;   // the today list: the stack's second screen

    ManualQuizClock* clock() const { return ManualQuizClock::latest(); }

    void openAnswering(StdCourseSignAnswerViewController* answering)
    {
        // Inside the window of the sign asked for.
        SignFixtures::standInWindow(server, world->plan(answering->stdPlanId),
                                    answering->signType == QLatin1String("2") ? "lastBeginTime" : "firstBeginTime");
        list = new UIViewController;
        list->setTitle(QStringLiteral("上课签到"));
        openStack({list, new UIViewController, answering});
    }


    // Taps the right options of every page (or the first option when `wrong`), moving on with
    // the count button; the last tap submits.
    void answerAll(StdCourseSignAnswerViewController* s, bool wrong)
    {
        ScreenDriver ui(window.get());
        for (int i = 0; i < s->questionArray().size(); ++i) {
            const StdQuestionTopicList& q = s->questionArray().at(i);
            QVERIFY(ui.waitForText(*q.questionTitle));
            const CourseSignWorld::Question bankQ = *world->question(*q.questionId);
            for (const auto& o : bankQ.options) {
                if (wrong ? o == bankQ.options.first() && !bankQ.right.contains(o.first) : bankQ.right.contains(o.first)) {
                    QVERIFY2(ui.tapText(o.second), qPrintable(o.second));
                }
            }
            if (wrong && bankQ.right.contains(bankQ.options.first().first)) {
                QVERIFY(ui.tapText(bankQ.options.last().second));
            }
            QVERIFY(ui.tap(s->countButton()));
        }
    }

private slots:
    void initTestCase()
    {
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        QVERIFY(MapsRoutes::install(server));
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        MapServices::setServiceUrlSource(&AppConfig::currentMapsServiceUrl);
        for (auto s : {MapServices::Search, MapServices::Map}) MapServices::sharedServices(s).setApiKey(AppConfig::defaultMapsApiKey());
        DevUser user;
        user.userId = CourseSignWorld::kStudentUserId;
        user.schoolId = 1001;
        user.loginName = QStringLiteral("2023010101");
        server.addUser(user);
        NSUserDefaultUtil::storeOSKToken(server.openSession(CourseSignWorld::kStudentUserId));
        auto me = std::make_shared<BaseUserInfoBO>();
        me->userId = CourseSignWorld::kStudentUserId;
        me->userSchoolId = 1001;
        WholeUserInfoService::getInstance().setCurUserId(CourseSignWorld::kStudentUserId);
        WholeUserInfoService::getInstance().setCurUserInfo(me);
        ScreenRouter::install(&router);
        ManualQuizClock::install();
        PositionSource::shared().configure(QStringLiteral("scripted"));
    }
    void cleanupTestCase()
    {
        ManualQuizClock::uninstall();
        ScreenRouter::install(nullptr);
        PositionSource::shared().stopUpdating();
    }
    void init()
    {
        UIAnimation::setEnabled(false);
        MediaPicker::resetSettings();
        CommonCacheService::getInstance().clearCache();
        server.clearRequests();
        termRegister = LessonRegister::fresh(server);   // the term as seeded: no record of an earlier case
        world = CourseSignWorld::install(server);   // a fresh world, its routes over scripted ones
    }
    void cleanup()
    {
        server.removeHandler(kPositions);
        MediaPicker::resetSettings();
        window.reset();
        nav = nullptr;
    }

    // ---- the place step ----

    void placeStepEntryCheck_data()
    {
        QTest::addColumn<QVariant>("planId");
        QTest::addColumn<QVariant>("signType");
        QTest::addColumn<bool>("refused");
        QTest::newRow("open window") << QVariant(9001.0) << QVariant("1") << false;
        QTest::newRow("no plan") << QVariant() << QVariant("1") << true;
        QTest::newRow("marker 3.14") << QVariant(3.14) << QVariant("1") << true;
        QTest::newRow("no sign type") << QVariant(9001.0) << QVariant() << true;
        QTest::newRow("unSign") << QVariant(9001.0) << QVariant("unSign") << true;
    }
    void placeStepEntryCheck()
    {
        QFETCH(QVariant, planId);
        QFETCH(QVariant, signType);
        QFETCH(bool, refused);
        auto* step = new LocationViewController;
        step->addressId = 1;
        if (planId.isValid()) step->stdPlanId = planId.toDouble();
        if (signType.isValid()) step->signType = signType.toString();
        auto* before = new UIViewController;
        openStack({before, step});
        QVERIFY(ScreenDriver(window.get()).waitForText(QStringLiteral("地图定位")));
        if (!refused) {
            QVERIFY(TestSupport::settle());
            QCOMPARE(alertOver(step), nullptr);
            QCOMPARE(nav->topViewController(), step);
            return;
        }
        QVERIFY(TestSupport::waitFor([&] { return alertOver(step) != nullptr; }));
        QCOMPARE(buttonsOf(step), QStringList({"返回"}));
        QVERIFY(answer(step, QStringLiteral("未在签到时间"), QStringLiteral("返回")));
        QVERIFY(landsOn(before));
    }

    // The class place from the school's places: the last place with the id gives position and
    // radius; 12.7 m searches 12 whole metres and tests distances against 12.7; the boundary is
    // measured with the same distance function; a place near the device but farther from the
    // class place is refused; an accepted place opens the answering screen with the inputs.
    void placeStepRadiusAndDistance()
    {
        const MapCoordinate place{30.5090, 114.4170};
        server.setHandler(kPositions, [place](const DevRequest&) {
            return DevReply::success(QJsonObject{{"addressList", QJsonArray{
                QJsonObject{{"addressId", 77}, {"latitude", 1.0}, {"longitude", 1.0}, {"addressMatchRadii", 500}},
                QJsonObject{{"addressId", 78}, {"latitude", 2.0}, {"longitude", 2.0}, {"addressMatchRadii", 900}},
                QJsonObject{{"addressId", 77}, {"latitude", place.latitude}, {"longitude", place.longitude}, {"addressMatchRadii", 12.7}}}}});
        });
        MapSearchDouble search;
        auto* step = new LocationViewController;
        step->addressId = 77;
        step->stdPlanId = 9001;
        step->signType = QStringLiteral("1");
        step->courseId = 301;
        step->couresName = QStringLiteral("高等数学");
        step->timeReplaceStandard = QStringLiteral("100012026-03-02 07:50:00");
        step->theCurSignEnd = QStringLiteral("2026年03月02日 08:10");
        step->userId = 10001;
        list = new UIViewController;
        openStack({list, step});
        QVERIFY(TestSupport::waitFor([&] { return step->radiusDistance() > 0; }));
        QCOMPARE(step->biaoShangkeCllocation(), place);
        QCOMPARE(step->radiusDistance(), 12.7f);
        QVERIFY(TestSupport::settle());
        QCOMPARE(search.requests().size(), 0);   // waits for the first fix
        PositionSource::shared().deliverLocation(MapLocation{place});
        QVERIFY(TestSupport::waitFor([&] { return search.requests().size() == 1; }));
        const auto requests = search.requests();   // the entries own the requests
        const CloudPOIAroundSearchRequest* req = requests.first().cloud();
        QCOMPARE(req->radius, 12);
        QCOMPARE(req->center, place);
        QCOMPARE(req->keywords, QString());
        QCOMPARE(req->offset, 0);
        QCOMPARE(req->tableId, AppConfig::instance().mapsCloudTableId());
        const auto circle = std::dynamic_pointer_cast<MapCircle>(step->mapView()->overlays().last());
        QVERIFY(circle);
        QCOMPARE(circle->radius(), double(12.7f));
        QCOMPARE(step->mapView()->rendererForOverlay(circle)->fillColor.alpha(), 0);

        const double radius = double(12.7f);
        const MapCoordinate inside = eastOf(place, radius - 1e-4);
        const MapCoordinate outside = eastOf(place, radius + 1e-3);
        QVERIFY(step->getTheResultWithShangKeLocation(place, inside) <= radius);
        QVERIFY(step->getTheResultWithShangKeLocation(place, outside) > radius);
        MapCloudPOI nameless = poi(QString(), outside, QStringLiteral("无名地点"));
        search.answerCloud(0, {poi(QStringLiteral("刚好够远"), outside), nameless, poi(QStringLiteral("刚好够近"), inside)});
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("刚好够近")));
        QVERIFY(ui.hasText(QStringLiteral("武汉市")));   // a place without a name shows its city
        QCOMPARE(step->mapView()->annotations().size(), 4);   // three pins and the user
        QVERIFY(ui.hasText(QStringLiteral("已无更多位置")));
        ui.screenshot("coursesign_place_step");

        QVERIFY(ui.tapText(QStringLiteral("刚好够远")));
        QVERIFY(answer(step, QStringLiteral("距离上课地点误差较大,请重新定位"), QStringLiteral("确定")));
        QCOMPARE(nav->topViewController(), step);
        QVERIFY(ui.tapText(QStringLiteral("刚好够近")));
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<StdCourseSignAnswerViewController*>(nav->topViewController()); }));
        auto* answering = qobject_cast<StdCourseSignAnswerViewController*>(nav->topViewController());
        QCOMPARE(answering->stdPlanId, qint64(9001));
        QCOMPARE(answering->signType, QStringLiteral("1"));
        QCOMPARE(answering->couresName, QStringLiteral("高等数学"));
        QCOMPARE(answering->courseId, qint64(301));
        QCOMPARE(answering->userId, qint64(10001));
        QCOMPARE(answering->timeReplaceStandard, QStringLiteral("100012026-03-02 07:50:00"));
        QCOMPARE(answering->theCurSignEnd, QStringLiteral("2026年03月02日 08:10"));
        QCOMPARE(answering->latitude, inside.latitude);
        QCOMPARE(answering->longitude, inside.longitude);
        QVERIFY(answering->hidesBottomBarWhenPushed());
    }

    // A class place missing from the school's places refuses every place; a search reply that a
    // newer search replaced is dropped; "重新定位" searches at once around the latest position.
    void placeStepStaleReplyAndMissingPlace()
    {
        MapSearchDouble search;
        auto* step = new LocationViewController;
        step->addressId = 999;   // not among the school's places
        step->stdPlanId = 9001;
        step->signType = QStringLiteral("1");
        openStack({new UIViewController, step});
        PositionSource::shared().deliverLocation(MapLocation{kDemoPosition});
        QVERIFY(TestSupport::waitFor([&] { return search.requests().size() == 1; }));
        QCOMPARE(step->radiusDistance(), 0.0f);
        QCOMPARE(search.requests().first().cloud()->radius, 0);
        const MapCoordinate later = eastOf(kDemoPosition, 30);
        PositionSource::shared().deliverLocation(MapLocation{later});
        QVERIFY(TestSupport::waitFor([&] { return step->nowLocation() == later; }));
        QCOMPARE(search.requests().size(), 1);   // later fixes only move the position
        ScreenDriver ui(window.get());
        QVERIFY(ui.tap(step->reLocationAgain()));
        QCOMPARE(search.requests().size(), 2);
        QCOMPARE(search.requests().at(1).cloud()->center, later);
        QCOMPARE(step->mapView()->overlays().size(), 2);   // circles stay
        search.answerCloud(1, {poi(QStringLiteral("新的地点"), later)});
        QVERIFY(ui.waitForText(QStringLiteral("新的地点")));
        search.answerCloud(0, {poi(QStringLiteral("旧的地点"), kDemoPosition)});
        QVERIFY(TestSupport::settle());
        QVERIFY(!ui.hasText(QStringLiteral("旧的地点")));
        QCOMPARE(step->arrayPois().size(), 1);
        QVERIFY(ui.tapText(QStringLiteral("新的地点")));
        QVERIFY(answer(step, QStringLiteral("距离上课地点误差较大,请重新定位"), QStringLiteral("确定")));
        // The back item returns to the root.
        QVERIFY(ui.tap(ui.findButton(QStringLiteral("返回"))));
        QVERIFY(landsOn(nav->viewControllers().first()));
        QCOMPARE(nav->viewControllers().size(), 1);
    }

    // A failing school-places call: its message, and "确定" goes back one screen.
    void placeStepSchoolPlacesFail()
    {
        server.setHandler(kPositions, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("学校位置暂不可用")); });
        auto* step = new LocationViewController;
        step->addressId = 1;
        step->stdPlanId = 9001;
        step->signType = QStringLiteral("1");
        auto* before = new UIViewController;
        openStack({before, step});
        QVERIFY(answer(step, QStringLiteral("学校位置暂不可用"), QStringLiteral("确定")));
        QVERIFY(landsOn(before));
    }

    // ---- answering ----

    // A start-of-class sign answered right against the world: the countdown's texts, the
    // record made, "签到成功" and back to the list.
    void answeringRightStartSign()
    {
        auto* s = new StdCourseSignAnswerViewController;
        s->stdPlanId = CourseSignWorld::kStartSignPlan;
        s->signType = QStringLiteral("1");
        s->couresName = QStringLiteral("高等数学");
        openAnswering(s);
        QCOMPARE(s->title(), QStringLiteral("第1题"));
        QVERIFY(clock()->isActive());
        QVERIFY(TestSupport::waitFor([&] { return s->questionArray().size() == 3; }));
        QVERIFY(s->resultFace());
        QCOMPARE(*s->resultFace()->paraValue, QStringLiteral("1"));
        const auto para = server.lastRequest(QStringLiteral("velmora-webapp/app/service/sysParaService/getSysPara"));
        QCOMPARE(para->params.value("paraCd").toString(), QStringLiteral("SIGN_DORM_IS_FACE"));
        QCOMPARE(para->params.value("schoolId").toInt(), 1001);
        QCOMPARE(server.lastRequest(kQuestions)->params.value("signType"), QJsonValue(1));
        // The questions' arrival leaves the load's text; the next tick retitles it.
        QCOMPARE(s->countButton()->currentTitle(), QStringLiteral("完成(60s)"));
        clock()->fire(3);
        QCOMPARE(s->countButton()->currentTitle(), QStringLiteral("下一题(57s)"));
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(*s->questionArray().first().questionTitle));
        ui.screenshot("coursesign_answering");
        answerAll(s, false);
        QVERIFY(answer(s, QStringLiteral("签到成功"), QStringLiteral("确定")));
        QVERIFY(landsOn(list));
        const QJsonObject plan = world->plan(CourseSignWorld::kStartSignPlan);
        QVERIFY(!plan.value("firstSignTime").toString().isEmpty());
        QCOMPARE(plan.value("signStatus").toInt(), 1);
        const QJsonArray sent = server.lastRequest(kAnswer)->params.value("answerList").toArray();
        QCOMPARE(sent.size(), 3);
    }

    // The outcomes: where "确定" and "取消" take the student.
    void answeringOutcomes_data()
    {
        QTest::addColumn<qint64>("plan");
        QTest::addColumn<QString>("signType");
        QTest::addColumn<QString>("scripted");   // answer reply data text; empty: the world judges
        QTest::addColumn<bool>("wrong");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("landsOn");   // "list", "evaluation", "sheet"
        QTest::newRow("end sign opens the evaluation") << CourseSignWorld::kEndSignPlan << "2" << "" << false << "签到成功" << "确定" << "evaluation";
        QTest::newRow("end sign without first sign time") << CourseSignWorld::kEndSignPlan << "2"
            << R"({"answerResult":{"isCorrect":1,"stdSignDetail":{"stdPlanId":9002}}})" << false << "签到成功" << "确定" << "list";
        QTest::newRow("wrong, cancel") << CourseSignWorld::kStartSignPlan << "1" << "" << true << "答题错误是否进行人脸识别" << "取消" << "list";
        QTest::newRow("wrong, photo") << CourseSignWorld::kStartSignPlan << "1" << "" << true << "答题错误是否进行人脸识别" << "确定" << "sheet";
        QTest::newRow("isCorrect missing is a failed answer") << CourseSignWorld::kStartSignPlan << "1"
            << R"({"answerResult":{"stdSignDetail":{"stdPlanId":9001}}})" << false << "答题失败,否进行人脸识别" << "取消" << "list";
        QTest::newRow("failed answer, photo") << CourseSignWorld::kStartSignPlan << "1" << "<html>" << false << "答题失败,否进行人脸识别" << "确定" << "sheet";
    }
    void answeringOutcomes()
    {
        QFETCH(qint64, plan);
        QFETCH(QString, signType);
        QFETCH(QString, scripted);
        QFETCH(bool, wrong);
        QFETCH(QString, prompt);
        QFETCH(QString, button);
        QFETCH(QString, landsOn);
        if (!scripted.isEmpty()) {
            // A text value goes as the data text itself, enciphered.
            server.setHandler(kAnswer, [scripted](const DevRequest&) { return DevReply::success(QJsonValue(scripted)); });
        }
        auto* s = new StdCourseSignAnswerViewController;
        s->stdPlanId = plan;
        s->signType = signType;
        s->couresName = QStringLiteral("大学英语");
        openAnswering(s);
        QVERIFY(TestSupport::waitFor([&] { return s->questionArray().size() == 3; }));
        answerAll(s, wrong);
        QVERIFY(answer(s, prompt, button));
        if (landsOn == "list") {
            QVERIFY(this->landsOn(list));
        } else if (landsOn == "evaluation") {
            QVERIFY(TestSupport::waitFor([&] { return qobject_cast<StdCouresEvaluateViewController*>(nav->topViewController()); }));
            auto* form = qobject_cast<StdCouresEvaluateViewController*>(nav->topViewController());
            QCOMPARE(form->stdPlanId(), plan);
            QCOMPARE(form->courseName(), QStringLiteral("大学英语"));
            QVERIFY(form->hidesBottomBarWhenPushed());
            QVERIFY(!world->plan(plan).value("lastSignTime").toString().isEmpty());
        } else {
            QVERIFY(TestSupport::waitFor([&] { return alertOver(s) && alertOver(s)->title() == QStringLiteral("选择"); }));
            QCOMPARE(buttonsOf(s), QStringList({"照相", "取消"}));
        }
        if (wrong) QVERIFY(world->plan(plan).value("firstSignTime").toString().isEmpty());
    }

    // The count reaches 0: the next tick asks, "确定" sends the pages made so far.
    void answeringTimeOut()
    {
        auto* s = new StdCourseSignAnswerViewController;
        s->stdPlanId = CourseSignWorld::kStartSignPlan;
        s->signType = QStringLiteral("1");
        openAnswering(s);
        QVERIFY(TestSupport::waitFor([&] { return s->questionArray().size() == 3; }));
        QVERIFY(ScreenDriver(window.get()).tap(s->countButton()));
        clock()->fire(60);
        QCOMPARE(s->countButton()->currentTitle(), QStringLiteral("下一题(0s)"));
        QCOMPARE(alertOver(s), nullptr);
        clock()->fire();
        QVERIFY(!clock()->isActive());
        QVERIFY(answer(s, QStringLiteral("倒计时结束，点击确定提交答案"), QStringLiteral("确定")));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kAnswer) == 1; }));
        const QJsonArray sent = server.lastRequest(kAnswer)->params.value("answerList").toArray();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).toObject().keys(), QStringList({"questionId"}));
        QVERIFY(answer(s, QStringLiteral("答题错误是否进行人脸识别"), QStringLiteral("取消")));
        QVERIFY(landsOn(list));
    }

    // The server refuses another student's plan: the toast, then the list.
    void answeringRefusedPlan()
    {
        auto* s = new StdCourseSignAnswerViewController;
        s->stdPlanId = CourseSignWorld::kOtherStudentPlan;
        s->signType = QStringLiteral("1");
        openAnswering(s);
        QVERIFY(ScreenDriver(window.get()).waitForText(QStringLiteral("无权操作他人的签到")));
        QVERIFY(landsOn(list));
        QVERIFY(world->plan(CourseSignWorld::kOtherStudentPlan).value("firstSignTime").isUndefined());
    }

    // A refused set is told when the student can read it, as every outcome is: not under the
    // ended session's alert (whose "确定" leads to the log-in, and nothing of the quiz follows
    // it), not under a screen pushed over the quiz (back on the quiz, its set is asked again and
    // the refusal shows, then the list).
    void answeringRefusedSetWaitsToBeSeen_data()
    {
        QTest::addColumn<bool>("sessionEnds");
        QTest::newRow("a session ended over the loading set") << true;
        QTest::newRow("a screen pushed over the loading set") << false;
    }
    void answeringRefusedSetWaitsToBeSeen()
    {
        QFETCH(bool, sessionEnds);
        const QString refusal = QStringLiteral("无权操作他人的签到");
        auto gate = std::make_shared<DevReplyGate>();
        const DevServer::Handler served = server.handler(kQuestions);
        QVERIFY(served);
        server.setHandler(kQuestions, [gate, served](const DevRequest& request) {
            DevReply reply = served(request);
            reply.gate = gate;
            return reply;
        });
        QPointer<StdCourseSignAnswerViewController> s = new StdCourseSignAnswerViewController;
        s->stdPlanId = CourseSignWorld::kOtherStudentPlan;
        s->signType = QStringLiteral("1");
        openAnswering(s);
        EndedSession ended(window.get());
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kQuestions) == 1; }));
        ScreenDriver ui(window.get());
        const qsizetype stack = nav->viewControllers().size();
        if (sessionEnds) QVERIFY(ended.raise(ui));
        else nav->pushViewController(new UIViewController, false);
        gate->open();
        QVERIFY(TestSupport::repliesHandled());
        QVERIFY(TestSupport::settle());
        QVERIFY2(!EndedSession::overlayShows(s, refusal), "the refusal shows where nobody reads it");
        QVERIFY(!ui.hasText(refusal));
        QCOMPARE(nav->viewControllers().size(), sessionEnds ? stack : stack + 1);   // nothing went back under it
        if (sessionEnds) {
            QVERIFY(ended.confirm(ui));
            QVERIFY(!EndedSession::overlayShows(s, refusal));
            QVERIFY(!ui.hasText(refusal));
            return;
        }
        nav->popViewControllerAnimated(false);
        QVERIFY(ui.waitForText(refusal));
        QVERIFY(landsOn(list));
    }

    // Coming back (a screen closed over it) fetches a fresh set, answered without a new
    // countdown: the count stays where it stopped and no tick moves it, yet the button moves on
    // and submits, and the submission carries only the new pages.
    void answeringReappearance()
    {
        auto* s = new StdCourseSignAnswerViewController;
        s->stdPlanId = CourseSignWorld::kStartSignPlan;
        s->signType = QStringLiteral("1");
        openAnswering(s);
        QVERIFY(TestSupport::waitFor([&] { return s->questionArray().size() == 3; }));
        const qint64 firstSet = *s->questionArray().first().questionId;
        clock()->fire(20);
        nav->pushViewController(new UIViewController, false);
        QVERIFY(!clock()->isActive());
        nav->popViewControllerAnimated(false);
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kQuestions) == 2; }));
        QVERIFY(TestSupport::waitFor([&] { return *s->questionArray().first().questionId != firstSet; }));
        QVERIFY(TestSupport::settle());
        QVERIFY(!clock()->isActive());
        QCOMPARE(clock()->startCount(), 1);
        clock()->fire(5);
        QCOMPARE(s->countdown(), 40);
        QCOMPARE(s->countButton()->currentTitle(), QStringLiteral("下一题(40s)"));
        const qint64 shownFirst = *s->questionArray().first().questionId;
        answerAll(s, false);
        QVERIFY(answer(s, QStringLiteral("签到成功"), QStringLiteral("确定")));   // closes the screen
        const QJsonArray sent = server.lastRequest(kAnswer)->params.value("answerList").toArray();
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent.first().toObject().value("questionId").toInteger(), shownFirst);
    }

    // The photo roads after a wrong answer that lead back to the list.
    void answeringPhotoRoads_data()
    {
        QTest::addColumn<bool>("camera");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("taps");   // (shown text, button) pairs
        using S = CameraAuthorizationStatus;
        QTest::newRow("no camera") << false << int(S::Authorized) << QStringList{"选择", "返回"};
        QTest::newRow("denied") << true << int(S::Denied) << QStringList{"选择", "照相"};
        QTest::newRow("camera cancelled, give up") << true << int(S::Authorized) << QStringList{"选择", "照相", "你是否放弃上传图片", "确定"};
    }
    void answeringPhotoRoads()
    {
        QFETCH(bool, camera);
        QFETCH(int, status);
        QFETCH(QStringList, taps);
        MediaPicker::setCameraAvailable(camera);
        MediaPicker::setCameraAuthorizationStatus(CameraAuthorizationStatus(status));
        MediaPicker::setCameraProvider([] { return std::optional<CameraShot>(); });   // cancels
        auto* s = new StdCourseSignAnswerViewController;
        s->stdPlanId = CourseSignWorld::kStartSignPlan;
        s->signType = QStringLiteral("1");
        openAnswering(s);
        QVERIFY(TestSupport::waitFor([&] { return s->questionArray().size() == 3; }));
        answerAll(s, true);
        QVERIFY(answer(s, QStringLiteral("答题错误是否进行人脸识别"), QStringLiteral("确定")));
        for (int i = 0; i + 1 < taps.size(); i += 2) QVERIFY2(answer(s, taps.at(i), taps.at(i + 1)), qPrintable(taps.at(i)));
        QVERIFY(landsOn(list));
        QCOMPARE(server.requestCount(kFaceUpload), 0);
    }

    // An oversized photo is shrunk by the face rule and sent as JPEG; the stored photo is gone
    // once the upload has ended.
    void answeringOversizedPhotoUploaded()
    {
        const QImage shot = bigPhoto(QSize(1200, 900));
        MediaPicker::setCameraProvider([shot] { return std::optional<CameraShot>(CameraShot{shot, UIImageOrientation::Up}); });
        auto* s = new StdCourseSignAnswerViewController;
        s->stdPlanId = CourseSignWorld::kStartSignPlan;
        s->signType = QStringLiteral("1");
        openAnswering(s);
        QVERIFY(TestSupport::waitFor([&] { return s->questionArray().size() == 3; }));
        answerAll(s, true);
        QVERIFY(answer(s, QStringLiteral("答题错误是否进行人脸识别"), QStringLiteral("确定")));
        QVERIFY(answer(s, QStringLiteral("选择"), QStringLiteral("照相")));
        QVERIFY(answer(s, QStringLiteral("上传照片成功"), QStringLiteral("取消")));   // stays
        QCOMPARE(nav->topViewController(), s);
        const QList<CourseSignWorld::Upload> ups = world->uploads();
        QCOMPARE(ups.size(), 1);
        QCOMPARE(ups.first().contentType, QStringLiteral("image/jpeg"));
        QCOMPARE(ups.first().format, QByteArray("jpeg"));
        QCOMPARE(ups.first().stdPlanId, std::optional<qint64>(CourseSignWorld::kStartSignPlan));
        const auto req = server.lastRequest(kFaceUpload);
        QCOMPARE(req->params.value("signType"), QJsonValue(1));
        QCOMPARE(req->params.value("userId"), QJsonValue(10001));
        // Shrunk by an integer factor of at least 2.
        QVERIFY(ups.first().size.width() <= 600);
        QCOMPARE(1200 / ups.first().size.width(), 900 / ups.first().size.height());
        QVERIFY(!FacePhotoStore::exists(FacePhotoStore::kSignFaceFileName));
    }

    // Back from the camera the fresh set is refused once the upload has recorded the sign.
    // Whichever reply comes first, the student reads the upload's outcome, then the refusal's
    // toast, and lands on the list, whichever button they chose.
    void answeringPhotoBesideRefusedSet_data()
    {
        SignFixtures::roadBesideRefusal_data();
        QTest::newRow("refusal first, uploaded, 取消") << true << true << "取消";
        QTest::newRow("refusal first, upload failed, 确定") << true << false << "确定";
        QTest::newRow("upload first, uploaded, 确定") << false << true << "确定";
        QTest::newRow("upload first, upload failed, 取消") << false << false << "取消";
    }
    void answeringPhotoBesideRefusedSet()
    {
        SignFixtures::cameraGivesPhoto();
        SignFixtures::RoadBesideRefusal road(server, kQuestions, kFaceUpload);
        auto* s = new StdCourseSignAnswerViewController;
        s->stdPlanId = CourseSignWorld::kStartSignPlan;
        s->signType = QStringLiteral("1");
        openAnswering(s);
        QVERIFY(TestSupport::waitFor([&] { return s->questionArray().size() == 3; }));
        answerAll(s, true);
        QVERIFY(answer(s, QStringLiteral("答题错误是否进行人脸识别"), QStringLiteral("确定")));
        SignFixtures::walkRoadBesideRefusal(*this, road, s, list,
                                            SignFixtures::rowWalk(QStringLiteral("上传照片成功"), QStringLiteral("上传照片失败"), true,
                                                                  QStringLiteral("coursesign_photo_beside_refusal")));
    }

    // ---- an alert whose screen has left ----

    // The answering screen leaves under its outcome alert (the stack goes back below it, still
    // sliding, or the screen is gone already) before the student taps a button: the tap only
    // closes the alert. Nothing opens (no evaluation form, no photo sheet) and nothing closes
    // the screens the stack went back to.
    void outcomeAlertAfterTheScreenLeft_data()
    {
        QTest::addColumn<bool>("trial");        // the trial quiz, else the course answering screen
        QTest::addColumn<qint64>("plan");
        QTest::addColumn<QString>("signType");
        QTest::addColumn<bool>("wrong");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("gone");         // deleted before the tap, else still sliding out
        const QString wrongPrompt = QStringLiteral("答题错误是否进行人脸识别");
        QTest::newRow("signed, the evaluation form") << false << CourseSignWorld::kEndSignPlan << "2" << false << "签到成功" << "确定" << false;
        QTest::newRow("signed, screen gone") << false << CourseSignWorld::kEndSignPlan << "2" << false << "签到成功" << "确定" << true;
        QTest::newRow("wrong, the photo") << false << CourseSignWorld::kStartSignPlan << "1" << true << wrongPrompt << "确定" << false;
        QTest::newRow("wrong, back to the list") << false << CourseSignWorld::kStartSignPlan << "1" << true << wrongPrompt << "取消" << false;
        QTest::newRow("trial, back to the root") << true << qint64(0) << "" << false << wrongPrompt << "取消" << false;
        QTest::newRow("trial, the photo") << true << qint64(0) << "" << false << wrongPrompt << "确定" << false;
        QTest::newRow("trial, screen gone") << true << qint64(0) << "" << false << wrongPrompt << "取消" << true;
    }
    void outcomeAlertAfterTheScreenLeft()
    {
        QFETCH(bool, trial);
        QFETCH(qint64, plan);
        QFETCH(QString, signType);
        QFETCH(bool, wrong);
        QFETCH(QString, prompt);
        QFETCH(QString, button);
        QFETCH(bool, gone);
        ScreenDriver ui(nullptr);
        QPointer<UIViewController> answering;
        UIViewController* below = nullptr;
        if (trial) {
            below = new ProgressTestLocationAddViewController;
            auto* quiz = new ProgressTempSignAnswerController;
            answering = quiz;
            openStack({below, quiz});
            ui.setRoot(window.get());
            QVERIFY(ui.waitForText(QStringLiteral("1、您认为您的体型属于")));
            for (int page = 0; page < 3; ++page) {
                QVERIFY(ui.tap(quiz->countButton()));
                QVERIFY(TestSupport::settle());
            }
        } else {
            auto* s = new StdCourseSignAnswerViewController;
            s->stdPlanId = plan;
            s->signType = signType;
            s->couresName = QStringLiteral("大学英语");
            answering = s;
            openAnswering(s);
            below = list;
            ui.setRoot(window.get());
            QVERIFY(TestSupport::waitFor([&] { return s->questionArray().size() == 3; }));
            answerAll(s, wrong);
        }
        QVERIFY(alertShows(answering, prompt));
        QPointer<UIAlertController> alert = alertOver(answering);
        // The place step under the trial quiz searches the map again on its own whenever a
        // position arrives: only the calls of the sign itself count here.
        const auto signCalls = [this] {
            const QList<DevRequest> all = server.requests();
            return std::count_if(all.cbegin(), all.cend(), [](const DevRequest& r) {
                return !r.path.startsWith(QLatin1String("maps/")) && r.path != kPositions;
            });
        };
        const auto requests = signCalls();
        if (gone) {
            nav->popToViewController(below, false);
            QVERIFY(TestSupport::waitFor([&] { return answering.isNull(); }, TestSupport::kPatienceMs, true));
        } else {
            UIAnimation::setEnabled(true);
            nav->popToViewController(below, true);
            QVERIFY(nav->isInTransition());
        }
        QVERIFY(alert);
        QVERIFY(ui.tap(ui.findButton(button)));
        UIAnimation::setEnabled(false);
        QVERIFY(TestSupport::waitFor([&] { return alert.isNull() && !nav->isInTransition(); }));
        QVERIFY(TestSupport::settle());
        QCOMPARE(nav->topViewController(), below);
        QCOMPARE(alertOver(nav), nullptr);
        QCOMPARE(signCalls(), requests);
    }

    // ---- the trial sign ----

    // From its place step (as the router opens it for menu code 34) over the real place search
    // to "上传照片成功", and back on the place step.
    void trialWalk()
    {
        SignFixtures::cameraGivesPhoto(UIImageOrientation::Right);
        auto* step = new ProgressTestLocationAddViewController;
        openStack({step});
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("地图定位")));
        PositionSource::shared().deliverLocation(MapLocation{kDemoPosition});
        QVERIFY(ui.waitForText(QStringLiteral("文印店"), 8000));
        QVERIFY(TestSupport::settle());
        QCOMPARE(step->radiusDistance(), 100.0f);
        QVERIFY(!alertOver(step));
        ui.screenshot("coursesign_trial_place_step");
        // The map names the places its pins stand on, and a pin's callout, the one at the top
        // too, opens whole inside the map.
        MapView* map = step->mapView();
        QStringList named;
        for (const auto& shown : map->placeNamesShown()) named << shown.first;
        QVERIFY2(named.contains(QStringLiteral("文印店")) && named.contains(QStringLiteral("第一教学楼")), qPrintable(named.join(',')));
        auto* callout = map->findChild<MapCalloutView*>();
        QVERIFY(callout);
        for (const MapAnnotationPtr& a : map->annotations()) {
            MapAnnotationView* pin = map->viewForAnnotation(a);
            if (a == map->userLocation() || !pin) continue;
            QVERIFY(ui.tapAt(pin->mapTo(ui.root(), QPoint(pin->width() / 2, pin->width() / 2))));
            QVERIFY2(callout->isVisible() && callout->title() == a->title() && callout->subtitle() == a->subtitle(),
                     qPrintable(a->subtitle()));
            QVERIFY2(map->rect().contains(callout->geometry()), qPrintable(a->subtitle()));
        }
        QVERIFY(ui.tapText(QStringLiteral("文印店")));
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<ProgressTempSignAnswerController*>(nav->topViewController()) && !nav->isInTransition(); }));
        auto* quiz = qobject_cast<ProgressTempSignAnswerController*>(nav->topViewController());
        QVERIFY(quiz->hidesBottomBarWhenPushed());
        QCOMPARE(quiz->countButton()->currentTitle(), QStringLiteral("下一题(60s)"));
        QVERIFY(ui.waitForText(QStringLiteral("1、您认为您的体型属于")));
        QVERIFY(ui.tapText(QStringLiteral("正常")));
        ui.screenshot("coursesign_trial_quiz");
        QVERIFY(ui.tap(quiz->countButton()));
        QVERIFY(ui.waitForText(QStringLiteral("2、您的血型？")));
        QVERIFY(ui.tap(quiz->countButton()));
        QVERIFY(ui.waitForText(QStringLiteral("3、您喜欢什么水果？")));
        QCOMPARE(quiz->countButton()->currentTitle(), QStringLiteral("完成(60s)"));
        QVERIFY(ui.tapText(QStringLiteral("榴莲")));
        QVERIFY(ui.tap(quiz->countButton()));
        QVERIFY(!clock()->isActive());
        QVERIFY(answer(quiz, QStringLiteral("答题错误是否进行人脸识别"), QStringLiteral("确定")));
        QVERIFY(answer(quiz, QStringLiteral("选择"), QStringLiteral("照相")));
        QVERIFY(TestSupport::waitFor([&] { return alertOver(quiz) && alertOver(quiz)->message() == QStringLiteral("上传照片成功"); }));
        // The camera closed over the quiz: behind the outcome it still shows the last page.
        // (the alert covers the page, so the page is read from the pager itself)
        QCOMPARE(quiz->title(), QStringLiteral("第3题"));
        QCOMPARE(quiz->currentIndex(), 2);
        ui.screenshot("coursesign_trial_uploaded");
        QCOMPARE(buttonsOf(quiz), QStringList({"确定"}));
        QVERIFY(answer(quiz, QStringLiteral("上传照片成功"), QStringLiteral("确定")));
        QVERIFY(landsOn(step));
        QCOMPARE(server.requestCount(kAnswer), 0);   // nothing of the answers was sent
        const auto req = server.lastRequest(kTrialUpload);
        QVERIFY(req);
        QCOMPARE(req->params, QJsonObject({{"userId", 10001}}));
        QCOMPARE(req->files.first().contentType, QStringLiteral("image/jpeg"));
        QVERIFY(!FacePhotoStore::exists(FacePhotoStore::kSignFaceFileName));
    }

    // The trial's time-out "确定" and its back guard return to the place step.
    void trialTimeOutReturnsToThePlaceStep()
    {
        auto* step = new ProgressTestLocationAddViewController;
        auto* quiz = new ProgressTempSignAnswerController;
        openStack({step, quiz});
        clock()->fire(61);
        QVERIFY(answer(quiz, QStringLiteral("倒计时结束，点击确定提交答案"), QStringLiteral("确定")));
        QVERIFY(landsOn(step));
        auto* again = new ProgressTempSignAnswerController;
        nav->pushViewController(again, false);
        QVERIFY(ScreenDriver(window.get()).tap(ScreenDriver(window.get()).findButton(QStringLiteral("返回"))));
        QVERIFY(answer(again, QStringLiteral("返回将放弃签到"), QStringLiteral("确定")));
        QVERIFY(landsOn(step));
    }

    // The simulated quiz names the first unanswered page and stops the countdown.
    void simulatedQuizUnansweredPage()
    {
        auto* quiz = new SimulateSignAnswerController;
        openStack({quiz});
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("party1 帅不帅")));
        QVERIFY(ui.tapText(QStringLiteral("真帅")));
        QVERIFY(ui.tap(quiz->countButton()));
        QVERIFY(ui.tap(quiz->countButton()));
        QVERIFY(ui.waitForText(QStringLiteral("party2 high不high")));
        QVERIFY(ui.tapText(QStringLiteral("真真high")));
        QVERIFY(ui.tap(quiz->countButton()));
        QVERIFY(answer(quiz, QStringLiteral("第2题未回答"), QStringLiteral("确定")));
        QVERIFY(!clock()->isActive());
    }
};

SA_TEST_MAIN(TstCourseSignScreens)
#include "tst_coursesign_screens.moc"
