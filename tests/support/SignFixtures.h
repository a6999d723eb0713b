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
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "session/service/WholeUserInfoService.h"
#include "sign/SignAnswerController.h"

#include <QImage>
#include <QNetworkReply>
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

// The camera gives a small picture taken in `orientation`: the student takes the face photo.
inline void cameraGivesPhoto(UIImageOrientation orientation = UIImageOrientation::Up)
{
    MediaPicker::setCameraProvider([orientation] {
        return std::optional<CameraShot>(CameraShot{OrientationSamples::seenPicture(QSize(320, 240)), orientation});
    });
}

// The quiz's three questions answered wrong, and the face photo it offers for them accepted: the
// photo sheet comes next. `questionOf` as for answerAll.
template <class Stack, class QuestionOf>
bool answerWrongTakePhoto(Stack& t, SignAnswerController* s, QuestionOf questionOf)
{
    if (!questionsShown(s, 3)) return false;
    answerAll(t.window.get(), s, false, questionOf);
    return !QTest::currentTestFailed() && t.answer(s, QStringLiteral("答题错误是否进行人脸识别"), QStringLiteral("确定"));
}

// ---- the answer's outcome ----
//
// A table of what an answer's reply and the face-photo setting make the quiz say, and where the
// button tapped goes:
//
//   void quizOutcomes_data() { SignFixtures::answerOutcomes_data(); QTest::newRow(...) << ...; }
//   const SignFixtures::AnswerOutcome row = SignFixtures::answerOutcomeOfRow();
//   SignFixtures::scriptAnswer(server, kAnswer, row.reply);
//   ... open the quiz, answer, tap the count button ...
//   SignFixtures::tapOutcome(*this, s, row, list);
inline void answerOutcomes_data()
{
    QTest::addColumn<QString>("reply");     // the answer's data text; "fail": the call fails
    QTest::addColumn<QString>("para");      // the face-photo setting: its value, "none" (no value) or "fail"
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("tap");
    QTest::addColumn<bool>("sheet");        // the photo sheet follows
}

struct AnswerOutcome {
    QString reply;
    QString para;
    QString prompt;
    QStringList buttons;
    QString tap;
    bool sheet;
};

inline AnswerOutcome answerOutcomeOfRow()
{
    QFETCH(QString, reply);
    QFETCH(QString, para);
    QFETCH(QString, prompt);
    QFETCH(QStringList, buttons);
    QFETCH(QString, tap);
    QFETCH(bool, sheet);
    return {reply, para, prompt, buttons, tap, sheet};
}

// The answer route `path` replies with the data text `reply`, or fails ("fail").
inline void scriptAnswer(DevServer& server, const QString& path, const QString& reply)
{
    if (reply == "fail") {
        server.setHandler(path, [](const DevRequest&) { return DevReply::failure(5000, QStringLiteral("服务器开小差")); });
    } else {
        server.setHandler(path, [reply](const DevRequest&) { return DevReply::success(QJsonValue(reply)); });
    }
}

// The row's prompt with its buttons; the row's button tapped, after which the photo sheet shows
// ("照相" and "取消"), or the student is back on `list`.
template <class Stack>
void tapOutcome(Stack& t, UIViewController* s, const AnswerOutcome& row, UIViewController* list)
{
    QVERIFY(t.alertShows(s, row.prompt));
    QCOMPARE(t.buttonsOf(s), row.buttons);
    QVERIFY(t.answer(s, row.prompt, row.tap));
    if (row.sheet) {
        QVERIFY(t.alertShows(s, QStringLiteral("选择")));
        QCOMPARE(t.buttonsOf(s), QStringList({"照相", "取消"}));
        return;
    }
    QVERIFY(t.landsOn(list));
}

// ---- the face-photo roads ----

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

// A row of photoRoads_data: its camera and taps.
struct PhotoRoad {
    bool camera;
    QStringList taps;
};

// The camera of the row of photoRoads_data (a camera that opens gives no picture: the user
// cancels), and the row's road.
inline PhotoRoad setUpPhotoRoad()
{
    QFETCH(bool, camera);
    QFETCH(int, status);
    QFETCH(QStringList, taps);
    MediaPicker::setCameraAvailable(camera);
    MediaPicker::setCameraAuthorizationStatus(CameraAuthorizationStatus(status));
    MediaPicker::setCameraProvider([] { return std::optional<CameraShot>(); });
    return {camera, taps};
}

// Once the face photo was accepted after a wrong answer: the sheet (without a camera only
// "返回" and "取消"), then the row's taps, after which the student is back on `list`.
template <class Stack>
void walkPhotoRoad(Stack& stack, UIViewController* s, const PhotoRoad& road, UIViewController* list)
{
    if (!road.camera) {
        QVERIFY(stack.alertShows(s, QStringLiteral("选择")));
        QCOMPARE(stack.buttonsOf(s), QStringList({"返回", "取消"}));
    }
    for (int i = 0; i + 1 < road.taps.size(); i += 2) {
        QVERIFY2(stack.answer(s, road.taps.at(i), road.taps.at(i + 1)), qPrintable(road.taps.at(i)));
    }
    QVERIFY(stack.landsOn(list));
}

// The client has the replies of `path` (no request of it runs) and has acted on them.
inline bool repliesOf(const QString& path)
{
    return TestSupport::waitFor([&] {
               const auto running = qApp->findChildren<QNetworkReply*>();
               return std::none_of(running.begin(), running.end(), [&](QNetworkReply* r) {
                   return r->isRunning() && r->url().path().endsWith(path);
               });
           })
           && TestSupport::settle();
}

// ---- the face photo beside a refused fresh set ----
//
// Back from the camera the quiz asks a fresh set while the photo uploads; once the upload has
// recorded the sign the server refuses the set. Each reply waits at its gate, so the order they
// come in is the test's whatever the reply order's seed: the student reads the upload's
// outcome, then the refusal, then lands on the list.
//
//   SignFixtures::RoadBesideRefusal road(server, kQuestions, kFaceUpload, uploaded);
//   ... wrong answers, "答题错误是否进行人脸识别" 确定 ...
//   SignFixtures::walkRoadBesideRefusal(*this, road, quiz, list, walk);
struct RoadBesideRefusal {
    static inline const QString kRefusal = QStringLiteral("您已完成该次签到");
    DevServer& server;
    QString setPath;
    QString uploadPath;
    std::shared_ptr<DevReplyGate> setGate = std::make_shared<DevReplyGate>();
    std::shared_ptr<DevReplyGate> uploadGate = std::make_shared<DevReplyGate>();

    // The first set is the route's; every later one is refused. The upload is the route's, or
    // fails with "上传失败".
    RoadBesideRefusal(DevServer& s, const QString& set, const QString& upload, bool uploaded)
        : server(s), setPath(set), uploadPath(upload)
    {
        const DevServer::Handler served = server.handler(setPath);
        const DevServer::Handler sent = server.handler(uploadPath);
        auto asked = std::make_shared<int>(0);
        server.setHandler(setPath, [served, asked, gate = setGate](const DevRequest& r) {
            if (++*asked == 1) return served(r);
            DevReply reply = DevReply::failure(5000, kRefusal);
            reply.gate = gate;
            return reply;
        });
        server.setHandler(uploadPath, [sent, uploaded, gate = uploadGate](const DevRequest& r) {
            DevReply reply = uploaded ? sent(r) : DevReply::failure(5000, QStringLiteral("上传失败"));
            reply.gate = gate;
            return reply;
        });
    }
    // The same, the upload as the row of roadBesideRefusal_data says.
    RoadBesideRefusal(DevServer& s, const QString& set, const QString& upload)
        : RoadBesideRefusal(s, set, upload, rowUploads())
    {
    }
    static bool rowUploads()
    {
        QFETCH(bool, uploaded);
        return uploaded;
    }
    // The client has the refused set's reply (no request of it runs) and has acted on it.
    bool setAnswered() const { return repliesOf(setPath); }
};

// A toast with `text` stands over `screen`.
inline bool toastShows(UIViewController* screen, const QString& text)
{
    for (ProgressHUD* hud : screen->view()->findChildren<ProgressHUD*>()) {
        if (hud->isShowing() && hud->labelText() == text) return true;
    }
    return false;
}

// How one row walks the road: which reply comes first, what the upload's end shows (an alert
// with `button` tapped, or with no button a toast) and how the refusal is told.
struct RoadWalk {
    bool refusalFirst = true;
    QString outcome;
    QString button;           // empty: the outcome is a toast
    bool refusalToasts = false;
    QString screenshots;      // the screenshots' names begin with it (none when empty)
};

inline void roadBesideRefusal_data()
{
    QTest::addColumn<bool>("refusalFirst");
    QTest::addColumn<bool>("uploaded");
    QTest::addColumn<QString>("button");   // on the upload's outcome
}

// The walk of the row of roadBesideRefusal_data: its order and button, the upload's outcome
// `uploadedText` or `failedText` (an alert), and screenshots named `screenshots` of the row whose
// refusal comes first after a photo uploaded.
inline RoadWalk rowWalk(const QString& uploadedText, const QString& failedText, bool refusalToasts, const QString& screenshots)
{
    QFETCH(bool, refusalFirst);
    QFETCH(bool, uploaded);
    QFETCH(QString, button);
    return {refusalFirst, uploaded ? uploadedText : failedText, button, refusalToasts,
            refusalFirst && uploaded ? screenshots : QString()};
}

template <class Stack>
void walkRoadBesideRefusal(Stack& t, RoadBesideRefusal& road, SignAnswerController* s, UIViewController* list,
                           const RoadWalk& walk)
{
    const QString refusal = RoadBesideRefusal::kRefusal;
    const auto refusalShows = [&] {
        UIAlertController* a = t.alertOver(s);
        return toastShows(s, refusal) || (a && a->message() == refusal);
    };
    const auto outcomeShows = [&] {
        if (!walk.button.isEmpty()) return t.alertShows(s, walk.outcome);
        return TestSupport::waitFor([&] { return toastShows(s, walk.outcome); });
    };
    QVERIFY(t.answer(s, QStringLiteral("选择"), QStringLiteral("照相")));
    QVERIFY(TestSupport::waitFor([&] {
        return road.server.requestCount(road.uploadPath) == 1 && road.server.requestCount(road.setPath) == 2;
    }));
    if (walk.refusalFirst) {
        road.setGate->open();
        QVERIFY(road.setAnswered());
        QVERIFY(!refusalShows());   // held while the photo uploads
        road.uploadGate->open();
        QVERIFY(outcomeShows());
        QVERIFY(TestSupport::settle());
    } else {
        road.uploadGate->open();
        QVERIFY(outcomeShows());
        road.setGate->open();
        QVERIFY(road.setAnswered());
    }
    const auto shoot = [&](const QString& what) {
        if (!walk.screenshots.isEmpty()) ScreenDriver(t.window.get()).screenshot(walk.screenshots + what);
    };
    // The upload's outcome alone: nothing of the refusal over or under it, and the quiz stays.
    shoot(QStringLiteral("_outcome"));
    if (walk.button.isEmpty()) {
        QVERIFY2(!(toastShows(s, walk.outcome) && refusalShows()), "the refusal over the upload's toast");
    } else {
        QVERIFY2(!refusalShows(), "the refusal under the upload's alert");
        QCOMPARE(t.alertOver(s)->message(), walk.outcome);
        QCOMPARE(t.nav->topViewController(), s);
        QVERIFY(t.answer(s, walk.outcome, walk.button));
    }
    // Then the refusal, whichever way the student chose, and back to the list.
    if (walk.refusalToasts) {
        QVERIFY(TestSupport::waitFor([&] { return toastShows(s, refusal); }));
        shoot(QStringLiteral("_refusal"));
    } else {
        QVERIFY(t.alertShows(s, refusal));
        shoot(QStringLiteral("_refusal"));
        QVERIFY(t.answer(s, refusal, QStringLiteral("确定")));
    }
    QVERIFY(t.landsOn(list));
}

} // namespace SignFixtures
