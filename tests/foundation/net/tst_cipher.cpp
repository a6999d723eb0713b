/*
 * Checks the ciphers and encodings that requests and replies pass through, mostly against a second
 * implementation: Base64 against Qt's strict decoder, parameter JSON against QJsonDocument's
 * writer, and AES against the openssl command. A dictionary is written as indented JSON,
 * enciphered with AES in whole blocks and put into Base64; a reply takes the same steps backwards.
 * The byte functions report failure with an empty optional, the text functions with a null
 * QString. The openssl test needs that program to be installed, and the RSA test reads a private
 * key file of the development server.
 */
#include "support/TestSupport.h"
#include "foundation/net/AES.h"
#include "foundation/net/RSAUtil.h"
#include "foundation/store/AppConfig.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <limits>
#include <QProcess>
#include <QTemporaryFile>

class TstCipher : public QObject {
    Q_OBJECT
private slots:
    // Padding adds 1 to 16 bytes and is never left out: 15 + 1 gives one block, while 16 bytes
    // already full get a whole extra block and come to 32.
    void cipherLengths_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<int>("cipherBytes");
        QTest::newRow("empty") << QByteArray() << 16;
        QTest::newRow("15 bytes") << QByteArray(15, 'a') << 16;
        QTest::newRow("16 bytes") << QByteArray(16, 'a') << 32;
        QTest::newRow("17 bytes") << QByteArray(17, 'a') << 32;
    }
    void cipherLengths()
    {
        QFETCH(QByteArray, plain);
        QFETCH(int, cipherBytes);
        // A sixteen-character key means AES-128 here in spite of the function's name:
        // opensslCommandLineReadsWhatWeSend reads the result of such a key with -aes-128-ecb.
        const auto c = AESEncryption::AES256EncryptWithKey(plain, QStringLiteral("1234567890abcdef"));
        QVERIFY(c);
        QCOMPARE(c->size(), cipherBytes);
        QCOMPARE(*AESEncryption::AES256DecryptWithKey(*c, QStringLiteral("1234567890abcdef")), plain);
    }

    // Even an empty object is a few characters of JSON, which padding fills up to one block of 16.
    // Sixteen bytes make six groups of four Base64 characters, hence 24.
    void emptyDictionaryIsOneBlock()
    {
        const QString text = AES::encryptDict(QJsonObject{}, QStringLiteral("1234567890abcdef"));
        QCOMPARE(Base64::decode(text)->size(), 16);
        QCOMPARE(Base64::encode(QByteArray(16, 'x')).size(), 24);
        // 16 plain bytes give 44 Base64 characters ending in one "=".
        const auto c = AESEncryption::AES256EncryptWithKey(QByteArray(16, 'x'), QStringLiteral("k"));
        // The cipher text is 32 bytes, or 10 × 3 + 2. The two bytes left over make a last group
        // with a single "=", which gives 11 × 4 = 44 characters.
        const QString b = Base64::encode(*c);
        QCOMPARE(b.size(), 44);
        QVERIFY(b.endsWith(QLatin1Char('=')) && !b.endsWith(QStringLiteral("==")));
    }

    // The fast decoder must accept and refuse exactly what Qt's strict decoder does, and give
    // the same bytes.
    void base64IsStrict_data()
    {
        // No result is listed for a row: base64IsStrict asks Qt's decoder about the same text, so
        // good and bad rows stand side by side.
        QTest::addColumn<QByteArray>("text");
        const auto row = [](const char* name, const QByteArray& text) { QTest::newRow(name) << text; };
        row("padded with one", "YWI=");
        row("padded with two", "YQ==");
        row("no padding needed", "YWJj");
        row("long", QByteArray(3000, 'x').toBase64());
        // 256 bytes are 85 × 3 + 1, so this text ends with two pads.
        row("every byte value", [] { QByteArray b; for (int i = 0; i < 256; ++i) b.append(char(i)); return b.toBase64(); }());
        row("unpadded", "YQ");
        row("padding inside", "YQ==YWJj");
        row("one pad in the middle", "YWJ=YWJj");
        row("three pads", "Y===");
        row("only pads", "====");
        row("leading space", " YWJj");
        row("trailing newline", "YWJj\n");
        row("space inside", "YW Jj");
        row("line break inside", "YWJj\nYWJj");
        row("url-safe alphabet", "-_-_");
        row("not ASCII", "YWJ\xC3");
        row("empty", "");
        // Three characters carry 18 bits for two bytes, so two bits are left over. In "YWI=" they
        // are zero; "K" sets one of them. In "YR==" it is four bits that are left over, and "R"
        // sets the lowest.
        row("bits left over after one pad", "YWK=");
        row("bits left over after two pads", "YR==");
        row("bad character in an early group", "YW*jYWJj");
        row("bad character in the padded group", "Y*==");
        row("bad character last before the pad", "YW*=");
        // Ninety-six good characters, 24 whole groups, come first, so the bad one is met only
        // after a long good run.
        row("bad character in a late group", QByteArray(96, 'Q') + "YW*jYWJj");
        row("bad character in the last whole group before the pad", QByteArray(96, 'Q') + "YW*jYQ==");
        row("high byte in a late group", QByteArray(96, 'Q') + "YW\xC3j");
        // The lengths cover each remainder by three. 47 and 48 bytes both encode to 64 characters
        // and 49 to 68, which puts cases at and just past a 64-character mark.
        for (int length : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 47, 48, 49, 100}) {
            QByteArray bytes;
            // 0xF7 is odd, so the values do not repeat within a row, and adding the length makes
            // rows start with different bytes.
            for (int i = 0; i < length; ++i) bytes.append(char(0xF7 * (i + 1) + length));
            QTest::newRow(qPrintable(QStringLiteral("%1 bytes").arg(length))) << bytes.toBase64();
        }
    }
    void base64IsStrict()
    {
        QFETCH(QByteArray, text);
        // Without this flag Qt skips characters outside the alphabet and decodes the rest, which
        // would make it a useless judge of strictness.
        const auto qt = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
        const auto ours = Base64::decode(QByteArrayView(text));
        QCOMPARE(ours.has_value(), bool(qt));
        if (ours) {
            QCOMPARE(*ours, *qt);
        }
        // Every text Qt accepts also tests the encoder, with the decoded bytes as its input.
        if (qt) {
            QCOMPARE(Base64::encode(*qt).toLatin1(), (*qt).toBase64());
        }
    }

    void decryptDataGivesTheServersBytes()
    {
        const QByteArray plain = QStringLiteral("{\"name\":\"学生事务\"}").toUtf8();
        const QString key = QStringLiteral("1234567890abcdef");
        const QString text = Base64::encode(*AESEncryption::AES256EncryptWithKey(plain, key));
        QCOMPARE(*AES::decryptData(text.toLatin1(), key), plain);
        QCOMPARE(AES::decryptString(text, key), QString::fromUtf8(plain));
        QVERIFY(!AES::decryptData(QByteArrayView(), key));
        // "YWJj" is good Base64, but it decodes to the three bytes "abc", and the cipher works on
        // multiples of 16.
        QVERIFY(!AES::decryptData("YWJj", key));   // not a whole cipher block
    }

    // Keys are brought to 16 characters: a shorter one is filled up with zeros and a longer one is
    // cut. Comparing cipher texts works because the same key and plain text give the same bytes
    // each time; there is no random part.
    void keyPaddingAndCutting()
    {
        const QByteArray plain("student affairs");
        const QString ten = QStringLiteral("abcdefghij");
        const QString tenZeros = ten + QString(6, QChar(0));
        QCOMPARE(*AESEncryption::AES256EncryptWithKey(plain, ten), *AESEncryption::AES256EncryptWithKey(plain, tenZeros));
        QCOMPARE(*AESEncryption::AES256EncryptWithKey(plain, QStringLiteral("abcdefghijklmnopqrst")),
                 *AESEncryption::AES256EncryptWithKey(plain, QStringLiteral("abcdefghijklmnop")));
        QCOMPARE(*AESEncryption::AES256EncryptWithKey(plain, QString()), *AESEncryption::AES256EncryptWithKey(plain, QString(16, QChar(0))));
    }

    void wrongKeyOrDamagedTextGivesNothing()
    {
        const QString text = AES::encryptDict(QJsonObject{{QStringLiteral("userId"), 5}}, QStringLiteral("1234567890abcdef"));
        QVERIFY(AES::decryptString(text, QStringLiteral("fedcba0987654321")).isNull());
        QVERIFY(AES::decryptString(QStringLiteral("not base64 !!"), QStringLiteral("1234567890abcdef")).isNull());
        // This is good Base64 again, but 20 bytes are not a whole number of blocks.
        QVERIFY(AES::decryptString(Base64::encode(QByteArray(20, 'a')), QStringLiteral("1234567890abcdef")).isNull());
        QVERIFY(AES::decryptString(QString(), QStringLiteral("1234567890abcdef")).isNull());

        // A wrong key passes the padding check about once in 256 keys; every one of these must
        // still give nothing rather than noise for the caller to read.
        const QString reply = AES::encryptDict(QJsonObject{{QStringLiteral("enumsList"), QJsonArray()}}, QStringLiteral("ffffffffffffffff"));
        int passedPadding = 0;
        for (int i = 0; i < 4096; ++i) {
            // The number is written in hexadecimal and filled with zeros to 16 characters: 255
            // becomes "00000000000000ff". No value below 4096 can reach the key of all "f" that
            // made the reply.
            const QString wrong = QStringLiteral("%1").arg(i, 16, 16, QLatin1Char('0'));
            const auto bytes = Base64::decode(reply);
            // At one chance in 256, about 16 of the 4096 keys should get through here. decryptData
            // must then refuse the bytes for another reason than their padding.
            passedPadding += AESEncryption::AES256DecryptInPlace(QByteArray(*bytes), wrong).has_value();
            QVERIFY2(!AES::decryptData(reply.toLatin1(), wrong), qPrintable(wrong));
        }
        QVERIFY(passedPadding > 0);   // the case above is really met
    }

    // The parameters travel as Qt's pretty-printed JSON, byte for byte, whether the cipher's
    // own writer (flat objects) or Qt's writes them.
    void decryptsToThePrettyJsonByteForByte_data()
    {
        QTest::addColumn<QJsonObject>("dict");
        QTest::newRow("usual parameters") << QJsonObject{{"userId", 5}, {"name", QStringLiteral("李雷")}, {"date", "2026-12-13"}};
        QTest::newRow("empty") << QJsonObject{};
        // JSON demands an escape for characters below 0x20, so 1 and 0x1F need one while 0x7F does
        // not. The slash may be written either way, and the bytes must follow Qt's choice.
        QTest::newRow("escapes and control characters")
            << QJsonObject{{"s", QStringLiteral("a\"b\\c/d\b\f\n\r\t") + QChar(1) + QChar(0x1F) + QChar(0x7F) + QChar(0x2028)}};
        QTest::newRow("escaped key") << QJsonObject{{QStringLiteral("k\"\n"), 1}};
        // The two 64-bit limits have more digits than a double holds exactly, so they have to be
        // written as integers.
        QTest::newRow("true, false, null, limits")
            << QJsonObject{{"t", true}, {"f", false}, {"n", QJsonValue()}, {"max", std::numeric_limits<qint64>::max()},
                           {"min", std::numeric_limits<qint64>::min()}, {"zero", 0}, {"neg", -42}};
        QTest::newRow("empty text") << QJsonObject{{"e", ""}};
        // Left to Qt's writer:
        QTest::newRow("fraction") << QJsonObject{{"d", 1.5}, {"id", 3}};
        QTest::newRow("nested") << QJsonObject{{"o", QJsonObject{{"a", 1}}}, {"l", QJsonArray{1, "x"}}};
        QTest::newRow("emoji") << QJsonObject{{"s", QStringLiteral("好😀")}};
        QTest::newRow("lone surrogate") << QJsonObject{{"s", QString(QChar(0xD800))}};
    }
    void decryptsToThePrettyJsonByteForByte()
    {
        QFETCH(QJsonObject, dict);
        const QString key = QStringLiteral("1234567890abcdef");
        const auto plain = AES::decryptData(AES::encryptDict(dict, key).toLatin1(), key);
        QVERIFY(plain);
        // Bytes are compared, not parsed objects, so a difference in indentation, in escapes or in
        // the final line break fails too.
        QCOMPARE(*plain, QJsonDocument(dict).toJson(QJsonDocument::Indented));
    }

    void opensslCommandLineReadsWhatWeSend()
    {
        const QString key = QStringLiteral("1234567890abcdef");
        const QJsonObject dict{{QStringLiteral("schoolId"), 12}, {QStringLiteral("text"), QStringLiteral("宿舍")}};
        QProcess p;
        // -d deciphers, -a takes Base64 input, -A expects it on a single line, and -K wants the
        // key as hexadecimal digits.
        p.start(QStringLiteral("openssl"), {QStringLiteral("enc"), QStringLiteral("-d"), QStringLiteral("-aes-128-ecb"),
                                           QStringLiteral("-a"), QStringLiteral("-A"), QStringLiteral("-K"),
                                           QString::fromLatin1(key.toLatin1().toHex())});
        // The install script installs the command: without it this cross-check fails.
        QVERIFY2(p.waitForStarted(), "the openssl command line is missing (scripts/install-deps.sh installs it)");
        p.write(AES::encryptDict(dict, key).toLatin1() + "\n");
        // openssl reads until its input ends. With the channel left open it would go on waiting
        // and waitForFinished would run out of time.
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QJsonDocument::fromJson(p.readAllStandardOutput()).object(), dict);
    }

    void rsaBlocksRoundTrip()
    {
        QFile priv(QStringLiteral(SA_DEVSERVER_KEYS "/dev_login_private.pem"));
        QVERIFY(priv.open(QIODevice::ReadOnly));
        const QString privatePem = QString::fromUtf8(priv.readAll());
        // 300 bytes need three blocks of at most 117 bytes under a 1024-bit key.
        const QString plain = QString(100, QLatin1Char('x')) + QStringLiteral("中文") + QString(194, QLatin1Char('y'));
        const QString cipher = RSAUtil::encryptString(plain, AppConfig::defaultLoginPublicKey());
        // 300 bytes split into 117 + 117 + 66, and each block comes out as long as the key, 128
        // bytes. The limit of 117 is 128 less the 11 bytes that PKCS#1 padding takes at least.
        QCOMPARE(Base64::decode(cipher)->size(), 3 * 128);
        QCOMPARE(RSAUtil::decryptString(cipher, privatePem), plain);
        QVERIFY(RSAUtil::encryptString(plain, QStringLiteral("not a key")).isNull());
    }
};

SA_TEST_MAIN(TstCipher)
#include "tst_cipher.moc"
