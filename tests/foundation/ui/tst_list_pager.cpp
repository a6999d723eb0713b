// The one pager of every paged list, driven by scripts of user actions and server replies
// answered in any order, as replies arrive: the pages asked for, the rows shown, the counter,
// the has-more flag and the outcome every load ends in.
#include "support/PagerScript.h"
#include "support/TestSupport.h"
#include "foundation/ui/ListPager.h"

#include <QHash>
#include <QPointer>

namespace {
using Pager = ListPager<int>;

struct Harness {
    PagerScript<int> server{[](int page, int i) { return page * 100 + i; }};
    QStringList ends;   // one word per outcome: load letter + end letter
    QHash<quint64, PagerCore::Load> started;   // the loads announced and not yet ended
    QStringList unpaired;   // outcomes of a load never announced, or ended twice
    QPointer<Pager> pager;

    explicit Harness(PagerCore::Rules rules = {})
    {
        pager = new Pager(server.fetch(), rules, [this](const PagerCore::Outcome& o) {
            static const char* loads = "FRM";
            static const char* endings = "sfdn";
            const QString word = QStringLiteral("%1%2").arg(QChar(loads[int(o.load)])).arg(QChar(endings[int(o.end)]));
            ends << word;
            // A refused load-more was never sent (0); every other outcome is its announced load's.
            const bool refused = o.load == PagerCore::Load::More && o.end == PagerCore::End::NotSent && o.request == 0;
            if (!refused && (!started.contains(o.request) || started.take(o.request) != o.load)) unpaired << word;
        });
        pager->setStarted([this](PagerCore::Load load, quint64 request) {
            if (started.contains(request)) unpaired << QStringLiteral("twice %1").arg(request);
            started.insert(request, load);
        });
    }
    ~Harness() { delete pager; }

    void run(const QString& script) { server.run(pager, script); }
    // The rows shown, as runs of "page x count".
    QString shown() const
    {
        QStringList runs;
        int page = -1, count = 0;
        for (int r : pager->rows()) {
            if (r / 100 != page && count) {
                runs << QStringLiteral("%1x%2").arg(page).arg(count);
                count = 0;
            }
            page = r / 100;
            ++count;
        }
        if (count) runs << QStringLiteral("%1x%2").arg(page).arg(count);
        return runs.join(' ');
    }
};
} // namespace

class TstListPager : public QObject {
    Q_OBJECT
private slots:
    void sequences_data()
    {
        QTest::addColumn<bool>("shortPageEnds");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("sent");   // pages asked, in order
        QTest::addColumn<QString>("shown");  // rows shown, by page
        QTest::addColumn<int>("pageNo");
        QTest::addColumn<bool>("hasMore");
        QTest::addColumn<QString>("ends");   // the outcomes, in order

        QTest::newRow("pages append in order")
            << true << "F a10 M a10 M a5 M" << "1,2,3" << "1x10 2x10 3x5" << 3 << false << "Fs Ms Ms Mn";
        QTest::newRow("a load-more waits for the first page")
            << true << "F M a10 M a10" << "1,2" << "1x10 2x10" << 2 << true << "Mn Fs Ms";
        QTest::newRow("a load-more waits for a pull-down")
            << true << "F a10 R M a10 M b10" << "1,1,2" << "1x10 2x10" << 2 << true << "Fs Mn Rs Ms";
        QTest::newRow("a failed load-more keeps the counter and asks the same page again")
            << true << "F a10 M x M a10" << "1,2,2" << "1x10 2x10" << 2 << true << "Fs Mf Ms";
        QTest::newRow("a pull-down replaces a load-more on its way: its reply is dropped")
            << true << "F a10 M R b10 a10" << "1,2,1" << "1x10" << 1 << true << "Fs Md Rs";
        QTest::newRow("the replaced load-more's failure is dropped too")
            << true << "F a10 M R x b10 M" << "1,2,1,2" << "1x10" << 1 << true << "Fs Md Rs";
        QTest::newRow("a first page that a newer one replaced is dropped, whatever the order")
            << true << "F R a10 a4" << "1,1" << "1x4" << 1 << false << "Fd Rs";
        QTest::newRow("an older first page after the newer one is dropped")
            << true << "F R b4 a10" << "1,1" << "1x4" << 1 << false << "Rs Fd";
        QTest::newRow("a replaced first page's failure is dropped; the newer one shows")
            << true << "F a10 R F x a3" << "1,1,1" << "1x3" << 1 << false << "Fs Rd Fs";
        QTest::newRow("a failed first page leaves the list as it was")
            << true << "F a10 M a10 F x M" << "1,2,1,3" << "1x10 2x10" << 2 << true << "Fs Ms Ff";
        QTest::newRow("a failed refresh leaves the list as it was")
            << true << "F a10 M a10 R x M" << "1,2,1,3" << "1x10 2x10" << 2 << true << "Fs Ms Rf";
        QTest::newRow("a refresh after page 3 starts again")
            << true << "F a10 M a10 M a10 R a10" << "1,2,3,1" << "1x10" << 1 << true << "Fs Ms Ms Rs";
        QTest::newRow("a page one row short of full ends the paging")
            << true << "F a10 M a9 M" << "1,2" << "1x10 2x9" << 2 << false << "Fs Ms Mn";
        QTest::newRow("a short page ends the paging until the next first page")
            << true << "F a3 M R a10 M" << "1,1,2" << "1x10" << 1 << true << "Fs Mn Rs";
        QTest::newRow("a list that never ends keeps asking")
            << false << "F a3 M a3 M" << "1,2,3" << "1x3 2x3" << 2 << true << "Fs Ms";
        QTest::newRow("a load-more page without rows moves nothing: the same page is asked again")
            << false << "F a10 M a0 M" << "1,2,2" << "1x10" << 1 << true << "Fs Ms";
        QTest::newRow("no load-more before a first page has arrived")
            << false << "M F x M" << "1" << "" << 0 << false << "Mn Ff Mn";
        QTest::newRow("another query restarts: its old page is dropped, nothing paged until its first page")
            << true << "F a10 M S M F b10 a10 M a10" << "1,2,1,2" << "1x10 2x10" << 2 << true << "Fs Md Mn Fs Ms";
        QTest::newRow("a first page of another query that failed pages nothing of the old one")
            << true << "F a10 S F x M" << "1,1" << "1x10" << 0 << false << "Fs Ff Mn";
        QTest::newRow("a first page of the old query after a restart is dropped")
            << true << "F S F a10 b3" << "1,1" << "1x3" << 1 << false << "Fd Fs";
        QTest::newRow("a restart ends the old query's first pages at once; their replies change nothing")
            << true << "F a10 R F S x b4 F a3" << "1,1,1,1" << "1x3" << 1 << false << "Fs Rd Fd Fs";
        QTest::newRow("a first page given by the opener pages on whatever its size")
            << true << "G M a3 M" << "2" << "2x3" << 2 << false << "Ms Mn";
    }
    void sequences()
    {
        QFETCH(bool, shortPageEnds);
        QFETCH(QString, script);
        QFETCH(QString, sent);
        QFETCH(QString, shown);
        QFETCH(int, pageNo);
        QFETCH(bool, hasMore);
        QFETCH(QString, ends);
        PagerCore::Rules rules;
        rules.shortPageEnds = shortPageEnds;
        Harness h(rules);
        h.run(script);
        QCOMPARE(h.server.sentPages(), sent);
        QCOMPARE(h.shown(), shown);
        QCOMPARE(h.pager->pageNo(), pageNo);
        QCOMPARE(h.pager->hasMore(), hasMore);
        QCOMPARE(h.ends.join(' '), ends);
        QCOMPARE(h.unpaired, QStringList());
    }

    // Lists whose pages are counted from 0 and hold 20 rows.
    void otherFirstPageAndSize()
    {
        Harness h(PagerCore::Rules{20, 0, true});
        QCOMPARE(h.pager->pageNo(), -1);
        h.run("F a20 M a20 M x M a19 M");
        QCOMPARE(h.server.sentPages(), QStringLiteral("0,1,2,2"));
        QCOMPARE(h.pager->pageNo(), 2);
        QVERIFY(!h.pager->hasMore());
    }

    // Without what a request needs nothing is sent, and every load still ends.
    void nothingSent()
    {
        Harness h;
        h.server.sendable = false;
        h.run("F R M");
        QVERIFY(h.server.sent.isEmpty());
        QCOMPARE(h.ends.join(' '), QStringLiteral("Fn Rn Mn"));
        QVERIFY(!h.pager->firstPageOnItsWay());
    }

    // The end of a list is in view when the bottom of the frame reaches the content's end; a
    // strict list asks for the next page only past it (an overscroll). A list shorter than its
    // frame is at its end.
    void dragShowsEnd_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("content");
        QTest::addColumn<bool>("strict");
        QTest::addColumn<bool>("atEnd");
        QTest::newRow("above the end") << 99.0 << 600.0 << false << false;
        QTest::newRow("at the end") << 100.0 << 600.0 << false << true;
        QTest::newRow("at the end, strict") << 100.0 << 600.0 << true << false;
        QTest::newRow("past the end, strict") << 100.5 << 600.0 << true << true;
        QTest::newRow("shorter than the frame, strict") << 0.0 << 300.0 << true << true;
    }
    void dragShowsEnd()
    {
        QFETCH(double, offset);
        QFETCH(double, content);
        QFETCH(bool, strict);
        QFETCH(bool, atEnd);
        QCOMPARE(PagerCore::dragShowsEnd(offset, 500, content, strict), atEnd);
    }

    // A reply after the pager is gone is dropped.
    void lateReplyDropped()
    {
        Harness h;
        h.run("F");
        const PagerScript<int>::Pending p = h.server.pending.takeFirst();
        delete h.pager;
        p.ok({1, 2, 3});
        p.fail(1, QString());
        QVERIFY(h.ends.isEmpty());
    }
};

QTEST_MAIN(TstListPager)
#include "tst_list_pager.moc"
