// The table view against a plain QListView of the same rows: reload, then scroll through the
// whole content page by page. Counters: live cell widgets (must not grow with the rows) and
// time per page (per-frame cost). Run headless: QT_QPA_PLATFORM=offscreen bench_table_view.
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <benchmark/benchmark.h>

namespace {
class Rows : public UITableViewDataSource, public UITableViewDelegate {
public:
    int rows = 0;
    int numberOfRowsInSection(UITableView*, int) override { return rows; }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tv, const NSIndexPath& ip) override
    {
        UITableViewCell* cell = tv->dequeueReusableCellWithIdentifier("row");
        if (!cell)
            cell = new UITableViewCell(UITableViewCellStyle::Default, "row");
        cell->textLabel()->setText(QString::number(ip.row));
        return cell;
    }
};

constexpr int kPageHeight = 603;

void BM_TableView(benchmark::State& state)
{
    Rows rows;
    rows.rows = int(state.range(0));
    UITableView table;
    table.resize(375, kPageHeight);
    table.setDataSource(&rows);
    table.setDelegate(&rows);
    table.show();
    const int pages = qMin(200, rows.rows * 44 / kPageHeight);
    for (auto _ : state) {
        table.reloadData();
        const double step = (rows.rows * 44.0 - kPageHeight) / qMax(1, pages);
        for (int p = 0; p <= pages; ++p)
        {
            table.setContentOffset(QPointF(0, p * step));
            table.repaint();
        }
        QCoreApplication::processEvents();
    }
    state.counters["live_cells"] = table.liveCellCount();
    state.counters["pages"] = pages + 1;
    state.counters["per_page"] = benchmark::Counter(double(state.iterations()) * (pages + 1),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_QListView(benchmark::State& state)
{
    QStringList items;
    items.reserve(int(state.range(0)));
    for (int i = 0; i < state.range(0); ++i)
        items << QString::number(i);
    QStringListModel model(items);
    QListView view;
    view.resize(375, kPageHeight);
    view.setUniformItemSizes(true);
    view.setModel(&model);
    view.show();
    const int pages = qMin(200, int(state.range(0)) * 20 / kPageHeight);
    for (auto _ : state) {
        view.reset();
        QScrollBar* bar = view.verticalScrollBar();
        for (int p = 0; p <= pages; ++p) {
            bar->setValue(bar->maximum() * p / qMax(1, pages));
            view.viewport()->repaint();
        }
        QCoreApplication::processEvents();
    }
    state.counters["pages"] = pages + 1;
    state.counters["per_page"] = benchmark::Counter(double(state.iterations()) * (pages + 1),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(BM_TableView)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QListView)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
