// A long messages tab: 5,000 conversations (one to three received messages each, a third of
// them group chats) in the kit's store. Measured: the time from making the tab to its first
// frame with the rows on screen, and the time per frame while scrolling through all of them
// page by page, against a QListView over the same rows in the same run (its rows read from the
// same store file with one raw SQLite query: the newest message and the unread count of each
// conversation, shown as the tab shows them: name, digest, time and unread count). Both sides
// are exposed before they are timed (a window repainted before that draws nothing) and count
// their paint events, so a side that drew nothing is caught. Counters: the tab's live cell
// widgets (must stay a screenful) and the resident memory before and after the scroll. The two
// sides run in alternation; medians of the pairs.
//
//   QT_QPA_PLATFORM=offscreen taskset -c 6,7 build-release/bench/chat/bench_messages_tab --benchmark_filter=NONE
// (TAB_ROUNDS=n paired rounds, 7 by default; 0 with a filter to time or profile one side;
// TAB_STEP=n scrolls n pixels a frame instead of a page)
#include "support/BenchSupport.h"
#include "support/SpinUntil.h"
#include "MessagesTab.h"
#include "support/Exposed.h"

#include "chat/ConversationListViewController.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "platform/im/IMBuiltinMessages.h"
#include "platform/im/IMKit.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIWindow.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QElapsedTimer>
#include <QTimer>
#include <QFile>
#include <QListView>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStringListModel>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

using ChatTestWorld::MessagesTab;

namespace {

using BenchSupport::median;
using BenchSupport::spinUntil;

const int kConversations = BenchSupport::sized(5000, 200);
QString g_storePath;

// Names for the rows, answered at once as a cache would.
class Names : public IMUserInfoDataSource, public IMGroupInfoDataSource {
public:
    void getUserInfoWithUserId(const QString& userId, IMUserInfoCompletion completion) override
    {
        completion(IMUserInfo{userId, QStringLiteral("同学%1").arg(userId), QString()});
    }
    void getGroupInfoWithGroupId(const QString& groupId, IMGroupInfoCompletion completion) override
    {
        completion(IMGroupInfo{groupId, QStringLiteral("群组%1").arg(groupId), QString()});
    }
};

// The conversations written straight into the store's file in one transaction (the store
// makes its tables on open; filling through it would take one transaction per message).
bool fillStore(const QString& path)
{
    {
        IMMessageStore schema;
        if (!schema.open(path)) return false;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) return false;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* message = nullptr;
    sqlite3_stmt* conversation = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO im_message (conversation_type, target_id, direction, sender_id, object_name, content,"
                       " received_status, sent_status, sent_time, received_time, message_uid, counted)"
                       " VALUES (?,?,?,?,?,?,?,30,?,?,?,1)",
                       -1, &message, nullptr);
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO im_conversation (conversation_type, target_id, last_time) VALUES (?,?,?)",
                       -1, &conversation, nullptr);
    qint64 time = 1765000000000LL;
    bool ok = message && conversation;
    for (int i = 0; ok && i < kConversations; ++i) {
        const bool group = i % 3 == 0;
        const int type = group ? IMConversationTypeGroup : IMConversationTypePrivate;
        const QByteArray target = QByteArray::number(group ? 500000 + i : 200000 + i);
        const QByteArray sender = group ? QByteArray::number(300000 + i) : target;
        for (int k = 0; ok && k <= i % 3; ++k) {
            const IMMessageContentPtr content =
                IMTextMessage::messageWithContent(QStringLiteral("第%1条消息：明天上午九点在图书馆三楼集合").arg(k + 1));
            const QByteArray body = content->encode();
            const QByteArray name = content->objectName().toUtf8();
            const QByteArray uid = QStringLiteral("tab-%1-%2").arg(i).arg(k).toUtf8();
            time += 1000;
            sqlite3_bind_int(message, 1, type);
            sqlite3_bind_text(message, 2, target.constData(), int(target.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(message, 3, IMMessageDirectionReceive);
            sqlite3_bind_text(message, 4, sender.constData(), int(sender.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(message, 5, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_blob(message, 6, body.constData(), int(body.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(message, 7, k == 0 && i % 2 ? IMReceivedStatusRead : IMReceivedStatusUnread);
            sqlite3_bind_int64(message, 8, time);
            sqlite3_bind_int64(message, 9, time);
            sqlite3_bind_text(message, 10, uid.constData(), int(uid.size()), SQLITE_TRANSIENT);
            ok = sqlite3_step(message) == SQLITE_DONE;
            sqlite3_reset(message);
            sqlite3_bind_int(conversation, 1, type);
            sqlite3_bind_text(conversation, 2, target.constData(), int(target.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(conversation, 3, time);
            ok = ok && sqlite3_step(conversation) == SQLITE_DONE;
            sqlite3_reset(conversation);
        }
    }
    sqlite3_finalize(message);
    sqlite3_finalize(conversation);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}


long residentKb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * 4 : 0;
}

// Counts the paint events a widget receives (a baseline that paints nothing is no baseline).
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct Figures {
    double firstFrameMs = 0;
    double perPageMs = 0;
    int pages = 0;
    int liveCells = 0;
    long residentGrowthKb = 0;
    int firstPaints = 0;   // paint events of the list's area up to the first frame
    int paints = 0;        // the same during the scroll
};

// How far each frame scrolls: a page (every row new), or TAB_STEP pixels as a finger's drag
// moves (the rows mostly the same).
double stepFor(double page)
{
    static const int step = qEnvironmentVariableIntValue("TAB_STEP");
    return step > 0 ? step : page;
}

int pagesFor(double contentHeight, double pageHeight) { return int(std::ceil(std::max(0.0, contentHeight - pageHeight) / pageHeight)); }

Figures runTab()
{
    Figures f;
    QElapsedTimer t;
    t.start();
    MessagesTab tab;
    UITableView* table = tab.list->conversationListTableView();
    PaintCounter counter;
    table->installEventFilter(&counter);
    if (!spinUntil([&] { return !tab.list->isRefreshing() && table->numberOfRowsInSection(0) == kConversations; })) {
        std::fprintf(stderr, "the tab did not show the rows (%d)\n", table->numberOfRowsInSection(0));
        std::exit(1);
    }
    tab.window.repaint();
    f.firstFrameMs = t.nsecsElapsed() / 1e6;
    const double page = table->height();
    const double content = double(kConversations) * IMConversationCell::kHeight;
    f.pages = pagesFor(content, page);
    const long before = residentKb();
    f.firstPaints = counter.paints;
    counter.paints = 0;
    t.restart();
    for (int p = 1; p <= f.pages; ++p) {
        table->setContentOffset(QPointF(0, std::min(p * stepFor(page), content - page)));
        table->repaint();
    }
    QCoreApplication::processEvents();
    f.perPageMs = t.nsecsElapsed() / 1e6 / std::max(1, f.pages);
    f.paints = counter.paints;
    f.residentGrowthKb = residentKb() - before;
    f.liveCells = table->liveCellCount();
    return f;
}

// The rows as one raw query reads them and as the tab shows them: the name, the newest
// message's text, its date and the unread count.
QStringList rawRows()
{
    QStringList rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(g_storePath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return rows;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT c.conversation_type, c.target_id, m.content, m.sent_time, IFNULL(u.n, 0)"
                       " FROM im_conversation c LEFT JOIN im_message m ON m.message_id = (SELECT MAX(message_id)"
                       "  FROM im_message x WHERE x.conversation_type = c.conversation_type AND x.target_id = c.target_id)"
                       " LEFT JOIN (SELECT conversation_type, target_id, COUNT(*) AS n FROM im_message"
                       "  WHERE counted = 1 AND received_status = 0 GROUP BY conversation_type, target_id) u"
                       "  ON u.conversation_type = c.conversation_type AND u.target_id = c.target_id"
                       " ORDER BY c.is_top DESC, c.last_time DESC, c.rowid DESC",
                       -1, &st, nullptr);
    rows.reserve(kConversations);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString target = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        const QString name = (sqlite3_column_int(st, 0) == IMConversationTypeGroup ? QStringLiteral("群组")
                                                                                      : QStringLiteral("同学")) + target;
        const auto* body = static_cast<const char*>(sqlite3_column_blob(st, 2));
        const QString text = QJsonDocument::fromJson(QByteArray(body, sqlite3_column_bytes(st, 2)))
                                 .object()
                                 .value(QLatin1String("content"))
                                 .toString();
        const QString date = QDateTime::fromMSecsSinceEpoch(sqlite3_column_int64(st, 3)).toString(QStringLiteral("yyyy-MM-dd"));
        const int unread = sqlite3_column_int(st, 4);
        const QString count = unread > 99 ? QStringLiteral("99+") : unread > 0 ? QString::number(unread) : QString();
        rows << QStringLiteral("%1    %2\n%3    %4").arg(name, date, text, count);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

class TallRows : public QStringListModel {
public:
    using QStringListModel::QStringListModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::SizeHintRole) return QSize(375, int(IMConversationCell::kHeight));
        return QStringListModel::data(index, role);
    }
};

Figures runListView(const QSize& size)
{
    Figures f;
    QElapsedTimer t;
    t.start();
    TallRows model(rawRows());
    QListView view;
    view.resize(size);
    view.setUniformItemSizes(true);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);   // the table scrolls only vertically
    view.setModel(&model);
    PaintCounter counter;
    view.viewport()->installEventFilter(&counter);
    if (!BenchSupport::showExposed(view)) {
        std::fprintf(stderr, "the list view's window was never exposed\n");
        std::exit(1);
    }
    view.repaint();
    f.firstFrameMs = t.nsecsElapsed() / 1e6;
    if (model.rowCount() != kConversations) {
        std::fprintf(stderr, "the raw read found %d rows\n", model.rowCount());
        std::exit(1);
    }
    const double page = view.viewport()->height();
    const double content = double(kConversations) * IMConversationCell::kHeight;
    f.pages = pagesFor(content, page);
    QScrollBar* bar = view.verticalScrollBar();
    f.firstPaints = counter.paints;
    counter.paints = 0;
    t.restart();
    for (int p = 1; p <= f.pages; ++p) {
        bar->setValue(int(std::min(p * stepFor(page), content - page)));
        view.viewport()->repaint();
    }
    QCoreApplication::processEvents();
    f.perPageMs = t.nsecsElapsed() / 1e6 / std::max(1, f.pages);
    f.paints = counter.paints;
    return f;
}

QSize g_tableSize;

void BM_MessagesTab(benchmark::State& state)
{
    Figures f;
    for (auto _ : state) {
        f = runTab();
        state.SetIterationTime((f.firstFrameMs + f.perPageMs * f.pages) / 1e3);
    }
    state.counters["first_frame_ms"] = f.firstFrameMs;
    state.counters["per_page_ms"] = f.perPageMs;
    state.counters["live_cells"] = f.liveCells;
    state.counters["paints"] = f.paints;
}

void BM_QListView(benchmark::State& state)
{
    Figures f;
    for (auto _ : state) {
        f = runListView(g_tableSize);
        state.SetIterationTime((f.firstFrameMs + f.perPageMs * f.pages) / 1e3);
    }
    state.counters["first_frame_ms"] = f.firstFrameMs;
    state.counters["per_page_ms"] = f.perPageMs;
    state.counters["paints"] = f.paints;
}

BENCHMARK(BM_MessagesTab)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(BenchSupport::sized(5, 1));
BENCHMARK(BM_QListView)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(BenchSupport::sized(5, 1));

} // namespace

int main(int argc, char** argv)
{
    BenchSupport::keepFreedMemory();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    BenchSupport::useOwnDataFolders(QStringLiteral("bench-messages-tab"));
    UIAnimation::setEnabled(false);
    Names names;
    IMKit::getInstance().setUserInfoDataSource(&names);
    IMKit::getInstance().setGroupInfoDataSource(&names);
    g_storePath = QDir::temp().filePath(QStringLiteral("bench-messages-tab-%1.sqlite").arg(QCoreApplication::applicationPid()));
    IMMessageStore& store = IMKit::getInstance().client().messageStore();
    QElapsedTimer fill;
    fill.start();
    if (!fillStore(g_storePath) || !store.open(g_storePath)) {
        std::fprintf(stderr, "cannot fill the store\n");
        return 1;
    }
    std::printf("%d conversations stored in %.0f ms\n", kConversations, fill.nsecsElapsed() / 1e6);
    {
        MessagesTab probe;
        g_tableSize = probe.list->conversationListTableView()->size();
    }

    benchmark::Initialize(&argc, argv);
    BenchSupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const int rounds = qEnvironmentVariableIsSet("TAB_ROUNDS") ? qEnvironmentVariableIntValue("TAB_ROUNDS") : BenchSupport::sized(7, 1);
    std::vector<double> first, page, firstRatio, pageRatio;
    Figures last, lastList;
    for (int r = 0; r < rounds; ++r) {
        const Figures list = runListView(g_tableSize);
        lastList = list;
        last = runTab();
        first.push_back(last.firstFrameMs);
        page.push_back(last.perPageMs);
        firstRatio.push_back(last.firstFrameMs / list.firstFrameMs);
        pageRatio.push_back(last.perPageMs / list.perPageMs);
    }
    std::printf("paired rounds (%d, alternating), medians: first frame %.1f ms (%.2f x QListView), frame while "
                "scrolling %.2f ms (%.2f x QListView) over %d pages; live cells %d, resident growth during the "
                "scroll %ld kB; paint events while scrolling: tab %d, QListView %d\n",
                rounds, median(first), median(firstRatio), median(page), median(pageRatio), last.pages, last.liveCells,
                last.residentGrowthKb, last.paints, lastList.paints);
    if (rounds > 0 && (last.firstPaints < 1 || lastList.firstPaints < 1 || last.paints < last.pages || lastList.paints < lastList.pages)) {
        std::fprintf(stderr, "a side painted fewer frames than it scrolled pages: its figure is void\n");
        return 1;
    }
    benchmark::Shutdown();
    store.close();
    QFile::remove(g_storePath);
    QFile::remove(g_storePath + "-wal");
    QFile::remove(g_storePath + "-shm");
    return 0;
}
