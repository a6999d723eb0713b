#include "activity/StuActivityAskQuestonViewController.h"

#include "foundation/ui/Palette.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "sign/AnswerQuestionView.h"
#include "sign/SignQuestionCells.h"

namespace {
// The question page with the plain option rows: the kit's page (title, type, choosing, the
// answer) whose rows are StuSignAboutAnswerVCCell.
class AskQuestionPage : public AnswerQuestionView {
public:
    using AnswerQuestionView::AnswerQuestionView;

    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override
    {
        // The kit's page builds its table with its own rows; these are registered on first use
        // (the table asks for rows while it is being built).
        if (!m_registered) {
            tableView->registerClass<StuSignAboutAnswerVCCell>(StuSignAboutAnswerVCCell::kReuseIdentifier);
            tableView->setBackgroundColor(Palette::panelSeparator());
            m_registered = true;
        }
        auto* cell = static_cast<StuSignAboutAnswerVCCell*>(
            tableView->dequeueReusableCellWithIdentifier(StuSignAboutAnswerVCCell::kReuseIdentifier, indexPath));
        const QList<StdQuestionXuanXiangDetail> list = question().optionList.value_or(QList<StdQuestionXuanXiangDetail>());
        const StdQuestionXuanXiangDetail option = indexPath.row < list.size() ? list.at(indexPath.row) : StdQuestionXuanXiangDetail();
        const bool chosen = selectedArray().contains(indexPath.row);
        cell->theQuestionText->setText(option.optionContent.value_or(QString()));
        cell->optionId = option.optionId;
        cell->clickState = chosen ? QStringLiteral("YES") : QStringLiteral("NO");
        cell->answerImgv->setImage(
            UIImage::imageNamed(chosen ? QStringLiteral("answer_shiquan") : QStringLiteral("answer_kongquan")));
        cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
        return cell;
    }

private:
    bool m_registered = false;
};
} // namespace

StuActivityAskQuestonViewController::StuActivityAskQuestonViewController(QObject* parent)
    : StdActivitySignAnswerController(parent)
{
}

SignQuizPage* StuActivityAskQuestonViewController::makePageForQuestion(int index, QWidget* parent)
{
    auto* page = new AskQuestionPage(parent);
    page->setQuestion(questionArray().at(index));
    return page;
}

#include "moc_StuActivityAskQuestonViewController.cpp"
