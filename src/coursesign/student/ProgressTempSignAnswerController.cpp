/*
 * Runs two practice sign quizzes on fixed questions, using the same pager as its base class. The
 * first drops the answers and goes on to a face photo, whose upload result decides what is shown
 * before the student returns to the place step. The second, derived from it, replaces questions
 * and submission: it insists on an answer for each page and then shows them all in an alert. Each
 * submission reports back to the pager through submissionEnded or submissionDeclined.
 */
#include "coursesign/student/ProgressTempSignAnswerController.h"

#include "sign/AnswerQuestionView.h"
#include "sign/SignChoiceAlert.h"
#include "sign/SignInSearchByStudnetHttpTool.h"
#include "sign/SignUploadOutcome.h"
#include "foundation/media/FacePhotoStore.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenSave.h"
#include "foundation/ui/quiz/FacePhotoFlow.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "session/service/WholeUserInfoService.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

namespace {

// A question as its dictionary reads: id, type, title and the options with ids from 1.
StdQuestionTopicList trialQuestion(qint64 id, qint64 type, const QString& title, const QStringList& options)
{
    QJsonArray list;
    for (int i = 0; i < options.size(); ++i) {
        // Ids follow the list position, so "偏瘦", at index 1 of the first question, gets optionId
        // 2. Reordering the options therefore changes which id stands for which text.
        list.append(QJsonObject{{QStringLiteral("optionId"), i + 1},
                                {QStringLiteral("optionContent"), options.at(i)},
                                {QStringLiteral("questionId"), id}});
    }
    const QJsonObject dict{{QStringLiteral("questionId"), id},
                           {QStringLiteral("questionType"), type},
                           {QStringLiteral("questionTitle"), title},
                           {QStringLiteral("optionList"), list}};
    // If the dictionary cannot be read, an empty question takes its place, so the number of
    // questions stays the same.
    return StdQuestionTopicList::fromJsonObject(dict).value_or(StdQuestionTopicList());
}

} // namespace

QList<StdQuestionTopicList> ProgressTempSignAnswerController::builtInQuestions()
{
    return {
        trialQuestion(1, 1, QStringLiteral("1、您认为您的体型属于"),
                      {QStringLiteral("很瘦"), QStringLiteral("偏瘦"), QStringLiteral("很胖或偏胖"), QStringLiteral("正常")}),
        trialQuestion(2, 1, QStringLiteral("2、您的血型？"),
                      {QStringLiteral("A型"), QStringLiteral("B型"), QStringLiteral("AB型"), QStringLiteral("O型")}),
        trialQuestion(3, 2, QStringLiteral("3、您喜欢什么水果？"),
                      {QStringLiteral("香蕉"), QStringLiteral("苹果"), QStringLiteral("橘子"), QStringLiteral("芒果"),
                       QStringLiteral("葡萄"), QStringLiteral("草莓"), QStringLiteral("榴莲")}),
    };
}

// Delegates to the constructor that takes a question list, which the simulated quiz also uses. The
// list is built before the base class exists, so builtInQuestions must not depend on the object.
ProgressTempSignAnswerController::ProgressTempSignAnswerController(QObject* parent)
    : ProgressTempSignAnswerController(builtInQuestions(), parent)
{
}

ProgressTempSignAnswerController::ProgressTempSignAnswerController(const QList<StdQuestionTopicList>& questions,
                                                                   QObject* parent)
    : SignQuizPagerController(parent), m_questionArray(questions)
{
}

void ProgressTempSignAnswerController::viewDidLoad()
{
    SignQuizPagerController::viewDidLoad();
    // The photo flow and its callbacks are set up before the questions are announced, so that they
    // are in place by the time a submission offers the photo.
    m_face = new FacePhotoFlow(this, FacePhotoStore::kSignFaceFileName);
    // The callbacks hold a guarded pointer, which becomes null when the controller is destroyed; a
    // late photo or leave event is then ignored.
    QPointer<ProgressTempSignAnswerController> self(this);
    m_face->onLeave = [self] {
        if (self) self->backToRoot();
    };
    m_face->onPhotoReady = [self](const QByteArray& data) {
        if (self) self->updateFaceThePeople(data);
    };
    // The built-in questions are there from the start, once.
    questionsDidLoad();
}

SignQuizPage* ProgressTempSignAnswerController::makePageForQuestion(int index, QWidget* parent)
{
    auto* page = new AnswerQuestionView(parent);
    // The index is not checked here, so it has to lie within m_questionArray.
    page->setQuestion(m_questionArray.at(index));
    return page;
}

void ProgressTempSignAnswerController::submitAnswers(const QJsonArray&)
{
    // The trial's answers are read and dropped: whatever was chosen, the photo is asked for.
    submissionEnded();
    QPointer<ProgressTempSignAnswerController> self(this);
    // The first choice starts the photo flow, which later ends in onPhotoReady or onLeave; the
    // second returns to the root screen without a photo.
    SignChoiceAlert::ask(
        this, QStringLiteral("答题错误是否进行人脸识别"), [self] { self->m_face->offer(); }, [self] { self->backToRoot(); });
}

void ProgressTempSignAnswerController::updateFaceThePeople(const QByteArray& data)
{
    // The upload's outcome is told once the screen is seen (a screen pushed over it meanwhile).
    const ScreenSave save(this);
    QPointer<ProgressTempSignAnswerController> self(this);
    // Success and failure share this one ending. If the screen is gone, nothing happens; otherwise
    // the photo flow is told first that the upload is over, and the result is then shown through
    // the ScreenSave. Either result is given the way back to the place step as its follow-up.
    auto ended = [self, save](bool ok) {
        if (!self) return;
        self->m_face->uploadEnded();
        save.finish([self, ok] {
            SignUploadOutcome::show(self, ok, SignUploadOutcome::ConfirmOnly, [self] { self->backToPlaceStep(); });
        });
    };
    SignInSearchByStudnetHttpTool::uploadTestFacePPServerWithUserId(
        WholeUserInfoService::getInstance().curUserId(), data, [ended](const QJsonValue&) { ended(true); },
        [ended](qint64, const QString&) { ended(false); });
}

void ProgressTempSignAnswerController::backToPlaceStep()
{
    // Goes back one screen, unlike backToRoot, which clears the stack down to its first screen.
    popIfOnTop();
}

void ProgressTempSignAnswerController::backToRoot()
{
    popToRootIfOnTop();
}

// ---- the simulated quiz ----

QList<StdQuestionTopicList> SimulateSignAnswerController::sampleQuestions()
{
    const QStringList high{QStringLiteral("high"), QStringLiteral("真high"), QStringLiteral("真真high")};
    return {
        trialQuestion(1, 1, QStringLiteral("party1 帅不帅"), {QStringLiteral("帅"), QStringLiteral("真帅"), QStringLiteral("真真帅")}),
        trialQuestion(2, 2,
                      QStringLiteral("part ddddddddddddfhdgfhdhgfdhgfdhgfdfghdfghdfghdfhgdfgdhgfdhgfdghfghfdhigh不high"), high),
        trialQuestion(3, 1, QStringLiteral("party2 high不high"), high),
    };
}

SimulateSignAnswerController::SimulateSignAnswerController(QObject* parent)
    : ProgressTempSignAnswerController(sampleQuestions(), parent)
{
}

void SimulateSignAnswerController::viewDidLoad()
{
    // The base class runs first, so the two bar settings below are the last ones made and are not
    // overwritten by it.
    ProgressTempSignAnswerController::viewDidLoad();
    // The bar's own back item.
    navigationItem()->setLeftBarButtonItem(nullptr);
    navigationItem()->setHidesBackButton(false);
}

void SimulateSignAnswerController::submitAnswers(const QJsonArray&)
{
    QStringList answers;
    // Walks the pages in order and stops at the first one without an answer. With pages 1 and 3
    // answered and page 2 not, the alert reads "第2题未回答" and no summary is shown.
    const QList<SignQuizPage*> made = pages();
    for (int i = 0; i < made.size(); ++i) {
        // A page that does not exist counts as unanswered, so past this test made.at(i) can be
        // used without another null check.
        const std::optional<QString> answer = made.at(i) ? made.at(i)->quizAnswer() : std::nullopt;
        if (!answer) {
            // Nothing was sent: the unanswered page can still be answered.
            submissionDeclined();
            AlertUtil::alert(QStringLiteral("第%1题未回答").arg(i + 1), this);
            return;
        }
        // If question 1 reports the answer "2", the entry is "1:2"; entries are later joined with
        // "; ". The id is filled in before the answer, so a percent sign in the answer is not
        // taken for a placeholder.
        answers << QStringLiteral("%1:%2").arg(made.at(i)->quizQuestionId().value_or(0)).arg(*answer);
    }
    // Reached only when no page lacked an answer, so each run reports either declined or ended,
    // not both.
    submissionEnded();
    AlertUtil::alert(QStringLiteral("完成答题:%1").arg(answers.join(QStringLiteral("; "))), this);
}

#include "moc_ProgressTempSignAnswerController.cpp"
