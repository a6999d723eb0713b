#include "support/TestSupport.h"
#include "foundation/model/JsonModel.h"
#include "foundation/net/BaseResponse.h"

struct Tag : JsonModel<Tag> {
    QString name;
    std::optional<qint64> weight;
    SA_MODEL_FIELDS(Tag, SA_FIELD(name), SA_FIELD(weight))
};

struct Sample : JsonModel<Sample> {
    qint64 id = 0;
    std::optional<QString> title;
    std::optional<double> score;
    std::optional<bool> active;
    std::optional<QList<Tag>> tags;
    std::optional<Tag> main;
    std::optional<qint64> secret;
    SA_MODEL_FIELDS(Sample, SA_FIELD(id), SA_FIELD_ARCHIVE(title, "t"), SA_FIELD(score), SA_FIELD(active),
                    SA_FIELD(tags), SA_FIELD(main), SA_FIELD_NOT_ARCHIVED(secret))
};

class TstJsonModel : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("error");
        QTest::addColumn<qint64>("id");
        QTest::newRow("full") << R"({"id":5,"title":"课","score":1.5,"active":true,"tags":[{"name":"a"}],"main":{"name":"m","weight":"3"}})" << 0 << qint64(5);
        QTest::newRow("id as text") << R"({"id":"42"})" << 0 << qint64(42);
        QTest::newRow("null optional") << R"({"id":1,"title":null,"tags":null})" << 0 << qint64(1);
        QTest::newRow("missing required") << R"({"title":"x"})" << int(ModelErrorCode::MissingField) << qint64(0);
        QTest::newRow("null required") << R"({"id":null})" << int(ModelErrorCode::MissingField) << qint64(0);
        QTest::newRow("bad element fails list") << R"({"id":1,"tags":[{"name":"a"},{"weight":2}]})" << int(ModelErrorCode::MissingField) << qint64(0);
        QTest::newRow("wrong type") << R"({"id":{"x":1}})" << int(ModelErrorCode::TypeMismatch) << qint64(0);
        // Numbers beyond qint64 are no integers of ours (converting them would be undefined).
        QTest::newRow("id beyond 2^63") << R"({"id":1e300})" << int(ModelErrorCode::TypeMismatch) << qint64(0);
        QTest::newRow("id text beyond 2^63") << R"({"id":"-9.3e18"})" << int(ModelErrorCode::TypeMismatch) << qint64(0);
        QTest::newRow("largest double below 2^63") << R"({"id":9223372036854774784})" << 0 << qint64(9223372036854774784);
        QTest::newRow("huge number as a text") << R"({"id":1,"title":1e300})" << 0 << qint64(1);
        QTest::newRow("not json") << "<html>" << int(ModelErrorCode::InvalidJson) << qint64(0);
        QTest::newRow("array, not object") << "[1,2]" << int(ModelErrorCode::InvalidJson) << qint64(0);
        QTest::newRow("empty") << "" << int(ModelErrorCode::NilInput) << qint64(0);
    }
    void parse()
    {
        QFETCH(QString, json);
        QFETCH(int, error);
        QFETCH(qint64, id);
        ModelError err;
        const auto s = Sample::fromJson(json, &err);
        QCOMPARE(err.intCode(), error);
        QCOMPARE(s.has_value(), error == 0);
        if (s) {
            QCOMPARE(s->id, id);
        }
        if (s && s->title && json.contains(QLatin1String("1e300"))) {
            QCOMPARE(*s->title, QStringLiteral("1e+300"));   // as any non-integer, shortest form
        }
    }

    // A number where a text is held is written as the shortest text that reads back as the
    // same double, on both reading roads (the document and the one-pass text reader).
    void numbersHeldAsTextKeepTheirDigits_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("rate") << "0.95" << "0.95";
        QTest::newRow("rate 0.1") << "0.1" << "0.1";
        QTest::newRow("longitude") << "114.41648" << "114.41648";
        QTest::newRow("latitude") << "30.517029" << "30.517029";
        QTest::newRow("negative") << "-0.3" << "-0.3";
        QTest::newRow("integer as double") << "12.0" << "12";
        QTest::newRow("integer") << "42" << "42";
        QTest::newRow("large integer") << "9007199254740993" << "9007199254740992";
        QTest::newRow("very large") << "1.5e300" << "1.5e+300";
        QTest::newRow("very small") << "2.5e-8" << "2.5e-08";
        QTest::newRow("smallest normal") << "2.2250738585072014e-308" << "2.2250738585072014e-308";
    }
    void numbersHeldAsTextKeepTheirDigits()
    {
        QFETCH(QString, number);
        QFETCH(QString, text);
        const QString json = QStringLiteral(R"({"id":1,"title":%1})").arg(number);
        const auto viaText = Sample::fromJson(json);
        QVERIFY(viaText && viaText->title);
        QCOMPARE(*viaText->title, text);
        const auto viaObject = Sample::fromJsonObject(QJsonDocument::fromJson(json.toUtf8()).object());
        QVERIFY(viaObject && viaObject->title);
        QCOMPARE(*viaObject->title, text);
        QCOMPARE(viaText->title->toDouble(), QJsonDocument::fromJson(json.toUtf8()).object().value(QStringLiteral("title")).toDouble());
    }

    // An archive is outside input too: a double out of qint64's range fails its model.
    void archivedNumberBeyondRangeFails()
    {
        QCborMap m;
        m.insert(QStringLiteral("id"), 1e300);
        QVERIFY(!Sample::fromArchive(m));
        m.insert(QStringLiteral("id"), 12.0);
        QCOMPARE(Sample::fromArchive(m)->id, 12);
    }

    void nestedValuesAreRead()
    {
        const auto s = Sample::fromJson(R"({"id":5,"title":"课","tags":[{"name":"a"},{"name":"b","weight":2}],"main":{"name":"m","weight":"3"}})");
        QVERIFY(s);
        QCOMPARE(*s->title, QStringLiteral("课"));
        QCOMPARE(s->tags->size(), 2);
        QCOMPARE(*s->tags->at(1).weight, qint64(2));
        QCOMPARE(*s->main->weight, qint64(3));
        QVERIFY(!s->score);
    }

    void writingLeavesUnsetFieldsOut()
    {
        Sample s;
        s.id = 9;
        s.active = false;
        const QJsonObject o = s.toJsonObject();
        QCOMPARE(o.keys(), (QStringList{QStringLiteral("active"), QStringLiteral("id")}));
        QCOMPARE(o.value(QStringLiteral("active")).toBool(true), false);
        const auto back = Sample::fromJsonObject(o);
        QVERIFY(back);
        QCOMPARE(back->toJsonObject(), o);
    }

    void archiveUsesArchiveKeysAndSkipsUnarchivedFields()
    {
        Sample s;
        s.id = 3;
        s.title = QStringLiteral("t1");
        s.secret = 77;
        s.tags = QList<Tag>{Tag{}};
        (*s.tags)[0].name = QStringLiteral("x");
        const QCborMap m = s.toArchive();
        QVERIFY(m.contains(QStringLiteral("t")));
        QVERIFY(!m.contains(QStringLiteral("title")));
        QVERIFY(!m.contains(QStringLiteral("secret")));
        const auto back = Sample::fromArchive(m);
        QVERIFY(back);
        QCOMPARE(*back->title, QStringLiteral("t1"));
        QCOMPARE(back->tags->at(0).name, QStringLiteral("x"));
        QVERIFY(!back->secret);
        QVERIFY(!Sample::fromArchive(QCborMap{})); // the required id is missing
    }

    void listsParseWhole()
    {
        QVERIFY(Tag::listFromJson(R"([{"name":"a"},{"name":"b"}])"));
        ModelError err;
        QVERIFY(!Tag::listFromJson(R"([{"name":"a"},{}])", &err));
        QCOMPARE(err.code, ModelErrorCode::MissingField);
    }

    void envelopeRequiresCodeAndMessage()
    {
        QVERIFY(BaseResponse::fromJson(R"({"code":200,"message":"ok"})"));
        QVERIFY(!BaseResponse::fromJson(R"({"code":200})"));
        QVERIFY(!BaseResponse::fromJson(R"({"message":"x","data":"y"})"));
        QVERIFY(!UploadPortraitResult::fromJson(R"({})"));
        QCOMPARE(UploadPortraitResult::fromJson(R"({"path":"/img/a.jpg"})")->path, QStringLiteral("/img/a.jpg"));
    }
};

SA_TEST_MAIN(TstJsonModel)
#include "tst_json_model.moc"
