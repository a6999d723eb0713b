#include "sign/SignAnswerController.h"

#include "foundation/media/FacePhotoStore.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenAnswer.h"
#include "foundation/ui/ScreenSave.h"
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

namespace {
// The set's load in the screen's queue.
const QString kQuestionsLoad = QStringLiteral("签到题目");
} // namespace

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
    // A new run of the set: what an older run's refusal held back (the screen covered as it
    // came) would speak over it.
    dropHeldBackByLoad(kQuestionsLoad);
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
    // Its own overlay, not ScreenLoad's: a failure waits, overlay gone, while the photo's road is
    // under way (ScreenLoad holds a failure only for a cover), and it leaves to the list, further
    // back than ScreenLeave's close of this screen.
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
            if (self->photoRoadUnderWay()) {
                // Asked as the camera closed, refused while the photo's road is under way: the
                // upload may be what recorded the sign ("您已完成该次签到"). Its outcome is read
                // first, whichever reply came first; this one follows it.
                if (hud) hud->hideAnimated(true);
                self->m_heldSetFailure = message;
                return;
            }
            // Told by the rule every outcome follows (ScreenAnswer): at once where the student
            // looks, or, under a screen pushed over this one or the ended session's alert, once
            // that has gone (overlay and all); nothing once the screen has left.
            ScreenAnswer::whenSeen(
                self, nullptr, kQuestionsLoad,
                [self, hud, message, back] {
                    if (!self) return;
                    if (self->questionsFailureToasts()) {
                        ScreenAnswer::overlayForText(hud, self->view(), self)
                            ->showFailure(message, ScreenAnswer::afterToast(self, back));
                        return;
                    }
                    if (hud) hud->hideAnimated(true);
                    AlertUtil::alert(message, self, back);
                },
                [hud] {
                    if (hud) hud->hideAnimated(true);
                });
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
    // Its own overlay, not ScreenLoad's: a failure goes on to the questions at once, while
    // ScreenLoad's toast, and what runs after it, waits for a covered screen to be on top.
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
    // The road lasts until the student has read the upload's outcome (afterFacePhotoOutcome).
    m_photoOutcomeUnread = true;
    const ScreenSave save(this);
    QPointer<SignAnswerController> self(this);
    const auto ended = [self, save](bool ok, const QString& message) {
        if (!self) return;
        self->m_face->uploadEnded();
        self->showFacePhotoUploaded(save, ok, message);
    };
    sendFacePhoto(
        jpeg, [ended](const QJsonValue&) { ended(true, QString()); },
        [ended](qint64, const QString& message) { ended(false, message); });
}

bool SignAnswerController::photoRoadUnderWay() const { return (m_face && m_face->underWay()) || m_photoOutcomeUnread; }

std::function<void()> SignAnswerController::afterFacePhotoOutcome(std::function<void()> next)
{
    QPointer<SignAnswerController> self(this);
    return [self, next = std::move(next)] {
        if (!self) return;
        self->m_photoOutcomeUnread = false;
        if (self->m_heldSetFailure) {
            self->showHeldSetFailure();
            return;
        }
        if (next) next();
    };
}

void SignAnswerController::showHeldSetFailure()
{
    const std::optional<QString> message = std::exchange(m_heldSetFailure, std::nullopt);
    if (!message) return;
    QPointer<SignAnswerController> self(this);
    const auto back = [self] {
        if (self) self->goBackToList();
    };
    // Told on its own, after what the photo's road showed has been read; then back to the list.
    if (questionsFailureToasts()) {
        ScreenSave(this).failThen(*message, back);
    } else {
        AlertUtil::alert(*message, this, back);
    }
}

QString SignAnswerController::facePhotoFileName() const { return FacePhotoStore::kSignFaceFileName; }

QString SignAnswerController::faceParameterCode() const { return SignInTexts::kSignDormIsFace; }

void SignAnswerController::showFacePhotoUploaded(const ScreenSave& save, bool ok, const QString&)
{
    save.finish([this, ok] {
        SignUploadOutcome::show(this, ok, SignUploadOutcome::ConfirmOrStay, afterFacePhotoOutcome([this] { goBackToList(); }),
                                afterFacePhotoOutcome({}));
    });
}

void SignAnswerController::sendForVerdict(const VerdictRequest& request, const SignedAlert& signedAlert)
{
    // Every outcome is an alert whose button leaves to the list: the save's overlay goes and the
    // submission ends once the screen is seen.
    const ScreenSave save(this);
    QPointer<SignAnswerController> self(this);
    const auto leave = [self] {
        if (self) self->goBackToList();
    };
    const auto failed = [self, leave] { AlertUtil::alert(QStringLiteral("答题失败"), self, leave); };
    request(
        [self, save, failed, leave, signedAlert](const QJsonValue& reply) {
            save.finish([self, failed, leave, signedAlert, right = answerVerdictOf(reply)] {
                self->submissionEnded();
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
            });
        },
        [self, save, failed](qint64, const QString&) {
            save.finish([self, failed] {
                self->submissionEnded();
                failed();
            });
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
