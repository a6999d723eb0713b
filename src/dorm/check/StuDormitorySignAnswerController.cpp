/*
 * Connects the shared quiz step to the dormitory service: it fetches questions, sends the answers
 * for a verdict and uploads the face photo. All three calls identify the sign entry by signDorId,
 * which must therefore be set before the screen appears.
 */
#include "dorm/check/StuDormitorySignAnswerController.h"

#include "dorm/check/DormitoryServiceTool.h"

#include <QPointer>

StuDormitorySignAnswerController::StuDormitorySignAnswerController(QObject* parent) : SignAnswerController(parent) {}

void StuDormitorySignAnswerController::requestQuestions(QuestionsSuccess ok, Failure failed)
{
    DormitoryServiceTool::shareSeverManager().studentDorGetRandomQuestionWithSignDorId(signDorId, std::move(ok),
                                                                                      std::move(failed));
}

void StuDormitorySignAnswerController::submitAnswers(const QJsonArray& answerList)
{
    // Copied so that the request callback holds values only and needs no pointer to this screen.
    const qint64 entry = signDorId;
    sendForVerdict(
        [entry, answerList](ServiceCall::Success<QJsonValue> reply, Failure failed) {
            DormitoryServiceTool::shareSeverManager().studentUploadAnswerQuestionWithSignDorId(entry, answerList,
                                                                                              std::move(reply), std::move(failed));
        },
        {QStringLiteral("答题正确签到成功"), false});
}

void StuDormitorySignAnswerController::sendFacePhoto(const QByteArray& jpeg, Sent sent, Failure failed)
{
    // An empty photo comes back through failed at once, without a request.
    DormitoryServiceTool::shareSeverManager().studentSignDormitoryUploadServiceWithUserId(userId, signDorId, jpeg,
                                                                                         std::move(sent), std::move(failed));
}

#include "moc_StuDormitorySignAnswerController.cpp"
