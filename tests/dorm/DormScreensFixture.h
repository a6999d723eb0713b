#pragma once
// What the student's dormitory check suites share: the devserver library with its dormitory
// check world on one evening, the demo student's session, a scripted position and the quiz's
// manual clock, and the helpers that open the quiz and read the day's cards.
#include "support/HeldFailure.h"
#include "support/OrientationSamples.h"
#include "support/ScreenDriver.h"
#include "support/ScreenStack.h"
#include "support/SignFixtures.h"
#include "support/TestSupport.h"

#include "devserver/CourseSignWorld.h"
#include "devserver/DevServer.h"
#include "devserver/DormCheckWorld.h"
#include "devserver/LeaveWorld.h"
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
inline QDateTime dormWorldNow() { return QDateTime(QDate(2026, 12, 14), QTime(21, 40)); }

using SignFixtures::eastOf;

inline MapCloudPOI dormPoi(const QString& name, const MapCoordinate& at, const QString& address = QStringLiteral("学生公寓区"))
{
    return SignFixtures::cloudPoi(name, at, address);
}

inline QJsonObject dormCard(qint64 rpt, qint64 signDorId, const QString& begin, const QString& end, qint64 address = 7)
{
    return QJsonObject{{"rptSignDorId", rpt},       {"signDorId", signDorId},        {"beginTime", begin},
                       {"endTime", end},           {"crtTime", "2016-04-05 08:30:00"}, {"staffName", "陈建国"},
                       {"orgName", "计算机科学与技术学院"}, {"classRangeName", "软件2301"},   {"addressId", address},
                       {"signStatus", 0}};
}

// Questions as the server sends them: `count` single-choice questions, option 1 right.
inline QJsonObject dormQuestions(int count)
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

inline QImage dormBigPhoto(const QSize& size)
{
    return SignFixtures::noisyPhoto(size, 11);
}

} // namespace dormscreens

using namespace dormscreens;

class DormScreensFixture : public QObject, public ScreenStack {
protected:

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
    // The three questions answered wrong and the face photo offered accepted.
    bool answerWrongTakePhoto(StuDormitorySignAnswerController* s)
    {
        return SignFixtures::answerWrongTakePhoto(*this, s, [this](qint64 id) { return *world->question(id); });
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


    // What the suites' own initTestCase, init and cleanup slots run.
    void setUpSuite()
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
    void tearDownSuite()
    {
        ManualQuizClock::uninstall();
        PositionSource::shared().stopUpdating();
    }
    void setUpCase()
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
        // The agreed leaves, the one source of a check's 请假 (the nights away among them).
        delete LeaveWorld::of(server);
        LeaveWorld::install(server);
        CourseSignWorld::install(server);
        world = DormCheckWorld::install(server);
        AppClock::setOverride(dormWorldNow().addSecs(60));
    }
    void tearDownCase()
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
};
