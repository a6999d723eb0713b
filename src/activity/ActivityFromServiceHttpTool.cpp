/*
 * Turns each activity operation into one ServiceCall request and routes the reply to the caller's
 * callbacks. The helpers stand for the reply shapes: keyed maps a model found under a named key,
 * whole maps the entire data, and parseValue yields raw JSON for the two calls whose replies are
 * not mapped. Calls that only need an acknowledgement go straight to postDone. No state is shared
 * between calls, so they can be made in any order.
 */
#include "activity/ActivityFromServiceHttpTool.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace {
using Tool = ActivityFromServiceHttpTool;

// The keys used here are plain ASCII, so decoding them as Latin-1 leaves them unchanged.
QString K(const char* key) { return QString::fromLatin1(key); }

// The caller names the key under which the id travels, which lets student and staff pages share
// this. pageParams("stdId", 5, 2, 1, 10) gives pageNo 1, pageSize 10, stdId 5 and termId 2.
QJsonObject pageParams(const char* who, qint64 id, qint64 termId, qint64 pageNo, qint64 pageSize)
{
    return {{K("pageNo"), pageNo}, {K("pageSize"), pageSize}, {K(who), id}, {K("termId"), termId}};
}

// M selects the model that the object under key is mapped to. The callbacks are taken by value and
// moved on, so the caller's functions are not copied again on the way to the request.
template <class M>
void keyed(const QString& path, const QJsonObject& params, const char* key, Tool::Success<M> success,
           Tool::Failure failure)
{
    ServiceCall::postMappedUnderKey<M>(path, params, K(key), ServiceCall::kMapperMessage, std::move(success),
                                       std::move(failure));
}

// Counterpart of keyed for replies whose data is itself the model, with no enclosing key to look
// up.
template <class M>
void whole(const QString& path, const QJsonObject& params, Tool::Success<M> success, Tool::Failure failure)
{
    ServiceCall::postMapped<M>(path, params, ServiceCall::kMapperMessage, std::move(success), std::move(failure));
}

// The data as one JSON value of any kind; an error (code and nothing) when it is not JSON.
QJsonValue parseValue(const QString& data, QJsonParseError* pe)
{
    // Wrapped in a list, so that a bare value parses as well as an object or a list.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + data.toUtf8() + "]", pe);
    // This test has to come first: a failed parse leaves a document with an empty array, and the
    // size check below would then replace the parser's own error code with IllegalValue.
    if (pe->error != QJsonParseError::NoError) return QJsonValue(QJsonValue::Undefined);
    // The wrapping makes some bad data parse without error, so the count is checked by hand. Data
    // 5 becomes [5] and passes with one element; no data becomes [] with none, and 1,2 becomes
    // [1,2] with two, and both are rejected here.
    if (doc.array().size() != 1) {
        pe->error = QJsonParseError::IllegalValue;   // empty data, or more than one value
        return QJsonValue(QJsonValue::Undefined);
    }
    return doc.array().first();
}
} // namespace

// The five page calls differ only in path, id key and reply key. They keep one signature so that
// the activity list can hold whichever it needs in a single function pointer type; changing one of
// them breaks that.
void Tool::getActivityForStdAllWithStdId(qint64 stdId, qint64 termId, qint64 pageNo, qint64 pageSize,
                                         Success<SchActivityAllPageList> success, Failure failure)
{
    keyed<SchActivityAllPageList>(ActivityPaths::kStdAll, pageParams("stdId", stdId, termId, pageNo, pageSize),
                                  "stdActivityAllPage", std::move(success), std::move(failure));
}

void Tool::getActivityForStdMyWithStdId(qint64 stdId, qint64 termId, qint64 pageNo, qint64 pageSize,
                                        Success<SchActivityAllPageList> success, Failure failure)
{
    keyed<SchActivityAllPageList>(ActivityPaths::kStdSelf, pageParams("stdId", stdId, termId, pageNo, pageSize),
                                  "stdActivitySelfPage", std::move(success), std::move(failure));
}

void Tool::getActivityForStdHistoryWithStdId(qint64 stdId, qint64 termId, qint64 pageNo, qint64 pageSize,
                                             Success<SchActivityAllPageList> success, Failure failure)
{
    // The history comes under the same key as the student's own activities.
    keyed<SchActivityAllPageList>(ActivityPaths::kStdHistory, pageParams("stdId", stdId, termId, pageNo, pageSize),
                                  "stdActivitySelfPage", std::move(success), std::move(failure));
}

void Tool::getActivityForSchoolAllWithUserId(qint64 userId, qint64 termId, qint64 pageNo, qint64 pageSize,
                                             Success<SchActivityAllPageList> success, Failure failure)
{
    // Staff pages identify the asker by "userId" where the student pages send "stdId"; the two ids
    // are not interchangeable.
    keyed<SchActivityAllPageList>(ActivityPaths::kSchAll, pageParams("userId", userId, termId, pageNo, pageSize),
                                  "schActivityAllPage", std::move(success), std::move(failure));
}

void Tool::getActivityForSchoolMyWithUserId(qint64 userId, qint64 termId, qint64 pageNo, qint64 pageSize,
                                            Success<SchActivityAllPageList> success, Failure failure)
{
    keyed<SchActivityAllPageList>(ActivityPaths::kSchSelf, pageParams("userId", userId, termId, pageNo, pageSize),
                                  "schActivitySelfPage", std::move(success), std::move(failure));
}

void Tool::getActivityDetailStdWithStdId(qint64 stdId, qint64 activityId, Success<ActivityDetail> success,
                                         Failure failure)
{
    // The student's detail is asked for with the student id as well, while the school variant
    // below sends the activity id alone. Both replies are mapped from the same key to the same
    // model.
    keyed<ActivityDetail>(ActivityPaths::kDetailStd, {{K("stdId"), stdId}, {K("activityId"), activityId}},
                          "activityDetail", std::move(success), std::move(failure));
}

void Tool::getActivityDetailSchoolWithActivityId(qint64 activityId, Success<ActivityDetail> success, Failure failure)
{
    keyed<ActivityDetail>(ActivityPaths::kDetailSch, {{K("activityId"), activityId}}, "activityDetail",
                          std::move(success), std::move(failure));
}

void Tool::cancelActivityWithStdId(qint64 userId, qint64 activityId, const QString& reason, Done success,
                                   Failure failure)
{
    ServiceCall::postDone(ActivityPaths::kCancel,
                          {{K("activityId"), activityId}, {K("userId"), userId}, {K("reason"), reason}},
                          std::move(success), std::move(failure));
}

void Tool::stdEnrollActWithActRoleId(qint64 actRoleId, qint64 stdId, const QString& stdResume, Done success,
                                     Failure failure)
{
    // Enrolling names a role within an activity, whereas leaving, in stdExitActWithStdId, names
    // the activity itself. Passing one id for the other would still compile, as both are qint64.
    ServiceCall::postDone(ActivityPaths::kEnroll,
                          {{K("actRoleId"), actRoleId}, {K("stdId"), stdId}, {K("stdResume"), stdResume}},
                          std::move(success), std::move(failure));
}

void Tool::stdExitActWithStdId(qint64 stdId, qint64 activityId, Done success, Failure failure)
{
    ServiceCall::postDone(ActivityPaths::kExit, {{K("activityId"), activityId}, {K("stdId"), stdId}},
                          std::move(success), std::move(failure));
}

void Tool::getActivityRoleStdListWithActRoleId(qint64 actRoleId, Success<RoleList> success, Failure failure)
{
    whole<RoleList>(ActivityPaths::kRoleStdList, {{K("actRoleId"), actRoleId}}, std::move(success),
                    std::move(failure));
}

void Tool::getRandomQuestionWithStdId(qint64 stdId, qint64 actRoleId, qint64 signType,
                                      Success<StdQuestionTopic> success, Failure failure)
{
    // The role, student and sign type sent here are the same three values that
    // answerQuestionWithStdId sends back with the answers.
    whole<StdQuestionTopic>(ActivityPaths::kRandomQuestion,
                            {{K("actRoleId"), actRoleId}, {K("stdId"), stdId}, {K("signType"), signType}},
                            std::move(success), std::move(failure));
}

void Tool::answerQuestionWithStdId(qint64 stdId, qint64 actRoleId, qint64 signType, const QJsonArray& answerList,
                                   Success<QJsonValue> success, Failure failure)
{
    ServiceCall::post(ActivityPaths::kAnswerQuestion,
                      {{K("actRoleId"), actRoleId}, {K("stdId"), stdId}, {K("signType"), signType},
                       {K("answerList"), answerList}},
                      true,
                      [success = std::move(success)](const QString& data) {
                          // Whatever the data holds: the answer screen reads the verdict itself.
                          QJsonParseError pe;
                          // The parse error is deliberately not consulted. Text that is not JSON
                          // still reaches success, as an undefined value, so a receiver has to
                          // allow for that before reading fields.
                          const QJsonValue value = parseValue(data, &pe);
                          if (success) success(value);
                      },
                      failure);
}

void Tool::stdActivitySignUploadUserId(qint64 userId, qint64 stdId, qint64 actRoleId, qint64 signType,
                                       const QByteArray& data, Success<QJsonValue> success, Failure failure)
{
    // Checked before any request is made, so the caller hears of a missing photo through the same
    // failure callback as a server error.
    if (data.isEmpty()) {
        ServiceCall::failNow(failure, -1, ActivityTexts::kNoImage);
        return;
    }
    // The failure callback is needed twice, by the reply handler for a malformed reply and by the
    // request for its own errors, so it is copied into the handler and not moved.
    ServiceCall::upload(ActivityPaths::kSignUpload,
                        {{K("userId"), userId}, {K("stdId"), stdId}, {K("actRoleId"), actRoleId},
                         {K("signType"), signType}},
                        {data},
                        [success = std::move(success), failure](const QString& reply) {
                            QJsonParseError pe;
                            const QJsonValue value = parseValue(reply, &pe);
                            // Unlike answerQuestionWithStdId, a malformed reply is a failure here,
                            // and success is not called as well. An empty reply counts as
                            // malformed, with the IllegalValue code set by parseValue.
                            if (pe.error != QJsonParseError::NoError) {
                                if (failure) failure(qint64(pe.error), ActivityTexts::kUploadFormatError);
                                return;
                            }
                            // Only the format has been judged: a reply of false is valid JSON and
                            // arrives here as a success, so the receiver must read the verdict
                            // itself.
                            if (success) success(value);
                        },
                        failure);
}
