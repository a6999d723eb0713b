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

// The fields of a dormitory re-sign request that the student's list and the counselor's rows
// share, in the server's order.
#define SA_DOR_SIGN_REQ_FIELDS(F)                                                                  \
    F(qint64, reqId)                                                                               \
    F(QString, reqReason)                                                                          \
    F(QString, crtTime)                                                                            \
    F(qint64, signDorId)                                                                           \
    F(qint64, rptSignDorId)                                                                        \
    F(QString, signDorDate)                                                                        \
    F(QString, beginTime)                                                                          \
    F(QString, endTime)                                                                            \
    F(qint64, staffId)                                                                             \
    F(QString, staffName)                                                                          \
    F(qint64, dorStatus)                                                                           \
    F(QString, dorStatusName)                                                                      \
    F(qint64, signStatusBefore)                                                                    \
    F(QString, signNameBefore)      /* the state's name when the request was made */               \
    F(qint64, signStatus)           /* the state now */                                            \
    F(QString, signStatusName)                                                                     \
    F(qint64, dealStatus)                                                                          \
    F(QString, dealStatusName)                                                                     \
    F(qint64, dealUserId)                                                                          \
    F(QString, dealUserName)

// A counselor's row: the request's fields, then the student.
#define SA_COUNSELOR_DOR_SIGN_REQ_FIELDS(F)                                                        \
    SA_DOR_SIGN_REQ_FIELDS(F)                                                                      \
    F(QString, stdName)                                                                            \
    F(QString, className)

// One of the student's dormitory re-sign requests.
struct StdDorHisSignReDetail : JsonModel<StdDorHisSignReDetail> {
    SA_MODEL_MEMBERS(SA_DOR_SIGN_REQ_FIELDS)
    SA_MODEL(StdDorHisSignReDetail)
};

// The reply of "getStdSignDormitorySupplementHisList" (the whole data).
struct StdDorHisSignReListDTO : JsonModel<StdDorHisSignReListDTO> {
    std::optional<QList<StdDorHisSignReDetail>> stdSignDorSupHisList;
    SA_MODEL(StdDorHisSignReListDTO)
};

// A pending request as the counselor's list shows it.
struct CounselorSignDorReqDTO : JsonModel<CounselorSignDorReqDTO> {
    SA_MODEL_MEMBERS(SA_COUNSELOR_DOR_SIGN_REQ_FIELDS)
    SA_MODEL(CounselorSignDorReqDTO)
};

// A handled request as the counselor's history shows it: the same fields.
struct CounselorHisSignDorReqDetail : JsonModel<CounselorHisSignDorReqDetail> {
    SA_MODEL_MEMBERS(SA_COUNSELOR_DOR_SIGN_REQ_FIELDS)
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
