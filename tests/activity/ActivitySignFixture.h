#pragma once
// What the activity's on-the-spot sign-in suites share: the development server with its
// activity, course-sign and maps worlds, the demo student's session, a scripted position, the
// quiz's manual clock, and the helpers that open the place step and the answer screen.
#include <QNetworkReply>

#include "support/OrientationSamples.h"
#include "support/ScreenDriver.h"
#include "support/ScreenStack.h"
#include "support/SignFixtures.h"
#include "support/SuiteClock.h"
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

inline QJsonObject place(qint64 id, const MapCoordinate& at, double radius)
{
    return QJsonObject{{"addressId", id}, {"latitude", at.latitude}, {"longitude", at.longitude}, {"addressMatchRadii", radius}};
}

// `count` questions as the server sends them; question i has options i*10+1 .. i*10+3 and is
// single choice when even.
inline QJsonObject questions(int count, bool withIds = true)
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

inline QImage bigPhoto(const QSize& size)
{
    return SignFixtures::noisyPhoto(size, 7);
}

} // namespace actsign

using namespace actsign;

class ActivitySignFixture : public QObject, public ScreenStack {
protected:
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

    bool questionsShown(SignAnswerController* s, int count) { return SignFixtures::questionsShown(s, count); }
    // Answers every page with the world's right options (or a wrong one), moving on with the
    // count button.
    void answerAll(SignAnswerController* s, bool right)
    {
        SignFixtures::answerAll(window.get(), s, right, [](qint64 id) { return *ActivityWorld::question(id); });
    }
    // The three questions answered wrong and the face photo offered accepted.
    bool answerWrongTakePhoto(SignAnswerController* s)
    {
        return SignFixtures::answerWrongTakePhoto(*this, s, [](qint64 id) { return *ActivityWorld::question(id); });
    }

    // What the suites' own initTestCase, init, cleanup and cleanupTestCase slots run.
    void setUpSuite()
    {
        // The demo day at 13:00, between its morning and afternoon lessons: at 10:50 the demo
        // student stands in 大学英语, which he signed, and the one-place rule rightly refuses the
        // activity's sign there.
        SuiteClock::standAt(QTime(13, 0));
        server.setRequireSession(true);
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        DemoAccounts::addTo(server);
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        MapServices::setServiceUrlSource(&AppConfig::currentMapsServiceUrl);
        AppRouter::install();
        ManualQuizClock::install();
    }
    void tearDownSuite()
    {
        ManualQuizClock::uninstall();
        PositionSource::shared().stopUpdating();
        ScreenRouter::install(nullptr);
    }
    void setUpCase()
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
    void tearDownCase()
    {
        MediaPicker::resetSettings();
        window.reset();
        nav = nullptr;
        listScreen = nullptr;
        AppClock::clearOverride();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
