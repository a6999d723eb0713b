// What the activity tables add to the one pager (whose rules its own suite tests): pages of ten
// that end with a short page, the empty alert of the lists' tabs and of the history, the table's
// hooks and the end of every first load. Driven by scripts of user actions and server replies.
#include "support/PagerScript.h"
#include "support/TestSupport.h"
#include "activity/ActivityPager.h"

#include <QPointer>

namespace {
struct Harness {
    PagerScript<RowsDetail> server{[](int page, int i) {
        RowsDetail r;
        r.activityId = page * 100 + i;
        return r;
    }};
    int reloads = 0, endRefreshing = 0, endLoadingMore = 0;
    QStringList alerts;
    QList<bool> firstEnds;
    QPointer<ActivityPager> pager;

    explicit Harness(bool alertOnRefresh, bool canSend = true)
    {
        server.sendable = canSend;
        ActivityPager::Rules rules;
        rules.emptyText = QStringLiteral("还没有数据可以查询");
        rules.emptyAlertOnRefresh = alertOnRefresh;
        ActivityPager::Hooks hooks;
        hooks.reload = [this] { ++reloads; };
        hooks.endRefreshing = [this] { ++endRefreshing; };
        hooks.endLoadingMore = [this] { ++endLoadingMore; };
        hooks.emptyAlert = [this](const QString& t) { alerts << t; };
        hooks.firstLoadEnded = [this](bool ok, qint64, const QString&) { firstEnds << ok; };
        pager = new ActivityPager(server.fetch(), rules, hooks);
    }
    ~Harness() { delete pager; }

    void run(const QString& script) { server.run(pager, script); }
};
} // namespace

class TstActivityPager : public QObject {
    Q_OBJECT
private slots:
    void sequences_data()
    {
        QTest::addColumn<bool>("alertOnRefresh");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("sent");      // pages asked, in order
        QTest::addColumn<bool>("hasMore");
        QTest::addColumn<int>("alerts");

        QTest::newRow("ten rows keep paging; an empty page 2 ends it")
            << false << "F a10 M a0 M" << "1,2" << false << 0;
        QTest::newRow("nine rows end paging at once") << false << "F a9 M M" << "1" << false << 0;
        QTest::newRow("an empty first load alerts") << false << "F a0" << "1" << false << 1;
        QTest::newRow("an empty refresh alerts where asked") << true << "F a10 R a0" << "1,1" << false << 1;
        QTest::newRow("an empty refresh is quiet elsewhere") << false << "F a10 R a0" << "1,1" << false << 0;
        QTest::newRow("every first load alerts when empty") << false << "F a0 F a0" << "1,1" << false << 2;
        QTest::newRow("an empty load-more page is quiet") << true << "F a10 M a0" << "1,2" << false << 0;
    }
    void sequences()
    {
        QFETCH(bool, alertOnRefresh);
        QFETCH(QString, script);
        QFETCH(QString, sent);
        QFETCH(bool, hasMore);
        QFETCH(int, alerts);
        Harness h(alertOnRefresh);
        h.run(script);
        QCOMPARE(h.server.sentPages(), sent);
        QCOMPARE(h.pager->hasMore(), hasMore);
        QCOMPARE(h.alerts.size(), alerts);
        for (const QString& a : h.alerts) QCOMPARE(a, QStringLiteral("还没有数据可以查询"));
    }

    // Every control the screen started is ended, and every first load ends once (the overlay
    // goes), also when its reply is dropped or fails.
    void controlsEnd()
    {
        Harness h(false);
        h.run("F R b4 a10");
        QCOMPARE(h.firstEnds, QList<bool>({true}));
        h.run("M");   // nothing more: the control ends at once
        QCOMPARE(h.endLoadingMore, 1);
        h.run("F x");
        QCOMPARE(h.firstEnds, QList<bool>({true, false}));
        const int refreshEnds = h.endRefreshing;
        h.run("R y");
        QCOMPARE(h.endRefreshing, refreshEnds + 1);
        h.run("R b10 M");
        const int moreEnds = h.endLoadingMore;
        h.run("R");   // a page 1 replaces the load-more on its way: its control ends now
        QCOMPARE(h.endLoadingMore, moreEnds + 1);
        QCOMPARE(h.reloads, 2);
    }

    // Without the session values nothing is sent and nothing breaks.
    void nothingSentWithoutSession()
    {
        Harness h(true, false);
        h.run("F R M");
        QVERIFY(h.server.sent.isEmpty());
        QVERIFY(h.pager->rows().isEmpty());
        QCOMPARE(h.firstEnds, QList<bool>({false}));
        QCOMPARE(h.endRefreshing, 2);
        QCOMPARE(h.endLoadingMore, 1);
        QVERIFY(h.alerts.isEmpty());
    }
};

QTEST_MAIN(TstActivityPager)
#include "tst_activity_pager.moc"
