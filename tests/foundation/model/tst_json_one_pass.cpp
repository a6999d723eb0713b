// Text and bytes are read into models in one pass, with the document reader as the judge of
// whatever that pass does not take as it stands. Both roads must give the same models and the
// same errors: each case here is read both ways and compared.
#include "support/TestSupport.h"
#include "foundation/model/JsonModel.h"

namespace {

// name is not wrapped in std::optional, which makes it required: listsOfModels gets "$[1].name:
// required" for an element without it. An Item with only a count is therefore the broken nested
// model that several rows use.
struct Item : JsonModel<Item> {
    QString name;
    std::optional<qint64> count;
    std::optional<QList<qint64>> codes;
    SA_MODEL_FIELDS(Item, SA_FIELD(name), SA_FIELD(count), SA_FIELD(codes))
};

// id is the one required field, so a row that aims at another field has to carry a readable id, or
// the error would come from id instead.
struct Record : JsonModel<Record> {
    qint64 id = 0;
    std::optional<QString> title = QStringLiteral("preset");   // absent must still mean absent
    std::optional<double> score;
    std::optional<bool> active;
    std::optional<int> level;
    std::optional<QList<Item>> items;
    std::optional<Item> main;
    std::optional<Item> extra;   // lenient
    std::optional<QJsonValue> raw;
    std::optional<QJsonObject> props;
    std::optional<QList<QString>> labels;
    SA_MODEL_FIELDS(Record, SA_FIELD(id), SA_FIELD(title), SA_FIELD(score), SA_FIELD(active), SA_FIELD(level),
                    SA_FIELD(items), SA_FIELD(main), SA_FIELD_LENIENT(extra), SA_FIELD(raw), SA_FIELD(props),
                    SA_FIELD(labels))
};

// The second field is written with its own key: the text key is userNickName while the member is
// nick, so a text that says "nick" holds an unknown key for this model.
struct Base : JsonModel<Base> {
    std::optional<qint64> userId;
    std::optional<QString> nick;
    SA_MODEL_FIELDS(Base, SA_FIELD(userId), SA_FIELD_KEY("userNickName", nick))
};

// role is required and the inherited fields are optional, so a text without role fails in the
// derived part even when the base part is complete.
struct Derived : JsonModelDerived<Derived, Base> {
    QString role;
    SA_DERIVED_MODEL_FIELDS(Derived, Base, SA_FIELD(role))
};

// The document road, as the model base read every text before it had the one-pass reader.
template <class M>
std::optional<M> byDocument(const QByteArray& bytes, ModelError* err)
{
    // The code and message set by hand below have to equal those fromJsonData gives for unreadable
    // text, because compareRoads compares both.
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &pe);
    // Two tests are needed: "[1,2]" parses without an error and is refused only because its top
    // level is not an object.
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
        err->code = ModelErrorCode::InvalidJson;
        err->message = QStringLiteral("not a JSON object");
        return std::nullopt;
    }
    return M::fromJsonObject(doc.object(), err);
}

// Errors are compared on success too, so a road that leaves an error behind while returning a
// model fails. Whether both hold a value is compared first: a failed QCOMPARE leaves the function,
// so doc is never dereferenced empty further down. The models themselves are compared by the JSON
// they write back.
template <class M>
void compareRoads(const QByteArray& json)
{
    ModelError fastErr;
    ModelError docErr;
    const auto fast = M::fromJsonData(json, &fastErr);
    const auto doc = byDocument<M>(json, &docErr);
    QCOMPARE(fast.has_value(), doc.has_value());
    QCOMPARE(fastErr.code, docErr.code);
    QCOMPARE(fastErr.message, docErr.message);
    if (fast) {
        QCOMPARE(fast->toJsonObject(), doc->toJsonObject());
    }
}

} // namespace

class TstJsonOnePass : public QObject {
    Q_OBJECT
private slots:
    // The table has no column for an expected result, since the document road supplies it when the
    // row runs. A new row therefore needs only a name and a text, whether the text is good or
    // broken.
    void sameAsTheDocument_data()
    {
        QTest::addColumn<QByteArray>("json");
        // The text comes in as a C string and ends at its first zero byte, so a row cannot carry
        // one inside its JSON.
        const auto row = [](const char* name, const char* json) { QTest::newRow(name) << QByteArray(json); };
        row("plain", R"({"id":7,"title":"课程","score":2.5,"active":true,"level":3})");
        row("white space everywhere", " \r\n\t{ \"id\" : 7 , \"title\" : \"a\" }\n ");
        row("absent optional resets its default", R"({"id":1})");
        row("null optional", R"({"id":1,"title":null,"items":null})");
        // id stands between unknown values of different kinds. Skipping x has to stop exactly
        // behind its last bracket, or id would be missed or misread.
        row("unknown keys of every kind", R"({"x":[1,{"y":[true,false,null]}],"id":2,"z":{"a":"\u4e2d"},"w":-1.5e3})");
        row("nested models and lists", R"({"id":3,"items":[{"name":"a","codes":[1,2,3]},{"name":"b"}],"main":{"name":"m"}})");
        row("numbers as text", R"({"id":"42","score":"1.25","level":" 9 ","active":"true"})");
        row("texts as numbers", R"({"id":1,"title":12,"labels":[1,2.5,true]})");
        // This is 2^53 + 1, the first whole number a double cannot hold: passed through a double
        // it would turn into 9007199254740992.
        row("integer read through double", R"({"id":9007199254740993})");
        row("fraction into integer", R"({"id":3.99})");
        // Eighteen digits always fit a signed 64-bit integer, whose limit 9223372036854775807 has
        // nineteen, so only longer numbers need an overflow check while their digits are added up.
        // level is an int, and the value given to it here is far outside that range.
        row("eighteen digits", R"({"id":123456789012345678,"level":-987654321098765432})");
        row("nineteen and twenty digits", R"({"id":1234567890123456789,"level":-12345678901234567890})");
        row("beyond 64 bits", R"({"id":99999999999999999999})");
        row("zero, negative zero, minus alone", R"({"id":0,"level":-0,"score":-})");
        // The digits alone look like a finished integer. The e1 behind them makes the value ten
        // times as large, so a reader may not settle on the number before it has seen the next
        // character.
        row("digits then an exponent or a fraction", R"({"id":123456789012345678e1,"level":12.0})");
        row("negative zero and exponents", R"({"id":-0,"score":1E2,"level":2e0})");
        row("booleans as numbers", R"({"id":true,"active":0})");
        // The last two escapes are a surrogate pair: together they are the single character
        // U+1F600, held as two code units in a QString.
        row("escapes", R"({"id":1,"title":"a\"b\\c\/d\b\f\n\r\t\u00e9\ud83d\ude00"})");
        row("raw values", R"({"id":1,"raw":[1,"a",{"b":null}],"props":{"k":[1,2]}})");
        row("raw scalar", R"({"id":1,"raw":"text"})");
        row("lenient nested model fails quietly", R"({"id":1,"extra":{"count":1}})");
        row("lenient nested model of the wrong type", R"({"id":1,"extra":[1]})");
        row("duplicate key", R"({"id":1,"id":2})");
        // A reader that stores values as it meets them has set title to "a" by the time the null
        // arrives, and must still end in the state the document gives for the repeated key.
        row("duplicate optional key", R"({"id":1,"title":"a","title":null})");
        row("missing required", R"({"title":"x"})");
        row("null required", R"({"id":null})");
        row("bad element fails the list", R"({"id":1,"items":[{"name":"a"},{"count":2}]})");
        row("null element", R"({"id":1,"items":[null]})");
        row("object where a number goes", R"({"id":{"x":1}})");
        row("list where a text goes", R"({"id":1,"title":["a"]})");
        row("text that is no number", R"({"id":"12abc"})");
        row("not json", "<html>");
        row("array, not object", "[1,2]");
        row("trailing comma", R"({"id":1,})");
        // The object is complete before the x, so this row and the next one are told apart from
        // good texts only by looking at what follows the closing brace.
        row("trailing garbage", R"({"id":1} x)");
        row("two documents", R"({"id":1}{"id":2})");
        row("unterminated", R"({"id":1,"title":"ab)");
        row("leading zero", R"({"id":01})");
        row("bare plus", R"({"id":+1})");
        row("lone surrogate", R"({"id":1,"title":"\ud800"})");
        row("bad escape", R"({"id":1,"title":"\x"})");
        // other is no field of Record and its value is never stored. The skip must still accept or
        // refuse the text as the document does; the three rows below ask the same of numbers too
        // large, too small or too long.
        row("bad escape in a skipped value", R"({"id":1,"other":"\q"})");
        row("overflowing number in a skipped value", R"({"id":1,"other":2001110E111111111111111111111111})");
        row("underflowing number in a skipped value", R"({"id":1,"other":[1e-400]})");
        row("long integer in a skipped value", R"({"id":1,"other":123456789012345678901234567890})");
        row("control character in a text", "{\"id\":1,\"title\":\"a\x01\"}");
        // 0xC3 opens a two-byte character, but 0x28 is "(" and no continuation byte, which would
        // lie between 0x80 and 0xBF.
        row("invalid UTF-8", "{\"id\":1,\"title\":\"\xC3\x28\"}");
        // 0xC0 0xAF spells "/" (0x2F) in two bytes. UTF-8 permits only the shortest form.
        row("overlong UTF-8", "{\"id\":1,\"title\":\"\xC0\xAF\"}");
        // Texts with bytes from 0x80, checked and decoded in one pass:
        row("Chinese, Latin and an accent", "{\"id\":1,\"title\":\"\xE9\xAB\x98\xE7\xAD\x89 A203 \xC3\xA9\"}");
        // The literal is split because a hex escape takes every hex digit that follows: "\x80b"
        // would be read as one number.
        row("four-byte character", "{\"id\":1,\"title\":\"a\xF0\x9F\x98\x80" "b\"}");
        // These bytes are U+10FFFD. The row below, F4 90 80 80, would be U+110000, just past the
        // end of Unicode at U+10FFFF.
        row("highest character", "{\"id\":1,\"title\":\"\xF4\x8F\xBF\xBD\"}");
        row("beyond the highest character", "{\"id\":1,\"title\":\"\xF4\x90\x80\x80\"}");
        row("encoded surrogate", "{\"id\":1,\"title\":\"\xED\xA0\x80\"}");
        row("noncharacter", "{\"id\":1,\"title\":\"\xEF\xB7\x90\"}");
        // 0xE9 announces three bytes, and the closing quote stands where the third should be. A
        // decoder that trusts the announced length would run over the end of the text.
        row("sequence cut by the quote", "{\"id\":1,\"title\":\"ab\xE9\xAB\"}");
        row("lone continuation byte", "{\"id\":1,\"title\":\"\x80\"}");
        row("overlong three bytes", "{\"id\":1,\"title\":\"\xE0\x80\xAF\"}");
        row("accent and an escape", "{\"id\":1,\"title\":\"\xC3\xA9\\n\xE4\xB8\xAD\"}");
        row("bad UTF-8 beside an escape", "{\"id\":1,\"title\":\"\xC3\x28\\n\"}");
        row("byte-order mark", "\xEF\xBB\xBF{\"id\":1}");
        row("escaped key", R"({"i\u0064":5})");
        row("escaped known key after eight bytes", R"({"id":5,"abcdefghij":1,"tit\u006ce":"x"})");
        row("key of Chinese characters", "{\"id\":5,\"\xE6\xA0\x87\xE9\xA2\x98\xE6\xA0\x87\xE9\xA2\x98\":\"x\"}");
        row("control character in a long key", "{\"id\":5,\"abcdefghi\x01\":2}");
        row("invalid UTF-8 in a key", "{\"id\":5,\"abcdefghi\xC3\x28\":2}");
        row("key cut by the end", "{\"id\":5,\"abcdefghijk");
        // The reader takes eight bytes at a time: each kind of stop at every place in a word,
        // behind ASCII and behind multi-byte characters.
        const QList<QPair<const char*, QByteArray>> stops{{"end", ""}, {"escape", "\\n"}, {"control", "\x01"},
                                                          {"noncharacter", "\xEF\xBF\xBE"}, {"cut sequence", "\xE9\xAB"},
                                                          {"Chinese", "\xE4\xB8\xAD"}};
        // Seventeen lengths, 0 to 16, put the stop at each of the eight places in a word, in the
        // first word and in the second, and at the start of a third.
        for (const auto& [kind, stop] : stops) {
            for (int at = 0; at < 17; ++at) {
                for (const QByteArray& filler : {QByteArray("a"), QByteArray("\xC3\xA9")}) {
                    QByteArray text;
                    while (text.size() < at) text += filler;
                    // Accents are two bytes each, so a wanted length of 5 gives a text of 6 and
                    // the name takes the real size. The level behind the text shows whether
                    // reading goes on at the right byte.
                    QTest::addRow("%s after %d bytes of %s", kind, int(text.size()), filler.size() == 1 ? "ASCII" : "accents")
                        << ("{\"id\":1,\"title\":\"" + text + stop + "\",\"level\":2}");
                }
            }
        }
        // The reader guesses each key from the objects read before (the rows here teach it in
        // turn): a list whose elements change their order, add unknown keys, repeat a key the
        // guess would take, or put space before the colon.
        row("elements in changing key orders",
            R"({"id":1,"items":[{"name":"a","count":1,"codes":[1]},{"codes":[2],"name":"b","count":2},)"
            R"({"count":3,"x":0,"name":"c"},{"name":"d","name":"e"},{"name" :"f","count"  :  4}]})");
        // "counts" begins with the whole of "count". A guess checked without the closing quote
        // would put 2 into count.
        row("a key that starts like the guess", R"({"id":1,"items":[{"name":"a","count":1},{"name":"b","counts":2,"count":3}]})");
        row("the guessed key escaped", R"({"id":1,"items":[{"name":"a","count":1},{"name":"b","co\u0075nt":2}]})");
        // (A plain literal: moc reads unbalanced brackets in a raw literal as code.)
        row("the guessed key cut by the end", "{\"id\":1,\"items\":[{\"name\":\"a\",\"count\":1},{\"name\":\"b\",\"count");
        // skipBracketed gives up on 600 open brackets (its "too deep" row), so this depth also has
        // to end with the document's verdict.
        row("deep unknown nesting", QByteArray("{\"id\":1,\"deep\":" + QByteArray(600, '[') + QByteArray(600, ']') + "}").constData());
    }
    void sameAsTheDocument()
    {
        QFETCH(QByteArray, json);
        compareRoads<Record>(json);
    }

    void derivedModelsAndRenamedKeys_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("both parts") << QByteArray(R"({"userId":5,"userNickName":"小红","role":"班长"})");
        QTest::newRow("own part missing") << QByteArray(R"({"userId":5,"userNickName":"小红"})");
        QTest::newRow("member name is not the key") << QByteArray(R"({"nick":"x","role":"r"})");
    }
    void derivedModelsAndRenamedKeys()
    {
        QFETCH(QByteArray, json);
        compareRoads<Derived>(json);
    }

    void listsOfModels()
    {
        ModelError err;
        const auto list = Item::listFromJson(QStringLiteral(R"([{"name":"a","codes":[1]},{"name":"b"}])"), &err);
        QVERIFY(list);
        QCOMPARE(list->size(), 2);
        QCOMPARE(list->at(0).codes->at(0), qint64(1));
        QVERIFY(!list->at(1).codes);
        QVERIFY(!Item::listFromJson(QStringLiteral(R"([{"name":"a"},{"count":1}])"), &err));
        QCOMPARE(err.code, ModelErrorCode::MissingField);
        // The path starts at $ for the outer list and counts elements from zero, so [1] is the
        // second one. One bad element costs the whole list.
        QCOMPARE(err.message, QStringLiteral("$[1].name: required"));
    }

    // Skipping a container by its brackets alone: where it ends, and when it gives up. It
    // checks no text in between (a later read does), so only the brackets and quotes matter.
    // (Plain literals: the code generator reads brackets inside raw ones as code.)
    void skipBracketed_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("end");   // where the cursor stands after it; -1: gives up
        QTest::newRow("object") << QByteArray("{\"a\":1} ,") << 7;
        QTest::newRow("nested, with leading space") << QByteArray("  [{\"a\":[1,{\"b\":[]}]},2]x") << 24;
        QTest::newRow("brackets inside texts") << QByteArray("{\"a\":\"}]{[\",\"b\":\"]\"}") << 20;
        // The escaped quote does not end the text, so the brace behind it is still text. The
        // double backslash is a complete escape, so the quote after that one does end it.
        QTest::newRow("escaped quote and backslash") << QByteArray("{\"a\":\"x\\\"}\\\\\",\"b\":1}") << 20;
        QTest::newRow("long text without specials") << ("{\"t\":\"" + QByteArray(100, 'x') + "\"}") << 108;
        QTest::newRow("not checked inside") << QByteArray("{nonsense: 1 2 3}") << 17;
        QTest::newRow("a text is not a container") << QByteArray("\"{}\"") << -1;
        QTest::newRow("mismatched") << QByteArray("{\"a\":[1}]") << -1;
        QTest::newRow("unclosed") << QByteArray("{\"a\":[1]") << -1;
        QTest::newRow("unclosed text") << QByteArray("{\"a\":\"}]") << -1;
        // The backslash is the last byte: stepping over an escape as two characters would leave
        // the buffer.
        QTest::newRow("escape at the very end") << QByteArray("{\"a\":\"\\") << -1;
        QTest::newRow("too deep") << (QByteArray(600, '[') + QByteArray(600, ']')) << -1;
    }

    void skipBracketed()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, end);
        // The cursor works on pointers into text, which has to stay alive and unchanged until the
        // last comparison.
        model_detail::JsonCursor c(text.constData(), text.constData() + text.size());
        const char* begin = nullptr;
        const bool ok = c.skipBracketed(&begin);
        QCOMPARE(ok, end >= 0);
        QCOMPARE(c.ok(), end >= 0);
        if (ok) {
            QCOMPARE(c.position() - text.constData(), end);
            // begin must point at the opening bracket itself, behind any leading space; for the
            // "nested" row that is the third byte.
            QCOMPARE(*begin, text.trimmed().at(0));
        }
    }
};

SA_TEST_MAIN(TstJsonOnePass)
#include "tst_json_one_pass.moc"
