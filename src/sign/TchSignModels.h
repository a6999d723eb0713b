#pragma once
// The teacher side of course sign-in: today's and the term's sums by lesson, class, course
// range and student, and the students' sign records. Every field is optional; counts are
// numbers, rates are text (a rate that is not a number never fails a list).
#include "foundation/model/JsonModel.h"

// One of the teacher's lessons today with its six counts.
struct TchCourseSumDetail : JsonModel<TchCourseSumDetail> {
    std::optional<qint64> tchId;
    std::optional<qint64> courseId;
    std::optional<QString> courseName;
    std::optional<qint64> dayNumId;
    std::optional<QString> weekName;
    std::optional<QString> beginTime;
    std::optional<QString> endTime;
    std::optional<QString> classRangeName;
    std::optional<qint64> shouldSignCnt;
    std::optional<qint64> signCnt;
    std::optional<qint64> leaveCnt;
    std::optional<qint64> lateCnt;
    std::optional<qint64> earlyCnt;
    std::optional<qint64> unSignCnt;
    std::optional<QString> signRate;
    SA_MODEL(TchCourseSumDetail)
};

struct TchCourseSumList : JsonModel<TchCourseSumList> {
    std::optional<QList<TchCourseSumDetail>> tchCourseSumList;
    SA_MODEL(TchCourseSumList)
};

// One class in one of today's lessons.
struct TchCourseClass : JsonModel<TchCourseClass> {
    std::optional<qint64> tchId;
    std::optional<qint64> classId;
    std::optional<QString> className;
    std::optional<QString> academyName;
    std::optional<QString> majorName;
    std::optional<QString> courseName;
    std::optional<qint64> courseId;
    std::optional<qint64> shouldSignCnt;
    std::optional<qint64> signCnt;
    std::optional<qint64> leaveCnt;
    std::optional<qint64> lateCnt;
    std::optional<qint64> earlyCnt;
    std::optional<qint64> unSignCnt;
    std::optional<QString> signRate;
    SA_MODEL(TchCourseClass)
};

struct TchCourseClassSumList : JsonModel<TchCourseClassSumList> {
    std::optional<QList<TchCourseClass>> tchCourseClassSumList;
    SA_MODEL(TchCourseClassSumList)
};

// One student's sign record in one of today's lessons.
struct TchStdSignDetail : JsonModel<TchStdSignDetail> {
    std::optional<qint64> stdPlanId;   // the key of a state change
    std::optional<qint64> stdId;
    std::optional<QString> stdName;
    std::optional<QString> stdCd;
    std::optional<qint64> signStatus;   // decides the group (missing counts as 0)
    std::optional<QString> signStatusName;
    std::optional<QString> firstSignTime;
    std::optional<QString> lastSignTime;
    std::optional<QString> firstBeginTime;
    std::optional<QString> firstEndTime;
    std::optional<QString> lastBeginTime;
    std::optional<QString> lastEndTime;
    std::optional<QString> beginTime;
    std::optional<QString> endTime;
    std::optional<QString> classroomName;
    std::optional<qint64> addressId;
    std::optional<qint64> courseId;
    std::optional<QString> courseName;
    std::optional<qint64> courseType;
    std::optional<QString> courseCredit;
    std::optional<qint64> classId;
    std::optional<QString> className;
    std::optional<qint64> majorId;
    std::optional<QString> majorName;
    std::optional<qint64> academyId;
    std::optional<QString> academyName;
    std::optional<qint64> tchId;
    std::optional<QString> tchName;
    SA_MODEL(TchStdSignDetail)
};

struct TchStdSignDetailList : JsonModel<TchStdSignDetailList> {
    std::optional<QList<TchStdSignDetail>> stdSignDetailList;
    SA_MODEL(TchStdSignDetailList)
};

// The term totals of one course range (a course as taught to one set of classes).
struct TchCourseRange : JsonModel<TchCourseRange> {
    std::optional<qint64> tchId;
    std::optional<qint64> courseId;
    std::optional<QString> courseName;
    std::optional<qint64> courseType;
    std::optional<QString> courseTypeName;
    std::optional<QString> courseCredit;
    std::optional<QString> classRangeId;
    std::optional<QString> classRangeName;
    std::optional<qint64> shouldSignCnt;
    std::optional<qint64> signCnt;
    std::optional<qint64> leaveCnt;
    std::optional<qint64> lateCnt;
    std::optional<qint64> earlyCnt;
    std::optional<qint64> unSignCnt;
    std::optional<QString> signRate;
    SA_MODEL(TchCourseRange)
};

struct TchCourseRangeList : JsonModel<TchCourseRangeList> {
    std::optional<QList<TchCourseRange>> tchCourseRangeSumList;
    SA_MODEL(TchCourseRangeList)
};

// The totals of one lesson of a course range.
struct TchCourseRangeTermNum : JsonModel<TchCourseRangeTermNum> {
    std::optional<qint64> tchId;
    std::optional<qint64> courseId;
    std::optional<QString> courseName;
    std::optional<QString> classRangeName;
    std::optional<qint64> tchCourseNumId;
    std::optional<QString> tchCourseNumName;
    std::optional<qint64> shouldSignCnt;
    std::optional<qint64> signCnt;
    std::optional<qint64> leaveCnt;
    std::optional<qint64> lateCnt;
    std::optional<qint64> earlyCnt;
    std::optional<qint64> unSignCnt;
    std::optional<QString> signRate;
    SA_MODEL(TchCourseRangeTermNum)
};

struct TchCourseRangeTermNumList : JsonModel<TchCourseRangeTermNumList> {
    std::optional<QList<TchCourseRangeTermNum>> tchCourseRangeTermNumSumList;
    SA_MODEL(TchCourseRangeTermNumList)
};

// One class's totals for a course range over the term.
struct TchCourseRangeClassDetail : JsonModel<TchCourseRangeClassDetail> {
    std::optional<qint64> tchId;
    std::optional<qint64> courseId;
    std::optional<QString> courseName;
    std::optional<QString> classRangeName;
    std::optional<QString> academyName;
    std::optional<QString> majorName;
    std::optional<qint64> classId;
    std::optional<QString> className;
    std::optional<qint64> shouldSignCnt;
    std::optional<qint64> signCnt;
    std::optional<qint64> leaveCnt;
    std::optional<qint64> lateCnt;
    std::optional<qint64> earlyCnt;
    std::optional<qint64> unSignCnt;
    std::optional<QString> signRate;
    SA_MODEL(TchCourseRangeClassDetail)
};

struct TchCourseRangeClassList : JsonModel<TchCourseRangeClassList> {
    std::optional<QList<TchCourseRangeClassDetail>> tchCourseRangeClassSumList;
    SA_MODEL(TchCourseRangeClassList)
};

// One student's totals for a course range over the term. The server sends the rate as a
// number here; it is held as text like every other rate.
struct TchSignInSumByStdSearch : JsonModel<TchSignInSumByStdSearch> {
    std::optional<qint64> tchId;
    std::optional<qint64> courseId;
    std::optional<QString> courseName;
    std::optional<QString> classRangeName;
    std::optional<QString> academyName;
    std::optional<QString> majorName;
    std::optional<qint64> classId;
    std::optional<QString> className;
    std::optional<qint64> stdId;
    std::optional<QString> stdCd;
    std::optional<QString> stdName;
    std::optional<qint64> shouldSignCnt;
    std::optional<qint64> signCnt;
    std::optional<qint64> leaveCnt;
    std::optional<qint64> lateCnt;
    std::optional<qint64> earlyCnt;
    std::optional<qint64> unSignCnt;
    std::optional<QString> signRate;
    SA_MODEL(TchSignInSumByStdSearch)
};

struct TchSignInSumByStdSearchList : JsonModel<TchSignInSumByStdSearchList> {
    std::optional<QList<TchSignInSumByStdSearch>> tchCourseRangeClassStdSumList;
    SA_MODEL(TchSignInSumByStdSearchList)
};

// One lesson of one student as the teacher's sign lists send it (a past lesson's sign records,
// a student's lessons of a course range): the fields both records share, listed once.
// stdCourseNumId is each record's own: text in a past lesson's records, a number in a student's
// lessons, as sent.
#define SA_TCH_STUDENT_LESSON_FIELDS(F)                                                          \
    F(qint64, academyId) F(QString, academyName) F(QString, beginTime) F(qint64, classId)        \
    F(QString, className) F(QString, classroomName) F(QString, courseCredit) F(qint64, courseId)  \
    F(QString, courseName) F(qint64, courseType) F(QString, endTime) F(qint64, majorId)           \
    F(QString, majorName) F(qint64, signStatus) F(QString, signStatusName) F(QString, stdCd)      \
    F(QString, stdCourseNumName) F(qint64, stdId) F(QString, stdName) F(qint64, stdPlanId)        \
    F(qint64, tchCourseNumId) F(QString, tchCourseNumName) F(qint64, tchId) F(QString, tchName)   \
    F(QString, firstSignTime) F(QString, lastSignTime)

// One student's sign record of a past lesson.
struct TchSignDetaiCourseDetail : JsonModel<TchSignDetaiCourseDetail> {
    SA_MODEL_MEMBERS(SA_TCH_STUDENT_LESSON_FIELDS)
    std::optional<QString> stdCourseNumId;
    SA_MODEL(TchSignDetaiCourseDetail)
};

struct TchSignDetailCourseList : JsonModel<TchSignDetailCourseList> {
    std::optional<QList<TchSignDetaiCourseDetail>> signDetailByTchCourseNumList;
    SA_MODEL(TchSignDetailCourseList)
};

// How a lesson record reads a number that comes as a text holding no number: refused (the
// teacher's replies), or as 0 (the counselor's report replies, whose clients always took such a
// text for 0). A text holding a number reads as that number either way.
enum class TextWithoutNumber { Refused, Zero };

// One lesson of one student of a course range (the teacher's course range list, the counselor's
// term of one course): one record, whichever reply it comes in; each reply reads it by its own
// rule for numbers (its field table, in the source file of the reply's records).
template <TextWithoutNumber Rule>
struct StudentLessonSign : JsonModel<StudentLessonSign<Rule>> {
    SA_MODEL_MEMBERS(SA_TCH_STUDENT_LESSON_FIELDS)
    std::optional<qint64> stdCourseNumId;
    SA_MODEL(StudentLessonSign)
};

// As the teacher reads it.
using TchGetSignStdDetail = StudentLessonSign<TextWithoutNumber::Refused>;
template <>
const QList<ModelField<TchGetSignStdDetail>>& TchGetSignStdDetail::fields();

struct TchGetSignStdDetailList : JsonModel<TchGetSignStdDetailList> {
    std::optional<QList<TchGetSignStdDetail>> getSignDetailByStdList;
    SA_MODEL(TchGetSignStdDetailList)
};
