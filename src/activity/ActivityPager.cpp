/*
 * Constructs the pager of activity rows around the caller's fetch function.
 */
#include "activity/ActivityPager.h"

ActivityPager::ActivityPager(Fetch fetch, QObject* parent)
    : ListPager<RowsDetail>(std::move(fetch), PagerCore::Rules{kPageSize, 1, true}, {}, parent)
{
}
