#pragma once
// The paging of every activity table (a tab of the two activity lists, the history): the shared
// pager (ListPager) with one set of rules, ten rows a page from page 1, and a page of fewer than
// ten rows ends the paging until the next page 1. The rest is the shared pager's: a failure
// changes nothing, so the next load-more asks for the same page again; a reply that a later
// page 1 replaced, or that comes after the pager is gone, is dropped. What a table shows around
// its loads (the overlay, the pull-down's and the load-more's controls, the empty alert) is
// PagerControls' part, with each screen's look. The screen gives the request, which may send
// nothing when a session value it needs is missing.
//
//   m_pager = new ActivityPager(fetch, ActivityPaging::kRules, {}, this);
#include "activity/ActivityModels.h"
#include "foundation/ui/ListPager.h"

using ActivityPager = ListPager<RowsDetail>;

namespace ActivityPaging {
inline constexpr int kPageSize = 10;
inline constexpr PagerCore::Rules kRules{kPageSize, 1, true};
} // namespace ActivityPaging
