#pragma once
// The last step of a course sign: the lesson's random questions one page at a time under one
// 60-second countdown, then the answers. A right answer signs the lesson ("签到成功"); after an
// end-of-class sign with a start-of-class sign time the course evaluation opens. A wrong
// answer, or an answer request that fails, offers a face photo, uploaded in its place.
// "The list" it returns to is the second screen of the stack (the today list).
//
// Every appearance fetches "SIGN_DORM_IS_FACE" (kept, not read) and a fresh set of questions (a
// failure toasts, then goes back); the countdown of the load is never restarted, and a set shown
// after it stopped is answered and sent all the same. The answer list is built afresh for every
// submission.
#include "sign/SignAnswerController.h"

class StdCourseSignAnswerViewController : public SignAnswerController {
    Q_OBJECT
public:
    explicit StdCourseSignAnswerViewController(QObject* parent = nullptr);

    // Inputs, set by the place step.
    qint64 stdPlanId = 0;
    QString signType;                 // "1" start of class, "2" end of class
    QString couresName;
    double latitude = 0;              // kept, not read
    double longitude = 0;
    QString theCurSignEnd;
    qint64 userId = 0;
    QString timeReplaceStandard;
    qint64 courseId = 0;

protected:
    void requestQuestions(QuestionsSuccess ok, Failure failed) override;
    bool questionsFailureToasts() const override { return true; }
    void submitAnswers(const QJsonArray& answerList) override;
    void sendFacePhoto(const QByteArray& jpeg, Sent sent, Failure failed) override;

private:
    qint64 signTypeNumber() const { return signType.toLongLong(); }
};
