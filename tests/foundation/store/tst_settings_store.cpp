/*
 * Checks what the settings stores keep on disk and how the app's configuration is put together
 * from defaults, a config file and command-line arguments. The storage tests write through the
 * utility classes, then drop the in-memory UserDefaults object, change the key or rewrite the
 * file, and read again. The configuration tests are mostly tables: a _data method gives file
 * contents, arguments and the expected outcome, applyConfig passes them to
 * AppConfig::applyArguments, and the result is read back from the singleton or from AppClock. Both
 * the AppConfig and the UserDefaults objects are shared by the whole process, so the tests depend
 * on init() running before each of them.
 */
#include "support/TestSupport.h"
#include "foundation/net/BaseResponse.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/KeyChainUtil.h"
#include "foundation/store/KeyedArchiverUtil.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/time/AppClock.h"
#include "platform/time/PlatformClock.h"
#include "platform/store/AppPaths.h"
#include "platform/store/Keychain.h"
#include "platform/store/UserDefaults.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

class TstSettingsStore : public QObject {
    Q_OBJECT

    // The start-up's reading of a config file with these contents, then of the arguments after it.
    static void applyConfig(const QByteArray& contents, const QStringList& arguments = {})
    {
        // The directory and the file in it are deleted when this helper returns, so the config
        // file exists only for the length of the applyArguments call. What the tests check
        // afterwards is what AppConfig kept.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("c.conf"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contents);
        // Closing flushes QFile's buffer; without it the contents might not be on disk yet when
        // applyArguments opens the path.
        f.close();
        AppConfig::instance().applyArguments(QStringList{QStringLiteral("app"), QStringLiteral("--config"), path} + arguments);
    }

private slots:
    // Qt Test runs this before each test function and again before each row of a data-driven one,
    // so a setting left by one row does not reach the next.
    void init() { TestSupport::isolateAppData(); AppConfig::instance().resetToDefaults(); }

    // An absent number reads as 0 and an absent text as a null string, which is stricter than
    // empty. The login flag is the exception to "nothing stored means off": it reads as true until
    // false is stored.
    void defaultsWhenNothingIsStored()
    {
        QCOMPARE(NSUserDefaultUtil::getSchoolId(), qint64(0));
        QCOMPARE(NSUserDefaultUtil::getUserId(), qint64(0));
        QVERIFY(NSUserDefaultUtil::getOSKToken().isNull());
        QVERIFY(NSUserDefaultUtil::getUserName().isNull());
        QVERIFY(NSUserDefaultUtil::getShouldHoldInLoginVCFlag());
        QVERIFY(NSUserDefaultUtil::getAESKeyFromOSKToken().isNull());
    }

    void roundTripsAreEnciphered()
    {
        // The password mixes ASCII with Chinese characters, so the round trip also covers the text
        // encoding, not just the enciphering.
        NSUserDefaultUtil::storeSchoolId(12, QStringLiteral("2023010101"), QStringLiteral("p@ss 密码"));
        NSUserDefaultUtil::storeUserId(10001);
        NSUserDefaultUtil::storeShouldHoldInLoginVCFlag(false);
        // Drops the in-memory store, so the getters below have to work from what reached the file.
        UserDefaults::resetStandard();
        QCOMPARE(NSUserDefaultUtil::getSchoolId(), qint64(12));
        QCOMPARE(NSUserDefaultUtil::getUserName(), QStringLiteral("2023010101"));
        QCOMPARE(NSUserDefaultUtil::getPassword(), QStringLiteral("p@ss 密码"));
        QCOMPARE(NSUserDefaultUtil::getUserId(), qint64(10001));
        QVERIFY(!NSUserDefaultUtil::getShouldHoldInLoginVCFlag());
        // Nothing readable lies in the file.
        QFile f(UserDefaults::standard().filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray raw = f.readAll();
        // Only ASCII text is searched for. It would appear unchanged in the file if stored in the
        // clear, whereas the Chinese part could be written in an escaped form and its absence
        // would prove little.
        QVERIFY(!raw.contains("2023010101"));
        QVERIFY(!raw.contains("p@ss"));
        // The mask joins both read bits, so the check fails if either the group or others may read
        // the file.
        QVERIFY(!(f.permissions() & (QFile::ReadGroup | QFile::ReadOther)));
    }

    void entriesUnderAnotherKeyReadAsNone()
    {
        NSUserDefaultUtil::storeOSKToken(QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
        // The entry itself stays in the store; only the key changes. A value enciphered under the
        // earlier key must then read like a missing one, not as garbled text.
        AppConfig::instance().setSettingsKey(QStringLiteral("99999999zzzzzzzz"));
        QVERIFY(NSUserDefaultUtil::getOSKToken().isNull());
        QCOMPARE(NSUserDefaultUtil::getUserId(), qint64(0));
    }

    // The session key is the first 16 characters of the token. A 15-character token is too short
    // and gives none, a 16-character one is its own key, and of the 40-character one the 24 X's
    // are dropped.
    void sessionKey_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("key");
        // QCOMPARE treats null and empty strings as equal, so this row accepts either as "no key".
        QTest::newRow("15 characters") << QString(15, QLatin1Char('a')) << QString();
        QTest::newRow("16 characters") << QStringLiteral("0123456789abcdef") << QStringLiteral("0123456789abcdef");
        QTest::newRow("40 characters") << QStringLiteral("0123456789abcdefXXXXXXXXXXXXXXXXXXXXXXXX") << QStringLiteral("0123456789abcdef");
    }
    void sessionKey()
    {
        QFETCH(QString, token);
        QFETCH(QString, key);
        NSUserDefaultUtil::storeOSKToken(token);
        QCOMPARE(NSUserDefaultUtil::getOSKToken(), token);
        QCOMPARE(NSUserDefaultUtil::getAESKeyFromOSKToken(), key);
        // Removing the token must take the key with it, since the key is derived from the token.
        NSUserDefaultUtil::removeOSKToken();
        QVERIFY(NSUserDefaultUtil::getAESKeyFromOSKToken().isNull());
    }

    // The token is remembered between reads (it is read on every server call), but never past
    // a change of the stored value, of the settings key or of the file.
    void aRememberedTokenFollowsEveryChange()
    {
        // The two tokens differ in length and in their first 16 characters, so a stale value shows
        // up both in the token and in the key derived from it.
        const QString first = QStringLiteral("0123456789abcdef-first");
        const QString second = QStringLiteral("fedcba9876543210-second-and-longer-than-the-first");
        NSUserDefaultUtil::storeOSKToken(first);
        QCOMPARE(NSUserDefaultUtil::getOSKToken(), first);
        // The second read in a row is the one that can be answered from memory; it has to give the
        // same text.
        QCOMPARE(NSUserDefaultUtil::getOSKToken(), first);
        QFile f(UserDefaults::standard().filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A copy of the settings file as it stands with the first token, put back further down to
        // change the file behind the store's back.
        const QByteArray fileWithFirst = f.readAll();
        f.close();

        NSUserDefaultUtil::storeOSKToken(second);
        QCOMPARE(NSUserDefaultUtil::getOSKToken(), second);
        QCOMPARE(NSUserDefaultUtil::getUserName(), QString());   // another entry is not the token
        QCOMPARE(NSUserDefaultUtil::getOSKToken(), second);

        // Nothing stored changes here, only the key, so a token remembered in plain text must not
        // be handed out any more. Once the default key is back the second token reads again, which
        // shows that the failed read did not erase the entry.
        AppConfig::instance().setSettingsKey(QStringLiteral("99999999zzzzzzzz"));
        QVERIFY(NSUserDefaultUtil::getOSKToken().isNull());
        AppConfig::instance().resetToDefaults();
        QCOMPARE(NSUserDefaultUtil::getOSKToken(), second);

        // The store is dropped before its file is replaced, so the next read loads the restored
        // bytes and must find the first token, not the remembered second one.
        UserDefaults::resetStandard();
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(fileWithFirst);
        f.close();
        QCOMPARE(NSUserDefaultUtil::getOSKToken(), first);
        QCOMPARE(NSUserDefaultUtil::getAESKeyFromOSKToken(), first.left(16));

        NSUserDefaultUtil::removeOSKToken();
        QVERIFY(NSUserDefaultUtil::getOSKToken().isNull());
    }

    void damagedSettingsFileReadsAsAbsent()
    {
        // Storing a real value first makes the later 0 meaningful: without the damage the id would
        // read as 5.
        NSUserDefaultUtil::storeUserId(5);
        const QString path = UserDefaults::standard().filePath();
        // Lets go of the store that holds the 5 in memory, so the getter below has to load the
        // overwritten file.
        UserDefaults::resetStandard();
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[General]\nuser_id=@ByteArray(\\x01\\x02)\n\x00\xff garbage");
        f.close();
        QCOMPARE(NSUserDefaultUtil::getUserId(), qint64(0));
    }

    // Saving twice under one key replaces the item. The value alone would not prove it, so the
    // test also uses the number of items that remove() reports: 1, not 2.
    void keychainHoldsOneItem()
    {
        const QString key = QStringLiteral("cn.example.studentaffairs.deviceid");
        KeyChainUtil::save(key, QStringLiteral("first"));
        KeyChainUtil::save(key, QStringLiteral("second"));
        QCOMPARE(KeyChainUtil::load(key)->toString(), QStringLiteral("second"));
        // Exactly one item remains.
        QCOMPARE(Keychain::shared().remove(KeyChainUtil::getKeychainQuery(key)), 1);
        QVERIFY(!KeyChainUtil::load(key));
        // A damaged item reads as none.
        Keychain::shared().add(KeyChainUtil::getKeychainQuery(key), "not an archive");
        // The bytes were put straight into the keychain, past KeyChainUtil::save, so an item is
        // there but cannot be unarchived. load() then answers as it does for a missing one.
        QVERIFY(!KeyChainUtil::load(key));
    }

    void archivedFiles()
    {
        UploadPortraitResult r;
        r.path = QStringLiteral("/upload/a.jpg");
        QVERIFY(KeyedArchiverUtil::saveModel(r, QStringLiteral("PORTRAIT")));
        QCOMPARE(KeyedArchiverUtil::getModelFromFile<UploadPortraitResult>(QStringLiteral("PORTRAIT"))->path, r.path);
        // The same model is listed twice on purpose: the list must come back with both entries,
        // not with duplicates merged.
        QVERIFY(KeyedArchiverUtil::saveModelList(QList<UploadPortraitResult>{r, r}, QStringLiteral("LIST")));
        QCOMPARE(KeyedArchiverUtil::getModelListFromFile<UploadPortraitResult>(QStringLiteral("LIST"))->size(), 2);
        // A name that was never saved gives no value at all, which callers can tell from a stored
        // one.
        QVERIFY(!KeyedArchiverUtil::getDataFromFile(QStringLiteral("MISSING")));
        QVERIFY(FileUtil::deleteFile(QStringLiteral("PORTRAIT")));
        QVERIFY(!QFile::exists(AppPaths::documentPath(QStringLiteral("PORTRAIT"))));
        QVERIFY(FileUtil::deleteFile(QStringLiteral("PORTRAIT"))); // missing: still true
        // Names never leave the Documents folder.
        QVERIFY(!KeyedArchiverUtil::saveData(QCborValue(1), QStringLiteral("../escape")));
        // deleteFile answers true for a file that is merely missing, so the false here comes from
        // refusing a name that climbs out of the folder.
        QVERIFY(!FileUtil::deleteFile(QStringLiteral("../defaults.ini")));
    }

    void configFileAndArguments()
    {
        QCOMPARE(AppConfig::instance().baseUrl(), QStringLiteral("http://127.0.0.1:8866/"));
        QCOMPARE(AppConfig::instance().settingsKey().size(), 16);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("c.conf"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The address is written without a final slash on purpose; the check below expects one.
        f.write("[server]\nbaseUrl=https://sa.example.edu.cn/api\n[settings]\nkey=12345678abcdefgh\n");
        f.close();
        AppConfig::instance().applyArguments({QStringLiteral("app"), QStringLiteral("--config"), path});
        QCOMPARE(AppConfig::instance().baseUrl(), QStringLiteral("https://sa.example.edu.cn/api/"));
        QCOMPARE(AppConfig::instance().settingsKey(), QStringLiteral("12345678abcdefgh"));
        // The same file is applied again with --server after it, so both name an address and the
        // argument has to win.
        AppConfig::instance().applyArguments({QStringLiteral("app"), QStringLiteral("--config"), path,
                                              QStringLiteral("--server"), QStringLiteral("http://127.0.0.1:9000")});
        QCOMPARE(AppConfig::instance().baseUrl(), QStringLiteral("http://127.0.0.1:9000/"));
        // The setter takes no ftp address and keeps the value before it, here the one from
        // --server, not the default.
        AppConfig::instance().setBaseUrl(QStringLiteral("ftp://nope"));
        QCOMPARE(AppConfig::instance().baseUrl(), QStringLiteral("http://127.0.0.1:9000/"));
    }

    // The customer service's chat account: the relay's service account unless the file names
    // another; a value that is not a plain token is refused and the default stays.
    void customerServiceSetting_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("id");
        // The expected id is written out, while the test compares the starting value with
        // defaultCustomerServiceId(). A change of that default must be made here too.
        QTest::newRow("not set") << QByteArray() << "9000";
        QTest::newRow("set") << QByteArray("[chat]\ncustomerServiceId=kefu_01\n") << "kefu_01";
        QTest::newRow("a path") << QByteArray("[chat]\ncustomerServiceId=../9000\n") << "9000";
        QTest::newRow("empty") << QByteArray("[chat]\ncustomerServiceId=\n") << "9000";
    }
    void customerServiceSetting()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, id);
        QCOMPARE(AppConfig::instance().customerServiceId(), AppConfig::defaultCustomerServiceId());
        applyConfig(file);
        QCOMPARE(AppConfig::instance().customerServiceId(), id);
        // The setter reports a refusal by returning false. It is tried after the file was applied,
        // so in the "set" row the value that must survive is "kefu_01", not the default.
        QVERIFY(!AppConfig::instance().setCustomerServiceId(QStringLiteral("a b")));
        QCOMPARE(AppConfig::instance().customerServiceId(), id);
    }

    // The chat relay: the development relay unless the file or "--chat" names another (the
    // command line wins); only ws:// and wss:// addresses with a host count, anything else
    // leaves the value before it and says so.
    void chatRelaySetting_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("relay");
        QTest::addColumn<bool>("warned");
        // A valid address with its own port and path, which must be kept exactly as written.
        const QByteArray chosen("[chat]\nrelayUrl=wss://chat.sa.example.edu.cn:9443/relay\n");
        QTest::newRow("not set") << QByteArray() << QStringList() << "ws://127.0.0.1:8867/" << false;
        QTest::newRow("file") << chosen << QStringList() << "wss://chat.sa.example.edu.cn:9443/relay" << false;
        QTest::newRow("command line over the file")
            << chosen << QStringList{"--chat", "ws://127.0.0.1:20467/"} << "ws://127.0.0.1:20467/" << false;
        QTest::newRow("file: http") << QByteArray("[chat]\nrelayUrl=http://127.0.0.1:8867/\n") << QStringList()
                                    << "ws://127.0.0.1:8867/" << true;
        // With three slashes the host part is empty and "/relay" is only the path, so the scheme
        // alone does not make the address valid.
        QTest::newRow("file: no host") << QByteArray("[chat]\nrelayUrl=ws:///relay\n") << QStringList()
                                       << "ws://127.0.0.1:8867/" << true;
        // An empty value counts as given and refused, so it warns, unlike the "not set" row, which
        // ends with the same relay silently.
        QTest::newRow("file: empty") << QByteArray("[chat]\nrelayUrl=\n") << QStringList() << "ws://127.0.0.1:8867/" << true;
        // "20467" has neither scheme nor host. The file was accepted first, so its address stays,
        // not the default.
        QTest::newRow("command line: not an address")
            << chosen << QStringList{"--chat", "20467"} << "wss://chat.sa.example.edu.cn:9443/relay" << true;
        QTest::newRow("command line: file scheme")
            << QByteArray() << QStringList{"--chat", "file:///tmp/relay"} << "ws://127.0.0.1:8867/" << true;
    }
    void chatRelaySetting()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, arguments);
        QFETCH(QString, relay);
        QFETCH(bool, warned);
        QCOMPARE(AppConfig::instance().chatRelayUrl(), AppConfig::defaultChatRelayUrl());
        // The expected message must be announced before applyConfig causes it, and Qt Test fails
        // the row if it never comes. The pattern covers both sources: rows with a bad file value
        // may name relayUrl, those with a bad argument --chat.
        if (warned) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("relayUrl|--chat")));
        }
        applyConfig(file, arguments);
        QCOMPARE(AppConfig::instance().chatRelayUrl(), relay);
        // The server's own setting is another one.
        QCOMPARE(AppConfig::instance().baseUrl(), AppConfig::defaultBaseUrl());
    }

    // The position source: "devserver" unless the file or "--location" names another (the
    // command line wins); a value the source grammar refuses leaves the one before and says so.
    void locationSetting_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("warned");
        const QByteArray fixed("[location]\nsource=fixed:28.2,112.9\n");
        QTest::newRow("not set") << QByteArray() << QStringList() << "devserver" << false;
        QTest::newRow("file") << fixed << QStringList() << "fixed:28.2,112.9" << false;
        QTest::newRow("command line over the file")
            << fixed << QStringList{"--location", "devserver:127.0.0.1:20468"} << "devserver:127.0.0.1:20468" << false;
        // A devserver source needs host and port. Without the port it is refused and the file's
        // fixed position stays.
        QTest::newRow("command line: no port")
            << fixed << QStringList{"--location", "devserver:127.0.0.1"} << "fixed:28.2,112.9" << true;
        // "scripted" is not accepted from the command line, so the source stays at its default.
        QTest::newRow("command line: tests only")
            << QByteArray() << QStringList{"--location", "scripted"} << "devserver" << true;
    }
    void locationSetting()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, arguments);
        QFETCH(QString, source);
        QFETCH(bool, warned);
        if (warned) {
            // The pattern names only the option because both warning rows get their bad value from
            // the command line.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("--location")));
        }
        applyConfig(file, arguments);
        QCOMPARE(AppConfig::instance().locationSource(), source);
    }

    // The demo clock: "--clock" (or [clock] start) starts the app's clock at the given time and
    // it runs on from there, as the devserver's does with the same value; the command line wins
    // over the file; a time that does not read leaves the clock as it was and says so; without
    // either the app reads the machine's clock. A test's fixed override still wins over it.
    void clockOption_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QDateTime>("starts");   // invalid: the machine's clock
        QTest::addColumn<bool>("warned");
        const QDateTime morning(QDate(2026, 12, 16), QTime(9, 55));
        const QDateTime evening(QDate(2026, 12, 16), QTime(21, 35, 20));
        const QByteArray file("[clock]\nstart=2026-12-16 21:35:20\n");
        QTest::newRow("not set") << QByteArray() << QStringList() << QDateTime() << false;
        QTest::newRow("command line") << QByteArray() << QStringList{"--clock", "2026-12-16 09:55"} << morning << false;
        QTest::newRow("file, with seconds") << file << QStringList() << evening << false;
        QTest::newRow("command line over the file") << file << QStringList{"--clock", "2026-12-16 09:55"} << morning << false;
        // A time without a date is refused; with no file to fall back on, the machine's clock
        // stays.
        QTest::newRow("command line: not a time") << QByteArray() << QStringList{"--clock", "09:55"} << QDateTime() << true;
        // 30 February does not exist, so the argument is refused and the start already taken from
        // the file, 21:35:20, stays in force.
        QTest::newRow("command line: no such day") << file << QStringList{"--clock", "2026-02-30 09:55"} << evening << true;
    }
    void clockOption()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, arguments);
        QFETCH(QDateTime, starts);
        QFETCH(bool, warned);
        if (warned) QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("--clock")));
        // An override would hide the demo clock from the checks below, so none may be set at this
        // point.
        AppClock::clearOverride();
        applyConfig(file, arguments);
        const QDateTime expected = starts.isValid() ? starts : PlatformClock::systemNow();
        // The clock has been running since applyConfig, so it is compared within 2 seconds, in
        // either direction, and not for equality.
        QVERIFY2(qAbs(AppClock::now().msecsTo(expected)) < 2000, qPrintable(AppClock::now().toString(Qt::ISODate)));
        // It runs on with real time.
        const QDateTime first = AppClock::now();
        // A clock stopped at its start would show 0 ms here. After a sleep of 1100 ms at least
        // 1000 must have passed, and the limit of 3000 leaves room for a busy machine.
        QThread::msleep(1100);
        const qint64 ran = first.msecsTo(AppClock::now());
        QVERIFY2(ran >= 1000 && ran < 3000, qPrintable(QString::number(ran)));
        // A test's fixed time wins while it is set; the demo clock comes back after it.
        const QDateTime fixed(QDate(2030, 1, 1), QTime(12, 0));
        AppClock::setOverride(fixed);
        QCOMPARE(AppClock::now(), fixed);
        AppClock::clearOverride();
        // The tolerance is wider than before because expected is still the starting time, while
        // the clock has moved on by the sleep of more than a second.
        QVERIFY(qAbs(AppClock::now().msecsTo(expected)) < 5000);
        // Back to the defaults: the system's clock (where this suite placed it).
        AppConfig::instance().resetToDefaults();
        // Both clocks are read at nearly the same moment, so one second is enough; a demo start
        // left in force would be far off.
        QVERIFY(qAbs(AppClock::now().msecsTo(PlatformClock::systemNow())) < 1000);
    }
};

// The include that follows brings in the moc output. It is needed because the Q_OBJECT class is
// declared in this .cpp file and not in a header.
SA_TEST_MAIN(TstSettingsStore)
#include "tst_settings_store.moc"
