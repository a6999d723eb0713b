/*
 * Exercises the cached lookups of CommonCacheService against a local DevServer, and DiskCache on
 * its own. A test asks for a resource by name, the callbacks record the answer in one shared
 * outcome, and the server's request count tells a cached answer from a fetched one. Time is a
 * plain variable that the global disk cache reads as its clock, so tests age entries by adding
 * milliseconds instead of sleeping. The cache service and the global disk cache are singletons
 * that outlive a single test, which is why the per-test setup has to reset the clock, the server
 * and the cache together.
 */
#include "support/TestSupport.h"
#include "devserver/DevServer.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/store/CommonCacheService.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "platform/store/DiskCache.h"

#include <QJsonArray>

namespace {

const qint64 kStart = 1700000000000;   // ms since 1970

QJsonObject schoolListData()
{
    return {{QStringLiteral("schoolList"), QJsonArray{QJsonObject{{QStringLiteral("orgId"), 1001}, {QStringLiteral("orgName"), QStringLiteral("江城理工大学")}}}}};
}
// The tree has a non-leaf root with exactly one leaf below it; the menu test relies on that when
// it expects a nextLevelList of size 1.
QJsonObject menuData()
{
    const QJsonObject leaf{{QStringLiteral("menuId"), 2}, {QStringLiteral("isLeaf"), 1}, {QStringLiteral("menuSign"), QStringLiteral("20")}, {QStringLiteral("menuName"), QStringLiteral("课程签到")}};
    return {{QStringLiteral("appMenu"), QJsonObject{{QStringLiteral("menuId"), 1}, {QStringLiteral("isLeaf"), 0}, {QStringLiteral("nextLevelList"), QJsonArray{leaf}}}}};
}
// A count of 0 still yields the sysBannerList key with an empty array, which is a different case
// from a reply without the key.
QJsonObject bannerData(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) list.append(QJsonObject{{QStringLiteral("bannerId"), i + 1}, {QStringLiteral("imgUrl"), QStringLiteral("banner%1.png").arg(i)}});
    return {{QStringLiteral("sysBannerList"), list}};
}
QJsonObject treeData()
{
    return {{QStringLiteral("schoolTree"), QJsonObject{{QStringLiteral("schoolId"), 1001}, {QStringLiteral("schoolName"), QStringLiteral("江城理工大学")}}}};
}
QJsonObject placesData()
{
    return {{QStringLiteral("addressList"), QJsonArray{QJsonObject{{QStringLiteral("addressId"), 7}, {QStringLiteral("addressName"), QStringLiteral("第一教学楼")}, {QStringLiteral("latitude"), 30.51}, {QStringLiteral("longitude"), 114.42}}}}};
}

// The two counters add up over a test, while code, message and result hold only the latest answer.
// Tests therefore compare counters to prove that a further answer arrived, since an identical
// cached result would look unchanged.
struct CacheOutcome {
    int successes = 0;
    int failures = 0;
    qint64 code = 0;
    QString message;
    QJsonObject result;
    bool menuIsNone = false;
};

} // namespace

class TstCommonCache : public QObject {
    Q_OBJECT
    DevServer server;
    // In milliseconds. The clock lambda reads this member through the test object, so a change
    // takes effect at the cache's next look at the time.
    qint64 now = kStart;
    CacheOutcome out;

    CommonHttpTool::Failure failure()
    {
        return [this](qint64 code, const QString& msg) { ++out.failures; out.code = code; out.message = msg; };
    }
    // Turns the typed model back into JSON, so that one result field serves the different resource
    // types and answers can be compared with QCOMPARE.
    template <class M>
    CommonHttpTool::Success<M> success()
    {
        return [this](const M& m) { ++out.successes; out.result = m.toJsonObject(); };
    }

    // Asks the cache for one resource by name.
    void ask(const QString& resource, qint64 schoolId = 1001)
    {
        auto& cache = CommonCacheService::getInstance();
        if (resource == QLatin1String("school list")) cache.getSchoolList(success<GetSchoolList>(), failure());
        else if (resource == QLatin1String("banners")) cache.getSysBannerListwithSchoolId(schoolId, success<GetSysBannerListResult>(), failure());
        else if (resource == QLatin1String("school tree")) cache.getSchoolTree(schoolId, 20001, success<GetSchoolTreeResult>(), failure());
        else if (resource == QLatin1String("places")) cache.getSchoolPosition(schoolId, success<GetSchoolPositionsResult>(), failure());
        else if (resource == QLatin1String("menu")) {
            // The menu callback takes an optional, so it can't use the shared success helper: a
            // missing menu is still a success, marked by menuIsNone and an empty result.
            cache.getSysMenu([this](const std::optional<MenuItemBO>& m) {
                ++out.successes;
                out.menuIsNone = !m;
                out.result = m ? m->toJsonObject() : QJsonObject();
            }, failure());
        } else QFAIL("unknown resource");
    }

    // Any name not listed falls through to the menu path, so a new resource needs a branch here as
    // well as in ask().
    static QString pathOf(const QString& resource)
    {
        if (resource == QLatin1String("school list")) return CommonPaths::kGetSchoolList;
        if (resource == QLatin1String("banners")) return CommonPaths::kBannerList;
        if (resource == QLatin1String("school tree")) return CommonPaths::kSchoolTree;
        if (resource == QLatin1String("places")) return CommonPaths::kSchoolPositions;
        return CommonPaths::kSysMenu;
    }

    // Asks and waits for the answer; returns whether the server was asked.
    bool askAndWait(const QString& resource, qint64 schoolId = 1001)
    {
        // Both baselines are taken before asking, because a cached answer can arrive inside ask()
        // itself. Read afterwards, the answer count would already include it and the wait would
        // run until its timeout.
        const int before = server.requestCount(pathOf(resource));
        const int answers = out.successes + out.failures;
        ask(resource, schoolId);
        const bool answered = TestSupport::waitFor([&] { return out.successes + out.failures > answers; });
        // A timeout only logs. The return value speaks of requests, not answers, so a test that
        // needs proof of an answer must also check the counters in out.
        if (!answered) qWarning("no answer");
        return server.requestCount(pathOf(resource)) > before;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        DiskCache::globalCache().setClock([this] { return now; });
        // The menu request is expected to carry this id as its userId parameter.
        AppSessionValues::getInstance().setCurUserId(10001);
    }

    void init()
    {
        now = kStart;
        out = {};
        server.clearHandlers();
        server.clearRequests();
        server.setReplyDelay(0);
        NSUserDefaultUtil::storeOSKToken(server.openSession(10001));
        // The school list goes out through DevReply::plain, unlike the other four resources, which
        // use DevReply::success.
        server.setHandler(CommonPaths::kGetSchoolList, [](const DevRequest&) { return DevReply::plain(schoolListData()); });
        server.setHandler(CommonPaths::kSysMenu, [](const DevRequest&) { return DevReply::success(menuData()); });
        server.setHandler(CommonPaths::kBannerList, [](const DevRequest&) { return DevReply::success(bannerData(2)); });
        server.setHandler(CommonPaths::kSchoolTree, [](const DevRequest&) { return DevReply::success(treeData()); });
        server.setHandler(CommonPaths::kSchoolPositions, [](const DevRequest&) { return DevReply::success(placesData()); });
        // Without this, entries or the menu's memory copy left by the previous test or data row
        // would answer the first request, and the checks that the server was asked would fail.
        QVERIFY(CommonCacheService::getInstance().clearCache());
    }

    // The ages sit one second either side of each lifetime: 60 s for the school list, 3600 s for
    // banners, 86400 s for the school tree and places. The exact boundary isn't covered here.
    void lifetimes_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<bool>("fetchedAgain");
        QTest::newRow("school list at 59 s") << "school list" << qint64(59) << false;
        QTest::newRow("school list at 61 s") << "school list" << qint64(61) << true;
        QTest::newRow("banners at 59 min") << "banners" << qint64(3599) << false;
        QTest::newRow("banners after an hour") << "banners" << qint64(3601) << true;
        QTest::newRow("school tree within a day") << "school tree" << qint64(86399) << false;
        QTest::newRow("school tree after a day") << "school tree" << qint64(86401) << true;
        QTest::newRow("places within a day") << "places" << qint64(86399) << false;
        QTest::newRow("places after a day") << "places" << qint64(86401) << true;
    }

    // Fetches once at kStart, ages the entry and asks again. For the school list at 61 s, now
    // grows by 61000 ms and a second request must show up. Either way there are two successes with
    // equal content, so only the request count differs.
    void lifetimes()
    {
        QFETCH(QString, resource);
        QFETCH(qint64, ageSeconds);
        QFETCH(bool, fetchedAgain);
        QVERIFY(askAndWait(resource));
        const QJsonObject first = out.result;
        QVERIFY(!first.isEmpty());
        now += ageSeconds * 1000;
        QCOMPARE(askAndWait(resource), fetchedAgain);
        QCOMPARE(out.successes, 2);
        QCOMPARE(out.result, first);
    }

    void cachedAnswerComesBeforeTheCallReturns()
    {
        QVERIFY(askAndWait(QStringLiteral("places")));
        // Uses ask() without waiting: no event loop runs before the next check, so the count
        // reaches 2 only if the cached answer is delivered synchronously.
        ask(QStringLiteral("places"));
        QCOMPARE(out.successes, 2);
    }

    void entriesIgnoreTheirArguments()
    {
        QVERIFY(askAndWait(QStringLiteral("school tree"), 1001));
        // School 2002 gets the entry stored for 1001, and the last request the server saw is still
        // the one for 1001: the school id plays no part in finding the entry.
        QVERIFY(!askAndWait(QStringLiteral("school tree"), 2002));
        QCOMPARE(out.result.value(QStringLiteral("schoolTree")).toObject().value(QStringLiteral("schoolId")).toInteger(), 1001);
        QCOMPARE(server.lastRequest(CommonPaths::kSchoolTree)->params.value(QStringLiteral("schoolId")).toInteger(), 1001);
    }

    void menuMemoryCopyLastsTwelveHours()
    {
        // A fresh fetch: the memory copy comes from the disk entry on the next call.
        QVERIFY(askAndWait(QStringLiteral("menu")));
        QCOMPARE(server.lastRequest(CommonPaths::kSysMenu)->params.value(QStringLiteral("userId")).toInteger(), 10001);
        QVERIFY(!CommonCacheService::getInstance().menuItemBO());
        now += 1000;
        QVERIFY(!askAndWait(QStringLiteral("menu")));
        QVERIFY(CommonCacheService::getInstance().menuItemBO());
        // The timestamp is in seconds and marks when the memory copy was made, here 1700000001,
        // one second after the fetch.
        QCOMPARE(CommonCacheService::getInstance().lastGetMenuTimeStamp(), now / 1000);
        const QJsonObject tree = out.result;
        QCOMPARE(tree.value(QStringLiteral("nextLevelList")).toArray().size(), 1);

        // Within 12 hours the copy answers without the disk: drop the disk entry behind its back.
        QVERIFY(DiskCache::globalCache().removeObjectForKey(CommonCacheService::kSysMenuKey));
        // The copy is now 43199 s old, one second short of twelve hours.
        now += (43200 - 1) * 1000;
        QVERIFY(!askAndWait(QStringLiteral("menu")));
        QCOMPARE(out.result, tree);

        // After 12 hours the copy no longer counts; with no disk entry the server is asked.
        now += 1000;
        QVERIFY(askAndWait(QStringLiteral("menu")));
        QCOMPARE(out.successes, 4);
    }

    void menuDiskEntryExpiresAfterADay()
    {
        QVERIFY(askAndWait(QStringLiteral("menu")));
        // No second call comes in between, so no memory copy exists and the disk entry's own
        // lifetime of a day decides.
        now += 86401 * 1000LL;
        QVERIFY(askAndWait(QStringLiteral("menu")));
    }

    void clearCacheSendsTheMenuBackToTheServer()
    {
        QVERIFY(askAndWait(QStringLiteral("menu")));
        // This second call also creates the memory copy, so clearing has to drop both the copy and
        // the disk entry for the checks below to hold.
        QVERIFY(!askAndWait(QStringLiteral("menu")));
        QVERIFY(CommonCacheService::getInstance().clearCache());
        QVERIFY(!CommonCacheService::getInstance().menuItemBO());
        QCOMPARE(CommonCacheService::getInstance().lastGetMenuTimeStamp(), qint64(0));
        QVERIFY(askAndWait(QStringLiteral("menu")));
        QVERIFY(askAndWait(QStringLiteral("school list")));
        QVERIFY(CommonCacheService::getInstance().clearCache());
        QVERIFY(askAndWait(QStringLiteral("school list")));
    }

    // A reply to a fetch started before the cache was cleared (the former user's, at a switch of
    // account) still answers its caller, but is not kept for whoever asks next.
    void replyInFlightAcrossClearingIsNotKept_data()
    {
        QTest::addColumn<QString>("resource");
        for (const char* r : {"school list", "banners", "school tree", "places", "menu"}) QTest::newRow(r) << QString::fromLatin1(r);
    }
    void replyInFlightAcrossClearingIsNotKept()
    {
        QFETCH(QString, resource);
        // The 200 ms delay keeps the request open while the cache is cleared right after ask()
        // returns.
        server.setReplyDelay(200);
        const int answers = out.successes;
        ask(resource);
        QVERIFY(CommonCacheService::getInstance().clearCache());
        QVERIFY(TestSupport::waitFor([&] { return out.successes > answers; }));
        server.setReplyDelay(0);
        QVERIFY(askAndWait(resource));   // asked again: nothing was kept
        QVERIFY(!askAndWait(resource));  // the second answer is kept as usual
    }

    // A successful reply without appMenu counts as a success carrying no menu, and the second
    // request shows that it doesn't satisfy later calls.
    void menuWithoutTreeIsPassedOnAsNone()
    {
        server.setHandler(CommonPaths::kSysMenu, [](const DevRequest&) { return DevReply::success(QJsonObject{}); });
        QVERIFY(askAndWait(QStringLiteral("menu")));
        QCOMPARE(out.successes, 1);
        QVERIFY(out.menuIsNone);
        QVERIFY(askAndWait(QStringLiteral("menu")));
    }

    void emptyBannersFailAndAreNotKept_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::newRow("empty list") << bannerData(0);
        QTest::newRow("no list") << QJsonObject();
    }

    void emptyBannersFailAndAreNotKept()
    {
        QFETCH(QJsonObject, reply);
        // The reply is captured by value because the handler stays registered after this function
        // returns, until the next init() clears it.
        server.setHandler(CommonPaths::kBannerList, [reply](const DevRequest&) { return DevReply::success(reply); });
        QVERIFY(askAndWait(QStringLiteral("banners")));
        QCOMPARE(out.failures, 1);
        // The server reported success; the failure with code -1 and this message arises on the
        // client side from the missing banners.
        QCOMPARE(out.code, qint64(-1));
        QCOMPARE(out.message, QStringLiteral("获取到轮播内容为空"));
        QVERIFY(!DiskCache::globalCache().containsObjectForKey(CommonCacheService::kBannerListKey));
        QVERIFY(askAndWait(QStringLiteral("banners")));
    }

    void failuresPassThroughAndKeepNothing_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::newRow("school list") << "school list";
        QTest::newRow("menu") << "menu";
        QTest::newRow("banners") << "banners";
        QTest::newRow("school tree") << "school tree";
        QTest::newRow("places") << "places";
    }

    void failuresPassThroughAndKeepNothing()
    {
        QFETCH(QString, resource);
        // Replaces the handler set in init() for this one path. The server's code and message must
        // reach the caller unchanged, and the second call must ask again rather than repeat a
        // stored failure.
        server.setHandler(pathOf(resource), [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("服务器繁忙")); });
        QVERIFY(askAndWait(resource));
        QCOMPARE(out.failures, 1);
        QCOMPARE(out.code, qint64(500));
        QCOMPARE(out.message, QStringLiteral("服务器繁忙"));
        QVERIFY(askAndWait(resource));
        QCOMPARE(out.failures, 2);
    }

    // The disk cache on its own: per-entry lifetime, damaged files, keys that are no file names.
    void diskCacheEntries()
    {
        // A separate folder and clock keep this test apart from the global cache.
        DiskCache cache(QDir::temp().filePath(QStringLiteral("sa-disk-cache-test")));
        qint64 t = 1000000;
        cache.setClock([&t] { return t; });
        QVERIFY(cache.removeAllObjects());
        const QString oddKey = QStringLiteral("../../etc/passwd");
        QVERIFY(cache.setObject(QCborValue(QStringLiteral("短")), QStringLiteral("short"), 10));
        QVERIFY(cache.setObject(QCborValue(42), oddKey, 100));
        // Lifetimes are in seconds and the clock in milliseconds: "short" lives 10 s, so it is
        // still there at an age of 9999 ms and gone at exactly 10000 ms.
        t += 9999;
        QCOMPARE(cache.objectForKey(QStringLiteral("short"))->toString(), QStringLiteral("短"));
        t += 1;
        QVERIFY(!cache.objectForKey(QStringLiteral("short")));
        QCOMPARE(cache.objectForKey(oddKey)->toInteger(), 42);
        QCOMPARE(QDir(cache.folder()).entryList(QDir::Files).size(), 1);   // the expired one was removed
        // A damaged entry reads as absent.
        const QString file = QDir(cache.folder()).entryList(QDir::Files).first();
        QFile f(QDir(cache.folder()).filePath(file));
        // Opening with WriteOnly truncates the file, so nothing of the valid entry remains beside
        // the garbage.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("garbage");
        f.close();
        QVERIFY(!cache.objectForKey(oddKey));
        QVERIFY(cache.setObject(QCborValue(1), QStringLiteral("a"), 100));
        QVERIFY(cache.removeAllObjects());
        QVERIFY(!cache.objectForKey(QStringLiteral("a")));
        QDir(cache.folder()).removeRecursively();
    }
};

SA_TEST_MAIN(TstCommonCache)
#include "tst_common_cache.moc"
