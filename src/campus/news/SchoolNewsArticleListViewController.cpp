#include "campus/news/SchoolNewsArticleListViewController.h"

#include "campus/net/SchoolNewsServiceTool.h"
#include "campus/news/SchoolNewsDetailViewController.h"
#include "campus/news/SchoolNewsTheSecondCell.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/Palette.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"

#include <QDateTime>

namespace {
constexpr double kNewsListNoBand = 0.00001;
} // namespace

SchoolNewsArticleListViewController::SchoolNewsArticleListViewController(QObject* parent) : UIViewController(parent) {}

SchoolNewsArticleListViewController::~SchoolNewsArticleListViewController() = default;

QString SchoolNewsArticleListViewController::getTheWantTimeWith(const std::optional<QString>& time)
{
    const QDateTime at = QDateTime::fromString(time.value_or(QString()), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!at.isValid()) return QString();
    return at.toString(QStringLiteral("yyyy年MM月dd日"));
}

void SchoolNewsArticleListViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    setHidesBottomBarWhenPushed(true);
    m_pageNum = 1;
    m_pageSize = kPageSize;
    m_myTableView = new UITableView(UITableViewStyle::Plain, view());
    m_myTableView->setGeometry(view()->rect());
    m_myTableView->setBackgroundColor(Palette::panelSeparator());
    m_myTableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_myTableView->setDataSource(this);
    m_myTableView->setDelegate(this);
    m_myTableView->registerClass<SchoolNewsTheSecondCell>(SchoolNewsTheSecondCell::kReuseIdentifier);
    m_myTableView->show();

    getTheArticleListData();

    QPointer<SchoolNewsArticleListViewController> self(this);
    m_myTableView->setRefreshHeader([self] {
        if (self) self->getDownPage();
    });
    m_myTableView->setRefreshHeaderShowsArrowAndTime(true);
    m_myTableView->setRefreshClock([] { return AppClock::now(); });
    m_myTableView->setLoadMoreFooter([self] {
        if (self) self->getUPThePage();
    });
}

void SchoolNewsArticleListViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    if (m_myTableView) m_myTableView->setGeometry(view()->rect());
}

void SchoolNewsArticleListViewController::getTheArticleListData()
{
    m_pageNum = 1;
    m_pageSize = kPageSize;
    const quint64 generation = ++m_generation;
    QPointer<ProgressHUD> hud(ProgressHUD::showHUDAddedTo(view(), true));
    QPointer<SchoolNewsArticleListViewController> self(this);
    Dispatch::mainAsync([self, hud, generation] {
        if (!self) return;
        SchoolNewsServiceTool::shareManagerHttpTool().getNewsArticlePageWithColumnsId(
            self->m_columnsId, 1, self->m_pageSize,
            [self, hud, generation](const SchoolNewsArticleList& page) {
                if (hud) hud->hideAnimated(true);
                if (!self || generation != self->m_generation) return;
                self->m_arrayData = page.rows.value_or(QList<SchoolNewsArticleListDetail>());
                self->m_myTableView->reloadData();
            },
            [self, hud, generation](qint64, const QString& message) {
                if (!hud) return;
                if (!self || generation != self->m_generation) {
                    hud->hideAnimated(true);
                    return;
                }
                hud->showFailure(message);
            });
    });
}

void SchoolNewsArticleListViewController::getDownPage()
{
    m_pageNum = 1;
    m_pageSize = kPageSize;
    const quint64 generation = ++m_generation;
    QPointer<SchoolNewsArticleListViewController> self(this);
    Dispatch::mainAsync([self, generation] {
        if (!self) return;
        // Also hides the first page's overlay when it is still shown.
        auto finish = [self] {
            ProgressHUD::hideHUDForView(self->view(), true);
            self->m_myTableView->endRefreshing();
        };
        SchoolNewsServiceTool::shareManagerHttpTool().getNewsArticlePageWithColumnsId(
            self->m_columnsId, 1, self->m_pageSize,
            [self, generation, finish](const SchoolNewsArticleList& page) {
                if (!self || generation != self->m_generation) return;
                self->m_arrayData = page.rows.value_or(QList<SchoolNewsArticleListDetail>());
                self->m_myTableView->reloadData();
                finish();
            },
            [self, generation, finish](qint64, const QString&) {
                if (!self || generation != self->m_generation) return;
                finish();
            });
    });
}

void SchoolNewsArticleListViewController::getUPThePage()
{
    // The raised page number takes effect only when its page arrives: after a failure the next
    // load-more asks for the same page.
    const qint64 wanted = m_pageNum + 1;
    const quint64 generation = m_generation;
    QPointer<SchoolNewsArticleListViewController> self(this);
    Dispatch::mainAsync([self, wanted, generation] {
        if (!self) return;
        SchoolNewsServiceTool::shareManagerHttpTool().getNewsArticlePageWithColumnsId(
            self->m_columnsId, wanted, self->m_pageSize,
            [self, wanted, generation](const SchoolNewsArticleList& page) {
                if (!self) return;
                self->m_myTableView->endLoadingMore();
                if (generation != self->m_generation) return;
                self->m_pageNum = wanted;
                self->m_arrayPerData = page.rows.value_or(QList<SchoolNewsArticleListDetail>());
                if (self->m_arrayPerData.isEmpty()) return;
                self->m_arrayData.append(self->m_arrayPerData);
                self->m_myTableView->reloadData();
            },
            [self](qint64, const QString&) {
                if (self) self->m_myTableView->endLoadingMore();
            });
    });
}

int SchoolNewsArticleListViewController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_arrayData.size());
}

UITableViewCell* SchoolNewsArticleListViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                            const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<SchoolNewsTheSecondCell>(SchoolNewsTheSecondCell::kReuseIdentifier,
                                                                         indexPath);
    const SchoolNewsArticleListDetail& article = m_arrayData.at(indexPath.row);
    cell->cellTitleText = article.articleTitle.value_or(QString());
    cell->cellTimeText = getTheWantTimeWith(article.crtTime);
    cell->getValueOutOfSchoolNewsarticleListCell();
    return cell;
}

double SchoolNewsArticleListViewController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return SchoolNewsTheSecondCell::kRowHeight;
}

double SchoolNewsArticleListViewController::heightForHeaderInSection(UITableView*, int)
{
    return kNewsListNoBand;
}

double SchoolNewsArticleListViewController::heightForFooterInSection(UITableView*, int)
{
    return kNewsListNoBand;
}

void SchoolNewsArticleListViewController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_arrayData.size()) return;
    UINavigationController* nav = navigationController();
    if (!nav || nav->isInTransition()) return;
    setHidesBottomBarWhenPushed(true);
    auto* detail = new SchoolNewsDetailViewController();
    detail->setArticleId(m_arrayData.at(indexPath.row).articleId);
    nav->pushViewController(detail, true);
}

#include "moc_SchoolNewsArticleListViewController.cpp"
