/*
 * Builds the table of a person screen in one of two layouts and runs server actions for its
 * buttons. The layout, fixed at construction, decides the section count and detailSection(), which
 * the row, height and cell methods follow. Cells read the person through shownUser(), so a
 * subclass can put another source behind the same table. The two buttons are made in viewDidLoad,
 * and their taps go to virtual hooks; a subclass that changes them must run the base's viewDidLoad
 * first.
 */
#include "contacts/UserInfoViewController.h"
#include "platform/ui/LabelElision.h"

#include "contacts/ContactsButtonFooter.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/TextCells.h"
#include "foundation/ui/ScreenSave.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"

namespace {
const QString kHeadCellId = QStringLiteral("friend_info");
const QString kTextContentCellId = QStringLiteral("text_content");
const QString kTextHeadCellId = QStringLiteral("text_head_with_text_content");
} // namespace

UserInfoViewController::UserInfoViewController(QObject* parent, Layout layout)
    : BaseTableViewController(parent), m_layout(layout)
{
    // Every person screen covers the tab bar while it is shown.
    setHidesBottomBarWhenPushed(true);
}

void UserInfoViewController::setData(const BaseUserInfoBO& userInfo)
{
    m_userInfo = userInfo;
    // Without a table yet, the person is just kept and read when the table first asks for cells.
    if (tableView()) tableView()->reloadData();
}

void UserInfoViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UITableView* tv = tableView();
    tv->registerClass<FriendInfoHeadCell>(kHeadCellId);
    tv->registerClass<TextContentCell>(kTextContentCellId);
    tv->registerClass<TextHeadWithTextContentCell>(kTextHeadCellId);
    // The buttons wait in a hidden holder while no footer shows them.
    m_buttonHolder = new QWidget(view());
    m_buttonHolder->hide();
    m_firstBtn = ContactsButtonFooter::makeButton(QStringLiteral("发消息"), Palette::theme(), m_buttonHolder);
    m_secBtn = ContactsButtonFooter::makeButton(QStringLiteral("删除好友"), Palette::destructive(), m_buttonHolder);
    // The handlers test a QPointer, so a tap that arrives after the screen has gone does nothing.
    QPointer<UserInfoViewController> self(this);
    m_firstBtn->addTarget(this, [self](UIButton* sender) {
        if (self) self->firstButtonClicked(sender);
    });
    m_secBtn->addTarget(this, [self](UIButton* sender) {
        if (self) self->secondButtonClicked(sender);
    });
}

int UserInfoViewController::numberOfRowsInSection(UITableView*, int section)
{
    // The friend layout has 1, 1 and 2 rows, the outside layout 1 and 2.
    return section == detailSection() ? 2 : 1;
}

FriendInfoHeadCell* UserInfoViewController::headCell(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<FriendInfoHeadCell>(kHeadCellId, indexPath);
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    cell->setPerson(shownUser());
    return cell;
}

UITableViewCell* UserInfoViewController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    if (indexPath.section == 0) {
        return headCell(tableView, indexPath);
    }
    // Holds only in the friend layout, where section 1 lies between head and details; in the
    // outside layout section 1 is detailSection() itself.
    if (indexPath.section != detailSection()) {
        auto* cell = tableView->dequeueReusableCell<TextContentCell>(kTextContentCellId, indexPath);
        cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
        cell->contentLabel->setText(actionRowText());
        cell->layoutSubviews();
        return cell;
    }
    if (m_layout == Layout::Outside) {
        return personDetailCell(indexPath.row);
    }
    auto* cell = tableView->dequeueReusableCell<TextHeadWithTextContentCell>(kTextHeadCellId, indexPath);
    fillDetail(cell, indexPath.row);
    return cell;
}

namespace {
// Applied only where the label's line count is 0; a count already set is kept.
constexpr int kSignLines = 2;
} // namespace

// Serves recycled and new cells alike, so heading and text are set on every call, with an empty
// text for a missing value; a recycled cell could otherwise show its former content.
void UserInfoViewController::fillDetail(TextHeadWithTextContentCell* cell, int row) const
{
    const BaseUserInfoBO user = shownUser();
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    // The rows keep their height: a signature longer than the row shows its start and "…".
    LabelElision::allow(cell->contentLabel);
    if (row == 0) {
        cell->headLabel->setText(QStringLiteral("学校"));
        cell->contentLabel->setText(user.userSchoolName.value_or(QString()));
    } else {
        cell->headLabel->setText(QStringLiteral("签名"));
        cell->setContent(user.userSign.value_or(QString()));
        // The row keeps its height: the signature shows the two lines it holds, the second
        // ending with "…" when more is left.
        if (cell->contentLabel->numberOfLines() == 0) cell->contentLabel->setNumberOfLines(kSignLines);
    }
    cell->layoutSubviews();
}

UITableViewCell* UserInfoViewController::personDetailCell(int row) const
{
    auto* cell = new TextHeadWithTextContentCell(UITableViewCellStyle::Default, kTextHeadCellId);
    fillDetail(cell, row);
    return cell;
}

double UserInfoViewController::personDetailHeight(int row) const
{
    if (row != 1) return 44;
    // The signature row's height is found by building its cell.
    return TextCellMetrics::measuredRowHeight<TextHeadWithTextContentCell>(personDetailCell(row));
}

// In the outside layout row 1 of section 1 is measured, while row 0 gets 44 from
// personDetailHeight(); in the friend layout both rows of section 2 are 44.
double UserInfoViewController::heightForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    if (indexPath.section == 0) return 88;
    // The friend table cuts the signature to one row; the outside table lets it grow.
    return m_layout == Layout::Outside && indexPath.section == detailSection() ? personDetailHeight(indexPath.row) : 44;
}

double UserInfoViewController::heightForHeaderInSection(UITableView*, int section)
{
    return section == 0 ? 17 : 22;
}

bool UserInfoViewController::isLastSection(UITableView* tableView, int section)
{
    // Asks the virtual section count, so the buttons stay under the last section even if a
    // subclass adds one. The base gives 3 - 1 = 2 for the friend layout and 2 - 1 = 1 for the
    // outside layout.
    return section == numberOfSectionsInTableView(tableView) - 1;
}

double UserInfoViewController::heightForFooterInSection(UITableView* tableView, int section)
{
    return isLastSection(tableView, section) ? ContactsButtonFooter::kTwoButtonHeight : kNoHeight;
}

QWidget* UserInfoViewController::viewForFooterInSection(UITableView* tableView, int section)
{
    if (!isLastSection(tableView, section)) return nullptr;
    // The same two buttons go into each new footer, so their titles and handlers last through a
    // reload.
    return new ContactsButtonFooter(m_firstBtn, m_secBtn, m_buttonHolder);
}

bool UserInfoViewController::shouldHighlightRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    return m_layout == Layout::Friend && indexPath.section == 1;
}

void UserInfoViewController::runWithProgress(const ServerAction& action, const QString& successText, Done afterSuccess,
                                             QWidget* over)
{
    const ScreenSave save(this, nullptr, over);
    // The action starts at once and has to call one of the two callbacks, since the overlay gives
    // way to a toast through them.
    action(save.succeeded(successText, afterSuccess), save.failed());
}

void UserInfoViewController::popSelf()
{
    popIfOnTop();
}

#include "moc_UserInfoViewController.cpp"
