/*
 * Turns every dormitory check call into a parameter object and a path, and passes both to
 * ServiceCall with the caller's callbacks. Calls without a result go through postDone, calls with
 * a typed record through a mapping post, and the answer and photo calls through replyValue, which
 * parses the reply text itself. The object keeps nothing between calls, so the calls need no order
 * among themselves, and each id a request needs has to come from the caller.
 */
#include "dorm/check/DormitoryServiceTool.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace {

using Tool = DormitoryServiceTool;

// Decodes byte by byte as Latin-1, so the key literals must stay plain ASCII; a Chinese key in a
// UTF-8 source would turn into several wrong characters.
QString K(const char* key) { return QString::fromLatin1(key); }

// The reply data as one JSON value of any kind; the parser's code when it is empty or not JSON.
HttpSuccess replyValue(Tool::Success<QJsonValue> success, Tool::Failure failure)
{
    // The handler owns its callbacks because the reply arrives after the calling method has
    // returned. failure is copied rather than moved, since the callers hand the same callback to
    // the request as well.
    return [success = std::move(success), failure](const QString& data) {
        ModelError err;
        // Blank data has to be caught before the brackets are added: "[" and "]" around nothing
        // form a valid empty list, so the parser would report no error and the case would end up
        // as InvalidJson instead of NilInput.
        if (data.trimmed().isEmpty()) {
            err.code = ModelErrorCode::NilInput;
        } else {
            QJsonParseError pe;
            // Wrapped in a list, so that a bare value parses as well as an object or a list.
            const QJsonDocument doc = QJsonDocument::fromJson("[" + data.toUtf8() + "]", &pe);
            // The size test rejects text that becomes valid only through the added brackets. Data
            // 5 becomes [5] and yields 5; data 1,2 becomes [1,2], which parses but has two
            // elements and therefore counts as invalid JSON. A bare null becomes [null] and
            // succeeds with a JSON null, so the success callback must expect that kind too.
            if (pe.error == QJsonParseError::NoError && doc.array().size() == 1) {
                // An empty success callback is skipped, and the return below still ends the
                // handler, so a good reply never reaches the failure path.
                if (success) success(doc.array().first());
                return;
            }
            err.code = ModelErrorCode::InvalidJson;
        }
        // Both causes carry the same text for the user; only the code tells an empty reply from an
        // unreadable one.
        if (failure) failure(ServiceCall::errorCode(err), DormitoryTexts::kFormatError);
    };
}

// Maps the reply's entire data into M. The teachers' list call cannot use this helper, because its
// record sits under one member of the reply.
template <class M>
void postWhole(const QString& path, const QJsonObject& dict, Tool::Success<M> success, Tool::Failure failure)
{
    ServiceCall::postMapped<M>(path, dict, ServiceCall::kMapperMessage, std::move(success), std::move(failure));
}

// Publish and update share this object, so a field added here goes out with both requests. Nothing
// is checked: empty texts and an empty classList are sent as they are.
QJsonObject checkParams(qint64 userId, const QString& beginTime, const QString& endTime, const QString& rangName,
                        const QJsonArray& classList, const QString& signDate)
{
    return {{K("userId"), userId},     {K("beginTime"), beginTime}, {K("endTime"), endTime},
            {K("rangName"), rangName}, {K("classList"), classList}, {K("signDate"), signDate}};
}

} // namespace

// The caller gets a reference to an object that lives until the process ends and must not delete
// it.
DormitoryServiceTool& DormitoryServiceTool::shareSeverManager()
{
    // A function-local static is initialised exactly once, also under concurrent first calls.
    static DormitoryServiceTool instance;
    return instance;
}

// Sends only the six shared fields. No check id is among them, which is what separates a publish
// from an update.
void DormitoryServiceTool::leaderPublishSignDormitoryWithUserId(qint64 userId, const QString& beginTime,
                                                                const QString& endTime, const QString& rangName,
                                                                const QJsonArray& classList, const QString& signDate,
                                                                Done success, Failure failure)
{
    ServiceCall::postDone(DormitoryPaths::kPublish, checkParams(userId, beginTime, endTime, rangName, classList, signDate),
                          std::move(success), std::move(failure));
}

void DormitoryServiceTool::leaderUpdateSignDormitoryWithUserId(qint64 userId, qint64 rptSignDorId,
                                                               const QString& beginTime, const QString& endTime,
                                                               const QString& rangName, const QJsonArray& classList,
                                                               const QString& signDate, Done success, Failure failure)
{
    QJsonObject params = checkParams(userId, beginTime, endTime, rangName, classList, signDate);
    // Inserting under an existing key replaces its value, so checkParams must not gain a field of
    // this name, or the edit would silently overwrite it.
    params.insert(K("rptSignDorId"), rptSignDorId);
    ServiceCall::postDone(DormitoryPaths::kUpdate, params, std::move(success), std::move(failure));
}

// Page number and size are passed on without a range test, so the caller decides where counting
// starts and how large a page is.
void DormitoryServiceTool::leaderCkeackDormoryGetSignDormitoryListWithPageNo(qint64 pageNo, qint64 pageSize,
                                                                             const QJsonObject& queryPara,
                                                                             Success<TeacherSignDorList> success,
                                                                             Failure failure)
{
    // The filter travels as a nested object of its own, so its member names cannot clash with
    // pageNo or pageSize.
    ServiceCall::postMappedUnderKey<TeacherSignDorList>(
        DormitoryPaths::kList, {{K("pageNo"), pageNo}, {K("pageSize"), pageSize}, {K("queryPara"), queryPara}},
        DormitoryTexts::kPageKey, ServiceCall::kMapperMessage, std::move(success), std::move(failure));
}

void DormitoryServiceTool::leaderGetSignDormitoryAcademySumWithUserId(qint64 userId, qint64 rptSignDorId,
                                                                      Success<TeacherSignDorAcademyList> success,
                                                                      Failure failure)
{
    postWhole<TeacherSignDorAcademyList>(DormitoryPaths::kAcademySum,
                                         {{K("userId"), userId}, {K("rptSignDorId"), rptSignDorId}},
                                         std::move(success), std::move(failure));
}

// Narrows the check's counts to one orgId; the academy call above sends the same parameters
// without it.
void DormitoryServiceTool::leaderGetSignDormitoryClassSumWithUserId(qint64 userId, qint64 rptSignDorId, qint64 orgId,
                                                                    Success<TeacherSignDorClassList> success,
                                                                    Failure failure)
{
    postWhole<TeacherSignDorClassList>(DormitoryPaths::kClassSum,
                                       {{K("userId"), userId}, {K("rptSignDorId"), rptSignDorId}, {K("orgId"), orgId}},
                                       std::move(success), std::move(failure));
}

void DormitoryServiceTool::leaderGetSignDormitoryStdListWithUserId(qint64 userId, qint64 rptSignDorId, qint64 classId,
                                                                   qint64 signStatus,
                                                                   Success<TeacherSignDorStdList> success,
                                                                   Failure failure)
{
    // signStatus is put in the request for every value, so asking for all states sends the number
    // -1 and does not leave the key out.
    postWhole<TeacherSignDorStdList>(DormitoryPaths::kStdList,
                                     {{K("userId"), userId},
                                      {K("rptSignDorId"), rptSignDorId},
                                      {K("classId"), classId},
                                      {K("signStatus"), signStatus}},
                                     std::move(success), std::move(failure));
}

// signDorId names one student's entry in a check, while rptSignDorId elsewhere names the check
// itself; both are qint64, so the compiler does not notice a mix-up. The detail screen passes the
// current user's id as userId, not the student's.
void DormitoryServiceTool::leaderUpdateStdSignDormitoryWithUserId(qint64 userId, qint64 signDorId, qint64 signStatus,
                                                                  Done success, Failure failure)
{
    ServiceCall::postDone(DormitoryPaths::kUpdateStd,
                          {{K("userId"), userId}, {K("signDorId"), signDorId}, {K("signStatus"), signStatus}},
                          std::move(success), std::move(failure));
}

// Takes the id of the check, not of a student's entry. Success brings no data back, so the caller
// has to refresh its own list.
void DormitoryServiceTool::leaderDeleteSignDormitoryWithUserId(qint64 userId, qint64 rptSignDorId, Done success,
                                                               Failure failure)
{
    ServiceCall::postDone(DormitoryPaths::kDelete, {{K("userId"), userId}, {K("rptSignDorId"), rptSignDorId}},
                          std::move(success), std::move(failure));
}

void DormitoryServiceTool::studentTodayGetStdSignDormitoryListWithUserId(qint64 userId,
                                                                         Success<StdSignDormitoryList> success,
                                                                         Failure failure)
{
    postWhole<StdSignDormitoryList>(DormitoryPaths::kStdToday, {{K("userId"), userId}}, std::move(success),
                                    std::move(failure));
}

// Sends the same single parameter as the call for today's checks; path and record type alone make
// the difference.
void DormitoryServiceTool::studentHisGetStdSignDormitoryHisListWithUserId(qint64 userId,
                                                                          Success<StdSignDormitoryHisList> success,
                                                                          Failure failure)
{
    postWhole<StdSignDormitoryHisList>(DormitoryPaths::kStdHistory, {{K("userId"), userId}}, std::move(success),
                                       std::move(failure));
}

void DormitoryServiceTool::studentDorGetRandomQuestionWithSignDorId(qint64 signDorId,
                                                                    Success<StdQuestionTopic> success,
                                                                    Failure failure)
{
    postWhole<StdQuestionTopic>(DormitoryPaths::kRandomQuestion, {{K("signDorId"), signDorId}}, std::move(success),
                                std::move(failure));
}

void DormitoryServiceTool::studentUploadAnswerQuestionWithSignDorId(qint64 signDorId, const QJsonArray& answerList,
                                                                    Success<QJsonValue> success, Failure failure)
{
    QJsonObject params{{K("signDorId"), signDorId}};
    if (!answerList.isEmpty()) {
        params.insert(K("answerList"), answerList);
    }
    // failure goes to two places, the parser of the reply and the request itself. Neither argument
    // may move it, because the order in which arguments are evaluated is not fixed and the other
    // one could receive an empty callback.
    ServiceCall::post(DormitoryPaths::kAnswerQuestion, params, true, replyValue(std::move(success), failure), failure);
}

void DormitoryServiceTool::studentSignDormitoryUploadServiceWithUserId(qint64 userId, qint64 signDorId,
                                                                       const QByteArray& data,
                                                                       Success<QJsonValue> success, Failure failure)
{
    // Tested before any request is built. The return is essential, as the upload would otherwise
    // start after the failure had been reported.
    if (data.isEmpty()) {
        ServiceCall::failNow(failure, -1, DormitoryTexts::kNoImage);
        return;
    }
    // The photo is handed over as a list with one entry, and failure is again copied for both the
    // reply parser and the upload.
    ServiceCall::upload(DormitoryPaths::kUpload, {{K("userId"), userId}, {K("signDorId"), signDorId}}, {data},
                        replyValue(std::move(success), failure), failure);
}
