#include "foundation/ui/BaseTableViewController.h"

#include "foundation/ui/Palette.h"
BaseTableViewController::BaseTableViewController(QObject* parent) : BaseViewController(parent) {}

void BaseTableViewController::viewDidLoad()
{
    auto* tv = new UITableView(UITableViewStyle::Grouped, view());
    tv->setBackgroundColor(Palette::background());
    tv->setSeparatorColor(Palette::separator());
    tv->setSeparatorStyle(UITableViewCellSeparatorStyle::SingleLine);
    tv->setGeometry(view()->rect());
    tv->show();
    m_tableView = tv;
    tv->setDelegate(this);
    tv->setDataSource(this);
    BaseViewController::viewDidLoad();
}

void BaseTableViewController::setTableView(UITableView* tv)
{
    if (m_tableView && m_tableView != tv)
        m_tableView->deleteLater();
    m_tableView = tv;
}

void BaseTableViewController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    if (m_tableView && m_tableView->parentWidget() == view())
        m_tableView->setGeometry(view()->rect());
}

UITableViewCell* BaseTableViewController::cellForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return new UITableViewCell;
}

#include "moc_BaseTableViewController.cpp"
