/*
 * Binds the counselor report records to their JSON keys, using the same field list macros with
 * which the header declares the members.
 */
#include "coursesign/reports/CounselorReportRecords.h"

#include "foundation/model/JsonNumberOrZero.h"

// The type arguments here and in the definitions below must match those in the header, where
// QString stands for the fields kept as text; change both places together.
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
template <>
SA_MODEL_DEFINE(CounselorHisCourseTimesDetail,
    SA_TCH_STUDENT_LESSON_FIELDS(SA_LISTED_NUMBER_OR_ZERO_FIELD_) SA_FIELD_NUMBER_OR_ZERO(stdCourseNumId))
SA_MODEL_DEFINE(CounselorHisCourseTimesList,
    SA_FIELD(stdSignDetailList))
