// The report tool's calls: what each sends and how it reads its reply, the edges, a missing value
// and the kinds of records.
#include "CourseSignReportsFixture.h"

class TstCourseSignReportTools : public CourseSignReportsFixture {
    Q_OBJECT

private slots:
    void initTestCase() { setUpSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }
    void toolCalls_data()
    {
        QTest::addColumn<int>("index");
        const QList<RptCall> calls = rptCalls();
        for (int i = 0; i < calls.size(); ++i) QTest::newRow(calls.at(i).name) << i;
    }
    // Each call posts its path with exactly its keys (numbers as JSON numbers, dates as text)
    // and builds its own record from the reply: the same reply's rate stays a number in a
    // leader's row and becomes text in a counselor's.
    void toolCalls()
    {
        QFETCH(int, index);
        const RptCall c = rptCalls().at(index);
        server.setHandler(c.path, [c](const DevRequest&) {
            return DevReply::success(QJsonObject{{c.listKey, QJsonArray{rptReplyRow()}}, {"other", 1}});
        });
        CallOutcome::Outcome o;
        QVERIFY(c.call(o));
        QVERIFY(TestSupport::waitFor([&] { return o.callbacks > 0; }));
        QCOMPARE(o.kind, QStringLiteral("success"));
        QCOMPARE(o.callbacks, 1);
        const DevRequest sent = *server.lastRequest(c.path);
        QCOMPARE(sent.params, c.params);
        for (auto it = c.params.constBegin(); it != c.params.constEnd(); ++it) {
            QCOMPARE(sent.params.value(it.key()).type(), it.value().type());
        }
        const QJsonArray rows = o.result.toObject().value(c.listKey).toArray();
        QCOMPARE(rows.size(), 1);
        const QJsonObject row = rows.first().toObject();
        QVERIFY(!row.contains("unknownKey"));
        // A lesson row has no rate: its credit shows the kind instead.
        const QString kindKey = c.listKey == QLatin1String("stdSignDetailList") ? QStringLiteral("courseCredit")
                                                                                : QStringLiteral("signRate");
        const double number = kindKey == QLatin1String("signRate") ? 92.56 : 2.5;
        if (c.rateAsText) QCOMPARE(row.value(kindKey), QJsonValue(QString::number(number)));
        else QCOMPARE(row.value(kindKey).toDouble(), number);
        if (row.contains("signCnt")) QCOMPARE(row.value("signCnt"), QJsonValue(12));
    }

    void toolEdges_data()
    {
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("rows");   // -1: no list
        QTest::newRow("empty list") << QJsonValue(QJsonObject{{"stdSumList", QJsonArray()}}) << "success" << 0;
        QTest::newRow("absent list") << QJsonValue(QJsonObject{}) << "success" << -1;
        QTest::newRow("null list") << QJsonValue(QJsonObject{{"stdSumList", QJsonValue::Null}}) << "success" << -1;
        QTest::newRow("not an object") << QJsonValue(QStringLiteral("oops")) << "failure" << -1;
        QTest::newRow("a row not an object") << QJsonValue(QJsonObject{{"stdSumList", QJsonArray{1}}}) << "failure" << -1;
    }
    void toolEdges()
    {
        QFETCH(QJsonValue, data);
        QFETCH(QString, kind);
        QFETCH(int, rows);
        server.setHandler(kRptHis + "getStdSum", [data](const DevRequest&) { return DevReply::success(data); });
        CallOutcome::Outcome o;
        QVERIFY(RptTutor::tutorHistoryClassSignGetStdSumWithUserId(20002, 31, 301, 9, CallOutcome::model<CounselorCheckStuList>(o), CallOutcome::failed(o)));
        QVERIFY(TestSupport::waitFor([&] { return o.callbacks > 0; }));
        QCOMPARE(o.kind, kind);
        if (kind == QLatin1String("failure")) {
            // The mapper's own code and description, no text of the tool's.
            QVERIFY(o.code > 0);
            QVERIFY(!o.text.isEmpty());
            return;
        }
        const QJsonObject result = o.result.toObject();
        if (rows < 0) QVERIFY(!result.contains("stdSumList"));
        else QCOMPARE(result.value("stdSumList").toArray().size(), rows);
    }

    // A call that lacks a value sends nothing and calls nothing.
    void toolMissingValue()
    {
        CallOutcome::Outcome o;
        QVERIFY(!RptTutor::tutorHistoryClassSignGetClassSumWithuserId(20002, std::nullopt, 9, CallOutcome::model<CounselorClassList>(o), CallOutcome::failed(o)));
        QVERIFY(!RptLead::leadHisSignGetStdSumWithUserId(20004, 31, 301, 9, QString(), kRptTo, CallOutcome::model<StdSumList>(o), CallOutcome::failed(o)));
        QTest::qWait(50);
        QCOMPARE(o.callbacks, 0);
        QCOMPARE(server.requestCount(kRptHis + "getClassSum"), 0);
        QCOMPARE(server.requestCount(kRptHis + "getStdSum"), 0);
    }

    // The records' kinds: the rate a double for leaders and text for counselors, the student
    // number and the credit likewise, and a text without a number read as 0.
    void recordKinds()
    {
        const QString text = QStringLiteral(R"({"signRate":"92.56","stdCd":2023010101,"courseCredit":"2.5","signCnt":"abc","lateCnt":" 7 "})");
        const auto std = StdSum::fromJson(text);
        QVERIFY(std);
        QCOMPARE(*std->signRate, 92.56);
        QCOMPARE(*std->stdCd, qint64(2023010101));
        QCOMPARE(*std->signCnt, qint64(0));
        QCOMPARE(*std->lateCnt, qint64(7));
        const auto academy = HistoryAcademySum::fromJson(QStringLiteral(R"({"signRate":87.5})"));
        QCOMPARE(*academy->signRate, QStringLiteral("87.5"));
        const auto lesson = SignDetail::fromJson(text);
        QCOMPARE(*lesson->courseCredit, 2.5);
        QCOMPARE(*lesson->stdCd, qint64(2023010101));
        const auto times = CounselorHisCourseTimesDetail::fromJson(text);
        QCOMPARE(*times->courseCredit, QStringLiteral("2.5"));
        QCOMPARE(*times->stdCd, QStringLiteral("2023010101"));
        const auto counselor = CounselorCheckStuDetail::fromJson(QStringLiteral(R"({"signRate":87.5,"signCnt":"12"})"));
        QCOMPARE(*counselor->signRate, QStringLiteral("87.5"));
        QCOMPARE(*counselor->signCnt, qint64(12));
        const auto missing = MajorSum::fromJson(QStringLiteral("{}"));
        QVERIFY(missing && !missing->signRate);
    }
};

SA_TEST_MAIN(TstCourseSignReportTools)
#include "tst_coursesign_report_tools.moc"
