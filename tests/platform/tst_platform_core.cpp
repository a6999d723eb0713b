/*
 * Runs the platform layer's background work, notifications, stored files and clock against real
 * threads, timers and files, and checks what callers can rely on. Most asynchronous cases follow
 * one path: a lambda goes to the pool or the GUI thread, writes its result into a local of the
 * test, and the test waits on that local with a bounded wait. Since the lambdas capture those
 * locals by reference, work still running has to end before its case returns. The notification
 * center, defaults, keychain, clock and thread pool are shared by the whole process, so what one
 * case leaves in them is there for the next.
 */
#include "support/TestSupport.h"
#include "platform/device/Device.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/store/AppPaths.h"
#include "platform/store/KeyedArchiver.h"
#include "platform/store/Keychain.h"
#include "platform/store/UserDefaults.h"
#include "platform/time/PlatformClock.h"
#include "platform/time/PlatformDayChange.h"

#include <QCborMap>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <memory>
#include <numeric>
#include <vector>

// Qt Test runs each private slot as a case, in declaration order, and a slot ending in _data
// supplies the rows for its namesake. There is no init or cleanup slot here, so a case that
// changes the pool's thread count or the clock puts it back itself.
class TstPlatformCore : public QObject {
    Q_OBJECT
private slots:
    // Quitting waits for the pool: a log-in still loading there must not reach the singletons
    // the application's end deletes. Work still running ends before the call returns; the
    // bound holds for work that never ends.
    void finishingWaitsForThePool()
    {
        std::atomic<bool> done{false};
        std::atomic<bool> started{false};
        // The test goes on only once started is set, so the finishing call meets work that is
        // really running, not work still in the queue. The 300 ms sleep makes a call that returned
        // early find done still false.
        Dispatch::globalAsync([&] {
            started = true;
            QThread::msleep(300);
            done = true;
        });
        while (!started) QThread::yieldCurrentThread();
        Dispatch::finishBackgroundWork();
        QVERIFY(done);

        std::atomic<bool> release{false};
        // This task ends only when release is set, so the call with a 200 ms bound has to give up
        // on it. The 2000 ms limit leaves room for a slow machine.
        Dispatch::globalAsync([&] { while (!release) QThread::msleep(5); });
        QElapsedTimer t;
        t.start();
        Dispatch::finishBackgroundWork(200);
        QVERIFY(t.elapsed() < 2000);
        release = true;
        // The task still reads release, a local of this function, so it has to be over before the
        // function returns.
        Dispatch::finishBackgroundWork();
    }

    void dispatchRunsOnTheRightThreads()
    {
        QThread* mainThread = QThread::currentThread();
        QThread* seenMain = nullptr;
        QThread* seenPool = nullptr;
        Dispatch::globalAsync([&] {
            seenPool = QThread::currentThread();
            // Posted from the pool, this runs only when the GUI thread handles events. That thread
            // is the one waiting below, so the wait has to keep the event loop turning.
            Dispatch::mainAsync([&] { seenMain = QThread::currentThread(); });
        });
        QVERIFY(TestSupport::waitFor([&] { return seenMain != nullptr; }));
        QVERIFY(seenPool != mainThread);
        QCOMPARE(seenMain, mainThread);
    }

    // Work handed over in turns runs in order on the GUI thread, and a long queue of it leaves
    // the event loop its turns (a timer fires before the queue is through).
    void workInTurnsKeepsOrderAndLetsTheLoopTurn()
    {
        constexpr int kItems = 60;
        QList<int> ran;
        int ticksBeforeLast = -1;
        int ticks = 0;
        bool allOnMain = true;
        QTimer timer;
        timer.setInterval(1);
        connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
        timer.start();
        QThread* worker = QThread::create([&] {
            for (int i = 0; i < kItems; ++i) {
                // The counter i is captured by value because the loop moves on, and may be over,
                // before the item runs; the rest is shared by reference.
                Dispatch::mainInTurns([&, i] {
                    allOnMain = allOnMain && Dispatch::isMainThread();
                    // Ticks from before the first item say nothing about the queue, so counting
                    // restarts here.
                    if (ran.isEmpty()) {
                        ticks = 0;
                    }
                    ran << i;
                    QElapsedTimer busy;
                    busy.start();
                    // Holds the GUI thread for 1 ms (1,000,000 ns) without returning to the event
                    // loop. The 60 items thus take at least 60 ms, and the 1 ms timer can fire
                    // only if the loop gets a turn between them.
                    while (busy.nsecsElapsed() < 1'000'000) {
                    }
                    if (i == kItems - 1) {
                        ticksBeforeLast = ticks;
                    }
                });
            }
        });
        worker->start();
        QVERIFY(TestSupport::waitFor([&] { return ran.size() == kItems; }));
        // The thread must have finished before it is deleted, as destroying a running QThread
        // aborts the program.
        worker->wait();
        delete worker;
        QVERIFY(allOnMain);
        QList<int> expected(kItems);
        std::iota(expected.begin(), expected.end(), 0);
        QCOMPARE(ran, expected);
        QVERIFY2(ticksBeforeLast >= 1, qPrintable(QString::number(ticksBeforeLast)));
    }

    void mainAfterWaitsItsDelay()
    {
        QElapsedTimer t;
        t.start();
        // Starts at -1 so that any elapsed time, even 0, counts as fired.
        qint64 firedAt = -1;
        Dispatch::mainAfter(150, [&] { firedAt = t.elapsed(); });
        QVERIFY(TestSupport::waitFor([&] { return firedAt >= 0; }));
        // The 10 ms of slack allows for early timers: Qt's coarse timers may fire up to 5% early,
        // which is 7.5 ms for a delay of 150.
        QVERIFY2(firedAt >= 140, qPrintable(QString::number(firedAt)));
    }

    void groupNotifiesOnceAfterAllTasks()
    {
        DispatchGroup group;
        std::atomic<int> done{0};
        int notified = 0;
        for (int i = 0; i < 3; ++i) {
            group.async([&] { QThread::msleep(30); ++done; });
        }
        // Holds the group open by hand, with leave() as its counterpart. The three 30 ms tasks are
        // normally over within the 100 ms wait, so this entry alone keeps the notification back.
        group.enter();
        group.notify([&] { ++notified; QCOMPARE(done.load(), 3); });
        QTest::qWait(100);
        QCOMPARE(notified, 0); // one task still entered
        group.leave();
        QVERIFY(TestSupport::waitFor([&] { return notified == 1; }));
        // Leaves time for a wrong second notification to show up.
        QTest::qWait(50);
        QCOMPARE(notified, 1);
    }

    // Ordered pieces: each runs once, the consumer gets them in order with their outcomes,
    // and it never waits on a pool that cannot run them (here: one thread, kept busy).
    void orderedPiecesRunOnceAndNeverWaitOnABusyPool_data()
    {
        QTest::addColumn<bool>("poolBusy");
        QTest::addColumn<int>("helpers");
        QTest::newRow("helpers run beside the consumer") << false << 3;
        QTest::newRow("no helper") << false << 0;
        QTest::newRow("the pool's only thread is busy") << true << 2;
    }
    void orderedPiecesRunOnceAndNeverWaitOnABusyPool()
    {
        QFETCH(bool, poolBusy);
        QFETCH(int, helpers);
        QThreadPool* pool = QThreadPool::globalInstance();
        // The global pool outlives this case, so its thread count is kept here and restored at the
        // end.
        const int threads = pool->maxThreadCount();
        std::atomic<bool> release{false};
        if (poolBusy) {
            pool->setMaxThreadCount(1);
            pool->start([&] {
                while (!release.load()) QThread::msleep(1);
            });
        }
        constexpr int kCount = 200;
        // Counts the runs per piece. The vector is built at its full size because atomics can be
        // neither copied nor moved, which growing it would require.
        std::vector<std::atomic<int>> runs(kCount);
        {
            // The inner scope destroys the pieces while the busy row still holds the pool's only
            // thread, so the destructor, like waitFor, must return without help from the pool.
            DispatchOrderedPieces pieces(
                kCount,
                [&](int i) {
                    ++runs[size_t(i)];
                    return i % 50 != 7;   // 7, 57, 107 and 157 fail
                },
                helpers);
            for (int i = 0; i < kCount; ++i) {
                // The outcome is the piece's own return value: piece 7 gives false because 7 % 50
                // is 7, piece 8 gives true. A failed piece does not stop those after it.
                QCOMPARE(pieces.waitFor(i), i % 50 != 7);
                QCOMPARE(runs[size_t(i)].load(), 1);
            }
            // The valid indexes are 0 to 199, so 200 is one past the end and reads as a failure.
            QVERIFY(!pieces.waitFor(kCount));
        }
        release = true;
        // Helpers that were queued behind the busy task may start only now, after the pieces are
        // gone. Waiting for them lets the last loop prove that they ran nothing a second time, and
        // keeps runs alive while they could use it.
        pool->waitForDone();
        pool->setMaxThreadCount(threads);
        for (int i = 0; i < kCount; ++i) QCOMPARE(runs[size_t(i)].load(), 1);
    }

    void orderedPiecesStopWhenCancelled()
    {
        std::atomic<int> ran{0};
        // Held by pointer so that the case can choose when it is destroyed. With 1000 pieces of at
        // least 200 µs each, shared by the consumer and two helpers, plenty are left when the
        // cancel comes right after piece 3.
        auto pieces = std::make_unique<DispatchOrderedPieces>(
            1000, [&](int) { ++ran; QThread::usleep(200); return true; }, 2);
        QVERIFY(pieces->waitFor(3));
        pieces->cancel();
        QVERIFY(!pieces->waitFor(999));
        pieces.reset();   // helpers still inside a piece finish it and stop
        QThreadPool::globalInstance()->waitForDone();
        QVERIFY2(ran.load() < 1000, qPrintable(QString::number(ran.load())));
    }

    void notificationsReachObserversUntilTheyGo()
    {
        auto& center = NotificationCenter::defaultCenter();
        // On the heap, so that it can be deleted halfway: its deletion alone must end the n1
        // registration, without a call to removeObserver.
        auto* owner = new QObject;
        QStringList got;
        center.addObserver(owner, QStringLiteral("n1"), [&](const Notification& n) { got << n.object.toString(); });
        center.addObserver(owner, QStringLiteral("n2"), [&](const Notification& n) { got << QStringLiteral("two"); });
        center.postNotificationName(QStringLiteral("n1"), QStringLiteral("a"));
        center.postNotificationName(QStringLiteral("other"), QStringLiteral("b"));
        // Takes away only the n2 registration; n1 stays until the owner is deleted.
        center.removeObserver(owner, QStringLiteral("n2"));
        center.postNotificationName(QStringLiteral("n2"));
        QCOMPARE(got, QStringList{QStringLiteral("a")});
        delete owner;
        QCOMPARE(center.observerCount(QStringLiteral("n1")), 0);
        center.postNotificationName(QStringLiteral("n1"), QStringLiteral("c"));
        QCOMPARE(got.size(), 1);
    }

    void notificationsAreDeliveredOnThePostingThread()
    {
        QObject owner;
        QThread* seen = nullptr;
        // The handler runs on whichever thread posts, so an observer that touches widgets has to
        // move to the GUI thread itself.
        NotificationCenter::defaultCenter().addObserver(&owner, QStringLiteral("t"), [&](const Notification&) { seen = QThread::currentThread(); });
        QThread* poster = nullptr;
        Dispatch::globalAsync([&] { poster = QThread::currentThread(); NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("t")); });
        QVERIFY(TestSupport::waitFor([&] { return seen != nullptr; }));
        QCOMPARE(seen, poster);
    }

    void userDefaultsPersistInAnOwnerOnlyFile()
    {
        UserDefaults::standard().setObject(QStringLiteral("k"), QByteArray("\x01\x02", 2));
        UserDefaults::standard().setObject(QStringLiteral("flag"), false);
        // The reads below go through standard() again after this reset, so the values have to
        // outlast the instance that took the writes.
        UserDefaults::resetStandard();
        QCOMPARE(UserDefaults::standard().dataForKey(QStringLiteral("k")), QByteArray("\x01\x02", 2));
        QCOMPARE(UserDefaults::standard().objectForKey(QStringLiteral("flag")).toBool(), false);
        const auto perms = QFile::permissions(UserDefaults::standard().filePath());
        QVERIFY(!(perms & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther)));
    }

    void keychainKeepsOneItemPerQuery()
    {
        KeychainQuery q;
        q.service = q.account = QStringLiteral("com.example.deviceid");
        QVERIFY(Keychain::shared().add(q, "first"));
        QVERIFY(!Keychain::shared().add(q, "second")); // duplicates are refused
        QCOMPARE(*Keychain::shared().copyMatching(q), QByteArray("first"));
        QCOMPARE(Keychain::shared().remove(q), 1);
        QVERIFY(!Keychain::shared().copyMatching(q));
        // Puts an item back after the removal, so that the permissions are read from a file that
        // has just been written to.
        Keychain::shared().add(q, "again");
        const auto perms = QFile::permissions(Keychain::shared().filePath());
        QVERIFY(!(perms & (QFile::ReadGroup | QFile::ReadOther)));
    }

    void damagedFilesReadAsAbsent()
    {
        const QString path = AppPaths::documentPath(QStringLiteral("broken"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("this is not an archive");
        // Closing flushes the buffered bytes, so the reader meets the damaged content and not an
        // empty file.
        f.close();
        QVERIFY(!KeyedArchiver::unarchiveObjectWithFile(path));

        QFile k(Keychain::shared().filePath());
        QVERIFY(k.open(QIODevice::WriteOnly));
        k.write("\xff\xfe garbage");
        k.close();
        KeychainQuery q;
        q.service = q.account = QStringLiteral("x");
        QVERIFY(!Keychain::shared().copyMatching(q));
    }

    void archiveRoundTrip()
    {
        QCborMap m;
        // One non-ASCII text and one integer: the comparison below also fails if a value comes
        // back with another type, such as "7" for 7.
        m.insert(QStringLiteral("name"), QStringLiteral("张三"));
        m.insert(QStringLiteral("n"), 7);
        const QString path = AppPaths::documentPath(QStringLiteral("obj"));
        QVERIFY(KeyedArchiver::archiveRootObject(m, path));
        const auto back = KeyedArchiver::unarchiveObjectWithFile(path);
        QVERIFY(back);
        QCOMPARE(back->toMap(), m);
    }

    // The clock's day turning over is told once per new date, whether the clock is moved on
    // (a test, a demo start) or the wait for midnight ends; moves within the day tell nothing.
    void dayChangeIsToldOncePerNewDay()
    {
        const QDate day(2026, 12, 16);
        PlatformClock::setOverride(QDateTime(day, QTime(23, 59)));
        PlatformDayChange& watch = PlatformDayChange::shared();
        // The watch must have taken in the starting day before the spy is attached, or that first
        // change would be counted as well.
        QVERIFY(TestSupport::waitFor([&] { return watch.day() == day; }));
        QSignalSpy told(&watch, &PlatformDayChange::dayChanged);
        PlatformClock::advance(30 * 1000);   // 23:59:30
        QVERIFY(TestSupport::settle());
        QCOMPARE(told.size(), 0);
        PlatformClock::advance(60 * 1000);   // 00:00:30
        QVERIFY(TestSupport::waitFor([&] { return told.size() == 1; }));
        QCOMPARE(told.first().first().toDate(), day.addDays(1));
        // 08:00 and then 08:01 on the day already told, so the count stays at 1.
        PlatformClock::setOverride(QDateTime(day.addDays(1), QTime(8, 0)));
        PlatformClock::advance(60 * 1000);
        QVERIFY(TestSupport::settle());
        QCOMPARE(told.size(), 1);
        // A demo clock started just before midnight, running with real time: its new day, then
        // its midnight when the wait for it ends.
        PlatformClock::clearOverride();
        // Starts 300 ms before midnight on 18 December: the jump tells the 18th as the second
        // change, and midnight tells the 19th as the third.
        PlatformClock::runFrom(QDateTime(day.addDays(2), QTime(23, 59, 59, 700)));
        QVERIFY(TestSupport::waitFor([&] { return told.size() == 3; }, 5000));
        QCOMPARE(told.at(1).first().toDate(), day.addDays(2));
        QCOMPARE(told.at(2).first().toDate(), day.addDays(3));
        PlatformClock::runFrom({});
    }

    void vendorIdentifierIsMadeOnceAndKept()
    {
        const QString first = Device::identifierForVendor();
        // QUuid::fromString gives a null id for malformed text, so this checks the form of the
        // identifier as well as its presence.
        QVERIFY(!QUuid::fromString(first).isNull());
        QCOMPARE(Device::identifierForVendor(), first);
        QVERIFY(!Device::systemName().isEmpty());
    }
};

SA_TEST_MAIN(TstPlatformCore)
#include "tst_platform_core.moc"
