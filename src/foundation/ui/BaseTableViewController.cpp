/*
 * Creates the screen's table when the view loads and keeps a guarded pointer to it, so tableView()
 * is null before viewDidLoad() and after the table is deleted.
 */
#include "foundation/ui/BaseTableViewController.h"

#include "foundation/ui/ScreenTable.h"

BaseTableViewController::BaseTableViewController(QObject* parent, UITableViewStyle style)
    : BaseViewController(parent), m_style(style)
{
}

void BaseTableViewController::viewDidLoad()
{
    m_tableView = ScreenTable::fill(this, m_style, this, this);
    BaseViewController::viewDidLoad();
}

void BaseTableViewController::setTableView(UITableView* tv)
{
    // The replaced table is deleted later, from the event loop, as it may still be handling an
    // event.
    if (m_tableView && m_tableView != tv)
        m_tableView->deleteLater();
    m_tableView = tv;
}

UITableViewCell* BaseTableViewController::cellForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return new UITableViewCell;
}

#include "moc_BaseTableViewController.cpp"
