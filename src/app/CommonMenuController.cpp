/*
 * Lists the names of one menu node's children and hands the chosen child to ControllerJumpService,
 * which may open a feature screen or another list like this for a deeper level.
 */
#include "CommonMenuController.h"

#include "app/ControllerJumpService.h"
#include "foundation/ui/TextCells.h"
#include "platform/ui/UILabel.h"

namespace {
const QString kCellId = QStringLiteral("Cell");
}

CommonMenuController::CommonMenuController(QObject* parent) : BaseTableViewController(parent) {}

void CommonMenuController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setTitle(m_menuItemBO.menuName.value_or(QString()));
    tableView()->registerClass<TextContentCell>(kCellId);
}

// Row count, cells and taps all read this list; a node without one counts as having no children.
QList<MenuItemBO> CommonMenuController::children() const
{
    return m_menuItemBO.nextLevelList.value_or(QList<MenuItemBO>());
}

int CommonMenuController::numberOfRowsInSection(UITableView*, int)
{
    return int(children().size());
}

UITableViewCell* CommonMenuController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<TextContentCell>(kCellId, indexPath);
    const QList<MenuItemBO> items = children();
    // QList::at() needs an index inside the list, so a row past the end gets a blank name, as does
    // a child without one.
    const QString name = indexPath.row < items.size() ? items.at(indexPath.row).menuName.value_or(QString()) : QString();
    cell->contentLabel->setText(name);
    cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    return cell;
}

void CommonMenuController::didSelectRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    const QList<MenuItemBO> items = children();
    if (indexPath.row < items.size()) {
        ControllerJumpService::jumpByMenuItemBO(items.at(indexPath.row), this);
    }
}

#include "moc_CommonMenuController.cpp"
