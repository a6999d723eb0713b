#include "sign/resign/TchCourseSignReqDetailDTO.h"
#include "foundation/model/JsonNumberOrZero.h"

// Numbers read a text without digits as 0, as every course re-sign record does.

SA_MODEL_DEFINE(TchCourseSignReqDetailDTO,
    SA_FIELD(beginTime),
    SA_FIELD(classCd),
    SA_FIELD(className),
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
    SA_FIELD(stdName),
    SA_FIELD(stdCd),
    SA_FIELD_NUMBER_OR_ZERO(signStatusAfterId),
    SA_FIELD(signStatusAfterName),
    SA_FIELD(dealUserName),
    SA_FIELD(dealTime),
    SA_FIELD(tel),
    SA_FIELD(photoUrl),
    SA_FIELD(classroomName),
    SA_FIELD(fristSignTime),
    SA_FIELD(lastSignTime))
