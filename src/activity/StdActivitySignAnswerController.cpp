#include "activity/StdActivitySignAnswerController.h"

#include "activity/ActivityFromServiceHttpTool.h"
#include "activity/ActivityModels.h"
#include "activity/ActivitySession.h"
#include "foundation/ui/AlertUtil.h"
#include "platform/ui/ProgressHUD.h"
#include "sign/SignInSearchByStudnetHttpTool.h"

#include <QPointer>

StdActivitySignAnswerController::StdActivitySignAnswerController(QObject* parent) : SignAnswerController(parent) {}

QString StdActivitySignAnswerController::faceParameterCode() const { return SignInTexts::kSignActivityIsFace; }

void StdActivitySignAnswerController::requestQuestions(QuestionsSuccess ok, Failure failed)
{
    ActivityFromServiceHttpTool::getRandomQuestionWithStdId(ActivitySession::stdId().value_or(0), actRoleId, signType,
                                                            std::move(ok), std::move(failed));
}

void StdActivitySignAnswerController::submitAnswers(const QJsonArray& answerList)
{
    const qint64 role = actRoleId;
    const qint64 type = signType;
    sendForVerdict(
        [role, type, answerList](ServiceCall::Success<QJsonValue> reply, Failure failed) {
            ActivityFromServiceHttpTool::answerQuestionWithStdId(ActivitySession::stdId().value_or(0), role, type,
                                                                 answerList, std::move(reply), std::move(failed));
        },
        {QStringLiteral("签到成功"), true});
}

void StdActivitySignAnswerController::sendFacePhoto(const QByteArray& jpeg, std::function<void(bool ok)> ended)
{
    QPointer<StdActivitySignAnswerController> self(this);
    ActivityFromServiceHttpTool::stdActivitySignUploadUserId(
        ActivitySession::userId().value_or(0), ActivitySession::stdId().value_or(0), actRoleId, signType, jpeg,
        [ended](const QJsonValue&) { ended(true); },
        [self, ended](qint64, const QString& message) {
            if (self) self->m_uploadFailure = message;
            ended(false);
        });
}

void StdActivitySignAnswerController::showFacePhotoUploaded(bool ok)
{
    QPointer<StdActivitySignAnswerController> self(this);
    const auto leave = [self] {
        if (self) self->goBackToList();
    };
    if (ok) {
        AlertUtil::alertWithReturn(QStringLiteral("上传照片成功"), this, leave);
        return;
    }
    // The failure toast with the server's message, then away. The photo step's own toast, not
    // ScreenSave's: the upload and its overlay are the photo road's (SignAnswerController), told
    // before a held set failure, and the way out is the stack's second screen, not this one's close.
    ProgressHUD* hud = ProgressHUD::showHUDAddedTo(view(), true);
    hud->showFailure(m_uploadFailure, leave);
}

#include "moc_StdActivitySignAnswerController.cpp"
