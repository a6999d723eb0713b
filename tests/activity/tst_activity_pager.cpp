// What the activity tables' pager adds to the one pager (whose rules its own suite tests): pages
// of ten from page 1, the paging ended by a short page until the next page 1. What the tables
// show around the loads is the shared controls' part (their suite, and the activity screens).
// Driven by scripts of user actions and server replies.
#include "support/PagerScript.h"
#include "support/TestSupport.h"
#include "activity/ActivityPager.h"

class TstActivityPager : public QObject {
    Q_OBJECT
private slots:
    void sequences_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("sent");      // pages asked, in order
        QTest::addColumn<bool>("hasMore");
        QTest::addColumn<int>("rows");

        QTest::newRow("ten rows keep paging; an empty page 2 ends it") << "F a10 M a0 M" << "1,2" << false << 10;
        QTest::newRow("nine rows end paging at once") << "F a9 M M" << "1" << false << 9;
        QTest::newRow("full pages go on to page 3") << "F a10 M a10 M" << "1,2,3" << true << 20;
        QTest::newRow("a short page 2 ends it with its rows") << "F a10 M a4 M" << "1,2" << false << 14;
        QTest::newRow("a failed page 2 is asked again") << "F a10 M x M a10" << "1,2,2" << true << 20;
        QTest::newRow("a refresh starts again from page 1") << "F a10 M a3 R a10 M" << "1,2,1,2" << true << 10;
    }
    void sequences()
    {
        QFETCH(QString, script);
        QFETCH(QString, sent);
        QFETCH(bool, hasMore);
        QFETCH(int, rows);
        PagerScript<RowsDetail> server{[](int page, int i) {
            RowsDetail r;
            r.activityId = page * 100 + i;
            return r;
        }};
        ActivityPager pager(server.fetch(), ActivityPaging::kRules, {});
        server.run(&pager, script);
        QCOMPARE(server.sentPages(), sent);
        QCOMPARE(pager.hasMore(), hasMore);
        QCOMPARE(pager.rows().size(), rows);
        QCOMPARE(pager.pageSize(), ActivityPaging::kPageSize);
    }
};

QTEST_MAIN(TstActivityPager)
#include "tst_activity_pager.moc"
