/*
 * Shows a paged lesson list in which the pager owns the rows and the page count, while this screen
 * supplies the request and draws the cells. The constructor gives the pager its fetch function;
 * viewDidLoad() builds the table, attaches the controls and then starts the first load. Pull-down
 * and load-more pass through the main queue before they reach the pager. A tap on a row's button
 * finds its lesson through the number stored in the button.
 */
#include "evaluation/StdEvaluateTeachHistoryTableViewController.h"
#include "evaluation/EvaluationScreens.h"
#include "evaluation/EvluateTeachServiceTool.h"
#include "evaluation/StdEuvlueTeachTableViewCell.h"
#include "evaluation/StdEvaluateHisDetailViewController.h"
#include "foundation/ui/PagerControls.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/UINavigationController.h"

StdEvaluateTeachHistoryTableViewController::StdEvaluateTeachHistoryTableViewController(QObject* parent)
    : UIViewController(parent)
{
    // The list never ends: past the last page a load-more brings no rows.
    m_pager = new ListPager<EvaluateDTO>(
        [](int page, ListPager<EvaluateDTO>::Ok ok, PagerCore::Fail fail) {
            // The session's ids are read at each call, not kept from construction. A reply without
            // rows is passed on as an empty page, not as a failure.
            EvluateTeachServiceTool::stdGetEvaluateListForStdWithStdId(
                EvaluationScreens::sessionStdId(), EvaluationScreens::sessionTermId(), page, kPageSize,
                [ok](const EvaluatePageHisList& reply) { ok(reply.rows.value_or(QList<EvaluateDTO>())); }, fail);
            return true;
        },
        PagerCore::Rules{kPageSize, 1, false}, {}, this);
}

void StdEvaluateTeachHistoryTableViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    ViewUtil::setBackgroundColor(view(), Palette::background());
    setTitle(QStringLiteral("评价历史"));
    if (navigationController()) navigationController()->navigationBar()->setTranslucent(true);
    m_tableView = new UITableView(UITableViewStyle::Plain, view());
    m_tableView->setBackgroundColor(Palette::background());
    m_tableView->setEstimatedRowHeight(64);
    m_tableView->setRowHeight(UITableViewAutomaticDimension);
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::SingleLine);
    m_tableView->setSeparatorInset(0, 0);
    m_tableView->registerClass<StdEuvlueTeachTableViewCell>(EvaluationScreens::kLessonCell);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // No overlay; a failure shows nothing and the list stays; an empty first page says so.
    PagerControls::Look look;
    look.firstOverlay = false;
    look.firstFailure = PagerControls::Failure::Quiet;
    look.emptyAlert = QStringLiteral("暂未数据可查看");
    // Needs the table, so it comes after it, and it precedes loadFirstPage() so that the look is
    // set before the first request goes out.
    new PagerControls(m_pager, this, m_tableView, look);
    m_tableView->setRefreshHeader([this] { refresh(); });
    m_tableView->setLoadMoreFooter([this] { loadMore(); });
    m_tableView->setGeometry(view()->rect());
    m_tableView->show();
    loadFirstPage();
}

void StdEvaluateTeachHistoryTableViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    // The table is null until viewDidLoad() has built it, and a layout pass may come earlier.
    if (m_tableView) m_tableView->setGeometry(view()->rect());
}

void StdEvaluateTeachHistoryTableViewController::loadFirstPage()
{
    m_pager->firstLoad();
}

void StdEvaluateTeachHistoryTableViewController::refresh()
{
    // The block runs later, when the screen may already be deleted; the QPointer is then null and
    // the pager is not touched.
    QPointer<StdEvaluateTeachHistoryTableViewController> self(this);
    Dispatch::mainAsync([self] {
        if (self) self->m_pager->refresh();
    });
}

void StdEvaluateTeachHistoryTableViewController::loadMore()
{
    QPointer<StdEvaluateTeachHistoryTableViewController> self(this);
    Dispatch::mainAsync([self] {
        if (self) self->m_pager->loadMore();
    });
}

int StdEvaluateTeachHistoryTableViewController::numberOfRowsInSection(UITableView*, int)
{
    // Count and cells both read the pager's rows, so there is no second list to keep in step.
    return int(evaluateListArray().size());
}

UITableViewCell* StdEvaluateTeachHistoryTableViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                                  const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<StdEuvlueTeachTableViewCell>(EvaluationScreens::kLessonCell, indexPath);
    EvaluationScreens::showLesson(cell, evaluateListArray().at(indexPath.row));
    ButtonWithObj* button = cell->evaluateBtn();
    // Cells are reused; without this, one tap would also run the actions added for earlier rows.
    button->removeAllTargets();
    // In section 0, row 3 is stored as 103 and the tap takes the 100 off again to get 3.
    button->setExtra(100 * indexPath.section + indexPath.row + 100);
    cell->styleButton(QStringLiteral("查看评价"), Palette::textLight(), 0.5);
    // The number is read from the button at the time of the tap. The cast holds because this
    // action is added only to a ButtonWithObj.
    button->addTarget(this, [this](UIButton* b) { openDetail(static_cast<ButtonWithObj*>(b)->extra().toInt() - 100); });
    return cell;
}

void StdEvaluateTeachHistoryTableViewController::openDetail(int index)
{
    // The rows may have changed since the button was set up, so the index is checked against the
    // present list before at() is called. The check also comes before the new screen is created,
    // so none is left over when there is nowhere to show it.
    if (index < 0 || index >= evaluateListArray().size() || !navigationController()) return;
    auto* detail = new StdEvaluateHisDetailViewController;
    // A lesson without a plan id is passed on as 0.
    detail->setTchPlanId(evaluateListArray().at(index).tchPlanId.value_or(0));
    setHidesBottomBarWhenPushed(true);
    showViewController(detail, true);
}

#include "moc_StdEvaluateTeachHistoryTableViewController.cpp"
