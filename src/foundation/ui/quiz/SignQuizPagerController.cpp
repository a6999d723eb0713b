/*
 * Runs a timed quiz: it makes question pages when the paged view asks for them, counts down with
 * the clock's ticks and hands the collected answers to the subclass. Taps on the last page and the
 * confirmed time-out alert both lead to submit(), and the subclass answers submitAnswers() with
 * submissionEnded() or submissionDeclined(). m_state and m_submitting together decide what the
 * user may still do; applyQuizState() brings the button and the pages in line after a change.
 * viewDidLoad() creates the paged view, clock and button, and several methods test for them
 * because they can run earlier.
 */
#include "foundation/ui/quiz/SignQuizPagerController.h"

#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/ui/quiz/QuizClock.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

#include <QJsonObject>

SignQuizPagerController::SignQuizPagerController(QObject* parent) : BaseViewController(parent) {}

SignQuizPagerController::~SignQuizPagerController()
{
    // The paged view may outlive this object and would then ask a destroyed data source for pages.
    // The QPointer is null when the view went first.
    if (m_pagedView) {
        m_pagedView->setDataSource(nullptr);
    }
}

void SignQuizPagerController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    ViewUtil::setBackgroundColor(view(), Qt::white);
    setTitle(titleForPage(0));
    navigationItem()->setLeftBarButtonItem(
        ViewUtil::getBackItemWithTitle(QStringLiteral("返回"), this, [this] { backButtonAboutSelfBarTheAnswerVC(); }));

    // The view of a screen in a navigation controller starts below the bar: the pages fill it.
    m_pagedView = new UIPagedView(view());
    m_pagedView->setUserScrollingEnabled(false);
    m_pagedView->setDataSource(this);
    connect(m_pagedView, &UIPagedView::currentPageChanged, this, [this](int index) { pageChanged(index); });

    m_countdown = kCountdownSeconds;
    m_clock = QuizClock::create(this);
    connect(m_clock, &QuizClock::tick, this, [this] { countTime(); });
    m_clock->start(kTickMs);

    m_countButton = new UIButton;
    m_countButton->resize(100, 40);
    m_countButton->setTitleFont(UIFont::systemFontOfSize(17));
    m_countButton->setContentHorizontalAlignment(Qt::AlignRight);
    // Right-aligned in its 100 points: an inset would push "下一题(59s)" past the bar's edge.
    m_countButton->setTitleColor(Qt::white);
    m_countButton->setTitleColor(Palette::barTitleOff(), UIControlState::Disabled);
    m_countButton->addTarget(this, [this] { nextQuestion(); });
    // Asks numberOfQuestions(), not the paged view: with 0 or 1 questions held so far the text
    // starts as "完成(60s)", with 2 or more as "下一题(60s)".
    m_countButton->setTitle(numberOfQuestions() < 2 ? QStringLiteral("完成(%1s)").arg(m_countdown)
                                                    : QStringLiteral("下一题(%1s)").arg(m_countdown));
    navigationItem()->setRightBarButtonItem(new UIBarButtonItem(countButtonView(m_countButton)));
    // The paged view was created without a geometry, so it is sized here instead of waiting for
    // the next layout pass.
    viewWillLayoutSubviews();
}

void SignQuizPagerController::viewWillLayoutSubviews()
{
    if (m_pagedView) {
        m_pagedView->setGeometry(0, 0, view()->width(), view()->height());
    }
}

void SignQuizPagerController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Only the pages go here; the paged view asks for new ones when questionsDidLoad() reloads it.
    if (startsAnewOnAppearance()) {
        clearPages();
    }
}

void SignQuizPagerController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    stopTimer();
}

void SignQuizPagerController::clearPages()
{
    for (SignQuizPage* page : std::as_const(m_pages)) {
        if (page) {
            QWidget* v = page->quizPageView();
            v->hide();
            // deleteLater() lets a handler of the page that is still running return first; hide()
            // takes the view off the screen until then.
            v->deleteLater();
        }
    }
    // Emptied at once, so that answerList() cannot reach a page whose view is waiting for
    // deletion.
    m_pages.clear();
}

QList<SignQuizPage*> SignQuizPagerController::pages() const { return m_pages; }

int SignQuizPagerController::currentIndex() const { return m_pagedView ? m_pagedView->currentPage() : 0; }

void SignQuizPagerController::questionsDidLoad()
{
    clearPages();
    // The outcome closed the set it answered: a fresh one is there to be answered.
    if (m_state == QuizState::Answered) {
        // TimedOut is left as it is: a set that arrives after the count ran out does not reopen
        // the quiz.
        m_state = QuizState::Open;
    }
    if (!m_pagedView) {
        return;
    }
    // Back on the first page: a move there is a page change (title and button follow); the
    // new set alone changes neither until the next tick.
    m_pagedView->scrollToPage(0, 0);
    m_pagedView->reloadData();
    applyQuizState();
}

int SignQuizPagerController::numberOfPagesInPagedView(UIPagedView*) { return qMax(0, numberOfQuestions()); }

QWidget* SignQuizPagerController::pagedViewPageAtIndex(UIPagedView* pagedView, int index, QWidget*)
{
    if (index < 0 || index >= numberOfQuestions()) {
        return nullptr;
    }
    // A page holds the answer chosen on it, so a page made once is handed out again; making a
    // second one would lose that choice.
    if (index < m_pages.size() && m_pages.at(index)) {
        return m_pages.at(index)->quizPageView();
    }
    SignQuizPage* page = makePageForQuestion(index, pagedView->contentView());
    if (!page) {
        return nullptr;
    }
    // Pages may be asked for out of order. If index 2 comes first, three nulls are added and slot
    // 2 is then filled; slots 0 and 1 stay null, which answerList() and clearPages() skip.
    while (m_pages.size() <= index) {
        m_pages << nullptr;
    }
    m_pages[index] = page;
    return page->quizPageView();
}

void SignQuizPagerController::updateCountButton()
{
    if (!m_countButton) {
        return;
    }
    // With 3 pages, index 2 is the last (3 == 2 + 1) and gets "完成"; index 1 gets "下一题".
    const bool last = m_pagedView && m_pagedView->numberOfPages() == currentIndex() + 1;
    m_countButton->setTitle(last ? QStringLiteral("完成(%1s)").arg(m_countdown)
                                 : QStringLiteral("下一题(%1s)").arg(m_countdown));
}

void SignQuizPagerController::pageChanged(int index)
{
    setTitle(titleForPage(index));
    updateCountButton();
}

QWidget* SignQuizPagerController::countButtonView(UIButton* countButton) { return countButton; }

QString SignQuizPagerController::titleForPage(int index) const { return QStringLiteral("第%1题").arg(index + 1); }

void SignQuizPagerController::countTime()
{
    // The 60th tick takes the count from 1 to 0 and still shows "0s"; the tick after it finds 0
    // and ends the time.
    if (m_countdown >= 1) {
        countDownOneSecond();
        updateCountButton();
        return;
    }
    timeRanOut();
}

int SignQuizPagerController::countDownOneSecond()
{
    // Screens with their own countTime() may call this at 0, so the floor is kept here too.
    if (m_countdown > 0) --m_countdown;
    return m_countdown;
}

// The order matters: the quiz closes first, then open alerts go, and countdownDidEnd() comes last,
// because closing alerts after it would take away the alert it presents.
void SignQuizPagerController::timeRanOut()
{
    stopTimer();
    if (m_state == QuizState::Open) {
        m_state = QuizState::TimedOut;
    }
    applyQuizState();
    // The time-out takes effect whatever else is open.
    closeOpenAlerts();
    countdownDidEnd();
}

void SignQuizPagerController::applyQuizState()
{
    const bool open = m_state == QuizState::Open;
    if (m_countButton) {
        // The button needs both conditions: a declined submission after a time-out clears
        // m_submitting, yet the button stays disabled because the state is not Open.
        m_countButton->setEnabled(open && !m_submitting);
    }
    if (m_pagedView) {
        // A closed quiz shows its pages but takes no choice on them.
        m_pagedView->contentView()->setEnabled(open);
    }
}

void SignQuizPagerController::closeOpenAlerts()
{
    // One alert is open at a time; dismissing it takes anything it presents along.
    if (qobject_cast<UIAlertController*>(presentedViewController())) {
        dismissViewControllerAnimated(false);
    }
}

void SignQuizPagerController::countdownDidEnd()
{
    // The alert's action runs later, when this controller may be gone; the QPointer turns it into
    // a no-op then.
    QPointer<SignQuizPagerController> self(this);
    auto* alert = UIAlertController::alertControllerWithTitle(QStringLiteral("提示"), QStringLiteral("倒计时结束，点击确定提交答案"),
                                                              UIAlertControllerStyle::Alert);
    alert->addAction(UIAlertAction::actionWithTitle(QStringLiteral("确定"), UIAlertActionStyle::Default,
                                                    [self](UIAlertAction*) {
                                                        if (self) {
                                                            self->timeOutConfirmed();
                                                        }
                                                    }));
    presentViewController(alert, true);
}

void SignQuizPagerController::nextQuestion()
{
    if (!acceptsAnswers()) {
        return;
    }
    const int count = m_pagedView ? m_pagedView->numberOfPages() : 0;
    // With 3 pages, a tap at index 0 or 1 scrolls on; at index 2 it falls through to submit().
    if (count > 0 && currentIndex() < count - 1) {
        m_pagedView->scrollToPage(currentIndex() + 1, kPageScrollSeconds);
        return;
    }
    submit();
}

void SignQuizPagerController::submit()
{
    // After an outcome nothing more goes; after a time-out only the time-out's own submission.
    if (m_submitting || m_state == QuizState::Answered) {
        return;
    }
    // Set before submitAnswers(), which may call submissionDeclined() before it returns; setting
    // it afterwards would leave the button disabled for good.
    m_submitting = true;
    applyQuizState();
    const QJsonArray answers = answerList();
    stopTimer();
    submitAnswers(answers);
}

void SignQuizPagerController::submissionEnded()
{
    closeOpenAlerts();
    m_submitting = false;
    m_state = QuizState::Answered;
    applyQuizState();
}

void SignQuizPagerController::submissionDeclined()
{
    m_submitting = false;
    applyQuizState();
}

QJsonArray SignQuizPagerController::answerList() const
{
    QJsonArray list;
    for (SignQuizPage* page : m_pages) {
        if (!page) {
            continue;
        }
        const std::optional<qint64> id = page->quizQuestionId();
        if (!id) {
            continue;   // nothing to answer for a question without an id
        }
        // The JSON number is built from a double, which is exact for ids up to 2^53. Question 7
        // with options 1 and 3 chosen gives {"questionId":7,"answer":"1,3"}; without a choice the
        // entry has only the id.
        QJsonObject entry{{QStringLiteral("questionId"), double(*id)}};
        if (const std::optional<QString> answer = page->quizAnswer()) {
            entry.insert(QStringLiteral("answer"), *answer);
        }
        list.append(entry);
    }
    return list;
}

void SignQuizPagerController::backButtonAboutSelfBarTheAnswerVC()
{
    // Indexes 0 to 2 ask before leaving; from the fourth page on the back item does nothing.
    if (currentIndex() > 2) {
        return;
    }
    QPointer<SignQuizPagerController> self(this);
    AlertUtil::alertWithCancel(QStringLiteral("返回将放弃签到"), this, [self] {
        if (self) {
            self->leaveScreen();
        }
    });
}

void SignQuizPagerController::stopTimer()
{
    if (m_clock) {
        m_clock->stop();
    }
}

#include "moc_SignQuizPagerController.cpp"
