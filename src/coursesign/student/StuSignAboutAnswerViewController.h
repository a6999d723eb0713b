#pragma once
// The older course sign answering screen and its prototype, titled "回答问题": the questions
// one at a time as a table section, "继续" moving on ("完成" on the last step, at most three)
// with the seconds left beside it "(60s)", one 60-second countdown from load.
//
// OlderSignAnswerController is what both share: the steps, the countdown and its end
// "答题时间到了" ("确定" ends the quiz, "取消" the face photo), the last step's question
// "答题完成是否上传答案" under an empty title ("确定" ends the quiz, "取消" the face photo), and
// the back guard "返回将放弃签到" until the last step is done. "继续" and the time-out's
// recording wait for the questions; a list shorter than three ends at its last question.
//
// StuSignAboutAnswerViewController fetches the lesson's questions and sends the answers
// recorded so far: a right one signs the lesson ("签到成功"; back to the root after a
// start-of-class sign, the course evaluation after an end-of-class one that has a start sign
// time, else the list), a wrong or failed one offers the face photo, stored as "test" and
// uploaded for the lesson. It leaves to the stack's second screen.
//
// ProgressTestAskAnswerViewController shows three built-in questions without ids and sends
// nothing: its end always asks "答题错误是否进行人脸识别" ("确定" photo, "取消" the root); the
// photo ("test_test") goes as a trial photo and either outcome's "确定" goes back one screen;
// giving the photo up returns to the root.
//
//   auto* s = new StuSignAboutAnswerViewController;
//   s->stdPlanId = plan;  s->signType = "1";  s->theCurSignEnd = "2026年03月02日 08:10";  s->couresName = "高等数学";
//   showViewController(s, true);
#include "sign/SignAnswerController.h"

#include <QPointer>
#include <algorithm>

class UILabel;
class StuSignAboutAnswerPage;

class OlderSignAnswerController : public SignAnswerController {
    Q_OBJECT
public:
    static constexpr int kMaxSteps = 3;

    explicit OlderSignAnswerController(QObject* parent = nullptr);

    void viewDidLoad() override;

    void nextQuestion() override;                          // "继续"
    void backButtonAboutSelfBarTheAnswerVC() override;
    void countTime() override;                             // one tick

    UIButton* contentBtn() const { return countButton(); }
    UILabel* theRecTimeL() const { return m_theRecTimeL; }
    // The "继续" taps that moved on: the page shown, or every step once the last is done.
    int clickJiXuNum() const { return m_stepsDone ? stepCount() : currentIndex(); }
    bool questionsArrived() const { return m_questionsArrived; }
    // The page of the question shown, or null before the questions came.
    StuSignAboutAnswerPage* shownPage() const;

protected:
    QString titleForPage(int) const override { return QStringLiteral("回答问题"); }
    // The questions come once, at load, and the pages keep what was chosen on them when the
    // camera closes over the screen.
    bool startsAnewOnAppearance() const override { return false; }
    QWidget* countButtonView(UIButton* countButton) override;
    void updateCountButton() override;
    SignQuizPage* makePageForQuestion(int index, QWidget* parent) override;
    void countdownDidEnd() override;

    // The footer's window end, or none for a blank footer.
    virtual std::optional<QString> footerText() const { return std::nullopt; }
    // The questions come once, at load; a set that fails toasts, then goes back.
    bool questionsFailureToasts() const override { return true; }
    // The questions are there: the steps can start.
    void questionsArrived(const QList<StdQuestionTopicList>& questions) override;
    // The face photo road; the countdown stops.
    void takeFacePhoto();
    int stepCount() const { return std::min(kMaxSteps, numberOfQuestions()); }

private:
    UILabel* m_theRecTimeL = nullptr;
    bool m_questionsArrived = false;
    bool m_stepsDone = false;
};

class StuSignAboutAnswerViewController : public OlderSignAnswerController {
    Q_OBJECT
public:
    static inline const QString kTimeReplaceKey = QStringLiteral("timeReplaceStu");

    explicit StuSignAboutAnswerViewController(QObject* parent = nullptr);

    // Inputs, set by the presenter.
    qint64 stdPlanId = 0;
    QString signType;            // "1" start of class, "2" end of class
    QString theCurSignEnd;
    QString couresName;
    double latitude = 0;         // kept, not read
    double longitude = 0;
    qint64 userId = 0;
    qint64 courseId = 0;
    QString timeReplaceStandard; // copied to the settings store at load

    void viewDidLoad() override;

protected:
    void requestQuestions(QuestionsSuccess ok, Failure failed) override;
    std::optional<QString> footerText() const override { return theCurSignEnd; }
    void submitAnswers(const QJsonArray& answerList) override;
    void sendFacePhoto(const QByteArray& jpeg, Sent sent, Failure failed) override;
    QString facePhotoFileName() const override;

private:
    qint64 signTypeNumber() const { return signType.toLongLong(); }
};

class ProgressTestAskAnswerViewController : public OlderSignAnswerController {
    Q_OBJECT
public:
    explicit ProgressTestAskAnswerViewController(QObject* parent = nullptr);
    // The three built-in questions (no question or option ids).
    static QList<StdQuestionTopicList> builtInQuestions();

    qint64 userId = 0;   // kept, not read

protected:
    // The built-in questions, at once.
    void requestQuestions(QuestionsSuccess ok, Failure failed) override;
    void submitAnswers(const QJsonArray& answerList) override;
    void timeOutConfirmed() override { endStep(); }
    void leaveScreen() override { backOneScreen(); }
    void sendFacePhoto(const QByteArray& jpeg, Sent sent, Failure failed) override;
    QString facePhotoFileName() const override;
    void leaveFacePhoto() override;
    void showFacePhotoUploaded(const ScreenSave& save, bool ok, const QString& message) override;

private:
    void endStep();
    void backOneScreen();
};
