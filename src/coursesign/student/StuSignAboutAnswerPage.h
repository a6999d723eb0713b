#pragma once
// One question of the older answering screens as one table section: the header holds the
// question's title and "单选" (type 1) or "多选" (any other type), the rows are the options
// (44 points each, with the empty or full mark), and the footer is 160 points high with the
// sign window's end "截止时间%@" when the screen has one.
//
// A single-choice question keeps the option tapped last; a multiple-choice question toggles
// the tapped option. The answer is the chosen options' ids joined by "," in the order they
// were chosen (options without an id are left out). A locked page takes no more choices.
#include "sign/StdQuestionModels.h"
#include "foundation/ui/quiz/SignQuizPage.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UITableView.h"

#include <QList>
#include <QWidget>
#include <optional>

class StuSignAboutAnswerPage : public QWidget,
                               public UITableViewDataSource,
                               public UITableViewDelegate,
                               public SignQuizPage {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 44;
    static constexpr int kFooterHeight = 160;

    StuSignAboutAnswerPage(const StdQuestionTopicList& question, const std::optional<QString>& footerText,
                           QWidget* parent = nullptr);

    const StdQuestionTopicList& question() const { return m_question; }
    bool isSingleChoice() const { return m_question.questionType.value_or(0) == 1; }
    UITableView* tableView() const { return m_tableView; }
    // Row indexes of the chosen options, in the order chosen.
    const QList<int>& chosenRows() const { return m_chosenRows; }
    void chooseOption(int row);
    void setLocked(bool locked) { m_locked = locked; }
    bool isLocked() const { return m_locked; }

    // The header's height on a page `pageWidth` wide: the height the title label (system 15,
    // 15 points in from both sides) gives the title, plus 46.
    static int headerHeightForTitle(const QString& title, int pageWidth = UIMetrics::kScreenWidth);

    // SignQuizPage
    QWidget* quizPageView() override { return this; }
    std::optional<qint64> quizQuestionId() const override { return m_question.questionId; }
    std::optional<QString> quizAnswer() const override;

    // Table
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override { return kRowHeight; }
    double heightForHeaderInSection(UITableView*, int) override;
    double heightForFooterInSection(UITableView*, int) override { return kFooterHeight; }
    QWidget* viewForHeaderInSection(UITableView* tableView, int section) override;
    QWidget* viewForFooterInSection(UITableView* tableView, int section) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    static int titleWidth(int pageWidth);
    int pageWidth() const;
    QList<StdQuestionXuanXiangDetail> options() const
    {
        return m_question.optionList.value_or(QList<StdQuestionXuanXiangDetail>());
    }

    StdQuestionTopicList m_question;
    std::optional<QString> m_footerText;
    QList<int> m_chosenRows;
    bool m_locked = false;
    UITableView* m_tableView = nullptr;
};
