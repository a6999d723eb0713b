#pragma once
// The client of the course re-sign service "signCourseReqService": for the student the lessons
// still open for a re-sign request, sending a request and the term's requests; for the teacher
// the pages of pending and handled requests, one request's detail and the decision.
//
//   AddSignCourseReServiceTool::studentGetCourseSignReqListStdId(
//       stdId, [](const StdCourseReSignList& list) { ... }, [](qint64, const QString& message) { ... });
//
// Static calls only, no state. Every call posts "para" (its parameters enciphered under the
// session key; ids, pages and codes as JSON numbers, the reason as a text sent as typed, empty
// included) and has the reply deciphered. Exactly one callback runs, on the GUI thread, or
// neither when the server ends the session (401/403). Failures of the request core reach the
// caller unchanged. Replies are handled three ways:
// - the student's two lists map the whole data into their record;
// - the teacher's two pages and the detail map only the member "courseSignReqPage" or
//   "courseSignReqDetail": a missing member or data that is no JSON fails;
// a mapping that fails gives the mapper's code and description;
// - save and deal hand on the parsed JSON (undefined: no value). Save checks nothing: data that
//   is missing or no JSON still succeeds, with no value. Deal fails with the JSON reader's code
//   and description on data that is no JSON, and succeeds with no value when the data is empty
//   (the server took the decision and said nothing more).
#include "sign/resign/CourseReSignRecords.h"
#include "foundation/net/ServiceCall.h"

#include <QJsonValue>

namespace CourseReSignPaths {
inline const QString kService = kServicePathPrefix + QStringLiteral("signCourseReqService/");
inline const QString kList = kService + QStringLiteral("getCourseSignReqList");
inline const QString kSave = kService + QStringLiteral("saveCourseSignReq");
inline const QString kStdHistory = kService + QStringLiteral("getCourseSignReqStdHisList");
inline const QString kTchList = kService + QStringLiteral("getCourseSignReqTchList");
inline const QString kTchHistory = kService + QStringLiteral("getCourseSignReqTchHisList");
inline const QString kDetail = kService + QStringLiteral("getCourseSignReqDetail");
inline const QString kDeal = kService + QStringLiteral("dealCourseSignReq");
// The members of the teacher's replies that hold the page and the detail.
inline const QString kPageKey = QStringLiteral("courseSignReqPage");
inline const QString kDetailKey = QStringLiteral("courseSignReqDetail");
} // namespace CourseReSignPaths

class AddSignCourseReServiceTool {
public:
    template <class T> using Success = ServiceCall::Success<T>;
    using Failure = ServiceCall::Failure;
    // The parsed reply data; undefined when there is none.
    using JsonSuccess = std::function<void(const QJsonValue& json)>;

    AddSignCourseReServiceTool() = delete;

    // ---- Students ----
    static void studentGetCourseSignReqListStdId(qint64 stdId, Success<StdCourseReSignList> success, Failure failure);
    static void studentSaveCourseSignReqStdPlanId(qint64 stdPlanId, const QString& reqReason, JsonSuccess success,
                                                  Failure failure);
    static void studentGetCourseSignReqStdHisListStdId(qint64 stdId, qint64 termId,
                                                       Success<StdCourseSignReHisList> success, Failure failure);

    // ---- Teachers ----
    // orderType: 1 earliest first, 2 latest first; pageNo from 1.
    static void teacheGetCourseSignReqTchListStaffId(qint64 staffId, qint64 termId, qint64 pageNo, qint64 pageSize,
                                                     qint64 orderType, Success<TchCourseSignReList> success,
                                                     Failure failure);
    static void teacherHisGetCourseSignReqTchHisListStaffId(qint64 staffId, qint64 termId, qint64 pageNo,
                                                            qint64 pageSize, qint64 orderType,
                                                            Success<TchCourseSignReHisList> success, Failure failure);
    static void teacherGetCourseSignReqDetailReqId(qint64 reqId, Success<TchCourseSignReqDetailDTO> success,
                                                   Failure failure);
    // dealStatus: 2 agree, 3 refuse; dealUserId the deciding user.
    static void teacherDealCourseSignReqReqId(qint64 reqId, qint64 dealUserId, qint64 dealStatus, JsonSuccess success,
                                              Failure failure);
};
