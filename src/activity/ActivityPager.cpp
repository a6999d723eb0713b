#include "activity/ActivityPager.h"

#include <QPointer>

ActivityPager::ActivityPager(Fetch fetch, Rules rules, Hooks hooks, QObject* parent)
    : QObject(parent), m_fetch(std::move(fetch)), m_rules(std::move(rules)), m_hooks(std::move(hooks))
{
}

void ActivityPager::firstLoad()
{
    pageOne(Kind::First);
}

void ActivityPager::refresh()
{
    pageOne(Kind::Refresh);
}

void ActivityPager::pageOne(Kind kind)
{
    const quint64 number = ++m_sent;
    QPointer<ActivityPager> self(this);
    const auto ended = [self] {
        if (self) --self->m_pageOneInFlight;
    };
    Ok ok = [self, kind, number, ended](const Rows& rows) {
        if (!self) return;
        ended();
        if (number > self->m_shownPageOne) {
            self->m_shownPageOne = number;
            self->applyPageOne(kind, rows);
        } else if (kind == Kind::Refresh) {
            call(self->m_hooks.endRefreshing);
        }
        if (kind == Kind::First && self->m_hooks.firstLoadEnded) self->m_hooks.firstLoadEnded(true, 0, QString());
    };
    Fail fail = [self, kind, ended](qint64 code, const QString& message) {
        if (!self) return;
        ended();
        // The rows, the counter and the flag stay as they were.
        call(self->m_hooks.endRefreshing);
        if (kind == Kind::First && self->m_hooks.firstLoadEnded) self->m_hooks.firstLoadEnded(false, code, message);
    };
    if (m_moreInFlight) {
        // Page 1 replaces the rows: the load-more on its way would add to the old ones.
        m_moreInFlight = false;
        call(m_hooks.endLoadingMore);
    }
    ++m_pageOneInFlight;
    m_lastPageOne = number;
    if (!m_fetch || !m_fetch(1, ok, fail)) {
        --m_pageOneInFlight;
        call(m_hooks.endRefreshing);
        if (kind == Kind::First && m_hooks.firstLoadEnded) m_hooks.firstLoadEnded(false, 0, QString());
    }
}

void ActivityPager::applyPageOne(Kind kind, const Rows& rows)
{
    m_rows = rows;
    m_pageNo = 1;
    m_hasMore = rows.size() >= kPageSize;
    call(m_hooks.reload);
    call(m_hooks.endRefreshing);
    const bool alert = kind == Kind::First || m_rules.emptyAlertOnRefresh;
    if (rows.isEmpty() && alert && !m_rules.emptyText.isEmpty() && m_hooks.emptyAlert) {
        m_hooks.emptyAlert(m_rules.emptyText);
    }
}

void ActivityPager::loadMore()
{
    if (!m_hasMore || m_moreInFlight || m_pageOneInFlight > 0) {
        // Nothing to ask for now: the control ends at once.
        if (!m_moreInFlight) call(m_hooks.endLoadingMore);
        return;
    }
    const int page = m_pageNo + 1;
    const quint64 number = ++m_sent;
    QPointer<ActivityPager> self(this);
    const auto stale = [self, number] { return !self || self->m_lastPageOne > number; };
    Ok ok = [self, page, stale](const Rows& rows) {
        if (stale()) return;
        self->m_moreInFlight = false;
        self->m_rows.append(rows);
        self->m_pageNo = page;
        self->m_hasMore = rows.size() >= kPageSize;
        call(self->m_hooks.reload);
        call(self->m_hooks.endLoadingMore);
    };
    Fail fail = [self, stale](qint64, const QString&) {
        if (stale()) return;
        self->m_moreInFlight = false;
        call(self->m_hooks.endLoadingMore);
    };
    m_moreInFlight = true;
    if (!m_fetch || !m_fetch(page, ok, fail)) {
        m_moreInFlight = false;
        call(m_hooks.endLoadingMore);
    }
}

#include "moc_ActivityPager.cpp"
