#pragma once
// The records of the dormitory re-sign requests as the dormitory re-sign service hands them
// over: the checks a student may still ask to re-sign, the student's requests, and the
// counselor's pages of pending and handled requests. The full detail of one request is
// CounselorSignDorReqDetail (its own header: the chat notice carries it too).
//
// Every field is optional; a number sent as a decimal text reads as its number and a number
// sent for a text as its decimal text. Times are texts "yyyy-MM-dd HH:mm:ss". Sign states of a
// check: 0 not signed, 1 signed, 2 on leave; handling: 1 pending, 2 agreed, 3 refused (other
// values read as expired).
#include "sign/resign/CounselorSignDorReqDetail.h"
#include "foundation/model/JsonModel.h"

// One of the student's sign entries open for a re-sign request.
struct StdDorSignReDetail : JsonModel<StdDorSignReDetail> {
    std::optional<qint64> signDorId;        // the student's sign entry: the request is made for it
    std::optional<QString> beginTime;       // the check's sign window
    std::optional<QString> endTime;
    std::optional<QString> staffName;       // the check's publisher
    std::optional<qint64> signStatus;       // the student's state in the check now
    std::optional<qint64> rptSignDorId;     // the check
    std::optional<QString> signDorDate;
    std::optional<QString> crtTime;
    std::optional<qint64> staffId;
    std::optional<QString> orgName;
    std::optional<QString> userOrg;
    std::optional<qint64> addressId;
    std::optional<qint64> dorStatus;
    std::optional<QString> dorStatusName;
    std::optional<QString> signStatusName;
    SA_MODEL(StdDorSignReDetail)
};

// The reply of "getStdSignDormitorySupplementList" (the whole data).
struct StdDorSignReList : JsonModel<StdDorSignReList> {
    std::optional<QList<StdDorSignReDetail>> stdSignDorSupList;
    SA_MODEL(StdDorSignReList)
};

// One of the student's dormitory re-sign requests.
struct StdDorHisSignReDetail : JsonModel<StdDorHisSignReDetail> {
    std::optional<qint64> reqId;
    std::optional<QString> reqReason;
    std::optional<QString> crtTime;
    std::optional<qint64> signDorId;
    std::optional<qint64> rptSignDorId;
    std::optional<QString> signDorDate;
    std::optional<QString> beginTime;
    std::optional<QString> endTime;
    std::optional<qint64> staffId;
    std::optional<QString> staffName;
    std::optional<qint64> dorStatus;
    std::optional<QString> dorStatusName;
    std::optional<qint64> signStatusBefore;
    std::optional<QString> signNameBefore;  // the state's name when the request was made
    std::optional<qint64> signStatus;       // the state now
    std::optional<QString> signStatusName;
    std::optional<qint64> dealStatus;
    std::optional<QString> dealStatusName;
    std::optional<qint64> dealUserId;
    std::optional<QString> dealUserName;
    SA_MODEL(StdDorHisSignReDetail)
};

// The reply of "getStdSignDormitorySupplementHisList" (the whole data).
struct StdDorHisSignReListDTO : JsonModel<StdDorHisSignReListDTO> {
    std::optional<QList<StdDorHisSignReDetail>> stdSignDorSupHisList;
    SA_MODEL(StdDorHisSignReListDTO)
};

// A pending request as the counselor's list shows it.
struct CounselorSignDorReqDTO : JsonModel<CounselorSignDorReqDTO> {
    std::optional<qint64> reqId;
    std::optional<QString> reqReason;
    std::optional<QString> crtTime;
    std::optional<qint64> signDorId;
    std::optional<qint64> rptSignDorId;
    std::optional<QString> signDorDate;
    std::optional<QString> beginTime;
    std::optional<QString> endTime;
    std::optional<qint64> staffId;
    std::optional<QString> staffName;
    std::optional<qint64> dorStatus;
    std::optional<QString> dorStatusName;
    std::optional<qint64> signStatusBefore;
    std::optional<QString> signNameBefore;
    std::optional<qint64> signStatus;
    std::optional<QString> signStatusName;
    std::optional<qint64> dealStatus;
    std::optional<QString> dealStatusName;
    std::optional<qint64> dealUserId;
    std::optional<QString> dealUserName;
    std::optional<QString> stdName;
    std::optional<QString> className;
    SA_MODEL(CounselorSignDorReqDTO)
};

// A handled request as the counselor's history shows it: the same fields.
struct CounselorHisSignDorReqDetail : JsonModel<CounselorHisSignDorReqDetail> {
    std::optional<qint64> reqId;
    std::optional<QString> reqReason;
    std::optional<QString> crtTime;
    std::optional<qint64> signDorId;
    std::optional<qint64> rptSignDorId;
    std::optional<QString> signDorDate;
    std::optional<QString> beginTime;
    std::optional<QString> endTime;
    std::optional<qint64> staffId;
    std::optional<QString> staffName;
    std::optional<qint64> dorStatus;
    std::optional<QString> dorStatusName;
    std::optional<qint64> signStatusBefore;
    std::optional<QString> signNameBefore;
    std::optional<qint64> signStatus;
    std::optional<QString> signStatusName;
    std::optional<qint64> dealStatus;
    std::optional<QString> dealStatusName;
    std::optional<qint64> dealUserId;
    std::optional<QString> dealUserName;
    std::optional<QString> stdName;
    std::optional<QString> className;
    SA_MODEL(CounselorHisSignDorReqDetail)
};

// The page under "signDormitorySupplementList" of "getSignDormitorySupplementList".
struct CounselorSignDorReqList : JsonModel<CounselorSignDorReqList> {
    std::optional<qint64> pageNo;
    std::optional<qint64> pageSize;
    std::optional<qint64> total;
    std::optional<QList<CounselorSignDorReqDTO>> rows;
    SA_MODEL(CounselorSignDorReqList)
};

// The page under "signDormitorySupplementHisList" of "getSignDormitorySupplementHisList".
struct CounselorHisSignDorReqDTO : JsonModel<CounselorHisSignDorReqDTO> {
    std::optional<qint64> pageNo;
    std::optional<qint64> pageSize;
    std::optional<qint64> total;
    std::optional<QList<CounselorHisSignDorReqDetail>> rows;
    SA_MODEL(CounselorHisSignDorReqDTO)
};
