// A whole intake: the development server seeded with 30,000 generated new students in one
// class (its --large-intake, here through the same world), read by the staff's class list call
// of WelcomeNewsHttpTool and shown in a table of the staff lists' rows (name, "学号:..." and the
// state text, 70 points, a disclosure mark), then searched as the staff type a student number,
// one key at a time, each key filtering the 30,000 records on the GUI thread and reloading the
// table.
//
// Printed, as medians of paired alternating rounds:
//   - time to first page: the request sent to the first frame of the table with the rows (the
//     reply is mapped off the GUI thread by the request core), the longest GUI event-loop gap
//     meanwhile (1-ms probe), and the same reply mapped into the records against the bare
//     JSON parse of the same text (the model base's share);
//   - the table's first frame over the 30,000 records against a QListView over the same rows;
//   - per key of the search: the filter of the records and the table's new frame, against a
//     plain filter of the same student numbers and names into a QListView.
//
// The staff's own class list and search screens are built by another feature: until they
// land, this measures the pieces they are made of (the request core and model base, the table
// view, a filter over the records).
//
//   QT_QPA_PLATFORM=offscreen taskset -c 2,3 build-release/bench/enrollment/bench_whole_intake
#include "support/BenchSupport.h"
#include "support/LoopGap.h"

#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "devserver/EnrollmentRoutes.h"
#include "enrollment/registration/WelcomeNewsHttpTool.h"
#include "foundation/net/AFNHttpTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QListView>
#include <QStandardPaths>
#include <QStringListModel>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kIntake = 30000;
constexpr qint64 kMajor = 1112026;
constexpr qint64 kClass = 361;
constexpr int kRowHeight = 70;
const QString kTyped = QStringLiteral("2026912345");

// The staff lists' row: name, student number, state; a disclosure mark.
class StudentRow : public UITableViewCell {
public:
    explicit StudentRow(const QString& reuse) : UITableViewCell(UITableViewCellStyle::Default, reuse)
    {
        person = new UILabel(contentView());
        number = new UILabel(contentView());
        state = new UILabel(contentView());
        person->setTextColor(QColor("#353535"));
        number->setTextColor(QColor("#9b9b9b"));
        person->setGeometry(15, 12, 200, 22);
        number->setGeometry(15, 38, 200, 18);
        state->setGeometry(230, 24, 100, 22);
        setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    }
    void show(const RegStdInfo& s)
    {
        person->setText(s.stdName.value_or(QString()));
        number->setText(QStringLiteral("学号:%1").arg(s.stdCd.value_or(QString())));
        const bool filled = RegStdInfo::isYes(s.isFillInfo);
        state->setText(filled ? QStringLiteral("信息已填写") : QStringLiteral("信息未填写"));
        state->setTextColor(QColor(filled ? "#00bb9c" : "#eb4f38"));
    }
    UILabel* person;
    UILabel* number;
    UILabel* state;
};

class StudentList : public UITableViewDataSource, public UITableViewDelegate {
public:
    QList<RegStdInfo> all;
    QList<RegStdInfo> shown;
    int numberOfRowsInSection(UITableView*, int) override { return int(shown.size()); }
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override { return kRowHeight; }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tv, const NSIndexPath& ip) override
    {
        auto* cell = static_cast<StudentRow*>(tv->dequeueReusableCellWithIdentifier(QStringLiteral("stu")));
        if (!cell) cell = new StudentRow(QStringLiteral("stu"));
        cell->show(shown.at(ip.row));
        return cell;
    }
    // The records whose student number or name holds the text, in order.
    void filter(const QString& text)
    {
        shown.clear();
        for (const RegStdInfo& s : std::as_const(all)) {
            if ((s.stdCd && s.stdCd->contains(text)) || (s.stdName && s.stdName->contains(text))) shown.append(s);
        }
    }
};

// Turns the event loop (sleeping while there is nothing to do, as the app's does) until `pred`
// holds; a 2-ms timer wakes it for conditions that other threads change.
template <class Pred>
bool spinUntil(Pred pred, int timeoutMs = 120000)
{
    QElapsedTimer t;
    t.start();
    QTimer wake;
    wake.start(2);
    while (!pred()) {
        if (t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

QByteArray g_plainReply;   // the data of the reply as the server writes it, for the mapping figures

struct FirstPage {
    double requestToFrameMs = 0;
    double gapMs = 0;
    double frameMs = 0;   // the table's reload and first frame alone
};

FirstPage loadFirstPage(UITableView& table, StudentList& list, LoopGapProbe& probe)
{
    FirstPage f;
    list.all.clear();
    list.shown.clear();
    table.reloadData();
    QElapsedTimer t;
    bool done = false;
    probe.start();
    t.start();
    WelcomeNewsHttpTool::getRegStdList(kMajor, kClass, [&](const GetRegStdListResult& r) {
        list.all = r.regStdList.value_or(QList<RegStdInfo>());
        list.shown = list.all;
        QElapsedTimer frame;
        frame.start();
        table.reloadData();
        table.repaint();
        f.frameMs = frame.nsecsElapsed() / 1e6;
        done = true;
    }, [&](qint64 code, const QString& message) {
        std::fprintf(stderr, "the class list failed: %lld %s\n", code, qPrintable(message));
        std::exit(1);
    });
    spinUntil([&] { return done; });
    f.requestToFrameMs = t.nsecsElapsed() / 1e6;
    probe.stop();
    f.gapMs = probe.longestNs() / 1e6;
    if (list.all.size() < kIntake) {
        std::fprintf(stderr, "the class list holds %lld students\n", qlonglong(list.all.size()));
        std::exit(1);
    }
    return f;
}

double listViewFirstFrame(const QStringList& rows, const QSize& size)
{
    QElapsedTimer t;
    t.start();
    QStringListModel model(rows);
    QListView view;
    view.resize(size);
    view.setUniformItemSizes(true);
    view.setModel(&model);
    view.show();
    view.repaint();
    return t.nsecsElapsed() / 1e6;
}

// Per key: the records filtered and the table's new frame.
std::vector<double> typeIntoTable(UITableView& table, StudentList& list)
{
    std::vector<double> keys;
    for (int n = 1; n <= kTyped.size(); ++n) {
        QElapsedTimer t;
        t.start();
        list.filter(kTyped.left(n));
        table.reloadData();
        table.repaint();
        keys.push_back(t.nsecsElapsed() / 1e6);
    }
    return keys;
}

// Per key: a plain filter of the same texts into a QListView.
std::vector<double> typeIntoListView(const QStringList& numbers, const QStringList& names, QListView& view,
                                     QStringListModel& model)
{
    std::vector<double> keys;
    for (int n = 1; n <= kTyped.size(); ++n) {
        QElapsedTimer t;
        t.start();
        const QString text = kTyped.left(n);
        QStringList hits;
        for (qsizetype i = 0; i < numbers.size(); ++i) {
            if (numbers[i].contains(text) || names[i].contains(text)) hits << numbers[i];
        }
        model.setStringList(hits);
        view.viewport()->repaint();
        keys.push_back(t.nsecsElapsed() / 1e6);
    }
    return keys;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double maxOf(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

void BM_MapReply(benchmark::State& state)
{
    for (auto _ : state) {
        auto r = GetRegStdListResult::fromJsonData(g_plainReply);
        if (!r || !r->regStdList || r->regStdList->size() < kIntake) state.SkipWithError("the reply does not map");
        benchmark::DoNotOptimize(r);
    }
}

void BM_ParseReplyOnly(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(QJsonDocument::fromJson(g_plainReply));
}

BENCHMARK(BM_MapReply)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParseReplyOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    BenchSupport::keepFreedMemory();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("bench-whole-intake"));
    QStandardPaths::setTestModeEnabled(true);

    QThread serverThread;
    serverThread.start();
    QObject serverContext;
    serverContext.moveToThread(&serverThread);
    std::unique_ptr<DevServer> server;
    QString token, error;
    QMetaObject::invokeMethod(&serverContext, [&] {
        server = std::make_unique<DevServer>();
        server->setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        DemoAccounts::addTo(*server);
        if (EnrollmentRoutes::install(*server, &error, kIntake) && server->listen() != 0)
            token = server->openSession(DemoAccounts::kEnrollmentStaff);
    }, Qt::BlockingQueuedConnection);
    if (token.isEmpty()) {
        std::fprintf(stderr, "cannot start the server: %s\n", qPrintable(error));
        return 1;
    }
    AppConfig::instance().setBaseUrl(server->baseUrl());
    AFNHttpTool::setRequestTimeoutMs(120000);
    NSUserDefaultUtil::storeOSKToken(token);

    UITableView table;
    table.resize(375, 603);
    StudentList list;
    table.setDataSource(&list);
    table.setDelegate(&list);
    table.show();
    LoopGapProbe probe;

    // The records once, for the mapping figures and the plain sides.
    loadFirstPage(table, list, probe);
    {
        QJsonArray rows;
        for (const RegStdInfo& s : std::as_const(list.all)) rows.append(s.toJsonObject());
        g_plainReply = QJsonDocument(QJsonObject{{"regStdList", rows}}).toJson(QJsonDocument::Compact);
    }
    QStringList numbers, names, rowsText;
    for (const RegStdInfo& s : std::as_const(list.all)) {
        numbers << s.stdCd.value_or(QString());
        names << s.stdName.value_or(QString());
        rowsText << s.stdName.value_or(QString()) + QStringLiteral("  学号:") + s.stdCd.value_or(QString());
    }

    benchmark::Initialize(&argc, argv);
    BenchSupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.times["BM_ParseReplyOnly"] > 0)
        std::printf("30,000 records mapped / the same text only parsed (means): %.2f\n",
                    reporter.times["BM_MapReply"] / reporter.times["BM_ParseReplyOnly"]);

    const int rounds = 7;
    std::vector<double> firstPage, gaps, frames, frameRatios, keyMedian, keyMax, keyRatios;
    QStringListModel plainModel;
    QListView plainView;
    plainView.resize(table.size());
    plainView.setUniformItemSizes(true);
    plainView.setModel(&plainModel);
    plainView.show();
    for (int r = 0; r < rounds; ++r) {
        const double listFrame = listViewFirstFrame(rowsText, table.size());
        const FirstPage f = loadFirstPage(table, list, probe);
        firstPage.push_back(f.requestToFrameMs);
        gaps.push_back(f.gapMs);
        frames.push_back(f.frameMs);
        frameRatios.push_back(f.frameMs / listFrame);
        const std::vector<double> plain = typeIntoListView(numbers, names, plainView, plainModel);
        const std::vector<double> keys = typeIntoTable(table, list);
        keyMedian.push_back(median(keys));
        keyMax.push_back(maxOf(keys));
        keyRatios.push_back(median(keys) / median(plain));
        if (list.shown.size() != 1 || list.shown.first().stdCd != kTyped) {
            std::fprintf(stderr, "the search found %lld students\n", qlonglong(list.shown.size()));
            return 1;
        }
    }
    std::printf("paired rounds (%d, alternating), medians: first page of %d students %.0f ms from the request "
                "(longest GUI event-loop gap %.1f ms); the table's reload and first frame %.1f ms (%.2f x a QListView "
                "over the same rows)\n",
                rounds, kIntake, median(firstPage), median(gaps), median(frames), median(frameRatios));
    std::printf("search as you type (%lld keys over %d records, on the GUI thread): per key median %.2f ms, slowest key "
                "%.2f ms (median of rounds); %.2f x a plain filter into a QListView\n",
                qlonglong(kTyped.size()), kIntake, median(keyMedian), median(keyMax), median(keyRatios));
    benchmark::Shutdown();
    QMetaObject::invokeMethod(&serverContext, [&] { server.reset(); }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    return 0;
}
