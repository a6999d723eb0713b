#pragma once
// The paging of one list, for every paged screen: its rows, the number of the last page
// received and whether a further page may exist.
//
//   first load / refresh   the first page; its rows replace the list and the counter becomes the
//                          first page's number
//   load more              the page after the counter; its rows are appended and the counter
//                          raised to it
// The one rule: a load-more waits for the first page (it is refused until a first page has
// arrived and while one is on its way, and a first page asked for while a load-more is on its
// way replaces it); the counter moves
// only on a successful reply, so a failed load-more asks for the same page again; a reply to a
// request that a newer one replaced is dropped, and so is a reply after the pager is gone.
// A load-more page without rows moves nothing: the next load-more asks for the same page again
// (a page past the end may fill later). Where the rules say so, a page shorter than the page size
// ends the paging until the next first page. A list that now answers another query (a new search, another filter) restarts: what is on
// its way is dropped and nothing is paged until the new first page arrives. A list whose first
// page its opener fetched starts from it (firstPageGiven). Every load that is sent is numbered and
// announced (Started) before it goes, and ends in exactly one Outcome carrying its number (a
// refused load-more ends too, numbered 0, unless another one is still on its way): PagerControls
// (PagerControls.h) ties a load's overlay and control to it there.
//
//   auto* pager = new ListPager<MyRow>(
//       [](int page, ListPager<MyRow>::Ok ok, PagerCore::Fail fail) { MyTool::list(page, 10, ok, fail); return true; },
//       rules, [this](const PagerCore::Outcome& o) { ... reload, end controls ... }, this);
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>

class PagerCore : public QObject {
    Q_OBJECT
public:
    enum class Load { First, Refresh, More };
    enum class End {
        Shown,     // the rows changed
        Failed,    // the server refused or the network failed; nothing changed
        Dropped,   // a newer request replaced this one; nothing changed
        NotSent,   // nothing was asked (no further page, a first page on its way, no session value)
    };
    struct Outcome {
        Load load = Load::First;
        End end = End::Shown;
        bool ok = false;       // the server answered with a page (Shown, or a dropped page)
        int brought = 0;       // the rows of a shown page
        qint64 code = 0;       // a failure's code and text (also of a dropped failure)
        QString message;
        quint64 request = 0;   // the load's number as Started gave it; 0 for a load never sent
        // A shown first page that answers another query (the first shown since restart()): the
        // list now holds other rows, which open at their top.
        bool newQuery = false;
    };
    struct Rules {
        int pageSize = 10;
        int firstPage = 1;
        bool shortPageEnds = true;   // false: the paging never ends
    };
    using Fail = std::function<void(qint64 code, const QString& message)>;
    using Ended = std::function<void(const Outcome&)>;
    using Started = std::function<void(Load load, quint64 request)>;

    // Who hears the loads: a load announced as it goes, each outcome as it comes.
    void setStarted(Started started) { m_started = std::move(started); }
    void setEnded(Ended ended) { m_ended = std::move(ended); }

    void firstLoad() { pageOne(Load::First); }
    void refresh() { pageOne(Load::Refresh); }
    void loadMore();
    // The loads on their way end now as Dropped (their replies are ignored); the rows, the
    // counter and the flag stay (a list out of view that must not change under the user).
    void drop();
    // The list answers another query: what is on its way is dropped, the counter goes back
    // before the first page and no load-more is sent until a first page arrives. The rows stay
    // until then (ListPager::clear empties them).
    void restart();
    // The first page came with the list (its opener fetched it): the counter stands on it and a
    // load-more asks for the next one whatever the first page's size.
    void firstPageGiven();

    // Whether a drag that ended at `offsetY` (the list `frameHeight` high, its content
    // `contentHeight` high) shows the end of the list: its bottom at or past the content's end,
    // or only past it where `strict` (an overscroll).
    static bool dragShowsEnd(double offsetY, double frameHeight, double contentHeight, bool strict = false);

    // Rows named across reloads (ListPager::setRowKey): the key of the row held at `row` (none
    // without a key), and the row that holds `key` now (-1: none does, or no key).
    virtual QVariant keyOfRow(int row) const
    {
        Q_UNUSED(row);
        return {};
    }
    virtual int rowOfKey(const QVariant& key) const
    {
        Q_UNUSED(key);
        return -1;
    }

    const Rules& rules() const { return m_rules; }
    int pageSize() const { return m_rules.pageSize; }
    // The last page received; firstPage - 1 before the first.
    int pageNo() const { return m_pageNo; }
    // Off until a first page has arrived.
    bool hasMore() const { return m_hasMore; }
    bool firstPageOnItsWay() const { return m_pageOne != 0; }
    bool loadMoreOnItsWay() const { return m_more != 0; }
    // Whether loadMore would ask for a page now (a screen shows its overlay only then).
    bool canLoadMore() const { return m_hasMore && m_pageOne == 0 && m_more == 0; }

protected:
    // Installs the rows of an arrived page (appended, or in place of the rows); gives their count.
    using Store = std::function<int(bool append)>;
    using Arrived = std::function<void(const Store& store)>;

    PagerCore(Rules rules, Ended ended, QObject* parent);
    // Asks for `page`; false when nothing could be sent.
    virtual bool send(int page, Arrived arrived, Fail fail) = 0;

private:
    void pageOne(Load load);
    void dropLoadMore();
    // Whether the first page `number` was still waiting for its outcome (it no longer is).
    bool takeFirstOnItsWay(quint64 number);
    void end(const Outcome& outcome);

    Rules m_rules;
    Started m_started;
    Ended m_ended;
    int m_pageNo;
    bool m_hasMore = false;
    quint64 m_sent = 0;      // numbers every request
    quint64 m_pageOne = 0;   // the first-page request on its way, 0 when none
    quint64 m_more = 0;      // the load-more on its way, 0 when none
    bool m_restarted = false;   // restarted, and no first page shown since
    QList<std::pair<quint64, Load>> m_firsts;   // the first pages sent whose outcome is to come
};

template <class Row>
class ListPager : public PagerCore {
public:
    using Rows = QList<Row>;
    using Ok = std::function<void(const Rows&)>;
    using Fetch = std::function<bool(int page, Ok ok, Fail fail)>;

    ListPager(Fetch fetch, Rules rules, Ended ended, QObject* parent = nullptr)
        : PagerCore(rules, std::move(ended), parent), m_fetch(std::move(fetch))
    {
    }

    const Rows& rows() const { return m_rows; }
    // What names a row across reloads (its record's id): a list that reloads after the user
    // acted on one of its rows brings the user back to that row by it (PagerControls).
    using Key = std::function<QVariant(const Row&)>;
    void setRowKey(Key key) { m_key = std::move(key); }
    QVariant keyOfRow(int row) const override
    {
        return m_key && row >= 0 && row < m_rows.size() ? m_key(m_rows.at(row)) : QVariant();
    }
    int rowOfKey(const QVariant& key) const override
    {
        if (!m_key || !key.isValid()) return -1;
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_key(m_rows.at(i)) == key) return i;
        return -1;
    }
    // The first page came with the list: its rows, and the counter on it (PagerCore::firstPageGiven).
    using PagerCore::firstPageGiven;
    void firstPageGiven(const Rows& rows)
    {
        PagerCore::firstPageGiven();
        m_rows = rows;
    }
    // A row the screen removed itself (an agreed request, a deleted record).
    void removeAt(int row)
    {
        if (row >= 0 && row < m_rows.size()) m_rows.removeAt(row);
    }
    void clear() { m_rows.clear(); }

protected:
    bool send(int page, Arrived arrived, Fail fail) override
    {
        if (!m_fetch) return false;
        QPointer<ListPager> self(this);
        return m_fetch(
            page,
            [self, arrived](const Rows& rows) {
                if (!self) return;
                arrived([self, rows](bool append) {
                    if (!self) return 0;
                    if (append) self->m_rows.append(rows);
                    else self->m_rows = rows;
                    return int(rows.size());
                });
            },
            std::move(fail));
    }

private:
    Fetch m_fetch;
    Key m_key;
    Rows m_rows;
};
