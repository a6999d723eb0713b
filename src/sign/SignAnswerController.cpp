#include "sign/SignAnswerController.h"

#include "foundation/media/FacePhotoStore.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/quiz/FacePhotoFlow.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"
#include "session/service/WholeUserInfoService.h"
#include "sign/AnswerQuestionView.h"
#include "sign/SignInSearchByStudnetHttpTool.h"
#include "sign/SignUploadOutcome.h"

#include <QPointer>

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
}

void SignAnswerController::viewWillAppear(bool animated)
{
    SignQuizPagerController::viewWillAppear(animated);
    if (!startsAnewOnAppearance()) return;
    QPointer<SignAnswerController> self(this);
    fetchFaceParameter([self] {
        if (self) self->loadQuestions();
    });
}

void SignAnswerController::loadQuestions()
{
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
    QPointer<ProgressHUD> hud = ProgressHUD::showHUDAddedTo(view(), true);
    QPointer<SignAnswerController> self(this);
    sendFacePhoto(jpeg, [self, hud](bool ok) {
        if (!self) return;
        if (hud) hud->hideAnimated(true);
        self->m_face->uploadEnded();
        self->showFacePhotoUploaded(ok);
    });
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

void SignAnswerController::goBackToList()
{
    UINavigationController* nav = navigationController();
    if (!nav) {
        return;
    }
    const QList<UIViewController*> stack = nav->viewControllers();
    if (stack.size() > 1) {
        nav->popToViewController(stack.at(1), true);
    } else {
        nav->popToRootViewControllerAnimated(true);
    }
}

#include "moc_SignAnswerController.cpp"
