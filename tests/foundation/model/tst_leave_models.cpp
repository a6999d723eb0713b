// The leave records as the leave service and the leave notices deliver them: absent keys,
// numbers and texts sent as each other, states the screens do not know, and the current
// approval step whose number fields carry texts.
#include "support/TestSupport.h"
#include "foundation/model/LeaveModels.h"

#include <QJsonDocument>

namespace {
using TestSupport::obj;
// QJsonObject keeps its keys sorted, so two objects with the same content give the same text
// whatever order they were filled in.
QString compact(const QJsonObject& o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}
} // namespace

class TstLeaveModels : public QObject {
    Q_OBJECT
private slots:
    // An absent leaveImages stays an empty optional and does not become an empty list, so a caller
    // has to test it before reading it. The flow note gives roleId as the number 3, and the model
    // holds it as the text "3".
    void detailWithoutPicturesHasNoPictures()
    {
        const auto page = StudentAskLeabeCheckList::fromJsonObject(obj(R"({
            "leaveApplication": {"leaveId": 601, "leaveTypeName": "事假", "leaveContent": "回家", "leaveDays": 1.5},
            "leaveFlowNoteList": [{"leaveNoteId": 1, "roleId": 3, "dealStatusId": 1, "dealUserName": "王老师",
                                   "dealTime": "2016-10-01 10:00:00"}]})"));
        QVERIFY(page && page->leaveApplication);
        QVERIFY(!page->leaveApplication->leaveImages);
        QCOMPARE(page->leaveApplication->leaveDays, std::optional<double>(1.5));   // half days survive
        QCOMPARE(page->leaveFlowNoteList->first().roleId, std::optional<QString>("3"));   // a number read as text
    }

    // An empty object is a valid page whose list is absent. "[1]" is valid JSON as well, but its
    // top level is not an object, and that counts as InvalidJson.
    void listWithoutRowsIsAnEmptyList()
    {
        ModelError error;
        const auto list = StudentAskLeaveCheckListDTO::fromJson(QStringLiteral("{}"), &error);
        QVERIFY(list);
        QVERIFY(!list->stdLeaveApplicationList);
        QVERIFY(!StudentAskLeaveCheckListDTO::fromJson(QStringLiteral("[1]"), &error));
        QCOMPARE(error.code, ModelErrorCode::InvalidJson);
    }

    // Conversion goes both ways by the type of the member: the text "601" becomes the number 601,
    // and the number 1601 becomes the text "1601". The status 4 is passed on as it is, without a
    // check against known states.
    void rowsKeepUnknownStatesAndConvertKinds()
    {
        const auto page = LeaderAskLeaveCheckList::fromJsonObject(obj(R"({"pageNo": "2", "pageSize": 10, "total": 11,
            "rows": [{"leaveId": "601", "leaveStatusId": 4, "className": 1601, "stdId": 3001, "curNoteId": 6011}]})"));
        QVERIFY(page);
        QCOMPARE(page->pageNo, std::optional<qint64>(2));
        const LeaderAskLeaveCheckDetail& row = page->rows->first();
        QCOMPARE(row.leaveId, std::optional<qint64>(601));
        QCOMPARE(row.leaveStatusId, std::optional<qint64>(4));
        QCOMPARE(row.className, std::optional<QString>("1601"));
        QCOMPARE(row.curNoteId, std::optional<qint64>(6011));
    }

    // dealUserName, roleId and dealTime vary in kind from row to row, while the four id fields
    // stay numbers with the same values, so one set of checks serves all rows.
    void currentStepTakesWhateverItsLooseFieldsHold_data()
    {
        QTest::addColumn<QString>("body");
        QTest::newRow("texts where numbers are typed")
            << R"({"leaveId": 601, "leaveNoteId": 6011, "dealStatusId": 1, "dealUserId": 20001,
                   "dealUserName": "王老师", "roleId": "班主任", "dealTime": "2016-10-01 10:00:00"})";
        // This dealTime is a count too large for 32 bits, and it has to be written back as the
        // same number.
        QTest::newRow("numbers") << R"({"leaveId": 601, "leaveNoteId": 6011, "dealStatusId": 1, "dealUserId": 20001,
                                        "dealUserName": 12, "roleId": 3, "dealTime": 1475287200000})";
        QTest::newRow("objects and booleans") << R"({"leaveId": 601, "leaveNoteId": 6011, "dealStatusId": 1,
                                        "dealUserId": 20001, "dealUserName": {"a": 1}, "roleId": true, "dealTime": [1]})";
    }
    void currentStepTakesWhateverItsLooseFieldsHold()
    {
        QFETCH(QString, body);
        const QJsonObject in = QJsonDocument::fromJson(body.toUtf8()).object();
        const auto step = CurNoteInfoModel::fromJsonObject(in);
        QVERIFY(step);
        QCOMPARE(step->leaveId, std::optional<qint64>(601));
        QCOMPARE(step->leaveNoteId, std::optional<qint64>(6011));
        QCOMPARE(step->dealStatusId, std::optional<qint64>(1));
        QCOMPARE(step->dealUserId, std::optional<qint64>(20001));
        // Both sides pass through the same writer, so a loose field that had been turned into
        // another kind, such as 12 into "12", would show up as a difference.
        QCOMPARE(compact(step->toJsonObject()), compact(in));   // written back as it came
    }

    // A null text is refused like one that is not JSON. The last call passes no error object, so
    // that argument may be left out.
    void notAnObjectIsRefused()
    {
        ModelError error;
        QVERIFY(!StudentAskLeaveCheckDetail::fromJson(QStringLiteral("not json"), &error));
        QCOMPARE(error.code, ModelErrorCode::InvalidJson);
        QVERIFY(!StdTransPictureDTO::fromJson(QString(), &error));
        QCOMPARE(StdTransPictureDTO::fromJson(QStringLiteral(R"({"path":"/leave/1.jpg"})"))->path,
                 std::optional<QString>("/leave/1.jpg"));
    }
};

SA_TEST_MAIN(TstLeaveModels)
#include "tst_leave_models.moc"
