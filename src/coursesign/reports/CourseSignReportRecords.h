#pragma once
// The leaders' course sign report records: each reply is one JSON object whose one list key
// holds the rows. Which record a reply builds depends on the call that asked for it, never on
// the reply (today's and the history's replies share their keys). Every field is optional;
// ids, counts, the grade, the student number, the credit and the rate are numbers (the rate a
// double: its decimals count), except the history academies' rate, which is text. A number
// sent as text reads as its value, and a text without a number as 0.
#include "coursesign/reports/CourseSignReportFields.h"

// Today's counts of the leader's school.
struct SchoolSumDTO : JsonModel<SchoolSumDTO> {
    std::optional<qint64> earlyCnt;
    std::optional<qint64> lateCnt;
    std::optional<qint64> leaveCnt;
    std::optional<qint64> schoolId;
    std::optional<QString> schoolName;
    std::optional<qint64> shouldSignCnt;
    std::optional<qint64> signCnt;
    std::optional<double> signRate;
    std::optional<qint64> unSignCnt;
    SA_MODEL(SchoolSumDTO)
};
struct SchoolSumList : JsonModel<SchoolSumList> {
    std::optional<QList<SchoolSumDTO>> schoolSumList;
    SA_MODEL(SchoolSumList)
};

// Today's counts of one academy.
struct AcademySum : JsonModel<AcademySum> {
    std::optional<qint64> academyId;
    std::optional<QString> academyName;
    std::optional<qint64> earlyCnt;
    std::optional<qint64> leaveCnt;
    std::optional<qint64> schoolId;
    std::optional<QString> schoolName;
    std::optional<qint64> shouldSignCnt;
    std::optional<qint64> signCnt;
    std::optional<double> signRate;
    std::optional<qint64> unSignCnt;
    std::optional<qint64> lateCnt;
    SA_MODEL(AcademySum)
};
struct AcademySumList : JsonModel<AcademySumList> {
    std::optional<QList<AcademySum>> academySumList;
    SA_MODEL(AcademySumList)
};

// One grade's counts of an academy, today's or a period's (`grade` is the year, such as 2015).
struct GradeSum : JsonModel<GradeSum> {
    std::optional<qint64> academyId;
    std::optional<QString> academyName;
    std::optional<qint64> lateCnt;
    std::optional<qint64> earlyCnt;
    std::optional<qint64> leaveCnt;
    std::optional<qint64> grade;
    std::optional<qint64> shouldSignCnt;
    std::optional<qint64> signCnt;
    std::optional<double> signRate;
    std::optional<qint64> unSignCnt;
    SA_MODEL(GradeSum)
};
struct GradeSumList : JsonModel<GradeSumList> {
    std::optional<QList<GradeSum>> gradeSumList;
    SA_MODEL(GradeSumList)
};

// One major's counts of a grade, today's or a period's.
struct MajorSum : JsonModel<MajorSum> {
    std::optional<qint64> majorId;
    std::optional<QString> majorName;
    std::optional<qint64> earlyCnt;
    std::optional<qint64> lateCnt;
    std::optional<qint64> leaveCnt;
    std::optional<qint64> grade;
    std::optional<qint64> shouldSignCnt;
    std::optional<qint64> signCnt;
    std::optional<double> signRate;
    std::optional<qint64> unSignCnt;
    SA_MODEL(MajorSum)
};
struct MajorSumList : JsonModel<MajorSumList> {
    std::optional<QList<MajorSum>> majorSumList;
    SA_MODEL(MajorSumList)
};

// One class's counts, today's or a period's.
struct ClassSum : JsonModel<ClassSum> {
    SA_CLASS_SIGN_SUM_FIELDS(SA_LISTED_MEMBER_, double)
    SA_MODEL(ClassSum)
};
struct ClassSumListDTO : JsonModel<ClassSumListDTO> {
    std::optional<QList<ClassSum>> classSumList;
    SA_MODEL(ClassSumListDTO)
};

// One student's counts in a class, today's or a period's (`stdCd` the student number; the
// period's reply sends no `grade`).
struct StdSum : JsonModel<StdSum> {
    SA_STUDENT_SIGN_SUM_FIELDS(SA_LISTED_MEMBER_, double, qint64)
    std::optional<qint64> grade;
    SA_MODEL(StdSum)
};
struct StdSumList : JsonModel<StdSumList> {
    std::optional<QList<StdSum>> stdSumList;
    SA_MODEL(StdSumList)
};

// A period's counts of one course of one student.
struct HistoryStdCourseSum : JsonModel<HistoryStdCourseSum> {
    SA_STUDENT_COURSE_SIGN_SUM_FIELDS(SA_LISTED_MEMBER_, double, qint64)
    SA_MODEL(HistoryStdCourseSum)
};
struct HistoryStdCourseSumList : JsonModel<HistoryStdCourseSumList> {
    std::optional<QList<HistoryStdCourseSum>> stdCourseSumList;
    SA_MODEL(HistoryStdCourseSumList)
};

// A period's counts of one academy; its rate is text.
struct HistoryAcademySum : JsonModel<HistoryAcademySum> {
    std::optional<qint64> academyId;
    std::optional<QString> academyName;
    std::optional<qint64> earlyCnt;
    std::optional<qint64> leaveCnt;
    std::optional<qint64> schoolId;
    std::optional<QString> schoolName;
    std::optional<qint64> shouldSignCnt;
    std::optional<qint64> signCnt;
    std::optional<QString> signRate;
    std::optional<qint64> unSignCnt;
    std::optional<qint64> lateCnt;
    SA_MODEL(HistoryAcademySum)
};
struct HistoryAcademySumList : JsonModel<HistoryAcademySumList> {
    std::optional<QList<HistoryAcademySum>> academySumList;
    SA_MODEL(HistoryAcademySumList)
};

// One lesson of one student with its sign state, and the student's leaves.
struct SignDetail : JsonModel<SignDetail> {
    SA_STUDENT_LESSON_SIGN_FIELDS(SA_LISTED_MEMBER_, qint64, double)
    std::optional<qint64> leaveCnt;
    SA_MODEL(SignDetail)
};
struct SignDetailList : JsonModel<SignDetailList> {
    std::optional<QList<SignDetail>> stdSignDetailList;
    SA_MODEL(SignDetailList)
};
