/*
 * Defines the models of the timetable records; the two lesson types reuse the field lists that
 * declare their members, keeping both in step.
 */
#include "campus/timetable/TimetableModels.h"

SA_MODEL_DEFINE_LIST(CourseBO, SA_COURSE_BO_FIELDS)
SA_MODEL_DEFINE(GetStdTermCourse,
    SA_FIELD(stdCourseList))
SA_MODEL_DEFINE_LIST(SchoolTearmCourseSumtDetail, SA_TERM_COURSE_SUM_FIELDS)
SA_MODEL_DEFINE(SchoolTearmCourseSumList,
    SA_FIELD(stdCourseList))
SA_MODEL_DEFINE(SchoolWeekCourseSumDetail,
    SA_FIELD(dayNumId),
    SA_FIELD(week1))
SA_MODEL_DEFINE(SchoolWeekCourseSumList,
    SA_FIELD(stdCourseList))
