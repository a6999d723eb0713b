#pragma once
// The student timetable service's records: a student's lessons of one term (each lesson is one
// meeting of a course in one teaching week, on one weekday, in one pair of periods), and the
// term and week summaries that the client can receive but no screen reads. Every field is
// optional except the two of a week-summary row. Times stay the server's texts.
#include "foundation/model/JsonModel.h"

// The 32 keys of a lesson, in the server's order, written once for the two records that carry
// them: a lesson of the term timetable reads three of them as numbers, a lesson of the term
// summary as texts (the credit, the teacher-side lesson id and the time interval).
#define SA_TERM_LESSON_FIELDS(F, CreditType, TchCourseNumIdType, TimeIntervalType)                 \
    F(qint64, addressId)            /* the school place (building) of the lesson */                \
    F(QString, beginTime)           /* "yyyy-MM-dd HH:mm:ss" */                                    \
    F(qint64, classId)                                                                             \
    F(QString, className)                                                                          \
    F(qint64, classroomId)                                                                         \
    F(QString, classroomName)       /* shown on the grid and in the detail */                      \
    F(CreditType, courseCredit)                                                                    \
    F(qint64, courseId)                                                                            \
    F(QString, courseName)                                                                         \
    F(qint64, courseType)                                                                          \
    F(qint64, dayNumId)             /* pair of periods: 1 (1-2) to 5 (9-10) */                     \
    F(QString, endTime)             /* "yyyy-MM-dd HH:mm:ss" */                                    \
    F(QString, firstBeginTime)                                                                     \
    F(QString, firstEndTime)                                                                       \
    F(qint64, gradeId)                                                                             \
    F(QString, lastBeginTime)                                                                      \
    F(QString, lastEndTime)                                                                        \
    F(QString, remindTime)                                                                         \
    F(qint64, schoolId)                                                                            \
    F(QString, stdCd)                                                                              \
    F(qint64, stdCourseNumId)                                                                      \
    F(qint64, stdId)                                                                               \
    F(QString, stdName)                                                                            \
    F(qint64, stdPlanId)                                                                           \
    F(TchCourseNumIdType, tchCourseNumId)                                                          \
    F(qint64, tchId)                                                                               \
    F(QString, tchName)                                                                            \
    F(qint64, tchPlanId)                                                                           \
    F(qint64, termId)                                                                              \
    F(TimeIntervalType, timeInterval)                                                              \
    F(qint64, weekId)               /* 1 Monday .. 7 Sunday */                                     \
    F(qint64, weekNumId)            /* teaching week, from 1 */

// A lesson of the timetable: credits may be halves; the lesson id and interval are numbers.
#define SA_COURSE_BO_FIELDS(F) SA_TERM_LESSON_FIELDS(F, double, qint64, qint64)
// A lesson of the term summary: the same keys, three of them texts.
#define SA_TERM_COURSE_SUM_FIELDS(F) SA_TERM_LESSON_FIELDS(F, QString, QString, QString)

// One lesson.
struct CourseBO : JsonModel<CourseBO> {
    SA_MODEL_MEMBERS(SA_COURSE_BO_FIELDS)
    SA_MODEL(CourseBO)
};

// A student's lessons of one term, in the server's order.
struct GetStdTermCourse : JsonModel<GetStdTermCourse> {
    std::optional<QList<CourseBO>> stdCourseList;
    SA_MODEL(GetStdTermCourse)
};

// One lesson of the term summary: the fields of a lesson, with the credit, the teacher-side
// lesson id and the time interval as texts.
struct SchoolTearmCourseSumtDetail : JsonModel<SchoolTearmCourseSumtDetail> {
    SA_MODEL_MEMBERS(SA_TERM_COURSE_SUM_FIELDS)
    SA_MODEL(SchoolTearmCourseSumtDetail)
};

struct SchoolTearmCourseSumList : JsonModel<SchoolTearmCourseSumList> {
    std::optional<QList<SchoolTearmCourseSumtDetail>> stdCourseList;
    SA_MODEL(SchoolTearmCourseSumList)
};

// One row of the week summary: a pair of periods and the first weekday's text; both required.
struct SchoolWeekCourseSumDetail : JsonModel<SchoolWeekCourseSumDetail> {
    QString dayNumId;
    QString week1;
    SA_MODEL(SchoolWeekCourseSumDetail)
};

struct SchoolWeekCourseSumList : JsonModel<SchoolWeekCourseSumList> {
    std::optional<QList<SchoolWeekCourseSumDetail>> stdCourseList;
    SA_MODEL(SchoolWeekCourseSumList)
};
