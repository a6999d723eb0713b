#pragma once
// The client of the dormitory re-sign service "signDormitorySupplementService": for the student
// the checks still open for a re-sign request, sending a request and the own requests; for the
// counselor the pages of pending and handled requests, one request's detail and the decision.
//
//   AddSignDormitoryReServiceTool::studentSignDormitoryListUserId(
//       userId, [](const StdDorSignReList& list) { ... }, [](qint64, const QString& message) { ... });
//   AddSignDormitoryReServiceTool::dormitorySignDormitoryListQueryPara(
//       AddSignDormitoryReServiceTool::queryParaUserId(userId, true), 1, 10, ...);
//
// Static calls only, no state. Every call posts "para" (its parameters enciphered under the
// session key; ids, pages and codes as JSON numbers, the reason as a text sent as typed) to the
// service's path followed by the method and has the reply deciphered. Exactly one callback runs,
// on the GUI thread, or neither when the server ends the session (401/403). Failures of the
// request core reach the caller unchanged. Replies:
// - the student's two lists map the whole data into their record;
// - the counselor's pages and the detail map only their member ("signDormitorySupplementList",
//   "signDormitorySupplementHisList", "SignDorSupInfo"): missing, or data that is no JSON, fails;
// a mapping that fails gives the mapper's code and description;
// - the student's request hands on the parsed JSON without checking it (undefined: none);
// - the decision hands on the parsed JSON and fails with the JSON reader's code and description
//   when the data is no JSON (empty data included).
#include "sign/resign/DormitoryReSignRecords.h"
#include "foundation/net/ServiceCall.h"

#include <QJsonObject>
#include <QJsonValue>

namespace DormReSignPaths {
inline const QString kService = kServicePathPrefix + QStringLiteral("signDormitorySupplementService/");
inline const QString kStdList = kService + QStringLiteral("getStdSignDormitorySupplementList");
inline const QString kStdRequest = kService + QStringLiteral("reqStdSignDormitorySupplement");
inline const QString kStdHistory = kService + QStringLiteral("getStdSignDormitorySupplementHisList");
inline const QString kPending = kService + QStringLiteral("getSignDormitorySupplementList");
inline const QString kHandled = kService + QStringLiteral("getSignDormitorySupplementHisList");
inline const QString kInfo = kService + QStringLiteral("getSignDormitorySupplementInfo");
inline const QString kDecide = kService + QStringLiteral("updateStdSignDormitorySupplement");
inline const QString kPendingKey = QStringLiteral("signDormitorySupplementList");
inline const QString kHandledKey = QStringLiteral("signDormitorySupplementHisList");
inline const QString kInfoKey = QStringLiteral("SignDorSupInfo");
} // namespace DormReSignPaths

class AddSignDormitoryReServiceTool {
public:
    template <class T> using Success = ServiceCall::Success<T>;
    using Failure = ServiceCall::Failure;
    // The parsed reply data; undefined when there is none.
    using JsonSuccess = std::function<void(const QJsonValue& json)>;

    AddSignDormitoryReServiceTool() = delete;

    // The counselor's filter of both pages: {"userId"}, with "timeSortType" 1 when the earliest
    // requests come first (no sort key: the latest first).
    static QJsonObject queryParaUserId(qint64 userId, bool earliestFirst);

    // ---- Students ----
    static void studentSignDormitoryListUserId(qint64 userId, Success<StdDorSignReList> success, Failure failure);
    static void studentReqSignDormitorySignDorId(qint64 signDorId, const QString& reqReason, qint64 userId,
                                                 JsonSuccess success, Failure failure);
    static void studentSignDormitoryHisListUserId(qint64 userId, Success<StdDorHisSignReListDTO> success,
                                                  Failure failure);

    // ---- Counselors ----
    static void dormitorySignDormitoryListQueryPara(const QJsonObject& queryPara, qint64 pageNo, qint64 pageSize,
                                                    Success<CounselorSignDorReqList> success, Failure failure);
    static void getSignDormitoryHisListQueryPara(const QJsonObject& queryPara, qint64 pageNo, qint64 pageSize,
                                                 Success<CounselorHisSignDorReqDTO> success, Failure failure);
    static void getSignDormitoryInfoUserId(qint64 userId, qint64 reqId, Success<CounselorSignDorReqDetail> success,
                                           Failure failure);
    // erqStatus: 2 agree, 3 refuse; signDorId the request's sign entry.
    static void updateStdSignDormitoryUserId(qint64 userId, qint64 reqId, qint64 erqStatus, qint64 signDorId,
                                             JsonSuccess success, Failure failure);
};
