#include "leave/LeaderCheckStuAskLeaveViewController.h"
#include "foundation/ui/PagerControls.h"
#include "foundation/ui/ScreenLeave.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenTable.h"
#include "foundation/ui/ViewUtil.h"
#include "leave/LeaderCheckAskLeaveTableViewCell.h"
#include "leave/LeaderCheckStuAskLeaveDetailViewController.h"
#include "leave/SchoolAskLeaveServiceTool.h"
#include "platform/ui/UITabStrip.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

namespace {
const QString kApproverRowCell = QStringLiteral("LeaderCheckAskLeaveTableViewCell");
const QString kApproverNoData = QStringLiteral("没有数据可供查看");
} // namespace

LeaderCheckStuAskLeaveViewController::LeaderCheckStuAskLeaveViewController(QObject* parent)
    : UIViewController(parent)
{
    // No end of the data: past the last page a load-more brings no rows.
    for (int i = 0; i < 3; ++i) {
        const Tab tab = Tab(i);
        m_pagers[i] = new ListPager<LeaderAskLeaveCheckDetail>(
            [this, tab](int page, ListPager<LeaderAskLeaveCheckDetail>::Ok ok, PagerCore::Fail fail) {
                sendPage(tab, page, [ok](const LeaderAskLeaveCheckList& reply) {
                    ok(reply.rows.value_or(QList<LeaderAskLeaveCheckDetail>()));
                }, fail);
                return true;
            },
            PagerCore::Rules{kPageSize, 1, false}, {}, this);
        // Back from a request's detail, the list shows that request again.
        m_pagers[i]->setRowKey([](const LeaderAskLeaveCheckDetail& row) {
            return row.leaveId ? QVariant(*row.leaveId) : QVariant();
        });
    }
}

void LeaderCheckStuAskLeaveViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    if (navigationController()) navigationController()->navigationBar()->setTranslucent(false);
    navigationItem()->setLeftBarButtonItem(ScreenLeave::backItem(this));
    setTitle(QStringLiteral("请假申请"));
    ViewUtil::setBackgroundColor(view(), Palette::panelSeparator());

    // A white row of tabs over a one-point line; the mark, a third of the width, reaches up
    // into the row.
    m_strip = new UITabStrip({QStringLiteral("全部"), QStringLiteral("未处理"), QStringLiteral("已处理")},
                             ViewUtil::tabStripWithRowAndLine(kStripHeight - 1, 1), view());
    connect(m_strip, &UITabStrip::tabTapped, this, [this](int tab) {
        switch (Tab(tab)) {
        case All: clickButtonAllData(); break;
        case Waiting: clickButtonWaitingData(); break;
        case Dealt: clickButtonSureDidData(); break;
        }
    });

    m_mainView = new QWidget(view());
    for (int i = 0; i < 3; ++i) {
        auto* table = ScreenTable::make(m_mainView, UITableViewStyle::Plain, this, this);
        table->registerClass<LeaderCheckAskLeaveTableViewCell>(kApproverRowCell);
        table->setRowHeight(LeaderCheckAskLeaveTableViewCell::kRowHeight);
        table->setVisible(i == All);
        m_tables[i] = table;
        // A failed pull-down says so by the alert; an empty first page by "没有数据可供查看".
        PagerControls::Look look;
        look.refreshFailure = PagerControls::Failure::Alert;
        look.moreOverlay = true;
        look.moreFailure = PagerControls::Failure::Toast;
        look.emptyAlert = kApproverNoData;
        look.emptyAlertOnRefresh = true;
        m_controls[i] = new PagerControls(m_pagers[i], this, table, look);
    }
    m_mainView->show();
    viewWillLayoutSubviews();
    selectTab(All);
}

void LeaderCheckStuAskLeaveViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    if (!m_mainView) return;
    const int w = view()->width();
    m_strip->setGeometry(0, 0, w, kStripHeight);
    // Below the strip the tables fill the rest: the screen's height less 97 points (the bars
    // above and the strip).
    m_mainView->setGeometry(0, kStripHeight, w, qMax(0, view()->height() - kStripHeight));
    for (UITableView* table : m_tables) table->setGeometry(m_mainView->rect());
}

void LeaderCheckStuAskLeaveViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    // Every appearance, also the return from a detail, starts again at the all tab's first page.
    selectTabAndLoad(All);
}

UIButton* LeaderCheckStuAskLeaveViewController::buttonOf(Tab tab) const { return m_strip ? m_strip->button(tab) : nullptr; }

QWidget* LeaderCheckStuAskLeaveViewController::lineOnT() const { return m_strip ? m_strip->mark() : nullptr; }

LeaderCheckStuAskLeaveViewController::Tab LeaderCheckStuAskLeaveViewController::selectedTab() const
{
    return m_strip ? Tab(m_strip->selectedIndex()) : All;
}

void LeaderCheckStuAskLeaveViewController::selectTab(Tab tab)
{
    m_strip->setSelectedIndex(tab, true);
    for (int i = 0; i < 3; ++i) m_tables[i]->setVisible(i == tab);
}

void LeaderCheckStuAskLeaveViewController::selectTabAndLoad(Tab tab)
{
    // Another tab's list opens at its top, whatever row was acted on there before; the tab in
    // view keeps its place.
    if (tab != selectedTab()) {
        m_controls[tab]->forgetActedRow();
        m_tables[tab]->scrollToTop();
    }
    selectTab(tab);
    // The tabs out of view change no more: what they have on its way is dropped.
    for (int i = 0; i < 3; ++i) {
        if (i != tab) m_pagers[i]->drop();
    }
    attachControls(tab);
    m_pagers[tab]->firstLoad();
}

void LeaderCheckStuAskLeaveViewController::attachControls(Tab tab)
{
    // The pull-down and the load-more belong to the selected tab's table only.
    for (int i = 0; i < 3; ++i) {
        m_tables[i]->removeRefreshHeader();
        m_tables[i]->removeLoadMoreFooter();
    }
    ListPager<LeaderAskLeaveCheckDetail>* pager = m_pagers[tab];
    m_tables[tab]->setRefreshHeader([pager] { pager->refresh(); });
    m_tables[tab]->setLoadMoreFooter([pager] { pager->loadMore(); });
}

QJsonObject LeaderCheckStuAskLeaveViewController::queryPara() const
{
    return QJsonObject{{QStringLiteral("termId"), m_termId}, {QStringLiteral("userId"), m_userId}};
}

void LeaderCheckStuAskLeaveViewController::sendPage(Tab tab, qint64 page, PageSuccess success, PageFailure failure)
{
    auto& tool = SchoolAskLeaveServiceTool::shareSeverManager();
    switch (tab) {
    case All: tool.getLeaderAllStuAskLeavePageWithQueryPara(queryPara(), page, kPageSize, success, failure); break;
    case Waiting: tool.getLeaderWatingStuAskLeavePageWithQueryPara(queryPara(), page, kPageSize, success, failure); break;
    case Dealt: tool.getLeaderDealedAskLeavePageWithQueryPara(queryPara(), page, kPageSize, success, failure); break;
    }
}

int LeaderCheckStuAskLeaveViewController::tabOfTable(const UITableView* tableView) const
{
    for (int i = 0; i < 3; ++i)
        if (m_tables[i] == tableView) return i;
    return -1;
}

int LeaderCheckStuAskLeaveViewController::numberOfRowsInSection(UITableView* tableView, int)
{
    const int tab = tabOfTable(tableView);
    return tab < 0 ? 0 : int(rowsOf(Tab(tab)).size());
}

UITableViewCell* LeaderCheckStuAskLeaveViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                            const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<LeaderCheckAskLeaveTableViewCell>(kApproverRowCell, indexPath);
    const int tab = tabOfTable(tableView);
    if (tab >= 0 && indexPath.row >= 0 && indexPath.row < rowsOf(Tab(tab)).size()) {
        cell->setCellModel(rowsOf(Tab(tab)).at(indexPath.row));
    }
    return cell;
}

double LeaderCheckStuAskLeaveViewController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return LeaderCheckAskLeaveTableViewCell::kRowHeight;
}

void LeaderCheckStuAskLeaveViewController::didSelectRowAtIndexPath(UITableView* tableView,
                                                                   const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const int tab = tabOfTable(tableView);
    if (tab < 0 || indexPath.row < 0 || indexPath.row >= rowsOf(Tab(tab)).size()) return;
    const LeaderAskLeaveCheckDetail row = rowsOf(Tab(tab)).at(indexPath.row);
    auto* detail = new LeaderCheckStuAskLeaveDetailViewController;
    detail->setLeaveId(row.leaveId.value_or(0));
    detail->setStdId(row.stdId.value_or(0));
    if (row.curNoteId) detail->setCurNoteId(*row.curNoteId);
    if (!navigationController()) {
        detail->deleteLater();
        return;
    }
    // This list is itself opened with the tab bar hidden: it leaves its own flag as it is.
    detail->setHidesBottomBarWhenPushed(true);
    showViewController(detail, true);
}

#include "moc_LeaderCheckStuAskLeaveViewController.cpp"
