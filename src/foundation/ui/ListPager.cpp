/*
 * Runs a list's paging as a small state machine around an asynchronous send(). Each request takes
 * the next number from m_sent, and its reply closures check that number against m_firsts,
 * m_pageOne or m_more to learn whether they still count. A load's own marks are cleared before
 * end() reports it, so a handler that asks the pager sees that load as over. The closures hold a
 * QPointer, so a reply after the pager's destruction does nothing.
 */
#include "foundation/ui/ListPager.h"

PagerCore::PagerCore(Rules rules, Ended ended, QObject* parent)
    : QObject(parent), m_rules(rules), m_ended(std::move(ended)), m_pageNo(rules.firstPage - 1)
{
}

void PagerCore::end(const Outcome& outcome)
{
    if (m_ended) m_ended(outcome);
}

void PagerCore::dropLoadMore()
{
    if (m_more == 0) return;
    const quint64 number = m_more;
    m_more = 0;
    end({Load::More, End::Dropped, false, 0, 0, QString(), number});
}

bool PagerCore::takeFirstOnItsWay(quint64 number)
{
    for (qsizetype i = 0; i < m_firsts.size(); ++i) {
        if (m_firsts.at(i).first != number) continue;
        m_firsts.removeAt(i);
        return true;
    }
    return false;
}

void PagerCore::drop()
{
    // What shows these loads ends with them now; their replies are ignored.
    const QList<std::pair<quint64, Load>> firsts = std::exchange(m_firsts, {});
    // The list was emptied into a local copy first, so a load that a handler starts from end() is
    // neither dropped here nor disturbs the loop.
    m_pageOne = 0;
    dropLoadMore();
    for (const auto& [number, load] : firsts) end({load, End::Dropped, false, 0, 0, QString(), number});
}

void PagerCore::restart()
{
    m_pageNo = m_rules.firstPage - 1;
    m_hasMore = false;
    m_restarted = true;
    drop();
}

void PagerCore::firstPageGiven()
{
    restart();
    m_restarted = false;   // the rows given are the list's first
    m_pageNo = m_rules.firstPage;
    m_hasMore = true;
}

bool PagerCore::dragShowsEnd(double offsetY, double frameHeight, double contentHeight, bool strict)
{
    // Offset 300 with a frame of 500 gives 800: content 800 high counts as reached, but under
    // strict only once the offset passes 300.
    const double bottom = offsetY + frameHeight;
    return strict ? bottom > contentHeight : bottom >= contentHeight;
}

void PagerCore::pageOne(Load load)
{
    // The first page replaces the rows: the load-more on its way would add to the old ones.
    dropLoadMore();
    const quint64 number = ++m_sent;
    m_pageOne = number;
    m_firsts.append({number, load});
    if (m_started) m_started(load, number);
    QPointer<PagerCore> self(this);
    Arrived arrived = [self, load, number](const Store& store) {
        if (!self || !self->takeFirstOnItsWay(number)) return;
        // With first pages 4 and 5 sent, m_pageOne is 5: reply 4 lands here, its rows never reach
        // store(), and ok tells that the server did answer.
        if (self->m_pageOne != number) {
            self->end({load, End::Dropped, true, 0, 0, QString(), number});
            return;
        }
        self->m_pageOne = 0;
        const int brought = store(false);
        self->m_pageNo = self->m_rules.firstPage;
        // With shortPageEnds and a page size of 10, 7 rows turn the flag off; 10 rows leave it on,
        // even if the next page proves empty.
        self->m_hasMore = !self->m_rules.shortPageEnds || brought >= self->m_rules.pageSize;
        const bool newQuery = std::exchange(self->m_restarted, false);
        self->end({load, End::Shown, true, brought, 0, QString(), number, newQuery});
    };
    Fail fail = [self, load, number](qint64 code, const QString& message) {
        if (!self || !self->takeFirstOnItsWay(number)) return;
        const bool current = self->m_pageOne == number;
        if (current) self->m_pageOne = 0;
        // The rows, the counter and the flag stay as they were.
        self->end({load, current ? End::Failed : End::Dropped, false, 0, code, message, number});
    };
    if (!send(m_rules.firstPage, arrived, fail)) {
        if (m_pageOne == number) m_pageOne = 0;
        // The load may already have ended while send() ran; its number is gone then, and no second
        // outcome goes out.
        if (!takeFirstOnItsWay(number)) return;
        end({load, End::NotSent, false, 0, 0, QString(), number});
    }
}

void PagerCore::loadMore()
{
    if (m_more != 0) return;   // the one on its way ends the control
    if (!m_hasMore || m_pageOne != 0) {
        end({Load::More, End::NotSent});
        return;
    }
    const int page = m_pageNo + 1;
    const quint64 number = ++m_sent;
    m_more = number;
    if (m_started) m_started(Load::More, number);
    QPointer<PagerCore> self(this);
    // A load-more that a first page replaced has already ended (Dropped): its reply is ignored.
    Arrived arrived = [self, page, number](const Store& store) {
        if (!self || self->m_more != number) return;
        self->m_more = 0;
        const int brought = store(true);
        if (brought > 0) self->m_pageNo = page;
        self->m_hasMore = !self->m_rules.shortPageEnds || brought >= self->m_rules.pageSize;
        self->end({Load::More, End::Shown, true, brought, 0, QString(), number});
    };
    Fail fail = [self, number](qint64 code, const QString& message) {
        if (!self || self->m_more != number) return;
        self->m_more = 0;
        self->end({Load::More, End::Failed, false, 0, code, message, number});
    };
    if (!send(page, arrived, fail)) {
        // Compared first because a newer load-more may have taken m_more while send() ran, and its
        // number must survive.
        if (m_more == number) m_more = 0;
        end({Load::More, End::NotSent, false, 0, 0, QString(), number});
    }
}

#include "moc_ListPager.cpp"
