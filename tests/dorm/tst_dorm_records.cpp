// The dormitory check records where the server's kinds differ between the views of one check,
// and the two state codes' texts and colours.
#include "support/TestSupport.h"
#include "support/ModelRoundTrip.h"
#include "dorm/check/DormitoryCheckRecords.h"
#include "sign/resign/CounselorSignDorReqDetail.h"

#include <QTest>

namespace dormrec {
// Checks how the dormitory check records convert between the server's JSON and their own fields,
// and how state codes turn into a text and a colour. Each table function adds rows, and the test
// with the same name less "_data" runs once per row and fetches the columns by name. Record types
// are template arguments or classes with static readers, so a row carries the type's name as a
// string and an if chain picks the matching call. Nothing here needs a server, and no state passes
// from one row to the next.
QJsonValue field(const QJsonObject& o, const char* key) { return o.value(QString::fromLatin1(key)); }
} // namespace dormrec

using namespace dormrec;

class TstDormRecords : public QObject {
    Q_OBJECT
private slots:
    // Each row: a record, the JSON it reads, the field, and the JSON it writes back for it (the
    // kind the client holds: a number or a text).
    void kinds_data()
    {
        // QFETCH finds a column by its name and type, so these four must agree with the fetches in
        // kinds().
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("held");
        // The literal passed as "held" fixes the expected kind: "2" builds a JSON string and 2 a
        // JSON number. The explicit QByteArray keeps the cell's type equal to its column, which Qt
        // Test checks when a row is filled.
        const auto row = [](const char* name, const char* record, const char* json, const char* key, const QJsonValue& held) {
            QTest::newRow(name) << QString(record) << QByteArray(json) << QString(key) << held;
        };
        // The page counters are texts.
        row("page number", "TeacherSignDorList", R"({"pageNo":2})", "pageNo", "2");
        row("page size", "TeacherSignDorList", R"({"pageSize":10})", "pageSize", "10");
        row("page total", "TeacherSignDorList", R"({"total":123})", "total", "123");
        // A past check holds ids, state and rate as texts.
        row("past sign entry", "StdSignDormitoryHisDetail", R"({"signDorId":4990})", "signDorId", "4990");
        row("past state", "StdSignDormitoryHisDetail", R"({"signStatus":1})", "signStatus", "1");
        row("past publisher", "StdSignDormitoryHisDetail", R"({"staffId":20001})", "staffId", "20001");
        row("past classes", "StdSignDormitoryHisDetail", R"({"classRangId":301})", "classRangId", "301");
        row("past rate", "StdSignDormitoryHisDetail", R"({"signRate":92.5})", "signRate", "92.5");
        // This id goes the other way from its neighbours: the server's text "87" has to come back
        // as the number 87, while signDorId in the same record turns 4990 into "4990".
        row("past check id stays a number", "StdSignDormitoryHisDetail", R"({"rptSignDorId":"87"})", "rptSignDorId", 87);
        // A check of the day holds them as numbers.
        row("today's sign entry", "StdSignDormitoryDetail", R"({"signDorId":"5001"})", "signDorId", 5001);
        row("today's place", "StdSignDormitoryDetail", R"({"addressId":"6"})", "addressId", 6);
        row("today's state", "StdSignDormitoryDetail", R"({"signStatus":"2"})", "signStatus", 2);
        // Class ids joined by "," stay readable in every view: a check of two classes.
        row("today's two classes", "StdSignDormitoryDetail", R"({"classRangId":"301,302"})", "classRangId", "301,302");
        row("teacher's two classes", "TeacherSignDorRowsDetail", R"({"classRangId":"301,302"})", "classRangId", "301,302");
        row("teacher's rate", "TeacherSignDorRowsDetail", R"({"signRate":"66.7"})", "signRate", 66.7);
        row("student's sign entry", "TeacherSignDorStdDetail", R"({"signDorId":"5001"})", "signDorId", 5001);
        row("class's academy", "TeacherSignDorClassDetail", R"({"orgId":"11"})", "orgId", 11);
    }
    void kinds()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, json);
        QFETCH(QString, key);
        QFETCH(QJsonValue, held);
        ModelError err;
        QJsonObject back;
        const QString text = QString::fromUtf8(json);
        // A new record name in the table needs a branch here too, or its rows end in the QFAIL
        // below.
        if (record == "TeacherSignDorList") back = TeacherSignDorList::fromJson(text, &err)->toJsonObject();
        else if (record == "StdSignDormitoryHisDetail") back = StdSignDormitoryHisDetail::fromJson(text, &err)->toJsonObject();
        else if (record == "StdSignDormitoryDetail") back = StdSignDormitoryDetail::fromJson(text, &err)->toJsonObject();
        else if (record == "TeacherSignDorRowsDetail") back = TeacherSignDorRowsDetail::fromJson(text, &err)->toJsonObject();
        else if (record == "TeacherSignDorStdDetail") back = TeacherSignDorStdDetail::fromJson(text, &err)->toJsonObject();
        else if (record == "TeacherSignDorClassDetail") back = TeacherSignDorClassDetail::fromJson(text, &err)->toJsonObject();
        else QFAIL("unknown record");
        QVERIFY2(!err, qPrintable(err.message));
        // QJsonValue compares kind and value, so "2" and 2 differ. A field lost on the way reads
        // as undefined and fails here as well.
        QCOMPARE(back.value(key), held);
    }

    // The three views of a check share their field list: each reads, writes back and archives
    // every one of its fields under its own key and kind.
    void everyFieldRoundTrips_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("json");
        // The values encode each field's position, so two swapped fields cannot go unnoticed:
        // numbers are 100 plus the position, texts are "t" plus the position, and the rate is 10
        // plus the position and a half. staffId at position 6 is 106, and signRate at position 16
        // is 26.5.
        QTest::newRow("StdSignDormitoryDetail") << QString("StdSignDormitoryDetail") << QByteArray(R"({"rptSignDorId":100,"signDorId":101,"signDorDate":"t2","beginTime":"t3","endTime":"t4","crtTime":"t5","staffId":106,"staffName":"t7","orgName":"t8","userOrg":"t9","classRangId":"t10","classRangeName":"t11","addressId":112,"signStatus":113,"signStatusName":"t14","dorStatusName":"t15","signRate":26.5})");
        // The past view has no addressId, and everything except rptSignDorId is a text. The later
        // positions therefore move up by one, with signStatus at "t12" instead of 113.
        QTest::newRow("StdSignDormitoryHisDetail") << QString("StdSignDormitoryHisDetail") << QByteArray(R"({"rptSignDorId":100,"signDorId":"t1","signDorDate":"t2","beginTime":"t3","endTime":"t4","crtTime":"t5","staffId":"t6","staffName":"t7","orgName":"t8","userOrg":"t9","classRangId":"t10","classRangeName":"t11","signStatus":"t12","signStatusName":"t13","dorStatusName":"t14","signRate":"t15"})");
        // The teacher's view has neither signDorId nor signStatus. It carries dorStatus as a
        // number and ends with four counts, 114 to 117.
        QTest::newRow("TeacherSignDorRowsDetail") << QString("TeacherSignDorRowsDetail") << QByteArray(R"({"rptSignDorId":100,"signDorDate":"t1","beginTime":"t2","endTime":"t3","crtTime":"t4","staffId":105,"staffName":"t6","orgName":"t7","userOrg":"t8","classRangId":"t9","classRangeName":"t10","dorStatus":111,"dorStatusName":"t12","signRate":23.5,"shouldSignCnt":114,"signCnt":115,"unSignCnt":116,"leaveCnt":117})");
    }
    void everyFieldRoundTrips()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, json);
        QString differences;
        if (record == "StdSignDormitoryDetail") differences = ModelRoundTrip::differences<StdSignDormitoryDetail>(json);
        else if (record == "StdSignDormitoryHisDetail") differences = ModelRoundTrip::differences<StdSignDormitoryHisDetail>(json);
        else if (record == "TeacherSignDorRowsDetail") differences = ModelRoundTrip::differences<TeacherSignDorRowsDetail>(json);
        else QFAIL("unknown record");
        // Comparing with an empty string, rather than testing for emptiness, makes a failing run
        // print the differences themselves.
        QCOMPARE(differences, QString());
    }

    // Every field is optional: an empty object reads, and lists without their key are empty.
    void everythingOptional()
    {
        QVERIFY(StdSignDormitoryDetail::fromJson("{}"));
        QVERIFY(StdSignDormitoryHisDetail::fromJson("{}"));
        QVERIFY(TeacherSignDorRowsDetail::fromJson("{}"));
        QVERIFY(TeacherSignDorStdDetail::fromJson("{}"));
        QVERIFY(CounselorSignDorReqDetail::fromJson("{}"));
        // The object has a key, but not the list's own, so the read must succeed without
        // stdSignDorList. The value_or below then treats an absent list and an empty one alike.
        const auto list = StdSignDormitoryList::fromJson(R"({"other":[]})");
        QVERIFY(list);
        QVERIFY(list->stdSignDorList.value_or(QList<StdSignDormitoryDetail>{}).isEmpty());
    }

    // The two state codes: 0, 1 and 2 have texts and colours, other codes show nothing.
    void states_data()
    {
        // True looks the code up as the state of a whole check, false as the state of one
        // student's entry. The same number differs between them: 1 is "签到中" for a check but "已签到"
        // for an entry.
        QTest::addColumn<bool>("check");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("color");
        QTest::newRow("check 0") << true << qint64(0) << "未开始" << "#eb4f38";
        QTest::newRow("check 1") << true << qint64(1) << "签到中" << "#00bb9c";
        QTest::newRow("check 2") << true << qint64(2) << "已结束" << "#9b9b9b";
        // 3 and -1 lie just past either end of the table, so they catch a lookup that clamps or
        // indexes without a range test.
        QTest::newRow("check 3") << true << qint64(3) << "" << "";
        QTest::newRow("check -1") << true << qint64(-1) << "" << "";
        QTest::newRow("sign 0") << false << qint64(0) << "未签到" << "#eb4f38";
        QTest::newRow("sign 1") << false << qint64(1) << "已签到" << "#00bb9c";
        QTest::newRow("sign 2 is leave") << false << qint64(2) << "请假" << "#9b9b9b";
        QTest::newRow("sign 3 (no late state)") << false << qint64(3) << "" << "";
        QTest::newRow("sign 9") << false << qint64(9) << "" << "";
    }
    void states()
    {
        QFETCH(bool, check);
        QFETCH(qint64, code);
        QFETCH(QString, text);
        QFETCH(QString, color);
        const DormStateLook look = check ? DormCheckState::look(code) : DormSignState::look(code);
        QCOMPARE(look.text, text);
        // known() has no column of its own: a code counts as known exactly when its row expects a
        // text.
        QCOMPARE(look.known(), !text.isEmpty());
        // An invalid QColor still gives "#000000" as its name, so it is mapped to an empty string
        // first. name() writes lower-case hex, which is why the table does too.
        QCOMPARE(look.color.isValid() ? look.color.name() : QString(), color);
    }

    // A past check's state is a text read as an integer; missing or not a number reads as 0.
    void pastStateText_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("number 1") << QByteArray(R"({"signStatus":1})") << "已签到";
        QTest::newRow("text 2") << QByteArray(R"({"signStatus":"2"})") << "请假";
        QTest::newRow("text 0") << QByteArray(R"({"signStatus":"0"})") << "未签到";
        QTest::newRow("missing") << QByteArray("{}") << "未签到";
        QTest::newRow("null") << QByteArray(R"({"signStatus":null})") << "未签到";
        QTest::newRow("not a number") << QByteArray(R"({"signStatus":"abc"})") << "未签到";
        // "7" does read as an integer, so it keeps its value and finds no text. Only a value that
        // cannot be read falls back to 0 and shows "未签到", as "abc" does.
        QTest::newRow("outside the table") << QByteArray(R"({"signStatus":"7"})") << "";
    }
    void pastStateText()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        const auto past = StdSignDormitoryHisDetail::fromJson(QString::fromUtf8(json));
        QVERIFY(past);
        // The field goes in just as the record holds it, so this covers the text-to-integer step
        // that states() skips by passing integers.
        QCOMPARE(DormSignState::look(past->signStatus).text, text);
    }
};

SA_TEST_MAIN(TstDormRecords)
#include "tst_dorm_records.moc"
