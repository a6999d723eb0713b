/*
 * Supplies the activity-specific steps of the question flow that SignAnswerController drives: the
 * school parameter behind the face photo, the source of the questions, and where the answers and
 * the photo go. Each request reads the student from the session as it is sent and hands the given
 * callbacks on to the HTTP tool. The role and sign type must be set before the screen appears,
 * because the requests take them from the public fields.
 */
#include "activity/StdActivitySignAnswerController.h"

#include "activity/ActivityFromServiceHttpTool.h"
#include "activity/ActivityModels.h"
#include "activity/ActivitySession.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenSave.h"
#include "sign/SignInSearchByStudnetHttpTool.h"


StdActivitySignAnswerController::StdActivitySignAnswerController(QObject* parent) : SignAnswerController(parent) {}

QString StdActivitySignAnswerController::faceParameterCode() const { return SignInTexts::kSignActivityIsFace; }

void StdActivitySignAnswerController::requestQuestions(QuestionsSuccess ok, Failure failed)
{
    // Without a student record the id goes out as 0; the request is still made, so one of the
    // callbacks has to bring the result.
    ActivityFromServiceHttpTool::getRandomQuestionWithStdId(ActivitySession::stdId().value_or(0), actRoleId, signType,
                                                            std::move(ok), std::move(failed));
}

void StdActivitySignAnswerController::submitAnswers(const QJsonArray& answerList)
{
    // Copied together with the answers, so the sender needs no pointer to this screen and sends
    // the role and type as they were at submission.
    const qint64 role = actRoleId;
    const qint64 type = signType;
    sendForVerdict(
        [role, type, answerList](ServiceCall::Success<QJsonValue> reply, Failure failed) {
            ActivityFromServiceHttpTool::answerQuestionWithStdId(ActivitySession::stdId().value_or(0), role, type,
                                                                 answerList, std::move(reply), std::move(failed));
        },
        {QStringLiteral("签到成功"), true});
}

void StdActivitySignAnswerController::sendFacePhoto(const QByteArray& jpeg, Sent sent, Failure failed)
{
    ActivityFromServiceHttpTool::stdActivitySignUploadUserId(ActivitySession::userId().value_or(0),
                                                             ActivitySession::stdId().value_or(0), actRoleId, signType,
                                                             jpeg, std::move(sent), std::move(failed));
}

void StdActivitySignAnswerController::showFacePhotoUploaded(const ScreenSave& save, bool ok, const QString& message)
{
    // Built before the branch so that both outcomes leave by the same route: the success alert
    // takes it as its return action, failThen takes it with the message.
    const std::function<void()> leave = afterFacePhotoOutcome([this] { goBackToList(); });
    if (ok) {
        save.finish([this, leave] { AlertUtil::alertWithReturn(QStringLiteral("上传照片成功"), this, leave); });
        return;
    }
    // The failure toast with the server's message, then away.
    save.failThen(message, leave);
}

#include "moc_StdActivitySignAnswerController.cpp"
