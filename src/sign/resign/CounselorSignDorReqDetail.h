#pragma once
// One dormitory re-sign request in full, as a counselor sees and handled it: the check and its
// sign window, the student's sign states before and now, the handling and the student's
// contact data. Also carried by the handled-request chat notice. Every field is optional.
// Times are texts "yyyy-MM-dd HH:mm:ss".
#include "foundation/model/JsonModel.h"

struct CounselorSignDorReqDetail : JsonModel<CounselorSignDorReqDetail> {
    std::optional<qint64> reqId;
    std::optional<QString> reqReason;
    std::optional<QString> crtTime;
    std::optional<qint64> signDorId;        // the student's sign entry the request is about
    std::optional<qint64> rptSignDorId;     // the check
    std::optional<QString> signDorDate;
    std::optional<QString> beginTime;       // the check's sign window
    std::optional<QString> endTime;
    std::optional<qint64> staffId;          // the check's publisher
    std::optional<QString> staffName;
    std::optional<qint64> dorStatus;
    std::optional<QString> dorStatusName;
    std::optional<qint64> signStatusBefore;
    std::optional<QString> signNameBefore;
    std::optional<qint64> signStatus;
    std::optional<QString> signStatusName;
    std::optional<QString> dealStatusName;  // "已同意" when agreed
    std::optional<qint64> dealUserId;
    std::optional<QString> dealUserName;
    std::optional<QString> dealTime;
    std::optional<QString> stdName;
    std::optional<QString> className;
    std::optional<qint64> stdId;
    std::optional<QString> tel;
    std::optional<QString> photoUrl;
    std::optional<QString> addressName;     // the student's dormitory
    SA_MODEL(CounselorSignDorReqDetail)
};
