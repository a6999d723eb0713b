#pragma once
// The counselor's course sign report records: the same replies as the leaders' (same keys),
// read with the rate, the student number and the credit as texts. Every field is optional; a
// number sent as text reads as its value, and a text without a number as 0.
#include "coursesign/reports/CourseSignReportFields.h"

// One class's counts in the counselor's care, today's or the term's.
struct CounselorClassDetail : JsonModel<CounselorClassDetail> {
    SA_CLASS_SIGN_SUM_FIELDS(SA_LISTED_MEMBER_, QString)
    SA_MODEL(CounselorClassDetail)
};
struct CounselorClassList : JsonModel<CounselorClassList> {
    std::optional<QList<CounselorClassDetail>> classSumList;
    SA_MODEL(CounselorClassList)
};

// One student's counts in a class, today's or the term's.
struct CounselorCheckStuDetail : JsonModel<CounselorCheckStuDetail> {
    SA_STUDENT_SIGN_SUM_FIELDS(SA_LISTED_MEMBER_, QString, QString)
    SA_MODEL(CounselorCheckStuDetail)
};
struct CounselorCheckStuList : JsonModel<CounselorCheckStuList> {
    std::optional<QList<CounselorCheckStuDetail>> stdSumList;
    SA_MODEL(CounselorCheckStuList)
};

// One of today's lessons of one student with its sign state.
struct CounselorClassStuDetail : JsonModel<CounselorClassStuDetail> {
    SA_STUDENT_LESSON_SIGN_FIELDS(SA_LISTED_MEMBER_, QString, QString)
    SA_MODEL(CounselorClassStuDetail)
};
struct CounselorClassStuList : JsonModel<CounselorClassStuList> {
    std::optional<QList<CounselorClassStuDetail>> stdSignDetailList;
    SA_MODEL(CounselorClassStuList)
};

// The term's counts of one course of one student.
struct CounselorHisCourseDetail : JsonModel<CounselorHisCourseDetail> {
    SA_STUDENT_COURSE_SIGN_SUM_FIELDS(SA_LISTED_MEMBER_, QString, QString)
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
