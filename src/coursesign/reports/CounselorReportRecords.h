#pragma once
// The counselor's course sign report records: the same replies as the leaders' (same keys),
// read with the rate, the student number and the credit as texts. Every field is optional; a
// number sent as text reads as its value, and a text without a number as 0.
#include "foundation/model/JsonModel.h"

// One class's counts in the counselor's care, today's or the term's.
struct CounselorClassDetail : JsonModel<CounselorClassDetail> {
    std::optional<QString> academyName;
    std::optional<qint64> classId;
    std::optional<QString> className;
    std::optional<qint64> earlyCnt;
    std::optional<qint64> lateCnt;
    std::optional<qint64> leaveCnt;
    std::optional<QString> majorName;
    std::optional<qint64> shouldSignCnt;
    std::optional<qint64> signCnt;
    std::optional<QString> signRate;
    std::optional<qint64> unSignCnt;
    SA_MODEL(CounselorClassDetail)
};
struct CounselorClassList : JsonModel<CounselorClassList> {
    std::optional<QList<CounselorClassDetail>> classSumList;
    SA_MODEL(CounselorClassList)
};

// One student's counts in a class, today's or the term's.
struct CounselorCheckStuDetail : JsonModel<CounselorCheckStuDetail> {
    std::optional<QString> academyName;
    std::optional<qint64> classId;
    std::optional<QString> className;
    std::optional<qint64> earlyCnt;
    std::optional<qint64> lateCnt;
    std::optional<qint64> leaveCnt;
    std::optional<QString> majorName;
    std::optional<qint64> shouldSignCnt;
    std::optional<qint64> signCnt;
    std::optional<QString> signRate;
    std::optional<QString> stdCd;
    std::optional<qint64> stdId;
    std::optional<QString> stdName;
    std::optional<qint64> unSignCnt;
    SA_MODEL(CounselorCheckStuDetail)
};
struct CounselorCheckStuList : JsonModel<CounselorCheckStuList> {
    std::optional<QList<CounselorCheckStuDetail>> stdSumList;
    SA_MODEL(CounselorCheckStuList)
};

// One of today's lessons of one student with its sign state.
struct CounselorClassStuDetail : JsonModel<CounselorClassStuDetail> {
    std::optional<qint64> academyId;
    std::optional<QString> academyName;
    std::optional<qint64> addressId;
    std::optional<QString> beginTime;
    std::optional<qint64> classId;
    std::optional<QString> className;
    std::optional<QString> classroomName;
    std::optional<QString> courseCredit;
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
    std::optional<QString> stdCd;
    std::optional<qint64> stdId;
    std::optional<QString> stdName;
    std::optional<qint64> stdPlanId;
    std::optional<qint64> tchId;
    std::optional<QString> tchName;
    SA_MODEL(CounselorClassStuDetail)
};
struct CounselorClassStuList : JsonModel<CounselorClassStuList> {
    std::optional<QList<CounselorClassStuDetail>> stdSignDetailList;
    SA_MODEL(CounselorClassStuList)
};

// The term's counts of one course of one student.
struct CounselorHisCourseDetail : JsonModel<CounselorHisCourseDetail> {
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
    std::optional<QString> signRate;
    std::optional<QString> stdCd;
    std::optional<qint64> stdId;
    std::optional<QString> stdName;
    std::optional<QString> tchName;
    std::optional<qint64> unSignCnt;
    SA_MODEL(CounselorHisCourseDetail)
};
struct CounselorHisStuAllCourseList : JsonModel<CounselorHisStuAllCourseList> {
    std::optional<QList<CounselorHisCourseDetail>> stdCourseSumList;
    SA_MODEL(CounselorHisStuAllCourseList)
};

// One lesson of one student in the term.
struct CounselorHisCourseTimesDetail : JsonModel<CounselorHisCourseTimesDetail> {
    std::optional<qint64> academyId;
    std::optional<QString> beginTime;
    std::optional<qint64> classId;
    std::optional<QString> className;
    std::optional<QString> classroomName;
    std::optional<QString> courseCredit;
    std::optional<qint64> courseId;
    std::optional<QString> academyName;
    std::optional<QString> courseName;
    std::optional<qint64> courseType;
    std::optional<QString> endTime;
    std::optional<QString> firstSignTime;
    std::optional<qint64> majorId;
    std::optional<QString> majorName;
    std::optional<qint64> signStatus;
    std::optional<QString> signStatusName;
    std::optional<QString> stdCd;
    std::optional<qint64> stdCourseNumId;
    std::optional<QString> stdCourseNumName;
    std::optional<qint64> stdId;
    std::optional<QString> stdName;
    std::optional<qint64> stdPlanId;
    std::optional<qint64> tchCourseNumId;
    std::optional<QString> tchCourseNumName;
    std::optional<qint64> tchId;
    std::optional<QString> tchName;
    std::optional<QString> lastSignTime;
    SA_MODEL(CounselorHisCourseTimesDetail)
};
struct CounselorHisCourseTimesList : JsonModel<CounselorHisCourseTimesList> {
    std::optional<QList<CounselorHisCourseTimesDetail>> stdSignDetailList;
    SA_MODEL(CounselorHisCourseTimesList)
};
