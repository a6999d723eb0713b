// The paging of the activity tables, driven by scripts of user actions and server replies
// against a scripted request: the pages asked for, the rows shown, the counter, the has-more
// flag, the empty alert and the end of the first load, for the rules of the lists' tabs and of
// the history. A reply is answered in any order, as replies arrive.
#include "support/TestSupport.h"
#include "activity/ActivityPager.h"

#include <QPointer>

namespace {
struct Harness {
    struct Pending {
        int page;
        ActivityPager::Ok ok;
        ActivityPager::Fail fail;
    };
    QList<int> sent;
    QList<Pending> pending;
    bool sendable = true;
    int reloads = 0, endRefreshing = 0, endLoadingMore = 0;
    QStringList alerts;
    QList<bool> firstEnds;
    QPointer<ActivityPager> pager;

    explicit Harness(bool alertOnRefresh, bool canSend = true)
    {
        sendable = canSend;
        ActivityPager::Rules rules;
        rules.emptyText = QStringLiteral("还没有数据可以查询");
        rules.emptyAlertOnRefresh = alertOnRefresh;
        ActivityPager::Hooks hooks;
        hooks.reload = [this] { ++reloads; };
        hooks.endRefreshing = [this] { ++endRefreshing; };
        hooks.endLoadingMore = [this] { ++endLoadingMore; };
        hooks.emptyAlert = [this](const QString& t) { alerts << t; };
        hooks.firstLoadEnded = [this](bool ok, qint64, const QString&) { firstEnds << ok; };
        pager = new ActivityPager(
            [this](int page, ActivityPager::Ok ok, ActivityPager::Fail fail) {
                if (!sendable) return false;
                sent << page;
                pending.append({page, ok, fail});
                return true;
            },
            rules, hooks);
    }
    ~Harness() { delete pager; }

    static ActivityPager::Rows rows(int page, int n)
    {
        ActivityPager::Rows out;
        for (int i = 0; i < n; ++i) {
            RowsDetail r;
            r.activityId = page * 100 + i;
            out << r;
        }
        return out;
    }
    // F first load, R refresh, M load more; aN / bN answer the oldest / newest request with N
    // rows; x / y fail the oldest / newest.
    void run(const QString& script)
    {
        for (const QString& step : script.split(' ', Qt::SkipEmptyParts)) {
            const QChar c = step.at(0);
            if (c == 'F') pager->firstLoad();
            else if (c == 'R') pager->refresh();
            else if (c == 'M') pager->loadMore();
            else {
                QVERIFY2(!pending.isEmpty(), qPrintable(step));
                const Pending p = (c == 'a' || c == 'x') ? pending.takeFirst() : pending.takeLast();
                if (c == 'a' || c == 'b') p.ok(rows(p.page, step.mid(1).toInt()));
                else p.fail(5000, QStringLiteral("网络异常，请稍后重试"));
            }
        }
    }
    // The rows shown, as runs of "page x count".
    QString shown() const
    {
        QStringList runs;
        int page = -1, count = 0;
        for (const RowsDetail& r : pager->rows()) {
            const int p = int(*r.activityId / 100);
            if (p != page && count) {
                runs << QStringLiteral("%1x%2").arg(page).arg(count);
                count = 0;
            }
            page = p;
            ++count;
        }
        if (count) runs << QStringLiteral("%1x%2").arg(page).arg(count);
        return runs.join(' ');
    }
};

QString pages(const QList<int>& list)
{
    QStringList out;
    for (int p : list) out << QString::number(p);
    return out.join(',');
}
} // namespace

class TstActivityPager : public QObject {
    Q_OBJECT
private slots:
    void sequences_data()
    {
        QTest::addColumn<bool>("alertOnRefresh");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("sent");      // pages asked, in order
        QTest::addColumn<QString>("shown");     // rows shown, by page
        QTest::addColumn<int>("pageNo");
        QTest::addColumn<bool>("hasMore");
        QTest::addColumn<int>("alerts");

        QTest::newRow("ten rows keep paging; an empty page 2 ends it")
            << false << "F a10 M a0 M" << "1,2" << "1x10" << 2 << false << 0;
        QTest::newRow("nine rows end paging at once") << false << "F a9 M M" << "1" << "1x9" << 1 << false << 0;
        QTest::newRow("an empty first load alerts") << false << "F a0" << "1" << "" << 1 << false << 1;
        QTest::newRow("an empty refresh alerts where asked") << true << "F a10 R a0" << "1,1" << "" << 1 << false << 1;
        QTest::newRow("an empty refresh is quiet elsewhere") << false << "F a10 R a0" << "1,1" << "" << 1 << false << 0;
        QTest::newRow("every first load alerts when empty") << false << "F a0 F a0" << "1,1" << "" << 1 << false << 2;
        QTest::newRow("a history of 25: three pages")
            << false << "F a10 M a10 M a5 M" << "1,2,3" << "1x10 2x10 3x5" << 3 << false << 0;
        QTest::newRow("a refresh after page 3 starts again")
            << false << "F a10 M a10 M a10 R a10 M" << "1,2,3,1,2" << "1x10" << 1 << true << 0;
        QTest::newRow("a failed load-more asks for the same page again")
            << false << "F a10 M a10 M a10 M x M" << "1,2,3,4,4" << "1x10 2x10 3x10" << 3 << true << 0;
        QTest::newRow("a failed first load leaves the tab as it was")
            << false << "F a10 M a10 F x M" << "1,2,1,3" << "1x10 2x10" << 2 << true << 0;
        QTest::newRow("a failed refresh leaves the tab as it was")
            << false << "F a10 R x M" << "1,1,2" << "1x10" << 1 << true << 0;
        QTest::newRow("a full refresh turns paging on again after a short page")
            << false << "F a3 M R a10 M" << "1,1,2" << "1x10" << 1 << true << 0;
        QTest::newRow("a full first load turns paging on again")
            << false << "F a3 F a10 M" << "1,1,2" << "1x10" << 1 << true << 0;
        QTest::newRow("no load-more while a page 1 is on its way") << false << "F M a10" << "1" << "1x10" << 1 << true << 0;
        QTest::newRow("a load-more that a refresh replaced is dropped")
            << false << "F a10 M R b10 a10" << "1,2,1" << "1x10" << 1 << true << 0;
        QTest::newRow("two page-1 requests: the later reply shows last")
            << false << "F R a10 a4" << "1,1" << "1x4" << 1 << false << 0;
        QTest::newRow("an older page 1 after a newer one is dropped")
            << false << "F R b4 a10" << "1,1" << "1x4" << 1 << false << 0;
        QTest::newRow("page 2 then page 3 append in order")
            << false << "F a10 M a10 M a10" << "1,2,3" << "1x10 2x10 3x10" << 3 << true << 0;
    }
    void sequences()
    {
        QFETCH(bool, alertOnRefresh);
        QFETCH(QString, script);
        QFETCH(QString, sent);
        QFETCH(QString, shown);
        QFETCH(int, pageNo);
        QFETCH(bool, hasMore);
        QFETCH(int, alerts);
        Harness h(alertOnRefresh);
        h.run(script);
        QCOMPARE(pages(h.sent), sent);
        QCOMPARE(h.shown(), shown);
        QCOMPARE(h.pager->pageNo(), pageNo);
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
        h.run("a10 b10");   // the dropped load-more changes nothing
        QCOMPARE(h.shown(), QStringLiteral("1x10"));
    }

    // Without the session values nothing is sent and nothing breaks.
    void nothingSentWithoutSession()
    {
        Harness h(true, false);
        h.run("F R M");
        QVERIFY(h.sent.isEmpty());
        QVERIFY(h.pager->rows().isEmpty());
        QCOMPARE(h.firstEnds, QList<bool>({false}));
        QCOMPARE(h.endRefreshing, 2);
        QCOMPARE(h.endLoadingMore, 1);
        QVERIFY(h.alerts.isEmpty());
    }

    // A reply after its screen (and so its pager) is gone is dropped.
    void lateReplyDropped()
    {
        Harness h(false);
        h.run("F");
        const Harness::Pending p = h.pending.takeFirst();
        delete h.pager;
        p.ok(Harness::rows(1, 10));
        p.fail(1, QString());
        QCOMPARE(h.reloads, 0);
        QVERIFY(h.firstEnds.isEmpty());
    }
};

QTEST_MAIN(TstActivityPager)
#include "tst_activity_pager.moc"
