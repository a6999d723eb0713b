// The table view against a plain QListView of the same rows (same texts, same 44-point rows,
// same page offsets): reload, then scroll through the whole content page by page. Counters: live
// cell widgets (must not grow with the rows) and time per page (per-frame cost); the ratio of
// the two is printed per row count. Both are exposed before they are timed: a window repainted
// before that draws nothing. Run headless: QT_QPA_PLATFORM=offscreen bench_table_view.
#include "support/BenchSupport.h"
#include "support/Exposed.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {
// Serves as both data source and delegate of the table, giving each row its number as text, just
// as the list's model does.
class Rows : public UITableViewDataSource, public UITableViewDelegate {
public:
    int rows = 0;
    int numberOfRowsInSection(UITableView*, int) override { return rows; }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tv, const NSIndexPath& ip) override
    {
        // A new cell is made only when none can be reused, which keeps the live cell count from
        // following the row count.
        UITableViewCell* cell = tv->dequeueReusableCellWithIdentifier("row");
        if (!cell)
            cell = new UITableViewCell(UITableViewCellStyle::Default, "row");
        // Set on both paths, since a reused cell may still carry the text of an earlier row.
        cell->textLabel()->setText(QString::number(ip.row));
        return cell;
    }
};

constexpr int kPageHeight = 603;
constexpr int kRowHeight = 44;   // the table view's default row height

// The list's rows are as tall as the table's.
class TallRows : public QStringListModel {
public:
    using QStringListModel::QStringListModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::SizeHintRole)
            return QSize(375, kRowHeight);
        return QStringListModel::data(index, role);
    }
};

// Whole pages in the content, at most 200: 1,000 rows give 44000 / 603 = 72, while 100,000 would
// give 7296 and are capped.
int pagesFor(int rows) { return qMin(200, rows * kRowHeight / kPageHeight); }
// Spreads the steps so that the last one ends exactly at the bottom: 43397 / 72 = 602.7 points for
// 1,000 rows, 4399397 / 200 = 21997 for 100,000, where each step jumps past many pages. With less
// than a page of rows, pages is 0 and qMax prevents a division by zero.
double stepFor(int rows, int pages) { return (rows * double(kRowHeight) - kPageHeight) / qMax(1, pages); }

void BM_TableView(benchmark::State& state)
{
    // Declared before the table, so it outlives the table that is given its address.
    Rows rows;
    rows.rows = int(state.range(0));
    UITableView table;
    table.resize(375, kPageHeight);
    table.setDataSource(&rows);
    table.setDelegate(&rows);
    if (!BenchSupport::showExposed(table)) {
        state.SkipWithError("the table's window was never exposed");
        return;
    }
    const int pages = pagesFor(rows.rows);
    const double step = stepFor(rows.rows, pages);
    for (auto _ : state) {
        table.reloadData();
        // Both ends are included, hence pages + 1 repaints, the number the counters use.
        for (int p = 0; p <= pages; ++p)
        {
            table.setContentOffset(QPointF(0, p * step));
            // repaint() draws at once; update() would let several offsets merge into one paint.
            table.repaint();
        }
        QCoreApplication::processEvents();
    }
    state.counters["live_cells"] = table.liveCellCount();
    state.counters["pages"] = pages + 1;
    // Rate and inversion together give time per page: 10 iterations of 73 pages in 1.46 s are 730
    // pages, so 2 ms each.
    state.counters["per_page"] = benchmark::Counter(double(state.iterations()) * (pages + 1),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_QListView(benchmark::State& state)
{
    QStringList items;
    items.reserve(int(state.range(0)));
    for (int i = 0; i < state.range(0); ++i)
        items << QString::number(i);
    TallRows model(items);
    QListView view;
    view.resize(375, kPageHeight);
    // Lets the view take one row's size for all, which holds because TallRows gives every row the
    // same hint.
    view.setUniformItemSizes(true);
    // Makes the scroll bar count pixels; counted in items, p * step would mean a row number.
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setModel(&model);
    if (!BenchSupport::showExposed(view)) {
        state.SkipWithError("the list view's window was never exposed");
        return;
    }
    const int rows = int(state.range(0));
    const int pages = pagesFor(rows);
    const double step = stepFor(rows, pages);
    for (auto _ : state) {
        view.reset();
        QScrollBar* bar = view.verticalScrollBar();
        for (int p = 0; p <= pages; ++p) {
            // The bar takes whole pixels, so the offset is less than one pixel short of the
            // table's.
            bar->setValue(int(p * step));
            // The rows are drawn on the viewport, so that is the widget to repaint.
            view.viewport()->repaint();
        }
        QCoreApplication::processEvents();
    }
    state.counters["pages"] = pages + 1;
    state.counters["per_page"] = benchmark::Counter(double(state.iterations()) * (pages + 1),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(BM_TableView)->Arg(1000)->Arg(BenchSupport::sized(100000, 2000))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QListView)->Arg(1000)->Arg(BenchSupport::sized(100000, 2000))->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must precede QApplication, which picks its platform when constructed; a value already set is
    // kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    BenchSupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // These must match the registered arguments. A name that did not run reads as 0 and its line
    // is left out, as for 100000 in a smoke run, which uses 2000.
    for (const char* rows : {"1000", "100000"}) {
        const double table = reporter.runTimes[std::string("BM_TableView/") + rows];
        const double list = reporter.runTimes[std::string("BM_QListView/") + rows];
        if (table > 0 && list > 0)
            std::printf("%s rows: table view / QListView = %.3f\n", rows, table / list);
    }
    benchmark::Shutdown();
    return 0;
}
