#include "leave/LeaderCheckStuAskLeaveViewController.h"
#include "foundation/ui/PagerControls.h"
#include "foundation/ui/ScreenLeave.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenTable.h"
#include "foundation/ui/ViewUtil.h"
#include "leave/LeaderCheckAskLeaveTableViewCell.h"
#include "leave/LeaderCheckStuAskLeaveDetailViewController.h"
#include "leave/SchoolAskLeaveServiceTool.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

namespace {
const QString kApproverRowCell = QStringLiteral("LeaderCheckAskLeaveTableViewCell");
const QString kApproverNoData = QStringLiteral("没有数据可供查看");
constexpr int kApproverMarkHeight = 2;
constexpr int kApproverMarkMs = 200;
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
    }
}

void LeaderCheckStuAskLeaveViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    if (navigationController()) navigationController()->navigationBar()->setTranslucent(false);
    navigationItem()->setLeftBarButtonItem(ScreenLeave::backItem(this));
    setTitle(QStringLiteral("请假申请"));
    ViewUtil::setBackgroundColor(view(), Palette::panelSeparator());

    m_btnsBackView = ViewUtil::panel(view(), Palette::panel());
    const QStringList captions{QStringLiteral("全部"), QStringLiteral("未处理"), QStringLiteral("已处理")};
    for (int i = 0; i < 3; ++i) {
        auto* button = new UIButton(captions.at(i), m_btnsBackView);
        button->setTitleFont(Palette::font(Palette::kFontBody));
        button->setTitleColor(Palette::textDark());
        m_buttons[i] = button;
    }
    m_buttons[All]->addTarget(this, [this] { clickButtonAllData(); });
    m_buttons[Waiting]->addTarget(this, [this] { clickButtonWaitingData(); });
    m_buttons[Dealt]->addTarget(this, [this] { clickButtonSureDidData(); });
    m_mianLine = ViewUtil::panel(view(), Palette::panelSeparator());
    m_lineOnT = ViewUtil::panel(view(), Palette::theme());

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
        new PagerControls(m_pagers[i], this, table, look);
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
    m_btnsBackView->setGeometry(0, 0, w, kStripHeight - 1);
    for (int i = 0; i < 3; ++i) {
        m_buttons[i]->setGeometry(i * w / 3, 0, (i + 1) * w / 3 - i * w / 3, kStripHeight - 1);
    }
    m_mianLine->setGeometry(0, kStripHeight - 1, w, 1);
    // The mark sits on the line's bottom edge, centred under the selected button.
    const int markW = w / 3;
    const int centre = (2 * m_tab + 1) * w / 6;
    m_lineOnT->setGeometry(centre - markW / 2, kStripHeight - kApproverMarkHeight, markW, kApproverMarkHeight);
    m_lineOnT->raise();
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

void LeaderCheckStuAskLeaveViewController::selectTab(Tab tab)
{
    const Tab before = m_tab;
    m_tab = tab;
    for (int i = 0; i < 3; ++i) {
        m_buttons[i]->setTitleColor(i == tab ? Palette::theme() : Palette::textDark());
        m_tables[i]->setVisible(i == tab);
    }
    const int w = view()->width();
    const int markW = w / 3;
    const QPoint to((2 * tab + 1) * w / 6 - markW / 2, kStripHeight - kApproverMarkHeight);
    if (before != tab && UIAnimation::enabled()) {
        UIAnimation::animate(m_lineOnT, "pos", m_lineOnT->pos(), to, kApproverMarkMs);
    } else {
        m_lineOnT->move(to);
    }
}

void LeaderCheckStuAskLeaveViewController::selectTabAndLoad(Tab tab)
{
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
