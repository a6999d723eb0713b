#include "coursesign/student/StdCourseSignAnswerViewController.h"

#include "sign/SignChoiceAlert.h"
#include "sign/SignInSearchByStudnetHttpTool.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenRouter.h"
#include "foundation/ui/quiz/FacePhotoFlow.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"
#include "session/service/WholeUserInfoService.h"

#include <QPointer>

using Tool = SignInSearchByStudnetHttpTool;

StdCourseSignAnswerViewController::StdCourseSignAnswerViewController(QObject* parent) : SignAnswerController(parent) {}

void StdCourseSignAnswerViewController::viewWillAppear(bool animated)
{
    SignAnswerController::viewWillAppear(animated);
    ++m_appearances;
    QPointer<StdCourseSignAnswerViewController> self(this);
    fetchFaceParameter([self] {
        if (self) self->generateQuestion();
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
            self->setQuestions(topic.questionList.value_or(QList<StdQuestionTopicList>()));
            self->questionsDidLoad();
            if (reappeared) {
                // A fresh set is answered against a fresh countdown.
                self->restartCountdown();
            }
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
                    self, QStringLiteral("答题错误是否进行人脸识别"), [self] { self->facePhoto()->offer(); },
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
                self, QStringLiteral("答题失败,否进行人脸识别"), [self] { self->facePhoto()->offer(); },
                [self] { self->goBackToList(); });
        });
}

void StdCourseSignAnswerViewController::sendFacePhoto(const QByteArray& jpeg, std::function<void(bool ok)> ended)
{
    Tool::uploadStudentTodaySignServerTheTopicWithUserId(
        WholeUserInfoService::getInstance().curUserId(), stdPlanId, signTypeNumber(), jpeg,
        [ended](const QJsonValue&) { ended(true); }, [ended](qint64, const QString&) { ended(false); });
}

#include "moc_StdCourseSignAnswerViewController.cpp"
