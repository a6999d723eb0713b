#pragma once
// One course re-sign request in full, as a teacher handled it: the lesson, the applicant with
// contact data, the sign states before and after, who handled it and when, and the applicant's
// own sign times of that lesson. Also the whole body of the handled-request chat notice.
// Every field is optional. Times are texts "yyyy-MM-dd HH:mm:ss"; sign state codes 0 not
// signed, 1 signed, 2 late, 3 left early, 4 on leave; handling codes 1 pending, 2 agreed,
// 3 refused.
#include "foundation/model/JsonModel.h"

struct TchCourseSignReqDetailDTO : JsonModel<TchCourseSignReqDetailDTO> {
    std::optional<QString> beginTime;
    std::optional<QString> classCd;
    std::optional<QString> className;
    std::optional<QString> courseCd;
    std::optional<QString> courseName;
    std::optional<qint64> dealStatusId;
    std::optional<QString> dealStatusName;
    std::optional<QString> endTime;
    std::optional<qint64> reqId;
    std::optional<QString> reqReason;
    std::optional<qint64> signStatusBeforeId;
    std::optional<QString> signStatusBeforeName;
    std::optional<qint64> staffId;
    std::optional<QString> staffCd;
    std::optional<QString> staffName;
    std::optional<QString> stdName;
    std::optional<QString> stdCd;
    std::optional<qint64> signStatusAfterId;
    std::optional<QString> signStatusAfterName;
    std::optional<QString> dealUserName;
    std::optional<QString> dealTime;
    std::optional<QString> tel;
    std::optional<QString> photoUrl;
    std::optional<QString> classroomName;
    std::optional<QString> fristSignTime;   // the wire's spelling
    std::optional<QString> lastSignTime;
    SA_MODEL(TchCourseSignReqDetailDTO)
};
