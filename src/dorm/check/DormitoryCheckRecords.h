#pragma once
// The records of the dormitory night checks as the check service hands them over: a student's
// checks of the day and past checks, a teacher's page of checks, a check's counts by academy and
// by class, and a class's students with their results; and the two state codes the dormitory
// screens word and colour alike.
//
// Every field is optional: a missing key leaves it empty. The kinds below are what the client
// holds; the server is not consistent across the three views of one check (a past check carries
// `signDorId`, `signStatus`, `staffId`, `classRangId` and `signRate` as texts, a check of the day
// as numbers), and the model base turns a number into its decimal text and a decimal text into
// its number. Times are texts "yyyy-MM-dd HH:mm:ss", dates "yyyy-MM-dd".
#include "foundation/model/JsonModel.h"

#include <QColor>

// The fields every view of one check carries, listed once. `Id` is the kind of the ids and codes
// the view sends as numbers or as texts (a past check's are texts), `Rate` the kind of its rate
// (a percent, carried and not shown):
//   rptSignDorId    the published check, shown as its serial number
//   beginTime, endTime   the sign window; crtTime when it was published
//   staffId, staffName, orgName, userOrg   the publisher and the publisher's department
//   classRangId     class ids joined by ",": a text, so that two classes read (an edit that keeps
//                   the range splits it); classRangeName the classes, joined by ","
#define SA_DORM_CHECK_FIELDS(F, Id, Rate)                                                      \
    F(qint64, rptSignDorId) F(QString, signDorDate) F(QString, beginTime) F(QString, endTime)    \
    F(QString, crtTime) F(Id, staffId) F(QString, staffName) F(QString, orgName)                 \
    F(QString, userOrg) F(QString, classRangId) F(QString, classRangeName)                      \
    F(QString, dorStatusName) F(Rate, signRate)
// And what a student's view adds: the student's own sign entry in the check and its
// DormSignState code.
#define SA_DORM_STUDENT_CHECK_FIELDS(F, Id, Rate)                                              \
    SA_DORM_CHECK_FIELDS(F, Id, Rate) F(Id, signDorId) F(Id, signStatus) F(QString, signStatusName)

// ---- One check, as the student sees it today ----
struct StdSignDormitoryDetail : JsonModel<StdSignDormitoryDetail> {
    SA_DORM_STUDENT_CHECK_FIELDS(SA_LISTED_MEMBER_, qint64, double)
    std::optional<qint64> addressId;   // the school place where the student signs
    SA_MODEL(StdSignDormitoryDetail)
};

// The reply of the student's checks of the day.
struct StdSignDormitoryList : JsonModel<StdSignDormitoryList> {
    std::optional<QList<StdSignDormitoryDetail>> stdSignDorList;
    SA_MODEL(StdSignDormitoryList)
};

// ---- One past check, as the student sees it ----
struct StdSignDormitoryHisDetail : JsonModel<StdSignDormitoryHisDetail> {
    SA_DORM_STUDENT_CHECK_FIELDS(SA_LISTED_MEMBER_, QString, QString)
    SA_MODEL(StdSignDormitoryHisDetail)
};

// The reply of the student's past checks.
struct StdSignDormitoryHisList : JsonModel<StdSignDormitoryHisList> {
    std::optional<QList<StdSignDormitoryHisDetail>> stdSignDorHisList;
    SA_MODEL(StdSignDormitoryHisList)
};

// ---- One check in the teacher's list ----
struct TeacherSignDorRowsDetail : JsonModel<TeacherSignDorRowsDetail> {
    SA_DORM_CHECK_FIELDS(SA_LISTED_MEMBER_, qint64, double)
    std::optional<qint64> dorStatus;        // DormCheckState code
    std::optional<qint64> shouldSignCnt;
    std::optional<qint64> signCnt;
    std::optional<qint64> unSignCnt;
    std::optional<qint64> leaveCnt;
    SA_MODEL(TeacherSignDorRowsDetail)
};

// One page of the teacher's checks (the member "signDorPageList" of the reply). The page fields
// come as texts and are carried only: the list keeps its own page number.
struct TeacherSignDorList : JsonModel<TeacherSignDorList> {
    std::optional<QString> pageNo;
    std::optional<QString> pageSize;
    std::optional<QString> total;
    std::optional<QList<TeacherSignDorRowsDetail>> rows;
    SA_MODEL(TeacherSignDorList)
};

// ---- Counts of one check by academy and by class ----
struct TeacherSignDorAcademySumDetail : JsonModel<TeacherSignDorAcademySumDetail> {
    std::optional<qint64> orgId;            // sent as "orgId" for the academy's classes
    std::optional<QString> orgName;
    std::optional<qint64> shouldSignCnt;
    std::optional<qint64> signCnt;
    std::optional<qint64> unSignCnt;
    std::optional<qint64> leaveCnt;
    SA_MODEL(TeacherSignDorAcademySumDetail)
};

struct TeacherSignDorAcademyList : JsonModel<TeacherSignDorAcademyList> {
    std::optional<QList<TeacherSignDorAcademySumDetail>> signDorAcademySum;
    SA_MODEL(TeacherSignDorAcademyList)
};

struct TeacherSignDorClassDetail : JsonModel<TeacherSignDorClassDetail> {
    std::optional<qint64> orgId;
    std::optional<QString> orgName;
    std::optional<qint64> classId;          // opens the class's students
    std::optional<QString> className;
    std::optional<qint64> shouldSignCnt;
    std::optional<qint64> signCnt;
    std::optional<qint64> unSignCnt;
    std::optional<qint64> leaveCnt;
    SA_MODEL(TeacherSignDorClassDetail)
};

struct TeacherSignDorClassList : JsonModel<TeacherSignDorClassList> {
    std::optional<QList<TeacherSignDorClassDetail>> signDorClassSum;
    SA_MODEL(TeacherSignDorClassList)
};

// ---- One student of a class in one check ----
struct TeacherSignDorStdDetail : JsonModel<TeacherSignDorStdDetail> {
    std::optional<qint64> stdId;
    std::optional<QString> stdName;
    std::optional<qint64> sexId;
    std::optional<QString> sexName;
    std::optional<QString> className;
    std::optional<qint64> signDorId;        // sent as "signDorId" to change the student's state
    std::optional<QString> signDorTime;     // empty while the student has not signed
    std::optional<qint64> signStatus;       // DormSignState code
    std::optional<QString> signStatusName;
    SA_MODEL(TeacherSignDorStdDetail)
};

struct TeacherSignDorStdList : JsonModel<TeacherSignDorStdList> {
    std::optional<QList<TeacherSignDorStdDetail>> signDorStdList;
    SA_MODEL(TeacherSignDorStdList)
};

// ---- State codes ----
// How a state shows: its text and colour. A code outside the table shows nothing (empty text,
// invalid colour).
struct DormStateLook {
    QString text;
    QColor color;
    bool known() const { return !text.isEmpty(); }
};

// The state of a check (`dorStatus`): 0 not yet open, 1 window open, 2 ended.
namespace DormCheckState {
inline constexpr qint64 kNotStarted = 0;
inline constexpr qint64 kSigning = 1;
inline constexpr qint64 kEnded = 2;
DormStateLook look(qint64 code);
DormStateLook look(const std::optional<qint64>& code);
} // namespace DormCheckState

// A student's state in a check (`signStatus`), also the value sent to change it: 0 not signed,
// 1 signed, 2 on leave. There is no late or early state, and 2 is leave, unlike the course
// states. kAll asks the students query for every state.
namespace DormSignState {
inline constexpr qint64 kNotSigned = 0;
inline constexpr qint64 kSigned = 1;
inline constexpr qint64 kLeave = 2;
inline constexpr qint64 kAll = -1;
DormStateLook look(qint64 code);
// A past check's state as the text it is held as: read as an integer, where a missing or
// non-numeric value reads as 0 (not signed).
qint64 codeOf(const std::optional<QString>& text);
DormStateLook look(const std::optional<QString>& text);
} // namespace DormSignState
