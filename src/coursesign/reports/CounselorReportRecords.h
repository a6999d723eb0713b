#pragma once
// The counselor's course sign report records: the same replies as the leaders' (same keys),
// read with the rate, the student number and the credit as texts. Every field is optional; a
// number sent as text reads as its value, and a text without a number as 0.
#include "coursesign/reports/CourseSignReportFields.h"
#include "sign/TchSignModels.h"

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

// One lesson of one student in the term: the teacher's lesson record, read by this reply's rule.
using CounselorHisCourseTimesDetail = StudentLessonSign<TextWithoutNumber::Zero>;
template <>
const QList<ModelField<CounselorHisCourseTimesDetail>>& CounselorHisCourseTimesDetail::fields();
struct CounselorHisCourseTimesList : JsonModel<CounselorHisCourseTimesList> {
    std::optional<QList<CounselorHisCourseTimesDetail>> stdSignDetailList;
    SA_MODEL(CounselorHisCourseTimesList)
};
