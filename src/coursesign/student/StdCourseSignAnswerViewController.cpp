/*
 * Runs the network side of the lesson quiz for one lesson and sign type: fetches its questions,
 * sends the answers and, where those do not count, sends a face photo. The reply to the answers
 * decides the way out: the evaluation form, the list or the photo offer. The place step must have
 * filled in the lesson id and sign type before this screen loads.
 */
#include "coursesign/student/StdCourseSignAnswerViewController.h"

#include "sign/SignChoiceAlert.h"
#include "sign/SignInSearchByStudnetHttpTool.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenRouter.h"
#include "foundation/ui/quiz/FacePhotoFlow.h"
#include "platform/ui/UINavigationController.h"
#include "session/service/WholeUserInfoService.h"

#include <QPointer>

using Tool = SignInSearchByStudnetHttpTool;

StdCourseSignAnswerViewController::StdCourseSignAnswerViewController(QObject* parent) : SignAnswerController(parent) {}

void StdCourseSignAnswerViewController::requestQuestions(QuestionsSuccess ok, Failure failed)
{
    Tool::studentTodaySignGetRandomQuestionWithStdPlanId(stdPlanId, signTypeNumber(), std::move(ok), std::move(failed));
}

void StdCourseSignAnswerViewController::submitAnswers(const QJsonArray& answerList)
{
    // The reply can come after the screen is gone; the guarded pointer turns null then and the
    // reply is dropped.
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
            // Type "2" with a first sign time leads to the evaluation; type "1", or a reply
            // without detail or first time, goes to the list.
            const bool evaluate = self->signType != QLatin1String("1") && result.stdSignDetail
                                  && result.stdSignDetail->firstSignTime.has_value();
            AlertUtil::alert(QStringLiteral("签到成功"), self, [self, evaluate] {
                // Checked again, because the screen may have gone while the message was open.
                if (!self) return;
                UIViewController* form = evaluate ? ScreenRouter::current().makeCourseEvaluation(self->stdPlanId, self->couresName)
                                                  : nullptr;
                if (!form || !self->navigationController()) {
                    self->goBackToList();
                    return;
                }
                form->setHidesBottomBarWhenPushed(true);
                self->showViewController(form, true);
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

void StdCourseSignAnswerViewController::sendFacePhoto(const QByteArray& jpeg, Sent sent, Failure failed)
{
    Tool::uploadStudentTodaySignServerTheTopicWithUserId(WholeUserInfoService::getInstance().curUserId(), stdPlanId,
                                                         signTypeNumber(), jpeg, std::move(sent), std::move(failed));
}

#include "moc_StdCourseSignAnswerViewController.cpp"
