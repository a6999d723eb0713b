#pragma once
// The base of the timed question screens of course, trial, dormitory and activity sign-in:
// one page per question in a paged view that the user cannot scroll, one 60-second
// countdown for the whole quiz, a count button that moves on and finally submits, and the
// back guard of the first three pages.
//
//   class MyQuiz : public SignQuizPagerController {
//       int numberOfQuestions() const override { return m_questions.size(); }
//       SignQuizPage* makePageForQuestion(int i, QWidget* parent) override { return new Page(m_questions[i], parent); }
//       void submitAnswers(const QJsonArray& answers) override { send(answers, [this] { submissionEnded(); ... }); }
//       void leaveScreen() override { popToIfOnTop(...); }
//       void viewWillAppear(bool a) override { SignQuizPagerController::viewWillAppear(a); load(); }  // then questionsDidLoad()
//   };
//
// The timer (a QuizClock, tests drive it) starts when the view loads, before any question
// arrives, and stops on every disappearance, at the time-out and when the last page submits;
// it never starts again: one countdown per screen. The answer list is built afresh at each
// submission from the pages made so far, in order. From a submission until submissionEnded()
// the count button is disabled, so a double tap cannot send twice.
//
// The time limit always holds and an outcome is never dropped: when the count ends, and when
// submissionEnded() reports an answer's outcome, an alert left open over the screen (the back
// guard, an upload result, any other) is closed first, as its cancelling button would close it
// but without running any button's action; then the time-out alert, or the screen's outcome,
// shows.
//
// One answer per set: once an answer's outcome has come back (submissionEnded()) the set shown
// takes no further choice and the count button stays disabled, until a fresh set arrives
// (questionsDidLoad()): a fresh set can always be answered and sent, with the count still
// running or, once it has stopped, without one. Once the count has run out the only
// submission left is the time-out's own, of the answers as they stood when the time ran out.
// A screen that sent nothing (its own check of the answers refused them) calls
// submissionDeclined().
//
// The count button's text follows the ticks and the page changes only: questions arriving
// leave it as it was until the next tick or page change.
#include "foundation/ui/BaseViewController.h"
#include "foundation/ui/quiz/SignQuizPage.h"
#include "platform/ui/UIPagedView.h"
#include <QJsonArray>
#include <QList>
#include <QPointer>

class UIButton;
class QuizClock;

class SignQuizPagerController : public BaseViewController, public UIPagedViewDataSource {
    Q_OBJECT
public:
    static constexpr int kCountdownSeconds = 60;
    static constexpr int kTickMs = 1000;
    static constexpr double kPageScrollSeconds = 0.3;

    explicit SignQuizPagerController(QObject* parent = nullptr);
    ~SignQuizPagerController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

    // What the user does and sees.
    virtual void nextQuestion();         // the count button
    virtual void backButtonAboutSelfBarTheAnswerVC();
    virtual void countTime();            // one tick
    UIPagedView* pagedView() const { return m_pagedView; }
    UIButton* countButton() const { return m_countButton; }
    QuizClock* clock() const { return m_clock; }
    int countdown() const { return m_countdown; }
    int currentIndex() const;
    // The pages made so far, by question index (null where none was made yet).
    QList<SignQuizPage*> pages() const;
    bool isSubmitting() const { return m_submitting; }
    // The quiz takes an answer: the set shown has had no outcome yet and the count has not run
    // out on it.
    bool acceptsAnswers() const { return m_state == QuizState::Open; }
    // The count ran out on the set shown.
    bool hasTimedOut() const { return m_state == QuizState::TimedOut; }
    // The answer list as a submission now would send it.
    QJsonArray answerList() const;

    int numberOfPagesInPagedView(UIPagedView* pagedView) override;
    QWidget* pagedViewPageAtIndex(UIPagedView* pagedView, int index, QWidget* reusableView) override;

protected:
    virtual int numberOfQuestions() const = 0;
    // A new page for question `index`, its view a child of `parent`; kept until the next set.
    virtual SignQuizPage* makePageForQuestion(int index, QWidget* parent) = 0;
    // Sends the answers; call submissionEnded() once the outcome is known, before showing it.
    virtual void submitAnswers(const QJsonArray& answerList) = 0;
    // Where "确定" of the back guard goes.
    virtual void leaveScreen() = 0;
    // The count reached 0: by default the alert "倒计时结束，点击确定提交答案", whose "确定"
    // calls timeOutConfirmed() (by default: submit).
    virtual void countdownDidEnd();
    virtual void timeOutConfirmed() { submit(); }

    // A new set of questions is held: the pages start anew from the first one, and the set can
    // be answered also after an earlier set's outcome (the count is not restarted).
    void questionsDidLoad();
    // One second off the count (never below 0); the seconds left. For a screen that counts its
    // own ticks (countTime()).
    int countDownOneSecond();
    // Builds the answer list and sends it once; the timer stops.
    void submit();
    // The answer's outcome is known: any alert still open over the screen is closed, so that
    // the outcome shown next is never dropped, and the set shown takes no further answer.
    void submissionEnded();
    // The screen sent nothing after all: the quiz goes on as before the tap.
    void submissionDeclined();
    // The count ran out: the timer stops, the quiz closes, open alerts close and
    // countdownDidEnd() follows. For a screen that counts its own ticks.
    void timeRanOut();
    // Whether the pages are made anew at every appearance (by default); a screen whose questions
    // come once keeps them, and what was chosen on them, across the camera and other screens.
    virtual bool startsAnewOnAppearance() const { return true; }
    // Closes the alerts open over the screen without running any of their buttons' actions.
    void closeOpenAlerts();
    void stopTimer();
    virtual void updateCountButton();
    // The screen's title while question `index` shows (by default "第1题", ...).
    virtual QString titleForPage(int index) const;
    // What the bar's right item shows around the count button (by default the button alone);
    // the returned view owns the button.
    virtual QWidget* countButtonView(UIButton* countButton);

private:
    enum class QuizState { Open, TimedOut, Answered };

    void clearPages();
    void pageChanged(int index);
    // The button and the pages as the state and a running submission allow.
    void applyQuizState();

    QPointer<UIPagedView> m_pagedView;
    UIButton* m_countButton = nullptr;
    QuizClock* m_clock = nullptr;
    int m_countdown = kCountdownSeconds;
    bool m_submitting = false;
    QuizState m_state = QuizState::Open;
    QList<SignQuizPage*> m_pages;
};
