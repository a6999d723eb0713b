// The registration screens' own rules, as tables: the record cards' texts, the keyboard shift,
// the days of the birth picker, the domicile code both ways and the order of the form's checks.
#include "support/TestSupport.h"

#include "enrollment/registration/RegRecordCardsView.h"
#include "enrollment/registration/StdBigPortraitController.h"
#include "enrollment/registration/WriteStdInfoController.h"

namespace {
using Form = WriteStdInfoController;

// The JSON must be an object the record type accepts, because the result is dereferenced straight
// after the assertion.
StdRegWholeInfo recordOf(const char* json)
{
    const auto r = StdRegWholeInfo::fromJsonObject(TestSupport::obj(json));
    Q_ASSERT(r);
    return *r;
}

// Two provinces: one with a named and an unnamed city, one without cities.
QList<ProvinceBO> sampleProvinces()
{
    ProvinceBO beijing;
    beijing.provCode = QStringLiteral("11");
    beijing.provName = QStringLiteral("北京市");
    CityBO city;
    city.cityCode = QStringLiteral("1101");
    city.cityName = QStringLiteral("市辖区");
    CityBO unnamed;
    // cityName stays unset here, which lets the tables tell a city without a name from a code that
    // matches no city.
    unnamed.cityCode = QStringLiteral("1190");
    beijing.cityList = QList<CityBO>{city, unnamed};
    ProvinceBO empty;
    empty.provCode = QStringLiteral("99");
    empty.provName = QStringLiteral("无城市省");
    // The order fixes the row numbers used below: the province without cities is row 0 and 北京市 is
    // row 1, so finding 北京市 can be told apart from falling back to row 0.
    return {empty, beijing};
}

// A record with every field the form checks.
const char* const kComplete = R"({"stdId":1,"stdName":"王一","sexId":1,"nationId":1,"birthday":"2008-01-02 00:00:00",
    "domicileDistId":110100,"politicalStatusId":3,"tel":"1","weChat":"w","qq":"q","familyAddress":"a",
    "fatherName":"f","fatherTel":"2","fatherJob":"j","fatherAddr":"fa","motherName":"m","motherTel":"3",
    "motherJob":"mj","motherAddr":"ma"})";
} // namespace

// Qt Test calls a slot once per row of the table its _data twin fills; domicileChoice has no twin
// and runs once.
class TstRegFormRules : public QObject {
    Q_OBJECT
private slots:
    // The family column is compared by position, so its nine texts must keep the order of the list
    // built in cardTexts.
    void cardTexts_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QStringList>("contact");
        QTest::addColumn<QStringList>("family");
        QTest::addColumn<QStringList>("registration");
        // Jobs and parents' addresses come without a caption in the texts, so an absent one is
        // this bare word.
        const QString nil = QStringLiteral("未填写");
        QTest::newRow("only an id")
            << R"({"stdId":7})" << QStringLiteral("未填写性别 | 未填写民族 | 未填写生日 | 未填写政治面貌")
            << QStringList{"Tarnelo号：未填写", "手机号：未填写", "微信号：未填写", "企鹅号：未填写"}
            << QStringList{"家庭住址：未填写", "父亲姓名：未填写", "联系电话：未填写", nil, nil, "母亲姓名：未填写",
                           "联系电话：未填写", nil, nil}
            << QStringList{"是否报到：否", "是否缴费：否", "选择宿舍：未选择宿舍"};
        // The flags count as set for 1 and for 3 alike, and the birthday loses its midnight.
        QTest::newRow("full")
            << R"({"stdId":7,"userId":10003,"stdName":"李子涵","sexName":"男","nationName":"汉族",
                  "birthday":"2000-09-01 00:00:00","politicalStatusName":"共青团员","tel":"138","weChat":"wx","qq":"16",
                  "familyAddress":"长沙","fatherName":"李","fatherTel":"139","fatherJob":"个体","fatherAddr":"建设路",
                  "motherName":"刘","motherTel":"150","motherJob":"一中","motherAddr":"建设路2号",
                  "isReg":1,"isFee":3,"dormAddress":"1栋101室2号床"})"
            << QStringLiteral("男 | 汉族 | 2000-09-01 | 共青团员")
            << QStringList{"Tarnelo号：10003", "手机号：138", "微信号：wx", "企鹅号：16"}
            << QStringList{"家庭住址：长沙", "父亲姓名：李", "联系电话：139", "个体", "建设路", "母亲姓名：刘",
                           "联系电话：150", "一中", "建设路2号"}
            << QStringList{"是否报到：是", "是否缴费：是", "选择宿舍：1栋101室2号床"};
        // A text that is present but empty is kept: tel gives a caption with nothing after it, and
        // sexName leaves the summary starting with its separator. An absent value gets 未填写
        // instead. A birthday without a time counts as unreadable and reads like an absent one.
        QTest::newRow("empty texts stay empty, unreadable birthday, zero flags")
            << R"({"tel":"","birthday":"2000-09-01","isReg":0,"isFee":0,"sexName":""})"
            << QStringLiteral(" | 未填写民族 | 未填写生日 | 未填写政治面貌")
            << QStringList{"Tarnelo号：未填写", "手机号：", "微信号：未填写", "企鹅号：未填写"}
            << QStringList{"家庭住址：未填写", "父亲姓名：未填写", "联系电话：未填写", nil, nil, "母亲姓名：未填写",
                           "联系电话：未填写", nil, nil}
            << QStringList{"是否报到：否", "是否缴费：否", "选择宿舍：未选择宿舍"};
    }
    void cardTexts()
    {
        QFETCH(QString, json);
        QFETCH(QString, summary);
        QFETCH(QStringList, contact);
        QFETCH(QStringList, family);
        QFETCH(QStringList, registration);
        // The UTF-8 buffer is a temporary that lives to the end of this statement, long enough for
        // recordOf to parse from its raw pointer.
        const RegRecordTexts t = RegRecordTexts::of(recordOf(json.toUtf8().constData()));
        QCOMPARE(t.summary, summary);
        QCOMPARE(t.contact, contact);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((QStringList{t.familyAddress, t.fatherName, t.fatherTel, t.fatherJob, t.fatherAddr, t.motherName,
                              t.motherTel, t.motherJob, t.motherAddr}),
                 family);
        QCOMPARE(t.registration, registration);
        // The table has no domicile column, so just the caption is checked here; the text behind
        // it is covered by the domicile table.
        QVERIFY(t.domicile.startsWith(QStringLiteral("户籍：")));
    }

    // The birthday reads as written, whatever the time zone.
    void birthday_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // The one form accepted is a real date followed by a full time and nothing more;
        // everything else in this table gives an empty text, not an error.
        QTest::newRow("date and midnight") << "2001-09-30 00:00:00" << "2001-09-30";
        QTest::newRow("date only") << "2001-09-30" << "";
        QTest::newRow("no such day") << "2001-02-30 00:00:00" << "";
        QTest::newRow("leap day") << "2000-02-29 00:00:00" << "2000-02-29";
        QTest::newRow("trailing text") << "2001-09-30 00:00:00Z" << "";
    }
    void birthday()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(RegRecordCardsView::processBirth(text), shown);
        QCOMPARE(Form::processBirth(text), shown);
        // Here the two functions part: for an absent birthday the form's gives the finished word,
        // the card's gives an empty text. Neither line depends on the row.
        QCOMPARE(Form::processBirth(std::nullopt), QStringLiteral("未填写"));
        QCOMPARE(RegRecordCardsView::processBirth(std::nullopt), QString());
    }

    void keyboardShift_data()
    {
        QTest::addColumn<double>("view");
        QTest::addColumn<double>("keyboard");
        QTest::addColumn<double>("top");
        QTest::addColumn<int>("shift");
        // With this view and keyboard the shift is the field's top minus 377: 500 − 377 = 123.
        QTest::newRow("covered") << 603.0 << 258.0 << 500.0 << 123;
        QTest::newRow("one point") << 603.0 << 258.0 << 378.0 << 1;
        QTest::newRow("just clear") << 603.0 << 258.0 << 377.0 << 0;
        // The expected 1 fits a keyboard height cut to 258 before the sum: 378.7 − 377 = 1.7, cut
        // to 1. Keeping the .9 would give 2.6 and so 2.
        QTest::newRow("fraction truncated") << 603.0 << 258.9 << 378.7 << 1;
        // The result is not held at zero. A caller has to treat zero and below as nothing to lift.
        QTest::newRow("far above") << 603.0 << 258.0 << 100.0 << -277;
    }
    void keyboardShift()
    {
        QFETCH(double, view);
        QFETCH(double, keyboard);
        QFETCH(double, top);
        QFETCH(int, shift);
        QCOMPARE(Form::keyboardShift(view, keyboard, top), shift);
    }

    // Both arguments are picker rows, not calendar numbers: months count from 0 and years from
    // 1980, so row 1 with row 36 is February 2016.
    void daysInMonth_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("days");
        QTest::newRow("January") << 0 << 21 << 31;
        QTest::newRow("April") << 3 << 21 << 30;
        QTest::newRow("December") << 11 << 0 << 31;
        QTest::newRow("February 1980") << 1 << 0 << 29;
        // 2000 is a leap year although it ends a century, because it divides by 400.
        QTest::newRow("February 2000") << 1 << 20 << 29;
        QTest::newRow("February 2016") << 1 << 36 << 29;
        QTest::newRow("February 1999") << 1 << 19 << 28;
        QTest::newRow("February 2001") << 1 << 21 << 28;
    }
    void daysInMonth()
    {
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(int, days);
        QCOMPARE(Form::daysInMonth(month, year), days);
    }

    // An id holds the city's code times 100, and the code begins with the province's: 110100 gives
    // city 1101 and province 11.
    void domicile_data()
    {
        QTest::addColumn<std::optional<qint64>>("id");
        QTest::addColumn<std::optional<QString>>("serverName");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("provinceRow");
        QTest::addColumn<int>("cityRow");
        using OI = std::optional<qint64>;
        using OS = std::optional<QString>;
        QTest::newRow("absent") << OI() << OS() << "未填写" << 0 << 0;
        QTest::newRow("province and city") << OI(110100) << OS() << "北京市-市辖区" << 1 << 0;
        // The city is found, so its row is 1, but without a name the text stops at the province.
        QTest::newRow("city without a name") << OI(119000) << OS() << "北京市" << 1 << 1;
        // 118800 gives city 1188, which is not in the list. The province keeps its row, the city
        // wheel falls back to row 0, and the text does not name that first city.
        QTest::newRow("no such city") << OI(118800) << OS() << "北京市" << 1 << 0;
        // With the province not found, the server's own name is the text, and both wheels fall
        // back to row 0.
        QTest::newRow("unknown province") << OI(430100) << OS("湖南省-长沙市") << "湖南省-长沙市" << 0 << 0;
        QTest::newRow("unknown province, no name") << OI(430100) << OS() << "未填写" << 0 << 0;
    }
    void domicile()
    {
        QFETCH(std::optional<qint64>, id);
        QFETCH(std::optional<QString>, serverName);
        QFETCH(QString, shown);
        QFETCH(int, provinceRow);
        QFETCH(int, cityRow);
        const QList<ProvinceBO> provinces = sampleProvinces();
        QCOMPARE(Form::processDist(provinces, id, serverName), shown);
        const Form::DistRows rows = Form::distRows(provinces, id);
        QCOMPARE(rows.province, provinceRow);
        QCOMPARE(rows.city, cityRow);
    }

    // Confirming rows stores the city's code × 100 and the text shown; rows that do not exist
    // store nothing.
    void domicileChoice()
    {
        const QList<ProvinceBO> provinces = sampleProvinces();
        const auto named = Form::distChoice(provinces, 1, 0);
        QVERIFY(named);
        // This is the id that the domicile table reads back to rows 1 and 0, so a choice survives
        // the round trip.
        QCOMPARE(named->distId, 110100);
        QCOMPARE(named->distName, QStringLiteral("北京市-市辖区"));
        const auto unnamed = Form::distChoice(provinces, 1, 1);
        QVERIFY(unnamed);
        QCOMPARE(unnamed->distId, 119000);
        QCOMPARE(unnamed->distName, QStringLiteral("北京市"));
        QVERIFY(!Form::distChoice(provinces, 0, 0));     // a province without cities
        // Row 2 is one past the last of the two provinces.
        QVERIFY(!Form::distChoice(provinces, 2, 0));
        QVERIFY(!Form::distChoice({}, 0, 0));
        QVERIFY(!Form::distChoice(provinces, 1, -1));
    }

    // An entry in "cleared" is either a key to remove or "key=value" to overwrite it. Rows that
    // clear two fields show which check comes first, since a single alert is expected.
    void firstFailingCheck_data()
    {
        QTest::addColumn<QStringList>("cleared");
        QTest::addColumn<QString>("alert");
        QTest::newRow("complete") << QStringList() << QString();
        QTest::newRow("name and mother") << QStringList{"stdName", "motherAddr"} << "请填写姓名";
        // An id of 0 counts as missing, just as a removed one does.
        QTest::newRow("sex zero and birthday") << QStringList{"sexId=0", "birthday"} << "请填写性别";
        QTest::newRow("domicile and phone") << QStringList{"domicileDistId", "tel"} << "请填写籍贯";
        QTest::newRow("empty WeChat and QQ") << QStringList{"weChat=", "qq"} << "请填写微信号";
        // The address is listed before the job on purpose: the alert follows the form's order, not
        // the order of clearing.
        QTest::newRow("father's job and address") << QStringList{"fatherAddr", "fatherJob"} << "请填写父亲工作单位";
        QTest::newRow("mother's job and address") << QStringList{"motherAddr", "motherJob"} << "请填写母亲工作单位";
        QTest::newRow("only the mother's address") << QStringList{"motherAddr"} << "请填写母亲联系地址";
        QTest::newRow("political status zero") << QStringList{"politicalStatusId=0", "motherTel"} << "请填写政治面貌";
    }
    void firstFailingCheck()
    {
        QFETCH(QStringList, cleared);
        QFETCH(QString, alert);
        QJsonObject o = TestSupport::obj(kComplete);
        for (const QString& c : cleared) {
            const qsizetype eq = c.indexOf('=');
            if (eq < 0) {
                o.remove(c);
            } else {
                const QString key = c.left(eq);
                const QString value = c.mid(eq + 1);
                // The old value's type decides the new one's: "sexId=0" becomes the number 0,
                // while "weChat=" becomes an empty string.
                o.insert(key, o.value(key).isDouble() ? QJsonValue(value.toLongLong()) : QJsonValue(value));
            }
        }
        const auto record = StdRegWholeInfo::fromJsonObject(o);
        QVERIFY(record);
        const auto failed = Form::firstFailingCheck(*record);
        // No failing check gives an empty optional, which is folded into the empty text of the
        // "complete" row.
        QCOMPARE(failed.value_or(QString()), alert);
    }
};

// The class has Q_OBJECT in a source file, so its moc output has to be included at the end, after
// the class.
SA_TEST_MAIN(TstRegFormRules)
#include "tst_reg_form_rules.moc"
