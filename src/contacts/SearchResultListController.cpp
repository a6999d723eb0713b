#include "contacts/SearchResultListController.h"
#include "contacts/ContactsResources.h"
#include "foundation/ui/Palette.h"

#include <QHash>
#include <QPalette>

namespace {
// Grouped tables draw a header and a footer unless they are all but zero high.
constexpr double kHiddenSectionEdge = 0.00001;
}

// The shared pager for rows the list's subclass keeps: each page request goes out under a ticket,
// and the subclass hands the ticket back with the page's row count or its failure.
class SearchResultListController::Paging : public PagerCore {
public:
    Paging(SearchResultListController* list, Rules rules) : PagerCore(rules, {}, list), m_list(list) {}

    bool accept(quint64 ticket, qint64 rows)
    {
        const Waiting waiting = m_waiting.take(ticket);
        if (!waiting.arrived) return false;
        bool taken = false;   // false when the pager dropped the request
        waiting.arrived([&taken, rows](bool) {
            taken = true;
            return int(rows);
        });
        return taken;
    }
    void failed(quint64 ticket)
    {
        const Waiting waiting = m_waiting.take(ticket);
        if (waiting.fail) waiting.fail(0, QString());
    }

protected:
    bool send(int page, Arrived arrived, Fail fail) override
    {
        const quint64 ticket = ++m_tickets;
        m_waiting.insert(ticket, {std::move(arrived), std::move(fail)});
        m_list->requestPage(page, pageSize(), ticket);
        return true;
    }

private:
    struct Waiting {
        Arrived arrived;
        Fail fail;
    };
    SearchResultListController* m_list;
    QHash<quint64, Waiting> m_waiting;
    quint64 m_tickets = 0;
};

SearchResultListController::SearchResultListController(SearchPager paging, QObject* parent)
    : BaseTableViewController(parent), m_paging(paging), m_pager(new Paging(this, paging.rules))
{
    ContactsResources::ensureLoaded();
    setHidesBottomBarWhenPushed(true);
}

SearchResultListController::~SearchResultListController() = default;

const PagerCore& SearchResultListController::pager() const
{
    return *m_pager;
}

bool SearchResultListController::acceptPage(quint64 ticket, qint64 rows)
{
    return m_pager->accept(ticket, rows);
}

void SearchResultListController::pageFailed(quint64 ticket)
{
    m_pager->failed(ticket);
}

void SearchResultListController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    view()->setAutoFillBackground(true);
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, Palette::background());
    view()->setPalette(palette);
    tableView()->setBackgroundColor(Palette::background());
    m_pager->firstPageGiven();
    registerCells(tableView());
    tableView()->reloadData();
}

void SearchResultListController::scrollViewDidEndDragging(UIScrollView* scrollView, bool)
{
    if (scrollView == tableView() && m_paging.dragShowsEnd(scrollView)) m_pager->loadMore();
}

double SearchResultListController::heightForHeaderInSection(UITableView*, int)
{
    return kHiddenSectionEdge;
}

double SearchResultListController::heightForFooterInSection(UITableView*, int)
{
    return kHiddenSectionEdge;
}

#include "moc_SearchResultListController.cpp"
