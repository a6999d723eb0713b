#pragma once
// The client of the leave service: the student's save, list and detail, the approvers' three
// pages and their decision, and the upload of a request's pictures. One process-wide object
// without state; every call ends in exactly one of its callbacks on the GUI thread (401/403
// end the session in the request core and call neither).
#include "foundation/net/ServiceCall.h"
#include "foundation/model/LeaveModels.h"

#include <QJsonArray>
#include <QJsonObject>
#include <optional>

namespace LeavePaths {
inline const QString kSave = kServicePathPrefix + QStringLiteral("stdLeaveService/saveLeaveApplication");
inline const QString kList = kServicePathPrefix + QStringLiteral("stdLeaveService/getStdLeaveApplicationList");
inline const QString kDetail = kServicePathPrefix + QStringLiteral("stdLeaveService/getStdLeaveApplicationDetail");
inline const QString kDeal = kServicePathPrefix + QStringLiteral("stdLeaveService/dealStdLeaveApplication");
inline const QString kAll = kServicePathPrefix + QStringLiteral("stdLeaveService/getLeaveApplicationAll");
inline const QString kWaiting = kServicePathPrefix + QStringLiteral("stdLeaveService/getLeaveApplicationWaiting");
inline const QString kDealed = kServicePathPrefix + QStringLiteral("stdLeaveService/getLeaveApplicationDealed");
inline const QString kUpload = QStringLiteral("velmora-webapp/app/upload/image/stdLeaveImageUploadService");
} // namespace LeavePaths

namespace LeaveTexts {
inline const QString kNoImage = QStringLiteral("图片为空，请重新选择图片");
inline const QString kUploadFormat = QStringLiteral("获取个人信息失败，服务端返回数据格式错误");
} // namespace LeaveTexts

class SchoolAskLeaveServiceTool {
public:
    template <class T> using Success = ServiceCall::Success<T>;
    using Done = ServiceCall::Done;
    using Failure = ServiceCall::Failure;
    // The request and its approval notes as the server sent them (JSON objects, in order).
    using DetailSuccess = std::function<void(const StudentAskLeaveApplicationDetail& request, const QJsonArray& notes)>;

    // Created once, also when the first calls come from several threads at the same time.
    static SchoolAskLeaveServiceTool& shareSeverManager();
    SchoolAskLeaveServiceTool(const SchoolAskLeaveServiceTool&) = delete;
    SchoolAskLeaveServiceTool& operator=(const SchoolAskLeaveServiceTool&) = delete;

    // Six keys; "images" as the seventh only when a picture text is given (an empty text too).
    void saveStuAskLeaveWithStdId(qint64 stdId, qint64 termId, qint64 leaveType, const QString& beginTime,
                                  const QString& endTime, const QString& leaveContent,
                                  const std::optional<QString>& images, Done success, Failure failure);
    // A reply that does not map fails with the mapper's code and description.
    void getStuAskLeavePageWithStdId(qint64 stdId, qint64 termId, Success<StudentAskLeaveCheckListDTO> success,
                                     Failure failure);
    // A reply without the request ("stdLeaveApplicationDetail" and its "leaveApplication")
    // fails with (-1, "返回数据格式错误"); without "leaveFlowNoteList" it has no notes.
    void getAskLeavePageDetailWithLeaveId(qint64 leaveId, DetailSuccess success, Failure failure);
    // dealStatus: 2 agree, 3 refuse.
    void getResultLeaderAskLeavePageFromLeaveId(qint64 leaveId, qint64 leaveNoteId, qint64 userId,
                                                qint64 dealStatus, Done success, Failure failure);
    // The approvers' pages: {pageNo, pageSize, queryPara}, the page read under its own key.
    void getLeaderAllStuAskLeavePageWithQueryPara(const QJsonObject& queryPara, qint64 pageNo, qint64 pageSize,
                                                  Success<LeaderAskLeaveCheckList> success, Failure failure);
    void getLeaderWatingStuAskLeavePageWithQueryPara(const QJsonObject& queryPara, qint64 pageNo, qint64 pageSize,
                                                     Success<LeaderAskLeaveCheckList> success, Failure failure);
    void getLeaderDealedAskLeavePageWithQueryPara(const QJsonObject& queryPara, qint64 pageNo, qint64 pageSize,
                                                  Success<LeaderAskLeaveCheckList> success, Failure failure);
    // JPEG bytes of every picture, sent as file0, file1, ... ("image/jpeg") in one request; an
    // empty element fails at once with (-1, "图片为空，请重新选择图片") and sends nothing.
    // Success gets the reply's "path" text.
    void stdLeaveImageUploadServiceWithUserId(qint64 userId, const QList<QByteArray>& data, Success<QString> success,
                                              Failure failure);

private:
    SchoolAskLeaveServiceTool() = default;
};
