// The timed question screen base with a test screen and test pages against the devserver
// library: button texts through a run, the time-out on the tick after 0, the back guard, the
// timer on disappearance, a fresh answer list at every submission, the face photo offer's
// branches, and the photo reaching the devserver upright, shrunk by the rule, as JPEG; the
// time-out and the answer's outcome under an open alert; the stored photo gone when the screen
// closes or the session ends during its upload; manual ticks moving a set app clock.
// The countdown is driven by the manual clock: no test waits for real seconds.
#include "support/OrientationSamples.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "devserver/DevServer.h"
#include "devserver/UploadStore.h"
#include "foundation/media/FacePhotoStore.h"
#include "foundation/media/ImagePipeline.h"
#include "foundation/net/AFNHttpTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/quiz/FacePhotoFlow.h"
#include "foundation/ui/quiz/QuizClock.h"
#include "foundation/ui/quiz/SignQuizPagerController.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/media/MediaPicker.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"

#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QSignalSpy>

namespace {

const QString kQuestionsPath = QStringLiteral("velmora-webapp/app/service/testQuizService/getQuestions");
const QString kAnswerPath = QStringLiteral("velmora-webapp/app/service/testQuizService/sendAnswer");
const QString kUploadPath = QStringLiteral("velmora-webapp/app/upload/image/testQuizFaceService");
constexpr qint64 kUserId = 10001;

struct Question {
    std::optional<qint64> id;
    QString title;
};

// A question page: its title and two options; a tap on an option answers it.
class TestPage : public QWidget, public SignQuizPage {
public:
    TestPage(const Question& q, QWidget* parent) : QWidget(parent), m_question(q)
    {
        auto* title = new UILabel(q.title, this);
        title->setGeometry(18, 20, 340, 24);
        for (int i = 0; i < 2; ++i) {
            auto* option = new UIButton(QStringLiteral("%1-选项%2").arg(q.title).arg(QChar('A' + i)), this);
            option->setTitleColor(QColor("#353535"));
            option->setGeometry(18, 70 + i * 50, 200, 40);
            option->addTarget(this, [this, i] { m_answer = QString::number(i + 1); });
        }
    }
    QWidget* quizPageView() override { return this; }
    std::optional<qint64> quizQuestionId() const override { return m_question.id; }
    std::optional<QString> quizAnswer() const override { return m_answer; }

private:
    Question m_question;
    std::optional<QString> m_answer;
};

// The test screen: questions from the server on every appearance, answers to the server, a
// wrong answer offers the face photo, the photo goes to an upload route.
class TestQuiz : public SignQuizPagerController {
public:
    QList<Question> questions;
    // Counted outside the screen: leaving pops the screen, which is then deleted.
    inline static int left = 0;
    int uploadsEnded = 0;
    FacePhotoFlow* face = nullptr;

    void viewDidLoad() override
    {
        SignQuizPagerController::viewDidLoad();
        face = new FacePhotoFlow(this, FacePhotoStore::kSignFaceFileName);
        face->onLeave = [this] { leaveScreen(); };
        face->onPhotoReady = [this](const QByteArray& data) { upload(data); };
    }

    void viewWillAppear(bool animated) override
    {
        SignQuizPagerController::viewWillAppear(animated);
        QPointer<TestQuiz> self(this);
        AFNHttpTool::requestWithUrl(kQuestionsPath, {{QStringLiteral("para"), QStringLiteral("x")}}, true,
                                    [self](const QString& data) {
                                        if (!self) {
                                            return;
                                        }
                                        self->questions.clear();
                                        const QJsonArray list = QJsonDocument::fromJson(data.toUtf8()).array();
                                        for (const QJsonValue& v : list) {
                                            const QJsonObject o = v.toObject();
                                            Question q;
                                            if (o.contains("id")) {
                                                q.id = qint64(o.value("id").toDouble());
                                            }
                                            q.title = o.value("title").toString();
                                            self->questions << q;
                                        }
                                        self->questionsDidLoad();
                                    },
                                    [](qint64, const QString&) {});
    }

protected:
    int numberOfQuestions() const override { return int(questions.size()); }
    SignQuizPage* makePageForQuestion(int index, QWidget* parent) override { return new TestPage(questions.at(index), parent); }

    void submitAnswers(const QJsonArray& answerList) override
    {
        QPointer<TestQuiz> self(this);
        const QString json = QString::fromUtf8(QJsonDocument(answerList).toJson(QJsonDocument::Compact));
        AFNHttpTool::requestWithUrl(kAnswerPath, {{QStringLiteral("answers"), json}}, true,
                                    [self](const QString& data) {
                                        if (!self) {
                                            return;
                                        }
                                        self->submissionEnded();
                                        if (QJsonDocument::fromJson(data.toUtf8()).object().value("isCorrect").toInt(1) == 0) {
                                            self->face->offer();
                                        }
                                    },
                                    [self](qint64, const QString&) {
                                        if (self) {
                                            self->submissionEnded();
                                        }
                                    });
    }

    void leaveScreen() override
    {
        ++left;
        if (navigationController()) {
            navigationController()->popToRootViewControllerAnimated(false);
        }
    }

private:
    void upload(const QByteArray& data)
    {
        QPointer<TestQuiz> self(this);
        auto ended = [self] {
            if (self) {
                ++self->uploadsEnded;
                self->face->uploadEnded();
            }
        };
        if (data.isEmpty()) {
            ended();
            return;
        }
        AFNHttpTool::requestWithUrl(kUploadPath, {{QStringLiteral("para"), QStringLiteral("x")}}, {data}, true, nullptr,
                                    [ended](const QString&) { ended(); }, [ended](qint64, const QString&) { ended(); });
    }
};

QJsonArray questionsJson(int count, int firstId = 101, bool lastWithoutId = false)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        QJsonObject q{{"title", QStringLiteral("问题%1").arg(firstId + i)}};
        if (!(lastWithoutId && i == count - 1)) {
            q.insert("id", firstId + i);
        }
        list.append(q);
    }
    return list;
}

// A seen picture with solid corners and a noisy middle, large enough as JPEG to be shrunk.
QImage bigSeenPicture(const QSize& size)
{
    QImage image = OrientationSamples::seenPicture(size);
    QRandomGenerator gen(5);
    for (int y = 40; y < size.height() - 40; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 40; x < size.width() - 40; ++x) {
            line[x] = 0xFF000000u | (gen.generate() & 0xFFFFFFu);
        }
    }
    return image;
}

} // namespace

class TstSignQuiz : public QObject {
    Q_OBJECT

    DevServer server;
    UploadStore* uploads = nullptr;
    QTemporaryDir dir;
    std::unique_ptr<UIWindow> window;
    UINavigationController* nav = nullptr;
    TestQuiz* quiz = nullptr;
    QJsonArray nextQuestions;

    ManualQuizClock* clock() const { return qobject_cast<ManualQuizClock*>(quiz->clock()); }
    QString buttonText() const { return quiz->countButton()->currentTitle(); }

    UIAlertController* alert() const
    {
        return qobject_cast<UIAlertController*>(quiz->presentedViewController());
    }

    // Waits for an alert or sheet showing `text` (title or message), then taps `button`.
    bool answerAlert(const QString& text, const QString& button)
    {
        if (!TestSupport::waitFor([&] {
                auto* a = alert();
                return a && (a->message() == text || a->title() == text);
            })) {
            return false;
        }
        for (UIAlertAction* action : alert()->actions()) {
            if (action->title() == button) {
                ScreenDriver ui(window.get());
                if (QAbstractButton* b = ui.findButton(button)) {
                    return ui.tap(b);
                }
                alert()->tapAction(action);
                return true;
            }
        }
        return false;
    }

    QStringList alertButtons() const
    {
        QStringList out;
        if (auto* a = alert()) {
            for (UIAlertAction* action : a->actions()) {
                out << action->title();
            }
        }
        return out;
    }

    // Lets queued work (alerts are shown from the main queue) run: a marker that comes after it.
    static void settle()
    {
        bool marker = false;
        Dispatch::mainAsync([&] { Dispatch::mainAsync([&] { marker = true; }); });
        QVERIFY(TestSupport::waitFor([&] { return marker; }));
    }

    void openQuiz(const QJsonArray& questions)
    {
        nextQuestions = questions;
        TestQuiz::left = 0;
        window = std::make_unique<UIWindow>();
        nav = new UINavigationController(new UIViewController);
        nav->viewControllers().first()->setTitle("列表");
        window->setRootViewController(nav);
        window->show();
        quiz = new TestQuiz;
        nav->pushViewController(quiz, false);
        QVERIFY(quiz->clock());
        QVERIFY(TestSupport::waitFor([&] { return quiz->pagedView()->numberOfPages() == questions.size(); }));
    }

    QJsonArray lastAnswers() const
    {
        const auto req = server.lastRequest(kAnswerPath);
        return req ? QJsonDocument::fromJson(req->form.value("answers").toUtf8()).array() : QJsonArray();
    }

    bool tapText(const QString& text)
    {
        ScreenDriver ui(window.get());
        return ui.tapText(text);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        DevUser user;
        user.userId = kUserId;
        user.loginName = "2023010101";
        server.addUser(user);
        NSUserDefaultUtil::storeOSKToken(server.openSession(kUserId));
        uploads = &server.uploads();
        ManualQuizClock::install();
    }

    void cleanupTestCase()
    {
        ManualQuizClock::uninstall();
    }

    void init()
    {
        UIAnimation::setEnabled(false);
        MediaPicker::resetSettings();
        server.clearRequests();
        uploads->clear();
        server.setHandler(kQuestionsPath, [this](const DevRequest&) { return DevReply::success(nextQuestions); });
        server.setHandler(kAnswerPath, [](const DevRequest&) { return DevReply::success(QJsonObject{{"isCorrect", 1}}); });
        server.setHandler(kUploadPath, [this](const DevRequest& req) {
            QString error;
            const auto kept = uploads->keep(req, &error);
            return kept.isEmpty() ? DevReply::failure(-1, error) : DevReply::success(QJsonObject{{"path", kept.first().path}});
        });
    }

    void cleanup()
    {
        AppClock::clearOverride();
        MediaPicker::resetSettings();
        window.reset();
        quiz = nullptr;
    }

    void buttonTextsThroughARun()
    {
        openQuiz(questionsJson(3));
        // The timer ran from the load, before the questions; the first text is "完成(60s)", and
        // the questions' arrival leaves it until the next tick.
        QCOMPARE(clock()->startCount(), 1);
        QCOMPARE(clock()->intervalMs(), 1000);
        QVERIFY(clock()->isActive());
        QCOMPARE(quiz->title(), QStringLiteral("第1题"));
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText("问题101"));
        QCOMPARE(buttonText(), QStringLiteral("完成(60s)"));
        clock()->fire();
        QCOMPARE(buttonText(), QStringLiteral("下一题(59s)"));
        QVERIFY(ui.tap(quiz->countButton()));
        QCOMPARE(quiz->title(), QStringLiteral("第2题"));
        QVERIFY(ui.waitForText("问题102"));
        QCOMPARE(buttonText(), QStringLiteral("下一题(59s)"));
        QVERIFY(ui.tap(quiz->countButton()));
        QCOMPARE(quiz->title(), QStringLiteral("第3题"));
        QCOMPARE(buttonText(), QStringLiteral("完成(59s)"));
        clock()->fire(2);
        QCOMPARE(buttonText(), QStringLiteral("完成(57s)"));
        ui.screenshot("quiz_last_page");
        // The last page's button submits once and stops the timer.
        QVERIFY(ui.tap(quiz->countButton()));
        QVERIFY(!clock()->isActive());
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kAnswerPath) == 1; }));
    }

    void firstTextAtLoadIsDone()
    {
        // Before any question: "完成(60s)".
        nextQuestions = questionsJson(3);
        window = std::make_unique<UIWindow>();
        nav = new UINavigationController(new UIViewController);
        window->setRootViewController(nav);
        window->show();
        quiz = new TestQuiz;
        nav->pushViewController(quiz, false);
        QCOMPARE(buttonText(), QStringLiteral("完成(60s)"));
        QVERIFY(TestSupport::waitFor([&] { return quiz->pagedView()->numberOfPages() == 3; }));
    }

    void oneQuestionSubmitsAtTheFirstTap()
    {
        openQuiz(questionsJson(1));
        clock()->fire();
        QCOMPARE(buttonText(), QStringLiteral("完成(59s)"));
        QVERIFY(tapText("问题101-选项B"));
        QVERIFY(ScreenDriver(window.get()).tap(quiz->countButton()));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kAnswerPath) == 1; }));
        QCOMPARE(lastAnswers(), QJsonArray({QJsonObject{{"questionId", 101}, {"answer", "2"}}}));
    }

    // The countdown ends on the second of three pages: the tick after 0 stops the timer and asks;
    // "确定" sends the pages made so far, a page without a choice with its id alone.
    void timeOutSubmitsThePagesMadeSoFar()
    {
        openQuiz(questionsJson(3));
        QVERIFY(tapText("问题101-选项A"));
        QVERIFY(ScreenDriver(window.get()).tap(quiz->countButton()));
        clock()->fire(60);
        QCOMPARE(quiz->countdown(), 0);
        QCOMPARE(buttonText(), QStringLiteral("下一题(0s)"));
        QVERIFY(clock()->isActive());
        settle();
        QCOMPARE(alert(), nullptr);   // not yet: the tick that finds 0 asks
        clock()->fire();
        QVERIFY(!clock()->isActive());
        QCOMPARE(clock()->stopCount(), 1);
        clock()->fire(5);   // a stopped timer does not tick
        QCOMPARE(quiz->countdown(), 0);
        ScreenDriver(window.get()).screenshot("quiz_time_out");
        QVERIFY(answerAlert("倒计时结束，点击确定提交答案", "确定"));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kAnswerPath) == 1; }));
        QCOMPARE(lastAnswers(), QJsonArray({QJsonObject{{"questionId", 101}, {"answer", "1"}}, QJsonObject{{"questionId", 102}}}));
    }

    void questionWithoutIdGivesNoEntry()
    {
        openQuiz(questionsJson(2, 201, true));
        QVERIFY(ScreenDriver(window.get()).tap(quiz->countButton()));
        QVERIFY(tapText("问题202-选项A"));
        QVERIFY(ScreenDriver(window.get()).tap(quiz->countButton()));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kAnswerPath) == 1; }));
        QCOMPARE(lastAnswers(), QJsonArray({QJsonObject{{"questionId", 201}}}));
    }

    void backGuard_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("guarded");
        QTest::newRow("page 1") << 1 << true;
        QTest::newRow("page 3") << 3 << true;
        QTest::newRow("page 4") << 4 << false;
        QTest::newRow("page 5") << 5 << false;
    }

    void backGuard()
    {
        QFETCH(int, page);
        QFETCH(bool, guarded);
        openQuiz(questionsJson(5));
        ScreenDriver ui(window.get());
        for (int i = 1; i < page; ++i) {
            QVERIFY(ui.tap(quiz->countButton()));
        }
        QCOMPARE(quiz->title(), QStringLiteral("第%1题").arg(page));
        QAbstractButton* back = ui.findButton("返回");
        QVERIFY(back);
        QVERIFY(ui.tap(back));
        settle();
        if (!guarded) {
            QCOMPARE(alert(), nullptr);
            QCOMPARE(nav->topViewController(), quiz);
            QCOMPARE(TestQuiz::left, 0);
            return;
        }
        QVERIFY(answerAlert("返回将放弃签到", "取消"));
        QCOMPARE(nav->topViewController(), quiz);
        QVERIFY(clock()->isActive());   // the countdown goes on
        const int count = quiz->countdown();
        clock()->fire();
        QCOMPARE(quiz->countdown(), count - 1);
        QVERIFY(ui.tap(back));
        QVERIFY(answerAlert("返回将放弃签到", "确定"));
        QCOMPARE(TestQuiz::left, 1);
        QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 1; }));
    }

    // Every disappearance stops the timer; coming back does not restart it, the pages start
    // anew from fresh questions, and the button still moves and submits.
    void timerStopsOnDisappearanceAndIsNotRestarted()
    {
        openQuiz(questionsJson(2));
        QVERIFY(clock()->isActive());
        nav->pushViewController(new UIViewController, false);
        QVERIFY(!clock()->isActive());
        nextQuestions = questionsJson(2, 301);
        nav->popViewControllerAnimated(false);
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kQuestionsPath) == 2; }));
        QVERIFY(ScreenDriver(window.get()).waitForText("问题301"));
        QVERIFY(!clock()->isActive());
        QCOMPARE(clock()->startCount(), 1);
        QCOMPARE(quiz->title(), QStringLiteral("第1题"));
        QCOMPARE(buttonText(), QStringLiteral("完成(60s)"));   // the new set alone leaves the text
        ScreenDriver ui(window.get());
        QVERIFY(ui.tap(quiz->countButton()));
        QVERIFY(ui.waitForText("问题302"));
        QCOMPARE(buttonText(), QStringLiteral("完成(60s)"));
        QVERIFY(ui.tap(quiz->countButton()));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kAnswerPath) == 1; }));
        QCOMPARE(lastAnswers(), QJsonArray({QJsonObject{{"questionId", 301}}, QJsonObject{{"questionId", 302}}}));
        QCOMPARE(clock()->startCount(), 1);
    }

    // A second submission, after the screen came back with new questions, carries only the new
    // pages; a double tap during a submission sends once.
    void secondSubmissionStartsAFreshList()
    {
        // The first outcome is held until the double tap has been made, whatever the seed.
        auto gate = std::make_shared<DevReplyGate>();
        server.setHandler(kAnswerPath, [gate](const DevRequest&) {
            DevReply r = DevReply::success(QJsonObject{{"isCorrect", 1}});
            if (!gate->isOpen()) r.gate = gate;
            return r;
        });
        openQuiz(questionsJson(2));
        ScreenDriver ui(window.get());
        QVERIFY(tapText("问题101-选项A"));
        QVERIFY(ui.tap(quiz->countButton()));
        QVERIFY(ui.tap(quiz->countButton()));
        QVERIFY(quiz->isSubmitting());
        QVERIFY(!quiz->countButton()->isEnabled());
        ui.tap(quiz->countButton());   // a double tap: the button is disabled until the outcome
        quiz->countButton()->click();
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kAnswerPath) == 1; }));
        QVERIFY(TestSupport::settle());
        QVERIFY(quiz->isSubmitting());
        gate->open();
        QVERIFY(TestSupport::waitFor([&] { return !quiz->isSubmitting(); }));
        QCOMPARE(server.requestCount(kAnswerPath), 1);
        QCOMPARE(lastAnswers().size(), 2);

        nextQuestions = questionsJson(1, 401);
        nav->pushViewController(new UIViewController, false);
        nav->popViewControllerAnimated(false);
        QVERIFY(ui.waitForText("问题401"));
        QVERIFY(tapText("问题401-选项B"));
        QVERIFY(ui.tap(quiz->countButton()));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kAnswerPath) == 2; }));
        QCOMPARE(lastAnswers(), QJsonArray({QJsonObject{{"questionId", 401}, {"answer", "2"}}}));
    }

    void facePhotoOffer_data()
    {
        QTest::addColumn<bool>("camera");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("steps");     // sheet/alert button taps, in order
        QTest::addColumn<QStringList>("buttons");   // the sheet's buttons
        QTest::addColumn<bool>("leaves");
        QTest::addColumn<int>("cameraOpened");
        using S = CameraAuthorizationStatus;
        QTest::newRow("camera, photo") << true << int(S::Authorized) << QStringList{"照相"} << QStringList{"照相", "取消"} << false << 1;
        QTest::newRow("camera, give up") << true << int(S::Authorized) << QStringList{"取消", "确定"} << QStringList{"照相", "取消"} << true << 0;
        QTest::newRow("camera, not given up") << true << int(S::Authorized) << QStringList{"取消", "取消"} << QStringList{"照相", "取消"} << false << 1;
        QTest::newRow("no camera, back") << false << int(S::Authorized) << QStringList{"返回"} << QStringList{"返回", "取消"} << true << 0;
        QTest::newRow("no camera, cancel") << false << int(S::Authorized) << QStringList{"取消"} << QStringList{"返回", "取消"} << true << 0;
        QTest::newRow("denied") << true << int(S::Denied) << QStringList{"照相"} << QStringList{"照相", "取消"} << true << 0;
        QTest::newRow("restricted") << true << int(S::Restricted) << QStringList{"照相"} << QStringList{"照相", "取消"} << true << 0;
        QTest::newRow("not determined") << true << int(S::NotDetermined) << QStringList{"照相"} << QStringList{"照相", "取消"} << false << 1;
    }

    void facePhotoOffer()
    {
        QFETCH(bool, camera);
        QFETCH(int, status);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, buttons);
        QFETCH(bool, leaves);
        QFETCH(int, cameraOpened);
        MediaPicker::setCameraAvailable(camera);
        MediaPicker::setCameraAuthorizationStatus(CameraAuthorizationStatus(status));
        int opened = 0;
        MediaPicker::setCameraProvider([&] {
            ++opened;
            return CameraShot{OrientationSamples::seenPicture(QSize(60, 40)), UIImageOrientation::Up};
        });
        server.setHandler(kAnswerPath, [](const DevRequest&) { return DevReply::success(QJsonObject{{"isCorrect", 0}}); });
        openQuiz(questionsJson(1));
        QVERIFY(ScreenDriver(window.get()).tap(quiz->countButton()));
        QVERIFY(TestSupport::waitFor([&] { return alert() && alert()->title() == "选择"; }));
        QCOMPARE(alertButtons(), buttons);
        QCOMPARE(alert()->preferredStyle(), UIAlertControllerStyle::ActionSheet);
        ScreenDriver(window.get()).screenshot("quiz_face_sheet");
        QString shown = "选择";
        for (const QString& step : steps) {
            QVERIFY2(answerAlert(shown, step), qPrintable(step));
            shown = "你是否放弃上传图片";
        }
        if (leaves) {
            QVERIFY(TestSupport::waitFor([&] { return TestQuiz::left == 1; }));
            QCOMPARE(opened, 0);
            QCOMPARE(server.requestCount(kUploadPath), 0);
        } else {
            QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kUploadPath) == 1; }));
            QCOMPARE(opened, cameraOpened);
            QCOMPARE(TestQuiz::left, 0);
        }
    }

    void cancelledCameraAsksAndOffersTheSheetAgain()
    {
        MediaPicker::setCameraProvider([] { return std::optional<CameraShot>(); });
        server.setHandler(kAnswerPath, [](const DevRequest&) { return DevReply::success(QJsonObject{{"isCorrect", 0}}); });
        openQuiz(questionsJson(1));
        QVERIFY(ScreenDriver(window.get()).tap(quiz->countButton()));
        QVERIFY(answerAlert("选择", "照相"));
        QVERIFY(answerAlert("你是否放弃上传图片", "取消"));
        QVERIFY(TestSupport::waitFor([&] { return alert() && alert()->title() == "选择"; }));
        QVERIFY(answerAlert("选择", "取消"));
        QVERIFY(answerAlert("你是否放弃上传图片", "确定"));
        QVERIFY(TestSupport::waitFor([&] { return TestQuiz::left == 1; }));
        QCOMPARE(server.requestCount(kUploadPath), 0);
    }

    // The whole road: a quiz of three pages times out, the pages made so far are sent, the
    // photo is offered, our camera screen takes a sample whose orientation is not up, and the
    // devserver receives it upright, shrunk by the face rule, as JPEG; the file is gone after.
    void photoReachesTheServerUprightAndShrunk()
    {
        const QImage seen = bigSeenPicture(QSize(1200, 900));
        const QByteArray cameraFile = OrientationSamples::cameraJpeg(seen, 6, 95);
        const QString scene = dir.path() + "/camera_scene.jpg";
        QFile f(scene);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(cameraFile);
        f.close();
        MediaPicker::setCameraSceneFile(scene);
        // The factor the rule gives for the stored photo: the camera file turned upright, JPEG 0.5.
        QImageReader shot(scene);
        shot.setAutoTransform(true);
        const int k = ImagePipeline::shrinkFactor(
            ImagePipeline::jpegData(shot.read(), ImagePipeline::kFacePhotoQuality).size(), ImagePipeline::kFaceShrinkStep);
        QVERIFY2(k >= 2, "the sample must be large enough to be shrunk");

        server.setHandler(kAnswerPath, [](const DevRequest&) { return DevReply::success(QJsonObject{{"isCorrect", 0}}); });
        openQuiz(questionsJson(3));
        ScreenDriver ui(window.get());
        QVERIFY(ui.tap(quiz->countButton()));
        clock()->fire(61);
        QVERIFY(answerAlert("倒计时结束，点击确定提交答案", "确定"));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kAnswerPath) == 1; }));
        QCOMPARE(lastAnswers(), QJsonArray({QJsonObject{{"questionId", 101}}, QJsonObject{{"questionId", 102}}}));
        QVERIFY(answerAlert("选择", "照相"));
        QVERIFY(ui.waitForText("拍照"));
        QVERIFY(ui.findText("换一张"));
        ui.screenshot("quiz_face_camera");
        QVERIFY(ui.tapText("拍照"));
        QVERIFY(TestSupport::waitFor([&] { return quiz->uploadsEnded == 1; }, 15000));

        const auto sent = server.lastRequest(kUploadPath);
        QVERIFY(sent);
        QCOMPARE(sent->files.size(), 1);
        QCOMPARE(sent->files.first().contentType, QStringLiteral("image/jpeg"));
        const QList<UploadStore::Stored> kept = uploads->files();
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().format, QByteArray("jpeg"));
        QCOMPARE(kept.first().userId, kUserId);
        QImage received;
        QVERIFY(received.loadFromData(kept.first().bytes));
        QCOMPARE(received.size(), QSize(1200 / k, 900 / k));   // upright (wide) and shrunk
        const int m = 3;
        QVERIFY(OrientationSamples::near(received.pixelColor(m, m), OrientationSamples::kTopLeft));
        QVERIFY(OrientationSamples::near(received.pixelColor(received.width() - 1 - m, received.height() - 1 - m),
                                         OrientationSamples::kBottomRight));
        // The biometric photo does not stay on the device.
        QVERIFY(!FacePhotoStore::exists(FacePhotoStore::kSignFaceFileName));

        // The store serves the picture back under its own path.
        QNetworkAccessManager nam;
        QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(server.baseUrl() + kept.first().path)));
        QVERIFY(TestSupport::waitFor([&] { return reply->isFinished(); }));
        QCOMPARE(reply->readAll(), kept.first().bytes);
        reply->deleteLater();
    }

    // The countdown ends while the back guard is open: the guard closes without leaving, the
    // time-out alert shows, and its "确定" sends the pages made so far.
    void timeOutUnderAnOpenAlert()
    {
        openQuiz(questionsJson(3));
        QVERIFY(tapText("问题101-选项B"));
        ScreenDriver ui(window.get());
        QVERIFY(ui.tap(ui.findButton("返回")));
        QVERIFY(TestSupport::waitFor([&] { return alert() && alert()->message() == "返回将放弃签到"; }));
        clock()->fire(61);
        QVERIFY(!clock()->isActive());
        QVERIFY(answerAlert("倒计时结束，点击确定提交答案", "确定"));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kAnswerPath) == 1; }));
        QCOMPARE(lastAnswers(), QJsonArray({QJsonObject{{"questionId", 101}, {"answer", "2"}}}));
        settle();
        QCOMPARE(TestQuiz::left, 0);   // the guard's "确定" never ran
        QCOMPARE(nav->topViewController(), quiz);
    }

    // The answer's outcome arrives while the back guard is open: the guard closes without
    // leaving, and the outcome (here the face photo offer) shows.
    void answerOutcomeUnderAnOpenAlert()
    {
        // The outcome is held until the guard shows, whatever the reply order's seed.
        auto gate = std::make_shared<DevReplyGate>();
        server.setHandler(kAnswerPath, [gate](const DevRequest&) {
            DevReply r = DevReply::success(QJsonObject{{"isCorrect", 0}});
            r.gate = gate;
            return r;
        });
        openQuiz(questionsJson(1));
        ScreenDriver ui(window.get());
        QVERIFY(ui.tap(quiz->countButton()));
        QVERIFY(quiz->isSubmitting());
        QVERIFY(ui.tap(ui.findButton("返回")));
        QVERIFY(TestSupport::waitFor([&] { return alert() && alert()->message() == "返回将放弃签到"; }));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kAnswerPath) == 1; }));
        QVERIFY(quiz->isSubmitting());
        gate->open();
        QVERIFY(TestSupport::waitFor([&] { return alert() && alert()->title() == "选择"; }));
        QCOMPARE(alertButtons(), QStringList({"照相", "取消"}));
        QCOMPARE(TestQuiz::left, 0);
        QCOMPARE(nav->topViewController(), quiz);
    }

    // One answer per set, one countdown per screen: after a wrong answer, sent by hand or by the
    // time-out, the answered set takes no further choice; the camera closes over the quiz, which
    // comes back with a fresh set that can be answered and sent, while the countdown, stopped,
    // never starts again.
    void freshSetAnsweredWithoutANewCount_data()
    {
        QTest::addColumn<bool>("timeOut");
        QTest::newRow("wrong answer") << false;
        QTest::newRow("time-out") << true;
    }
    void freshSetAnsweredWithoutANewCount()
    {
        QFETCH(bool, timeOut);
        MediaPicker::setCameraProvider([] { return CameraShot{OrientationSamples::seenPicture(QSize(60, 40)), UIImageOrientation::Up}; });
        server.setHandler(kAnswerPath, [](const DevRequest&) { return DevReply::success(QJsonObject{{"isCorrect", 0}}); });
        openQuiz(questionsJson(1));
        ScreenDriver ui(window.get());
        QVERIFY(tapText("问题101-选项A"));
        if (timeOut) {
            clock()->fire(61);
            QVERIFY(quiz->hasTimedOut());
            QVERIFY(!quiz->countButton()->isEnabled());
            QVERIFY(answerAlert("倒计时结束，点击确定提交答案", "确定"));
        } else {
            clock()->fire(20);
            QVERIFY(ui.tap(quiz->countButton()));
        }
        QVERIFY(TestSupport::waitFor([&] { return alert() && alert()->title() == "选择"; }));
        // Behind the photo offer the answered set takes no further choice.
        QVERIFY(!quiz->acceptsAnswers());
        QVERIFY(!quiz->countButton()->isEnabled());
        const int left = quiz->countdown();
        nextQuestions = questionsJson(2, 301);
        QVERIFY(answerAlert("选择", "照相"));
        QVERIFY(ui.waitForText("问题301"));   // the camera closed, the quiz came back with a fresh set
        QVERIFY(TestSupport::waitFor([&] { return quiz->uploadsEnded == 1; }));
        QVERIFY(quiz->acceptsAnswers());
        QVERIFY(quiz->countButton()->isEnabled());
        // The count stays where it stopped: no new limit, ticks change nothing, and the button
        // keeps its last text until a page changes.
        QVERIFY(!clock()->isActive());
        QCOMPARE(quiz->countdown(), left);
        clock()->fire(5);
        QCOMPARE(quiz->countdown(), left);
        QCOMPARE(buttonText(), QStringLiteral("完成(%1s)").arg(left));
        ui.screenshot("quiz_fresh_set_after_answer");

        QVERIFY(tapText("问题301-选项B"));
        QVERIFY(ui.tap(quiz->countButton()));
        QVERIFY(ui.waitForText("问题302"));
        QCOMPARE(buttonText(), QStringLiteral("完成(%1s)").arg(left));
        QVERIFY(ui.tap(quiz->countButton()));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kAnswerPath) == 2; }));
        QCOMPARE(lastAnswers(), QJsonArray({QJsonObject{{"questionId", 301}, {"answer", "2"}}, QJsonObject{{"questionId", 302}}}));
        QVERIFY(!clock()->isActive());
    }

    // A second face photo while the first one's upload runs: neither the sheet nor the camera
    // opens; once the upload has ended the photo can be offered again.
    void noSecondPhotoWhileTheUploadRuns()
    {
        int opened = 0;
        MediaPicker::setCameraProvider([&] {
            ++opened;
            return CameraShot{OrientationSamples::seenPicture(QSize(60, 40)), UIImageOrientation::Up};
        });
        server.setHandler(kAnswerPath, [](const DevRequest&) { return DevReply::success(QJsonObject{{"isCorrect", 0}}); });
        auto gate = std::make_shared<DevReplyGate>();   // the first upload hangs until it opens
        server.setHandler(kUploadPath, [gate](const DevRequest&) {
            DevReply r = DevReply::success(QJsonObject{});
            r.gate = gate;
            return r;
        });
        openQuiz(questionsJson(1));
        ScreenDriver ui(window.get());
        QVERIFY(ui.tap(quiz->countButton()));
        QVERIFY(answerAlert("选择", "照相"));
        QVERIFY(TestSupport::waitFor([&] { return quiz->acceptsAnswers() && quiz->face->holdsPhoto(); }));
        // Answered wrong again while the photo is on its way: no second photo is taken.
        QVERIFY(ui.tap(quiz->countButton()));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kAnswerPath) == 2 && !quiz->isSubmitting(); }));
        settle();
        QCOMPARE(alert(), nullptr);
        quiz->face->openCamera();
        settle();
        QCOMPARE(quiz->presentedViewController(), nullptr);
        QCOMPARE(opened, 1);
        QCOMPARE(quiz->uploadsEnded, 0);
        gate->open();
        QVERIFY(TestSupport::waitFor([&] { return quiz->uploadsEnded == 1; }));
        QCOMPARE(server.requestCount(kUploadPath), 1);
        QVERIFY(!FacePhotoStore::exists(FacePhotoStore::kSignFaceFileName));
        quiz->face->offer();
        QVERIFY(answerAlert("选择", "照相"));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kUploadPath) == 2; }));
        QCOMPARE(opened, 2);
    }

    // The stored face photo never outlives its upload: closing the screen while the upload
    // hangs, or the session ending during it, removes the file.
    void facePhotoGoesWithTheScreenOrTheSession_data()
    {
        QTest::addColumn<bool>("sessionEnds");
        QTest::newRow("screen closed") << false;
        QTest::newRow("session ended") << true;
    }
    void facePhotoGoesWithTheScreenOrTheSession()
    {
        QFETCH(bool, sessionEnds);
        MediaPicker::setCameraProvider([] { return CameraShot{OrientationSamples::seenPicture(QSize(60, 40)), UIImageOrientation::Up}; });
        server.setHandler(kAnswerPath, [](const DevRequest&) { return DevReply::success(QJsonObject{{"isCorrect", 0}}); });
        server.setHandler(kUploadPath, [](const DevRequest&) {
            DevReply r;
            r.never = true;   // the upload never ends
            return r;
        });
        openQuiz(questionsJson(1));
        ScreenDriver ui(window.get());
        QVERIFY(ui.tap(quiz->countButton()));
        QVERIFY(answerAlert("选择", "照相"));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kUploadPath) == 1; }));
        QVERIFY(FacePhotoStore::exists(FacePhotoStore::kSignFaceFileName));
        QCOMPARE(quiz->uploadsEnded, 0);
        if (sessionEnds) {
            NotificationCenter::defaultCenter().postNotificationName(kGoBackToLoginNotification);
            QVERIFY(TestSupport::waitFor([&] { return !FacePhotoStore::exists(FacePhotoStore::kSignFaceFileName); }));
            return;
        }
        QPointer<TestQuiz> closed(quiz);
        nav->popToRootViewControllerAnimated(false);
        QVERIFY(TestSupport::waitFor([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return closed.isNull();
        }));
        QVERIFY(!FacePhotoStore::exists(FacePhotoStore::kSignFaceFileName));
    }

    // While a test has set the app's "now", each manual tick moves it on by the tick's interval.
    void manualTicksMoveTheAppClock()
    {
        const QDateTime at(QDate(2026, 12, 14), QTime(8, 5));
        AppClock::setOverride(at);
        openQuiz(questionsJson(2));
        clock()->fire(30);
        QCOMPARE(AppClock::now(), at.addSecs(30));
        QCOMPARE(quiz->countdown(), 30);
        clock()->stop();
        clock()->fire(5);   // a stopped clock neither ticks nor moves the time
        QCOMPARE(AppClock::now(), at.addSecs(30));
    }

    void uploadStoreRefusesWhatIsNotAPicture()
    {
        QString error;
        DevRequest req;
        req.userId = kUserId;
        QVERIFY(uploads->keep(req, &error).isEmpty());
        QCOMPARE(error, QStringLiteral("图片为空，请重新选择图片"));
        req.files << DevUploadedFile{"file0", "file0", "image/jpeg", QByteArray("definitely text")};
        QVERIFY(uploads->keep(req, &error).isEmpty());
        QCOMPARE(error, QStringLiteral("上传的文件不是图片"));
        req.files.first().bytes = ImagePipeline::jpegData(OrientationSamples::seenPicture(QSize(20, 20)), 0.5);
        req.userId = 0;
        QVERIFY(uploads->keep(req, &error).isEmpty());
        req.userId = kUserId;
        QCOMPARE(uploads->keep(req, &error).size(), 1);
        QVERIFY(uploads->files().first().path.startsWith(QStringLiteral("static/uploads/%1/").arg(kUserId)));
    }
};

SA_TEST_MAIN(TstSignQuiz)
#include "tst_sign_quiz.moc"
