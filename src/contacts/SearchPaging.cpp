#include "contacts/SearchPaging.h"

void SearchPager::startWithFirstPage()
{
    ++m_ticket;
    m_curPageNo = 1;
    m_hasMore = true;
    m_loading = false;
}

quint64 SearchPager::beginSearch()
{
    m_curPageNo = 0;
    m_hasMore = false;
    m_loading = true;
    return ++m_ticket;
}

bool SearchPager::firstPageArrived(quint64 ticket, qint64 rows)
{
    if (!current(ticket)) return false;
    m_loading = false;
    m_curPageNo = rows > 0 ? 1 : 0;
    m_hasMore = rows >= m_rule.fullPageRows;
    return true;
}

bool SearchPager::searchFailed(quint64 ticket)
{
    if (!current(ticket)) return false;
    m_loading = false;
    m_curPageNo = 0;
    m_hasMore = false;
    return true;
}

bool SearchPager::atEnd(double offsetY, double frameHeight, double contentHeight) const
{
    const double bottom = offsetY + frameHeight;
    return m_rule.strictEnd ? bottom > contentHeight : bottom >= contentHeight;
}

bool SearchPager::shouldLoadMore(double offsetY, double frameHeight, double contentHeight) const
{
    return m_hasMore && !m_loading && atEnd(offsetY, frameHeight, contentHeight);
}

quint64 SearchPager::beginMore()
{
    m_loading = true;
    return ++m_ticket;
}

bool SearchPager::moreArrived(quint64 ticket, qint64 rows)
{
    if (!current(ticket)) return false;
    m_loading = false;
    ++m_curPageNo;
    m_hasMore = rows >= m_rule.fullPageRows;
    return true;
}

bool SearchPager::moreFailed(quint64 ticket)
{
    if (!current(ticket)) return false;
    m_loading = false;
    return true;
}
