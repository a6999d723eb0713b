#include "evaluation/LeaderEvaluateTeachInfoDetailViewController.h"
#include "evaluation/EvaluationScreens.h"
#include "evaluation/EvluateTeachServiceTool.h"
#include "evaluation/LeaderEvaluateCells.h"
#include "foundation/ui/AlertUtil.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

LeaderEvaluateTeachInfoDetailViewController::LeaderEvaluateTeachInfoDetailViewController(QObject* parent)
    : UIViewController(parent)
{
}

void LeaderEvaluateTeachInfoDetailViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    EvaluationScreens::setTheTitleView(this, QStringLiteral("评教详情"));
    m_myTableView = EvaluationScreens::makeTable(view(), kRowHeight, this, this);
    m_myTableView->registerClass<LeaderEvaluateUseToTeachInfoDetailTableViewCell>(
        LeaderEvaluateUseToTeachInfoDetailTableViewCell::kIdentifier);
    QPointer<LeaderEvaluateTeachInfoDetailViewController> self(this);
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
    requestPage(Load::First, 1);
}

void LeaderEvaluateTeachInfoDetailViewController::getDownPageShowData()
{
    requestPage(Load::Refresh, 1);
}

void LeaderEvaluateTeachInfoDetailViewController::getUPThePageShowData()
{
    if (!m_firstArrived) {
        // Nothing to follow yet: the first page is still on its way (or never came).
        m_myTableView->endLoadingMore();
        return;
    }
    requestPage(Load::More, m_pageNo + 1);
}

void LeaderEvaluateTeachInfoDetailViewController::requestPage(Load kind, int page)
{
    if (kind != Load::More) {
        ++m_generation;
        if (m_myTableView->isLoadingMore()) m_myTableView->endLoadingMore();
    }
    const quint64 generation = m_generation;
    QPointer<ProgressHUD> hud;
    if (kind != Load::Refresh) hud = ProgressHUD::showHUDAddedTo(view(), true);
    QPointer<LeaderEvaluateTeachInfoDetailViewController> self(this);
    EvluateTeachServiceTool::getStdEvaluateDetailFromServiceWithStaffId(
        m_staffId, m_termId, m_courseId, page, kPageSize,
        [self, hud, kind, page, generation](const LeaderCheckStdEvaluateList& reply) {
            if (hud) hud->hideAnimated(true);
            if (!self || generation != self->m_generation) return;
            const QList<EvaluateDetail> rows = reply.rows.value_or(QList<EvaluateDetail>());
            UITableView* table = self->m_myTableView;
            self->m_pageNo = page;
            if (kind == Load::More) {
                self->m_arrayData.append(rows);
                if (!rows.isEmpty()) table->reloadData();
                table->endLoadingMore();
                return;
            }
            self->m_firstArrived = true;
            self->m_arrayData = rows;
            table->reloadData();
            if (kind == Load::Refresh) table->endRefreshing();
        },
        [self, hud, kind, generation](qint64, const QString& message) {
            if (!self || generation != self->m_generation) {
                if (hud) hud->hideAnimated(true);
                return;
            }
            switch (kind) {
            case Load::First:
                if (hud) hud->hideAnimated(true);
                AlertUtil::alert(message, self, [self] { EvaluationScreens::popIfTop(self); });
                break;
            case Load::Refresh:
                // Quietly: the rows shown stay and the pull can be made again.
                self->m_myTableView->endRefreshing();
                break;
            case Load::More:
                self->m_myTableView->endLoadingMore();
                if (hud) {
                    hud->showFailure(message);
                } else {
                    ProgressHUD::showHUDAddedTo(self->view(), false)->showFailure(message);
                }
                break;
            }
        });
}

int LeaderEvaluateTeachInfoDetailViewController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_arrayData.size());
}

UITableViewCell* LeaderEvaluateTeachInfoDetailViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                                   const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<LeaderEvaluateUseToTeachInfoDetailTableViewCell>(
        LeaderEvaluateUseToTeachInfoDetailTableViewCell::kIdentifier, indexPath);
    const EvaluateDetail& row = m_arrayData.at(indexPath.row);
    cell->setEvaluateTimeStr(row.evaluateTime.value_or(QString()));
    cell->strEvaluateTextL()->setText(row.evaluateTagNames.value_or(QString()));
    cell->setNumEvaluate(row.evaluateLevel);
    return cell;
}

#include "moc_LeaderEvaluateTeachInfoDetailViewController.cpp"
