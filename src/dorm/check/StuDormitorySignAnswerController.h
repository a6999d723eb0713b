#pragma once
// The last step of a dormitory sign: the check's random questions one page at a time under one
// 60-second countdown, started when the view loads, then the answers. Every appearance asks for
// "SIGN_DORM_IS_FACE" of the school (a failure only toasts) and fetches a fresh set of questions
// (a failure alerts and goes back); the countdown is never restarted, and a set shown after it
// stopped (the camera closed after a wrong answer) is answered and sent all the same. The
// outcomes:
//   "isCorrect" 1                  "答题正确签到成功", back;
//   "isCorrect" 0, parameter "1"   "答题错误是否进行人脸识别": 确定 takes a face photo, 取消 goes back;
//   "isCorrect" 0 otherwise        "答题错误签到失败" with "返回", back;
//   anything else, or a failure    "答题失败", back.
// The face photo (the kit's face photo road) is uploaded for the sign entry: "上传照片成功" or
// "上传照片失败", 确定 back and 取消 stays. "Back" is the stack's second screen (the check screen
// when it came from the menu).
#include "dorm/check/DormitoryCheckRecords.h"
#include "sign/SignAnswerController.h"

#include <QJsonValue>

class StuDormitorySignAnswerController : public SignAnswerController {
    Q_OBJECT
public:
    explicit StuDormitorySignAnswerController(QObject* parent = nullptr);

    // Inputs, set by the place step.
    qint64 signDorId = 0;
    qint64 userId = 0;   // sent with the photo

protected:
    void requestQuestions(QuestionsSuccess ok, Failure failed) override;
    void submitAnswers(const QJsonArray& answerList) override;
    void sendFacePhoto(const QByteArray& jpeg, Sent sent, Failure failed) override;
};
