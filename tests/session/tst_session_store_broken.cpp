/*
 * Puts unreadable files and paths in front of the database queue and checks that the failure is
 * reported instead of hidden. initTestCase writes the bad file where DBHelper looks for it, so it
 * has to run before the first getDatabaseQueue call. The first test then follows the failure from
 * the shared queue up through the DAOs and the request service, and the second opens queues of its
 * own on temporary paths.
 */
#include "support/TestSupport.h"

#include "platform/store/AppPaths.h"
#include "session/db/GroupRelationDao.h"
#include "session/db/IMRequestService.h"
#include "session/db/UserInfoDao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// The app's database file is damaged before the app first opens it.
class TstSessionStoreBroken : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QFile f(AppPaths::documentPath(DBHelper::databaseFileName()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // SQLite expects a fixed text at the start of a database file. 8192 bytes of 'x' do not
        // have it, which gives the "not a database" error checked below.
        f.write(QByteArray(8192, 'x'));
        f.close();
    }

    void damagedFileGivesAClearFailure()
    {
        DBQueue* queue = DBHelper::getDatabaseQueue();
        QVERIFY(!queue->isOpen());
        QVERIFY2(queue->openError().contains(QLatin1String("not a database")), qPrintable(queue->openError()));

        // Both blocks set the same flag, so one check at the end shows that neither ran.
        bool ran = false;
        QVERIFY(!queue->inDatabase([&](DBDatabase&) { ran = true; }));
        QVERIFY(!queue->inTransaction([&](DBDatabase&) { ran = true; return true; }));
        QVERIFY(!ran);

        // The table objects are still made and answer with nothing; writes report failure.
        QVERIFY(!UserInfoDao::getInstance().queryUserInfoById(1));
        QVERIFY(UserInfoDao::getInstance().queryAll().isEmpty());
        QCOMPARE(GroupRelationDao::getInstance().queryWithGroupId(1, 2).toJsonObject(), QJsonObject());
        AddFriendReqPO req;
        req.reqId = 1;
        req.reqUserId = 2;
        req.recvUserId = 3;
        QVERIFY(!IMRequestService::getInstance().createAddFriendReq(req));
        QVERIFY(!IMRequestService::getInstance().getAddFriendReqPOById(1));

        // The damaged file is left for inspection, not replaced.
        QFile f(queue->path());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray(8192, 'x'));
    }

    void unopenablePaths_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder") << "folder";
        QTest::newRow("missing parent folder") << "missing";
        QTest::newRow("truncated header") << "truncated";
    }
    void unopenablePaths()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("x.db"));
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("x.db")));
        } else if (kind == QLatin1String("missing")) {
            path = dir.filePath(QStringLiteral("no/such/x.db"));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // write() stops at the literal's closing null, so the file holds 15 bytes, less than
            // SQLite's 100-byte header.
            f.write("SQLite format 3");  // a header cut short
        }
        DBQueue queue(path);
        QVERIFY(!queue.isOpen());
        QVERIFY(!queue.openError().isEmpty());
        QVERIFY(!queue.inDatabase([](DBDatabase&) {}));
    }
};

SA_TEST_MAIN(TstSessionStoreBroken)
#include "tst_session_store_broken.moc"
