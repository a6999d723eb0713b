#include "sign/resign/CourseReSignRecords.h"
#include "foundation/model/JsonNumberOrZero.h"

// Number fields read a text without digits as 0 (SA_FIELD_NUMBER_OR_ZERO).
SA_MODEL_DEFINE(StdCourseReSignDetail,
    SA_FIELD(beginTime),
    SA_FIELD(classDate),
    SA_FIELD(courseCd),
    SA_FIELD(courseName),
    SA_FIELD(endTime),
    SA_FIELD_NUMBER_OR_ZERO(signStatusId),
    SA_FIELD(signStatusName),
    SA_FIELD(staffCd),
    SA_FIELD(staffName),
    SA_FIELD_NUMBER_OR_ZERO(stdPlanId))

SA_MODEL_DEFINE(StdHisCourseSignReDetail,
    SA_FIELD(beginTime),
    SA_FIELD(courseCd),
    SA_FIELD(courseName),
    SA_FIELD_NUMBER_OR_ZERO(dealStatusId),
    SA_FIELD(dealStatusName),
    SA_FIELD(endTime),
    SA_FIELD_NUMBER_OR_ZERO(reqId),
    SA_FIELD(reqReason),
    SA_FIELD_NUMBER_OR_ZERO(signStatusBeforeId),
    SA_FIELD(signStatusBeforeName),
    SA_FIELD_NUMBER_OR_ZERO(staffId),
    SA_FIELD(staffCd),
    SA_FIELD(staffName),
    SA_FIELD_NUMBER_OR_ZERO(stdPlanId),
    SA_FIELD_NUMBER_OR_ZERO(signStatusAfterId),
    SA_FIELD(signStatusAfterName),
    SA_FIELD(dealUserName),
    SA_FIELD(dealTime))

SA_MODEL_DEFINE_LIST_NUMBERS_OR_ZERO(TchGetCourseSignReDetail, SA_TCH_COURSE_SIGN_REQ_FIELDS)

SA_MODEL_DEFINE_LIST_NUMBERS_OR_ZERO(TchCourseSignReHisDetail, SA_TCH_COURSE_SIGN_REQ_FIELDS)

SA_MODEL_DEFINE(StdCourseReSignList,
    SA_FIELD(courseSignReqList))

SA_MODEL_DEFINE(StdCourseSignReHisList,
    SA_FIELD(courseSignReqList))

SA_MODEL_DEFINE(TchCourseSignReList,
    SA_FIELD_NUMBER_OR_ZERO(pageNo),
    SA_FIELD_NUMBER_OR_ZERO(pageSize),
    SA_FIELD(rows),
    SA_FIELD_NUMBER_OR_ZERO(total))

SA_MODEL_DEFINE(TchCourseSignReHisList,
    SA_FIELD_NUMBER_OR_ZERO(pageNo),
    SA_FIELD_NUMBER_OR_ZERO(pageSize),
    SA_FIELD(rows),
    SA_FIELD_NUMBER_OR_ZERO(total))
