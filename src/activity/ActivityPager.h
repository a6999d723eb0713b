#pragma once
// The paging of one activity table (a tab of the two activity lists, the history): its rows, the
// number of the last page received and whether a further page may exist, ten rows a page.
//
//   first load   page 1; the rows are replaced, the counter becomes 1; an empty page shows the
//                empty alert; the screen hears firstLoadEnded whatever came of it
//   refresh      page 1; the same, the empty alert only where the rules ask for it
//   load more    the page after the counter, only while has-more is on and no page 1 is on its
//                way; the rows are appended and the counter raised
// Every received page sets has-more from its size (on with 10 rows or more). A failure changes
// nothing but ends its control, so the next load-more asks for the same page again. A reply to
// a load-more that a later page 1 replaced, and a page 1 that a later one replaced, is
// dropped; a reply after the pager is gone is dropped. The screen gives the request (which may
// send nothing when a session value it needs is missing) and the hooks that touch its table.
#include "activity/ActivityModels.h"
#include "foundation/ui/ListPager.h"

#include <QString>
#include <functional>

// The shared pager (ListPager) with the activity tables' hooks and rules.
class ActivityPager : public ListPager<RowsDetail> {
public:
    static constexpr int kPageSize = 10;

    struct Hooks {
        std::function<void()> reload;             // the rows changed
        std::function<void()> endRefreshing;      // the pull control's load is over
        std::function<void()> endLoadingMore;     // the load-more control's load is over
        std::function<void(const QString&)> emptyAlert;
        // A first load is over: ok, or the failure (code 0 and no text when nothing was sent).
        std::function<void(bool ok, qint64 code, const QString& message)> firstLoadEnded;
    };
    struct Rules {
        QString emptyText;                // the alert of an empty first page
        bool emptyAlertOnRefresh = false;
    };

    ActivityPager(Fetch fetch, Rules rules, Hooks hooks, QObject* parent = nullptr);

private:
    static Ended endedWith(const Rules& rules, const Hooks& hooks);
};
