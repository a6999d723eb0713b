/*
 * Drives the enumeration and province services against a local DevServer through loading, lookup,
 * restoring from files and clearing. A handler on the server supplies the reply, the service
 * answers through callbacks away from the main thread, and LoadResult turns those into something a
 * test can wait for. The services are singletons and their archives are files on disk, so the
 * tests share both. init() resets handlers and files before each test or data row but leaves the
 * services' memory as it was, so tests that look up values load them first.
 */
#include "support/TestSupport.h"
#include "devserver/DevServer.h"
#include "foundation/net/CommonHttpTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/EnumResService.h"
#include "foundation/store/KeyedArchiverUtil.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/store/ProvinceInfoService.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/store/AppPaths.h"

#include <QJsonArray>
#include <atomic>

namespace {

// Fills in the five fields of one enumsList element; enumFailureKeepsWhatWasThere() builds its
// element by hand because it needs most of them absent.
QJsonObject entry(const char* attr, qint64 id, const QString& value, qint64 order, qint64 key)
{
    return {{QStringLiteral("enumAttr"), QString::fromLatin1(attr)}, {QStringLiteral("enumId"), id},
            {QStringLiteral("enumValue"), value}, {QStringLiteral("enumOrder"), order}, {QStringLiteral("enumKey"), key}};
}

// Names are interleaved, so grouping has to collect entries that are not neighbours. IM_GROUP_TYPE
// has key 2 twice, with ids 12 and 13, which lets the lookup rows show that the first one wins.
QJsonObject enumsReply()
{
    return {{QStringLiteral("enumsList"), QJsonArray{
        entry("SEX_ID", 1, QStringLiteral("男"), 2, 1),
        entry("IM_GROUP_TYPE", 11, QStringLiteral("班级群"), 1, 1),
        entry("SEX_ID", 2, QStringLiteral("女"), 1, 2),   // the server's order wins over enumOrder
        entry("IM_GROUP_TYPE", 12, QStringLiteral("兴趣群"), 2, 2),
        entry("IM_GROUP_TYPE", 13, QStringLiteral("重复键"), 3, 2),
        entry("CAMPUS_ZONE", 21, QStringLiteral("南校区"), 1, 1),       // not a name the client knows
        entry("../Documents/evil", 31, QStringLiteral("x"), 1, 1),     // never a file name
    }}};
}

QJsonObject city(const char* code, const QString& name)
{
    return {{QStringLiteral("cityCode"), QString::fromLatin1(code)}, {QStringLiteral("cityName"), name}};
}

// The provinces cover the cases of homeStrings_data(): city 4202 has an empty name, 044 and 04401
// carry a leading zero, and 65 has no cityList at all.
QJsonObject provincesReply()
{
    return {{QStringLiteral("distList"), QJsonArray{
        QJsonObject{{QStringLiteral("provCode"), QStringLiteral("11")}, {QStringLiteral("provName"), QStringLiteral("北京市")},
                    {QStringLiteral("cityList"), QJsonArray{city("1101", QStringLiteral("市辖区"))}}},
        QJsonObject{{QStringLiteral("provCode"), QStringLiteral("42")}, {QStringLiteral("provName"), QStringLiteral("湖北省")},
                    {QStringLiteral("cityList"), QJsonArray{city("4201", QStringLiteral("武汉市")), city("4202", QString())}}},
        QJsonObject{{QStringLiteral("provCode"), QStringLiteral("044")}, {QStringLiteral("provName"), QStringLiteral("广东省")},
                    {QStringLiteral("cityList"), QJsonArray{city("04401", QStringLiteral("广州市"))}}},
        QJsonObject{{QStringLiteral("provCode"), QStringLiteral("65")}, {QStringLiteral("provName"), QStringLiteral("新疆维吾尔自治区")}},
    }}};
}

// Waits for a load that answers on the global queue.
struct LoadResult {
    // The callbacks run on another thread than the one polling in wait(), so the counters have to
    // be atomic.
    std::atomic<int> successes{0};
    std::atomic<int> failures{0};
    std::atomic<bool> onMainThread{false};
    // code and message are not atomic. They may be read once wait() has seen the failure count,
    // because failure() writes them before it raises that count.
    qint64 code = 0;
    QString message;
    // The returned callback captures this, so the LoadResult has to stay alive until the load has
    // answered.
    ServiceProtocol::LoadSuccess success()
    {
        // The thread flag is set before the count, so whoever sees the success also sees the right
        // flag.
        return [this] { onMainThread = Dispatch::isMainThread(); ++successes; };
    }
    ServiceProtocol::LoadFailure failure()
    {
        return [this](qint64 c, const QString& m) { code = c; message = m; ++failures; };
    }
    // Returns on either kind of answer and does not tell which one, so tests check successes or
    // failures afterwards. The counts are not reset, so a second load needs a new LoadResult; with
    // the old one this would return at once.
    bool wait() { return TestSupport::waitFor([this] { return successes + failures > 0; }); }
};

bool documentExists(const QString& name)
{
    return QFileInfo::exists(AppPaths::documentPath(name));
}

} // namespace

// One server serves the whole run: it starts listening in initTestCase(), and the tests only swap
// its handlers.
class TstEnumProvince : public QObject {
    Q_OBJECT
    DevServer server;

    // Installs the reply for the path, runs the load and waits for its answer, which must be a
    // success delivered off the main thread.
    void loadFromServer(ServiceProtocol& service, const QString& path, const QJsonObject& reply)
    {
        // The reply is captured by copy because the handler stays installed after this helper has
        // returned.
        server.setHandler(path, [reply](const DevRequest&) { return DevReply::success(reply); });
        LoadResult r;
        service.loadResFromServer(r.success(), r.failure());
        QVERIFY(r.wait());
        QCOMPARE(r.successes.load(), 1);
        QVERIFY(!r.onMainThread);
    }
    void loadEnumsFromServer() { loadFromServer(EnumResService::getInstance(), CommonPaths::kAllEnums, enumsReply()); }
    void loadProvincesFromServer() { loadFromServer(ProvinceInfoService::getInstance(), CommonPaths::kProvinces, provincesReply()); }

private slots:
    void initTestCase()
    {
        // Qt Test runs no test functions if initTestCase() fails, so a server that cannot listen
        // stops the run here.
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
    }

    void init()
    {
        server.clearHandlers();
        // Each test starts with a token from a session newly opened for user 10001.
        NSUserDefaultUtil::storeOSKToken(server.openSession(10001));
        // This removes the archive files only. Enumerations or provinces loaded by an earlier test
        // are still in memory afterwards.
        QVERIFY(EnumResService::getInstance().clearLocalCache());
        QVERIFY(ProvinceInfoService::getInstance().clearLocalCache());
    }

    void enumsGroupAndArchiveOnlyKnownNames()
    {
        loadEnumsFromServer();
        auto& enums = EnumResService::getInstance();
        const auto sexes = enums.getSexArray();
        QVERIFY(sexes);
        QCOMPARE(sexes->size(), 2);
        // 男 stays first although its enumOrder is 2 and that of 女 is 1.
        QCOMPARE(sexes->at(0).enumValue, QStringLiteral("男"));
        QCOMPARE(sexes->at(1).enumValue, QStringLiteral("女"));
        // SEX_ID, IM_GROUP_TYPE, CAMPUS_ZONE and the name with the path in it: memory takes names
        // the client does not know, the disk does not.
        QCOMPARE(enums.enumDict().size(), 4);
        QVERIFY(enums.getEnumList(QStringLiteral("CAMPUS_ZONE")));   // kept in memory
        QVERIFY(documentExists(QStringLiteral("SEX_ID")));
        QVERIFY(documentExists(QStringLiteral("IM_GROUP_TYPE")));
        QVERIFY(!documentExists(QStringLiteral("CAMPUS_ZONE")));
        QVERIFY(!documentExists(QStringLiteral("evil")));
        // From a folder directly below dataRoot(), the name ../Documents/evil leads to this path,
        // so it is checked apart from documentExists().
        QVERIFY(!QFileInfo::exists(AppPaths::dataRoot() + QStringLiteral("/Documents/evil")));
        QVERIFY(!enums.getNationArray());

        // A resumed session restores the known names only.
        LoadResult r;
        // Loading from the files replaces the dictionary instead of merging into it, so it shrinks
        // from four names to the two that were archived.
        enums.loadResFromLocal(r.success(), r.failure());
        QVERIFY(r.wait());
        QCOMPARE(enums.enumDict().keys().size(), 2);
        // The entry with the repeated key is archived as well; only a lookup by key passes over
        // it.
        QCOMPARE(enums.getGroupTypeArray()->size(), 3);
        QVERIFY(!enums.getEnumList(QStringLiteral("CAMPUS_ZONE")));

        QVERIFY(enums.clearLocalCache());
        QVERIFY(!documentExists(QStringLiteral("SEX_ID")));
        QCOMPARE(enums.enumDict().size(), 2);   // clearing the files leaves memory alone
    }

    void enumLookups_data()
    {
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<QString>("name");
        // The ids in enumsReply() start at 1, which leaves 0 free to stand for no result.
        QTest::addColumn<qint64>("foundId");   // 0: nothing
        QTest::newRow("number") << QVariant(2) << "IM_GROUP_TYPE" << qint64(12);
        QTest::newRow("text") << QVariant(QStringLiteral("2")) << "IM_GROUP_TYPE" << qint64(12);
        // Text is compared by its numeric value, so "02" finds key 2.
        QTest::newRow("text with leading zero") << QVariant(QStringLiteral("02")) << "IM_GROUP_TYPE" << qint64(12);
        QTest::newRow("fractional number") << QVariant(2.0) << "IM_GROUP_TYPE" << qint64(12);
        // The same key under another name gives another entry: key 2 is id 2 in SEX_ID but id 12
        // in IM_GROUP_TYPE.
        QTest::newRow("other name") << QVariant(2) << "SEX_ID" << qint64(2);
        QTest::newRow("no match") << QVariant(9) << "IM_GROUP_TYPE" << qint64(0);
        QTest::newRow("text that is no number") << QVariant(QStringLiteral("班级")) << "IM_GROUP_TYPE" << qint64(0);
        QTest::newRow("unknown name") << QVariant(1) << "NATION_ID" << qint64(0);
    }

    void enumLookups()
    {
        QFETCH(QVariant, key);
        QFETCH(QString, name);
        QFETCH(qint64, foundId);
        loadEnumsFromServer();
        const auto found = EnumResService::getInstance().getEnumInfoByEnumKey(key, name);
        QCOMPARE(found ? found->enumId : 0, foundId);
        // getGroupTypeByKey() takes no name, so it can only be compared with the general lookup in
        // the rows for IM_GROUP_TYPE.
        if (name == QLatin1String("IM_GROUP_TYPE")) {
            const auto byType = EnumResService::getInstance().getGroupTypeByKey(key);
            QCOMPARE(byType ? byType->enumId : 0, foundId);
        }
    }

    void enumFailureKeepsWhatWasThere()
    {
        loadEnumsFromServer();
        // The entry has a name but no id, value, order or key, so the reply arrives as a success
        // and fails only when it is parsed.
        server.setHandler(CommonPaths::kAllEnums, [](const DevRequest&) {
            return DevReply::success(QJsonObject{{QStringLiteral("enumsList"), QJsonArray{QJsonObject{{QStringLiteral("enumAttr"), QStringLiteral("SEX_ID")}}}}});
        });
        LoadResult r;
        EnumResService::getInstance().loadResFromServer(r.success(), r.failure());
        QVERIFY(r.wait());
        QCOMPARE(r.failures.load(), 1);
        // The code is that of the parse error, while the message is the service's own text.
        QCOMPARE(r.code, qint64(int(ModelErrorCode::MissingField)));
        QCOMPARE(r.message, QStringLiteral("获取枚举资源失败,服务端返回数据格式错误"));
        // The two entries and their file from the first load are still there, so a reply must
        // parse completely before memory or disk is touched.
        QCOMPARE(EnumResService::getInstance().getSexArray()->size(), 2);
        QVERIFY(documentExists(QStringLiteral("SEX_ID")));
    }

    void emptyEnumsAndEmptyFiles()
    {
        // A reply without enumsList is valid and means no enumerations: the load succeeds and
        // empties the dictionary.
        server.setHandler(CommonPaths::kAllEnums, [](const DevRequest&) { return DevReply::success(QJsonObject{}); });
        LoadResult r;
        EnumResService::getInstance().loadResFromServer(r.success(), r.failure());
        QVERIFY(r.wait());
        QCOMPARE(r.successes.load(), 1);
        QVERIFY(EnumResService::getInstance().enumDict().isEmpty());
        QVERIFY(QDir(AppPaths::documentsFolder()).entryList(QDir::Files).isEmpty());

        // With no files to read, a local load still counts as a success and leaves the dictionary
        // empty.
        LoadResult local;
        EnumResService::getInstance().loadResFromLocal(local.success(), local.failure());
        QVERIFY(local.wait());
        QCOMPARE(local.successes.load(), 1);
        QVERIFY(EnumResService::getInstance().enumDict().isEmpty());
    }

    void homeStrings_data()
    {
        // The first two digits pick the province and the first four the city. 420105 gives 42 and
        // 4201, so 湖北省-武汉市, and the last two digits make no difference.
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("home");
        // An absent or zero code counts as found with an empty text, unlike a code whose province
        // does not exist, which gives no value.
        QTest::newRow("absent") << QVariant() << true << QString();
        QTest::newRow("zero") << QVariant(0) << true << QString();
        QTest::newRow("zero text") << QVariant(QStringLiteral("0")) << true << QString();
        QTest::newRow("number") << QVariant(110100) << true << QStringLiteral("北京市-市辖区");
        QTest::newRow("text") << QVariant(QStringLiteral("420100")) << true << QStringLiteral("湖北省-武汉市");
        QTest::newRow("district under a city") << QVariant(420105) << true << QStringLiteral("湖北省-武汉市");
        // If the city has no name or is not in the list, the province name stands alone, without
        // the dash.
        QTest::newRow("city without a name") << QVariant(420200) << true << QStringLiteral("湖北省");
        QTest::newRow("unknown city") << QVariant(429900) << true << QStringLiteral("湖北省");
        QTest::newRow("province without cities") << QVariant(650100) << true << QStringLiteral("新疆维吾尔自治区");
        // 440100 gives 44 and 4401, which match the stored 044 and 04401 only when compared as
        // numbers.
        QTest::newRow("codes with leading zeros compare as integers") << QVariant(440100) << true << QStringLiteral("广东省-广州市");
        QTest::newRow("unknown province") << QVariant(990100) << false << QString();
        QTest::newRow("too short for a province") << QVariant(4) << false << QString();
    }

    void homeStrings()
    {
        QFETCH(QVariant, code);
        QFETCH(bool, found);
        QFETCH(QString, home);
        loadProvincesFromServer();
        const auto text = ProvinceInfoService::getInstance().getHomeString(code);
        QCOMPARE(text.has_value(), found);
        if (found) {
            QCOMPARE(*text, home);
            // QCOMPARE treats a null and an empty QString as equal, so the rows with an empty home
            // need this extra check.
            QVERIFY(!text->isNull());
        }
    }

    void provinceAndCityByCode()
    {
        loadProvincesFromServer();
        auto& provinces = ProvinceInfoService::getInstance();
        // A longer code is cut to its first two digits here: 110105 finds province 11.
        QCOMPARE(provinces.getProvinceById(QStringLiteral("110105"))->provName, QStringLiteral("北京市"));
        QCOMPARE(provinces.getProvinceById(QStringLiteral("44"))->provName, QStringLiteral("广东省"));
        // One digit is too short for a province, and below three are too short for a city, even
        // though 4 and 420 begin existing codes.
        QVERIFY(!provinces.getProvinceById(QStringLiteral("4")));
        QCOMPARE(provinces.getCityByCityId(QStringLiteral("4201"))->cityName, QStringLiteral("武汉市"));
        QVERIFY(!provinces.getCityByCityId(QStringLiteral("420")));
        QCOMPARE(provinces.provinceArray()->size(), 4);
    }

    void provincesRestoreFromTheirFile()
    {
        loadProvincesFromServer();
        QVERIFY(documentExists(ProvinceInfoService::kFileName));
        LoadResult r;
        ProvinceInfoService::getInstance().loadResFromLocal(r.success(), r.failure());
        QVERIFY(r.wait());
        // Index 1 in both lists is 湖北省 and its city 4202, so order is kept through the file and a
        // city with an empty name is not dropped.
        QCOMPARE(ProvinceInfoService::getInstance().provinceArray()->at(1).cityList->at(1).cityCode, QStringLiteral("4202"));

        QVERIFY(ProvinceInfoService::getInstance().clearLocalCache());
        LoadResult missing;
        ProvinceInfoService::getInstance().loadResFromLocal(missing.success(), missing.failure());
        QVERIFY(missing.wait());
        // A missing file is a success, not a failure, but it clears the list in memory, as the
        // next check shows.
        QCOMPARE(missing.successes.load(), 1);
        QVERIFY(!ProvinceInfoService::getInstance().provinceArray());
        QVERIFY(!ProvinceInfoService::getInstance().getHomeString(110100));
        // Code 0 gives its empty text even with no provinces loaded, while 110100 needs the list
        // and finds nothing.
        QCOMPARE(*ProvinceInfoService::getInstance().getHomeString(0), QString());
    }

    void failedArchiveKeepsTheListInMemory()
    {
        // A directory with something in it now occupies the archive's path, so the file cannot be
        // written there.
        QVERIFY(QDir().mkpath(AppPaths::documentPath(ProvinceInfoService::kFileName) + QStringLiteral("/blocked")));
        server.setHandler(CommonPaths::kProvinces, [](const DevRequest&) { return DevReply::success(provincesReply()); });
        LoadResult r;
        ProvinceInfoService::getInstance().loadResFromServer(r.success(), r.failure());
        QVERIFY(r.wait());
        // Removed before the checks, because a failing QCOMPARE leaves the test at once and the
        // directory would still be there for the tests that follow.
        QDir(AppPaths::documentPath(ProvinceInfoService::kFileName)).removeRecursively();
        QCOMPARE(r.failures.load(), 1);
        QCOMPARE(r.code, qint64(-1));
        QCOMPARE(r.message, QStringLiteral("保存省市资源失败"));
        // The lookup works although saving failed: a failure with code -1 concerns the file, and
        // the loaded list can still be used.
        QCOMPARE(*ProvinceInfoService::getInstance().getHomeString(420100), QStringLiteral("湖北省-武汉市"));
    }

    // The server's own code and message reach the caller unchanged, in contrast to parse and save
    // failures, where the service supplies the text.
    void provinceServerFailurePassesThrough()
    {
        server.setHandler(CommonPaths::kProvinces, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("服务器繁忙")); });
        LoadResult r;
        ProvinceInfoService::getInstance().loadResFromServer(r.success(), r.failure());
        QVERIFY(r.wait());
        QCOMPARE(r.failures.load(), 1);
        QCOMPARE(r.code, qint64(500));
        QCOMPARE(r.message, QStringLiteral("服务器繁忙"));
    }
};

SA_TEST_MAIN(TstEnumProvince)
#include "tst_enum_province.moc"
