// A notice storm: 10,000 system notices of mixed types (every demo notice and variant in turn,
// each friend and join request with a request id of its own) reach a logged-in client in one
// burst, through the messaging kit's receive road (the in-process transport stands for the
// relay's socket; a "relay" thread delivers the frames as fast as it can). The app's receiver,
// wired as the app's start-up wires it (the chat feature's types registered, every received
// message handed to ProcessCustomMsgService, local notifications made on the GUI thread),
// applies each notice (stores it, changes the contact store for the types that change data)
// while the messages tab is on screen in a tab bar.
//
// Printed: notices applied per second (the last notice handed to the app's receiver), the time
// until the tab's badge and list are right, the longest gap of the GUI thread's event loop
// (1-ms probe, wall clock) and, as the ratio, the storm against the same notices only parsed
// and counted (the frame read, the body decoded into its type) in the same run. The two sides
// run in alternation and the medians of the pairs are printed, as in the other benchmarks.
// Every round checks that nothing was lost: each stored notice once, each request's row, the
// badge and the rows of the tab equal to the store's.
//
//   QT_QPA_PLATFORM=offscreen taskset -c 2,3 build-release/bench/chat/bench_notice_storm
#include "support/BenchSupport.h"
#include "support/SpinUntil.h"
#include "MessagesTab.h"
#include "support/LoopGap.h"

#include "chat/ConversationListViewController.h"
#include "chat/ProcessCustomMsgService.h"
#include "chat/message/CustomMessages.h"
#include "devserver/ChatRelay.h"
#include "devserver/ChatServiceRoutes.h"
#include "devserver/DemoNotices.h"
#include "devserver/DevServer.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "platform/im/IMKit.h"
#include "platform/im/IMTransport.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIWindow.h"
#include "session/db/IMRequestService.h"
#include "session/service/WholeUserInfoService.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QJsonDocument>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

using ChatTestWorld::MessagesTab;

namespace {

using BenchSupport::median;
using BenchSupport::spinUntil;

const int kNotices = BenchSupport::sized(10000, 300);
constexpr qint64 kMe = 10001;

IMLoopbackTransport* g_transport = nullptr;
std::atomic<int> g_applied{0};
std::atomic<qint64> g_lastAppliedNs{0};
QElapsedTimer g_clock;
int g_round = 0;

struct Storm {
    QList<QJsonObject> frames;
    QList<qint64> friendRequests;   // request ids that must have a row afterwards
    QList<qint64> joinRequests;
    int persisted = 0;              // notices the store keeps
    int unread = 0;                 // ... of which count as unread (the badge: all are private or group)
    int conversations = 0;          // distinct conversations of the kept notices
};

QByteArray bodyBytes(const QJsonValue& content)
{
    if (content.isObject()) return QJsonDocument(content.toObject()).toJson(QJsonDocument::Compact);
    return content.toString().toUtf8();
}

// The frames of one storm, as the relay would send them; request ids unique to the round.
Storm makeStorm(int round)
{
    Storm storm;
    const QStringList names = DemoNotices::objectNames() + DemoNotices::variantNames();
    for (int i = 0; i < kNotices; ++i) {
        std::optional<ChatNotice> notice = DemoNotices::notice(names.at(i % names.size()), kMe);
        if (!notice) continue;
        if (notice->content.isObject()) {
            QJsonObject body = notice->content.toObject();
            const qint64 reqId = qint64(round) * 1000000 + 100000 + i;
            if (notice->objectName == QLatin1String("QV:AddFriendRequestMsg") && body.contains("reqId")) {
                body.insert("reqId", reqId);
                storm.friendRequests << reqId;
            } else if (notice->objectName == QLatin1String("QV:JoinGroupRequestMsg") && body.contains("reqId")) {
                body.insert("reqId", reqId);
                storm.joinRequests << reqId;
            }
            notice->content = body;
        }
        const QString sender = notice->senderId.isEmpty() ? ChatRelay::defaultSystemSender(notice->objectName) : notice->senderId;
        const QString target = notice->conversationType == 3 ? notice->targetId : sender;
        storm.frames << QJsonObject{{"type", "message"},
                                    {"messageUId", QStringLiteral("storm%1-%2").arg(round).arg(i)},
                                    {"conversationType", notice->conversationType},
                                    {"targetId", target},
                                    {"senderUserId", sender},
                                    {"objectName", notice->objectName},
                                    {"content", QString::fromLatin1(bodyBytes(notice->content).toBase64())},
                                    {"sentTime", double(1765000000000LL + i)},
                                    {"left", kNotices - 1 - i}};
    }
    QSet<QString> conversations;
    for (const QJsonObject& frame : std::as_const(storm.frames)) {
        const QString name = frame.value("objectName").toString();
        const int flag = IMContentRegistry::getInstance().persistentFlag(name);
        if (flag < 0 || !(flag & IMMessagePersistentPersisted)) continue;
        ++storm.persisted;
        storm.unread += flag == IMMessagePersistentCounted;
        conversations << frame.value("conversationType").toVariant().toString() + "/" + frame.value("targetId").toString();
    }
    storm.conversations = int(conversations.size());
    return storm;
}

// The baseline: the frames read as the kit reads them and the bodies decoded into their types,
// counted; nothing stored, nothing shown.
int parseAndCount(const QList<QJsonObject>& frames)
{
    int persisted = 0;
    for (const QJsonObject& frame : frames) {
        IMMessage m;
        m.messageUId = frame.value(QLatin1String("messageUId")).toString();
        m.conversationType = frame.value(QLatin1String("conversationType")).toInt();
        m.targetId = frame.value(QLatin1String("targetId")).toVariant().toString();
        m.senderUserId = frame.value(QLatin1String("senderUserId")).toVariant().toString();
        m.objectName = frame.value(QLatin1String("objectName")).toString();
        m.sentTime = frame.value(QLatin1String("sentTime")).toInteger();
        const QByteArray body = QByteArray::fromBase64(frame.value(QLatin1String("content")).toString().toLatin1());
        m.content = IMContentRegistry::getInstance().decode(m.objectName, body);
        if (m.content && (m.content->messagePersistent() & IMMessagePersistentPersisted)) ++persisted;
    }
    return persisted;
}


struct RoundResult {
    double appliedMs = 0;    // first frame sent to the last notice applied
    double settledMs = 0;    // ... to the tab's badge and list right
    double gapMs = 0;        // longest GUI event-loop gap
    QString error;
};

// The tab shows the store: the badge its unread count and the rows its conversations (the
// store is read only once the cheap signs say the tab has caught up).
bool tabIsRight(MessagesTab& tab, const Storm& storm)
{
    if (tab.list->isRefreshing() || tab.nav->tabBarItem()->badgeValue() != QString::number(storm.unread) ||
        tab.list->conversationListDataSource().size() != storm.conversations)
        return false;
    IMClient& client = IMKit::getInstance().client();
    if (client.getUnreadCount({IMConversationTypePrivate, IMConversationTypeGroup, IMConversationTypeSystem}) != storm.unread)
        return false;
    const QList<IMConversation> stored = client.getConversationList(tab.list->displayConversationTypeArray());
    const QList<IMConversationModel>& shown = tab.list->conversationListDataSource();
    if (stored.size() != shown.size()) return false;
    for (int i = 0; i < stored.size(); ++i) {
        if (stored[i].targetId != shown[i].targetId || stored[i].latestMessage.messageId != shown[i].lastestMessageId ||
            stored[i].unreadMessageCount != shown[i].unreadMessageCount)
            return false;
    }
    return tab.list->conversationListTableView()->numberOfRowsInSection(0) == shown.size();
}

RoundResult stormRound(LoopGapProbe& probe)
{
    RoundResult result;
    const int round = ++g_round;
    const Storm storm = makeStorm(round);
    IMClient& client = IMKit::getInstance().client();
    // A fresh store each round: the storm arrives at a phone that held none of these. The
    // rounds' stores go with the folder when the run ends.
    static QTemporaryDir stores(QDir::temp().filePath(QStringLiteral("bench-notice-storm-XXXXXX")));
    const QString path = stores.filePath(QStringLiteral("round-%1.sqlite").arg(round));
    if (!client.messageStore().open(path)) {
        result.error = "cannot open the store";
        return result;
    }
    MessagesTab tab;
    if (!spinUntil([&] { return !tab.list->isRefreshing() && tab.list->conversationListDataSource().isEmpty(); })) {
        result.error = "the tab did not load";
        return result;
    }
    g_applied = 0;
    probe.start();
    g_clock.start();
    QThread* relay = QThread::create([&storm] {
        for (const QJsonObject& frame : storm.frames) g_transport->deliver(frame);
    });
    relay->start();
    const bool applied = spinUntil([&] { return g_applied.load() >= storm.frames.size(); }, 900000);
    const bool settled = applied && spinUntil([&] { return tabIsRight(tab, storm); });
    result.settledMs = g_clock.nsecsElapsed() / 1e6;
    probe.stop();
    relay->wait();
    delete relay;
    result.appliedMs = g_lastAppliedNs.load() / 1e6;
    result.gapMs = probe.longestNs() / 1e6;
    if (!applied) {
        result.error = QStringLiteral("only %1 of %2 notices applied").arg(g_applied.load()).arg(storm.frames.size());
        return result;
    }
    if (!settled) {
        result.error = "the tab's badge or list is wrong";
        return result;
    }
    // Nothing lost: every persisted notice stored once, every request's row written.
    int stored = 0;
    for (const IMConversation& c : client.getConversationList({})) stored += client.getMessageCount(c.conversationType, c.targetId);
    if (stored != storm.persisted || parseAndCount(storm.frames) != storm.persisted) {
        result.error = QStringLiteral("%1 notices stored, %2 expected").arg(stored).arg(storm.persisted);
        return result;
    }
    for (qint64 id : storm.friendRequests) {
        if (!IMRequestService::getInstance().getAddFriendReqPOById(id)) {
            result.error = QStringLiteral("friend request %1 has no row").arg(id);
            return result;
        }
    }
    for (qint64 id : storm.joinRequests) {
        if (!IMRequestService::getInstance().getJoinGroupReqPOById(id)) {
            result.error = QStringLiteral("join request %1 has no row").arg(id);
            return result;
        }
    }
    return result;
}

LoopGapProbe* g_probe = nullptr;

// What the app's delegate does with a received message, and the names that title the rows.
class AppReceiver : public IMReceiveMessageDelegate, public IMUserInfoDataSource, public IMGroupInfoDataSource {
public:
    void onReceived(const IMMessage& message, int) override { ProcessCustomMsgService::getInstance().processMsg(message); }
    void getUserInfoWithUserId(const QString& userId, IMUserInfoCompletion completion) override
    {
        completion(IMUserInfo{userId, QStringLiteral("系统通知%1").arg(userId), QString()});
    }
    void getGroupInfoWithGroupId(const QString& groupId, IMGroupInfoCompletion completion) override
    {
        completion(IMGroupInfo{groupId, QStringLiteral("群组%1").arg(groupId), QString()});
    }
};
double g_worstGapMs = 0;

void BM_ParseAndCount(benchmark::State& state)
{
    const Storm storm = makeStorm(0);
    for (auto _ : state) benchmark::DoNotOptimize(parseAndCount(storm.frames));
    state.counters["notices_per_s"] = benchmark::Counter(double(state.iterations()) * storm.frames.size(), benchmark::Counter::kIsRate);
}

void BM_NoticeStorm(benchmark::State& state)
{
    double applied = 0;
    for (auto _ : state) {
        const RoundResult r = stormRound(*g_probe);
        if (!r.error.isEmpty()) {
            state.SkipWithError(qPrintable(r.error));
            return;
        }
        state.SetIterationTime(r.appliedMs / 1e3);
        applied += r.appliedMs;
        g_worstGapMs = std::max(g_worstGapMs, r.gapMs);
    }
    state.counters["notices_per_s"] = double(state.iterations()) * kNotices / (applied / 1e3);
}

BENCHMARK(BM_ParseAndCount)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NoticeStorm)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    BenchSupport::keepFreedMemory();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    BenchSupport::useOwnDataFolders(QStringLiteral("bench-notice-storm"));
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    UIAnimation::setEnabled(false);
    AppReceiver receiver;
    registerCustomMessageTypes();
    IMKit& kit = IMKit::getInstance();
    kit.setReceiveMessageDelegate(&receiver);
    kit.setUserInfoDataSource(&receiver);
    kit.setGroupInfoDataSource(&receiver);
    kit.setShowUnknownMessage(true);
    kit.setShowUnknownMessageNotification(true);
    std::atomic<int> localNotifications{0};
    kit.client().setLocalNotificationHandler([&](const IMLocalNotification&) { ++localNotifications; });

    // The server (user lookups that title the rows, the chat world) on a thread of its own, as
    // another machine would be.
    QThread serverThread;
    serverThread.start();
    QObject serverContext;
    serverContext.moveToThread(&serverThread);
    std::unique_ptr<DevServer> server;
    std::unique_ptr<ChatRelay> relay;
    QString token;
    QMetaObject::invokeMethod(&serverContext, [&] {
        relay = std::make_unique<ChatRelay>();
        server = std::make_unique<DevServer>();
        server->setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        server->addUser({kMe, 1001, QStringLiteral("2023010101"), {}, QStringLiteral("123456"), 1});
        ChatServiceRoutes::install(*server, relay.get());
        if (relay->listen() != 0 && server->listen() != 0) token = server->openSession(kMe);
    }, Qt::BlockingQueuedConnection);
    if (token.isEmpty()) {
        std::fprintf(stderr, "cannot listen\n");
        return 1;
    }
    AppConfig::instance().setBaseUrl(server->baseUrl());
    NSUserDefaultUtil::storeOSKToken(token);
    WholeUserInfoService::getInstance().setCurUserId(kMe);
    AppSessionValues::getInstance().setCurUserId(kMe);

    // The kit announces a received message after its receiver (the app's) has applied it.
    NotificationCenter::defaultCenter().addObserver(&app, kIMDispatchMessageNotification, [](const Notification&) {
        g_lastAppliedNs = g_clock.nsecsElapsed();
        ++g_applied;
    });

    IMClient& client = IMKit::getInstance().client();
    auto transport = std::make_unique<IMLoopbackTransport>();
    g_transport = transport.get();
    g_transport->acceptTokens({{QStringLiteral("storm-token"), QString::number(kMe)}});
    client.setTransport(std::move(transport));
    std::atomic<int> connected{0};
    client.connectWithToken(QStringLiteral("storm-token"), [&](const QString&) { connected = 1; }, [&] { connected = 2; },
                            [&](int) { connected = 3; });
    if (!spinUntil([&] { return connected.load() != 0; }, 20000) || connected != 1) {
        std::fprintf(stderr, "the kit did not connect\n");
        return 1;
    }
    LoopGapProbe probe;
    g_probe = &probe;

    benchmark::Initialize(&argc, argv);
    BenchSupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Side by side, in alternation.
    const int rounds = qEnvironmentVariableIntValue("STORM_ROUNDS") > 0 ? qEnvironmentVariableIntValue("STORM_ROUNDS") : BenchSupport::sized(5, 1);   // STORM_ROUNDS=n for more
    std::vector<double> ratios, applied, settled, gaps, parsed;
    const Storm sample = makeStorm(0);
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(parseAndCount(sample.frames));
        const double parse = t.nsecsElapsed() / 1e6;
        const RoundResult storm = stormRound(probe);
        if (!storm.error.isEmpty()) {
            std::fprintf(stderr, "round %d: %s\n", r, qPrintable(storm.error));
            return 1;
        }
        parsed.push_back(parse);
        applied.push_back(storm.appliedMs);
        settled.push_back(storm.settledMs);
        gaps.push_back(storm.gapMs);
        ratios.push_back(storm.appliedMs / parse);
    }
    const double appliedMs = median(applied);
    std::printf("paired rounds (%d, alternating), medians: %d notices applied in %.0f ms (%.0f per second), tab right "
                "after %.0f ms; parsed and counted in %.1f ms; storm / parse ratio %.1f\n",
                rounds, kNotices, appliedMs, kNotices / (appliedMs / 1e3), median(settled), median(parsed), median(ratios));
    std::printf("longest GUI event-loop gap during a storm: median %.1f ms, worst %.1f ms (1-ms probe, wall clock)\n",
                median(gaps), *std::max_element(gaps.begin(), gaps.end()));
    benchmark::Shutdown();
    client.disconnect();
    QMetaObject::invokeMethod(&serverContext, [&] { server.reset(); relay.reset(); }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    return 0;
}
