#include "coursesign/reports/CounselorReportRecords.h"

#include "foundation/model/JsonNumberOrZero.h"

SA_MODEL_DEFINE(CounselorClassDetail, SA_CLASS_SIGN_SUM_FIELDS(SA_LISTED_NUMBER_OR_ZERO_FIELD_, QString))
SA_MODEL_DEFINE(CounselorClassList,
    SA_FIELD(classSumList))
SA_MODEL_DEFINE(CounselorCheckStuDetail, SA_STUDENT_SIGN_SUM_FIELDS(SA_LISTED_NUMBER_OR_ZERO_FIELD_, QString, QString))
SA_MODEL_DEFINE(CounselorCheckStuList,
    SA_FIELD(stdSumList))
SA_MODEL_DEFINE(CounselorClassStuDetail, SA_STUDENT_LESSON_SIGN_FIELDS(SA_LISTED_NUMBER_OR_ZERO_FIELD_, QString, QString))
SA_MODEL_DEFINE(CounselorClassStuList,
    SA_FIELD(stdSignDetailList))
SA_MODEL_DEFINE(CounselorHisCourseDetail, SA_STUDENT_COURSE_SIGN_SUM_FIELDS(SA_LISTED_NUMBER_OR_ZERO_FIELD_, QString, QString))
SA_MODEL_DEFINE(CounselorHisStuAllCourseList,
    SA_FIELD(stdCourseSumList))
SA_MODEL_DEFINE(CounselorHisCourseTimesDetail,
    SA_FIELD_NUMBER_OR_ZERO(academyId),
    SA_FIELD(beginTime),
    SA_FIELD_NUMBER_OR_ZERO(classId),
    SA_FIELD(className),
    SA_FIELD(classroomName),
    SA_FIELD(courseCredit),
    SA_FIELD_NUMBER_OR_ZERO(courseId),
    SA_FIELD(academyName),
    SA_FIELD(courseName),
    SA_FIELD_NUMBER_OR_ZERO(courseType),
    SA_FIELD(endTime),
    SA_FIELD(firstSignTime),
    SA_FIELD_NUMBER_OR_ZERO(majorId),
    SA_FIELD(majorName),
    SA_FIELD_NUMBER_OR_ZERO(signStatus),
    SA_FIELD(signStatusName),
    SA_FIELD(stdCd),
    SA_FIELD_NUMBER_OR_ZERO(stdCourseNumId),
    SA_FIELD(stdCourseNumName),
    SA_FIELD_NUMBER_OR_ZERO(stdId),
    SA_FIELD(stdName),
    SA_FIELD_NUMBER_OR_ZERO(stdPlanId),
    SA_FIELD_NUMBER_OR_ZERO(tchCourseNumId),
    SA_FIELD(tchCourseNumName),
    SA_FIELD_NUMBER_OR_ZERO(tchId),
    SA_FIELD(tchName),
    SA_FIELD(lastSignTime))
SA_MODEL_DEFINE(CounselorHisCourseTimesList,
    SA_FIELD(stdSignDetailList))
