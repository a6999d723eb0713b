/*
 * Lets the user pick a group type or some group tags from cached lists and passes the choice to a
 * delegate. Both pickers copy their list in viewDidLoad and index it by table row. The type picker
 * reports on the tap itself; the tag picker keeps a flag per row and reports when doneSelect()
 * runs. The delegate may destroy the picker during its call, so a QPointer is checked before the
 * picker touches itself again.
 */
#include "contacts/SelectGroupPickers.h"
#include "foundation/store/EnumResService.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/TextCells.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

namespace {
const QString kPickerTypeCellId = QStringLiteral("type_cell");
constexpr double kPickerHiddenHeader = 0.00001;

void whiten(UIViewController* screen, UITableView* table)
{
    ViewUtil::setBackgroundColor(screen->view(), Qt::white);
    table->setBackgroundColor(Qt::white);
}
} // namespace

// ---- type ----

SelectGroupTypeController::SelectGroupTypeController(QObject* parent) : BaseTableViewController(parent) {}

void SelectGroupTypeController::setDelegate(SelectGroupTypeDelegate* delegate)
{
    m_delegate = delegate;
    // The cast finds the QObject part of the delegate, and the QPointer turns null when that
    // object dies, which makes delegate() return null. A delegate class must therefore also derive
    // from QObject: for another class the cast gives null and doneSelcetType() is not called.
    m_delegateGuard = dynamic_cast<QObject*>(delegate);
}

void SelectGroupTypeController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setTitle(QStringLiteral("选择类型"));
    whiten(this, tableView());
    // Without a cached list the picker opens with no rows.
    m_groupTypeArray = EnumResService::getInstance().getGroupTypeArray().value_or(QList<EnumInfoBO>());
    tableView()->registerClass<TextContentCell>(kPickerTypeCellId);
    tableView()->reloadData();
}

int SelectGroupTypeController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_groupTypeArray.size());
}

UITableViewCell* SelectGroupTypeController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<TextContentCell>(kPickerTypeCellId, indexPath);
    cell->contentLabel->setText(m_groupTypeArray.value(indexPath.row).enumValue);
    cell->layoutSubviews();
    return cell;
}

double SelectGroupTypeController::heightForHeaderInSection(UITableView*, int)
{
    return kPickerHiddenHeader;
}

void SelectGroupTypeController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.row < 0 || indexPath.row >= m_groupTypeArray.size()) return;
    // A copy, not a reference into m_groupTypeArray: the delegate may destroy this picker, and the
    // list with it, during the call.
    const EnumInfoBO type = m_groupTypeArray.at(indexPath.row);
    QPointer<SelectGroupTypeController> self(this);
    if (SelectGroupTypeDelegate* d = delegate()) d->doneSelcetType(type);
    // A pushed picker is closed by its opener; a presented one closes itself.
    if (self && self->presentingViewController()) self->dismissViewControllerAnimated(true);
}

// ---- tags ----

SelectGroupTagController::SelectGroupTagController(QObject* parent) : BaseTableViewController(parent) {}

void SelectGroupTagController::setDelegate(SelectGroupTagDeleagate* delegate)
{
    m_delegate = delegate;
    m_delegateGuard = dynamic_cast<QObject*>(delegate);
}

void SelectGroupTagController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setTitle(QStringLiteral("选择标签"));
    whiten(this, tableView());
    QPointer<SelectGroupTagController> self(this);
    navigationItem()->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("确认"), [self] {
        if (self) self->doneSelect();
    }));
    m_groupTagArray = EnumResService::getInstance().getGroupTagArray().value_or(QList<EnumInfoBO>());
    // Nothing chosen, whatever the group has now.
    m_selectDict.clear();
    // Each row gets an entry, so selectDict() also holds a 0 for rows never tapped.
    for (int i = 0; i < m_groupTagArray.size(); ++i) m_selectDict.insert(i, 0);
    tableView()->reloadData();
}

QList<EnumInfoBO> SelectGroupTagController::chosenTags() const
{
    QList<EnumInfoBO> chosen;
    for (int i = 0; i < m_groupTagArray.size(); ++i) {
        // Walking the rows upwards gives the list's order: taps on rows 5, 0 and 2 return the tags
        // of rows 0, 2 and 5.
        if (m_selectDict.value(i) > 0) chosen << m_groupTagArray.at(i);
    }
    return chosen;
}

void SelectGroupTagController::doneSelect()
{
    const QList<EnumInfoBO> chosen = chosenTags();
    QPointer<SelectGroupTagController> self(this);
    if (SelectGroupTagDeleagate* d = delegate()) d->doneSelectGroupTag(chosen);
    if (!self) return;
    // The delegate may already have closed the picker, so its place is looked up only now: on top
    // of a stack it is popped, otherwise, if presented, it is dismissed, and else nothing is left
    // to do.
    UINavigationController* nav = navigationController();
    if (nav && nav->topViewController() == this) {
        popIfOnTop();
    } else if (presentingViewController()) {
        dismissViewControllerAnimated(true);
    }
}

int SelectGroupTagController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_groupTagArray.size());
}

UITableViewCell* SelectGroupTagController::cellForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    // A new cell each time: the check mark follows the flag of this row only.
    auto* cell = new TextContentWithCheckBoxCell();
    cell->contentLabel->setText(m_groupTagArray.value(indexPath.row).enumValue);
    cell->checkImageView->setVisible(m_selectDict.value(indexPath.row) > 0);
    cell->layoutSubviews();
    return cell;
}

double SelectGroupTagController::heightForHeaderInSection(UITableView*, int)
{
    return kPickerHiddenHeader;
}

void SelectGroupTagController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    const int row = indexPath.row;
    if (row < 0 || row >= m_groupTagArray.size()) return;
    // A chosen row is cleared before the limit is checked, so a tag can still be taken off when
    // three are set.
    if (m_selectDict.value(row) >= 1) {
        m_selectDict.insert(row, 0);
        tableView->reloadData();
        return;
    }
    int chosen = 0;
    // Adds up the set flags and not the entries, since cleared rows stay in the map with 0. With
    // rows 0, 2 and 5 set, `chosen` is 3, so a tap on row 4 alerts and changes nothing.
    for (int flag : std::as_const(m_selectDict)) chosen += flag > 0 ? 1 : 0;
    if (chosen >= kMaxTags) {
        AlertUtil::alert(QStringLiteral("群组标签最多可选择3个"), this);
        return;
    }
    m_selectDict.insert(row, 1);
    tableView->reloadData();
}

#include "moc_SelectGroupPickers.cpp"
