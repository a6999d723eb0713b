// The course re-sign records and the two request details that chat notices carry: the number
// fields that read a text without digits as 0, the exact round trip of both details (the wire's
// "fristSignTime" included), and what the lists and pages hold.
#include "support/TestSupport.h"
#include "sign/resign/CourseReSignRecords.h"
#include "sign/resign/CounselorSignDorReqDetail.h"
#include "sign/resign/DormitoryReSignRecords.h"

#include <QTest>

namespace resignrec {
using TestSupport::obj;

// Every key of the course detail, with the kind the server sends.
QJsonObject courseDetail()
{
    return obj(R"({"beginTime":"2026-12-14 08:00:00","classCd":"RJ2301","className":"软件2301","courseCd":"CS301",
        "courseName":"操作系统","dealStatusId":2,"dealStatusName":"已同意","endTime":"2026-12-14 09:40:00","reqId":7101,
        "reqReason":"","signStatusBeforeId":0,"signStatusBeforeName":"未签到","staffId":601,"staffCd":"T0001",
        "staffName":"王芳","stdName":"李晓明","stdCd":"2023010101","signStatusAfterId":1,"signStatusAfterName":"已签到",
        "dealUserName":"王芳","dealTime":"2026-12-14 15:00:00","tel":"13800001001","photoUrl":"static/portrait/10001.png",
        "classroomName":"第一教学楼101","fristSignTime":"2026-12-14 08:03:00","lastSignTime":"2026-12-14 09:42:00"})");
}

QJsonObject dormDetail()
{
    return obj(R"({"reqId":7201,"reqReason":"门禁故障","crtTime":"2026-12-13 23:00:00","signDorId":8012,"rptSignDorId":7012,
        "signDorDate":"2026-12-13","beginTime":"2026-12-13 21:30:00","endTime":"2026-12-13 22:30:00","staffId":602,
        "staffName":"陈建国","dorStatus":2,"dorStatusName":"已结束","signStatusBefore":0,"signNameBefore":"未签到",
        "signStatus":1,"signStatusName":"已签到","dealStatusName":"已同意","dealUserId":20002,"dealUserName":"陈建国",
        "dealTime":"2026-12-14 09:00:00","stdName":"李晓明","className":"软件2301","stdId":501,"tel":"13800001001",
        "photoUrl":"static/portrait/10001.png","addressName":"学生公寓1栋"})");
}

// What a record makes of an object: its keys in order, what it writes back, and whether its
// archive gives the same record again (empty keys: it refused the object).
struct Shape {
    QStringList keys;
    QJsonObject written;
    bool archiveRoundTrips = false;
};

template <class T>
Shape shapeOf(const QJsonObject& in)
{
    Shape shape;
    const auto record = T::fromJsonObject(in);
    if (!record) return shape;
    for (const auto& field : T::fields()) shape.keys << field.key;
    shape.written = record->toJsonObject();
    const auto back = T::fromArchive(record->toArchive());
    shape.archiveRoundTrips = back && back->toJsonObject() == shape.written;
    return shape;
}

Shape shapeOf(const QString& record, const QJsonObject& in)
{
    if (record == "TchGetCourseSignReDetail") return shapeOf<TchGetCourseSignReDetail>(in);
    if (record == "TchCourseSignReHisDetail") return shapeOf<TchCourseSignReHisDetail>(in);
    if (record == "TchCourseSignReqDetailDTO") return shapeOf<TchCourseSignReqDetailDTO>(in);
    if (record == "StdDorHisSignReDetail") return shapeOf<StdDorHisSignReDetail>(in);
    if (record == "CounselorSignDorReqDTO") return shapeOf<CounselorSignDorReqDTO>(in);
    if (record == "CounselorHisSignDorReqDetail") return shapeOf<CounselorHisSignDorReqDetail>(in);
    qFatal("no such record");
}

QJsonObject only(const QJsonObject& in, const QStringList& keys)
{
    QJsonObject out;
    for (const QString& key : keys) {
        if (in.contains(key)) out.insert(key, in.value(key));
    }
    return out;
}


class TstResignRecords : public QObject {
    Q_OBJECT
private slots:
    // Both details read every key and write back exactly what they read, by both roads of the
    // model base (the one-pass reader and the document).
    void detailsRoundTrip()
    {
        ModelError err;
        const QJsonObject course = courseDetail();
        const auto c = TchCourseSignReqDetailDTO::fromJsonObject(course, &err);
        QVERIFY2(c, qPrintable(err.message));
        QCOMPARE(c->toJsonObject(), course);
        QCOMPARE(*c->fristSignTime, QStringLiteral("2026-12-14 08:03:00"));
        QCOMPARE(*c->reqReason, QString(""));   // empty, not absent
        const auto viaText = TchCourseSignReqDetailDTO::fromJson(c->toJsonString(), &err);
        QVERIFY(viaText);
        QCOMPARE(viaText->toJsonObject(), course);

        const QJsonObject dorm = dormDetail();
        const auto d = CounselorSignDorReqDetail::fromJson(QString::fromUtf8(QJsonDocument(dorm).toJson()), &err);
        QVERIFY2(d, qPrintable(err.message));
        QCOMPARE(d->toJsonObject(), dorm);
        QCOMPARE(CounselorSignDorReqDetail::fromJsonObject(dorm)->toJsonObject(), dorm);
    }

    // The start sign is read under the wire's spelling only.
    void startSignKeepsItsSpelling()
    {
        const auto c = TchCourseSignReqDetailDTO::fromJson(QStringLiteral(R"({"firstSignTime":"2026-12-14 08:03:00"})"));
        QVERIFY(c);
        QVERIFY(!c->fristSignTime);
        QCOMPARE(c->toJsonObject(), QJsonObject());
    }

    // A number field of these records: a number, a numeric text, a text starting with digits, a
    // text without digits (0, where the base would refuse it), and an object (still refused).
    void numberOrZero_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<qint64>("value");
        QTest::newRow("number") << R"({"stdPlanId":9201})" << true << qint64(9201);
        QTest::newRow("numeric text") << R"({"stdPlanId":"9201"})" << true << qint64(9201);
        QTest::newRow("text with blanks") << R"({"stdPlanId":" 42 "})" << true << qint64(42);
        QTest::newRow("decimal text") << R"({"stdPlanId":"12.7"})" << true << qint64(12);
        QTest::newRow("digits then letters") << R"({"stdPlanId":"12abc"})" << true << qint64(12);
        QTest::newRow("text without a number") << R"({"stdPlanId":"未知"})" << true << qint64(0);
        QTest::newRow("empty text") << R"({"stdPlanId":""})" << true << qint64(0);
        QTest::newRow("an object") << R"({"stdPlanId":{"a":1}})" << false << qint64(0);
    }
    void numberOrZero()
    {
        QFETCH(QString, json);
        QFETCH(bool, reads);
        QFETCH(qint64, value);
        // Alone, and as a row of the list (the list's reader takes the same road).
        ModelError err;
        const auto row = StdCourseReSignDetail::fromJson(json, &err);
        QCOMPARE(bool(row), reads);
        const auto list = StdCourseReSignList::fromJson(QStringLiteral(R"({"courseSignReqList":[%1]})").arg(json), &err);
        QCOMPARE(bool(list), reads);
        const auto detail = TchCourseSignReqDetailDTO::fromJson(QString(json).replace("stdPlanId", "reqId"));
        QCOMPARE(bool(detail), reads);
        if (!reads) {
            QCOMPARE(err.code, ModelErrorCode::TypeMismatch);
            return;
        }
        QCOMPARE(*row->stdPlanId, value);
        QCOMPARE(*list->courseSignReqList->first().stdPlanId, value);
        QCOMPARE(*detail->reqId, value);
        // The dormitory records keep the base's rule: a text without digits is refused there.
        if (value == 0 && !json.contains("\"\"")) {
            QVERIFY(!StdDorSignReDetail::fromJson(QString(json).replace("stdPlanId", "signDorId")));
        }
    }


    // The records written from one shared list of fields: each has exactly its own keys in the
    // server's order (its extra ones included, another record's ignored), writes back and
    // archives what it read, and reads numbers as its family does: a course row takes a text
    // without digits as 0, a dormitory row refuses it.
    void sharedFieldLists_data()
    {
        const QStringList courseRow{"beginTime", "classCd", "className", "courseCd", "courseName", "dealStatusId",
                                    "dealStatusName", "endTime", "reqId", "reqReason", "signStatusBeforeId",
                                    "signStatusBeforeName", "staffId", "staffCd", "staffName", "stdName", "stdCd",
                                    "signStatusAfterId", "signStatusAfterName", "dealUserName", "dealTime"};
        const QStringList dormRow{"reqId", "reqReason", "crtTime", "signDorId", "rptSignDorId", "signDorDate",
                                  "beginTime", "endTime", "staffId", "staffName", "dorStatus", "dorStatusName",
                                  "signStatusBefore", "signNameBefore", "signStatus", "signStatusName", "dealStatus",
                                  "dealStatusName", "dealUserId", "dealUserName"};
        QJsonObject dorm = dormDetail();
        dorm.insert("dealStatus", 2);
        QTest::addColumn<QString>("record");
        QTest::addColumn<QJsonObject>("in");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("textReadsAsZero");
        QTest::newRow("teacher's pending row") << "TchGetCourseSignReDetail" << courseDetail() << courseRow << true;
        QTest::newRow("teacher's handled row") << "TchCourseSignReHisDetail" << courseDetail() << courseRow << true;
        QTest::newRow("course request in full")
            << "TchCourseSignReqDetailDTO" << courseDetail()
            << courseRow + QStringList{"tel", "photoUrl", "classroomName", "fristSignTime", "lastSignTime"} << true;
        QTest::newRow("student's dormitory request") << "StdDorHisSignReDetail" << dorm << dormRow << false;
        QTest::newRow("counselor's pending row")
            << "CounselorSignDorReqDTO" << dorm << dormRow + QStringList{"stdName", "className"} << false;
        QTest::newRow("counselor's handled row")
            << "CounselorHisSignDorReqDetail" << dorm << dormRow + QStringList{"stdName", "className"} << false;
    }
    void sharedFieldLists()
    {
        QFETCH(QString, record);
        QFETCH(QJsonObject, in);
        QFETCH(QStringList, keys);
        QFETCH(bool, textReadsAsZero);
        const Shape shape = shapeOf(record, in);
        QCOMPARE(shape.keys, keys);
        QCOMPARE(shape.written, only(in, keys));
        QVERIFY(shape.archiveRoundTrips);

        QJsonObject texts = in;
        texts.insert("reqId", "未知");
        texts.insert("staffId", "12abc");
        const Shape read = shapeOf(record, texts);
        QCOMPARE(!read.keys.isEmpty(), textReadsAsZero);
        if (textReadsAsZero) {
            QCOMPARE(read.written.value("reqId").toInteger(), 0);
            QCOMPARE(read.written.value("staffId").toInteger(), 12);
        }
    }

    // Lists and pages hold what came: an empty list stays empty, a missing one absent, and the
    // page counters are not checked against the rows.
    void listsAndPages()
    {
        const auto empty = StdCourseReSignList::fromJson(QStringLiteral(R"({"courseSignReqList":[]})"));
        QVERIFY(empty && empty->courseSignReqList && empty->courseSignReqList->isEmpty());
        const auto none = StdCourseSignReHisList::fromJson(QStringLiteral("{}"));
        QVERIFY(none && !none->courseSignReqList);
        const auto page = TchCourseSignReList::fromJson(
            QStringLiteral(R"({"pageNo":"3","pageSize":10,"total":1,"rows":[{"reqId":1},{"reqId":2,"reqReason":""}]})"));
        QVERIFY(page);
        QCOMPARE(*page->pageNo, 3);
        QCOMPARE(page->rows->size(), 2);
        QVERIFY(!page->rows->first().signStatusAfterId);
        QCOMPARE(*page->rows->at(1).reqReason, QString(""));
        const auto his = StdDorHisSignReListDTO::fromJson(
            QStringLiteral(R"({"stdSignDorSupHisList":[{"reqId":"7","dealStatus":4,"signStatus":"2"}]})"));
        QVERIFY(his);
        QCOMPARE(*his->stdSignDorSupHisList->first().reqId, 7);
        QCOMPARE(*his->stdSignDorSupHisList->first().signStatus, 2);
    }
};

} // namespace resignrec

SA_TEST_MAIN(resignrec::TstResignRecords)
#include "tst_resign_records.moc"
