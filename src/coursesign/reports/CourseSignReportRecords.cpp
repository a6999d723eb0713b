/*
 * Ties the members of the leaders' report records to the JSON fields they are read from, one
 * definition for each record struct in the header. A reply maps through two levels: a list record
 * with a single field that holds the rows, and the row record that each element becomes. Class,
 * student, course and lesson rows reuse the shared lists of CourseSignReportFields.h, the same
 * ones that declare their members, so declaration and mapping change together. The remaining
 * records spell their fields out and have to be kept in step with their struct by hand.
 */
#include "coursesign/reports/CourseSignReportRecords.h"

#include "foundation/model/JsonNumberOrZero.h"

// Numeric members go through the number-or-zero form; names and row lists use plain SA_FIELD. The
// history academies differ from today's only in that choice for signRate, which is text there, so
// the two share the academySumList key but cannot share a record. StdSum and SignDetail add one
// field of their own after a shared list, with no comma between, unlike the entries spelled out.
SA_MODEL_DEFINE(SchoolSumDTO,
    SA_FIELD_NUMBER_OR_ZERO(earlyCnt),
    SA_FIELD_NUMBER_OR_ZERO(lateCnt),
    SA_FIELD_NUMBER_OR_ZERO(leaveCnt),
    SA_FIELD_NUMBER_OR_ZERO(schoolId),
    SA_FIELD(schoolName),
    SA_FIELD_NUMBER_OR_ZERO(shouldSignCnt),
    SA_FIELD_NUMBER_OR_ZERO(signCnt),
    SA_FIELD_NUMBER_OR_ZERO(signRate),
    SA_FIELD_NUMBER_OR_ZERO(unSignCnt))
SA_MODEL_DEFINE(SchoolSumList,
    SA_FIELD(schoolSumList))
SA_MODEL_DEFINE(AcademySum,
    SA_FIELD_NUMBER_OR_ZERO(academyId),
    SA_FIELD(academyName),
    SA_FIELD_NUMBER_OR_ZERO(earlyCnt),
    SA_FIELD_NUMBER_OR_ZERO(leaveCnt),
    SA_FIELD_NUMBER_OR_ZERO(schoolId),
    SA_FIELD(schoolName),
    SA_FIELD_NUMBER_OR_ZERO(shouldSignCnt),
    SA_FIELD_NUMBER_OR_ZERO(signCnt),
    SA_FIELD_NUMBER_OR_ZERO(signRate),
    SA_FIELD_NUMBER_OR_ZERO(unSignCnt),
    SA_FIELD_NUMBER_OR_ZERO(lateCnt))
SA_MODEL_DEFINE(AcademySumList,
    SA_FIELD(academySumList))
SA_MODEL_DEFINE(GradeSum,
    SA_FIELD_NUMBER_OR_ZERO(academyId),
    SA_FIELD(academyName),
    SA_FIELD_NUMBER_OR_ZERO(lateCnt),
    SA_FIELD_NUMBER_OR_ZERO(earlyCnt),
    SA_FIELD_NUMBER_OR_ZERO(leaveCnt),
    SA_FIELD_NUMBER_OR_ZERO(grade),
    SA_FIELD_NUMBER_OR_ZERO(shouldSignCnt),
    SA_FIELD_NUMBER_OR_ZERO(signCnt),
    SA_FIELD_NUMBER_OR_ZERO(signRate),
    SA_FIELD_NUMBER_OR_ZERO(unSignCnt))
SA_MODEL_DEFINE(GradeSumList,
    SA_FIELD(gradeSumList))
SA_MODEL_DEFINE(MajorSum,
    SA_FIELD_NUMBER_OR_ZERO(majorId),
    SA_FIELD(majorName),
    SA_FIELD_NUMBER_OR_ZERO(earlyCnt),
    SA_FIELD_NUMBER_OR_ZERO(lateCnt),
    SA_FIELD_NUMBER_OR_ZERO(leaveCnt),
    SA_FIELD_NUMBER_OR_ZERO(grade),
    SA_FIELD_NUMBER_OR_ZERO(shouldSignCnt),
    SA_FIELD_NUMBER_OR_ZERO(signCnt),
    SA_FIELD_NUMBER_OR_ZERO(signRate),
    SA_FIELD_NUMBER_OR_ZERO(unSignCnt))
SA_MODEL_DEFINE(MajorSumList,
    SA_FIELD(majorSumList))
SA_MODEL_DEFINE(ClassSum, SA_CLASS_SIGN_SUM_FIELDS(SA_LISTED_NUMBER_OR_ZERO_FIELD_, double))
SA_MODEL_DEFINE(ClassSumListDTO,
    SA_FIELD(classSumList))
SA_MODEL_DEFINE(StdSum, SA_STUDENT_SIGN_SUM_FIELDS(SA_LISTED_NUMBER_OR_ZERO_FIELD_, double, qint64) SA_FIELD_NUMBER_OR_ZERO(grade))
SA_MODEL_DEFINE(StdSumList,
    SA_FIELD(stdSumList))
SA_MODEL_DEFINE(HistoryStdCourseSum, SA_STUDENT_COURSE_SIGN_SUM_FIELDS(SA_LISTED_NUMBER_OR_ZERO_FIELD_, double, qint64))
SA_MODEL_DEFINE(HistoryStdCourseSumList,
    SA_FIELD(stdCourseSumList))
SA_MODEL_DEFINE(HistoryAcademySum,
    SA_FIELD_NUMBER_OR_ZERO(academyId),
    SA_FIELD(academyName),
    SA_FIELD_NUMBER_OR_ZERO(earlyCnt),
    SA_FIELD_NUMBER_OR_ZERO(leaveCnt),
    SA_FIELD_NUMBER_OR_ZERO(schoolId),
    SA_FIELD(schoolName),
    SA_FIELD_NUMBER_OR_ZERO(shouldSignCnt),
    SA_FIELD_NUMBER_OR_ZERO(signCnt),
    SA_FIELD(signRate),
    SA_FIELD_NUMBER_OR_ZERO(unSignCnt),
    SA_FIELD_NUMBER_OR_ZERO(lateCnt))
SA_MODEL_DEFINE(HistoryAcademySumList,
    SA_FIELD(academySumList))
SA_MODEL_DEFINE(SignDetail, SA_STUDENT_LESSON_SIGN_FIELDS(SA_LISTED_NUMBER_OR_ZERO_FIELD_, qint64, double) SA_FIELD_NUMBER_OR_ZERO(leaveCnt))
SA_MODEL_DEFINE(SignDetailList,
    SA_FIELD(stdSignDetailList))
