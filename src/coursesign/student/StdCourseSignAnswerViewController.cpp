#include "coursesign/student/StdCourseSignAnswerViewController.h"

#include "sign/AnswerQuestionView.h"
#include "sign/SignChoiceAlert.h"
#include "sign/SignInSearchByStudnetHttpTool.h"
#include "sign/SignUploadOutcome.h"
#include "foundation/media/FacePhotoStore.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "foundation/ui/ScreenRouter.h"
#include "foundation/ui/quiz/FacePhotoFlow.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"
#include "session/service/WholeUserInfoService.h"

#include <QPointer>

using Tool = SignInSearchByStudnetHttpTool;

StdCourseSignAnswerViewController::StdCourseSignAnswerViewController(QObject* parent) : SignQuizPagerController(parent) {}

void StdCourseSignAnswerViewController::viewDidLoad()
{
    SignQuizPagerController::viewDidLoad();
    // The green bar runs straight into the questions: no hairline under it, from now on.
    NavigationBarStyle::removeShadowLine();
    m_face = new FacePhotoFlow(this, FacePhotoStore::kSignFaceFileName);
    QPointer<StdCourseSignAnswerViewController> self(this);
    m_face->onLeave = [self] {
        if (self) self->goBackToList();
    };
    m_face->onPhotoReady = [self](const QByteArray& data) {
        if (self) self->updateFaceThePeople(data);
    };
}

void StdCourseSignAnswerViewController::viewWillAppear(bool animated)
{
    SignQuizPagerController::viewWillAppear(animated);
    ++m_appearances;
    QPointer<StdCourseSignAnswerViewController> self(this);
    getTheSysNumWithBlock([self] {
        if (self) self->generateQuestion();
    });
}

void StdCourseSignAnswerViewController::getTheSysNumWithBlock(std::function<void()> then)
{
    qint64 schoolId = 0;
    if (const auto user = WholeUserInfoService::getInstance().curUserInfo()) {
        schoolId = user->userSchoolId.value_or(0);
    }
    QPointer<ProgressHUD> hud = ProgressHUD::showHUDAddedTo(view(), true);
    QPointer<StdCourseSignAnswerViewController> self(this);
    Tool::getUserSysParaRadiusValueWithParaCd(
        SignInTexts::kSignDormIsFace, schoolId,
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

void StdCourseSignAnswerViewController::generateQuestion()
{
    QPointer<ProgressHUD> hud = ProgressHUD::showHUDAddedTo(view(), true);
    QPointer<StdCourseSignAnswerViewController> self(this);
    const bool reappeared = m_appearances > 1;
    Tool::studentTodaySignGetRandomQuestionWithStdPlanId(
        stdPlanId, signTypeNumber(),
        [self, hud, reappeared](const StdQuestionTopic& topic) {
            if (!self) return;
            if (hud) hud->hideAnimated(true);
            self->m_questionArray = topic.questionList.value_or(QList<StdQuestionTopicList>());
            if (reappeared) {
                // A fresh set is answered against a fresh countdown.
                self->restartCountdown();
            }
            self->questionsDidLoad();
        },
        [self, hud](qint64, const QString& message) {
            if (!self) return;
            if (!hud) {
                self->goBackToList();
                return;
            }
            hud->showFailure(message, [self] {
                if (self) self->goBackToList();
            });
        });
}

SignQuizPage* StdCourseSignAnswerViewController::makePageForQuestion(int index, QWidget* parent)
{
    auto* page = new AnswerQuestionView(parent);
    page->setQuestion(m_questionArray.at(index));
    return page;
}

void StdCourseSignAnswerViewController::submitAnswers(const QJsonArray& answerList)
{
    QPointer<StdCourseSignAnswerViewController> self(this);
    Tool::studentTodaySignServerWithStdPlanId(
        stdPlanId, signTypeNumber(), answerList,
        [self](const StdSignSendAnswerResult& result) {
            if (!self) return;
            self->submissionEnded();
            if (result.isCorrect == 0) {
                SignChoiceAlert::ask(
                    self, QStringLiteral("答题错误是否进行人脸识别"), [self] { self->m_face->offer(); },
                    [self] { self->goBackToList(); });
                return;
            }
            const bool evaluate = self->signType != QLatin1String("1") && result.stdSignDetail
                                  && result.stdSignDetail->firstSignTime.has_value();
            AlertUtil::alert(QStringLiteral("签到成功"), self, [self, evaluate] {
                if (!self) return;
                UIViewController* form = evaluate ? ScreenRouter::current().makeCourseEvaluation(self->stdPlanId, self->couresName)
                                                  : nullptr;
                if (!form || !self->navigationController()) {
                    self->goBackToList();
                    return;
                }
                form->setHidesBottomBarWhenPushed(true);
                self->navigationController()->pushViewController(form, true);
            });
        },
        [self](qint64, const QString&) {
            if (!self) return;
            self->submissionEnded();
            SignChoiceAlert::ask(
                self, QStringLiteral("答题失败,否进行人脸识别"), [self] { self->m_face->offer(); },
                [self] { self->goBackToList(); });
        });
}

void StdCourseSignAnswerViewController::updateFaceThePeople(const QByteArray& data)
{
    QPointer<ProgressHUD> hud = ProgressHUD::showHUDAddedTo(view(), true);
    QPointer<StdCourseSignAnswerViewController> self(this);
    auto ended = [self, hud](bool ok) {
        if (!self) return;
        if (hud) hud->hideAnimated(true);
        self->m_face->uploadEnded();
        SignUploadOutcome::show(self, ok, SignUploadOutcome::ConfirmOrStay, [self] { self->goBackToList(); });
    };
    Tool::uploadStudentTodaySignServerTheTopicWithUserId(
        WholeUserInfoService::getInstance().curUserId(), stdPlanId, signTypeNumber(), data,
        [ended](const QJsonValue&) { ended(true); }, [ended](qint64, const QString&) { ended(false); });
}

void StdCourseSignAnswerViewController::goBackToList()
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

#include "moc_StdCourseSignAnswerViewController.cpp"
