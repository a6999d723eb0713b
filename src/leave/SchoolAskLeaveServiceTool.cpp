/*
 * Turns each leave operation into one ServiceCall request: it builds the JSON parameters, picks
 * the path from LeavePaths and hands the caller's callbacks on. The list and the approvers' pages
 * are mapped to models by ServiceCall, while saving and deciding only report that they are done.
 * The detail and the upload bring their own reader, which checks the reply before it chooses
 * between success and failure. Nothing is kept between calls, so they need no particular order,
 * and a screen must fetch again to see the effect of a save or a decision.
 */
#include "leave/SchoolAskLeaveServiceTool.h"

#include <QJsonDocument>

namespace {
// Only for ASCII keys. Chinese text put through fromLatin1 would be read byte by byte and come out
// garbled, which is why such texts use QStringLiteral.
QString L(const char* key) { return QString::fromLatin1(key); }

// The filter stays a nested object instead of being merged in, so its keys cannot collide with the
// paging keys. Page 1 of size 10 gives {"pageNo": 1, "pageSize": 10, "queryPara": {...}}.
QJsonObject pageParams(const QJsonObject& queryPara, qint64 pageNo, qint64 pageSize)
{
    return {{L("pageNo"), pageNo}, {L("pageSize"), pageSize}, {L("queryPara"), queryPara}};
}

// Shared by the three approver pages, which differ only in their path and in the key that holds
// the page in the reply. The callbacks are taken by value so that they can be moved on into the
// request.
void postPage(const QString& path, const QString& pageKey, const QJsonObject& params,
              SchoolAskLeaveServiceTool::Success<LeaderAskLeaveCheckList> success,
              SchoolAskLeaveServiceTool::Failure failure)
{
    ServiceCall::postMappedUnderKey<LeaderAskLeaveCheckList>(path, params, pageKey, ServiceCall::kMapperMessage,
                                                             std::move(success), std::move(failure));
}
} // namespace

SchoolAskLeaveServiceTool& SchoolAskLeaveServiceTool::shareSeverManager()
{
    // A function-local static is initialised exactly once, also under concurrent first calls.
    static SchoolAskLeaveServiceTool instance;
    return instance;
}

// The times and the reason are sent exactly as given, so the caller must have formatted and
// checked them.
void SchoolAskLeaveServiceTool::saveStuAskLeaveWithStdId(qint64 stdId, qint64 termId, qint64 leaveType,
                                                         const QString& beginTime, const QString& endTime,
                                                         const QString& leaveContent,
                                                         const std::optional<QString>& images, Done success,
                                                         Failure failure)
{
    QJsonObject params{{L("stdId"), stdId},         {L("termId"), termId},   {L("leaveType"), leaveType},
                       {L("beginTime"), beginTime}, {L("endTime"), endTime}, {L("leaveContent"), leaveContent}};
    // An unset optional leaves the key out altogether, while any given text sends it. A null
    // QString inside the optional is replaced by an empty one and still counts as given.
    if (images) {
        params.insert(L("images"), images->isNull() ? QString(L("")) : *images);
    }
    ServiceCall::postDone(LeavePaths::kSave, params, std::move(success), std::move(failure));
}

// Unlike the approvers' pages, this request carries no page number or size, and the reply is
// mapped without naming a page key.
void SchoolAskLeaveServiceTool::getStuAskLeavePageWithStdId(qint64 stdId, qint64 termId,
                                                            Success<StudentAskLeaveCheckListDTO> success,
                                                            Failure failure)
{
    ServiceCall::postMapped<StudentAskLeaveCheckListDTO>(LeavePaths::kList,
                                                         {{L("stdId"), stdId}, {L("termId"), termId}},
                                                         ServiceCall::kMapperMessage, std::move(success),
                                                         std::move(failure));
}

// Reads the reply by hand because the notes are passed on as raw JSON while the request becomes a
// model. The expected shape is {"stdLeaveApplicationDetail": {"leaveApplication": {...},
// "leaveFlowNoteList": [...]}}.
void SchoolAskLeaveServiceTool::getAskLeavePageDetailWithLeaveId(qint64 leaveId, DetailSuccess success,
                                                                 Failure failure)
{
    // `failure` is copied here, not moved, because ServiceCall::post() below needs it as well: the
    // reader reports a bad reply, and the post reports a failed request.
    auto read = [success = std::move(success), failure](const QString& data) {
        // A reply that does not carry the request is a failure, not an empty success: the
        // screen would otherwise show a request with nothing in it.
        const QJsonObject detail = QJsonDocument::fromJson(data.toUtf8()).object()
                                       .value(L("stdLeaveApplicationDetail")).toObject();
        // Qt's JSON accessors return empty values instead of failing, so broken JSON, a missing
        // detail and a detail of the wrong type all arrive here as a value that is not an object.
        const QJsonValue application = detail.value(L("leaveApplication"));
        ModelError err;
        std::optional<StudentAskLeaveApplicationDetail> request;
        if (application.isObject()) {
            request = StudentAskLeaveApplicationDetail::fromJsonObject(application.toObject(), &err);
        }
        // Covers both a missing request and one that could not be mapped. The return keeps success
        // from being called after failure.
        if (!request) {
            if (failure) failure(-1, HttpTexts::kFormatError);
            return;
        }
        // toArray() gives an empty array when the list is missing or is not an array, so a request
        // without notes is still a success.
        if (success) success(*request, detail.value(L("leaveFlowNoteList")).toArray());
    };
    ServiceCall::post(LeavePaths::kDetail, {{L("leaveId"), leaveId}}, true, std::move(read), failure);
}

// dealStatus is passed through without a check, so callers must keep to the values listed in the
// header.
void SchoolAskLeaveServiceTool::getResultLeaderAskLeavePageFromLeaveId(qint64 leaveId, qint64 leaveNoteId,
                                                                       qint64 userId, qint64 dealStatus,
                                                                       Done success, Failure failure)
{
    ServiceCall::postDone(LeavePaths::kDeal,
                          {{L("leaveId"), leaveId},
                           {L("leaveNoteId"), leaveNoteId},
                           {L("userId"), userId},
                           {L("dealStatus"), dealStatus}},
                          std::move(success), std::move(failure));
}

// The path and the page key belong together: the key names the object that this path's reply holds
// the page in, so changing one means changing the other.
void SchoolAskLeaveServiceTool::getLeaderAllStuAskLeavePageWithQueryPara(const QJsonObject& queryPara, qint64 pageNo,
                                                                         qint64 pageSize,
                                                                         Success<LeaderAskLeaveCheckList> success,
                                                                         Failure failure)
{
    postPage(LeavePaths::kAll, L("leaveApplicationAllPage"), pageParams(queryPara, pageNo, pageSize),
             std::move(success), std::move(failure));
}

// Returns the same model type as the other two pages, so the compiler will not notice a path or
// key swapped between them.
void SchoolAskLeaveServiceTool::getLeaderWatingStuAskLeavePageWithQueryPara(const QJsonObject& queryPara,
                                                                            qint64 pageNo, qint64 pageSize,
                                                                            Success<LeaderAskLeaveCheckList> success,
                                                                            Failure failure)
{
    postPage(LeavePaths::kWaiting, L("leaveApplicationWaitingPage"), pageParams(queryPara, pageNo, pageSize),
             std::move(success), std::move(failure));
}

// Takes its paging and filter in the same form as the other two, so a screen can switch between
// the pages with the same parameters.
void SchoolAskLeaveServiceTool::getLeaderDealedAskLeavePageWithQueryPara(const QJsonObject& queryPara, qint64 pageNo,
                                                                         qint64 pageSize,
                                                                         Success<LeaderAskLeaveCheckList> success,
                                                                         Failure failure)
{
    postPage(LeavePaths::kDealed, L("leaveApplicationDealedPage"), pageParams(queryPara, pageNo, pageSize),
             std::move(success), std::move(failure));
}

void SchoolAskLeaveServiceTool::stdLeaveImageUploadServiceWithUserId(qint64 userId, const QList<QByteArray>& data,
                                                                     Success<QString> success, Failure failure)
{
    // All pictures are checked before anything is sent, so if the second of three is empty, none
    // is uploaded. The return after the failure keeps the call to a single callback. An empty list
    // has nothing to check and goes on to the upload.
    for (const QByteArray& picture : data) {
        if (picture.isEmpty()) {
            ServiceCall::failNow(failure, -1, LeaveTexts::kNoImage);
            return;
        }
    }
    // A reply that cannot be mapped fails with the code taken from the mapping error. A reply that
    // maps but has no path succeeds with an empty text, so callers have to be ready for an empty
    // path.
    auto read = [success = std::move(success), failure](const QString& text) {
        ModelError err;
        const std::optional<StdTransPictureDTO> reply = StdTransPictureDTO::fromJson(text, &err);
        if (!reply) {
            if (failure) failure(ServiceCall::errorCode(err), LeaveTexts::kUploadFormat);
            return;
        }
        if (success) success(reply->path.value_or(QString(L(""))));
    };
    // `failure` is passed as it is because the reader already holds its own copy. Only `read` is
    // moved, as it is not used again here.
    ServiceCall::upload(LeavePaths::kUpload, {{L("userId"), userId}}, data, std::move(read), failure);
}
