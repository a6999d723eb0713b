#include "dorm/check/StuDormitorySignAnswerController.h"

#include "dorm/check/DormitoryServiceTool.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/quiz/FacePhotoFlow.h"
#include "platform/ui/ProgressHUD.h"
#include "sign/SignChoiceAlert.h"

#include <QJsonObject>
#include <QPointer>

StuDormitorySignAnswerController::StuDormitorySignAnswerController(QObject* parent) : SignAnswerController(parent) {}

std::optional<qint64> StuDormitorySignAnswerController::isCorrectOf(const QJsonValue& reply)
{
    const QJsonValue v = reply.toObject().value(QStringLiteral("isCorrect"));
    qint64 code = -1;
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (d != 0 && d != 1) return std::nullopt;
        code = qint64(d);
    } else if (v.isString()) {
        bool ok = false;
        code = v.toString().trimmed().toLongLong(&ok);
        if (!ok) return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (code == 0 || code == 1) return code;
    return std::nullopt;
}

void StuDormitorySignAnswerController::requestQuestions(QuestionsSuccess ok, Failure failed)
{
    DormitoryServiceTool::shareSeverManager().studentDorGetRandomQuestionWithSignDorId(signDorId, std::move(ok),
                                                                                      std::move(failed));
}

void StuDormitorySignAnswerController::submitAnswers(const QJsonArray& answerList)
{
    QPointer<ProgressHUD> hud = ProgressHUD::showHUDAddedTo(view(), true);
    QPointer<StuDormitorySignAnswerController> self(this);
    const auto failed = [self] {
        AlertUtil::alert(QStringLiteral("答题失败"), self, [self] {
            if (self) self->goBackToList();
        });
    };
    DormitoryServiceTool::shareSeverManager().studentUploadAnswerQuestionWithSignDorId(
        signDorId, answerList,
        [self, hud, failed](const QJsonValue& reply) {
            if (!self) return;
            if (hud) hud->hideAnimated(true);
            self->submissionEnded();
            const std::optional<qint64> correct = isCorrectOf(reply);
            if (!correct) {
                // No readable verdict is no sign.
                failed();
            } else if (*correct == 1) {
                AlertUtil::alert(QStringLiteral("答题正确签到成功"), self, [self] {
                    if (self) self->goBackToList();
                });
            } else if (self->resultFace() && self->resultFace()->paraValue == QStringLiteral("1")) {
                SignChoiceAlert::ask(
                    self, QStringLiteral("答题错误是否进行人脸识别"), [self] { self->facePhoto()->offer(); },
                    [self] { self->goBackToList(); });
            } else {
                AlertUtil::alertWithReturn(QStringLiteral("答题错误签到失败"), self, [self] {
                    if (self) self->goBackToList();
                });
            }
        },
        [self, hud, failed](qint64, const QString&) {
            if (!self) return;
            if (hud) hud->hideAnimated(true);
            self->submissionEnded();
            failed();
        });
}

void StuDormitorySignAnswerController::sendFacePhoto(const QByteArray& jpeg, std::function<void(bool ok)> ended)
{
    DormitoryServiceTool::shareSeverManager().studentSignDormitoryUploadServiceWithUserId(
        userId, signDorId, jpeg, [ended](const QJsonValue&) { ended(true); },
        [ended](qint64, const QString&) { ended(false); });
}

#include "moc_StuDormitorySignAnswerController.cpp"
