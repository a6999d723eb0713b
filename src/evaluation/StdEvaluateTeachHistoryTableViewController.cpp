#include "evaluation/StdEvaluateTeachHistoryTableViewController.h"
#include "evaluation/EvaluationScreens.h"
#include "evaluation/EvluateTeachServiceTool.h"
#include "evaluation/StdEuvlueTeachTableViewCell.h"
#include "evaluation/StdEvaluateHisDetailViewController.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/Palette.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/UINavigationController.h"

StdEvaluateTeachHistoryTableViewController::StdEvaluateTeachHistoryTableViewController(QObject* parent)
    : UIViewController(parent)
{
}

void StdEvaluateTeachHistoryTableViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    EvaluationScreens::paintBackground(view());
    setTitle(QStringLiteral("评价历史"));
    if (navigationController()) navigationController()->navigationBar()->setTranslucent(true);
    m_tableView = new UITableView(UITableViewStyle::Plain, view());
    m_tableView->setBackgroundColor(Palette::background());
    m_tableView->setEstimatedRowHeight(64);
    m_tableView->setRowHeight(UITableViewAutomaticDimension);
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::SingleLine);
    m_tableView->setSeparatorInset(0, 0);
    m_tableView->setTableFooterView(new QWidget);
    m_tableView->registerClass<StdEuvlueTeachTableViewCell>(EvaluationScreens::kLessonCell);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setRefreshHeader([this] { refresh(); });
    m_tableView->setLoadMoreFooter([this] { loadMore(); });
    m_tableView->setGeometry(view()->rect());
    m_tableView->show();
    loadFirstPage();
}

void StdEvaluateTeachHistoryTableViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    if (m_tableView) m_tableView->setGeometry(view()->rect());
}

void StdEvaluateTeachHistoryTableViewController::loadFirstPage()
{
    requestPage(Load::First, 1);
}

void StdEvaluateTeachHistoryTableViewController::refresh()
{
    QPointer<StdEvaluateTeachHistoryTableViewController> self(this);
    Dispatch::mainAsync([self] {
        if (self) self->requestPage(Load::Refresh, 1);
    });
}

void StdEvaluateTeachHistoryTableViewController::loadMore()
{
    QPointer<StdEvaluateTeachHistoryTableViewController> self(this);
    Dispatch::mainAsync([self] {
        if (self) self->requestPage(Load::More, self->m_pageNo + 1);
    });
}

void StdEvaluateTeachHistoryTableViewController::requestPage(Load kind, int page)
{
    if (kind != Load::More) {
        // Page 1 replaces the list: a load-more still on its way would add to the old one.
        ++m_generation;
        if (m_tableView && m_tableView->isLoadingMore()) m_tableView->endLoadingMore();
    }
    const quint64 generation = m_generation;
    QPointer<StdEvaluateTeachHistoryTableViewController> self(this);
    EvluateTeachServiceTool::stdGetEvaluateListForStdWithStdId(
        EvaluationScreens::sessionStdId(), EvaluationScreens::sessionTermId(), page, kPageSize,
        [self, kind, page, generation](const EvaluatePageHisList& reply) {
            if (!self || generation != self->m_generation) return;
            const QList<EvaluateDTO> rows = reply.rows.value_or(QList<EvaluateDTO>());
            UITableView* table = self->m_tableView;
            self->m_pageNo = page;
            if (kind == Load::More) {
                self->m_evaluateListArray.append(rows);
                if (!rows.isEmpty()) table->reloadData();
                table->endLoadingMore();
                return;
            }
            self->m_evaluateListArray = rows;
            if (kind == Load::First && rows.isEmpty()) {
                AlertUtil::alert(QStringLiteral("暂未数据可查看"), self);
            } else {
                table->reloadData();
            }
            table->endRefreshing();
        },
        [self, kind, generation](qint64, const QString&) {
            // Nothing is shown and the list stays; the control ends so that it can be used again.
            if (!self || generation != self->m_generation) return;
            if (kind == Load::More) {
                self->m_tableView->endLoadingMore();
            } else {
                self->m_tableView->endRefreshing();
            }
        });
}

int StdEvaluateTeachHistoryTableViewController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_evaluateListArray.size());
}

UITableViewCell* StdEvaluateTeachHistoryTableViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                                  const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<StdEuvlueTeachTableViewCell>(EvaluationScreens::kLessonCell, indexPath);
    EvaluationScreens::showLesson(cell, m_evaluateListArray.at(indexPath.row));
    ButtonWithObj* button = cell->evaluateBtn();
    button->removeAllTargets();
    button->setExtra(100 * indexPath.section + indexPath.row + 100);
    cell->styleButton(QStringLiteral("查看评价"), Palette::textLight(), 0.5);
    button->addTarget(this, [this](UIButton* b) { openDetail(static_cast<ButtonWithObj*>(b)->extra().toInt() - 100); });
    return cell;
}

void StdEvaluateTeachHistoryTableViewController::openDetail(int index)
{
    if (index < 0 || index >= m_evaluateListArray.size() || !navigationController()) return;
    auto* detail = new StdEvaluateHisDetailViewController;
    detail->setTchPlanId(m_evaluateListArray.at(index).tchPlanId.value_or(0));
    setHidesBottomBarWhenPushed(true);
    navigationController()->pushViewController(detail, true);
}

#include "moc_StdEvaluateTeachHistoryTableViewController.cpp"
