/*
 * Shows the articles of one column as a paged list and opens an article on a tap. Loading the view
 * builds the table first, then the pager with its request function, then the controls that tie the
 * two together, and only then starts the first page. The pager owns the rows: the table's row
 * count, cells and taps all read them through one accessor. Pull-down and load-more just pass the
 * user's wish on to the pager.
 */
#include "campus/news/SchoolNewsArticleListViewController.h"

#include "campus/net/SchoolNewsServiceTool.h"
#include "campus/news/SchoolNewsDetailViewController.h"
#include "campus/news/SchoolNewsTheSecondCell.h"
#include "foundation/time/ServerTime.h"
#include "foundation/ui/PagerControls.h"
#include "foundation/ui/ScreenTable.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/UINavigationController.h"

#include <QDateTime>

namespace {
// Hides the section header and footer; it is kept above zero because UIKit's grouped tables read
// zero as their default height.
constexpr double kNewsListNoBand = 0.00001;
} // namespace

SchoolNewsArticleListViewController::SchoolNewsArticleListViewController(QObject* parent) : UIViewController(parent) {}

SchoolNewsArticleListViewController::~SchoolNewsArticleListViewController() = default;

QString SchoolNewsArticleListViewController::getTheWantTimeWith(const std::optional<QString>& time)
{
    // Only the day is kept: "2024-03-05 08:30:00" becomes "2024年03月05日".
    return ServerTime::text(time, QStringLiteral("yyyy年MM月dd日"));
}

void SchoolNewsArticleListViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    setHidesBottomBarWhenPushed(true);
    m_myTableView = ScreenTable::fill(this, UITableViewStyle::Plain, this, this);
    m_myTableView->registerClass<SchoolNewsTheSecondCell>(SchoolNewsTheSecondCell::kReuseIdentifier);

    QPointer<SchoolNewsArticleListViewController> self(this);
    // Each page is asked for on the next turn of the main queue. The list pages on until the
    // user stops: the total is never read.
    m_pager = new ListPager<SchoolNewsArticleListDetail>(
        [self](int page, ListPager<SchoolNewsArticleListDetail>::Ok ok, PagerCore::Fail fail) {
            // `ok` and `fail` are captured by value because the request function has returned by
            // the time this runs.
            Dispatch::mainAsync([self, page, ok, fail] {
                // If the screen has gone in the meantime, no request is sent and neither callback
                // runs.
                if (!self) return;
                SchoolNewsServiceTool::shareManagerHttpTool().getNewsArticlePageWithColumnsId(
                    self->m_columnsId, page, kPageSize,
                    [ok](const SchoolNewsArticleList& reply) {
                        // A page without "rows" is passed on as an empty page, not as a failure.
                        ok(reply.rows.value_or(QList<SchoolNewsArticleListDetail>()));
                    },
                    fail);
            });
            return true;
        },
        PagerCore::Rules{int(kPageSize), 1, false}, {}, this);
    // A failed first page shows its toast; a failed refresh or load-more shows nothing.
    new PagerControls(m_pager, this, m_myTableView, PagerControls::Look{});

    // Started after the controls are attached, so they see the first load from its beginning. The
    // request itself waits for a later turn, so the header and footer set below are in place
    // before a reply can come.
    getTheArticleListData();

    m_myTableView->setRefreshHeader([self] {
        if (self) self->getDownPage();
    });
    m_myTableView->setRefreshHeaderShowsArrowAndTime(true);
    m_myTableView->setLoadMoreFooter([self] {
        if (self) self->getUPThePage();
    });
}

const QList<SchoolNewsArticleListDetail>& SchoolNewsArticleListViewController::arrayData() const
{
    // The accessor returns a reference, so it needs a list that outlives the call even before the
    // pager exists.
    static const QList<SchoolNewsArticleListDetail> none;
    return m_pager ? m_pager->rows() : none;
}

qint64 SchoolNewsArticleListViewController::pageNum() const
{
    // The lower bound covers the time before the first page: a page number of 0 gives 1, while 3
    // stays 3.
    return m_pager ? qMax(1, m_pager->pageNo()) : 1;
}

void SchoolNewsArticleListViewController::getTheArticleListData()
{
    // The pager is made in viewDidLoad; a call before that does nothing.
    if (m_pager) m_pager->firstLoad();
}

void SchoolNewsArticleListViewController::getDownPage()
{
    if (m_pager) m_pager->refresh();
}

void SchoolNewsArticleListViewController::getUPThePage()
{
    if (m_pager) m_pager->loadMore();
}

int SchoolNewsArticleListViewController::numberOfRowsInSection(UITableView*, int)
{
    return int(arrayData().size());
}

UITableViewCell* SchoolNewsArticleListViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                            const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<SchoolNewsTheSecondCell>(SchoolNewsTheSecondCell::kReuseIdentifier,
                                                                         indexPath);
    // The row needs no check of its own as long as the table asks only for rows counted from this
    // same list. The reference points into the pager's rows, so it must not be kept beyond this
    // call.
    const SchoolNewsArticleListDetail& article = arrayData().at(indexPath.row);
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
    // The rows belong to the pager and may change with a refresh, so the index is checked against
    // the list as it is now.
    if (indexPath.row < 0 || indexPath.row >= arrayData().size()) return;
    // Asked before the detail screen is created, since that object has no parent and would be left
    // over if it could not be shown.
    if (!canShowViewController()) return;
    setHidesBottomBarWhenPushed(true);
    auto* detail = new SchoolNewsDetailViewController();
    // The id may be missing; it is passed on as it is, and the detail screen's request then fails
    // with the service's own text.
    detail->setArticleId(arrayData().at(indexPath.row).articleId);
    showViewController(detail, true);
}

#include "moc_SchoolNewsArticleListViewController.cpp"
