/*
 * Runs a short quiz against a countdown and ends it in a submission or a face photo. The shared
 * controller loads the questions, builds a page for each one asked for, and moves on with
 * nextQuestion until the last step, where the user picks between submit and the photo; running out
 * of time leads to a similar choice. The subclasses plug in through requestQuestions,
 * submitAnswers and sendFacePhoto: one talks to the server, the other answers from built-in data.
 * The m_questionsArrived and m_stepsDone flags decide which taps count. Alert and server callbacks
 * hold the screen through a QPointer, because it may be gone when they run.
 */
#include "coursesign/student/StuSignAboutAnswerViewController.h"

#include "coursesign/student/StuSignAboutAnswerPage.h"
#include "sign/SignChoiceAlert.h"
#include "sign/SignInSearchByStudnetHttpTool.h"
#include "sign/SignUploadOutcome.h"
#include "foundation/media/FacePhotoStore.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenRouter.h"
#include "foundation/ui/ScreenSave.h"
#include "foundation/ui/quiz/FacePhotoFlow.h"
#include "platform/store/UserDefaults.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "session/service/WholeUserInfoService.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

using Tool = SignInSearchByStudnetHttpTool;

// ---- what both share ----

OlderSignAnswerController::OlderSignAnswerController(QObject* parent) : SignAnswerController(parent) {}

void OlderSignAnswerController::viewDidLoad()
{
    SignAnswerController::viewDidLoad();
    // "继续" waits for the questions.
    countButton()->setEnabled(false);
    // The button is disabled and titled before loading starts, because the prototype's
    // requestQuestions delivers at once. Disabling it afterwards could undo the enabling done in
    // questionsArrived.
    updateCountButton();
    loadQuestions();
}

// Puts the button at 20 to 70 and the seconds label at 70 to 120 in a box 120 wide. The label is
// created here, and countTime writes to it without a check, so this view has to exist before the
// first tick.
QWidget* OlderSignAnswerController::countButtonView(UIButton* button)
{
    auto* box = new QWidget;
    box->resize(120, 40);
    button->setParent(box);
    button->setGeometry(20, 0, 50, 40);
    button->setTitleFont(UIFont::systemFontOfSize(16));
    button->setContentHorizontalAlignment(Qt::AlignCenter);
    button->setTitle(QStringLiteral("继续"));
    button->show();
    m_theRecTimeL = new UILabel(box);
    m_theRecTimeL->setTextColor(Qt::white);
    m_theRecTimeL->setGeometry(70, 0, 50, 40);
    m_theRecTimeL->show();
    return box;
}

void OlderSignAnswerController::updateCountButton()
{
    if (!countButton()) {
        return;
    }
    // With five questions stepCount() is 3, so index 2 is the last step; with two questions it is
    // index 1. Before any question is there, no step counts as last.
    const bool last = stepCount() > 0 && currentIndex() >= stepCount() - 1;
    countButton()->setTitle(last ? QStringLiteral("完成") : QStringLiteral("继续"));
}

SignQuizPage* OlderSignAnswerController::makePageForQuestion(int index, QWidget* parent)
{
    return new StuSignAboutAnswerPage(questionArray().at(index), footerText(), parent);
}

StuSignAboutAnswerPage* OlderSignAnswerController::shownPage() const
{
    // The index is checked against the pages made so far, so the result is null when the current
    // one has no page yet.
    const QList<SignQuizPage*> made = pages();
    const int index = currentIndex();
    return index >= 0 && index < made.size() ? dynamic_cast<StuSignAboutAnswerPage*>(made.at(index)) : nullptr;
}

void OlderSignAnswerController::questionsArrived(const QList<StdQuestionTopicList>& questions)
{
    // The questions are stored before the flag is set and the button enabled, since stepCount()
    // and the title depend on them. An empty list leaves the button disabled, as does a submission
    // already under way.
    setQuestions(questions);
    m_questionsArrived = true;
    questionsDidLoad();
    if (countButton() && !isSubmitting() && acceptsAnswers()) {
        countButton()->setEnabled(!questions.isEmpty());
    }
    updateCountButton();
}

void OlderSignAnswerController::countTime()
{
    // The label shows the seconds left before the tick; the kit's count is the one count.
    if (countdown() <= 0) {
        return;
    }
    // A tick at 60 writes "(60s)" and leaves 59. The tick at 1 writes "(1s)", reaches 0, stops the
    // timer, replaces the text with "(0s)" and reports the end. Any later tick returns at the
    // check above, so the end is not reported twice from here.
    m_theRecTimeL->setText(QStringLiteral("(%1s)").arg(countdown()));
    if (countDownOneSecond() > 0) {
        return;
    }
    stopTimer();
    m_theRecTimeL->setText(QStringLiteral("(0s)"));
    timeRanOut();
}

void OlderSignAnswerController::countdownDidEnd()
{
    QPointer<OlderSignAnswerController> self(this);
    SignChoiceAlert::ask(
        this, QStringLiteral("答题时间到了"),
        [self] {
            if (self) self->timeOutConfirmed();
        },
        [self] {
            if (self) self->takeFacePhoto();
        });
}

void OlderSignAnswerController::nextQuestion()
{
    // Taps are ignored before the questions arrive, after the last step, during a submission and
    // with an empty list. The m_stepsDone check keeps a second tap from opening the final question
    // again.
    if (!m_questionsArrived || m_stepsDone || isSubmitting() || !acceptsAnswers() || stepCount() == 0) {
        return;
    }
    if (currentIndex() + 1 < stepCount()) {
        // The title is updated after the scroll because it is worked out from currentIndex().
        pagedView()->scrollToPage(currentIndex() + 1, 0);
        updateCountButton();
        return;
    }
    // The last step: the answers are complete.
    m_stepsDone = true;
    // Stopping the countdown keeps the time-out question from appearing over this one, and locking
    // the page keeps the last answer as it stood when the question was asked.
    stopTimer();
    if (StuSignAboutAnswerPage* page = shownPage()) {
        page->setLocked(true);
    }
    QPointer<OlderSignAnswerController> self(this);
    SignChoiceAlert::ask(
        this, QString(), QStringLiteral("答题完成是否上传答案"),
        [self] {
            if (self) self->submit();
        },
        [self] {
            if (self) self->takeFacePhoto();
        });
}

void OlderSignAnswerController::backButtonAboutSelfBarTheAnswerVC()
{
    // Once the last step is done the final question decides where to go, so the back button does
    // nothing.
    if (m_stepsDone) {
        return;
    }
    QPointer<OlderSignAnswerController> self(this);
    AlertUtil::alertWithCancel(QStringLiteral("返回将放弃签到"), this, [self] {
        if (self) self->leaveScreen();
    });
}

void OlderSignAnswerController::takeFacePhoto()
{
    // The timer stops first so that time cannot run out while the photo is being taken.
    stopTimer();
    facePhoto()->offer();
}

// ---- the older answering screen ----

StuSignAboutAnswerViewController::StuSignAboutAnswerViewController(QObject* parent) : OlderSignAnswerController(parent)
{
}

QString StuSignAboutAnswerViewController::facePhotoFileName() const { return FacePhotoStore::kOlderSignFaceFileName; }

void StuSignAboutAnswerViewController::viewDidLoad()
{
    OlderSignAnswerController::viewDidLoad();
    facePhoto()->noCameraActions = {QStringLiteral("取消"), QStringLiteral("返回")};
    UserDefaults& store = UserDefaults::standard();
    store.setObject(kTimeReplaceKey, timeReplaceStandard);
    store.synchronize();
}

void StuSignAboutAnswerViewController::requestQuestions(QuestionsSuccess ok, Failure failed)
{
    Tool::studentTodaySignGetRandomQuestionWithStdPlanId(stdPlanId, signTypeNumber(), std::move(ok), std::move(failed));
}

void StuSignAboutAnswerViewController::submitAnswers(const QJsonArray& answerList)
{
    QPointer<StuSignAboutAnswerViewController> self(this);
    // Shared by the wrong answer and the failed request: the first choice opens the photo, the
    // second returns to the list. Both callers check self before using it.
    auto photoOrList = [self](const QString& message) {
        SignChoiceAlert::ask(
            self, message,
            [self] {
                if (self) self->takeFacePhoto();
            },
            [self] {
                if (self) self->goBackToList();
            });
    };
    Tool::studentTodaySignServerWithStdPlanId(
        stdPlanId, signTypeNumber(), answerList,
        [self, photoOrList](const StdSignSendAnswerResult& result) {
            if (!self) return;
            // The submission is closed before any alert opens, so the screen is no longer in its
            // submitting state when the user chooses what comes next.
            self->submissionEnded();
            // Just the value 0 counts as wrong; any other result goes on as a successful sign.
            if (result.isCorrect == 0) {
                photoOrList(QStringLiteral("答题错误是否进行人脸识别"));
                return;
            }
            const bool startSign = self->signType == QLatin1String("1");
            // The evaluation needs a sign type other than "1" and a first sign time in the reply.
            // Type "2" with that time opens the form; type "2" without it goes to the list.
            const bool evaluate = !startSign && result.stdSignDetail && result.stdSignDetail->firstSignTime.has_value();
            AlertUtil::alert(QStringLiteral("签到成功"), self, [self, startSign, evaluate] {
                // The screen may have left its navigation stack while the alert was open, and then
                // there is nothing to move.
                if (!self || !self->navigationController()) return;
                if (startSign) {
                    self->popToRootIfOnTop();
                    return;
                }
                UIViewController* form =
                    evaluate ? ScreenRouter::current().makeCourseEvaluation(self->stdPlanId, self->couresName) : nullptr;
                // Reached both when no evaluation is due and when the router supplies no form.
                if (!form) {
                    self->goBackToList();
                    return;
                }
                self->setHidesBottomBarWhenPushed(true);
                form->setHidesBottomBarWhenPushed(true);
                self->showViewController(form, true);
            });
        },
        [self, photoOrList](qint64, const QString& message) {
            if (!self) return;
            self->submissionEnded();
            photoOrList(QStringLiteral("答题错误失败,%1,否进行人脸识别").arg(message));
        });
}

void StuSignAboutAnswerViewController::sendFacePhoto(const QByteArray& jpeg, Sent sent, Failure failed)
{
    // The user id comes from the session service at the time of sending, not from the screen's
    // userId field.
    Tool::uploadStudentTodaySignServerTheTopicWithUserId(WholeUserInfoService::getInstance().curUserId(), stdPlanId,
                                                         signTypeNumber(), jpeg, std::move(sent), std::move(failed));
}

// ---- the prototype ----

namespace {
// A built-in question: title, type and the options' texts, without any id.
StdQuestionTopicList prototypeQuestion(qint64 type, const QString& title, const QStringList& options)
{
    // The options get text but no optionId, so quizAnswer gives no value for such a page whatever
    // is chosen.
    StdQuestionTopicList q;
    q.questionTitle = title;
    q.questionType = type;
    QList<StdQuestionXuanXiangDetail> list;
    for (const QString& text : options) {
        StdQuestionXuanXiangDetail o;
        o.optionContent = text;
        list << o;
    }
    q.optionList = list;
    return q;
}
} // namespace

ProgressTestAskAnswerViewController::ProgressTestAskAnswerViewController(QObject* parent)
    : OlderSignAnswerController(parent)
{
}

QList<StdQuestionTopicList> ProgressTestAskAnswerViewController::builtInQuestions()
{
    // Three questions fill exactly the kMaxSteps limit. The first two have type 1 and take one
    // option; the third has type 2 and lets options be toggled.
    return {
        prototypeQuestion(1, QStringLiteral("1、您认为您的体型属于"),
                          {QStringLiteral("很瘦"), QStringLiteral("偏瘦"), QStringLiteral("很胖或偏胖"), QStringLiteral("正常")}),
        prototypeQuestion(1, QStringLiteral("2、您的血型？"),
                          {QStringLiteral("A型"), QStringLiteral("B型"), QStringLiteral("AB型"), QStringLiteral("O型")}),
        prototypeQuestion(2, QStringLiteral("3、您喜欢什么水果？"),
                          {QStringLiteral("香蕉"), QStringLiteral("苹果"), QStringLiteral("橘子"), QStringLiteral("葡萄"),
                           QStringLiteral("芒果"), QStringLiteral("草莓"), QStringLiteral("榴莲")}),
    };
}

QString ProgressTestAskAnswerViewController::facePhotoFileName() const { return FacePhotoStore::kPrototypeFaceFileName; }

void ProgressTestAskAnswerViewController::requestQuestions(QuestionsSuccess ok, Failure)
{
    StdQuestionTopic topic;
    topic.questionList = builtInQuestions();
    // The callback runs inside this call, so the questions are handed over before it returns. The
    // failure callback is not used.
    ok(topic);
}

void ProgressTestAskAnswerViewController::submitAnswers(const QJsonArray&)
{
    // Nothing is sent: the end step follows at once.
    submissionEnded();
    // The time-out's confirmation leads to endStep as well, so both ways of ending the prototype
    // meet in the same question.
    endStep();
}

void ProgressTestAskAnswerViewController::endStep()
{
    stopTimer();
    QPointer<ProgressTestAskAnswerViewController> self(this);
    SignChoiceAlert::ask(
        this, QStringLiteral("答题错误是否进行人脸识别"),
        [self] {
            if (self) self->takeFacePhoto();
        },
        [self] {
            if (self) self->leaveFacePhoto();
        });
}

void ProgressTestAskAnswerViewController::leaveFacePhoto()
{
    popToRootIfOnTop();
}

void ProgressTestAskAnswerViewController::backOneScreen()
{
    popIfOnTop();
}

void ProgressTestAskAnswerViewController::showFacePhotoUploaded(const ScreenSave& save, bool ok, const QString&)
{
    // The outcome is shown from within the save's finish step, and its follow-up goes back one
    // screen whether ok is true or false. The server's message is not used.
    save.finish([this, ok] {
        SignUploadOutcome::show(this, ok, SignUploadOutcome::ConfirmOnly, afterFacePhotoOutcome([this] { backOneScreen(); }));
    });
}

void ProgressTestAskAnswerViewController::sendFacePhoto(const QByteArray& jpeg, Sent sent, Failure failed)
{
    // No lesson id or sign type goes along, unlike the upload of the lesson screen.
    Tool::uploadTestFacePPServerWithUserId(WholeUserInfoService::getInstance().curUserId(), jpeg, std::move(sent),
                                           std::move(failed));
}

#include "moc_StuSignAboutAnswerViewController.cpp"
