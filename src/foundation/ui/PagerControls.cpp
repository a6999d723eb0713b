#include "foundation/ui/PagerControls.h"

#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenAnswer.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

#include <utility>

PagerControls::PagerControls(PagerCore* pager, UITableView* table, Look look, After after)
    : QObject(pager), m_pager(pager), m_look(std::move(look)), m_after(std::move(after))
{
    setTable(table);
    QPointer<PagerControls> self(this);
    pager->setStarted([self](PagerCore::Load load, quint64 request) {
        if (self) self->started(load, request);
    });
    pager->setEnded([self](const PagerCore::Outcome& o) {
        if (self) self->ended(o);
    });
}

PagerControls::PagerControls(PagerCore* pager, UIViewController* screen, UITableView* table, Look look, After after)
    : PagerControls(pager, table, std::move(look), std::move(after))
{
    m_screen = screen;
}

PagerControls::PagerControls(PagerCore* pager, QWidget* host, UITableView* table, Look look, After after)
    : PagerControls(pager, table, std::move(look), std::move(after))
{
    m_host = host;
}

void PagerControls::setTable(UITableView* table)
{
    if (m_table == table) return;
    disconnect(m_tableTaps);
    m_table = table;
    disconnect(m_tableScrolls);
    if (table) m_tableTaps = connect(table, &UITableView::rowTapped, this, [this](int section, int row) { actedOn(row, section); });
    // A user who moves the list while its row is sought has chosen a place: it is not taken away.
    if (table) m_tableScrolls = connect(table, &UIScrollView::userScrolled, this, [this] {
        if (seekingActedRow()) m_acted.reset();
    });
}

void PagerControls::actedOn(int row, int section)
{
    const QVariant key = m_pager->keyOfRow(row);
    if (!m_table || !key.isValid()) {
        m_acted.reset();
        return;
    }
    const auto spotOf = [this, section](int r) -> std::optional<Spot> {
        const QVariant k = m_pager->keyOfRow(r);
        if (!k.isValid() || r < 0 || r >= m_table->numberOfRowsInSection(section)) return std::nullopt;
        return Spot{k, m_table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(r, section)).top() - m_table->contentOffset().y()};
    };
    // A few neighbours each way: enough to find the place again when rows around it went too.
    constexpr int kNeighbours = 3;
    const QRectF rect = m_table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(row, section));
    ActedRow acted{key, section, rect.top() - m_table->contentOffset().y(), rect.height()};
    for (int i = 1; i <= kNeighbours; ++i) {
        if (const auto spot = spotOf(row + i)) acted.after << *spot;
        if (const auto spot = spotOf(row - i)) acted.before << *spot;
    }
    acted.pagesThen = qMax(1, m_pager->pageNo() - m_pager->rules().firstPage + 1);
    m_acted = acted;
}

void PagerControls::placeRow(int row, int section, double shownAt)
{
    const double top = m_table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(row, section)).top();
    const double y = qBound(m_table->minContentOffset().y(), top - shownAt, m_table->maxContentOffset().y());
    m_table->setContentOffset(QPointF(m_table->contentOffset().x(), y));
}

void PagerControls::bringBackActedRow()
{
    if (!m_acted) return;
    m_acted->seeking = false;
    if (!m_table) {
        m_acted.reset();
        return;
    }
    ActedRow& acted = *m_acted;
    const int rows = m_table->numberOfRowsInSection(acted.section);
    const auto listed = [&](const QVariant& key) {
        const int row = m_pager->rowOfKey(key);
        return row >= 0 && row < rows ? row : -1;
    };
    // The row itself, where it stood; else the row after it in its place, or the one before
    // it where that one stood.
    std::optional<std::pair<int, double>> place;
    if (const int row = listed(acted.key); row >= 0) place = std::pair{row, acted.shownAt};
    for (int i = 0; !place && i < qMax(acted.after.size(), acted.before.size()); ++i) {
        if (i < acted.after.size()) {
            if (const int row = listed(acted.after.at(i).key); row >= 0) place = std::pair{row, acted.after.at(i).shownAt - acted.height};
        }
        if (!place && i < acted.before.size()) {
            if (const int row = listed(acted.before.at(i).key); row >= 0) place = std::pair{row, acted.before.at(i).shownAt};
        }
    }
    if (place) {
        const int section = acted.section;
        m_acted.reset();
        placeRow(place->first, section, place->second);
        return;
    }
    // Not on the pages loaded: the next page, while the list held more when the user acted
    // (one page more for the rows that came in above it since), and while the list is still
    // shown: a screen that has left loads nothing more for a row nobody will see.
    if (acted.pagesSought < acted.pagesThen && m_pager->canLoadMore() && listStillShown()) {
        ++acted.pagesSought;
        acted.seeking = true;
        m_pager->loadMore();
        return;
    }
    m_acted.reset();
    m_table->scrollToTop();
}

bool PagerControls::listStillShown() const
{
    if (m_screen) return m_screen->standing() != UIViewController::Standing::Gone;
    const QWidget* host = m_host ? m_host.data() : m_table.data();
    return host && host->window() && host->isVisible();
}

QWidget* PagerControls::overlayHost() const
{
    if (m_screen) return m_screen->isViewLoaded() ? m_screen->view() : nullptr;
    return m_host;
}

int PagerControls::overlaysUp() const
{
    int up = 0;
    for (const Overlay& overlay : m_overlays) up += overlay.hud && overlay.hud->isShowing();
    return up;
}

QString PagerControls::loadName() const
{
    // One name for the pager's loads in its screen's queue: its newer first page (or pull-down)
    // drops what an older one held back for the screen, as a screen's load run again does.
    return QStringLiteral("列表 %1").arg(quintptr(m_pager), 0, 16);
}

void PagerControls::whenSeen(std::function<void()> answer, std::function<void()> dropped)
{
    // The one rule of every outcome a screen tells (ScreenAnswer): now where the user looks; held
    // while the screen is covered, until it is on top again; held while the app's alert (the
    // ended session's) stands, and dropped should the screen have left by then.
    if (!m_screen) {
        answer();
        return;
    }
    ScreenAnswer::whenSeen(m_screen, overlayHost(), loadName(), std::move(answer), std::move(dropped));
}

void PagerControls::started(PagerCore::Load load, quint64 request)
{
    if (m_screen && load != PagerCore::Load::More) m_screen->dropHeldBackByLoad(loadName());
    const bool shows = load == PagerCore::Load::First  ? m_look.firstOverlay
                       : load == PagerCore::Load::More ? m_look.moreOverlay
                                                        : false;
    QWidget* host = overlayHost();
    if (!shows || !host) return;
    ProgressHUD* hud = ProgressHUD::showHUDAddedTo(host, true);
    if (load == PagerCore::Load::More && !m_look.moreOverlayText.isEmpty()) hud->setLabelText(m_look.moreOverlayText);
    // A load-more comes of the list's own movement (a pull past its end, still springing back):
    // its overlay shows the wait but takes no tap from the screen's controls. What a control
    // starts meanwhile (another mode, another query) replaces the load-more by the pager's rules.
    if (load == PagerCore::Load::More) hud->setUserInteractionEnabled(false);
    m_overlays.insert(request, {load, hud});
}

void PagerControls::endOlderFirstOverlays(quint64 request)
{
    for (auto it = m_overlays.begin(); it != m_overlays.end();) {
        if (it.key() < request && it->load != PagerCore::Load::More) {
            fadeOut(it->hud);
            it = m_overlays.erase(it);
        } else {
            ++it;
        }
    }
}

void PagerControls::ended(const PagerCore::Outcome& o)
{
    const QPointer<ProgressHUD> hud = m_overlays.take(o.request).hud;
    const bool firstPage = o.load != PagerCore::Load::More;
    if (firstPage && (o.end == PagerCore::End::Shown || o.end == PagerCore::End::Failed)) endOlderFirstOverlays(o.request);
    // The table takes the new rows before a control ends: ending one moves the table, which
    // lays out its cells again and must not ask for rows the pager no longer holds.
    // Another query's rows open at their top, not at the old rows' offset.
    if (m_table && o.end == PagerCore::End::Shown && o.newQuery) m_table->reloadDataFromTop();
    else if (m_table && o.end == PagerCore::End::Shown && (firstPage || o.brought > 0)) m_table->reloadData();
    // The first page after an action on a row shows that row again; another query, a pull-down
    // (the user's own move, at the top) or a failed first page forgets it.
    // A page loaded to find that row shows it, or looks on; a failed one gives up at the top.
    if (o.end == PagerCore::End::Shown && o.load == PagerCore::Load::First && !o.newQuery) {
        if (m_acted) m_acted->pagesSought = 0;
        bringBackActedRow();
    } else if (firstPage && (o.end == PagerCore::End::Shown || o.end == PagerCore::End::Failed)) {
        m_acted.reset();
    } else if (o.load == PagerCore::Load::More && seekingActedRow() && o.end != PagerCore::End::Dropped) {
        if (o.end == PagerCore::End::Shown) {
            bringBackActedRow();
        } else {
            m_acted.reset();
            if (m_table) m_table->scrollToTop();
        }
    }
    if (m_table) {
        if (o.load == PagerCore::Load::Refresh) m_table->endRefreshing();
        if (o.load == PagerCore::Load::More) m_table->endLoadingMore();
    }
    QPointer<PagerControls> self(this);
    const auto fade = [hud] { fadeOut(hud); };
    switch (o.end) {
    case PagerCore::End::Shown:
        if (hud && o.load == PagerCore::Load::First && o.brought == 0 && !m_look.emptyToast.isEmpty()) {
            whenSeen(
                [hud, text = m_look.emptyToast] {
                    if (hud) hud->showOnlyText(text);
                },
                fade);
        } else {
            fadeOut(hud);
        }
        if (firstPage && o.brought == 0 && !m_look.emptyAlert.isEmpty()
            && (o.load == PagerCore::Load::First || m_look.emptyAlertOnRefresh)) {
            alert(m_look.emptyAlert);
        }
        break;
    case PagerCore::End::Failed: {
        std::function<void()> leave;
        if (o.load == PagerCore::Load::First && m_look.firstFailureLeaves && m_screen) {
            const QPointer<UIViewController> screen = m_screen;
            leave = [screen] {
                if (screen) screen->popIfOnTop();
            };
        }
        const Failure failure = o.load == PagerCore::Load::First     ? m_look.firstFailure
                                : o.load == PagerCore::Load::Refresh ? m_look.refreshFailure
                                                                     : m_look.moreFailure;
        // Its overlay stays up while the failure waits to be seen.
        whenSeen(
            [self, failure, hud, message = o.message, leave = std::move(leave)]() mutable {
                if (self) self->failed(failure, hud, message, std::move(leave));
                else fadeOut(hud);
            },
            fade);
        break;
    }
    case PagerCore::End::Dropped:
    case PagerCore::End::NotSent:
        fadeOut(hud);
        break;
    }
    if (m_after) m_after(o);
}

void PagerControls::failed(Failure failure, ProgressHUD* overlay, const QString& message, std::function<void()> then)
{
    switch (failure) {
    case Failure::Toast: {
        // What follows the toast (the screen's leave) waits, too, for an app's alert raised
        // while the toast showed.
        if (m_screen) then = ScreenAnswer::afterToast(m_screen, std::move(then));
        if (overlay) {
            overlay->showFailure(message, std::move(then));
        } else if (QWidget* host = overlayHost()) {
            ProgressHUD::showHUDAddedTo(host, true)->showFailure(message, std::move(then));
        } else if (then) {
            then();
        }
        return;
    }
    case Failure::Alert:
        fadeOut(overlay);
        alert(message, std::move(then));
        return;
    case Failure::Quiet:
        fadeOut(overlay);
        if (then) then();
        return;
    }
}

void PagerControls::fadeOut(ProgressHUD* overlay)
{
    if (!overlay) return;
    // Its load has ended: while it fades, a tap reaches what lies under it.
    overlay->setUserInteractionEnabled(false);
    overlay->hideAnimated(true);
}

void PagerControls::alert(const QString& message, std::function<void()> then)
{
    if (m_screen) AlertUtil::alert(message, m_screen, std::move(then));
}

#include "moc_PagerControls.cpp"
