#include "activity/StdActivitySignAnswerController.h"

#include "activity/ActivityFromServiceHttpTool.h"
#include "activity/ActivityModels.h"
#include "activity/ActivitySession.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/quiz/FacePhotoFlow.h"
#include "platform/ui/ProgressHUD.h"
#include "sign/SignChoiceAlert.h"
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
    QPointer<ProgressHUD> hud = ProgressHUD::showHUDAddedTo(view(), true);
    QPointer<StdActivitySignAnswerController> self(this);
    const auto leave = [self] {
        if (self) self->goBackToList();
    };
    const auto failed = [self, leave] {
        // The server's message is not shown: the sign simply did not happen.
        AlertUtil::alert(QStringLiteral("答题失败"), self, leave);
    };
    ActivityFromServiceHttpTool::answerQuestionWithStdId(
        ActivitySession::stdId().value_or(0), actRoleId, signType, answerList,
        [self, hud, leave, failed](const QJsonValue& reply) {
            if (!self) return;
            if (hud) hud->hideAnimated(true);
            self->submissionEnded();
            const std::optional<bool> signedIn = StdQuestionServiceResult::verdictOf(reply);
            if (!signedIn) {
                // No readable verdict is no sign.
                failed();
            } else if (*signedIn) {
                AlertUtil::alertWithReturn(QStringLiteral("签到成功"), self, leave);
            } else if (self->resultFace() && self->resultFace()->paraValue == QStringLiteral("1")) {
                SignChoiceAlert::ask(
                    self, QStringLiteral("答题错误是否进行人脸识别"), [self] { if (self) self->facePhoto()->offer(); }, leave);
            } else {
                AlertUtil::alertWithReturn(QStringLiteral("答题错误签到失败"), self, leave);
            }
        },
        [self, hud, failed](qint64, const QString&) {
            if (!self) return;
            if (hud) hud->hideAnimated(true);
            self->submissionEnded();
            failed();
        });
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
    // The failure toast with the server's message, then away.
    ProgressHUD* hud = ProgressHUD::showHUDAddedTo(view(), true);
    hud->showFailure(m_uploadFailure, leave);
}

#include "moc_StdActivitySignAnswerController.cpp"
