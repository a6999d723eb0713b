#include "activity/StuActivityRecDetailViewContoller.h"

#include "activity/ActivityFromServiceHttpTool.h"
#include "activity/ActivityPager.h"
#include "activity/ActivityRows.h"
#include "activity/ActivitySession.h"
#include "activity/StuActivityDetailViewController.h"
#include "activity/TchActivityListTableViewCell.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/Palette.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"

StuActivityRecDetailViewContoller::StuActivityRecDetailViewContoller(QObject* parent) : UIViewController(parent)
{
}

const QList<RowsDetail>& StuActivityRecDetailViewContoller::activityListArray() const
{
    static const QList<RowsDetail> none;
    return m_pager ? m_pager->rows() : none;
}

void StuActivityRecDetailViewContoller::viewDidLoad()
{
    UIViewController::viewDidLoad();
    setHidesBottomBarWhenPushed(true);
    setTitle(QStringLiteral("活动历史"));

    QPointer<StuActivityRecDetailViewContoller> self(this);
    ActivityPager::Rules rules;
    rules.emptyText = kEmptyText;
    ActivityPager::Hooks hooks;
    hooks.reload = [self] {
        if (self) self->m_mytableView->reloadData();
    };
    hooks.endRefreshing = [self] {
        if (self) self->m_mytableView->endRefreshing();
    };
    hooks.endLoadingMore = [self] {
        if (self) self->m_mytableView->endLoadingMore();
    };
    hooks.emptyAlert = [self](const QString& text) {
        if (self) AlertUtil::alert(text, self);
    };
    hooks.firstLoadEnded = [self](bool ok, qint64 code, const QString& message) {
        if (!self || !self->m_hud) return;
        ProgressHUD* hud = self->m_hud;
        self->m_hud = nullptr;
        if (ok || (code == 0 && message.isEmpty())) {
            // Loaded, or nothing could be asked (no student record or term): the screen stays.
            hud->hideAnimated(true);
            return;
        }
        hud->showFailure(message, [self] {
            if (self && self->navigationController()) self->navigationController()->popViewControllerAnimated(true);
        });
    };
    const auto fetch = [](int page, ActivityPager::Ok ok, ActivityPager::Fail fail) {
        const auto stdId = ActivitySession::stdId();
        const auto termId = ActivitySession::termId();
        if (!stdId || !termId) return false;
        ActivityFromServiceHttpTool::getActivityForStdHistoryWithStdId(
            *stdId, *termId, page, ActivityPager::kPageSize,
            [ok](const SchActivityAllPageList& reply) { ok(reply.rows.value_or(QList<RowsDetail>())); },
            [fail](qint64 code, const QString& message) { fail(code, message); });
        return true;
    };
    m_pager = new ActivityPager(fetch, rules, hooks, this);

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
    getTheArticleListData();
}

void StuActivityRecDetailViewContoller::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    if (m_mytableView) m_mytableView->setGeometry(view()->rect());
}

void StuActivityRecDetailViewContoller::getTheArticleListData()
{
    if (!m_hud) m_hud = ProgressHUD::showHUDAddedTo(view(), true);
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
    if (indexPath.row < 0 || indexPath.row >= rows.size() || !navigationController()) return;
    auto* detail = new StuActivityDetailViewController;
    detail->setActivityId(rows.at(indexPath.row).activityId.value_or(0));
    detail->setShowSignBtn(false);
    showViewController(detail, true);
}

#include "moc_StuActivityRecDetailViewContoller.cpp"
