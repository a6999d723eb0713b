/*
 * Holds the four constant paging setups and the drag test, which hands a scroll view's vertical
 * offset, visible height and content height to the shared pager together with the setup's own
 * strictness.
 */
#include "contacts/SearchPaging.h"

#include "platform/ui/UIScrollView.h"

const SearchPager SearchPager::kGroupCondition{{10, 1, true}, false};
const SearchPager SearchPager::kGroupNumber{{10, 1, true}, false};
const SearchPager SearchPager::kPersonCondition{{10, 1, true}, false};
const SearchPager SearchPager::kPersonNumber{{8, 1, true}, true};

bool SearchPager::dragShowsEnd(const UIScrollView* scrollView) const
{
    return PagerCore::dragShowsEnd(scrollView->contentOffset().y(), scrollView->height(),
                                   scrollView->contentSize().height(), strictEnd);
}
