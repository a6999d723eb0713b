#pragma once
// The trial sign's quiz: three built-in questions under the 60-second countdown. Nothing of
// the answers reaches the server; the last page always ends in "答题错误是否进行人脸识别",
// and the face photo is uploaded as a test with the user's id. The back guard, the time-out and
// the upload's outcome return to the place step; giving up the photo returns to the root.
//
// SimulateSignAnswerController is the same quiz with sample questions, the bar's own back
// item and no photo: its last page names the first unanswered question or lists the answers.
#include "sign/StdQuestionModels.h"
#include "foundation/ui/quiz/SignQuizPagerController.h"

class FacePhotoFlow;

class ProgressTempSignAnswerController : public SignQuizPagerController {
    Q_OBJECT
public:
    explicit ProgressTempSignAnswerController(QObject* parent = nullptr);
    // The three questions of the trial.
    static QList<StdQuestionTopicList> builtInQuestions();

    void viewDidLoad() override;
    const QList<StdQuestionTopicList>& questionArray() const { return m_questionArray; }

protected:
    explicit ProgressTempSignAnswerController(const QList<StdQuestionTopicList>& questions, QObject* parent);
    int numberOfQuestions() const override { return int(m_questionArray.size()); }
    SignQuizPage* makePageForQuestion(int index, QWidget* parent) override;
    void submitAnswers(const QJsonArray& answerList) override;
    void leaveScreen() override { backToPlaceStep(); }
    void timeOutConfirmed() override { backToPlaceStep(); }
    // The questions are set once, at load: the camera closing over the quiz keeps its page.
    bool startsAnewOnAppearance() const override { return false; }

    void backToPlaceStep();
    void backToRoot();

private:
    void updateFaceThePeople(const QByteArray& data);

    QList<StdQuestionTopicList> m_questionArray;
    FacePhotoFlow* m_face = nullptr;
};

class SimulateSignAnswerController : public ProgressTempSignAnswerController {
    Q_OBJECT
public:
    explicit SimulateSignAnswerController(QObject* parent = nullptr);
    static QList<StdQuestionTopicList> sampleQuestions();
    void viewDidLoad() override;

protected:
    void submitAnswers(const QJsonArray& answerList) override;
    void timeOutConfirmed() override {}
};
