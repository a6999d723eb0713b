// The session's three resources load at once and give one result.
#include "support/TestSupport.h"
#include "login/LoadDataService.h"
#include "platform/dispatch/Dispatch.h"

#include <QAtomicInt>
#include <QThread>
#include <atomic>

namespace {

// A resource that answers on the global pool, as the real caches do.
class FakeResource : public ServiceProtocol {
public:
    // Read by the pool tasks while the test changes them: atomics.
    std::atomic<bool> loadOk = true;
    std::atomic<bool> clearOk = true;
    std::atomic<int> delayMs = 0;
    // The load counters rise when a request arrives, not when it is answered, so they count
    // requests even if the answer is a failure or still pending.
    QAtomicInt serverLoads, localLoads, clears;
    QAtomicInt answered;   // answers whose callback has returned

    void loadResFromServer(LoadSuccess success, LoadFailure failure) override
    {
        serverLoads.ref();
        answer(std::move(success), std::move(failure));
    }
    void loadResFromLocal(LoadSuccess success, LoadFailure failure) override
    {
        localLoads.ref();
        answer(std::move(success), std::move(failure));
    }
    bool clearLocalCache() override
    {
        // Counted before the result is known, so a refused clear still adds one.
        clears.ref();
        return clearOk;
    }

private:
    void answer(LoadSuccess success, LoadFailure failure)
    {
        // Both settings are copied when the request arrives. A test that changes them afterwards
        // does not affect an answer already under way.
        const bool ok = loadOk;
        const int delay = delayMs;
        // The task keeps its own copies of the callbacks but only a plain pointer to this object,
        // so the resource must outlive every pending answer.
        Dispatch::globalAsync([=, this] {
            if (delay > 0) QThread::msleep(delay);
            if (ok) success();
            else failure(500, QStringLiteral("服务端错误"));
            // Raised only after the callback has returned. A test that sees the new count can rely
            // on everything the callback did, including any result given from within it.
            answered.ref();
        });
    }
};

// What one load reported. The callbacks may run on different pool threads, so the mutex guards
// every field.
struct Outcome {
    QMutex mutex;
    QStringList progress;
    int successes = 0;
    int failures = 0;
    qint64 code = 0;
    QString message;
    // Takes the mutex itself, and QMutex is not recursive: calling this while already holding the
    // lock would deadlock.
    int calls() { QMutexLocker l(&mutex); return successes + failures; }
};

} // namespace

class TstLoadData : public QObject {
    Q_OBJECT
    FakeResource enums, provinces, chat;
    QAtomicInt commonClears;
    std::atomic<bool> commonClearOk = true;

    // True once each resource has answered `count` times: every result that those answers
    // could give has been given by then (the results come from within the answers).
    bool allAnswered(int count)
    {
        for (FakeResource* r : {&enums, &provinces, &chat})
            if (r->answered.loadAcquire() < count) return false;
        return true;
    }

    // Resets all fakes and counters and hands them to the shared service. Call it only when no
    // answer is pending, since a late one would raise `answered` after it was zeroed and end the
    // next wait too early.
    void install()
    {
        for (FakeResource* r : {&enums, &provinces, &chat}) {
            r->loadOk = true;
            r->clearOk = true;
            r->delayMs = 0;
            r->serverLoads = 0;
            r->localLoads = 0;
            r->clears = 0;
            r->answered = 0;
        }
        commonClears = 0;
        commonClearOk = true;
        LoadDataService::getInstance().setResources({&enums, &provinces, &chat, [this] {
                                                         commonClears.ref();
                                                         // The explicit load() makes the lambda return a
                                                         // plain bool; returning the atomic itself would not
                                                         // compile, because it cannot be copied.
                                                         return commonClearOk.load();
                                                     }});
    }

    // Starts one load and returns its record, which may still be filling. Wait for the answers
    // before reading it.
    std::shared_ptr<Outcome> load(bool fromServer)
    {
        // Shared with the three callbacks, so the record stays alive for late answers even when a
        // failed check ends the test function early.
        auto out = std::make_shared<Outcome>();
        LoadDataService::getInstance().loadDataFromServer(
            fromServer,
            [out] { QMutexLocker l(&out->mutex); ++out->successes; },
            [out](const QString& t) { QMutexLocker l(&out->mutex); out->progress << t; },
            [out](qint64 code, const QString& msg) {
                QMutexLocker l(&out->mutex);
                ++out->failures;
                out->code = code;
                out->message = msg;
            });
        return out;
    }

private slots:
    // Qt Test runs this before each test function and each data row, so delays and refusals set by
    // one row don't leak into the next.
    void init() { install(); }

    void outcome_data()
    {
        QTest::addColumn<bool>("fromServer");
        QTest::addColumn<bool>("enumsOk");
        QTest::addColumn<bool>("provincesOk");
        QTest::addColumn<bool>("chatOk");
        QTest::addColumn<QString>("failure");   // empty: success
        QTest::addColumn<QStringList>("progress");
        const QString e = QStringLiteral("枚举资源加载成功"), p = QStringLiteral("省市资源加载成功"),
                      c = QStringLiteral("即时通讯资源加载成功");
        QTest::newRow("all three load") << true << true << true << true << QString() << QStringList{e, p, c};
        QTest::newRow("all three restore") << false << true << true << true << QString() << QStringList{e, p, c};
        QTest::newRow("chat fails") << true << true << true << false << QStringLiteral("加载即时通讯资源失败")
                                    << QStringList{e, p};
        // Two resources fail but one message is expected: the first failure in the order enums,
        // provinces, chat.
        QTest::newRow("only enums load") << true << true << false << false << QStringLiteral("加载省市资源失败")
                                         << QStringList{e};
        // The enums answer last here, after 30 ms, yet their failure is the one reported. The
        // choice follows the fixed order, not the time of the answer.
        QTest::newRow("all fail") << true << false << false << false << QStringLiteral("加载枚举资源失败")
                                  << QStringList{};
        QTest::newRow("enums fail, rest load") << false << false << true << true << QStringLiteral("加载枚举资源失败")
                                               << QStringList{p, c};
    }
    void outcome()
    {
        QFETCH(bool, fromServer);
        QFETCH(bool, enumsOk);
        QFETCH(bool, provincesOk);
        QFETCH(bool, chatOk);
        QFETCH(QString, failure);
        QFETCH(QStringList, progress);
        enums.loadOk = enumsOk;
        provinces.loadOk = provincesOk;
        chat.loadOk = chatOk;
        // Different answer times, so the order of completion is not the order of start.
        enums.delayMs = 30;
        chat.delayMs = 10;

        auto out = load(fromServer);
        // Waits for all answers rather than for the first result, so a wrong second result would
        // be counted too.
        QVERIFY(TestSupport::waitFor([&] { return allAnswered(1); }));
        QMutexLocker l(&out->mutex);
        if (failure.isEmpty()) {
            QCOMPARE(out->successes, 1);
            QCOMPARE(out->failures, 0);
        } else {
            QCOMPARE(out->successes, 0);
            QCOMPARE(out->failures, 1);
            // The fake fails with 500, but the caller must get -1 and the service's own message.
            QCOMPARE(out->code, qint64(-1));
            QCOMPARE(out->message, failure);
        }
        // Progress arrives in order of completion, so both lists are sorted and only their content
        // is compared.
        QStringList got = out->progress, want = progress;
        got.sort();
        want.sort();
        QCOMPARE(got, want);
    }

    void serverLoadWipesFirstAndLocalNever()
    {
        auto out = load(true);
        QVERIFY(TestSupport::waitFor([&] { return allAnswered(1); }));
        QCOMPARE(out->calls(), 1);
        // Wiped once by the clean-up, once more right before each server request.
        for (FakeResource* r : {&enums, &provinces, &chat}) {
            QCOMPARE(r->clears.loadAcquire(), 2);
            QCOMPARE(r->serverLoads.loadAcquire(), 1);
        }
        QCOMPARE(commonClears.loadAcquire(), 1);

        // Zeroes the counters so the second half checks the local load alone. All three answers
        // are in by now, so the reset is safe from stragglers.
        install();
        out = load(false);
        QVERIFY(TestSupport::waitFor([&] { return allAnswered(1); }));
        QCOMPARE(out->calls(), 1);
        for (FakeResource* r : {&enums, &provinces, &chat}) {
            QCOMPARE(r->clears.loadAcquire(), 0);
            QCOMPARE(r->localLoads.loadAcquire(), 1);
            QCOMPARE(r->serverLoads.loadAcquire(), 0);
        }
        QCOMPARE(commonClears.loadAcquire(), 0);
    }

    void uncleanableCopyIsAFailedLoadWithoutRequest()
    {
        provinces.clearOk = false;
        auto out = load(true);
        // The two others answer; the provinces never ask.
        QVERIFY(TestSupport::waitFor([&] { return enums.answered.loadAcquire() == 1 && chat.answered.loadAcquire() == 1; }));
        QCOMPARE(out->calls(), 1);
        QCOMPARE(provinces.serverLoads.loadAcquire(), 0);
        QCOMPARE(enums.serverLoads.loadAcquire(), 1);
        QMutexLocker l(&out->mutex);
        QCOMPARE(out->message, QStringLiteral("加载省市资源失败"));
    }

    void cleanCacheStopsAtFirstRefusal()
    {
        provinces.clearOk = false;
        QVERIFY(!DataCleanService::cleanCache());
        // The enums are wiped, the provinces refuse, and neither chat nor the common clean-up is
        // reached.
        QCOMPARE(enums.clears.loadAcquire(), 1);
        QCOMPARE(chat.clears.loadAcquire(), 0);
        QCOMPARE(commonClears.loadAcquire(), 0);

        install();
        // With all three resources willing, a refusal by the common clean-up alone must still make
        // the whole call fail.
        commonClearOk = false;
        QVERIFY(!DataCleanService::cleanCache());
        install();
        QVERIFY(DataCleanService::cleanCache());
    }

    // Loads ending at the same moment on different threads still give exactly one result.
    void simultaneousAnswersGiveOneResult()
    {
        QList<std::shared_ptr<Outcome>> runs;
        for (int i = 0; i < 200; ++i) {
            // Alternates the chat setting between loads, so that both success and failure compete
            // to be the single result.
            chat.loadOk = (i % 2 == 0);
            runs << load(false);
        }
        // The counts add up across runs: one answer per resource and run makes 200 each.
        QVERIFY(TestSupport::waitFor([&] { return allAnswered(200); }, 10000));
        for (auto& r : runs) {
            // Successes and failures are summed, so 0 shows a lost result and 2 a doubled one,
            // whichever kind it was.
            QCOMPARE(r->calls(), 1);
        }
    }
};

SA_TEST_MAIN(TstLoadData)
#include "tst_load_data.moc"
