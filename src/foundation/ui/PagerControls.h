#pragma once
// What a paged table shows around its pager's loads, for every screen on the one pager: a load's
// overlay, the pull-down's and the load-more's controls, the table's reload, a failure's toast or
// alert and the empty first page's alert. The screen only starts loads on the pager.
//
// Each overlay belongs to the load that showed it (by the load's number), so it ends with that
// load's outcome and no other: after a restart (another query) the old query's overlay ends with
// the old query, and the new query's outcome ends its own. A first page that shows or fails ends
// as well the overlays of the older first pages it replaced (their pages will never show).
// What an outcome shows (a failure's toast or alert, the empty page's, the leave after them)
// follows the rule every outcome of a screen follows (ScreenAnswer): it waits, overlay and all,
// while a screen pushed or presented over the list covers it, and while the app's alert (an
// ended session's) stands; a screen that has left shows none of it.
// A first load's overlay takes the screen's taps while it waits; a load-more's never does (the
// list's own movement started it), and no overlay does once its load has ended and it fades:
// a tap on a control is never lost to a list's loading.
//
// A list that loads its first page again after the user acted on one of its rows (opened it,
// agreed to it in its detail) brings the user back to that row, where it stood on the screen:
// a tap that picks a row marks it (the controls hear the table), and the next first page of the
// same query shows it. Rows are known across loads by the pager's row key
// (ListPager::setRowKey); without one a reload keeps the table's offset, as every reload does.
// What a phone user expects back from a row is the place they left, wherever the row is:
// - a row the first page no longer holds, where the user had scrolled past the first page, is
//   looked for on the pages after it, as many as the list held when the user acted (and one
//   more, for rows that came in above it): the list shows the server's rows as they are now,
//   at the user's place. Keeping the old pages instead would show the rows as they were, not
//   what the action changed;
// - a row that has left the list (a pending request once agreed) leaves its place to its
//   neighbours: the row that came after it stands where it stood (the gap closes, as a list
//   does on the phone when a row goes), or else the one before it where that one stood. Only a
//   list that holds none of them (nor the row) on those pages opens at its top.
//   m_pager = new ListPager<Row>(fetch, rules, {}, this);
//   m_pager->setRowKey([](const Row& r) { return QVariant(r.id); });
//   new PagerControls(m_pager, this, m_tableView, look, [this](const PagerCore::Outcome& o) { ... });
//   ... m_pager->firstLoad();   // under the overlay, where the look has one
#include "foundation/ui/ListPager.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <optional>

class ProgressHUD;
class UITableView;
class UIViewController;
class QWidget;

class PagerControls : public QObject {
    Q_OBJECT
public:
    // What a failed load shows: nothing, the failure toast with the server's message (its
    // overlay turns into it), or the alert with it.
    enum class Failure { Quiet, Toast, Alert };
    struct Look {
        bool firstOverlay = true;          // a first load (not the pull-down) shows the overlay
        bool moreOverlay = false;          // a load-more that is sent shows the overlay
        QString moreOverlayText;           // its text (none: the spinner alone)
        Failure firstFailure = Failure::Toast;
        Failure refreshFailure = Failure::Quiet;
        Failure moreFailure = Failure::Quiet;
        QString emptyAlert;                // said by the alert when a first load brings no rows
        QString emptyToast;                // or by its overlay, turned into this text
        bool emptyAlertOnRefresh = false;  // ... and when a pull-down does
        // A failed first load closes the screen (while it is on top) once what the failure
        // shows has gone: the toast, or the alert's "确定".
        bool firstFailureLeaves = false;
    };
    // What the screen does besides, after the controls have done theirs.
    using After = std::function<void(const PagerCore::Outcome&)>;

    // Hears `pager`'s loads from now on (it takes the pager's Started and Ended hooks) and lives
    // as long as it. Overlays go over `screen`'s view and alerts come from `screen`.
    PagerControls(PagerCore* pager, UIViewController* screen, UITableView* table, Look look, After after = {});
    // For a list that is a view of its own: overlays over `host`; it shows no alert.
    PagerControls(PagerCore* pager, QWidget* host, UITableView* table, Look look, After after = {});

    // The table, where the screen makes it after the pager.
    void setTable(UITableView* table);
    // The user acts on `row` of `section` otherwise than by picking it (a button in the row):
    // the next first page shows it again, as after a tap.
    void actedOn(int row, int section = 0);
    // The list is shown anew (another tab of the screen): no row is brought back.
    void forgetActedRow() { m_acted.reset(); }
    // Pages loaded to find the row acted on are still on their way.
    bool seekingActedRow() const { return m_acted && m_acted->seeking; }
    const Look& look() const { return m_look; }
    // The overlays of loads still on their way.
    int overlaysUp() const;

private:
    PagerControls(PagerCore* pager, UITableView* table, Look look, After after);
    QWidget* overlayHost() const;
    // The name of the pager's loads in the screen's queue.
    QString loadName() const;
    // Runs `answer`, what an outcome shows, by the screen layer's one rule (ScreenAnswer::whenSeen):
    // now where the user looks, or once the screen is on top again and no app's alert stands;
    // `dropped` instead should the screen leave or a newer first page begin first.
    void whenSeen(std::function<void()> answer, std::function<void()> dropped);
    void started(PagerCore::Load load, quint64 request);
    void ended(const PagerCore::Outcome& o);
    void endOlderFirstOverlays(quint64 request);
    // Hides an overlay whose load has ended; it takes no tap while it fades.
    static void fadeOut(ProgressHUD* overlay);
    void failed(Failure failure, ProgressHUD* overlay, const QString& message, std::function<void()> then);
    void alert(const QString& message, std::function<void()> then = {});
    // Shows the marked row where it stood (or its neighbour in its place), loading the next page
    // while none of them is listed and the pages the list held are not all loaded again; the top
    // when none is found. Forgets the mark once it is placed or given up.
    void bringBackActedRow();
    // The screen (or the host) of the list has not left.
    bool listStillShown() const;
    // Scrolls so that `row` of the acted row's section stands `shownAt` below the list's top.
    void placeRow(int row, int section, double shownAt);

    struct Overlay {
        PagerCore::Load load;
        QPointer<ProgressHUD> hud;
    };
    QPointer<UIViewController> m_screen;
    QPointer<QWidget> m_host;
    PagerCore* m_pager;
    QPointer<UITableView> m_table;
    QMetaObject::Connection m_tableTaps;
    QMetaObject::Connection m_tableScrolls;
    // A row by its key and how far below the list's top edge it stood.
    struct Spot {
        QVariant key;
        double shownAt = 0;
    };
    // The row acted on, its section, its height and its nearest neighbours (nearest first);
    // the pages the list held then, and the pages loaded since to find it.
    struct ActedRow {
        QVariant key;
        int section = 0;
        double shownAt = 0;
        double height = 0;
        QList<Spot> after, before;
        int pagesThen = 1;
        int pagesSought = 0;
        bool seeking = false;   // a load-more of ours is on its way
    };
    std::optional<ActedRow> m_acted;
    Look m_look;
    After m_after;
    QHash<quint64, Overlay> m_overlays;
};
