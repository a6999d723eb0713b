#pragma once
// The client of the dormitory night check service: teachers publish, edit, revoke and page
// through checks, read a check's counts by academy and class, list a class's students and
// change one student's state; students list their checks of the day and their past checks,
// fetch a check's questions, send their answers and upload a face photo.
//
//   DormitoryServiceTool::shareSeverManager().studentTodayGetStdSignDormitoryListWithUserId(
//       userId, [](const StdSignDormitoryList& list) { ... }, [](qint64, const QString& message) { ... });
//
// One process-wide object without state. Every call posts "para" (the parameters enciphered
// under the session key) and has its reply deciphered; ids and states travel as JSON numbers,
// times and names as texts. Exactly one callback runs, on the GUI thread, or neither when the
// server ends the session (401/403: the request core's session-end notice). Failures of the
// request core reach the caller unchanged. Replies are handled three ways:
// - publish, update, revoke and a student's state change succeed with no value, whatever the
//   data holds;
// - the mapped calls map the whole data into their record, except the teachers' check list,
//   which maps only the member "signDorPageList" (missing: a failure); a reply that does not map
//   fails with the mapper's code and description; a missing list key gives an empty list;
// - the answers and the photo upload hand on the parsed JSON; data that is not JSON fails with
//   the parser's code and "获取个人信息失败，服务端返回数据格式错误".
#include "dorm/check/DormitoryCheckRecords.h"
#include "sign/StdQuestionModels.h"
#include "foundation/net/ServiceCall.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

namespace DormitoryPaths {
inline const QString kService = kServicePathPrefix + QStringLiteral("SignDormitoryService/");
inline const QString kPublish = kService + QStringLiteral("publishSignDormitory");
inline const QString kUpdate = kService + QStringLiteral("updateSignDormitory");
inline const QString kList = kService + QStringLiteral("getSignDormitoryList");
inline const QString kAcademySum = kService + QStringLiteral("getSignDormitoryAcademySum");
inline const QString kClassSum = kService + QStringLiteral("getSignDormitoryClassSum");
inline const QString kStdList = kService + QStringLiteral("getSignDormitoryStdList");
inline const QString kUpdateStd = kService + QStringLiteral("updateStdSignDormitory");
inline const QString kDelete = kService + QStringLiteral("deleteSignDormitory");
inline const QString kStdToday = kService + QStringLiteral("getStdSignDormitoryList");
inline const QString kStdHistory = kService + QStringLiteral("getStdSignDormitoryHisList");
inline const QString kRandomQuestion = kService + QStringLiteral("getRandomQuestion");
inline const QString kAnswerQuestion = kService + QStringLiteral("answerQuestion");
inline const QString kUpload = QStringLiteral("velmora-webapp/app/upload/image/signDormitoryUploadService");
} // namespace DormitoryPaths

namespace DormitoryTexts {
inline const QString kNoImage = QStringLiteral("图片为空，请重新选择图片");
inline const QString kFormatError = QStringLiteral("获取个人信息失败，服务端返回数据格式错误");
// The member of the teachers' check list reply that holds the page.
inline const QString kPageKey = QStringLiteral("signDorPageList");
} // namespace DormitoryTexts

class DormitoryServiceTool {
public:
    template <class T> using Success = ServiceCall::Success<T>;
    using Done = ServiceCall::Done;
    using Failure = ServiceCall::Failure;

    // Created once, also when the first calls come from several threads at the same time.
    static DormitoryServiceTool& shareSeverManager();
    DormitoryServiceTool(const DormitoryServiceTool&) = delete;
    DormitoryServiceTool& operator=(const DormitoryServiceTool&) = delete;

    // ---- Teachers ----
    // classList: the chosen classes' ids, numbers when picked from the school tree, decimal
    // texts when an edit keeps the check's range; sent as given. Times "yyyy-MM-dd HH:mm:ss",
    // signDate "yyyy-MM-dd"; rangName the classes' names joined by ",".
    void leaderPublishSignDormitoryWithUserId(qint64 userId, const QString& beginTime, const QString& endTime,
                                              const QString& rangName, const QJsonArray& classList,
                                              const QString& signDate, Done success, Failure failure);
    void leaderUpdateSignDormitoryWithUserId(qint64 userId, qint64 rptSignDorId, const QString& beginTime,
                                             const QString& endTime, const QString& rangName,
                                             const QJsonArray& classList, const QString& signDate, Done success,
                                             Failure failure);
    // {pageNo, pageSize, queryPara}; the page is read from "signDorPageList".
    void leaderCkeackDormoryGetSignDormitoryListWithPageNo(qint64 pageNo, qint64 pageSize, const QJsonObject& queryPara,
                                                           Success<TeacherSignDorList> success, Failure failure);
    void leaderGetSignDormitoryAcademySumWithUserId(qint64 userId, qint64 rptSignDorId,
                                                    Success<TeacherSignDorAcademyList> success, Failure failure);
    void leaderGetSignDormitoryClassSumWithUserId(qint64 userId, qint64 rptSignDorId, qint64 orgId,
                                                  Success<TeacherSignDorClassList> success, Failure failure);
    // signStatus DormSignState::kAll (-1) lists every state.
    void leaderGetSignDormitoryStdListWithUserId(qint64 userId, qint64 rptSignDorId, qint64 classId, qint64 signStatus,
                                                 Success<TeacherSignDorStdList> success, Failure failure);
    // signStatus: the new DormSignState (0, 1 or 2).
    void leaderUpdateStdSignDormitoryWithUserId(qint64 userId, qint64 signDorId, qint64 signStatus, Done success,
                                                Failure failure);
    void leaderDeleteSignDormitoryWithUserId(qint64 userId, qint64 rptSignDorId, Done success, Failure failure);

    // ---- Students ----
    void studentTodayGetStdSignDormitoryListWithUserId(qint64 userId, Success<StdSignDormitoryList> success,
                                                       Failure failure);
    void studentHisGetStdSignDormitoryHisListWithUserId(qint64 userId, Success<StdSignDormitoryHisList> success,
                                                        Failure failure);
    void studentDorGetRandomQuestionWithSignDorId(qint64 signDorId, Success<StdQuestionTopic> success,
                                                  Failure failure);
    // answerList: one {questionId, answer} per page ({questionId} alone when nothing is chosen);
    // left out of the request when empty. Success gets the reply's JSON (read for "isCorrect").
    void studentUploadAnswerQuestionWithSignDorId(qint64 signDorId, const QJsonArray& answerList,
                                                  Success<QJsonValue> success, Failure failure);
    // The face photo as one part "file0" (image/jpeg) beside "para", with no time-out. No data
    // fails at once with (-1, "图片为空，请重新选择图片") and sends nothing.
    void studentSignDormitoryUploadServiceWithUserId(qint64 userId, qint64 signDorId, const QByteArray& data,
                                                     Success<QJsonValue> success, Failure failure);

private:
    DormitoryServiceTool() = default;
};
