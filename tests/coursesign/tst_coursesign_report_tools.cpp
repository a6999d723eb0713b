// The report tool's calls: what each sends and how it reads its reply, the edges, a missing value
// and the kinds of records.
#include "CourseSignReportsFixture.h"

namespace {

// The table that toolCalls runs through: a name, the path, the exact parameters, the reply's list
// key, whether the rate is text in the built record, and the call itself. Both toolCalls_data and
// toolCalls build it afresh and meet by index, so its order must not vary between calls. A new
// tool call needs just an entry here.
QList<RptCall> rptCalls()
{
    // The dates are copied into locals so that the lambdas can capture them by value. The lambdas
    // run after this function has returned, so a reference would dangle.
    const QString a = kRptFrom, b = kRptTo;
    // Argument order differs between methods: the leader's past lessons take student, status,
    // term, course, while the counselor's take term, course, student, status. Within one call the
    // numbers differ from each other, so two swapped arguments show up as wrong parameters. The
    // text flag is true for the counselor calls and for one leader call, the past academies, whose
    // record keeps the rate as text.
    return {
        {"lead today school", kRptCur + "getSchoolSum", {{"userId", 20004}, {"schoolId", 1001}}, "schoolSumList", false,
         [](auto& o) { return RptLead::leadTodaySignGetSchoolSumWithUserId(20004, 1001, CallOutcome::model<SchoolSumList>(o), CallOutcome::failed(o)); }},
        {"lead today academies", kRptCur + "getAcademySum", {{"userId", 20004}, {"schoolId", 1001}, {"signStatus", 9}},
         "academySumList", false,
         [](auto& o) { return RptLead::leadTodaySignGetAcademySumWithUserId(20004, 1001, 9, CallOutcome::model<AcademySumList>(o), CallOutcome::failed(o)); }},
        {"lead today grades", kRptCur + "getGradeSum", {{"userId", 20004}, {"academyId", 11}, {"signStatus", 9}}, "gradeSumList", false,
         [](auto& o) { return RptLead::leadTodaySignGetGradeSumWithUserId(20004, 11, 9, CallOutcome::model<GradeSumList>(o), CallOutcome::failed(o)); }},
        {"lead today majors", kRptCur + "getMajorSum", {{"userId", 20004}, {"academyId", 11}, {"grade", 2023}, {"signStatus", 9}},
         "majorSumList", false,
         [](auto& o) { return RptLead::leadTodaySignGetMajorSumWithUserId(20004, 11, 2023, 9, CallOutcome::model<MajorSumList>(o), CallOutcome::failed(o)); }},
        {"lead today classes", kRptCur + "getClassSum", {{"userId", 20004}, {"majorId", 1112023}, {"grade", 2023}, {"signStatus", 9}},
         "classSumList", false,
         [](auto& o) { return RptLead::leadTodaySignGetClassSumWithUserId(20004, 1112023, 2023, 9, CallOutcome::model<ClassSumListDTO>(o), CallOutcome::failed(o)); }},
        {"lead today students", kRptCur + "getStdSum", {{"userId", 20004}, {"classId", 301}, {"signStatus", 9}}, "stdSumList", false,
         [](auto& o) { return RptLead::leadTodaySignGetStdSumWithUserId(20004, 301, 9, CallOutcome::model<StdSumList>(o), CallOutcome::failed(o)); }},
        {"lead today lessons", kRptCur + "getStdSignDetail", {{"stdId", 501}, {"signStatus", 9}}, "stdSignDetailList", false,
         [](auto& o) { return RptLead::leadTodaySignGetStdSignDetailWithStdId(501, 9, CallOutcome::model<SignDetailList>(o), CallOutcome::failed(o)); }},
        {"lead his academies", kRptHis + "getAcademySum", {{"userId", 20004}, {"termId", 31}, {"beginDate", a}, {"endDate", b}},
         "academySumList", true,
         [a, b](auto& o) { return RptLead::leadHisSignGetAcademySumWithUserId(20004, 31, a, b, CallOutcome::model<HistoryAcademySumList>(o), CallOutcome::failed(o)); }},
        {"lead his grades", kRptHis + "getGradeSum",
         {{"userId", 20004}, {"termId", 31}, {"academyId", 11}, {"signStatus", 9}, {"beginDate", a}, {"endDate", b}}, "gradeSumList", false,
         [a, b](auto& o) { return RptLead::leadHisSignGetGradeSumWithUserId(20004, 31, 11, 9, a, b, CallOutcome::model<GradeSumList>(o), CallOutcome::failed(o)); }},
        {"lead his majors", kRptHis + "getMajorSum",
         {{"userId", 20004}, {"termId", 31}, {"academyId", 11}, {"signStatus", 9}, {"beginDate", a}, {"endDate", b}, {"grade", 2023}},
         "majorSumList", false,
         [a, b](auto& o) { return RptLead::leadHisSignGetMajorSumWithUserId(20004, 31, 11, 9, a, b, 2023, CallOutcome::model<MajorSumList>(o), CallOutcome::failed(o)); }},
        {"lead his classes", kRptHis + "getClassSum",
         {{"userId", 20004}, {"termId", 31}, {"majorId", 1112023}, {"signStatus", 9}, {"beginDate", a}, {"endDate", b}, {"grade", 2023}},
         "classSumList", false,
         [a, b](auto& o) { return RptLead::leadHisSignGetClassSumWithUserId(20004, 31, 1112023, 9, a, b, 2023, CallOutcome::model<ClassSumListDTO>(o), CallOutcome::failed(o)); }},
        {"lead his students", kRptHis + "getStdSum",
         {{"userId", 20004}, {"termId", 31}, {"classId", 301}, {"signStatus", 9}, {"beginDate", a}, {"endDate", b}}, "stdSumList", false,
         [a, b](auto& o) { return RptLead::leadHisSignGetStdSumWithUserId(20004, 31, 301, 9, a, b, CallOutcome::model<StdSumList>(o), CallOutcome::failed(o)); }},
        {"lead his courses", kRptHis + "getStdCourseSum",
         {{"stdId", 501}, {"termId", 31}, {"signStatus", 9}, {"beginDate", a}, {"endDate", b}}, "stdCourseSumList", false,
         [a, b](auto& o) { return RptLead::leadHisSignGetStdCourseSumWithStdId(501, 31, 9, a, b, CallOutcome::model<HistoryStdCourseSumList>(o), CallOutcome::failed(o)); }},
        {"lead his lessons", kRptHis + "getStdSignDetail",
         {{"stdId", 501}, {"signStatus", 9}, {"termId", 31}, {"courseId", 301}, {"beginDate", a}, {"endDate", b}}, "stdSignDetailList", false,
         [a, b](auto& o) { return RptLead::leadHisSignGetStdSignDetailWithStdId(501, 9, 31, 301, a, b, CallOutcome::model<SignDetailList>(o), CallOutcome::failed(o)); }},
        {"tutor today classes", kRptCur + "getClassSum", {{"userId", 20002}}, "classSumList", true,
         [](auto& o) { return RptTutor::tutorPersonTodayClassSingInSearchFromServerWithuserId(20002, CallOutcome::model<CounselorClassList>(o), CallOutcome::failed(o)); }},
        {"tutor today students", kRptCur + "getStdSum", {{"userId", 20002}, {"classId", 301}, {"signStatus", 9}}, "stdSumList", true,
         [](auto& o) { return RptTutor::tutorTodayCourseSignGetStdSumWithuserId(20002, 301, 9, CallOutcome::model<CounselorCheckStuList>(o), CallOutcome::failed(o)); }},
        {"tutor today lessons", kRptCur + "getStdSignDetail", {{"stdId", 501}, {"signStatus", 9}}, "stdSignDetailList", true,
         [](auto& o) { return RptTutor::tutorTodayClassSignGetStdSignDetailWithstdId(501, 9, CallOutcome::model<CounselorClassStuList>(o), CallOutcome::failed(o)); }},
        {"tutor term classes", kRptHis + "getClassSum", {{"userId", 20002}, {"termId", 31}, {"signStatus", 9}}, "classSumList", true,
         [](auto& o) { return RptTutor::tutorHistoryClassSignGetClassSumWithuserId(20002, 31, 9, CallOutcome::model<CounselorClassList>(o), CallOutcome::failed(o)); }},
        {"tutor term students", kRptHis + "getStdSum", {{"userId", 20002}, {"termId", 31}, {"classId", 301}, {"signStatus", 9}},
         "stdSumList", true,
         [](auto& o) { return RptTutor::tutorHistoryClassSignGetStdSumWithUserId(20002, 31, 301, 9, CallOutcome::model<CounselorCheckStuList>(o), CallOutcome::failed(o)); }},
        {"tutor term courses", kRptHis + "getStdCourseSum", {{"stdId", 501}, {"termId", 31}, {"signStatus", 9}}, "stdCourseSumList", true,
         [](auto& o) { return RptTutor::tutorHistoryClassSignGetStdCourseSumWithStdId(501, 31, 9, CallOutcome::model<CounselorHisStuAllCourseList>(o), CallOutcome::failed(o)); }},
        {"tutor term lessons", kRptHis + "getStdSignDetail", {{"stdId", 501}, {"signStatus", 9}, {"termId", 31}, {"courseId", 301}},
         "stdSignDetailList", true,
         [](auto& o) { return RptTutor::tutorHistoryClassSignGetStdSignDetailWithTermId(31, 301, 501, 9, CallOutcome::model<CounselorHisCourseTimesList>(o), CallOutcome::failed(o)); }},
    };
}

// One reply row of every kind a report row carries: the rate, the student number and the
// credit as JSON numbers, a count as text.
QJsonObject rptReplyRow()
{
    // One row serves all the calls, since a record takes the fields it knows and leaves the rest.
    // The unknown key proves that the result was rebuilt from a typed record and is not the raw
    // reply passed through. The values 92.56 and 2.5 are repeated in toolCalls and must change
    // together with it.
    return QJsonObject{{"signRate", 92.56}, {"stdCd", 2023010101}, {"courseCredit", 2.5}, {"signCnt", "12"},
                       {"unknownKey", "dropped"}};
}

} // namespace

// Calls the report tools directly, without a screen. A call gets two callbacks made from one
// Outcome, a success that takes the typed record and a failure, and the test waits until the
// Outcome has counted a callback before it reads kind, code, text or result. The table-driven test
// covers what is sent and read on the normal path, while the others cover odd replies, missing
// arguments and the conversions of the records themselves. The last of these parses JSON text and
// needs no server.
class TstCourseSignReportTools : public CourseSignReportsFixture {
    Q_OBJECT

private slots:
    void initTestCase() { setUpSuite(); }
    // Qt Test runs init and cleanup around each data row too, so a handler set for one row of
    // toolCalls is followed by a fresh setup for the next.
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    void toolCalls_data()
    {
        // The column holds an index and not the entry itself, because a column's type has to be
        // known to Qt's metatype system, which int already is.
        QTest::addColumn<int>("index");
        const QList<RptCall> calls = rptCalls();
        // The entry's name becomes the row's tag, so a failure names the call and a single call
        // can be run by it.
        for (int i = 0; i < calls.size(); ++i) QTest::newRow(calls.at(i).name) << i;
    }
    // Each call posts its path with exactly its keys (numbers as JSON numbers, dates as text)
    // and builds its own record from the reply: the same reply's rate stays a number in a
    // leader's row and becomes text in a counselor's.
    void toolCalls()
    {
        QFETCH(int, index);
        const RptCall c = rptCalls().at(index);
        // The entry is captured by value, so the handler does not depend on the local. The reply
        // has a second key beside the list, which must not disturb the reading.
        server.setHandler(c.path, [c](const DevRequest&) {
            return DevReply::success(QJsonObject{{c.listKey, QJsonArray{rptReplyRow()}}, {"other", 1}});
        });
        CallOutcome::Outcome o;
        // True means that the request was sent; toolMissingValue covers the false case. The
        // outcome itself comes later, through the callbacks.
        QVERIFY(c.call(o));
        QVERIFY(TestSupport::waitFor([&] { return o.callbacks > 0; }));
        QCOMPARE(o.kind, QStringLiteral("success"));
        // The wait ends at the first callback, and this check then fails if both success and
        // failure were called or one of them twice.
        QCOMPARE(o.callbacks, 1);
        // The request has surely been logged once a callback has come, so it can be dereferenced
        // here.
        const DevRequest sent = *server.lastRequest(c.path);
        QCOMPARE(sent.params, c.params);
        for (auto it = c.params.constBegin(); it != c.params.constEnd(); ++it) {
            // The types are compared key by key: 20004 has to arrive as a JSON number and
            // beginDate as a string. A key that was not sent would give an undefined value and
            // fail too.
            QCOMPARE(sent.params.value(it.key()).type(), it.value().type());
        }
        // The Outcome holds the record turned back into JSON, under the same list key as the
        // reply, so what is read here has been through the typed record.
        const QJsonArray rows = o.result.toObject().value(c.listKey).toArray();
        QCOMPARE(rows.size(), 1);
        const QJsonObject row = rows.first().toObject();
        QVERIFY(!row.contains("unknownKey"));
        // A lesson row has no rate: its credit shows the kind instead.
        const QString kindKey = c.listKey == QLatin1String("stdSignDetailList") ? QStringLiteral("courseCredit")
                                                                                : QStringLiteral("signRate");
        // The expected number is the one in rptReplyRow for the chosen key.
        const double number = kindKey == QLatin1String("signRate") ? 92.56 : 2.5;
        // The text must carry the number unrounded: 92.56 becomes "92.56" and 2.5 becomes "2.5".
        // Rounding to one decimal belongs to the display and not to the tool.
        if (c.rateAsText) QCOMPARE(row.value(kindKey), QJsonValue(QString::number(number)));
        else QCOMPARE(row.value(kindKey).toDouble(), number);
        // Some records have no signCnt, hence the condition. Where there is one, the text "12"
        // sent by the server must have become the number 12, for leaders and counselors alike.
        if (row.contains("signCnt")) QCOMPARE(row.value("signCnt"), QJsonValue(12));
    }

    void toolEdges_data()
    {
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("rows");   // -1: no list
        // An empty list stays a list with no rows, while an absent or null list leaves the key out
        // of the result. All three are successes, so a caller has to be ready for a record without
        // its list.
        QTest::newRow("empty list") << QJsonValue(QJsonObject{{"stdSumList", QJsonArray()}}) << "success" << 0;
        QTest::newRow("absent list") << QJsonValue(QJsonObject{}) << "success" << -1;
        QTest::newRow("null list") << QJsonValue(QJsonObject{{"stdSumList", QJsonValue::Null}}) << "success" << -1;
        // Here the reply's data is a string where an object is expected, and in the next row the
        // list holds the number 1 where a row object is expected. Either one fails the whole call;
        // a bad row is not skipped.
        QTest::newRow("not an object") << QJsonValue(QStringLiteral("oops")) << "failure" << -1;
        QTest::newRow("a row not an object") << QJsonValue(QJsonObject{{"stdSumList", QJsonArray{1}}}) << "failure" << -1;
    }
    void toolEdges()
    {
        QFETCH(QJsonValue, data);
        QFETCH(QString, kind);
        QFETCH(int, rows);
        // The server reports success for each of these rows, so a failure can only arise while the
        // reply is being read.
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
        // The two cases differ: -1 asks that the key be absent, and 0 asks for a key with an empty
        // array. Comparing sizes alone would not tell them apart, as an absent key also reads as
        // an array of size 0.
        if (rows < 0) QVERIFY(!result.contains("stdSumList"));
        else QCOMPARE(result.value("stdSumList").toArray().size(), rows);
    }

    // A call that lacks a value sends nothing and calls nothing.
    void toolMissingValue()
    {
        // One Outcome serves both calls, so a callback from either would raise the same count.
        CallOutcome::Outcome o;
        // The term is missing here. The next call has an end date but a null begin date, which
        // shows that a single missing value is enough and that a null string counts as missing.
        // The refusal is the false return.
        QVERIFY(!RptTutor::tutorHistoryClassSignGetClassSumWithuserId(20002, std::nullopt, 9, CallOutcome::model<CounselorClassList>(o), CallOutcome::failed(o)));
        QVERIFY(!RptLead::leadHisSignGetStdSumWithUserId(20004, 31, 301, 9, QString(), kRptTo, CallOutcome::model<StdSumList>(o), CallOutcome::failed(o)));
        // The event loop has to run for a while, since callbacks and requests would arrive through
        // it. Without the wait the zero counts below would pass before a stray request could be
        // noticed.
        QTest::qWait(50);
        QCOMPARE(o.callbacks, 0);
        QCOMPARE(server.requestCount(kRptHis + "getClassSum"), 0);
        QCOMPARE(server.requestCount(kRptHis + "getStdSum"), 0);
    }

    // The records' kinds: the rate a double for leaders and text for counselors, the student
    // number and the credit likewise, and a text without a number read as 0.
    void recordKinds()
    {
        // One text feeds three record types, so the same key can be seen turning into different
        // kinds. The rate and credit are text, the student number is a JSON number, one count has
        // no digits and another has spaces around its 7.
        const QString text = QStringLiteral(R"({"signRate":"92.56","stdCd":2023010101,"courseCredit":"2.5","signCnt":"abc","lateCnt":" 7 "})");
        const auto std = StdSum::fromJson(text);
        // The record must exist before its fields are read, and the fields are optional in turn,
        // hence the two levels of dereferencing.
        QVERIFY(std);
        QCOMPARE(*std->signRate, 92.56);
        QCOMPARE(*std->stdCd, qint64(2023010101));
        // "abc" gives a count that is present and 0, not an unset one; an unset field arises when
        // the key is missing, as the last check shows. The spaces around the 7 do not turn it into
        // 0.
        QCOMPARE(*std->signCnt, qint64(0));
        QCOMPARE(*std->lateCnt, qint64(7));
        // The opposite direction to StdSum: a JSON number becomes text, and 87.5 keeps its decimal
        // as it was sent.
        const auto academy = HistoryAcademySum::fromJson(QStringLiteral(R"({"signRate":87.5})"));
        QCOMPARE(*academy->signRate, QStringLiteral("87.5"));
        const auto lesson = SignDetail::fromJson(text);
        QCOMPARE(*lesson->courseCredit, 2.5);
        QCOMPARE(*lesson->stdCd, qint64(2023010101));
        const auto times = CounselorHisCourseTimesDetail::fromJson(text);
        QCOMPARE(*times->courseCredit, QStringLiteral("2.5"));
        // The ten digits must come through whole. Formatting the number as a double with Qt's
        // default precision of six digits would give 2.02301e+09.
        QCOMPARE(*times->stdCd, QStringLiteral("2023010101"));
        const auto counselor = CounselorCheckStuDetail::fromJson(QStringLiteral(R"({"signRate":87.5,"signCnt":"12"})"));
        QCOMPARE(*counselor->signRate, QStringLiteral("87.5"));
        // Counts stay numbers for counselors too; it is the rate that becomes text in this record.
        QCOMPARE(*counselor->signCnt, qint64(12));
        // An empty object still gives a record, with its rate unset and not 0, so a missing rate
        // can be told from a rate of zero.
        const auto missing = MajorSum::fromJson(QStringLiteral("{}"));
        QVERIFY(missing && !missing->signRate);
    }
};

SA_TEST_MAIN(TstCourseSignReportTools)
#include "tst_coursesign_report_tools.moc"
