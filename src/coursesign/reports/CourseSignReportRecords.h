#pragma once
// The leaders' course sign report records: each reply is one JSON object whose one list key
// holds the rows. Which record a reply builds depends on the call that asked for it, never on
// the reply (today's and the history's replies share their keys). Every field is optional;
// ids, counts, the grade, the student number, the credit and the rate are numbers (the rate a
// double: its decimals count), except the history academies' rate, which is text. A number
// sent as text reads as its value, and a text without a number as 0.
#include "foundation/model/JsonModel.h"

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
    std::optional<QString> academyName;
    std::optional<qint64> classId;
    std::optional<QString> className;
    std::optional<QString> majorName;
    std::optional<qint64> earlyCnt;
    std::optional<qint64> lateCnt;
    std::optional<qint64> leaveCnt;
    std::optional<qint64> shouldSignCnt;
    std::optional<qint64> signCnt;
    std::optional<double> signRate;
    std::optional<qint64> unSignCnt;
    SA_MODEL(ClassSum)
};
struct ClassSumListDTO : JsonModel<ClassSumListDTO> {
    std::optional<QList<ClassSum>> classSumList;
    SA_MODEL(ClassSumListDTO)
};

// One student's counts in a class, today's or a period's (`stdCd` the student number; the
// period's reply sends no `grade`).
struct StdSum : JsonModel<StdSum> {
    std::optional<QString> academyName;
    std::optional<qint64> classId;
    std::optional<QString> className;
    std::optional<QString> majorName;
    std::optional<qint64> earlyCnt;
    std::optional<qint64> lateCnt;
    std::optional<qint64> leaveCnt;
    std::optional<qint64> grade;
    std::optional<qint64> shouldSignCnt;
    std::optional<qint64> signCnt;
    std::optional<double> signRate;
    std::optional<qint64> unSignCnt;
    std::optional<qint64> stdCd;
    std::optional<qint64> stdId;
    std::optional<QString> stdName;
    SA_MODEL(StdSum)
};
struct StdSumList : JsonModel<StdSumList> {
    std::optional<QList<StdSum>> stdSumList;
    SA_MODEL(StdSumList)
};

// A period's counts of one course of one student.
struct HistoryStdCourseSum : JsonModel<HistoryStdCourseSum> {
    std::optional<QString> academyName;
    std::optional<qint64> classId;
    std::optional<QString> className;
    std::optional<qint64> courseId;
    std::optional<QString> courseName;
    std::optional<qint64> earlyCnt;
    std::optional<qint64> lateCnt;
    std::optional<qint64> leaveCnt;
    std::optional<QString> majorName;
    std::optional<qint64> shouldSignCnt;
    std::optional<qint64> signCnt;
    std::optional<double> signRate;
    std::optional<qint64> stdCd;
    std::optional<qint64> stdId;
    std::optional<QString> stdName;
    std::optional<QString> tchName;
    std::optional<qint64> unSignCnt;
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

// One lesson of one student with its sign state (times "yyyy-MM-dd HH:mm:ss"; a sign time is
// missing when the student did not sign then).
struct SignDetail : JsonModel<SignDetail> {
    std::optional<qint64> academyId;
    std::optional<QString> academyName;
    std::optional<qint64> addressId;
    std::optional<QString> beginTime;
    std::optional<qint64> classId;
    std::optional<qint64> leaveCnt;
    std::optional<QString> className;
    std::optional<QString> classroomName;
    std::optional<double> courseCredit;
    std::optional<qint64> courseId;
    std::optional<QString> courseName;
    std::optional<qint64> courseType;
    std::optional<QString> endTime;
    std::optional<QString> firstBeginTime;
    std::optional<QString> firstEndTime;
    std::optional<QString> firstSignTime;
    std::optional<QString> lastBeginTime;
    std::optional<QString> lastEndTime;
    std::optional<QString> lastSignTime;
    std::optional<qint64> majorId;
    std::optional<QString> majorName;
    std::optional<qint64> signStatus;
    std::optional<QString> signStatusName;
    std::optional<qint64> stdCd;
    std::optional<qint64> stdId;
    std::optional<QString> stdName;
    std::optional<qint64> stdPlanId;
    std::optional<qint64> tchId;
    std::optional<QString> tchName;
    SA_MODEL(SignDetail)
};
struct SignDetailList : JsonModel<SignDetailList> {
    std::optional<QList<SignDetail>> stdSignDetailList;
    SA_MODEL(SignDetailList)
};
