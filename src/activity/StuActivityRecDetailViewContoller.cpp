/*
 * Shows a paged table whose rows live in the pager, not in the screen: the data-source methods
 * read them through activityListArray(). viewDidLoad builds the parts in the order they depend on
 * each other: the request function, the pager around it, the table, the controls that join pager
 * and table, and last the first load. After that the header and footer actions call into the
 * pager, and a tapped row is looked up in the same list to open its detail screen.
 */
#include "activity/StuActivityRecDetailViewContoller.h"

#include "activity/ActivityFromServiceHttpTool.h"
#include "activity/ActivityPager.h"
#include "activity/ActivityRows.h"
#include "activity/ActivitySession.h"
#include "activity/StuActivityDetailViewController.h"
#include "activity/TchActivityListTableViewCell.h"
#include "foundation/ui/PagerControls.h"
#include "foundation/ui/Palette.h"
#include "platform/ui/UINavigationController.h"

StuActivityRecDetailViewContoller::StuActivityRecDetailViewContoller(QObject* parent) : UIViewController(parent)
{
}

const QList<RowsDetail>& StuActivityRecDetailViewContoller::activityListArray() const
{
    // The shared empty list gives the returned reference something to refer to before viewDidLoad
    // has created the pager; the row count is then 0.
    static const QList<RowsDetail> none;
    return m_pager ? m_pager->rows() : none;
}

void StuActivityRecDetailViewContoller::viewDidLoad()
{
    UIViewController::viewDidLoad();
    setHidesBottomBarWhenPushed(true);
    setTitle(QStringLiteral("活动历史"));

    QPointer<StuActivityRecDetailViewContoller> self(this);
    const auto fetch = [](int page, ActivityPager::Ok ok, ActivityPager::Fail fail) {
        const auto stdId = ActivitySession::stdId();
        const auto termId = ActivitySession::termId();
        // Both ids are read again for each page request. If one is missing, no request goes out
        // and neither callback runs; the false result is what tells the pager.
        if (!stdId || !termId) return false;
        // A reply without rows is handed on as an empty list, not as a failure.
        ActivityFromServiceHttpTool::getActivityForStdHistoryWithStdId(
            *stdId, *termId, page, ActivityPaging::kPageSize,
            [ok](const SchActivityAllPageList& reply) { ok(reply.rows.value_or(QList<RowsDetail>())); },
            [fail](qint64 code, const QString& message) { fail(code, message); });
        return true;
    };
    m_pager = new ActivityPager(fetch, ActivityPaging::kRules, {}, this);

    m_mytableView = new UITableView(UITableViewStyle::Plain, view());
    m_mytableView->setDataSource(this);
    m_mytableView->setDelegate(this);
    m_mytableView->setBackgroundColor(Palette::panel());
    m_mytableView->setSeparatorStyle(UITableViewCellSeparatorStyle::SingleLine);
    m_mytableView->setSeparatorColor(Palette::separator());
    m_mytableView->setRefreshHeader([self] {
        if (self) self->getDownPage();
    });
    m_mytableView->setLoadMoreFooter([self] {
        if (self) self->getUPThePage();
    });
    m_mytableView->registerClass<TchActivityListTableViewCell>(ActivityRows::kCellId);
    m_mytableView->setGeometry(view()->rect());
    m_mytableView->show();
    PagerControls::Look look;   // the first page under the overlay, its failure a toast
    look.firstFailureLeaves = true;
    look.emptyAlert = kEmptyText;
    // The controls take both the pager and the table, so they can be made only now, and they are
    // in place before the first load starts.
    new PagerControls(m_pager, this, m_mytableView, look);
    getTheArticleListData();
}

void StuActivityRecDetailViewContoller::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    if (m_mytableView) m_mytableView->setGeometry(view()->rect());
}

void StuActivityRecDetailViewContoller::getTheArticleListData()
{
    m_pager->firstLoad();
}

void StuActivityRecDetailViewContoller::getDownPage()
{
    m_pager->refresh();
}

void StuActivityRecDetailViewContoller::getUPThePage()
{
    m_pager->loadMore();
}

int StuActivityRecDetailViewContoller::numberOfRowsInSection(UITableView*, int)
{
    return int(activityListArray().size());
}

UITableViewCell* StuActivityRecDetailViewContoller::cellForRowAtIndexPath(UITableView* tableView,
                                                                         const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<TchActivityListTableViewCell>(ActivityRows::kCellId, indexPath);
    ActivityRows::fill(cell, activityListArray().at(indexPath.row), false);
    return cell;
}

void StuActivityRecDetailViewContoller::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    const QList<RowsDetail>& rows = activityListArray();
    // The row is checked against the list as it is now, and without a navigation controller
    // nothing is opened. The row has been deselected by then in either case.
    if (indexPath.row < 0 || indexPath.row >= rows.size() || !navigationController()) return;
    auto* detail = new StuActivityDetailViewController;
    detail->setActivityId(rows.at(indexPath.row).activityId.value_or(0));
    detail->setShowSignBtn(false);
    showViewController(detail, true);
}

#include "moc_StuActivityRecDetailViewContoller.cpp"

#include <QPointer>
