#pragma once
// The paging state of a search result list, apart from its screen: the last page loaded, whether
// a further page may exist, and the one page request that may be out at a time.
//
//   SearchPager pager(SearchPager::kPersonNumber);
//   const quint64 ticket = pager.beginSearch();          // a new search: page 0, no more pages
//   ... reply: if (!pager.firstPageArrived(ticket, rows.size())) return;   // a stale reply
//   ... drag end: if (pager.shouldLoadMore(y, frameHeight, contentHeight)) {
//           const quint64 ticket = pager.beginMore();  ask for pager.nextPageNo() ...
//           ... reply: if (!pager.moreArrived(ticket, rows.size())) return;
//
// Every request carries a ticket; a reply whose ticket is no longer the current one belongs to
// a search that a newer one replaced (or to a page request that a newer search dropped) and is
// ignored. While a request is out, drags load nothing, so a page is never asked for twice.
#include <QtGlobal>

class SearchPager {
public:
    struct Rule {
        qint64 pageSize = 10;
        // A page of at least this many rows means a further page may exist.
        qint64 fullPageRows = 10;
        // The end of the list is reached when offset + frame height > content height (strict),
        // or >= (not strict).
        bool strictEnd = false;
    };
    // The group condition list: pages of 10, more after 10 or more rows.
    static constexpr Rule kGroupCondition{10, 10, false};
    // The group number search: pages of 10 (it shows the first page only).
    static constexpr Rule kGroupNumber{10, 10, false};
    // The person condition list: pages of 10, more after more than 9 rows.
    static constexpr Rule kPersonCondition{10, 10, false};
    // The person number search: pages of 8, more after more than 7 rows, strict end test.
    static constexpr Rule kPersonNumber{8, 8, true};

    explicit SearchPager(Rule rule) : m_rule(rule) {}

    const Rule& rule() const { return m_rule; }
    qint64 curPageNo() const { return m_curPageNo; }
    bool hasMore() const { return m_hasMore; }
    bool isLoading() const { return m_loading; }
    qint64 nextPageNo() const { return m_curPageNo + 1; }

    // A list opened with a first page that its opener fetched: page 1, and a drag past the end
    // asks for page 2 whatever the size of that first page.
    void startWithFirstPage();

    // A new search replaces everything: no page, no more pages, any request out forgotten.
    // Returns the ticket of the first page's request.
    quint64 beginSearch();
    // The first page came: page 1, more pages after a full page. False for a stale reply.
    bool firstPageArrived(quint64 ticket, qint64 rows);
    // The first page failed: the search stays with no page and no more pages. False when stale.
    bool searchFailed(quint64 ticket);

    // Whether a drag that ended at `offsetY` (the list `frameHeight` high, its content
    // `contentHeight` high) asks for the next page.
    bool atEnd(double offsetY, double frameHeight, double contentHeight) const;
    bool shouldLoadMore(double offsetY, double frameHeight, double contentHeight) const;
    // The next page's request goes out; returns its ticket.
    quint64 beginMore();
    // The next page came: one page further, more pages after a full page. False when stale.
    bool moreArrived(quint64 ticket, qint64 rows);
    // The next page failed: nothing moves, the next drag asks for the same page. False when stale.
    bool moreFailed(quint64 ticket);

private:
    bool current(quint64 ticket) const { return m_loading && ticket == m_ticket; }

    Rule m_rule;
    qint64 m_curPageNo = 0;
    bool m_hasMore = false;
    bool m_loading = false;
    quint64 m_ticket = 0;
};
