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
    m_more = 0;
    end({Load::More, End::Dropped});
}

void PagerCore::restart()
{
    m_pageOne = 0;   // its reply ends as Dropped when it comes
    dropLoadMore();
    m_pageNo = m_rules.firstPage - 1;
    m_hasMore = false;
}

void PagerCore::firstPageGiven()
{
    restart();
    m_pageNo = m_rules.firstPage;
    m_hasMore = true;
}

bool PagerCore::dragShowsEnd(double offsetY, double frameHeight, double contentHeight, bool strict)
{
    const double bottom = offsetY + frameHeight;
    return strict ? bottom > contentHeight : bottom >= contentHeight;
}

void PagerCore::pageOne(Load load)
{
    // The first page replaces the rows: the load-more on its way would add to the old ones.
    dropLoadMore();
    const quint64 number = ++m_sent;
    m_pageOne = number;
    QPointer<PagerCore> self(this);
    Arrived arrived = [self, load, number](const Store& store) {
        if (!self) return;
        if (self->m_pageOne != number) {
            self->end({load, End::Dropped, true});
            return;
        }
        self->m_pageOne = 0;
        const int brought = store(false);
        self->m_pageNo = self->m_rules.firstPage;
        self->m_hasMore = !self->m_rules.shortPageEnds || brought >= self->m_rules.pageSize;
        self->end({load, End::Shown, true, brought});
    };
    Fail fail = [self, load, number](qint64 code, const QString& message) {
        if (!self) return;
        const bool current = self->m_pageOne == number;
        if (current) self->m_pageOne = 0;
        // The rows, the counter and the flag stay as they were.
        self->end({load, current ? End::Failed : End::Dropped, false, 0, code, message});
    };
    if (!send(m_rules.firstPage, arrived, fail)) {
        if (m_pageOne == number) m_pageOne = 0;
        end({load, End::NotSent});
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
    QPointer<PagerCore> self(this);
    // A load-more that a first page replaced has already ended (Dropped): its reply is ignored.
    Arrived arrived = [self, page, number](const Store& store) {
        if (!self || self->m_more != number) return;
        self->m_more = 0;
        const int brought = store(true);
        self->m_pageNo = page;
        self->m_hasMore = !self->m_rules.shortPageEnds || brought >= self->m_rules.pageSize;
        self->end({Load::More, End::Shown, true, brought});
    };
    Fail fail = [self, number](qint64 code, const QString& message) {
        if (!self || self->m_more != number) return;
        self->m_more = 0;
        self->end({Load::More, End::Failed, false, 0, code, message});
    };
    if (!send(page, arrived, fail)) {
        if (m_more == number) m_more = 0;
        end({Load::More, End::NotSent});
    }
}

#include "moc_ListPager.cpp"
