#include "evaluation/LeaderEvaluateTeachInfoDetailViewController.h"
#include "evaluation/EvaluationScreens.h"
#include "evaluation/EvluateTeachServiceTool.h"
#include "evaluation/LeaderEvaluateCells.h"
#include "foundation/ui/PagerControls.h"
#include "foundation/ui/ScreenTable.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

LeaderEvaluateTeachInfoDetailViewController::LeaderEvaluateTeachInfoDetailViewController(QObject* parent)
    : UIViewController(parent)
{
    // The footer never reaches an end: past the last page it brings no rows.
    m_pager = new ListPager<EvaluateDetail>(
        [this](int page, ListPager<EvaluateDetail>::Ok ok, PagerCore::Fail fail) {
            EvluateTeachServiceTool::getStdEvaluateDetailFromServiceWithStaffId(
                m_staffId, m_termId, m_courseId, page, kPageSize,
                [ok](const LeaderCheckStdEvaluateList& reply) { ok(reply.rows.value_or(QList<EvaluateDetail>())); },
                fail);
            return true;
        },
        PagerCore::Rules{kPageSize, 1, false}, {}, this);
}

void LeaderEvaluateTeachInfoDetailViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    EvaluationScreens::setTheTitleView(this, QStringLiteral("评教详情"));
    m_myTableView = ScreenTable::fill(this, UITableViewStyle::Plain, this, this);
    m_myTableView->setRowHeight(kRowHeight);
    m_myTableView->registerClass<LeaderEvaluateUseToTeachInfoDetailTableViewCell>(
        LeaderEvaluateUseToTeachInfoDetailTableViewCell::kIdentifier);
    QPointer<LeaderEvaluateTeachInfoDetailViewController> self(this);
    // A failed first page's alert goes back on "确定"; a failed pull-down is quiet (the rows shown
    // stay and the pull can be made again); a failed load-more shows the toast.
    PagerControls::Look look;
    look.firstFailure = PagerControls::Failure::Alert;
    look.firstFailureLeaves = true;
    look.moreOverlay = true;
    look.moreFailure = PagerControls::Failure::Toast;
    new PagerControls(m_pager, this, m_myTableView, look);
    // The controls call back from inside their own event handling: the loads start after it.
    m_myTableView->setRefreshHeader([self] {
        Dispatch::mainAsync([self] {
            if (self) self->getDownPageShowData();
        });
    });
    m_myTableView->setLoadMoreFooter([self] {
        Dispatch::mainAsync([self] {
            if (self) self->getUPThePageShowData();
        });
    });
    getTheDataFromService();
}

void LeaderEvaluateTeachInfoDetailViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    if (m_myTableView) m_myTableView->setGeometry(view()->rect());
}

void LeaderEvaluateTeachInfoDetailViewController::getTheDataFromService()
{
    m_pager->firstLoad();
}

void LeaderEvaluateTeachInfoDetailViewController::getDownPageShowData()
{
    m_pager->refresh();
}

void LeaderEvaluateTeachInfoDetailViewController::getUPThePageShowData()
{
    // Nothing to follow while the first page is on its way (or never came): the footer just ends.
    m_pager->loadMore();
}

int LeaderEvaluateTeachInfoDetailViewController::numberOfRowsInSection(UITableView*, int)
{
    return int(arrayData().size());
}

UITableViewCell* LeaderEvaluateTeachInfoDetailViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                                   const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<LeaderEvaluateUseToTeachInfoDetailTableViewCell>(
        LeaderEvaluateUseToTeachInfoDetailTableViewCell::kIdentifier, indexPath);
    const EvaluateDetail& row = arrayData().at(indexPath.row);
    cell->setEvaluateTimeStr(row.evaluateTime.value_or(QString()));
    cell->strEvaluateTextL()->setText(row.evaluateTagNames.value_or(QString()));
    cell->setNumEvaluate(row.evaluateLevel);
    return cell;
}

#include "moc_LeaderEvaluateTeachInfoDetailViewController.cpp"
