#pragma once
// The quiz page: one question with its options in a table. The host makes a page per
// question, sets `question` before the page is first shown, and reads `answer()` at the end.
// The page builds itself once, when first shown: a header with the title (system 15, as high
// as its label's lines at the page's width less 36) and the type line ("单选" for questionType 1,
// "不定项选择" for anything else), then the option rows. Single choice: a tap on the chosen
// option clears it, a tap on another moves the choice. Multiple choice: a tap toggles, and an
// option chosen again goes to the end.
//
//   auto* page = new AnswerQuestionView(parent);
//   page->setQuestion(question);
//   ...
//   if (std::optional<AnswerBO> a = page->answer()) send(*a->questionId, *a->answer);
// It is also the page of the timed question screens (SignQuizPage).
#include "sign/StdQuestionModels.h"
#include "foundation/ui/quiz/SignQuizPage.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UITableView.h"

#include <QList>
#include <QWidget>
#include <optional>

class UILabel;

class AnswerQuestionView : public QWidget,
                           public UITableViewDataSource,
                           public UITableViewDelegate,
                           public SignQuizPage {
    Q_OBJECT
public:
    static inline const QString kCellIdentifier = QStringLiteral("Cell");

    explicit AnswerQuestionView(QWidget* parent = nullptr);

    const StdQuestionTopicList& question() const { return m_question; }
    void setQuestion(const StdQuestionTopicList& question) { m_question = question; }
    // Row indexes of the chosen options, in the order chosen.
    const QList<int>& selectedArray() const { return m_selectedArray; }
    UITableView* tableView() const { return m_tableView; }
    bool isSingleChoice() const { return m_question.questionType.value_or(0) == 1; }

    // Nothing when no option is chosen; else the question's id and the chosen option ids joined
    // by "," in the order chosen (an option without an id is left out).
    std::optional<AnswerBO> answer() const;
    // The student taps option `row`.
    void chooseOption(int row);

    // The header's height for a title on a page `pageWidth` wide: the height the title label
    // (system 15, 18 points in from both sides) gives the title, plus 3 and 40.
    static int headerHeightForTitle(const QString& title, int pageWidth = UIMetrics::kScreenWidth);

    // SignQuizPage
    QWidget* quizPageView() override { return this; }
    std::optional<qint64> quizQuestionId() const override { return m_question.questionId; }
    std::optional<QString> quizAnswer() const override;

    // Table
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView*, int) override { return 0.0001; }
    double heightForFooterInSection(UITableView*, int) override { return 0.0001; }
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void build();
    static int titleWidth(int pageWidth);
    QList<StdQuestionXuanXiangDetail> options() const { return m_question.optionList.value_or(QList<StdQuestionXuanXiangDetail>()); }

    StdQuestionTopicList m_question;
    QList<int> m_selectedArray;
    UITableView* m_tableView = nullptr;
    UILabel* m_titleLabel = nullptr;
    UILabel* m_typeLabel = nullptr;
};
