/*
 * Shows one question as a table of tappable options under a header with the title and question
 * type. The table and header are built at the first show, so the question must be set by then.
 * Chosen rows live in one ordered list: taps change it and reload the table, cells draw their
 * state from it, and the answer is read from it by turning rows into option ids.
 */
#include "sign/AnswerQuestionView.h"

#include "foundation/ui/Palette.h"
#include "sign/SignQuestionCells.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UILabel.h"

#include <QStringList>

namespace {
constexpr int kTitleLeft = 18;
constexpr int kTitleTop = 8;
constexpr int kTitleRight = 18;
constexpr int kTypeGap = 5;
// Used both to measure the title and to draw it; the two must agree or the label's height won't
// fit its text.
constexpr double kTitleFont = 15;
} // namespace

AnswerQuestionView::AnswerQuestionView(QWidget* parent) : QWidget(parent) {}

// 375 gives 339. The floor of 1 keeps the width positive on pages of 36 or less, such as one not
// laid out yet.
int AnswerQuestionView::titleWidth(int pageWidth) { return qMax(1, pageWidth - kTitleLeft - kTitleRight); }

int AnswerQuestionView::headerHeightForTitle(const QString& title, int pageWidth)
{
    return UILabel::sizeOfText(title, UIFont::systemFontOfSize(kTitleFont), titleWidth(pageWidth)).height() + 3 + 40;
}

void AnswerQuestionView::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Later shows keep the table, and with it the student's choices.
    if (!m_tableView) {
        build();
    }
}

void AnswerQuestionView::build()
{
    const QString title = m_question.questionTitle.value_or(QString());
    // Takes the 3 + 40 back off to get the label's own height; the two sums must change together.
    const int titleHeight = headerHeightForTitle(title, width()) - 43;
    auto* header = new QWidget;
    header->resize(width(), titleHeight + 3 + 40);
    m_titleLabel = new UILabel(title, header);
    m_titleLabel->setFont(UIFont::systemFontOfSize(kTitleFont));
    m_titleLabel->setTextColor(Palette::textDark());
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setGeometry(kTitleLeft, kTitleTop, titleWidth(width()), titleHeight);
    m_typeLabel = new UILabel(isSingleChoice() ? QStringLiteral("单选") : QStringLiteral("不定项选择"), header);
    m_typeLabel->setFont(UIFont::systemFontOfSize(13));
    m_typeLabel->setTextColor(Palette::textLight());
    // Sizes the label to its text, so it has to follow setFont().
    m_typeLabel->adjustSize();
    m_typeLabel->move(kTitleLeft, kTitleTop + titleHeight + kTypeGap);

    // Choices made before the first show are dropped here.
    m_selectedArray.clear();
    m_tableView = new UITableView(UITableViewStyle::Grouped, this);
    m_tableView->setBackgroundColor(Palette::background());
    m_tableView->setEstimatedRowHeight(64);
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    // The type is read once here: both kinds share one identifier, so the registered class decides
    // which cell every row gets.
    if (isSingleChoice()) {
        m_tableView->registerClass<SingleChoiceQuestionCell>(kCellIdentifier);
    } else {
        m_tableView->registerClass<MultiChoiceQuestionCell>(kCellIdentifier);
    }
    m_tableView->setTableHeaderView(header);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setGeometry(rect());
    m_tableView->show();
}

void AnswerQuestionView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // A resize can come before the first show, when neither table nor labels exist.
    if (m_tableView) {
        m_tableView->setGeometry(rect());
        m_titleLabel->resize(titleWidth(width()), m_titleLabel->height());
        if (QWidget* header = m_tableView->tableHeaderView()) header->resize(width(), header->height());
    }
}

int AnswerQuestionView::numberOfRowsInSection(UITableView*, int) { return int(options().size()); }

UITableViewCell* AnswerQuestionView::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = static_cast<SignQuestionOptionCell*>(tableView->dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath));
    const QList<StdQuestionXuanXiangDetail> list = options();
    // Text and mark are set on every call because a reused cell still carries another row's.
    cell->optionContentLabel->setText(indexPath.row < list.size() ? list.at(indexPath.row).optionContent.value_or(QString())
                                                                   : QString());
    cell->changeStatus(m_selectedArray.contains(indexPath.row));
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    return cell;
}

double AnswerQuestionView::heightForRowAtIndexPath(UITableView*, const NSIndexPath&) { return UITableViewAutomaticDimension; }

void AnswerQuestionView::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    // Clears the table's own selection; the lasting mark comes from m_selectedArray.
    tableView->deselectRowAtIndexPath(indexPath, false);
    chooseOption(indexPath.row);
}

void AnswerQuestionView::chooseOption(int row)
{
    if (row < 0 || row >= options().size()) {
        return;
    }
    if (isSingleChoice()) {
        const bool wasChosen = m_selectedArray.contains(row);
        m_selectedArray.clear();
        if (!wasChosen) {
            m_selectedArray.append(row);
        }
    } else if (m_selectedArray.contains(row)) {
        // Multiple choice: taps on 2, 0, 2 give [2], [2, 0], [0]; a further tap on 2 gives [0, 2].
        m_selectedArray.removeAll(row);
    } else {
        m_selectedArray.append(row);
    }
    if (m_tableView) {
        m_tableView->reloadData();
    }
}

std::optional<AnswerBO> AnswerQuestionView::answer() const
{
    if (m_selectedArray.isEmpty()) {
        return std::nullopt;
    }
    const QList<StdQuestionXuanXiangDetail> list = options();
    QStringList ids;
    for (int row : m_selectedArray) {
        // An option the server sent without an id cannot be named in the answer.
        if (row < list.size() && list.at(row).optionId) {
            ids << QString::number(*list.at(row).optionId);
        }
    }
    AnswerBO bo;
    bo.questionId = m_question.questionId;
    bo.answer = ids.join(QLatin1Char(','));
    return bo;
}

std::optional<QString> AnswerQuestionView::quizAnswer() const
{
    const std::optional<AnswerBO> a = answer();
    // answer() yields an empty text when no chosen option has an id; here that counts as
    // unanswered.
    if (!a || !a->answer || a->answer->isEmpty()) {
        return std::nullopt;
    }
    return a->answer;
}

#include "moc_AnswerQuestionView.cpp"
