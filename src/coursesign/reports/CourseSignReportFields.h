#pragma once
// The fields the course sign reports share, listed once for the leaders' records
// (CourseSignReportRecords.h) and the counselor's (CounselorReportRecords.h): the same replies
// with the same keys, read with the rate, the student number and the credit as numbers by the
// leaders and as texts by the counselor. A record names its kinds:
//   struct ClassSum : JsonModel<ClassSum> {
//       SA_CLASS_SIGN_SUM_FIELDS(SA_LISTED_MEMBER_, double)
//       SA_MODEL(ClassSum)
//   };
//   SA_MODEL_DEFINE(ClassSum, SA_CLASS_SIGN_SUM_FIELDS(SA_LISTED_NUMBER_OR_ZERO_FIELD_, double))
#include "foundation/model/JsonModel.h"

// One class's counts.
#define SA_CLASS_SIGN_SUM_FIELDS(F, Rate)                                                      \
    F(QString, academyName) F(qint64, classId) F(QString, className) F(QString, majorName)      \
    F(qint64, earlyCnt) F(qint64, lateCnt) F(qint64, leaveCnt) F(qint64, shouldSignCnt)         \
    F(qint64, signCnt) F(Rate, signRate) F(qint64, unSignCnt)

// One student's counts in a class.
#define SA_STUDENT_SIGN_SUM_FIELDS(F, Rate, StudentNumber)                                     \
    SA_CLASS_SIGN_SUM_FIELDS(F, Rate) F(StudentNumber, stdCd) F(qint64, stdId) F(QString, stdName)

// One student's counts of one course.
#define SA_STUDENT_COURSE_SIGN_SUM_FIELDS(F, Rate, StudentNumber)                              \
    SA_STUDENT_SIGN_SUM_FIELDS(F, Rate, StudentNumber) F(qint64, courseId) F(QString, courseName) \
    F(QString, tchName)

// One lesson of one student with its sign state (times "yyyy-MM-dd HH:mm:ss"; a sign time is
// missing when the student did not sign then).
#define SA_STUDENT_LESSON_SIGN_FIELDS(F, StudentNumber, Credit)                                \
    F(qint64, academyId) F(QString, academyName) F(qint64, addressId) F(QString, beginTime)     \
    F(qint64, classId) F(QString, className) F(QString, classroomName) F(Credit, courseCredit)   \
    F(qint64, courseId) F(QString, courseName) F(qint64, courseType) F(QString, endTime)         \
    F(QString, firstBeginTime) F(QString, firstEndTime) F(QString, firstSignTime)                \
    F(QString, lastBeginTime) F(QString, lastEndTime) F(QString, lastSignTime) F(qint64, majorId) \
    F(QString, majorName) F(qint64, signStatus) F(QString, signStatusName)                       \
    F(StudentNumber, stdCd) F(qint64, stdId) F(QString, stdName) F(qint64, stdPlanId)            \
    F(qint64, tchId) F(QString, tchName)
