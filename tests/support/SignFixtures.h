#pragma once
// What the sign-in screen suites (activity, dormitory, course) build the same way: a place some
// metres east of another (as the place steps measure distance), a place of the scripted cloud
// search, a photo large enough as JPEG to be shrunk by the face rule, and the quiz driven page
// by page with a world's question bank.
//
//   const MapCoordinate away = SignFixtures::eastOf(kSignPlace, 200);
//   QVERIFY(SignFixtures::questionsShown(quiz, 3));
//   SignFixtures::answerAll(window.get(), quiz, false, [&](qint64 id) { return *world->question(id); });
//
// Header only: it needs the sign and maps layers, which the support library does not link.
#include "support/OrientationSamples.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "devserver/DevServer.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "platform/maps/MapGeometry.h"
#include "platform/maps/MapSearchService.h"
#include "platform/maps/MapServices.h"
#include "platform/media/MediaPicker.h"
#include "platform/ui/UIButton.h"
#include "session/service/WholeUserInfoService.h"
#include "sign/SignAnswerController.h"

#include <QImage>
#include <QRandomGenerator>
#include <QTest>

namespace SignFixtures {

// The server's clock a minute into a window of a world's record, named by its begin key
// ("firstBeginTime", "lastBeginTime", "beginTime"): the demo day's windows lie at their own
// hours, and a test that signs stands inside one. Nothing happens for a record without it.
inline void standInWindow(DevServer& server, const QJsonObject& record, const char* beginKey)
{
    const QDateTime begin = QDateTime::fromString(record.value(QLatin1String(beginKey)).toString(),
                                                  QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (begin.isValid()) server.clock().setNow(begin.addSecs(60));
}

// The app and the maps services on `server` (which listens), the maps keys the default ones.
inline bool useServer(DevServer& server)
{
    AppConfig::instance().setBaseUrl(server.baseUrl());
    MapServices::setServiceUrlSource(&AppConfig::currentMapsServiceUrl);
    for (auto s : {MapServices::Search, MapServices::Map}) MapServices::sharedServices(s).setApiKey(AppConfig::defaultMapsApiKey());
    return true;
}

// The session of user `userId` of school `schoolId` on `server`: its token stored, the user in
// the session's memory, and the student record `stdId` when there is one.
inline void signIn(DevServer& server, qint64 userId, qint64 schoolId, std::optional<qint64> stdId = std::nullopt)
{
    NSUserDefaultUtil::storeOSKToken(server.openSession(userId));
    WholeUserInfoService& session = WholeUserInfoService::getInstance();
    auto me = std::make_shared<BaseUserInfoBO>();
    me->userId = userId;
    me->userSchoolId = schoolId;
    session.setCurUserId(userId);
    session.setCurUserInfo(me);
    if (stdId) {
        StudentInfoBO student;
        student.stdId = *stdId;
        session.setStudentInfo(student);
    }
}

// A coordinate `meters` east of `from`.
inline MapCoordinate eastOf(const MapCoordinate& from, double meters)
{
    MapPoint p = MapGeometry::mapPointForCoordinate(from);
    p.x += meters / MapGeometry::metersPerMapPointAtLatitude(from.latitude);
    return MapGeometry::coordinateForMapPoint(p);
}

// A place of the cloud search in 武汉市; its uid is its name (the address when it has none).
inline MapCloudPOI cloudPoi(const QString& name, const MapCoordinate& at, const QString& address)
{
    MapCloudPOI p;
    p.uid = name.isEmpty() ? address : name;
    p.name = name;
    p.city = QStringLiteral("武汉市");
    p.address = address;
    p.location = at;
    return p;
}

// A photo with a noisy middle: large enough as JPEG to be shrunk by the face rule.
inline QImage noisyPhoto(const QSize& size, quint32 seed = 7)
{
    QImage image = OrientationSamples::seenPicture(size);
    QRandomGenerator gen(seed);
    for (int y = 40; y < size.height() - 40; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 40; x < size.width() - 40; ++x) line[x] = 0xFF000000u | (gen.generate() & 0xFFFFFFu);
    }
    return image;
}

// The quiz holds `count` questions and shows its pages.
inline bool questionsShown(SignAnswerController* s, int count)
{
    return TestSupport::waitFor([&] { return s->questionArray().size() == count && !s->pages().isEmpty(); });
}

// Answers every page with the bank's right options, or with a wrong one (the last option when it
// is wrong, else the first), moving on with the count button; the last tap submits.
// `questionOf(id)` gives the bank's question: its `options` (id and text) and its `right` ids.
template <class QuestionOf>
void answerAll(QWidget* window, SignAnswerController* s, bool right, QuestionOf questionOf)
{
    ScreenDriver ui(window);
    for (int i = 0; i < s->questionArray().size(); ++i) {
        const StdQuestionTopicList& q = s->questionArray().at(i);
        QVERIFY(ui.waitForText(*q.questionTitle));
        const auto bankQ = questionOf(*q.questionId);
        for (const auto& o : bankQ.options) {
            const bool isRight = bankQ.right.contains(o.first);
            if (right ? isRight : (!isRight && o == bankQ.options.last())) QVERIFY2(ui.tapText(o.second), qPrintable(o.second));
        }
        if (!right && bankQ.right.contains(bankQ.options.last().first)) QVERIFY(ui.tapText(bankQ.options.first().second));
        QVERIFY(ui.tap(s->countButton()));
    }
}

// The face-photo roads after a wrong answer that end without an upload, as rows of
// (camera, status, taps): taps are (shown text, button) pairs.
inline void photoRoads_data()
{
    QTest::addColumn<bool>("camera");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("taps");
    using S = CameraAuthorizationStatus;
    QTest::newRow("no camera, 返回") << false << int(S::Authorized) << QStringList{"选择", "返回"};
    QTest::newRow("no camera, 取消") << false << int(S::Authorized) << QStringList{"选择", "取消"};
    QTest::newRow("denied: back without a word") << true << int(S::Denied) << QStringList{"选择", "照相"};
    QTest::newRow("restricted") << true << int(S::Restricted) << QStringList{"选择", "照相"};
    QTest::newRow("sheet cancelled, give up") << true << int(S::Authorized) << QStringList{"选择", "取消", "你是否放弃上传图片", "确定"};
    QTest::newRow("camera cancelled, sheet again, give up")
        << true << int(S::Authorized) << QStringList{"选择", "照相", "你是否放弃上传图片", "取消", "选择", "取消", "你是否放弃上传图片", "确定"};
}

// The camera of the row (a camera that opens gives no picture: the user cancels).
inline void setUpPhotoRoad(bool camera, int status)
{
    MediaPicker::setCameraAvailable(camera);
    MediaPicker::setCameraAuthorizationStatus(CameraAuthorizationStatus(status));
    MediaPicker::setCameraProvider([] { return std::optional<CameraShot>(); });
}

// Once the face photo was accepted after a wrong answer: the sheet (without a camera only
// "返回" and "取消"), then the row's taps.
template <class Stack>
void walkPhotoRoad(Stack& stack, UIViewController* s, bool camera, const QStringList& taps)
{
    if (!camera) {
        QVERIFY(stack.alertShows(s, QStringLiteral("选择")));
        QCOMPARE(stack.buttonsOf(s), QStringList({"返回", "取消"}));
    }
    for (int i = 0; i + 1 < taps.size(); i += 2) QVERIFY2(stack.answer(s, taps.at(i), taps.at(i + 1)), qPrintable(taps.at(i)));
}

} // namespace SignFixtures
