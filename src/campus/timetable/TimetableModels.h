#pragma once
// The student timetable service's records: a student's lessons of one term (each lesson is one
// meeting of a course in one teaching week, on one weekday, in one pair of periods), and the
// term and week summaries that the client can receive but no screen reads. Every field is
// optional except the two of a week-summary row. Times stay the server's texts.
#include "foundation/model/JsonModel.h"

// One lesson.
struct CourseBO : JsonModel<CourseBO> {
    std::optional<qint64> addressId;    // the school place (building) of the lesson
    std::optional<QString> beginTime;   // "yyyy-MM-dd HH:mm:ss"
    std::optional<qint64> classId;
    std::optional<QString> className;
    std::optional<qint64> classroomId;
    std::optional<QString> classroomName; // shown on the grid and in the detail
    std::optional<double> courseCredit;     // credits may be halves
    std::optional<qint64> courseId;
    std::optional<QString> courseName;
    std::optional<qint64> courseType;
    std::optional<qint64> dayNumId;     // pair of periods: 1 (1-2) to 5 (9-10)
    std::optional<QString> endTime;     // "yyyy-MM-dd HH:mm:ss"
    std::optional<QString> firstBeginTime;
    std::optional<QString> firstEndTime;
    std::optional<qint64> gradeId;
    std::optional<QString> lastBeginTime;
    std::optional<QString> lastEndTime;
    std::optional<QString> remindTime;
    std::optional<qint64> schoolId;
    std::optional<QString> stdCd;
    std::optional<qint64> stdCourseNumId;
    std::optional<qint64> stdId;
    std::optional<QString> stdName;
    std::optional<qint64> stdPlanId;
    std::optional<qint64> tchCourseNumId;
    std::optional<qint64> tchId;
    std::optional<QString> tchName;
    std::optional<qint64> tchPlanId;
    std::optional<qint64> termId;
    std::optional<qint64> timeInterval;
    std::optional<qint64> weekId;       // 1 Monday .. 7 Sunday
    std::optional<qint64> weekNumId;    // teaching week, from 1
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
    std::optional<qint64> addressId;
    std::optional<QString> beginTime;
    std::optional<qint64> classId;
    std::optional<QString> className;
    std::optional<qint64> classroomId;
    std::optional<QString> classroomName;
    std::optional<QString> courseCredit;
    std::optional<qint64> courseId;
    std::optional<QString> courseName;
    std::optional<qint64> courseType;
    std::optional<qint64> dayNumId;
    std::optional<QString> endTime;
    std::optional<QString> firstBeginTime;
    std::optional<QString> firstEndTime;
    std::optional<qint64> gradeId;
    std::optional<QString> lastBeginTime;
    std::optional<QString> lastEndTime;
    std::optional<QString> remindTime;
    std::optional<qint64> schoolId;
    std::optional<QString> stdCd;
    std::optional<qint64> stdCourseNumId;
    std::optional<qint64> stdId;
    std::optional<QString> stdName;
    std::optional<qint64> stdPlanId;
    std::optional<QString> tchCourseNumId;
    std::optional<qint64> tchId;
    std::optional<QString> tchName;
    std::optional<qint64> tchPlanId;
    std::optional<qint64> termId;
    std::optional<QString> timeInterval;
    std::optional<qint64> weekId;
    std::optional<qint64> weekNumId;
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
