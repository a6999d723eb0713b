#include "activity/ActivityPager.h"

namespace {
void call(const std::function<void()>& f)
{
    if (f) f();
}
} // namespace

ActivityPager::ActivityPager(Fetch fetch, Rules rules, Hooks hooks, QObject* parent)
    : ListPager<RowsDetail>(std::move(fetch), PagerCore::Rules{kPageSize, 1, true}, endedWith(rules, hooks), parent)
{
}

PagerCore::Ended ActivityPager::endedWith(const Rules& rules, const Hooks& hooks)
{
    return [rules, hooks](const Outcome& o) {
        if (o.load == Load::More) {
            if (o.end == End::Shown) call(hooks.reload);
            call(hooks.endLoadingMore);
            return;
        }
        if (o.end == End::Shown) call(hooks.reload);
        call(hooks.endRefreshing);
        const bool alert = o.load == Load::First || rules.emptyAlertOnRefresh;
        if (o.end == End::Shown && o.brought == 0 && alert && !rules.emptyText.isEmpty() && hooks.emptyAlert) {
            hooks.emptyAlert(rules.emptyText);
        }
        if (o.load == Load::First && hooks.firstLoadEnded) hooks.firstLoadEnded(o.ok, o.code, o.message);
    };
}
