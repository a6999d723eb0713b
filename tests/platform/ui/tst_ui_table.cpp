// The table view: only visible rows get widgets, pulls and load-more, selection, editing, heights.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "platform/time/PlatformClock.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIWindow.h"
#include <QGraphicsOpacityEffect>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {
class RowCell : public UITableViewCell {
public:
    RowCell(UITableViewCellStyle s, const QString& id) : UITableViewCell(s, id) { ++created; }
    static int created;
    bool fullWidth = false;   // keeps its width while editing: the circle stands over it
    bool movesAsideWhileEditing() const override { return !fullWidth; }
    // What the table told the cell of editing: "on"/"off", with "animated" when it was.
    QStringList editingCalls;
    void setEditing(bool editing, bool animated) override
    {
        UITableViewCell::setEditing(editing, animated);
        editingCalls << QString(editing ? "on" : "off") + (animated ? " animated" : "");
    }
};
int RowCell::created = 0;

class Source : public QObject, public UITableViewDataSource, public UITableViewDelegate {
public:
    QList<int> sections{100000};
    int cellRequests = 0;
    double fixedHeight = 44;
    bool automatic = false;
    QSet<int> fixedRows;      // rows that keep fixedHeight while the others are automatic
    QList<double> endDragOffsets;
    QList<NSIndexPath> selected, deselected, deleted;
    bool editable = false;
    QSet<int> outOfEditing;   // rows kept out of editing with multiple selection
    bool fullWidthCells = false;

    bool canSelectRowWhileEditing(UITableView*, const NSIndexPath& ip) override { return !outOfEditing.contains(ip.row); }
    int numberOfSectionsInTableView(UITableView*) override { return int(sections.size()); }
    int numberOfRowsInSection(UITableView*, int s) override { return sections[s]; }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tv, const NSIndexPath& ip) override
    {
        ++cellRequests;
        auto* cell = tv->dequeueReusableCell<RowCell>("row", ip);
        cell->fullWidth = fullWidthCells;
        cell->textLabel()->setText(QString("行%1-%2").arg(ip.section).arg(ip.row));
        if (automatic && !fixedRows.contains(ip.row)) {
            cell->textLabel()->setNumberOfLines(0);
            cell->textLabel()->setText(QString("长").repeated(20 * (ip.row % 3 + 1)));
        }
        return cell;
    }
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath& ip) override
    {
        return automatic && !fixedRows.contains(ip.row) ? UITableViewAutomaticDimension : fixedHeight;
    }
    QString titleForHeaderInSection(UITableView*, int s) override { return sections.size() > 1 ? QString("组%1").arg(s) : QString(); }
    void scrollViewDidEndDragging(UIScrollView* sv, bool) override { endDragOffsets << sv->contentOffset().y(); }
    void didSelectRowAtIndexPath(UITableView*, const NSIndexPath& ip) override { selected << ip; }
    void didDeselectRowAtIndexPath(UITableView*, const NSIndexPath& ip) override { deselected << ip; }
    bool canEditRowAtIndexPath(UITableView*, const NSIndexPath&) override { return editable; }
    void commitEditingStyle(UITableView* tv, UITableViewCellEditingStyle, const NSIndexPath& ip) override
    {
        deleted << ip;
        sections[ip.section] -= 1;
        tv->deleteRowsAtIndexPaths({ip});
    }
};

// A grouped table shaped like the settings lists: sections of rows between headers and
// footers of any height (0.00001 points hides one).
class GroupedSource : public QObject, public UITableViewDataSource, public UITableViewDelegate {
public:
    QList<int> sections;
    double header = 0, footer = 0, row = 44;
    int numberOfSectionsInTableView(UITableView*) override { return int(sections.size()); }
    int numberOfRowsInSection(UITableView*, int s) override { return sections[s]; }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tv, const NSIndexPath& ip) override
    {
        auto* cell = tv->dequeueReusableCell<UITableViewCell>("row", ip);
        cell->textLabel()->setText(QString("行%1-%2").arg(ip.section).arg(ip.row));
        return cell;
    }
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override { return row; }
    double heightForHeaderInSection(UITableView*, int) override { return header; }
    double heightForFooterInSection(UITableView*, int) override { return footer; }
};

// A list whose index entry, once touched, empties the list and reloads the table: the strip
// goes while it handles that touch.
class IndexedSource : public QObject, public UITableViewDataSource {
public:
    QStringList titles{"A", "B", "C"};
    int touched = 0;
    int numberOfSectionsInTableView(UITableView*) override { return int(titles.size()); }
    int numberOfRowsInSection(UITableView*, int) override { return 3; }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tv, const NSIndexPath& ip) override
    {
        auto* cell = tv->dequeueReusableCell<UITableViewCell>("row", ip);
        cell->textLabel()->setText(QString("%1%2").arg(titles.value(ip.section)).arg(ip.row));
        return cell;
    }
    QStringList sectionIndexTitlesForTableView(UITableView*) override { return titles; }
    int sectionForSectionIndexTitle(UITableView* tv, const QString&, int index) override
    {
        ++touched;
        titles.clear();
        tv->reloadData();
        return index;
    }
};


// A plain table whose sections end in a footer view that gives no height of its own (it asks
// for one through its size hint), filled with one colour.
class FooterSource : public QObject, public UITableViewDataSource, public UITableViewDelegate {
public:
    QList<int> sections{3, 2};
    QColor footerColour = QColor(0x00, 0xbb, 0x9c);
    int numberOfSectionsInTableView(UITableView*) override { return int(sections.size()); }
    int numberOfRowsInSection(UITableView*, int s) override { return sections[s]; }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tv, const NSIndexPath& ip) override
    {
        // Each section its own kind of row: a row of the next section is a new widget.
        auto* cell = tv->dequeueReusableCell<UITableViewCell>(QString("row%1").arg(ip.section), ip);
        cell->textLabel()->setText(QString("行%1-%2").arg(ip.section).arg(ip.row));
        return cell;
    }
    QWidget* viewForFooterInSection(UITableView*, int) override
    {
        auto* footer = new QWidget;
        footer->setAutoFillBackground(true);
        QPalette pal = footer->palette();
        pal.setColor(QPalette::Window, footerColour);
        footer->setPalette(pal);
        auto* box = new QVBoxLayout(footer);
        box->setContentsMargins(15, 10, 15, 10);
        auto* button = new UIButton(QStringLiteral("查找"));
        button->setFixedHeight(40);
        box->addWidget(button);
        return footer;
    }
};

// A row whose label is as wide as its text, placed in layoutSubviews only.
class FitCell : public UITableViewCell {
public:
    FitCell(UITableViewCellStyle s, const QString& id) : UITableViewCell(s, id) { name = new UILabel(this); }
    void layoutSubviews() override
    {
        UITableViewCell::layoutSubviews();
        if (name)
            name->setGeometry(15, 0, name->sizeThatFits(0).width(), height());
    }
    UILabel* name = nullptr;
};

class FitSource : public QObject, public UITableViewDataSource {
public:
    QStringList names;
    int numberOfRowsInSection(UITableView*, int) override { return int(names.size()); }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tv, const NSIndexPath& ip) override
    {
        auto* cell = tv->dequeueReusableCell<FitCell>("fit", ip);
        cell->name->setText(names.value(ip.row));
        return cell;
    }
};

struct Fixture {
    UIWindow window;
    UITableView* table;
    Source source;
    ScreenDriver ui{&window};
    explicit Fixture(UITableViewStyle style = UITableViewStyle::Plain)
    {
        table = new UITableView(style, &window);
        table->setGeometry(0, 64, 375, 603);
        table->setDataSource(&source);
        table->setDelegate(&source);
        window.show();
        table->reloadData();
    }
};
} // namespace

class TstUiTable : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        UIAnimation::setEnabled(false);
        RowCell::created = 0;
    }

    void cleanup() { PlatformClock::clearOverride(); }

    void indexStripGoneMidTouch()
    {
        UIWindow window;
        auto* table = new UITableView(UITableViewStyle::Plain, &window);
        table->setGeometry(0, 64, 375, 603);
        IndexedSource source;
        table->setDataSource(&source);
        window.show();
        QPointer<QWidget> strip = table->sectionIndexView();
        QVERIFY(strip);
        ScreenDriver ui(&window);
        QVERIFY(ui.tap(strip, QPoint(strip->width() / 2, strip->height() / 2)));
        QCOMPARE(source.touched, 1);
        QCOMPARE(table->sectionIndexView(), nullptr);
        QCOMPARE(table->sectionIndexTitles(), QStringList());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!strip);
        QCOMPARE(table->numberOfSections(), 0);
    }

    // An overlay fading in or out (a graphics effect) paints through Qt's render, which first
    // hands every widget of the window its waiting resize with that widget's updates held off
    // for the moment. A drop-down sized while hidden gets its first size then and adopts its
    // cells under the hold: shown later, every row must still be drawn, with the list under it
    // showing through none of them.
    void rowsAdoptedWhileAnOverlayFadesAreDrawn()
    {
        UIWindow window;
        Source source;
        source.sections = {2};
        auto* drop = new UITableView(UITableViewStyle::Plain, &window);
        drop->hide();
        drop->setDataSource(&source);
        drop->setDelegate(&source);
        drop->setGeometry(0, 41, 125, 88);   // sized while hidden: its resize waits
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        {
            QWidget fading(&window);
            fading.setGeometry(window.rect());
            auto* effect = new QGraphicsOpacityEffect(&fading);
            effect->setOpacity(0.5);
            fading.setGraphicsEffect(effect);
            fading.show();
            window.repaint();
        }
        drop->show();
        drop->raise();
        drop->reloadData();
        QCOMPARE(drop->visibleCells().size(), 2);
        for (UITableViewCell* cell : drop->visibleCells()) {
            cell->setBackgroundColor(QColor(0x33, 0x66, 0xcc));
            cell->textLabel()->setText(QString());
        }
        QVERIFY(TestSupport::settle());
        window.repaint();
        const QImage drawn = window.screen()->grabWindow(window.winId()).toImage();
        for (UITableViewCell* cell : drop->visibleCells()) {
            const QPoint centre = cell->mapTo(&window, cell->rect().center());
            QCOMPARE(drawn.pixelColor(centre), QColor(0x33, 0x66, 0xcc));
            QVERIFY(cell->updatesEnabled());
        }
        // A hold that was asked for stays on what joins the held table, until it is lifted.
        drop->setUpdatesEnabled(false);
        auto* late = new QWidget(drop);
        QVERIFY(!late->updatesEnabled());
        drop->setUpdatesEnabled(true);
        QVERIFY(late->updatesEnabled());
    }

    void manyRowsCreateOnlyVisibleCells()
    {
        Fixture f;
        const int visible = 603 / 44 + 2;
        QVERIFY2(f.table->visibleCells().size() <= visible, qPrintable(QString::number(f.table->visibleCells().size())));
        QVERIFY(RowCell::created <= visible);
        QCOMPARE(f.table->contentSize().height(), 100000 * 44.0);
        QCOMPARE(f.table->indexPathsForVisibleRows().first(), NSIndexPath::indexPathForRow(0, 0));
        // Scroll through the middle and the end: widgets are reused, not multiplied.
        for (double y : {44.0 * 50000, 44.0 * 50000 + 300, 44.0 * 100000 - 603}) {
            f.table->setContentOffset(QPointF(0, y));
            QVERIFY(f.table->liveCellCount() <= 2 * visible);
        }
        QCOMPARE(f.table->indexPathsForVisibleRows().last(), NSIndexPath::indexPathForRow(99999, 0));
        QVERIFY(RowCell::created <= 2 * visible);
        QVERIFY(f.ui.findCell("行0-99999"));
        // Dragging scrolls by the finger's movement.
        f.table->setContentOffset(QPointF(0, 440));
        f.ui.scrollUp(f.table, 88);
        QCOMPARE(f.table->contentOffset().y(), 528.0);
        QCOMPARE(f.table->indexPathsForVisibleRows().first().row, 12);
    }

    void scrollingReusesCellsWithoutHidingThem()
    {
        Fixture f;
        f.table->setContentOffset(QPointF(0, 22));   // 15 rows in view, two of them in part
        const QList<UITableViewCell*> before = f.table->visibleCells();
        QCOMPARE(before.size(), 15);
        // Hides and shows of the cells in view while the table scrolls by more than a page:
        // every row changes, and every cell is taken again by a row in the same pass.
        struct Visibility : QObject {
            int hides = 0, shows = 0;
            bool eventFilter(QObject*, QEvent* e) override
            {
                hides += e->type() == QEvent::Hide;
                shows += e->type() == QEvent::Show;
                return false;
            }
        } seen;
        for (UITableViewCell* c : before)
            c->installEventFilter(&seen);
        f.table->setContentOffset(QPointF(0, 44 * 1000 + 22));
        QCOMPARE(seen.hides, 0);
        QCOMPARE(seen.shows, 0);
        QCOMPARE(f.table->visibleCells().size(), 15);
        const auto rowShown = [&](int row) {
            UITableViewCell* c = f.table->cellForRowAtIndexPath({0, row});
            QVERIFY2(c, qPrintable(QString::number(row)));
            QVERIFY(c->isVisible());
            QCOMPARE(c->textLabel()->text(), QString("行0-%1").arg(row));
            QCOMPARE(c->geometry(), QRect(0, row * 44 - int(f.table->contentOffset().y()), 375, 44));
        };
        for (int row = 1000; row < 1015; ++row)
            rowShown(row);
        // Fewer rows in view: the cell no row took is hidden at the end of the pass, not left
        // standing at its old place over the rows.
        f.table->setContentOffset(QPointF(0, 44 * 2000));
        QCOMPARE(f.table->visibleCells().size(), 14);
        QCOMPARE(seen.hides, 1);
        const QList<UITableViewCell*> inView = f.table->visibleCells();
        int parked = 0;
        for (UITableViewCell* c : f.table->findChildren<UITableViewCell*>(Qt::FindDirectChildrenOnly)) {
            if (inView.contains(c))
                continue;
            ++parked;
            QVERIFY(c->isHidden());
        }
        QCOMPARE(parked, 1);
        for (int row = 2000; row < 2014; ++row)
            rowShown(row);
        // Paths that recycle outside a layout pass still hide at once: a reload to no rows.
        f.source.sections = {0};
        f.table->reloadData();
        for (UITableViewCell* c : f.table->findChildren<UITableViewCell*>(Qt::FindDirectChildrenOnly))
            QVERIFY(c->isHidden());
    }

    void pullOf60RefreshesAndOf59DoesNot_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("refreshes");
        QTest::newRow("59") << 59 << false;
        QTest::newRow("60") << 60 << true;
        QTest::newRow("120") << 120 << true;
    }
    void pullOf60RefreshesAndOf59DoesNot()
    {
        QFETCH(int, points);
        QFETCH(bool, refreshes);
        Fixture f;
        f.source.sections = {5};
        f.table->reloadData();
        int refreshed = 0;
        f.table->setRefreshHeader([&] { ++refreshed; });
        f.ui.pull(f.table, points);
        // The delegate sees the offset as it was when the finger lifted.
        QCOMPARE(f.source.endDragOffsets, QList<double>{-double(points)});
        QCOMPARE(refreshed, refreshes ? 1 : 0);
        QCOMPARE(f.table->isRefreshing(), refreshes);
        if (refreshes) {
            QCOMPARE(f.table->contentOffset().y(), -60.0);
            f.ui.pull(f.table, 80);   // no second refresh while one runs
            QCOMPARE(refreshed, 1);
            f.table->endRefreshing();
        }
        QCOMPARE(f.table->contentOffset().y(), 0.0);
    }

    void refreshHeaderShowsItsArrowAndTheLastRefreshTime()
    {
        Fixture f;
        f.source.sections = {5};
        f.table->reloadData();
        // The header reads the process's one clock: a demo or test clock dates it too.
        QDateTime now(QDate(2026, 12, 14), QTime(8, 30));
        PlatformClock::setOverride(now);
        f.table->setRefreshHeader([] {});
        QVERIFY(!f.table->isRefreshArrowVisible());
        QCOMPARE(f.table->refreshLastTimeText(), QString());   // the plain header: state text only
        f.table->setRefreshHeaderShowsArrowAndTime(true);
        QCOMPARE(f.table->refreshLastTimeText(), QStringLiteral("最后更新：无记录"));

        // A finger holding the pull: the arrow points down before the threshold, up past it.
        f.table->beginDrag();
        f.table->dragBy(QPointF(0, 30));
        QVERIFY(f.table->isRefreshArrowVisible());
        QVERIFY(!f.table->refreshArrowPointsUp());
        QCOMPARE(f.table->refreshStateText(), QStringLiteral("下拉可以刷新"));
        f.table->dragBy(QPointF(0, 70));
        QVERIFY(f.table->refreshArrowPointsUp());
        QCOMPARE(f.table->refreshStateText(), QStringLiteral("松开立即刷新"));
        f.table->endDrag();
        QVERIFY(f.table->isRefreshing());
        QVERIFY(!f.table->isRefreshArrowVisible());   // the state text alone while refreshing
        f.table->endRefreshing();
        QCOMPARE(f.table->lastRefreshTime(), now);

        // The time shown is read against the clock when the header shows again.
        PlatformClock::setOverride(now.addSecs(3600));
        f.ui.pull(f.table, 30);
        QCOMPARE(f.table->refreshLastTimeText(), QStringLiteral("最后更新：今天 08:30"));
        PlatformClock::setOverride(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
        f.ui.pull(f.table, 30);
        QCOMPARE(f.table->refreshLastTimeText(), QStringLiteral("最后更新：12-14 08:30"));
        PlatformClock::setOverride(QDateTime(QDate(2027, 1, 2), QTime(9, 0)));
        f.ui.pull(f.table, 30);
        QCOMPARE(f.table->refreshLastTimeText(), QStringLiteral("最后更新：2026-12-14 08:30"));
    }

    void reachingTheEndLoadsMore()
    {
        Fixture f;
        f.source.sections = {20};
        f.table->reloadData();
        int loads = 0;
        f.table->setLoadMoreFooter([&] { ++loads; });
        f.ui.pull(f.table, 80);   // pulling down never loads more
        QCOMPARE(loads, 0);
        f.ui.scrollUp(f.table, 200);
        QCOMPARE(loads, 0);
        f.table->setContentOffset(QPointF(0, 20 * 44 + 44 - 603 - 100));
        f.ui.scrollUp(f.table, 150);
        QCOMPARE(loads, 1);
        f.ui.scrollUp(f.table, 50);   // still loading: no second call
        QCOMPARE(loads, 1);
        f.source.sections = {40};
        f.table->reloadData();
        f.table->endLoadingMore();
        f.table->setContentOffset(QPointF(0, 40 * 44 + 44 - 603 - 100));
        f.ui.scrollUp(f.table, 150);
        QCOMPARE(loads, 2);
        f.table->endLoadingMoreWithNoMoreData();
        f.ui.scrollUp(f.table, 150);
        QCOMPARE(loads, 2);
    }

    // A table end view that nobody sized (a bare widget, with or without a parent) takes the
    // height it asks for, none for a bare widget: the list ends at its last row.
    void unsizedTableEndViewsTakeNoRoom_data()
    {
        QTest::addColumn<bool>("footer");
        QTest::addColumn<bool>("parented");
        QTest::newRow("footer") << true << false;
        QTest::newRow("footer made with a parent") << true << true;
        QTest::newRow("header") << false << false;
    }
    void unsizedTableEndViewsTakeNoRoom()
    {
        QFETCH(bool, footer);
        QFETCH(bool, parented);
        Fixture f;
        f.source.sections = {20};
        auto* bare = parented ? new QWidget(&f.window) : new QWidget;
        if (footer)
            f.table->setTableFooterView(bare);
        else
            f.table->setTableHeaderView(bare);
        f.table->reloadData();
        QCOMPARE(f.table->contentSize().height(), 20 * 44.0);
        QCOMPARE(f.table->rectForRowAtIndexPath({0, 0}).top(), 0.0);
        // Scrolled as far as it goes, the last row's bottom edge is the table's bottom edge.
        QCOMPARE(f.table->maxContentOffset().y(), 20 * 44.0 - 603);
        f.table->setContentOffset(f.table->maxContentOffset());
        QCOMPARE(f.table->cellForRowAtIndexPath({0, 19})->geometry().bottom() + 1, f.table->height());
        // A view given its size keeps it.
        auto* sized = new QWidget;
        sized->resize(375, 120);
        f.table->setTableFooterView(sized);
        QCOMPARE(f.table->contentSize().height(), 20 * 44.0 + 120 + (footer ? 0 : bare->height()));
    }

    // A section footer view without a height of its own is as high as it asks to be, drawn under
    // its section's rows and above them in the stacking order, as a header is.
    void sectionFooterViewsAreSizedDrawnAndRaised()
    {
        UIWindow window;
        FooterSource source;
        auto* table = new UITableView(UITableViewStyle::Plain, &window);
        table->setGeometry(0, 64, 375, 603);
        table->setDataSource(&source);
        table->setDelegate(&source);
        window.show();
        table->reloadData();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* footer = table->footerViewForSection(0);
        QVERIFY(footer);
        QCOMPARE(footer->height(), 60);   // 10 + 40 + 10
        QCOMPARE(table->rectForRowAtIndexPath({1, 0}).top(), 3 * 44 + 60.0);
        QCOMPARE(footer->geometry().top(), 3 * 44);
        const QImage shot = window.grab().toImage();
        const QPoint inFooter = table->mapTo(&window, QPoint(5, 3 * 44 + 5));
        QCOMPARE(shot.pixelColor(inFooter), source.footerColour);
        const QPoint belowRow = table->mapTo(&window, QPoint(5, 3 * 44 - 5));
        QCOMPARE(shot.pixelColor(belowRow), QColor(Qt::white));
        ScreenDriver(&window).screenshot("table_section_footer_view");
        // Rows made after the footer came into view stay under it.
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
        table = new UITableView(UITableViewStyle::Plain, &window);
        table->setGeometry(0, 64, 375, 100);
        table->setDataSource(&source);
        table->setDelegate(&source);
        table->show();
        table->setContentOffset(QPointF(0, 100));
        footer = table->footerViewForSection(0);
        QVERIFY(footer && footer->isVisible());
        table->setContentOffset(QPointF(0, 150));
        QVERIFY(table->cellForRowAtIndexPath({1, 1}));
        const QObjectList order = table->children();
        for (UITableViewCell* cell : table->visibleCells())
            QVERIFY(order.indexOf(cell) < order.indexOf(footer));
    }

    // A reload keeps the scroll position, clamped to the new content: rows measured before keep
    // their places, so the same rows stay under the same offset.
    void reloadKeepsTheScrollPosition_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("fixed heights") << false << 200;
        QTest::newRow("automatic heights") << true << 200;
        QTest::newRow("automatic heights, resized in between") << true << -1;
        QTest::newRow("content shrinks under the offset") << false << 30;
    }
    void reloadKeepsTheScrollPosition()
    {
        QFETCH(bool, automatic);
        QFETCH(int, rowsAfter);
        Fixture f;
        f.source.automatic = automatic;
        f.source.sections = {200};
        f.table->reloadData();
        // Scroll as a finger does, so that the rows passed on the way are measured.
        for (int i = 0; i < 20; ++i)
            f.ui.scrollUp(f.table, 200);
        QTest::qWait(50);
        const double offset = f.table->contentOffset().y();
        QVERIFY(offset > 1500);
        const NSIndexPath first = f.table->indexPathsForVisibleRows().first();
        const double firstTop = f.table->rectForRowAtIndexPath(first).top();
        if (rowsAfter < 0) {
            f.table->resize(375, 500);
            f.table->resize(375, 603);
        } else {
            f.source.sections = {rowsAfter};
        }
        f.table->reloadData();
        if (rowsAfter == 30) {
            QCOMPARE(f.table->contentOffset().y(), 30 * 44.0 - 603);
            QCOMPARE(f.table->indexPathsForVisibleRows().last(), NSIndexPath::indexPathForRow(29, 0));
            return;
        }
        QCOMPARE(f.table->contentOffset().y(), offset);
        QCOMPARE(f.table->indexPathsForVisibleRows().first(), first);
        QCOMPARE(f.table->rectForRowAtIndexPath(first).top(), firstTop);
    }

    // The load-more control says nothing of its own while it waits at the end of a list or under
    // an empty one; it speaks only while loading and when all is loaded.
    void loadMoreFooterHasNoIdleText()
    {
        Fixture f;
        f.source.sections = {20};
        f.table->reloadData();
        int loads = 0;
        f.table->setLoadMoreFooter([&] { ++loads; });
        const auto footerText = [&] {
            QStringList shown;
            for (QLabel* l : f.table->findChildren<QLabel*>())
                if (l->isVisibleTo(f.table) && !qobject_cast<UILabel*>(l) && !l->text().isEmpty())
                    shown << l->text();
            return shown;
        };
        f.table->setContentOffset(QPointF(0, 20 * 44 + 44 - 603 - 100));
        QCOMPARE(footerText(), QStringList());
        f.ui.scrollUp(f.table, 150);
        QCOMPARE(loads, 1);
        QCOMPARE(footerText(), QStringList{QStringLiteral("正在加载更多的数据...")});
        f.table->endLoadingMore();
        QCOMPARE(footerText(), QStringList());
        f.source.sections = {0};
        f.table->reloadData();
        QCOMPARE(footerText(), QStringList());
        f.table->endLoadingMoreWithNoMoreData();
        f.source.sections = {20};
        f.table->reloadData();
        f.table->setContentOffset(f.table->maxContentOffset());
        QCOMPARE(footerText(), QStringList{QStringLiteral("已经全部加载完毕")});
    }

    // A cell handed out again for a new text, or given a new text while in view, lays itself out
    // although its size stays the same.
    void reusedCellLaysOutItsNewText()
    {
        UIWindow window;
        FitSource source;
        source.names = {"短", "短二"};
        auto* table = new UITableView(UITableViewStyle::Plain, &window);
        table->setGeometry(0, 64, 375, 603);
        table->setDataSource(&source);
        window.show();
        table->reloadData();
        const QList<UITableViewCell*> before = table->visibleCells();
        source.names = {"一个长得多的名字", "另一个长得多的名字"};
        table->reloadData();
        const QList<UITableViewCell*> after = table->visibleCells();
        QCOMPARE(QSet<UITableViewCell*>(after.begin(), after.end()), QSet<UITableViewCell*>(before.begin(), before.end()));
        for (UITableViewCell* c : after) {
            UILabel* l = static_cast<FitCell*>(c)->name;
            QCOMPARE(l->width(), l->sizeThatFits(0).width());
        }
        UILabel* first = static_cast<FitCell*>(before[0])->name;
        first->setText("再长一些的名字，放在第一行");
        QCoreApplication::processEvents();
        QCOMPARE(first->width(), first->sizeThatFits(0).width());
    }

    void tapSelectsAndReuseKeepsSelectionRight()
    {
        Fixture f;
        f.source.sections = {200};
        f.table->reloadData();
        QVERIFY(f.ui.tapText("行0-3"));
        QCOMPARE(f.source.selected, QList<NSIndexPath>{NSIndexPath::indexPathForRow(3, 0)});
        QVERIFY(f.table->cellForRowAtIndexPath({0, 3})->isSelected());
        QVERIFY(f.ui.tapText("行0-5"));
        QCOMPARE(f.source.deselected, QList<NSIndexPath>{NSIndexPath::indexPathForRow(3, 0)});
        QCOMPARE(f.table->indexPathForSelectedRow(), std::optional(NSIndexPath::indexPathForRow(5, 0)));
        // A reused widget does not carry the selection to another row.
        f.table->setContentOffset(QPointF(0, 44 * 100));
        for (UITableViewCell* c : f.table->visibleCells())
            QVERIFY(!c->isSelected());
        f.table->setContentOffset(QPointF(0, 0));
        QVERIFY(f.table->cellForRowAtIndexPath({0, 5})->isSelected());
        // A drag over a row is not a tap.
        f.source.selected.clear();
        f.ui.drag(f.table->mapTo(&f.window, QPoint(100, 300)), QPoint(0, -50));
        QVERIFY(f.source.selected.isEmpty());
    }

    void multiSelectEditingKeepsPickOrder()
    {
        Fixture f;
        f.source.sections = {10};
        f.table->setAllowsMultipleSelectionDuringEditing(true);
        f.table->reloadData();
        f.table->setEditing(true);
        QVERIFY(f.table->cellForRowAtIndexPath({0, 0})->x() > 0);   // room for the check circle
        QVERIFY(f.ui.tapText("行0-4"));
        QVERIFY(f.ui.tapText("行0-1"));
        QVERIFY(f.ui.tapText("行0-7"));
        QVERIFY(f.ui.tapText("行0-1"));   // second tap unpicks
        QCOMPARE(f.table->indexPathsForSelectedRows(),
                 QList<NSIndexPath>({NSIndexPath::indexPathForRow(4, 0), NSIndexPath::indexPathForRow(7, 0)}));
        QCOMPARE(f.source.deselected, QList<NSIndexPath>{NSIndexPath::indexPathForRow(1, 0)});
        f.table->setEditing(false);
        QVERIFY(f.table->indexPathsForSelectedRows().isEmpty());
        QCOMPARE(f.table->cellForRowAtIndexPath({0, 0})->x(), 0);
    }

    // Editing with multiple selection: rows the data source keeps out show no circle, keep their
    // full width and never tick; every cell hears of editing (animated as asked, and cells that
    // come into view later without animation); ticks are drawn in the table's tint and a ticked
    // cell shows its own ticked background.
    void multiSelectEditingHooks()
    {
        Fixture f;
        f.source.sections = {40};
        f.source.outOfEditing = {0, 3};
        f.table->setAllowsMultipleSelectionDuringEditing(true);
        f.table->setTintColor(QColor("#00bb9c"));
        f.table->reloadData();
        for (UITableViewCell* c : f.table->visibleCells())
            c->setMultipleSelectionBackgroundColor(QColor(0x00, 0xbb, 0x9c, 51));
        f.table->setEditing(true, true);
        auto* row1 = static_cast<RowCell*>(f.table->cellForRowAtIndexPath({0, 1}));
        QCOMPARE(row1->editingCalls, QStringList{"on animated"});
        QVERIFY(row1->isEditing());
        QCOMPARE(f.table->cellForRowAtIndexPath({0, 0})->x(), 0);   // kept out: full width
        QVERIFY(row1->x() > 0);

        QVERIFY(f.ui.tapText("行0-3"));
        QVERIFY(f.ui.tapText("行0-2"));
        QVERIFY(f.ui.tapText("行0-0"));
        QVERIFY(f.ui.tapText("行0-1"));
        QCOMPARE(f.table->indexPathsForSelectedRows(),
                 QList<NSIndexPath>({NSIndexPath::indexPathForRow(2, 0), NSIndexPath::indexPathForRow(1, 0)}));
        QCOMPARE(f.source.selected,
                 QList<NSIndexPath>({NSIndexPath::indexPathForRow(2, 0), NSIndexPath::indexPathForRow(1, 0)}));

        // The check circle of a ticked row is filled with the tint; the ticked row is tinted too.
        const QImage shot = f.window.grab().toImage();
        const QPoint circle = f.table->mapTo(&f.window, QPoint(13, int(f.table->rectForRowAtIndexPath({0, 1}).center().y()) - 5));
        QCOMPARE(shot.pixelColor(circle).name(), QStringLiteral("#00bb9c"));
        const QPoint inRow = row1->mapTo(&f.window, QPoint(row1->width() - 5, 5));
        const QColor tinted = shot.pixelColor(inRow);
        QVERIFY2(tinted.green() > tinted.red() + 20, qPrintable(tinted.name()));
        const QPoint plain = f.table->cellForRowAtIndexPath({0, 4})->mapTo(&f.window, QPoint(row1->width() - 5, 5));
        QCOMPARE(shot.pixelColor(plain), QColor(Qt::white));
        f.ui.screenshot("table_multi_select_editing");

        // Cells that come into view while editing are in editing too, told without animation.
        for (UITableViewCell* c : f.table->visibleCells())
            static_cast<RowCell*>(c)->editingCalls.clear();
        f.table->setContentOffset(QPointF(0, 44 * 30));
        for (UITableViewCell* c : f.table->visibleCells()) {
            QVERIFY(c->isEditing());
            for (const QString& call : static_cast<RowCell*>(c)->editingCalls)
                QCOMPARE(call, QStringLiteral("on"));
        }
        f.table->setEditing(false, false);
        for (UITableViewCell* c : f.table->visibleCells()) {
            QVERIFY(!c->isEditing());
            QCOMPARE(static_cast<RowCell*>(c)->editingCalls.last(), QStringLiteral("off"));
        }
    }

    // A cell that keeps its full width while editing has the circle drawn over it: the circle's
    // column shows the cell beneath (a ticked row's tint), not a white notch.
    void circleOverAFullWidthCellShowsTheCell()
    {
        Fixture f;
        f.source.sections = {10};
        f.source.fullWidthCells = true;
        f.table->setAllowsMultipleSelectionDuringEditing(true);
        f.table->setTintColor(QColor("#00bb9c"));
        f.table->reloadData();
        for (UITableViewCell* c : f.table->visibleCells())
            c->setMultipleSelectionBackgroundColor(QColor(0x00, 0xbb, 0x9c, 51));
        f.table->setEditing(true, false);
        UITableViewCell* row1 = f.table->cellForRowAtIndexPath({0, 1});
        QCOMPARE(row1->x(), 0);
        QVERIFY(f.ui.tapText("行0-1"));
        QCOMPARE(f.table->indexPathsForSelectedRows(), QList<NSIndexPath>{NSIndexPath::indexPathForRow(1, 0)});
        const QImage shot = f.window.grab().toImage();
        const int midY = int(f.table->rectForRowAtIndexPath({0, 1}).center().y());
        const QColor inRow = shot.pixelColor(row1->mapTo(&f.window, QPoint(row1->width() - 5, 5)));
        const QColor besideCircle = shot.pixelColor(f.table->mapTo(&f.window, QPoint(2, midY)));
        QVERIFY2(inRow.green() > inRow.red() + 20, qPrintable(inRow.name()));
        QCOMPARE(besideCircle.name(), inRow.name());
        const QPoint circle = f.table->mapTo(&f.window, QPoint(13, midY - 5));
        QCOMPARE(shot.pixelColor(circle).name(), QStringLiteral("#00bb9c"));
    }

    void swipeDeletesRow()
    {
        Fixture f;
        f.source.sections = {5};
        f.source.editable = true;
        f.table->reloadData();
        f.ui.swipeLeft(f.ui.findCell("行0-2"));
        QVERIFY(f.table->deleteConfirmationButton());
        QVERIFY(f.ui.tapText("删除"));
        QCOMPARE(f.source.deleted, QList<NSIndexPath>{NSIndexPath::indexPathForRow(2, 0)});
        QCOMPARE(f.table->numberOfRowsInSection(0), 4);
        QVERIFY(!f.table->deleteConfirmationButton());
        // Rows that cannot be edited do not offer it.
        f.source.editable = false;
        f.ui.swipeLeft(f.ui.findCell("行0-1"));
        QVERIFY(!f.table->deleteConfirmationButton());
    }

    void sectionsHeadersAndReloadOfRows()
    {
        Fixture f(UITableViewStyle::Grouped);
        f.source.sections = {2, 3};
        f.table->reloadData();
        QVERIFY(f.ui.hasText("组0"));
        QVERIFY(f.ui.hasText("组1"));
        QCOMPARE(f.table->rectForRowAtIndexPath({1, 0}).top(), 38 + 2 * 44 + 18 + 38.0);
        const int before = f.source.cellRequests;
        f.table->reloadRowsAtIndexPaths({{1, 1}});
        QCOMPARE(f.source.cellRequests, before + 1);
        f.table->reloadSections({0});
        QCOMPARE(f.source.cellRequests, before + 3);
    }

    // Rows meet edge to edge on whole pixels whatever fractions the heights carry, so the
    // separator each row draws on its last pixel line stays visible: no row covers the one
    // above, and no gap opens inside a section.
    void groupedFractionalHeightsKeepSeparators_data()
    {
        QTest::addColumn<QList<int>>("sections");
        QTest::addColumn<double>("header");
        QTest::addColumn<double>("footer");
        QTest::addColumn<double>("row");
        QTest::newRow("hidden headers and footers") << QList<int>{1, 2, 1} << 0.00001 << 0.00001 << 44.0;
        QTest::newRow("headers 20, hidden footers") << QList<int>{2, 4, 1} << 20.0 << 0.00001 << 44.0;
        QTest::newRow("one section, hidden header") << QList<int>{4} << 0.00001 << 0.00001 << 60.0;
        QTest::newRow("fractional rows") << QList<int>{5, 5} << 17.5 << 0.00001 << 44.3;
        QTest::newRow("third-point rows") << QList<int>{9} << 0.00001 << 10.0 << 33.3333;
    }
    void groupedFractionalHeightsKeepSeparators()
    {
        QFETCH(QList<int>, sections);
        QFETCH(double, header);
        QFETCH(double, footer);
        QFETCH(double, row);
        const QColor separator("#e9e9e9"), background("#f8f9fa");
        UIWindow window;
        GroupedSource source;
        source.sections = sections;
        source.header = header;
        source.footer = footer;
        source.row = row;
        auto* table = new UITableView(UITableViewStyle::Grouped, &window);
        table->setGeometry(0, 64, 375, 603);
        table->setBackgroundColor(background);
        table->setSeparatorColor(separator);
        table->setDataSource(&source);
        table->setDelegate(&source);
        window.show();
        table->reloadData();
        const QImage shot = table->grab().toImage();
        ScreenDriver(&window).screenshot(QStringLiteral("table_grouped_%1").arg(QTest::currentDataTag()).replace(' ', '_'));

        QRect previous;
        int checked = 0;
        for (int s = 0; s < sections.size(); ++s) {
            for (int r = 0; r < sections[s]; ++r) {
                UITableViewCell* cell = table->cellForRowAtIndexPath({s, r});
                QVERIFY2(cell, qPrintable(QString("row %1-%2 not shown").arg(s).arg(r)));
                const QRect g = cell->geometry();
                QVERIFY(g.height() >= int(row));
                if (r > 0) {
                    QCOMPARE(g.top(), previous.bottom() + 1);   // edge to edge
                } else if (s > 0) {
                    QVERIFY(g.top() > previous.bottom());        // never over the row above
                }
                // The separator line under the row, as drawn on screen.
                const int lineY = g.bottom();
                QCOMPARE(shot.pixelColor(200, lineY).name(), separator.name());
                QVERIFY(shot.pixelColor(200, lineY - 1) != separator);   // a single line
                previous = g;
                ++checked;
            }
        }
        int total = 0;
        for (int n : sections)
            total += n;
        QCOMPARE(checked, total);
    }

    void automaticHeightsMeasureCells()
    {
        Fixture f;
        f.source.sections = {30};
        f.source.automatic = true;
        f.table->setEstimatedRowHeight(44);
        f.table->reloadData();
        const double h0 = f.table->rectForRowAtIndexPath({0, 0}).height();
        const double h2 = f.table->rectForRowAtIndexPath({0, 2}).height();
        QVERIFY(h0 >= 44);
        QVERIFY(h2 > h0);
        QCOMPARE(f.table->cellForRowAtIndexPath({0, 2})->height(), int(h2));
        // Rows below follow the measured rows without gaps.
        QCOMPARE(f.table->rectForRowAtIndexPath({0, 1}).top(), h0);
    }

    // A section that mixes fixed and automatic rows measures only the automatic ones: a fixed
    // row keeps its height whatever its cell would measure.
    void fixedRowsStayFixedAmongAutomaticOnes()
    {
        Fixture f;
        f.source.sections = {6};
        f.source.automatic = true;
        f.source.fixedRows = {0, 3};
        f.source.fixedHeight = 130;
        f.table->setEstimatedRowHeight(44);
        f.table->reloadData();
        QCOMPARE(f.table->rectForRowAtIndexPath({0, 0}).height(), 130.0);
        QCOMPARE(f.table->rectForRowAtIndexPath({0, 3}).height(), 130.0);
        QVERIFY(f.table->rectForRowAtIndexPath({0, 2}).height() > f.table->rectForRowAtIndexPath({0, 1}).height());
        QCOMPARE(f.table->rectForRowAtIndexPath({0, 1}).top(), 130.0);
    }
};

SA_TEST_MAIN(TstUiTable)
#include "tst_ui_table.moc"
