/*
 * Pins how models declared with the field macros turn JSON text, JSON objects and CBOR archives
 * into structs and back. A read gives a std::optional model and, on failure, a ModelError; tests
 * then look at the fields or write the model out again. Sample serves the tests of single rules,
 * while Kinds, with its base KindsBase, holds the field kinds together and goes through
 * transcript, which turns a result into strings. Those strings are compared exactly, so a change
 * of key, number form or error text shows at once. The slots build their own models and share no
 * state.
 */
#include "support/TestSupport.h"
#include "foundation/model/JsonModel.h"
#include "foundation/model/JsonNumberOrZero.h"
#include "foundation/net/BaseResponse.h"

// A plain member is required, while a std::optional one may be missing or null, so an object
// without "name" cannot be read as a Tag. Both larger models nest it, singly and in a list.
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
    // The second argument is the archive key only: title is "title" in JSON and "t" in an archive.
    // SA_FIELD takes its key from the member's name, so renaming a member changes the stored and
    // sent form.
    SA_MODEL_FIELDS(Sample, SA_FIELD(id), SA_FIELD_ARCHIVE(title, "t"), SA_FIELD(score), SA_FIELD(active),
                    SA_FIELD(tags), SA_FIELD(main), SA_FIELD_NOT_ARCHIVED(secret))
};

// Every kind of field at once, for the table below that pins what each one reads, writes and
// archives: stored files and the server depend on these forms.
struct KindsBase : JsonModel<KindsBase> {
    std::optional<qint64> baseId;
    QString baseName;
    SA_MODEL_FIELDS(KindsBase, SA_FIELD(baseId), SA_FIELD_ARCHIVE(baseName, "bn"))
};

// The base's fields are read and written along with the derived ones, and in an archive they come
// first: baseId, bn, then count. JSON text comes out in alphabetical order instead, because
// QJsonObject sorts its keys.
struct Kinds : JsonModelDerived<Kinds, KindsBase> {
    // A start value that is not empty makes "unset" visible: if reading merely skipped a missing
    // or dropped "loose", the name "preset" would turn up in the written text.
    static Tag preset()
    {
        Tag t;
        t.name = QStringLiteral("preset");
        return t;
    }
    int count = 0;
    double rate = 0;
    bool flag = false;
    QString renamed;
    std::optional<QString> text;
    std::optional<QList<Tag>> tags;
    std::optional<Tag> loose = preset();   // lenient; absent, null and dropped all unset it
    // A text is read for the number it starts with, so "12abc" gives 12, and one without a number,
    // such as "x", gives 0. A missing or null value leaves the field unset, which stays distinct
    // from 0, and an object fails the model.
    std::optional<qint64> nz;         // number-or-zero
    std::optional<int> nzInt;         // number-or-zero
    std::optional<double> nzRate;     // number-or-zero
    std::optional<qint64> hidden;     // not archived
    // The member renamed is known outside only as "other", in JSON and archive alike. hidden is
    // read from and written to JSON but left out of the archive.
    SA_DERIVED_MODEL_FIELDS(Kinds, KindsBase, SA_FIELD(count), SA_FIELD(rate), SA_FIELD(flag),
                            SA_FIELD_KEY("other", renamed), SA_FIELD(text), SA_FIELD(tags), SA_FIELD_LENIENT(loose),
                            SA_FIELD_NUMBER_OR_ZERO(nz), SA_FIELD_NUMBER_OR_ZERO(nzInt),
                            SA_FIELD_NUMBER_OR_ZERO(nzRate), SA_FIELD_NOT_ARCHIVED(hidden))
};

// What one text turns into: the error, or the model written back, its archive (in CBOR's
// diagnostic notation) and the model read back from that archive.
QStringList transcript(const std::optional<Kinds>& k, const ModelError& err)
{
    // A failure yields a list of one string and a success a list of three, so a single comparison
    // settles both outcomes. The error string holds code and path, as in "error 3: $.nz: not an
    // integer".
    if (!k) {
        return {QStringLiteral("error %1: %2").arg(err.intCode()).arg(err.message)};
    }
    const QCborMap archive = k->toArchive();
    const auto back = Kinds::fromArchive(archive);
    return {k->toJsonString(), QCborValue(archive).toDiagnosticNotation(),
            back ? back->toJsonString() : QStringLiteral("unarchive failed")};
}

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
        // The first element is good and the second lacks "name". One bad element fails the list,
        // and that fails the model even though tags is optional.
        QTest::newRow("bad element fails list") << R"({"id":1,"tags":[{"name":"a"},{"weight":2}]})" << int(ModelErrorCode::MissingField) << qint64(0);
        QTest::newRow("wrong type") << R"({"id":{"x":1}})" << int(ModelErrorCode::TypeMismatch) << qint64(0);
        // Numbers beyond qint64 are no integers of ours (converting them would be undefined).
        QTest::newRow("id beyond 2^63") << R"({"id":1e300})" << int(ModelErrorCode::TypeMismatch) << qint64(0);
        QTest::newRow("id text beyond 2^63") << R"({"id":"-9.3e18"})" << int(ModelErrorCode::TypeMismatch) << qint64(0);
        // Doubles just under 2^63 are 1024 apart, so this value, 2^63 - 1024, is the last one that
        // still fits a qint64.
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
        // A successful parse must leave the error at code 0, and a model is present exactly when
        // the code is 0. The id is compared only then; the 0 given as id in the failing rows is
        // just a filler.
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
        // 2^53 + 1 has no double of its own and rounds to the even neighbour 2^53, so the last
        // digit changes from 3 to 2. Both roads must agree on this, even where a parser could keep
        // the integer exact.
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
        // insert replaces the value under the same key, so the map still has one entry. A double
        // without a fraction, 12.0, is accepted as the integer 12.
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
        // active is false and still written: what counts is whether the optional holds a value,
        // not which one. keys() lists the names sorted, hence "active" before "id".
        QCOMPARE(o.keys(), (QStringList{QStringLiteral("active"), QStringLiteral("id")}));
        // The default of true makes a missing or non-boolean value fail here, which a default of
        // false would hide.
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

    // Each kind of field (required and optional scalars, a renamed key, a nested list, a lenient
    // nested model, number-or-zero numbers, an unarchived field, an archive key, a base model's
    // fields) through both reading roads, writing, archiving and reading the archive back.
    void everyFieldKindKeepsItsForms_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("expected");   // an error, or written, archived, unarchived
        // Several values come in another kind than the one held: the texts "7" and "3" for
        // integers, 1 for the boolean, 12 for a text. Reading turns them into 7, 3, true and "12".
        const QByteArray all = R"({"baseId":"7","baseName":"b","count":"3","rate":2.5,"flag":1,"other":"o","text":12,)"
                               R"("tags":[{"name":"t","weight":2}],"loose":{"name":"l"},"nz":"12abc","nzInt":"x",)"
                               R"("nzRate":" 1.5 ","hidden":9})";
        const QString minimal = QStringLiteral(R"({"baseName":"b","count":1,"flag":true,"other":"o","rate":1})");
        const QString minimalArchive = QStringLiteral(R"({"bn": "b", "count": 1, "rate": 1.0, "flag": true, "other": "o"})");
        // The closing brace is left out so that each row can add its own fields and then close the
        // object.
        const QByteArray head = R"({"baseName":"b","count":1,"rate":1,"flag":true,"other":"o")";
        QTest::newRow("every field") << all << QStringList{
            R"({"baseId":7,"baseName":"b","count":3,"flag":true,"hidden":9,"loose":{"name":"l"},"nz":12,"nzInt":0,"nzRate":1.5,"other":"o","rate":2.5,"tags":[{"name":"t","weight":2}],"text":"12"})",
            R"({"baseId": 7, "bn": "b", "count": 3, "rate": 2.5, "flag": true, "other": "o", "text": "12", "tags": [{"name": "t", "weight": 2}], "loose": {"name": "l"}, "nz": 12, "nzInt": 0, "nzRate": 1.5})",
            R"({"baseId":7,"baseName":"b","count":3,"flag":true,"loose":{"name":"l"},"nz":12,"nzInt":0,"nzRate":1.5,"other":"o","rate":2.5,"tags":[{"name":"t","weight":2}],"text":"12"})"};
        // 0, false and "" are values like any others: a required field that holds one counts as
        // present and is written out.
        QTest::newRow("required only") << QByteArray(R"({"baseName":"b","count":1,"rate":0,"flag":false,"other":""})") << QStringList{
            R"({"baseName":"b","count":1,"flag":false,"other":"","rate":0})",
            R"({"bn": "b", "count": 1, "rate": 0.0, "flag": false, "other": ""})",
            R"({"baseName":"b","count":1,"flag":false,"other":"","rate":0})"};
        QTest::newRow("nulls") << head + R"(,"baseId":null,"text":null,"tags":null,"loose":null,"nz":null,"hidden":null})"
                               << QStringList{minimal, minimalArchive, minimal};
        // {"weight":1} lacks the required name. In tags this would fail the whole model; in a
        // lenient field only that field is dropped, and the output equals that of the minimal
        // text.
        QTest::newRow("lenient drops a bad object") << head + R"(,"loose":{"weight":1}})" << QStringList{minimal, minimalArchive, minimal};
        QTest::newRow("lenient drops a wrong type") << head + R"(,"loose":[1]})" << QStringList{minimal, minimalArchive, minimal};
        QTest::newRow("number-or-zero takes numbers") << head + R"(,"nz":4,"nzInt":true,"nzRate":"1e3"})" << QStringList{
            R"({"baseName":"b","count":1,"flag":true,"nz":4,"nzInt":1,"nzRate":1000,"other":"o","rate":1})",
            R"({"bn": "b", "count": 1, "rate": 1.0, "flag": true, "other": "o", "nz": 4, "nzInt": 1, "nzRate": 1000.0})",
            R"({"baseName":"b","count":1,"flag":true,"nz":4,"nzInt":1,"nzRate":1000,"other":"o","rate":1})"};
        QTest::newRow("number-or-zero refuses an object") << head + R"(,"nz":{}})" << QStringList{"error 3: $.nz: not an integer"};
        QTest::newRow("base field missing") << QByteArray(R"({"count":1,"rate":1,"flag":true,"other":"o"})")
                                            << QStringList{"error 2: $.baseName: required"};
        // The member's own name is not a key: "renamed" is ignored and "other" is reported as
        // missing.
        QTest::newRow("renamed key missing") << QByteArray(R"({"baseName":"b","count":1,"rate":1,"flag":true,"renamed":"o"})")
                                             << QStringList{"error 2: $.other: required"};
        QTest::newRow("bad base optional") << head + R"(,"baseId":"x"})" << QStringList{"error 3: $.baseId: not an integer"};
        QTest::newRow("bad list element") << head + R"(,"tags":[{"name":"a"},{"name":[]}]})" << QStringList{"error 3: $.tags[1].name: not a text"};
        QTest::newRow("bad required bool") << QByteArray(R"({"baseName":"b","count":1,"rate":1,"flag":"yes","other":"o"})")
                                           << QStringList{"error 3: $.flag: not a boolean"};
        QTest::newRow("bad required double") << QByteArray(R"({"baseName":"b","count":1,"rate":"r","flag":true,"other":"o"})")
                                             << QStringList{"error 3: $.rate: not a number"};
    }
    void everyFieldKindKeepsItsForms()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, expected);
        ModelError fastErr;
        // transcript takes the error by reference, so it sees what the parse wrote while the other
        // argument was being evaluated.
        const QStringList fast = transcript(Kinds::fromJsonData(json, &fastErr), fastErr);
        ModelError docErr;
        const QStringList doc = transcript(Kinds::fromJsonObject(QJsonDocument::fromJson(json).object(), &docErr), docErr);
        QCOMPARE(fast, expected);
        QCOMPARE(doc, expected);
    }

    // Archives written by earlier builds are read as they stand; a value of the wrong kind or a
    // missing required field fails the model, a field that is not archived stays unset.
    void storedArchivesStillRead_data()
    {
        QTest::addColumn<QCborMap>("archive");
        QTest::addColumn<QString>("expected");
        // The archive is held as fixed bytes rather than made with toArchive, so a change made to
        // writer and reader together would still show. It must read back to the same text as the
        // third string of "every field" above.
        const QByteArray stored = "ac666261736549640762626e616265636f756e74036472617465fb400400000000000064666c6167f5656f7468"
                                  "6572616f6474657874623132647461677381a2646e616d6561746677656967687402656c6f6f7365a1646e61"
                                  "6d65616c626e7a0c656e7a496e7400666e7a52617465fb3ff8000000000000";
        QTest::newRow("every field") << QCborValue::fromCbor(QByteArray::fromHex(stored)).toMap()
            << R"({"baseId":7,"baseName":"b","count":3,"flag":true,"loose":{"name":"l"},"nz":12,"nzInt":0,"nzRate":1.5,"other":"o","rate":2.5,"tags":[{"name":"t","weight":2}],"text":"12"})";
        // Holds just the required fields, under their archive keys. Each later row changes its own
        // copy, so one row's change does not reach the next.
        const QCborMap required{{"bn", "b"}, {"count", 1}, {"rate", 1.5}, {"flag", false}, {"other", "o"}};
        QCborMap withHidden = required;
        withHidden.insert(QStringLiteral("hidden"), 5);
        // A default-built QCborValue is CBOR's undefined, and it leaves the number-or-zero field
        // unset instead of making it 0.
        withHidden.insert(QStringLiteral("nz"), QCborValue());
        QTest::newRow("unarchived key and a null are left unset") << withHidden
            << R"({"baseName":"b","count":1,"flag":false,"other":"o","rate":1.5})";
        QCborMap intAsDouble = required;
        // Whole doubles are taken for integer fields and integers for double fields: 4.0 is read
        // as count 4, and 2 as rate 2.
        intAsDouble.insert(QStringLiteral("count"), 4.0);
        intAsDouble.insert(QStringLiteral("rate"), 2);
        QTest::newRow("numbers of the other kind") << intAsDouble << R"({"baseName":"b","count":4,"flag":false,"other":"o","rate":2})";
        // The JSON key is no fallback in an archive: with "bn" gone, baseName counts as missing
        // although its value is there.
        QCborMap byJsonKey = required;
        byJsonKey.remove(QStringLiteral("bn"));
        byJsonKey.insert(QStringLiteral("baseName"), "b");
        QTest::newRow("archive key missing") << byJsonKey << "unarchive failed";
        QCborMap wrongKind = required;
        // Archives are read more strictly than JSON. There "flag":1 reads as true and "text":12 as
        // "12"; here an integer in place of either fails the model.
        wrongKind.insert(QStringLiteral("flag"), 1);
        QTest::newRow("wrong kind of value") << wrongKind << "unarchive failed";
        QCborMap badOptional = required;
        badOptional.insert(QStringLiteral("text"), 5);
        QTest::newRow("wrong kind in an optional") << badOptional << "unarchive failed";
        QCborMap badNested = required;
        badNested.insert(QStringLiteral("tags"), QCborArray{QCborMap{{"weight", 1}}});
        QTest::newRow("bad nested element") << badNested << "unarchive failed";
    }
    void storedArchivesStillRead()
    {
        QFETCH(QCborMap, archive);
        QFETCH(QString, expected);
        const auto k = Kinds::fromArchive(archive);
        QCOMPARE(k ? k->toJsonString() : QStringLiteral("unarchive failed"), expected);
    }

    void envelopeRequiresCodeAndMessage()
    {
        // "data" may be absent, as this line shows, but code and message may not: the second text
        // lacks the message and the third the code.
        QVERIFY(BaseResponse::fromJson(R"({"code":200,"message":"ok"})"));
        QVERIFY(!BaseResponse::fromJson(R"({"code":200})"));
        QVERIFY(!BaseResponse::fromJson(R"({"message":"x","data":"y"})"));
        QVERIFY(!UploadPortraitResult::fromJson(R"({})"));
        QCOMPARE(UploadPortraitResult::fromJson(R"({"path":"/img/a.jpg"})")->path, QStringLiteral("/img/a.jpg"));
    }
};

SA_TEST_MAIN(TstJsonModel)
#include "tst_json_model.moc"
