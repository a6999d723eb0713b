/*
 * Draws the approval steps of a leave request as a timeline, using a table nested inside one cell:
 * a heading row, then a row for each note. setArrRole turns the JSON notes into steps, and the
 * data source methods hand each step to its row, first its content and then whether another step
 * precedes it. The nested table does not scroll, so the outer cell has to be high enough for all
 * rows, which heightForSteps works out from fixed row heights. setArrRole changes only the data;
 * loadMyTableOnCell is what reloads the nested table.
 */
#include "leave/StudentTheWorkApproveTableViewCell.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "leave/LeaveDisplay.h"
#include "leave/LeaveResources.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {
const QString kHeadingRow = QStringLiteral("StudentTheCheckLeavePageTheStateTableViewCell");
const QString kStepRow = QStringLiteral("StuApproveStateOneTableViewCell");
// The line and the texts are placed from these two values: the dot covers x 20 to 36, the 2-pixel
// line starts at 27 so that it is centered on 28, and the texts start at 51.
constexpr int kDotSize = 16;
constexpr int kDotX = 20;
} // namespace

// ---- heading

StudentTheCheckLeavePageTheStateTableViewCell::StudentTheCheckLeavePageTheStateTableViewCell(
    UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    // Shows as a one-pixel divider under the heading, whose white panel is laid out one pixel
    // shorter than the row.
    setBackgroundColor(Palette::panelSeparator());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_backView = ViewUtil::panel(contentView(), Qt::white);
    m_cellTextL = new UILabel(QStringLiteral("审批状态"), m_backView);
    m_cellTextL->setFont(UIFont::systemFontOfSize(15));
    m_cellTextL->setTextColor(Palette::textDark());
}

void StudentTheCheckLeavePageTheStateTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    m_backView->setGeometry(0, 0, contentView()->width(), contentView()->height() - 1);
    m_cellTextL->setGeometry(15, 0, m_backView->width() - 30, m_backView->height());
}

// ---- one step

StuApproveStateOneTableViewCell::StuApproveStateOneTableViewCell(UITableViewCellStyle style,
                                                                 const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    LeaveResources::ensureLoaded();
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    // Qt passes mouse events by this widget and its children as if they were not there, so a step
    // row takes no taps.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Created before the dot because Qt stacks later siblings on top; in the other order the line
    // would cross the dot.
    m_shuView = ViewUtil::panel(contentView(), Palette::panelSeparator());
    m_hengView = ViewUtil::panel(contentView(), Palette::panelSeparator());
    m_grayImagv = new UIImageView(UIImage::imageNamed(LeaveResources::kGrayDot), contentView());
    m_grayImagv->hide();   // fully transparent: never drawn
    m_greenImgv = new UIImageView(contentView());
    m_greenImgv->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_textContentL = new UILabel(contentView());
    m_textContentL->setFont(UIFont::systemFontOfSize(15));
    m_textContentL->setTextColor(Palette::textLight());
    m_textContentL->setNumberOfLines(2);
    m_timeL = new UILabel(contentView());
    m_timeL->setFont(UIFont::systemFontOfSize(13));
    m_timeL->setTextColor(Palette::textLight());
}

void StuApproveStateOneTableViewCell::setStep(const StudentAskFlowNoteDetail& step)
{
    // Despite its name, m_greenImgv shows both states: the gray dot for a waiting step and the
    // green one otherwise. m_grayImagv stays hidden.
    m_dotName = LeaveDisplay::stepIsWaiting(step) ? LeaveResources::kGrayDot : LeaveResources::kGreenDot;
    m_greenImgv->setImage(UIImage::imageNamed(m_dotName));
    m_textContentL->setText(LeaveDisplay::stepText(step));
    m_timeL->setText(LeaveDisplay::stepTimeText(step.dealTime));
}

void StuApproveStateOneTableViewCell::setFollowsAStep(bool follows)
{
    m_followsAStep = follows;
    // The flag changes where the line starts but not the cell's size, so no resize would trigger a
    // new layout. Without this call a reused row could keep the line of its former position.
    layoutSubviews();
}

void StuApproveStateOneTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_greenImgv->setGeometry(kDotX, 14, kDotSize, kDotSize);
    m_grayImagv->setGeometry(m_greenImgv->geometry());
    // The line runs behind the dot: from the row's top (or, for the first step, from the dot)
    // down to the row's bottom, where the next step's line goes on.
    const int lineTop = m_followsAStep ? 0 : 14 + kDotSize;
    // In a row 80 high the first step's line starts at 30 and is 50 long, while a later step's
    // runs the full 80. qMax matters while the cell has no height yet: 0 - 30 would give a
    // negative length.
    m_shuView->setGeometry(kDotX + kDotSize / 2 - 1, lineTop, 2, qMax(0, h - lineTop));
    const int textX = kDotX + kDotSize + 15;
    // The text box holds up to two lines and ends at 54, and the time starts at 58, so a long step
    // text does not run into it.
    m_textContentL->setGeometry(textX, 10, w - textX - 15, 44);
    m_timeL->setGeometry(textX, 58, w - textX - 15, 20);
    m_hengView->setGeometry(textX, h - 1, w - textX, 1);
}

// ---- the timeline

StudentTheWorkApproveTableViewCell::StudentTheWorkApproveTableViewCell(UITableViewCellStyle style,
                                                                       const QString& reuseIdentifier,
                                                                       QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    setBackgroundColor(Palette::panelSeparator());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_myTableView = new UITableView(UITableViewStyle::Plain, contentView());
    // Needs m_myTableView to exist already. At this point there are no steps, so the table starts
    // with its heading alone.
    loadMyTableOnCell();
}

void StudentTheWorkApproveTableViewCell::setArrRole(const QJsonArray& notes)
{
    // A cell can be given notes more than once, so the earlier steps are dropped first instead of
    // being added to.
    m_arrDataRole.clear();
    for (const QJsonValue& note : notes) {
        // A note that is not an object still takes its place as an empty step.
        m_arrDataRole.append(StudentAskFlowNoteDetail::fromJsonObject(note.toObject()).value_or(StudentAskFlowNoteDetail()));
    }
}

double StudentTheWorkApproveTableViewCell::heightForSteps(int steps)
{
    // Three steps take three step heights plus one heading, and no steps take the heading alone.
    // The constants must be those that heightForRowAtIndexPath returns, or the last rows would be
    // cut off or leave a gap.
    return StuApproveStateOneTableViewCell::kHeight * steps + StudentTheCheckLeavePageTheStateTableViewCell::kHeight;
}

void StudentTheWorkApproveTableViewCell::loadMyTableOnCell()
{
    m_myTableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_myTableView->setBackgroundColor(Qt::transparent);
    m_myTableView->setScrollEnabled(false);
    m_myTableView->setBounces(false);
    // Both classes are registered before the data source is set and the table reloaded, since
    // cells are dequeued by these identifiers.
    m_myTableView->registerClass<StudentTheCheckLeavePageTheStateTableViewCell>(kHeadingRow);
    m_myTableView->registerClass<StuApproveStateOneTableViewCell>(kStepRow);
    m_myTableView->setDataSource(this);
    m_myTableView->setDelegate(this);
    m_myTableView->reloadData();
}

void StudentTheWorkApproveTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    // The height is rounded up, as cutting off a fraction could clip the bottom of the last row:
    // 220.4 becomes 221.
    m_myTableView->setGeometry(10, 5, contentView()->width() - 20, int(std::ceil(heighTheTab())));
}

int StudentTheWorkApproveTableViewCell::numberOfRowsInSection(UITableView*, int)
{
    // The extra row is the heading, so it is there even without any steps: 3 steps make 4 rows.
    return int(m_arrDataRole.size()) + 1;
}

UITableViewCell* StudentTheWorkApproveTableViewCell::cellForRowAtIndexPath(UITableView* tableView,
                                                                          const NSIndexPath& indexPath)
{
    if (indexPath.row == 0) {
        return tableView->dequeueReusableCell<StudentTheCheckLeavePageTheStateTableViewCell>(kHeadingRow, indexPath);
    }
    auto* cell = tableView->dequeueReusableCell<StuApproveStateOneTableViewCell>(kStepRow, indexPath);
    // The heading takes row 0, so row 1 shows step 0.
    cell->setStep(m_arrDataRole.at(indexPath.row - 1));
    // False only for row 1, the first step, whose line starts below its dot. From row 2 on, the
    // line starts at the row's top and joins the one above.
    cell->setFollowsAStep(indexPath.row > 1);
    return cell;
}

double StudentTheWorkApproveTableViewCell::heightForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    return indexPath.row == 0 ? StudentTheCheckLeavePageTheStateTableViewCell::kHeight
                              : StuApproveStateOneTableViewCell::kHeight;
}

void StudentTheWorkApproveTableViewCell::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
}

#include "moc_StudentTheWorkApproveTableViewCell.cpp"
