// The course sign report records (the leaders', the counselor's) and the teacher's lesson records
// share their field lists: each record reads, writes back and archives every one of its fields
// under its own key and kind.
#include "support/TestSupport.h"
#include "support/ModelRoundTrip.h"
#include "coursesign/reports/CounselorReportRecords.h"
#include "coursesign/reports/CourseSignReportRecords.h"
#include "sign/TchSignModels.h"

// The two tests complement each other: the round trip gives each record values of the kind it
// holds, while the second test gives the leaders' and the counselor's records the same texts and
// checks what each makes of them.
class TstReportRecords : public QObject {
    Q_OBJECT
private slots:
    // Each row: a record and one object with a value for every field it lists (numbers where the
    // record holds numbers, texts where it holds texts).
    void everyFieldRoundTrips_data()
    {
        // A data column can't hold a type, so the record travels as its name and
        // everyFieldRoundTrips turns it back into one. A new record needs a row here and a branch
        // there.
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("json");
        // The values are numbered by their place in the object, counted from 0: a whole number is
        // 100 plus the place, a text is t and the place, a fraction is 10.5 plus the place. No two
        // fields of a row share a value, so one read under another's key can't pass for the right
        // one by chance.
        QTest::newRow("TchSignDetaiCourseDetail") << QString("TchSignDetaiCourseDetail") << QByteArray(R"({"academyId":100,"academyName":"t1","beginTime":"t2","classId":103,"className":"t4","classroomName":"t5","courseCredit":"t6","courseId":107,"courseName":"t8","courseType":109,"endTime":"t10","majorId":111,"majorName":"t12","signStatus":113,"signStatusName":"t14","stdCd":"t15","stdCourseNumId":"t16","stdCourseNumName":"t17","stdId":118,"stdName":"t19","stdPlanId":120,"tchCourseNumId":121,"tchCourseNumName":"t22","tchId":123,"tchName":"t24","firstSignTime":"t25","lastSignTime":"t26"})");
        // This record lists the same keys as the one above but holds stdCourseNumId as a number,
        // 114 here, where the other has the text t16. tchCourseNumId is a number in both.
        QTest::newRow("TchGetSignStdDetail") << QString("TchGetSignStdDetail") << QByteArray(R"({"academyId":100,"academyName":"t1","beginTime":"t2","classId":103,"className":"t4","classroomName":"t5","courseCredit":"t6","courseId":107,"courseName":"t8","courseType":109,"endTime":"t10","majorId":111,"signStatus":112,"signStatusName":"t13","stdCourseNumId":114,"majorName":"t15","stdCd":"t16","stdCourseNumName":"t17","stdId":118,"stdName":"t19","stdPlanId":120,"tchCourseNumId":121,"tchCourseNumName":"t22","tchId":123,"tchName":"t24","firstSignTime":"t25","lastSignTime":"t26"})");
        // The rate sits at place 9 and so is 19.5. The fraction matters: a field that held whole
        // numbers would lose the half.
        QTest::newRow("ClassSum") << QString("ClassSum") << QByteArray(R"({"academyName":"t0","classId":101,"className":"t2","majorName":"t3","earlyCnt":104,"lateCnt":105,"leaveCnt":106,"shouldSignCnt":107,"signCnt":108,"signRate":19.5,"unSignCnt":110})");
        QTest::newRow("StdSum") << QString("StdSum") << QByteArray(R"({"academyName":"t0","classId":101,"className":"t2","majorName":"t3","earlyCnt":104,"lateCnt":105,"leaveCnt":106,"grade":107,"shouldSignCnt":108,"signCnt":109,"signRate":20.5,"unSignCnt":111,"stdCd":112,"stdId":113,"stdName":"t14"})");
        QTest::newRow("HistoryStdCourseSum") << QString("HistoryStdCourseSum") << QByteArray(R"({"academyName":"t0","classId":101,"className":"t2","courseId":103,"courseName":"t4","earlyCnt":105,"lateCnt":106,"leaveCnt":107,"majorName":"t8","shouldSignCnt":109,"signCnt":110,"signRate":21.5,"stdCd":112,"stdId":113,"stdName":"t14","tchName":"t15","unSignCnt":116})");
        // The credit is a number here, 18.5 at place 8. CounselorClassStuDetail below has it as a
        // text and doesn't list leaveCnt.
        QTest::newRow("SignDetail") << QString("SignDetail") << QByteArray(R"({"academyId":100,"academyName":"t1","addressId":102,"beginTime":"t3","classId":104,"leaveCnt":105,"className":"t6","classroomName":"t7","courseCredit":18.5,"courseId":109,"courseName":"t10","courseType":111,"endTime":"t12","firstBeginTime":"t13","firstEndTime":"t14","firstSignTime":"t15","lastBeginTime":"t16","lastEndTime":"t17","lastSignTime":"t18","majorId":119,"majorName":"t20","signStatus":121,"signStatusName":"t22","stdCd":123,"stdId":124,"stdName":"t25","stdPlanId":126,"tchId":127,"tchName":"t28"})");
        // The counselor's rate is a text, and t9 can't be read as a number, so a numeric field
        // would lose it.
        QTest::newRow("CounselorClassDetail") << QString("CounselorClassDetail") << QByteArray(R"({"academyName":"t0","classId":101,"className":"t2","earlyCnt":103,"lateCnt":104,"leaveCnt":105,"majorName":"t6","shouldSignCnt":107,"signCnt":108,"signRate":"t9","unSignCnt":110})");
        QTest::newRow("CounselorCheckStuDetail") << QString("CounselorCheckStuDetail") << QByteArray(R"({"academyName":"t0","classId":101,"className":"t2","earlyCnt":103,"lateCnt":104,"leaveCnt":105,"majorName":"t6","shouldSignCnt":107,"signCnt":108,"signRate":"t9","stdCd":"t10","stdId":111,"stdName":"t12","unSignCnt":113})");
        QTest::newRow("CounselorClassStuDetail") << QString("CounselorClassStuDetail") << QByteArray(R"({"academyId":100,"academyName":"t1","addressId":102,"beginTime":"t3","classId":104,"className":"t5","classroomName":"t6","courseCredit":"t7","courseId":108,"courseName":"t9","courseType":110,"endTime":"t11","firstBeginTime":"t12","firstEndTime":"t13","firstSignTime":"t14","lastBeginTime":"t15","lastEndTime":"t16","lastSignTime":"t17","majorId":118,"majorName":"t19","signStatus":120,"signStatusName":"t21","stdCd":"t22","stdId":123,"stdName":"t24","stdPlanId":125,"tchId":126,"tchName":"t27"})");
        QTest::newRow("CounselorHisCourseDetail") << QString("CounselorHisCourseDetail") << QByteArray(R"({"academyName":"t0","classId":101,"className":"t2","courseId":103,"courseName":"t4","earlyCnt":105,"lateCnt":106,"leaveCnt":107,"majorName":"t8","shouldSignCnt":109,"signCnt":110,"signRate":"t11","stdCd":"t12","stdId":113,"stdName":"t14","tchName":"t15","unSignCnt":116})");
    }
    // A record passes when its round trip reports no differences for the row's object.
    void everyFieldRoundTrips()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, json);
        QString differences;
        // A template's type is fixed at compile time, so the row's name has to be matched by hand.
        // The differences start out empty, which is also the passing result, so a name without a
        // branch must fail at the end of the chain or its row would pass untested.
        if (record == "TchSignDetaiCourseDetail") differences = ModelRoundTrip::differences<TchSignDetaiCourseDetail>(json);
        else if (record == "TchGetSignStdDetail") differences = ModelRoundTrip::differences<TchGetSignStdDetail>(json);
        else if (record == "ClassSum") differences = ModelRoundTrip::differences<ClassSum>(json);
        else if (record == "StdSum") differences = ModelRoundTrip::differences<StdSum>(json);
        else if (record == "HistoryStdCourseSum") differences = ModelRoundTrip::differences<HistoryStdCourseSum>(json);
        else if (record == "SignDetail") differences = ModelRoundTrip::differences<SignDetail>(json);
        else if (record == "CounselorClassDetail") differences = ModelRoundTrip::differences<CounselorClassDetail>(json);
        else if (record == "CounselorCheckStuDetail") differences = ModelRoundTrip::differences<CounselorCheckStuDetail>(json);
        else if (record == "CounselorClassStuDetail") differences = ModelRoundTrip::differences<CounselorClassStuDetail>(json);
        else if (record == "CounselorHisCourseDetail") differences = ModelRoundTrip::differences<CounselorHisCourseDetail>(json);
        else QFAIL("unknown record");
        // Comparing with an empty text, rather than asking whether it is empty, makes a failure
        // print the differences.
        QCOMPARE(differences, QString());
    }

    // The kinds a record holds apart from its twin: the counselor's rate, student number and
    // credit are texts where the leaders' are numbers, and a text without a number reads as 0
    // for the leaders.
    void twinsKeepTheirKinds()
    {
        // One object serves four records, each taking the keys it lists. Every value is a text, so
        // the kind that comes out depends on the record alone.
        const QByteArray json = R"({"signRate":"87.5","stdCd":"2026A01","courseCredit":"两学分"})";
        const auto counselor = CounselorClassStuDetail::fromJsonData(json);
        QVERIFY(counselor);
        QCOMPARE(counselor->stdCd, QStringLiteral("2026A01"));
        QCOMPARE(counselor->courseCredit, QStringLiteral("两学分"));
        const auto leaders = SignDetail::fromJsonData(json);
        QVERIFY(leaders);
        // Reading stops at the first character that isn't a digit: 2026A01 gives 2026, and the
        // letter and the 01 after it are dropped. The counselor's text above keeps all seven
        // characters.
        QCOMPARE(leaders->stdCd, qint64(2026));
        // This text has no number at its start, so the credit becomes 0 and the record is still
        // read, not refused.
        QCOMPARE(leaders->courseCredit, 0.0);
        // The counselor's record keeps the text 87.5 as it stands, while StdSum turns the same
        // text into a number with its fraction.
        QCOMPARE(CounselorCheckStuDetail::fromJsonData(json)->signRate, QStringLiteral("87.5"));
        QCOMPARE(StdSum::fromJsonData(json)->signRate, 87.5);
    }
};

// The class has Q_OBJECT in a source file, so the moc output must be included after it, and the
// name in that include has to change with this file's name.
SA_TEST_MAIN(TstReportRecords)
#include "tst_report_records.moc"
