#pragma once
// The last step of an activity sign-in: the role's random questions one page at a time under
// one 60-second countdown, started when the view loads (also while the questions load) and
// never restarted. Every appearance starts a new page list, asks for "SIGN_ACTIVITY_IS_FACE"
// of the school (a failure only toasts) and then for the questions (a failure alerts, and
// "确定" leaves). The verdict of the answers (the kit's answerVerdictOf), all titled "提示":
//   isCorrect 1 (or "1")                        "签到成功" with "返回";
//   isCorrect 0 (or "0"), parameter "1"         "答题错误是否进行人脸识别": 确定 offers the face
//                                               photo, 取消 leaves;
//   isCorrect 0 otherwise                       "答题错误签到失败" with "返回";
//   no readable isCorrect, or the call fails    "答题失败".
// The face photo (the kit's road) is uploaded for the role and the sign type: "上传照片成功"
// with "返回", or the failure toast; then the screen leaves. Leaving is the stack's second
// screen (the activity list when it came from the menu). Only the student's answers, the role
// and the sign type go to the server: the chosen place stays here.
//
//   auto* answer = new StdActivitySignAnswerController;
//   answer->actRoleId = role;  answer->signType = 1;
//   showViewController(answer, true);
#include "sign/SignAnswerController.h"

class StdActivitySignAnswerController : public SignAnswerController {
    Q_OBJECT
public:
    explicit StdActivitySignAnswerController(QObject* parent = nullptr);

    // Inputs, set by the place step; only the first two are sent.
    qint64 actRoleId = 0;
    qint64 signType = 0;              // 1 at the start of the activity, 2 at its end
    qint64 userId = 0;
    qint64 activityId = 0;
    double latitude = 0;              // the chosen place
    double longitude = 0;
    QString theCurSignEnd;
    QString timeReplaceActivity;

protected:
    QString faceParameterCode() const override;
    void requestQuestions(QuestionsSuccess ok, Failure failed) override;
    void submitAnswers(const QJsonArray& answerList) override;
    void sendFacePhoto(const QByteArray& jpeg, Sent sent, Failure failed) override;
    void showFacePhotoUploaded(const ScreenSave& save, bool ok, const QString& message) override;
};
