#pragma once
// How each contacts search pages, on the shared pager (foundation/ui/ListPager.h): its page size
// (a page of that many rows means a further page may exist) and its end-of-list test (a strict
// list asks for the next page only when a drag ends past its end, not at it).
//
//   auto* pager = new ListPager<Row>(fetch, SearchPager::kPersonNumber.rules, ended, this);
//   ... drag end: if (SearchPager::kPersonNumber.dragShowsEnd(scrollView)) pager->loadMore();
#include "foundation/ui/ListPager.h"

class UIScrollView;

struct SearchPager {
    PagerCore::Rules rules;
    bool strictEnd = false;

    // Whether the drag that just ended on `scrollView` shows the end of its list.
    bool dragShowsEnd(const UIScrollView* scrollView) const;

    // The group condition list: pages of 10.
    static const SearchPager kGroupCondition;
    // The group number search: pages of 10 (it shows the first page only).
    static const SearchPager kGroupNumber;
    // The person condition list: pages of 10.
    static const SearchPager kPersonCondition;
    // The person number search: pages of 8, strict end test.
    static const SearchPager kPersonNumber;
};
