/*
 * Shows one question as a single table section and turns taps on its options into an answer
 * string. The page is both data source and delegate of its table, so the table asks it for header,
 * rows and footer, and a tap returns through didSelectRowAtIndexPath to chooseOption. That method
 * changes m_chosenRows and reloads the table. The marks drawn in cellForRowAtIndexPath and the ids
 * joined in quizAnswer both come from that one list.
 */
#include "coursesign/student/StuSignAboutAnswerPage.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "sign/SignQuestionCells.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

#include <QStringList>

namespace {
constexpr int kTitleSide = 15;
constexpr int kTypeGap = 5;
constexpr int kTypeHeight = 21;
constexpr double kTitleFont = 15;
} // namespace

StuSignAboutAnswerPage::StuSignAboutAnswerPage(const StdQuestionTopicList& question,
                                               const std::optional<QString>& footerText, QWidget* parent)
    : QWidget(parent), m_question(question), m_footerText(footerText)
{
    m_tableView = new UITableView(UITableViewStyle::Plain, this);
    m_tableView->setBackgroundColor(Qt::white);
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    // The identifier must match the one cellForRowAtIndexPath dequeues with, and the class has to
    // be registered before the first row is asked for.
    m_tableView->registerClass<StuSignAboutAnswerVCCell>(StuSignAboutAnswerVCCell::kReuseIdentifier);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setGeometry(rect());
    m_tableView->show();
}

// A page 320 wide gives 290. A page narrower than both margins gives 1, so the title is not
// measured at a zero or negative width.
int StuSignAboutAnswerPage::titleWidth(int pageWidth) { return qMax(1, pageWidth - 2 * kTitleSide); }

// The 46 is 10 above the title, 5 between title and type, 21 for the type label and 10 below it. A
// title 18 high gives 64.
int StuSignAboutAnswerPage::headerHeightForTitle(const QString& title, int pageWidth)
{
    return UILabel::sizeOfText(title, UIFont::systemFontOfSize(kTitleFont), titleWidth(pageWidth)).height() + 46;
}

// With no width yet, the screen width stands in, so the header can still be measured.
int StuSignAboutAnswerPage::pageWidth() const { return width() > 0 ? width() : UIMetrics::kScreenWidth; }

void StuSignAboutAnswerPage::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    m_tableView->setGeometry(rect());
}

int StuSignAboutAnswerPage::numberOfRowsInSection(UITableView*, int) { return int(options().size()); }

UITableViewCell* StuSignAboutAnswerPage::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<StuSignAboutAnswerVCCell>(StuSignAboutAnswerVCCell::kReuseIdentifier,
                                                                          indexPath);
    // Cells are reused, so each field is written on each pass, including the empty text and
    // missing id for a row outside the options. Otherwise an earlier row's values would remain.
    const QList<StdQuestionXuanXiangDetail> list = options();
    const bool inRange = indexPath.row >= 0 && indexPath.row < list.size();
    const bool chosen = m_chosenRows.contains(indexPath.row);
    cell->theQuestionText->setText(inRange ? list.at(indexPath.row).optionContent.value_or(QString()) : QString());
    cell->optionId = inRange ? list.at(indexPath.row).optionId : std::nullopt;
    cell->clickState = chosen ? QStringLiteral("YES") : QStringLiteral("NO");
    cell->answerImgv->setImage(
        UIImage::imageNamed(chosen ? QStringLiteral("answer_shiquan") : QStringLiteral("answer_kongquan")));
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    return cell;
}

double StuSignAboutAnswerPage::heightForHeaderInSection(UITableView*, int)
{
    return headerHeightForTitle(m_question.questionTitle.value_or(QString()), pageWidth());
}

QWidget* StuSignAboutAnswerPage::viewForHeaderInSection(UITableView*, int)
{
    const QString title = m_question.questionTitle.value_or(QString());
    const int w = pageWidth();
    const int height = headerHeightForTitle(title, w);
    QWidget* header = ViewUtil::panel(nullptr, Qt::white);
    header->resize(w, height);
    auto* titleLabel = new UILabel(title, header);
    titleLabel->setFont(UIFont::systemFontOfSize(kTitleFont));
    titleLabel->setTextColor(Palette::textDark());
    titleLabel->setNumberOfLines(0);
    // Takes off the same 46 that headerHeightForTitle added; the two must change together or the
    // type label is misplaced.
    const int titleHeight = height - 46;
    titleLabel->setGeometry(kTitleSide, 10, titleWidth(w), titleHeight);
    auto* typeLabel = new UILabel(isSingleChoice() ? QStringLiteral("单选") : QStringLiteral("多选"), header);
    typeLabel->setFont(UIFont::systemFontOfSize(15));
    typeLabel->setTextColor(Palette::textLight());
    typeLabel->setGeometry(kTitleSide, 10 + titleHeight + kTypeGap, qMax(1, w - 2 * kTitleSide), kTypeHeight);
    return header;
}

QWidget* StuSignAboutAnswerPage::viewForFooterInSection(UITableView*, int)
{
    const int w = pageWidth();
    QWidget* footer = ViewUtil::panel(nullptr, Qt::white);
    footer->resize(w, kFooterHeight);
    if (m_footerText) {
        auto* label = new UILabel(QStringLiteral("截止时间%1").arg(*m_footerText), footer);
        label->setFont(UIFont::systemFontOfSize(13));
        label->setTextColor(Palette::footnote());
        label->setTextAlignment(Qt::AlignCenter);
        label->setGeometry(0, 18, w, 21);
    }
    return footer;
}

void StuSignAboutAnswerPage::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    chooseOption(indexPath.row);
}

void StuSignAboutAnswerPage::chooseOption(int row)
{
    // Rejecting negative rows here is what lets quizAnswer check only the upper bound.
    if (m_locked || row < 0 || row >= options().size()) {
        return;
    }
    if (isSingleChoice()) {
        // The option tapped last is the answer, also when it is tapped again.
        m_chosenRows = {row};
    } else if (m_chosenRows.contains(row)) {
        m_chosenRows.removeAll(row);
    } else {
        // Appending keeps the order of choice: tapping rows 2, 0 and 2 again leaves {0}, and one
        // more tap on 2 gives {0, 2}.
        m_chosenRows.append(row);
    }
    m_tableView->reloadData();
}

std::optional<QString> StuSignAboutAnswerPage::quizAnswer() const
{
    const QList<StdQuestionXuanXiangDetail> list = options();
    QStringList ids;
    // With option ids 11, 12, 13 and rows chosen as 2 then 0, the result is "13,11".
    for (int row : m_chosenRows) {
        if (row < list.size() && list.at(row).optionId) {
            ids << QString::number(*list.at(row).optionId);
        }
    }
    // Nothing chosen, or no chosen option with an id, gives no value rather than an empty string.
    if (ids.isEmpty()) {
        return std::nullopt;
    }
    return ids.join(QLatin1Char(','));
}

#include "moc_StuSignAboutAnswerPage.cpp"
