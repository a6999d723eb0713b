// The statistics and list kit of the screen layer, driven as a user would: the expandable table
// (opening rows, reloads, ticks in editing mode), the search bar and search controller, the
// pop-up menu and the tab pager. Screenshots of a test screen of each go to SCREENSHOT_DIR.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "platform/ui/UIExpandableTableView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPagedView.h"
#include "platform/ui/UIPopupMenu.h"
#include "platform/ui/UISearchController.h"
#include "platform/ui/UITabPagerController.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"
#include <QApplication>
#include <QSet>
#include <QTest>
#include <QVariantAnimation>
#include <QSignalSpy>

namespace {

// ---- expandable table ------------------------------------------------------------------------

struct Group {
    // Stays with the group when earlier ones are removed, so it is not the row number: once 0 is
    // dropped from ids 0, 1, 2, id 2 sits at row 1.
    int id;
    // May be negative, since one set-up passes -3 to see how the table takes a bad count.
    int subRows;
};

// Serves one section of groups to the table and logs what the table asks. Data is looked up by
// row, but the log and the open sets hold ids, so an expected list stays readable after a group is
// removed. Paths outside the data raise a flag instead of stopping the test, because these calls
// come from inside the table.
class Groups : public QObject, public UIExpandableTableViewDelegate {
public:
    QList<Group> groups;
    // Read only when the table asks for a row's starting state, so a group closed by a tap is not
    // opened again by this set on a plain reload.
    QSet<int> startOpen;                 // ids that start open
    // While this is false the delegate gives an empty key for each row, and a reload after a
    // removal then starts over with closed rows.
    bool keyed = false;                  // rows keyed by id
    bool keepsOpenRows = false;          // answers isRowExpanded from heldOpen
    QSet<int> heldOpen;
    QStringList calls;                   // cell, sub-row, count and tap calls in order
    // Latches: nothing sets it back to false, so one check at the end of a test covers each
    // request made before it.
    bool readPastEnd = false;
    QList<UIExpandableSubRowPath> ticked, unticked;
    // Counts row cells and sub-row cells together, and only new ones, not those taken from the
    // reuse pool. Being static it outlives a fixture, so init() zeroes it.
    static int cellsMade;

    // A bounds check with a side effect: a bad path also raises readPastEnd. With two groups left,
    // asking about row 2 returns false and leaves the flag up for the rest of the test.
    bool valid(const NSIndexPath& ip)
    {
        const bool ok = ip.section == 0 && ip.row >= 0 && ip.row < groups.size();
        readPastEnd = readPastEnd || !ok;
        return ok;
    }
    int numberOfRowsInSection(UIExpandableTableView*, int) override { return int(groups.size()); }
    int numberOfSubRowsAtIndexPath(UIExpandableTableView*, const NSIndexPath& ip) override
    {
        if (!valid(ip))
            return 0;
        // Logged only for a valid row, so the log shows exactly when the table reads a count,
        // which the set-ups compare with opening and closing.
        calls << QString("count %1").arg(groups[ip.row].id);
        return groups[ip.row].subRows;
    }
    UITableViewCell* cellForRowAtIndexPath(UIExpandableTableView* tv, const NSIndexPath& ip) override
    {
        // The cast holds because "Cell" is given only to the expandable cells made just below;
        // sub-rows use "SubCell", so the two kinds do not share an identifier. Using one
        // identifier for both would break it.
        auto* cell = static_cast<UIExpandableTableViewCell*>(tv->dequeueReusableCellWithIdentifier("Cell", ip));
        if (!cell) {
            cell = new UIExpandableTableViewCell(UITableViewCellStyle::Default, "Cell");
            ++cellsMade;
        }
        // A cell is returned even for a bad path, so the table has something to place and the flag
        // carries the failure to the test.
        if (!valid(ip))
            return cell;
        calls << QString("cell %1").arg(groups[ip.row].id);
        cell->setExpandable(true);
        cell->textLabel()->setText(QString("组%1").arg(groups[ip.row].id));
        return cell;
    }
    UITableViewCell* cellForSubRowAtIndexPath(UIExpandableTableView* tv, const NSIndexPath& ip, int subRow) override
    {
        auto* cell = tv->dequeueReusableCellWithIdentifier("SubCell", ip);
        if (!cell) {
            cell = new UITableViewCell(UITableViewCellStyle::Default, "SubCell");
            ++cellsMade;
        }
        // The order matters: valid() stops the expression before groups[ip.row] is read with a bad
        // row. A group with -3 sub-rows fails the last comparison for any sub-row, so a request
        // for one would be noticed.
        if (!valid(ip) || subRow < 0 || subRow >= groups[ip.row].subRows) {
            readPastEnd = true;
            return cell;
        }
        calls << QString("sub %1/%2").arg(groups[ip.row].id).arg(subRow);
        cell->textLabel()->setText(QString("组%1-%2").arg(groups[ip.row].id).arg(subRow));
        // The last number is the alpha: 51 of 255 is one fifth, so a ticked sub-row is only
        // lightly tinted.
        cell->setMultipleSelectionBackgroundColor(QColor(0x00, 0xbb, 0x9c, 51));
        return cell;
    }
    bool shouldExpandSubRowsOfCellAtIndexPath(UIExpandableTableView*, const NSIndexPath& ip) override
    {
        return valid(ip) && startOpen.contains(groups[ip.row].id);
    }
    // No value differs from false: it leaves the question unanswered, whereas false says the row
    // is closed. Only the set-up with "holds" steps gives real answers.
    std::optional<bool> isRowExpanded(UIExpandableTableView*, const NSIndexPath& ip) override
    {
        if (!keepsOpenRows || !valid(ip))
            return std::nullopt;
        return heldOpen.contains(groups[ip.row].id);
    }
    // The conditional covers both tests, so an unkeyed delegate returns the empty string without
    // checking the row at all.
    QString keyForRowAtIndexPath(UIExpandableTableView*, const NSIndexPath& ip) override
    {
        return keyed && valid(ip) ? QString::number(groups[ip.row].id) : QString();
    }
    int indentationLevelForSubRowAtIndexPath(UIExpandableTableView*, const NSIndexPath&, int) override { return 2; }
    // Asks the table for the state from inside the callback, so the expected "tap 2 open" also
    // pins the order: the table changes the row first and tells the delegate afterwards.
    void didSelectRowAtIndexPath(UIExpandableTableView* tv, const NSIndexPath& ip) override
    {
        if (valid(ip))
            calls << QString("tap %1 %2").arg(groups[ip.row].id).arg(tv->isExpanded(ip) ? "open" : "closed");
    }
    void didSelectSubRowAtIndexPath(UIExpandableTableView*, const NSIndexPath& ip, int subRow) override
    {
        // The path is the group's row plus a sub-row number, not a position in the flat list, so
        // it stays the same when other groups open or close.
        ticked << UIExpandableSubRowPath{ip, subRow};
        calls << QString("tap sub %1/%2").arg(groups.value(ip.row).id).arg(subRow);
    }
    void didDeselectSubRowAtIndexPath(UIExpandableTableView*, const NSIndexPath& ip, int subRow) override
    {
        unticked << UIExpandableSubRowPath{ip, subRow};
    }
};
int Groups::cellsMade = 0;

// A window with one table and its delegate. The window is declared before the driver because the
// driver is built from its address, and it owns the table as its child. Rows are not loaded by the
// constructor: a test first sets up the delegate and the table, then calls load().
struct TableFixture {
    UIWindow window;
    UIExpandableTableView* table;
    Groups groups;
    ScreenDriver ui{&window};
    explicit TableFixture(const QList<int>& subRows)
    {
        // Ids start equal to the row numbers, 0 upwards, and part from them only when a group is
        // removed.
        for (int i = 0; i < subRows.size(); ++i)
            groups.groups << Group{i, subRows[i]};
        table = new UIExpandableTableView(UITableViewStyle::Plain, &window);
        table->setGeometry(0, 64, 375, 603);
        window.show();
    }
    // Setting the delegate is what fills the table, so flags such as keyed or startOpen must be in
    // place before this call to affect the first load.
    void load() { table->setExpandableDelegate(&groups); }
    // The texts of the rows shown, top to bottom.
    QStringList shown() const
    {
        QStringList t;
        // Goes over visible cells only. In a long list the result is the part scrolled into view,
        // and its last entry is the lowest row on screen.
        for (UITableViewCell* c : table->visibleCells())
            t << c->textLabel()->text();
        return t;
    }
    // Searched anew for each tap, because a removal shifts rows: after "drop 0", id 2 is found at
    // row 1. A removed id gives -1.
    int indexOf(int id) const
    {
        for (int i = 0; i < groups.groups.size(); ++i)
            if (groups.groups[i].id == id)
                return i;
        return -1;
    }
    // The path counts groups only, so sub-rows open above do not change it. The tap goes through
    // the cell, which therefore has to be in view.
    bool tapRow(int id) { return ui.tap(table->cellForRow({0, indexOf(id)})); }
    bool tapSub(int id, int sub) { return ui.tap(table->cellForSubRow({0, indexOf(id)}, sub)); }
};

// ---- tab pager -------------------------------------------------------------------------------

class Column : public UIViewController {
public:
    explicit Column(const QString& title) { setTitle(title); }
    // Counts loads over all columns, which lets the pager test see whether pages load together or
    // one by one. init() resets it.
    static int loaded;
    QStringList appearances;
    void viewDidLoad() override
    {
        // The label text is built from the title once, at load, so a test can tell which page is
        // shown. A later setTitle() leaves this label as it was.
        ++loaded;
        auto* l = new UILabel(title() + "的新闻", view());
        l->setGeometry(20, 20, 300, 30);
    }
    void viewWillAppear(bool) override { appearances << "will appear"; }
    void viewWillDisappear(bool) override { appearances << "will disappear"; }
};
int Column::loaded = 0;

// Writes the different delegate calls into one list, so a test can compare their order across
// kinds. The text stands in brackets to make an emptied field visible as "text []".
class SearchLog : public QObject, public UISearchBarDelegate {
public:
    bool allow = true;
    QStringList events;
    bool searchBarShouldBeginEditing(UISearchBar*) override
    {
        // Logged before answering, so a refused attempt leaves a trace as well.
        events << QString("should begin %1").arg(allow ? "yes" : "no");
        return allow;
    }
    void searchBarTextDidBeginEditing(UISearchBar*) override { events << "begin"; }
    void searchBarTextDidEndEditing(UISearchBar*) override { events << "end"; }
    void searchBarTextDidChange(UISearchBar*, const QString& t) override { events << "text [" + t + "]"; }
    void searchBarSearchButtonClicked(UISearchBar*) override { events << "search"; }
    void searchBarCancelButtonClicked(UISearchBar*) override { events << "cancel"; }
};

// Counts focus arriving at the watched widget. This also catches focus that is taken and handed
// back at once, which a look at the final state would miss. Returning false passes the event on,
// so the widget behaves as it does without the filter.
class FocusCounter : public QObject {
public:
    int focusIns = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn)
            ++focusIns;
        return false;
    }
};

} // namespace

class TstUiKit : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Lets most tests read the result of a tap without waiting. The tests that turn animations
        // on reset them at their end, but a failed check returns before that, so this line also
        // protects the next test.
        UIAnimation::setEnabled(false);
        Groups::cellsMade = 0;
        Column::loaded = 0;
    }

    // ---- expandable table ----

    // One table of delegate set-ups: what the table shows after a script of taps, data changes
    // and reloads, and (where given) the delegate calls of the last step in their order.
    void expandableSetups_data()
    {
        // A position in subRows is the group's id. Steps are a word with arguments: "tap id",
        // "drop id", "subs id count", "holds id", "keyed", "load", "reload", "refresh". An empty
        // lastCalls means the calls are not compared, not that none are expected.
        QTest::addColumn<QList<int>>("subRows");
        QTest::addColumn<QList<int>>("startOpen");
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("lastCalls");
        using L = QList<int>;
        using S = QStringList;
        QTest::newRow("row starting open") << L{2, 1, 3} << L{1} << S{} << S{"组0", "组1", "组1-0", "组2"} << S{};
        // Opening 2 reads the count of 2 alone; the count of 0 was read when that group opened.
        // The cells are then fetched top to bottom, and the tap is reported last.
        QTest::newRow("several rows open, in order of calls")
            << L{2, 1, 3} << L{} << S{"tap 0", "tap 2"}
            << S{"组0", "组0-0", "组0-1", "组1", "组2", "组2-0", "组2-1", "组2-2"}
            << S{"count 2", "cell 0", "sub 0/0", "sub 0/1", "cell 1", "cell 2", "sub 2/0", "sub 2/1", "sub 2/2", "tap 2 open"};
        // Closing needs no count, so the last step fetches three row cells and reports the tap.
        QTest::newRow("second tap closes") << L{2, 1, 3} << L{} << S{"tap 0", "tap 0"} << S{"组0", "组1", "组2"}
                                           << S{"cell 0", "cell 1", "cell 2", "tap 0 closed"};
        // Tap 2 opens a group and tap 1 closes the one that started open. After the reload group 1
        // is still closed although startOpen names it, so what the user did wins.
        QTest::newRow("reload keeps open rows") << L{2, 1, 3} << L{1} << S{"tap 2", "tap 1", "reload"}
                                                << S{"组0", "组1", "组2", "组2-0", "组2-1", "组2-2"} << S{};
        QTest::newRow("refresh closes every row") << L{2, 1, 3} << L{} << S{"tap 0", "tap 2", "refresh"}
                                                  << S{"组0", "组1", "组2"} << S{"cell 0", "cell 1", "cell 2"};
        // The taps turn both groups round: 0 closes and 1 opens. The refresh asks for the starting
        // state again, which undoes both.
        QTest::newRow("refresh returns to the starting state") << L{2, 1, 3} << L{0} << S{"tap 0", "tap 1", "refresh"}
                                                               << S{"组0", "组0-0", "组0-1", "组1", "组2"} << S{};
        // Without keys the table cannot tell that ids 1 and 2 moved from rows 1 and 2 to rows 0
        // and 1, so no open state is carried over.
        QTest::newRow("reload with fewer rows starts over") << L{2, 1, 3} << L{} << S{"tap 1", "tap 2", "drop 0", "reload"}
                                                            << S{"组1", "组2"} << S{"cell 1", "cell 2"};
        // The same removal with keys: the open state follows ids 1 and 2 to their new rows.
        // "keyed" comes first so that the first load already sees the keys.
        QTest::newRow("reload with fewer rows keeps keyed rows")
            << L{2, 1, 3} << L{} << S{"keyed", "tap 1", "tap 2", "drop 0", "reload"}
            << S{"组1", "组1-0", "组2", "组2-0", "组2-1", "组2-2"} << S{};
        // The "subs" step changes only the data; the reload makes the table read the count again,
        // and the open group grows from two sub-rows to four.
        QTest::newRow("sub-rows read again on reload") << L{2, 1, 3} << L{} << S{"tap 0", "subs 0 4", "reload"}
                                                       << S{"组0", "组0-0", "组0-1", "组0-2", "组0-3", "组1", "组2"} << S{};
        // Group 1 opens at load because the delegate says so. Tap 0 never reaches heldOpen, so the
        // refresh leaves 0 closed and shows 1 and the newly held 2 open.
        QTest::newRow("delegate answers the open state")
            << L{2, 1, 3} << L{} << S{"holds 1", "load", "tap 0", "holds 2", "refresh"}
            << S{"组0", "组1", "组1-0", "组2", "组2-0", "组2-1", "组2-2"} << S{};
        QTest::newRow("negative sub-row count is none") << L{-3, 1} << L{} << S{"tap 0", "tap 1"}
                                                        << S{"组0", "组1", "组1-0"} << S{};
    }
    void expandableSetups()
    {
        QFETCH(QList<int>, subRows);
        QFETCH(QList<int>, startOpen);
        QFETCH(QStringList, script);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, lastCalls);
        TableFixture f(subRows);
        f.groups.startOpen = QSet<int>(startOpen.begin(), startOpen.end());
        bool loaded = false;
        for (const QString& step : script) {
            const QStringList w = step.split(' ');
            // This step and "holds" change only the delegate and skip the load below, so they can
            // come before the table asks anything.
            if (w[0] == "keyed") {
                f.groups.keyed = true;
                continue;
            }
            if (w[0] == "holds") {
                f.groups.keepsOpenRows = true;
                f.groups.heldOpen.insert(w[1].toInt());
                continue;
            }
            // The first step that concerns the table loads it. "load" matches none of the branches
            // further down and serves only to bring the load forward, before a later "holds".
            if (!loaded) {
                f.load();
                loaded = true;
            }
            // Emptied before each table step, and after the load, so at the end the list holds the
            // calls of the last such step alone.
            f.groups.calls.clear();
            if (w[0] == "tap")
                QVERIFY2(f.tapRow(w[1].toInt()), qPrintable(step));
            else if (w[0] == "drop")
                f.groups.groups.removeAt(f.indexOf(w[1].toInt()));
            else if (w[0] == "subs")
                f.groups.groups[f.indexOf(w[1].toInt())].subRows = w[2].toInt();
            else if (w[0] == "reload")
                f.table->reloadData();
            else if (w[0] == "refresh")
                f.table->refreshData();
        }
        // A script without table steps, such as the empty one of "row starting open", gets its
        // load here.
        if (!loaded)
            f.load();
        QCOMPARE(f.shown(), shown);
        if (!lastCalls.isEmpty())
            QCOMPARE(f.groups.calls, lastCalls);
        QVERIFY(!f.groups.readPastEnd);
        // Every row's indicator shows whether it is open.
        for (int i = 0; i < f.groups.groups.size(); ++i) {
            // Needs each group's cell on screen. The longest set-up shows 8 rows of 44, which is
            // 352 of the table's 603, so none is scrolled out.
            auto* cell = qobject_cast<UIExpandableTableViewCell*>(f.table->cellForRow({0, i}));
            QVERIFY(cell);
            QCOMPARE(cell->isExpanded(), f.table->isExpanded({0, i}));
            QCOMPARE(cell->indicatorAngle(), f.table->isExpanded({0, i}) ? 180.0 : 0.0);
        }
    }

    // A tap on a sub-row is told with its row and leaves it unhighlighted; a tap on a row cell
    // that left the table (after a reload with fewer rows) does nothing; sub-rows get the
    // delegate's indentation.
    void expandableTapsAndGoneRows()
    {
        TableFixture f({2, 1, 3});
        f.load();
        // The indicator is part of the row: a tap on it opens the row.
        auto* row2 = qobject_cast<UIExpandableTableViewCell*>(f.table->cellForRow({0, 2}));
        QWidget* indicator = row2->expandIndicator();
        QVERIFY(indicator && indicator->isVisible());
        // The indicator belongs at the right end: in a row 375 wide its right edge must lie beyond
        // 335.
        QVERIFY(indicator->geometry().right() > row2->width() - 40);
        QVERIFY(f.ui.tap(row2, indicator->geometry().center()));
        QVERIFY(f.table->isExpanded({0, 2}));
        QCOMPARE(f.groups.calls.last(), QStringLiteral("tap 2 open"));
        QVERIFY(f.tapSub(2, 1));
        QCOMPARE(f.groups.calls.last(), QStringLiteral("tap sub 2/1"));
        // Outside editing the tap leaves no highlight behind.
        QVERIFY(!f.table->cellForSubRow({0, 2}, 1)->isSelected());
        QVERIFY(f.table->indexPathsForSelectedSubRows().isEmpty());
        QVERIFY(!f.table->indexPathForSelectedRow());
        QCOMPARE(f.table->cellForSubRow({0, 2}, 1)->indentationLevel(), 2);
        // Taken while group 2 is open, so six cells are listed. Removing that group takes away its
        // row and three sub-rows, and the loop below picks one of those four.
        const QList<UITableViewCell*> before = f.table->visibleCells();
        f.groups.groups.removeLast();
        f.table->reloadData();
        UITableViewCell* gone = nullptr;
        for (UITableViewCell* c : before)
            if (!f.table->indexPathForCell(c))
                gone = c;   // back in the pool, showing no row
        QVERIFY(gone);
        // Emptied so that the next check sees only what the tap on the pooled cell causes.
        f.groups.calls.clear();
        f.table->cellTapped(gone);
        QVERIFY(f.groups.calls.isEmpty());
        QVERIFY(!f.groups.readPastEnd);
        QCOMPARE(f.shown(), QStringList({"组0", "组1"}));
    }

    // Opening and closing animate the sub-rows' height on the table's own animation clock: half
    // way the sub-rows stand at half their height and the rows below have moved half as far.
    void expandableRowsAnimate()
    {
        UIAnimation::setEnabled(true);
        TableFixture f({2, 1, 3});
        f.load();
        // This call takes a position in the flat list, where sub-rows count too. With nothing
        // open, group 1 is flat row 1; once group 0 shows its two sub-rows it is flat row 3, hence
        // the conversions through tableIndexPathForRow() below.
        const double below = f.table->rectForRowAtIndexPath({0, 1}).top();   // row 1 before opening 0
        QVERIFY(f.tapRow(0));
        // Found by object name. The same pointer is used again for closing, so the table has to
        // keep one clock rather than make a new one each time.
        auto* clock = f.table->findChild<QVariantAnimation*>(QStringLiteral("expandRows"));
        QVERIFY(clock);
        QCOMPARE(clock->state(), QAbstractAnimation::Running);
        QCOMPARE(clock->duration(), UIExpandableTableView::kExpandAnimationMs);
        QVERIFY(f.table->isAnimatingRows());
        QVERIFY(f.table->isExpanded({0, 0}));
        // Paused so that the time stands still between checks; it is then set by hand and the
        // heights come out the same on a slow machine.
        clock->pause();
        clock->setCurrentTime(0);
        // The sub-rows are already listed at time zero, with no height.
        QCOMPARE(f.table->rectForRowAtIndexPath(*f.table->tableIndexPathForSubRow({0, 0}, 0)).height(), 0.0);
        clock->setCurrentTime(clock->duration() / 2);
        const NSIndexPath sub0 = *f.table->tableIndexPathForSubRow({0, 0}, 0);
        QCOMPARE(f.table->rectForRowAtIndexPath(sub0).height(), 22.0);
        const NSIndexPath row1 = *f.table->tableIndexPathForRow({0, 1});
        // Two sub-rows at 44 / 2 = 22 each push the next group down by 44, half of the final 88.
        QCOMPARE(f.table->rectForRowAtIndexPath(row1).top(), below + 2 * 22.0);
        clock->resume();
        QTRY_VERIFY(!f.table->isAnimatingRows());
        QCOMPARE(f.table->rectForRowAtIndexPath(sub0).height(), 44.0);
        QCOMPARE(f.table->rectForRowAtIndexPath(*f.table->tableIndexPathForRow({0, 1})).top(), below + 2 * 44.0);
        QVERIFY(f.tapSub(0, 1));
        QCOMPARE(f.groups.calls.last(), QStringLiteral("tap sub 0/1"));

        // Closing: the sub-rows shrink away, listed until the end.
        QVERIFY(f.tapRow(0));
        // The open state changes when the closing starts, while the sub-rows remain in the flat
        // list until the animation ends. Code that needs to know whether a sub-row is still listed
        // must ask for its table path.
        QVERIFY(!f.table->isExpanded({0, 0}));
        QCOMPARE(clock->state(), QAbstractAnimation::Running);
        clock->pause();
        clock->setCurrentTime(clock->duration() / 2);
        QCOMPARE(f.table->rectForRowAtIndexPath(*f.table->tableIndexPathForSubRow({0, 0}, 1)).height(), 22.0);
        QCOMPARE(f.table->rectForRowAtIndexPath(*f.table->tableIndexPathForRow({0, 1})).top(), below + 2 * 22.0);
        clock->resume();
        QTRY_VERIFY(!f.table->isAnimatingRows());
        // The path is now empty: the sub-rows have left the flat list.
        QVERIFY(!f.table->tableIndexPathForSubRow({0, 0}, 0));
        QCOMPARE(f.table->rectForRowAtIndexPath(*f.table->tableIndexPathForRow({0, 1})).top(), below);
        QCOMPARE(f.shown(), QStringList({"组0", "组1", "组2"}));

        // A reload in the middle ends the animation where the record says.
        QVERIFY(f.tapRow(2));
        f.table->reloadData();
        QVERIFY(!f.table->isAnimatingRows());
        // Full height at once, without waiting: the reload jumps to the end state of the opening.
        QCOMPARE(f.table->rectForRowAtIndexPath(*f.table->tableIndexPathForSubRow({0, 2}, 2)).height(), 44.0);
        UIAnimation::setEnabled(false);
    }

    // A cell whose indicator was replaced by another accessory view (which frees it) no
    // longer reaches it: opening and closing the row turns nothing that is gone.
    void expandableCellIndicatorReplaced()
    {
        UIExpandableTableViewCell cell;
        cell.resize(375, 44);
        cell.setExpandable(true);
        // Becomes null when the widget is destroyed, which a plain pointer could not show.
        QPointer<QWidget> indicator = cell.expandIndicator();
        QVERIFY(indicator);
        auto* label = new UILabel(QStringLiteral("12人"));
        cell.setAccessoryView(label);
        // Carries out deletions queued with deleteLater(). No event loop runs here, so a widget
        // released that way would otherwise still exist at the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!indicator);   // freed by the cell
        QCOMPARE(cell.expandIndicator(), nullptr);
        // Both ways of turning, animated and immediate, are tried while the cell has no indicator.
        cell.setExpanded(true, true);
        cell.setExpanded(false, false);
        QCOMPARE(cell.indicatorAngle(), 0.0);
        QCOMPARE(cell.accessoryView(), label);
        // Expandable again: an indicator of its own again.
        cell.setExpandable(false);
        cell.setExpandable(true);
        QVERIFY(cell.expandIndicator());
        cell.setExpanded(true, false);
        QCOMPARE(cell.indicatorAngle(), 180.0);
    }

    // Editing with multiple selection: only sub-rows tick, rows still open and close, ticks
    // keep their order and survive closing their group, showing ticked when it opens again.
    void expandableEditingTicks()
    {
        TableFixture f({3, 2, 2});
        f.table->setAllowsMultipleSelectionDuringEditing(true);
        f.table->setTintColor(QColor("#00bb9c"));
        f.load();
        f.table->setEditing(true, true);
        QVERIFY(f.tapRow(0));
        QVERIFY(f.tapRow(1));
        QVERIFY(f.table->isExpanded({0, 0}) && f.table->isExpanded({0, 1}));
        QCOMPARE(f.table->cellForRow({0, 0})->x(), 0);        // rows have no check circle
        QVERIFY(f.table->cellForSubRow({0, 0}, 0)->x() > 0);  // sub-rows have one
        QVERIFY(f.tapSub(0, 2));
        QVERIFY(f.tapSub(1, 0));
        QVERIFY(f.tapSub(0, 0));
        f.ui.screenshot("kit_expandable_editing");
        // Named in the order of the taps, which is not the order on screen: 0/2, then 1/0, then
        // 0/0. The lists compared below depend on it.
        const UIExpandableSubRowPath a{{0, 0}, 2}, b{{0, 1}, 0}, c{{0, 0}, 0};
        QCOMPARE(f.table->indexPathsForSelectedSubRows(), (QList<UIExpandableSubRowPath>{a, b, c}));
        QVERIFY(!f.table->cellForRow({0, 0})->isSelected());

        // This takes the cells of a and c off the table, so the ticks have to be kept by path and
        // not in the cells.
        QVERIFY(f.tapRow(0));   // close the group holding two ticks
        QVERIFY(!f.table->isExpanded({0, 0}));
        QCOMPARE(f.table->indexPathsForSelectedSubRows(), (QList<UIExpandableSubRowPath>{a, b, c}));
        QVERIFY(f.tapSub(1, 1));
        QVERIFY(f.tapRow(0));   // open again: its ticks show
        QVERIFY(f.table->cellForSubRow({0, 0}, 2)->isSelected());
        QVERIFY(f.table->cellForSubRow({0, 0}, 0)->isSelected());
        QVERIFY(!f.table->cellForSubRow({0, 0}, 1)->isSelected());
        QVERIFY(f.table->cellForSubRow({0, 1}, 1)->isSelected());
        const UIExpandableSubRowPath d{{0, 1}, 1};
        QCOMPARE(f.table->indexPathsForSelectedSubRows(), (QList<UIExpandableSubRowPath>{a, b, c, d}));

        QVERIFY(f.tapSub(0, 2));   // untick
        QCOMPARE(f.table->indexPathsForSelectedSubRows(), (QList<UIExpandableSubRowPath>{b, c, d}));
        // Only the tap counts as an untick; closing the group with its two ticks told the delegate
        // nothing.
        QCOMPARE(f.groups.unticked, QList<UIExpandableSubRowPath>{a});
        f.table->setEditing(false);
        QVERIFY(f.table->indexPathsForSelectedSubRows().isEmpty());
    }

    // A long list (many groups, some open) still makes widgets only for the rows in view.
    void expandableLongListStaysVirtual()
    {
        QList<int> subRows;
        for (int i = 0; i < 20000; ++i)
            subRows << 3;
        TableFixture f(subRows);
        f.load();
        // The integer division gives 13 full rows, and 2 more allow for rows cut at the top and
        // bottom: 15. The checks permit twice that, 30 cells, against more than 20000 rows.
        const int visible = 603 / 44 + 2;
        // With three sub-rows each, group 1 moves to flat row 4 and group 2 to flat row 8, so all
        // three are still on screen when tapped.
        for (int id : {0, 1, 2})
            QVERIFY(f.tapRow(id));
        QVERIFY(f.table->liveCellCount() <= 2 * visible);
        // The three open groups add 9 sub-rows: 20009 rows of 44 make 880396.
        QCOMPARE(f.table->contentSize().height(), (20000 + 9) * 44.0);
        // First a jump to the middle, then to the very end: 880396 - 603 puts the last row on the
        // bottom edge.
        for (double y : {44.0 * 10000, 44.0 * 20009 - 603}) {
            f.table->setContentOffset(QPointF(0, y));
            QVERIFY(f.table->liveCellCount() <= 2 * visible);
        }
        QCOMPARE(f.shown().last(), QStringLiteral("组19999"));
        // Counts cells made since init(), so it also covers the jumps: scrolling has to reuse
        // cells, not only free them.
        QVERIFY2(Groups::cellsMade <= 2 * visible, qPrintable(QString::number(Groups::cellsMade)));
    }

    // ---- search bar and controller ----

    // A vetoed bar reports the tap through the veto and never takes the focus.
    void searchBarVeto()
    {
        UIWindow window;
        auto* bar = new UISearchBar(&window);
        bar->setGeometry(0, 64, 375, 44);
        window.show();
        SearchLog log;
        log.allow = false;
        bar->setDelegate(&log);
        FocusCounter focus;
        // The text field is what receives the keyboard focus, so the filter sits there and not on
        // the bar.
        bar->textField()->installEventFilter(&focus);
        ScreenDriver ui(&window);
        QVERIFY(ui.tap(bar->textField()));
        // The second tap shows that a refusal is not remembered: the bar asks again.
        QVERIFY(ui.tap(bar->textField()));
        QCOMPARE(log.events, QStringList({"should begin no", "should begin no"}));
        // Taking the focus from code goes through the same veto as a tap.
        QVERIFY(!bar->becomeFirstResponder());
        QCOMPARE(focus.focusIns, 0);
        QVERIFY(!bar->isFirstResponder());
        QVERIFY(QApplication::focusWidget() != bar->textField());
        // Allowed: the same tap begins editing.
        log.allow = true;
        log.events.clear();
        QVERIFY(ui.tap(bar->textField()));
        QCOMPARE(log.events, QStringList({"should begin yes", "begin"}));
        QVERIFY(bar->isFirstResponder());
    }

    // Text changes (an emptied text too), the search key, cancel, focus taken and given up,
    // placeholder that a screen can clear, the bar as a table header of its own height.
    void searchBarEvents()
    {
        UIWindow window;
        auto* table = new UITableView(UITableViewStyle::Plain, &window);
        table->setGeometry(0, 64, 375, 603);
        auto* bar = new UISearchBar();
        // Sized before it becomes the header, because the table has to keep this height of 50.
        bar->resize(375, 50);
        bar->setBarTintColor(QColor("#efeff4"));
        bar->setTintColor(QColor("#00bb9c"));
        table->setTableHeaderView(bar);
        window.show();
        QCOMPARE(bar->height(), 50);
        QCOMPARE(bar->placeholder(), QStringLiteral("搜索"));
        // An empty string really clears the field; it does not bring back the default text.
        bar->setPlaceholder(QString());
        QVERIFY(bar->textField()->placeholderText().isEmpty());
        bar->setPlaceholder(QStringLiteral("搜索姓名"));
        SearchLog log;
        bar->setDelegate(&log);
        ScreenDriver ui(&window);
        QVERIFY(bar->becomeFirstResponder());
        ui.typeInto(bar->textField(), QStringLiteral("王芳"));
        QTest::keyClick(bar->textField(), Qt::Key_Return);
        // The button has to be shown before its title can be tapped further down.
        bar->setShowsCancelButton(true);
        ui.screenshot("kit_search_bar");
        QTest::keyClick(bar->textField(), Qt::Key_Backspace);
        QTest::keyClick(bar->textField(), Qt::Key_Backspace);
        QVERIFY(ui.tapText(QStringLiteral("取消")));
        bar->resignFirstResponder();
        // Each typed or deleted character gives its own text event. Return reports "search"
        // without ending the editing, since the deletions after it still arrive. The field is
        // already empty when cancel is tapped, so no further text event comes, and "end" appears
        // once.
        QCOMPARE(log.events, QStringList({"should begin yes", "begin", "text [王]", "text [王芳]", "search", "text [王]",
                                          "text []", "cancel", "end"}));
        QVERIFY(!bar->isFirstResponder());
        QVERIFY(!bar->textField()->hasFocus());
    }

    // The updater hears every change of the text or of the active flag; "取消" empties and
    // deactivates; giving up the keyboard keeps it active; nothing dims the screen.
    void searchControllerUpdates()
    {
        UIWindow window;
        auto* owner = new UIViewController();
        auto* nav = new UINavigationController(owner);
        window.setRootViewController(nav);
        auto* search = new UISearchController(owner);
        QStringList updates;
        // Records the flag and the text as they are at the moment of the call, so the order in
        // which the two change becomes visible.
        search->setSearchResultsUpdater([&updates](UISearchController* sc) {
            updates << QString("%1 [%2]").arg(sc->isActive() ? "active" : "inactive", sc->searchBar()->text());
        });
        auto* table = new UITableView(UITableViewStyle::Plain, owner->view());
        table->setGeometry(owner->view()->rect());
        table->setTableHeaderView(search->searchBar());
        window.show();
        // Taken after the table is added and before the search starts, so any layer put over the
        // screen would show up as an extra child.
        const QList<QWidget*> before = owner->view()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        ScreenDriver ui(&window);
        QVERIFY(ui.tap(search->searchBar()->textField()));
        QVERIFY(search->isActive());
        QVERIFY(search->searchBar()->showsCancelButton());
        ui.typeInto(search->searchBar()->textField(), QStringLiteral("软件"));
        search->searchBar()->resignFirstResponder();
        QVERIFY(search->isActive());
        QVERIFY(!nav->isNavigationBarHidden());
        QCOMPARE(owner->view()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly), before);   // no dimming layer
        ui.screenshot("kit_search_controller");
        QVERIFY(ui.tapText(QStringLiteral("取消")));
        QVERIFY(!search->isActive());
        QVERIFY(!search->searchBar()->showsCancelButton());
        // Giving up the keyboard adds no entry. Cancel gives two: the text is emptied while the
        // search is still active, and only then does it become inactive.
        QCOMPARE(updates, QStringList({"active []", "active [软]", "active [软件]", "active []", "inactive []"}));
    }

    // ---- pop-up menu ----

    void popupMenuPlacement_data()
    {
        // Anchors are in the coordinates of a view 375 by 603. The second column says whether the
        // bubble belongs under the anchor.
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<bool>("below");
        QTest::newRow("top left") << QRect(2, 2, 30, 30) << true;
        QTest::newRow("top right, a bar button") << QRect(330, 0, 44, 44) << true;
        QTest::newRow("middle") << QRect(170, 280, 40, 30) << true;
        QTest::newRow("bottom left") << QRect(0, 570, 40, 30) << false;
        QTest::newRow("bottom right") << QRect(340, 575, 35, 28) << false;
        // Moved to (355, 583), the last place where 20 by 20 fits. Nothing is left below it, so
        // the bubble goes above.
        QTest::newRow("outside the view, clamped") << QRect(500, 900, 20, 20) << false;
        // Moved to (0, 0), which leaves room only below.
        QTest::newRow("above the view, clamped") << QRect(-60, -80, 20, 20) << true;
    }
    void popupMenuPlacement()
    {
        QFETCH(QRect, anchor);
        QFETCH(bool, below);
        UIWindow window;
        auto* view = new QWidget(&window);
        // The view starts 64 below the window's top, so a menu that mixed up window and view
        // coordinates would miss the positions checked here.
        view->setGeometry(0, 64, 375, 603);
        window.show();
        UIPopupMenu* menu = UIPopupMenu::showMenuInView(
            view, anchor, {{QPixmap(), "添加好友", QColor("#353535"), {}}, {QPixmap(), "创建群组", QColor("#353535"), {}}});
        QVERIFY(menu);
        const QRect area = view->rect();
        QCOMPARE(menu->arrowDirection(), below ? UIPopupMenu::ArrowDirection::Up : UIPopupMenu::ArrowDirection::Down);
        QVERIFY2(area.contains(menu->bubbleRect()), qPrintable(QString("%1,%2 %3x%4").arg(menu->bubbleRect().x())
                     .arg(menu->bubbleRect().y()).arg(menu->bubbleRect().width()).arg(menu->bubbleRect().height())));
        QVERIFY(area.contains(menu->arrowTip()));
        // The arrow points at the rectangle (moved into the view): from its edge, toward it.
        const QRect clamped(QPoint(qBound(0, anchor.x(), area.width() - anchor.width()),
                                   qBound(0, anchor.y(), area.height() - anchor.height())), anchor.size());
        if (below) {
            // bottom() of a QRect is its last row inside, so the edge is one further: for the
            // "middle" anchor 280 + 30 - 1 = 309, and the tip is at 310. top() needs no such step.
            QCOMPARE(menu->arrowTip().y(), clamped.bottom() + 1);
            QVERIFY(menu->bubbleRect().top() > menu->arrowTip().y());
        } else {
            QCOMPARE(menu->arrowTip().y(), clamped.top());
            QVERIFY(menu->bubbleRect().bottom() < menu->arrowTip().y());
        }
        // Near a side the tip may leave the anchor's centre, because it has to stay between the
        // bubble's left and right edges, as the next check demands.
        QVERIFY(qAbs(menu->arrowTip().x() - clamped.center().x()) <= 24);
        QVERIFY(menu->arrowTip().x() > menu->bubbleRect().left() && menu->arrowTip().x() < menu->bubbleRect().right());
        // Without animation the menu is no longer current on return, so the next data row starts
        // with none.
        UIPopupMenu::dismissMenu(false);
        QVERIFY(!UIPopupMenu::current());
    }

    // A tap outside closes the menu and runs nothing; a chosen item runs once, after the menu
    // has closed; one menu at a time; no items, no menu.
    void popupMenuChoosing()
    {
        UIWindow window;
        auto* view = new QWidget(&window);
        view->setGeometry(0, 0, 375, 667);
        view->setAutoFillBackground(true);
        view->setPalette(QPalette(Qt::white));
        auto* label = new UILabel("通讯录", view);
        label->setGeometry(20, 200, 200, 30);
        window.show();
        ScreenDriver ui(&window);
        QVERIFY(!UIPopupMenu::showMenuInView(view, QRect(300, 20, 44, 44), {}));
        QVERIFY(!UIPopupMenu::current());

        int first = 0, second = 0;
        bool menuGoneWhenRun = false;
        const QList<UIPopupMenuItem> items{
            {QPixmap(), "添加好友", QColor("#353535"), [&] {
                 ++first;
                 // Noted while the action runs; a check after the action could not tell which came
                 // first.
                 menuGoneWhenRun = !UIPopupMenu::current();
             }},
            {QPixmap(), "创建群组", QColor("#353535"), [&] { ++second; }}};
        QPointer<UIPopupMenu> menu = UIPopupMenu::showMenuInView(view, QRect(320, 20, 44, 44), items);
        ui.screenshot("kit_popup_menu");
        // A closed menu may be hidden or already destroyed, and the guarded pointer lets both
        // count.
        const auto closed = [](const QPointer<UIPopupMenu>& m) { return !m || !m->isVisible(); };
        QVERIFY(ui.tapAt(QPoint(100, 500)));   // outside the bubble
        QVERIFY(TestSupport::waitFor([&] { return closed(menu) && !UIPopupMenu::current(); }));
        QCOMPARE(first + second, 0);

        // Fading takes time, and that time is needed below: the second choice has to reach a menu
        // that is on its way out but still exists.
        UIAnimation::setEnabled(true);
        menu = UIPopupMenu::showMenuInView(view, QRect(320, 20, 44, 44), items);
        QPointer<UIPopupMenu> other = UIPopupMenu::showMenuInView(view, QRect(10, 300, 44, 44), items);
        QVERIFY(TestSupport::waitFor([&] { return closed(menu); }));   // replaced by the second one
        QCOMPARE(UIPopupMenu::current(), other.data());
        QVERIFY(ui.tapAt(other->itemRect(0).center() + view->pos()));
        // Calls the menu directly and must be ignored, because item 0 was chosen by the tap
        // before.
        other->chooseItem(0);   // a second tap while it fades out
        // This wait ends at the first run, so it cannot notice a second one. The check of first
        // after the next menu's whole round does that.
        QVERIFY(TestSupport::waitFor([&] { return first == 1; }));
        QVERIFY(menuGoneWhenRun);
        // A later menu's choice comes after: the first action still ran only once.
        menu = UIPopupMenu::showMenuInView(view, QRect(320, 20, 44, 44), items);
        menu->chooseItem(1);
        QVERIFY(TestSupport::waitFor([&] { return second == 1; }));
        QCOMPARE(first, 1);
        UIAnimation::setEnabled(false);
    }

    // ---- tab pager ----

    // Taps on titles and swipes on pages keep the bar and the pages in step; every page is
    // loaded when the pages are set; the bar scrolls to keep the selection in view.
    void tabPagerSteps()
    {
        UIWindow window;
        auto* holder = new UIViewController();
        window.setRootViewController(new UINavigationController(holder));
        auto* pager = new UITabPagerController();
        pager->setSelectedTitleColor(QColor("#00bb9c"));
        pager->setIndicatorColor(QColor("#00bb9c"));
        holder->addChildViewController(pager);
        pager->view()->setParent(holder->view());
        window.show();
        pager->view()->setGeometry(holder->view()->rect());
        // setParent() hides a widget in Qt, so the pager's view has to be shown explicitly.
        pager->view()->show();
        QList<Column*> columns;
        QList<UIViewController*> pages;
        for (const char* t : {"学校要闻", "通知公告", "学术动态", "校园文化", "媒体聚焦", "招生就业", "图片新闻"}) {
            columns << new Column(QString::fromUtf8(t));
            pages << columns.last();
        }
        pager->setViewControllers(pages);
        QCOMPARE(Column::loaded, 7);   // every column at once
        QCOMPARE(pager->selectedIndex(), 0);
        QCOMPARE(pager->pagedView()->currentPage(), 0);
        QWidget* bar = pager->tabBar();
        QCOMPARE(bar->height(), UITabPagerController::kBarHeight);
        // A precondition for the scrolling checks: the seventh title begins or ends beyond the
        // right edge.
        QVERIFY(pager->titleRect(6).right() > bar->width());   // wider than the screen
        ScreenDriver ui(&window);
        ui.screenshot("kit_tab_pager");

        QVERIFY(ui.tap(bar, pager->titleRect(3).center()));
        QCOMPARE(pager->selectedIndex(), 3);
        QCOMPARE(pager->pagedView()->currentPage(), 3);
        QVERIFY(ui.hasText("校园文化的新闻"));
        ui.swipeLeft(pager->pagedView());
        // The page settles some time after the finger lifts, so the test waits before it compares
        // the bar.
        QVERIFY(TestSupport::waitFor([&] { return pager->pagedView()->currentPage() == 4; }));
        QCOMPARE(pager->selectedIndex(), 4);
        // titleRect() moves with the bar's scrolling, so this proves that the swipe also brought
        // title 4 fully into view.
        QVERIFY(pager->titleRect(4).left() >= 0 && pager->titleRect(4).right() < bar->width());
        // The finger scrolls the bar sideways to the last title.
        ui.drag(bar->mapTo(&window, QPoint(300, 22)), QPoint(-250, 0));
        // The last title is now wholly visible and can be tapped; the first one has been pushed
        // out on the left.
        QVERIFY(pager->titleRect(6).right() < bar->width());
        QVERIFY(pager->titleRect(0).left() < 0);
        QCOMPARE(pager->selectedIndex(), 4);   // a drag is no tap
        QVERIFY(ui.tap(bar, pager->titleRect(6).center()));
        QCOMPARE(pager->pagedView()->currentPage(), 6);
        QCOMPARE(pager->selectedIndex(), 6);
        ui.screenshot("kit_tab_pager_last");

        // A title that changes redraws the bar.
        const int before = pager->titleRect(6).width();
        // Set on the page alone, with no call to the pager, so the pager has to notice the change
        // by itself.
        columns[6]->setTitle(QStringLiteral("图片新闻与视频"));
        QVERIFY(pager->titleRect(6).width() > before);
        // The selected title grew by three characters and still ends inside the bar, so the bar
        // scrolled again to make room.
        QVERIFY(pager->titleRect(6).right() < bar->width());

        // No pages: an empty bar.
        pager->setViewControllers({});
        // An index without a page gives a null rectangle, so asking an empty pager for a title is
        // allowed.
        QVERIFY(pager->titleRect(0).isNull());
        QVERIFY(!pager->selectedViewController());
        QCOMPARE(pager->pagedView()->numberOfPages(), 0);
    }
};

SA_TEST_MAIN(TstUiKit)
#include "tst_ui_kit.moc"
