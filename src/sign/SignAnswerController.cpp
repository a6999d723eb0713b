#include "sign/SignAnswerController.h"

#include "foundation/media/FacePhotoStore.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/quiz/FacePhotoFlow.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"
#include "session/service/WholeUserInfoService.h"
#include "sign/AnswerQuestionView.h"
#include "sign/SignChoiceAlert.h"
#include "sign/SignInSearchByStudnetHttpTool.h"
#include "sign/SignUploadOutcome.h"

#include <QPointer>

#include <utility>

SignAnswerController::SignAnswerController(QObject* parent) : SignQuizPagerController(parent) {}

void SignAnswerController::viewDidLoad()
{
    SignQuizPagerController::viewDidLoad();
    m_face = new FacePhotoFlow(this, facePhotoFileName());
    QPointer<SignAnswerController> self(this);
    m_face->onLeave = [self] {
        if (self) self->leaveFacePhoto();
    };
    m_face->onPhotoReady = [self](const QByteArray& data) {
        if (self) self->uploadFacePhoto(data);
    };
    m_face->onCameraCancelled = [self] {
        if (self) self->showHeldSetFailure();
    };
}

void SignAnswerController::viewWillAppear(bool animated)
{
    SignQuizPagerController::viewWillAppear(animated);
    if (!startsAnewOnAppearance()) return;
    QPointer<SignAnswerController> self(this);
    fetchFaceParameter([self] {
        // A screen the user has left (popped while the parameter was on its way, and not yet
        // deleted) asks for no set: on the server a new set replaces the one served before
        // under the entry, which may be the one the quiz opened since is answering.
        if (self && self->standing() != UIViewController::Standing::Gone) self->loadQuestions();
    });
}

void SignAnswerController::loadQuestions()
{
    // Its own overlay, not ScreenLoad's: the quiz clock runs under it, and a failure waits for the photo's road.
    QPointer<ProgressHUD> hud = ProgressHUD::showHUDAddedTo(view(), true);
    QPointer<SignAnswerController> self(this);
    requestQuestions(
        [self, hud](const StdQuestionTopic& topic) {
            if (!self) return;
            if (hud) hud->hideAnimated(true);
            self->questionsArrived(topic.questionList.value_or(QList<StdQuestionTopicList>()));
        },
        [self, hud](qint64, const QString& message) {
            if (!self) return;
            const auto back = [self] {
                if (self) self->goBackToList();
            };
            if (self->m_face && self->m_face->underWay()) {
                // Asked as the camera closed, refused while the photo's road is under way: the
                // upload may be what recorded the sign ("您已完成该次签到"). Its outcome is told
                // first, whichever reply came first; this one follows it.
                if (hud) hud->hideAnimated(true);
                self->m_heldSetFailure = message;
                return;
            }
            if (self->questionsFailureToasts()) {
                if (hud) hud->showFailure(message, back);
                else back();
                return;
            }
            if (hud) hud->hideAnimated(true);
            AlertUtil::alert(message, self, back);
        });
}

void SignAnswerController::questionsArrived(const QList<StdQuestionTopicList>& questions)
{
    setQuestions(questions);
    questionsDidLoad();
}

void SignAnswerController::fetchFaceParameter(std::function<void()> then)
{
    qint64 schoolId = 0;
    if (const auto user = WholeUserInfoService::getInstance().curUserInfo()) {
        schoolId = user->userSchoolId.value_or(0);
    }
    // Its own overlay: the quiz clock runs from the view's load, and a failure goes on to the questions.
    QPointer<ProgressHUD> hud = ProgressHUD::showHUDAddedTo(view(), true);
    QPointer<SignAnswerController> self(this);
    SignInSearchByStudnetHttpTool::getUserSysParaRadiusValueWithParaCd(
        faceParameterCode(), schoolId,
        [self, hud, then](const SignRadiusDTO& para) {
            if (!self) return;
            if (hud) hud->hideAnimated(true);
            self->m_resultFace = para;
            then();
        },
        [self, hud, then](qint64, const QString& message) {
            if (!self) return;
            if (hud) hud->showFailure(message);
            then();
        });
}

SignQuizPage* SignAnswerController::makePageForQuestion(int index, QWidget* parent)
{
    auto* page = new AnswerQuestionView(parent);
    page->setQuestion(m_questionArray.at(index));
    return page;
}

void SignAnswerController::uploadFacePhoto(const QByteArray& jpeg)
{
    // The photo road's own overlay: its outcome is told before a held set failure, and it leaves to the list.
    QPointer<ProgressHUD> hud = ProgressHUD::showHUDAddedTo(view(), true);
    QPointer<SignAnswerController> self(this);
    sendFacePhoto(jpeg, [self, hud](bool ok) {
        if (!self) return;
        if (hud) hud->hideAnimated(true);
        self->m_face->uploadEnded();
        self->showFacePhotoUploaded(ok);
        self->showHeldSetFailure();
    });
}

void SignAnswerController::showHeldSetFailure()
{
    const std::optional<QString> message = std::exchange(m_heldSetFailure, std::nullopt);
    if (!message) return;
    QPointer<SignAnswerController> self(this);
    const auto back = [self] {
        if (self) self->goBackToList();
    };
    // Presented after what the photo's road shows now (alerts are queued): a student who leaves
    // by the upload's outcome never sees it.
    if (questionsFailureToasts()) {
        ProgressHUD::showHUDAddedTo(view(), true)->showFailure(*message, back);
    } else {
        AlertUtil::alert(*message, this, back);
    }
}

QString SignAnswerController::facePhotoFileName() const { return FacePhotoStore::kSignFaceFileName; }

QString SignAnswerController::faceParameterCode() const { return SignInTexts::kSignDormIsFace; }

void SignAnswerController::showFacePhotoUploaded(bool ok)
{
    QPointer<SignAnswerController> self(this);
    SignUploadOutcome::show(this, ok, SignUploadOutcome::ConfirmOrStay, [self] {
        if (self) self->goBackToList();
    });
}

void SignAnswerController::sendForVerdict(const VerdictRequest& request, const SignedAlert& signedAlert)
{
    // Its own overlay: the verdict ends the quiz clock's submission, and every outcome leaves to the list.
    QPointer<ProgressHUD> hud = ProgressHUD::showHUDAddedTo(view(), true);
    QPointer<SignAnswerController> self(this);
    const auto leave = [self] {
        if (self) self->goBackToList();
    };
    // Both run only while the screen is there.
    const auto ended = [self, hud] {
        if (hud) hud->hideAnimated(true);
        self->submissionEnded();
    };
    const auto failed = [self, leave] { AlertUtil::alert(QStringLiteral("答题失败"), self, leave); };
    request(
        [self, ended, failed, leave, signedAlert](const QJsonValue& reply) {
            if (!self) return;
            ended();
            const std::optional<bool> right = answerVerdictOf(reply);
            if (!right) {
                failed();
            } else if (*right) {
                if (signedAlert.withReturn) AlertUtil::alertWithReturn(signedAlert.text, self, leave);
                else AlertUtil::alert(signedAlert.text, self, leave);
            } else if (self->m_resultFace && self->m_resultFace->paraValue == QStringLiteral("1")) {
                SignChoiceAlert::ask(
                    self, QStringLiteral("答题错误是否进行人脸识别"),
                    [self] {
                        if (self) self->facePhoto()->offer();
                    },
                    leave);
            } else {
                AlertUtil::alertWithReturn(QStringLiteral("答题错误签到失败"), self, leave);
            }
        },
        [self, ended, failed](qint64, const QString&) {
            if (!self) return;
            ended();
            failed();
        });
}

void SignAnswerController::goBackToList()
{
    // The list is the screen just above the root (the root itself when there is none).
    UINavigationController* nav = navigationController();
    if (!nav) {
        return;
    }
    const QList<UIViewController*> stack = nav->viewControllers();
    if (stack.size() > 1 && stack.at(1) != this) {
        popToIfOnTop(stack.at(1));
    } else {
        popToRootIfOnTop();
    }
}

#include "moc_SignAnswerController.cpp"
