#pragma once
// The last step of a course sign: the lesson's random questions one page at a time under one
// 60-second countdown, then the answers. A right answer signs the lesson ("签到成功"); after an
// end-of-class sign with a start-of-class sign time the course evaluation opens. A wrong
// answer, or an answer request that fails, offers a face photo, uploaded in its place.
// "The list" it returns to is the second screen of the stack (the today list).
//
// Every appearance fetches "SIGN_DORM_IS_FACE" (kept, not read) and a fresh set of questions;
// on a reappearance the countdown starts again at 60 with that set. The answer list is built
// afresh for every submission.
#include "sign/SignInSearchModels.h"
#include "sign/StdQuestionModels.h"
#include "foundation/ui/quiz/SignQuizPagerController.h"

#include <optional>

class FacePhotoFlow;

class StdCourseSignAnswerViewController : public SignQuizPagerController {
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

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const QList<StdQuestionTopicList>& questionArray() const { return m_questionArray; }
    const std::optional<SignRadiusDTO>& resultFace() const { return m_resultFace; }
    FacePhotoFlow* facePhoto() const { return m_face; }

protected:
    int numberOfQuestions() const override { return int(m_questionArray.size()); }
    SignQuizPage* makePageForQuestion(int index, QWidget* parent) override;
    void submitAnswers(const QJsonArray& answerList) override;
    void leaveScreen() override { goBackToList(); }

private:
    void getTheSysNumWithBlock(std::function<void()> then);
    void generateQuestion();
    void updateFaceThePeople(const QByteArray& data);
    void goBackToList();
    qint64 signTypeNumber() const { return signType.toLongLong(); }

    QList<StdQuestionTopicList> m_questionArray;
    std::optional<SignRadiusDTO> m_resultFace;
    FacePhotoFlow* m_face = nullptr;
    int m_appearances = 0;
};
