/*
 * Sends the sign-in requests and hands each reply to the caller's callbacks. A method builds its
 * parameter object, picks a path and then takes one of a few routes: `postWhole` maps the entire
 * reply to a model, `postUnderKey` maps the part under one key, and `signReplyValue` parses the
 * reply to plain JSON for callers that want it raw or pick it apart themselves. Photos go through
 * `signUpload`, which uses that last route after checking for data. Nothing is kept between calls
 * but constant key names, so the methods depend on no order among themselves.
 */
#include "sign/SignInSearchByStudnetHttpTool.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

using ServiceCall::mapped;
using ServiceCall::mappedUnderKey;

namespace {

using Tool = SignInSearchByStudnetHttpTool;

// The reply data as one JSON value of any kind (object, array, text, number, true, false or
// null); nothing when the data is empty or not JSON.
std::optional<QJsonValue> parseSignReplyValue(const QString& data, ModelError* err)
{
    // `err` is written on the failing paths only and must not be null. Blank text has to be caught
    // here, because wrapped in brackets it would parse as a valid empty list and be reported as
    // bad JSON instead of missing data.
    if (data.trimmed().isEmpty()) {
        err->code = ModelErrorCode::NilInput;
        err->message = QStringLiteral("no data");
        return std::nullopt;
    }
    QJsonParseError pe;
    // Wrapped in a list, so that a bare value parses as well as an object or a list.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + data.toUtf8() + "]", &pe);
    // The size test catches text that becomes valid only through the added brackets: `1,2` turns
    // into `[1,2]`, which parses without error but holds two values, so it is refused. `5` turns
    // into `[5]` and passes, and `[]` turns into `[[]]` and passes as one empty list.
    if (pe.error != QJsonParseError::NoError || doc.array().size() != 1) {
        err->code = ModelErrorCode::InvalidJson;
        err->message = QStringLiteral("not JSON");
        return std::nullopt;
    }
    // Takes the wrapping list off again; the value is returned by value, so it outlives `doc`.
    return doc.array().first();
}

// Hands over the parsed reply (or what `pick` takes of it) unmapped; only data that is empty
// or not JSON fails.
HttpSuccess signReplyValue(Tool::Success<QJsonValue> success, Tool::Failure failure,
                           std::function<QJsonValue(const QJsonValue&)> pick = {})
{
    // The callbacks are captured by value because the reply arrives after the calling method has
    // returned. `failure` is copied, not moved, since the callers also give it to the request
    // itself: this copy reports unreadable data, the other one a failed request.
    return [success = std::move(success), failure, pick = std::move(pick)](const QString& data) {
        ModelError err;
        const std::optional<QJsonValue> value = parseSignReplyValue(data, &err);
        // This tests whether parsing gave a value, not what the value is: a reply of `null` or
        // `false` is still a successful read and goes on to `success`.
        if (!value) {
            if (failure) failure(ServiceCall::errorCode(err), SignInTexts::kFormatError);
            return;
        }
        // With no `pick` the parsed value is passed on whole. `pick` has no way to report an
        // error, so a reply of an unexpected shape still ends in `success`, with whatever `pick`
        // makes of it.
        if (success) success(pick ? pick(*value) : *value);
    };
}

// Shared by both photo uploads. The photo travels as a list of one part beside the parameters in
// `dict`, and the reply comes back as unmapped JSON.
void signUpload(const QString& path, const QJsonObject& dict, const QByteArray& data, Tool::Success<QJsonValue> success,
                Tool::Failure failure)
{
    // Checked before the request is built, so an empty photo costs no upload and the user gets the
    // text about choosing a picture rather than a server error.
    if (data.isEmpty()) {
        ServiceCall::failNow(failure, -1, SignInTexts::kNoImage);
        return;
    }
    ServiceCall::upload(path, dict, {data}, signReplyValue(std::move(success), failure), failure);
}

// For replies whose top level is the model itself. Callers name `M` explicitly, and it decides how
// the reply is read; a new operation needs only its path, its parameters and its model.
template <class M>
void postWhole(const QString& path, const QJsonObject& dict, Tool::Success<M> success, Tool::Failure failure)
{
    ServiceCall::postMapped<M>(path, dict, SignInTexts::kFormatError, std::move(success), std::move(failure));
}

// As `postWhole`, but for replies that wrap the model: with `key` "termInfo", what stands under
// that name is mapped to `M`, not the object around it.
template <class M>
void postUnderKey(const QString& path, const QJsonObject& dict, const QString& key, Tool::Success<M> success,
                  Tool::Failure failure)
{
    ServiceCall::postMappedUnderKey<M>(path, dict, key, SignInTexts::kFormatError, std::move(success),
                                       std::move(failure));
}

// Parameter names used by more than one call are spelled once here; a name that serves a single
// call, such as "paraCd" or "updList", is written where it is used. They must match the server's
// spelling exactly.
const QString kUserId = QStringLiteral("userId");
const QString kSchoolId = QStringLiteral("schoolId");
const QString kStdId = QStringLiteral("stdId");
const QString kTermId = QStringLiteral("termId");
const QString kCourseId = QStringLiteral("courseId");
const QString kTchId = QStringLiteral("tchId");
const QString kStdPlanId = QStringLiteral("stdPlanId");
const QString kSignType = QStringLiteral("signType");
const QString kSignStatus = QStringLiteral("signStatus");
const QString kClassRangeId = QStringLiteral("classRangeId");
const QString kDayNumId = QStringLiteral("dayNumId");
const QString kClassId = QStringLiteral("classId");

// Ids go as JSON numbers.
QJsonValue num(qint64 v) { return QJsonValue(v); }

} // namespace

void Tool::getSysUserMenuAppWithuserId(qint64 userId, Success<SysUserMenuDetail> success, Failure failure)
{
    postUnderKey<SysUserMenuDetail>(SignInPaths::kSysUserMenuApp, {{kUserId, num(userId)}},
                                    QStringLiteral("appMenu"), std::move(success), std::move(failure));
}

void Tool::getUserSysParaRadiusValueWithParaCd(const QString& paraCd, qint64 schoolId, Success<SignRadiusDTO> success,
                                               Failure failure)
{
    // `paraCd` goes in as text while the school id goes through `num`; the two kinds must not be
    // swapped.
    postUnderKey<SignRadiusDTO>(SignInPaths::kSysPara, {{QStringLiteral("paraCd"), paraCd}, {kSchoolId, num(schoolId)}},
                                QStringLiteral("sysPara"), std::move(success), std::move(failure));
}

void Tool::getLunBoFromServerWithSuccess(Success<LunBoImgvList> success, Failure failure)
{
    postWhole<LunBoImgvList>(SignInPaths::kBannerList, QJsonObject{}, std::move(success), std::move(failure));
}

void Tool::getSchoolCurrentTermFromServerWithSchoolId(qint64 schoolId, Success<CurTerm> success, Failure failure)
{
    postUnderKey<CurTerm>(SignInPaths::kTermCurrent, {{kSchoolId, num(schoolId)}}, QStringLiteral("termInfo"),
                          std::move(success), std::move(failure));
}

void Tool::getSchoolAdressInfomationFromServerWithSchoolId(qint64 schoolId, Success<QList<Location>> success,
                                                           Failure failure)
{
    // Places are picked out by hand instead of through `postUnderKey`, so that one bad element
    // costs only itself and not the whole list.
    auto onValue = [success = std::move(success)](const QJsonValue& reply) {
        QList<Location> places;
        // Each step falls back to an empty value when the reply is no object, the key is missing
        // or its value is no list. The loop then runs zero times and `success` gets an empty list,
        // not a failure.
        for (const QJsonValue& element : reply.toObject().value(QStringLiteral("addressList")).toArray()) {
            // For an element such as `7`, `toObject()` gives an empty object, which might still
            // map to a blank place. The `isObject()` test drops such an element whatever the
            // mapper makes of it.
            if (std::optional<Location> place = Location::fromJsonObject(element.toObject()); place && element.isObject()) {
                places.append(*place);
            }
        }
        if (success) success(places);
    };
    ServiceCall::post(SignInPaths::kAddress, {{kSchoolId, num(schoolId)}}, true,
                      signReplyValue(std::move(onValue), failure), failure);
}

void Tool::getSchoolTreeWithSchoolId(qint64 schoolId, qint64 userId, Success<SchoolBO> success, Failure failure)
{
    postUnderKey<SchoolBO>(SignInPaths::kSchoolTree, {{kSchoolId, num(schoolId)}, {kUserId, num(userId)}},
                           QStringLiteral("schoolTree"), std::move(success), std::move(failure));
}

void Tool::getStdWholeInfoWithStdId(qint64 stdId, Success<std::optional<StdInfoDetail>> success, Failure failure)
{
    // The record lies two levels down, "stdWholeInfo" and then "stdInfo". A missing outer object
    // reads as an empty one, so the inner lookup simply finds nothing and the caller gets an empty
    // optional through `success`; `failure` is left for unreadable data and failed requests.
    auto onValue = [success = std::move(success)](const QJsonValue& reply) {
        const QJsonValue info =
            reply.toObject().value(QStringLiteral("stdWholeInfo")).toObject().value(QStringLiteral("stdInfo"));
        std::optional<StdInfoDetail> record;
        // Without this test a missing record would reach the mapper as an empty object and could
        // come back as a blank student instead of none.
        if (info.isObject()) {
            record = StdInfoDetail::fromJsonObject(info.toObject());
        }
        if (success) success(record);
    };
    ServiceCall::post(SignInPaths::kStdWholeInfo, {{kStdId, num(stdId)}}, true,
                      signReplyValue(std::move(onValue), failure), failure);
}

void Tool::studentTodayClassSigngetStdSignDetailWithstdId(qint64 stdId, Success<StdCourseTodayCheckDTO> success,
                                                          Failure failure)
{
    postWhole<StdCourseTodayCheckDTO>(SignInPaths::kStdSignDetail, {{kStdId, num(stdId)}}, std::move(success),
                                      std::move(failure));
}

void Tool::studentGetStdSignDetailBeforeWithStdId(qint64 stdId, Success<QJsonValue> success, Failure failure)
{
    ServiceCall::post(SignInPaths::kStdSignDetailBefore, {{kStdId, num(stdId)}}, true,
                      signReplyValue(std::move(success), failure,
                                     [](const QJsonValue& reply) {
                                         // When the key is missing this gives an undefined
                                         // `QJsonValue`, which is not the same as JSON null, so
                                         // `isNull()` is false for it. Callers should test for the
                                         // list they expect with `isArray()`.
                                         return reply.toObject().value(QStringLiteral("stdSignDetailBeforeList"));
                                     }),
                      failure);
}

void Tool::studentHisClassSignGetStdCourseSumWithStdId(qint64 stdId, qint64 termId, Success<StdTeamCourseList> success,
                                                       Failure failure)
{
    postWhole<StdTeamCourseList>(SignInPaths::kStdCourseSum, {{kStdId, num(stdId)}, {kTermId, num(termId)}},
                                 std::move(success), std::move(failure));
}

void Tool::studentHisClassSignGetStdCourseDetailWithStdId(qint64 stdId, qint64 termId, qint64 courseId,
                                                          Success<StdTeamCourseAllTimesList> success, Failure failure)
{
    postWhole<StdTeamCourseAllTimesList>(SignInPaths::kStdCourseDetail,
                                         {{kStdId, num(stdId)}, {kTermId, num(termId)}, {kCourseId, num(courseId)}},
                                         std::move(success), std::move(failure));
}

void Tool::studentTodaySignGetRandomQuestionWithStdPlanId(qint64 stdPlanId, qint64 signType,
                                                          Success<StdQuestionTopic> success, Failure failure)
{
    postWhole<StdQuestionTopic>(SignInPaths::kRandomQuestion, {{kStdPlanId, num(stdPlanId)}, {kSignType, num(signType)}},
                                std::move(success), std::move(failure));
}

void Tool::studentTodaySignServerWithStdPlanId(qint64 stdPlanId, qint64 signType, const QJsonArray& answerList,
                                               Success<StdSignSendAnswerResult> success, Failure failure)
{
    // `answerList` is sent just as the caller built it, with no check of its entries or its
    // length. Of the reply only "answerResult" is mapped.
    postUnderKey<StdSignSendAnswerResult>(
        SignInPaths::kAnswerQuestion,
        {{kStdPlanId, num(stdPlanId)}, {kSignType, num(signType)}, {QStringLiteral("answerList"), answerList}},
        QStringLiteral("answerResult"), std::move(success), std::move(failure));
}

void Tool::uploadStudentTodaySignServerTheTopicWithUserId(qint64 userId, qint64 stdPlanId, qint64 signType,
                                                          const QByteArray& data, Success<QJsonValue> success,
                                                          Failure failure)
{
    // The photo is tied to its lesson by `stdPlanId` and to the start or end of class by
    // `signType`; both travel as parameters next to the image.
    signUpload(SignInPaths::kStdCourseSignUpload,
               {{kUserId, num(userId)}, {kStdPlanId, num(stdPlanId)}, {kSignType, num(signType)}}, data,
               std::move(success), std::move(failure));
}

void Tool::studentTodaySignServerTheTopicWithUserId(qint64 userId, const QJsonArray& updList,
                                                    Success<QJsonValue> success, Failure failure)
{
    // One request carries all the changes in `updList`. The reply is passed on unmapped, so
    // `success` means that it could be read as JSON; whether the changes were accepted must be
    // looked up in the value.
    ServiceCall::post(SignInPaths::kUpdateSignStatusBatch,
                      {{kUserId, num(userId)}, {QStringLiteral("updList"), updList}}, true,
                      signReplyValue(std::move(success), failure), failure);
}

void Tool::uploadTestFacePPServerWithUserId(qint64 userId, const QByteArray& data, Success<QJsonValue> success,
                                            Failure failure)
{
    // Only the user id goes with the photo: a trial belongs to no lesson plan or sign type. Empty
    // data is refused in `signUpload` here too.
    signUpload(SignInPaths::kSignTestUpload, {{kUserId, num(userId)}}, data, std::move(success), std::move(failure));
}

void Tool::tchSearchTodaySignInFromServerWithStdTchId(qint64 tchId, Success<TchCourseSumList> success, Failure failure)
{
    postWhole<TchCourseSumList>(SignInPaths::kTchCourseSum, {{kTchId, num(tchId)}}, std::move(success),
                                std::move(failure));
}

void Tool::tchTodaySignGetTchCourseClassSumWithTchId(qint64 tchId, qint64 dayNumId,
                                                     Success<TchCourseClassSumList> success, Failure failure)
{
    postWhole<TchCourseClassSumList>(SignInPaths::kTchCourseClassSum, {{kTchId, num(tchId)}, {kDayNumId, num(dayNumId)}},
                                     std::move(success), std::move(failure));
}

void Tool::tchTodaySignGetStdSignDetailWithTchId(qint64 tchId, qint64 dayNumId, qint64 classId, qint64 signStatus,
                                                 Success<TchStdSignDetailList> success, Failure failure)
{
    // The class and the sign state both narrow the list on the server's side; nothing is filtered
    // here after the reply.
    postWhole<TchStdSignDetailList>(SignInPaths::kTchStdSignDetail,
                                    {{kTchId, num(tchId)},
                                     {kDayNumId, num(dayNumId)},
                                     {kClassId, num(classId)},
                                     {kSignStatus, num(signStatus)}},
                                    std::move(success), std::move(failure));
}

void Tool::tchHisSignGetTchCourseRangeSumWithTchId(qint64 tchId, qint64 termId, Success<TchCourseRangeList> success,
                                                   Failure failure)
{
    postWhole<TchCourseRangeList>(SignInPaths::kTchCourseRangeSum, {{kTchId, num(tchId)}, {kTermId, num(termId)}},
                                  std::move(success), std::move(failure));
}

void Tool::tchHisGetTchCourseRangeTermNumSumWithTchId(qint64 tchId, qint64 termId, qint64 courseId,
                                                      const QString& classRangeId,
                                                      Success<TchCourseRangeTermNumList> success, Failure failure)
{
    postWhole<TchCourseRangeTermNumList>(
        SignInPaths::kTchCourseRangeTermNumSum,
        {{kTchId, num(tchId)}, {kTermId, num(termId)}, {kCourseId, num(courseId)}, {kClassRangeId, classRangeId}},
        std::move(success), std::move(failure));
}

void Tool::tchHisSignGetSignDetailByTchCourseNumWithTchId(qint64 tchId, qint64 termId, qint64 courseId,
                                                          qint64 tchCourseNumId, const QString& classRangeId,
                                                          Success<TchSignDetailCourseList> success, Failure failure)
{
    postWhole<TchSignDetailCourseList>(SignInPaths::kSignDetailByTchCourseNum,
                                       {{kTchId, num(tchId)},
                                        {kTermId, num(termId)},
                                        {kCourseId, num(courseId)},
                                        {QStringLiteral("tchCourseNumId"), num(tchCourseNumId)},
                                        {kClassRangeId, classRangeId}},
                                       std::move(success), std::move(failure));
}

void Tool::tchHisSignGetTchCourseRangeClassSumWithTchId(qint64 tchId, qint64 termId, qint64 courseId,
                                                        const QString& classRangeId,
                                                        Success<TchCourseRangeClassList> success, Failure failure)
{
    postWhole<TchCourseRangeClassList>(
        SignInPaths::kTchCourseRangeClassSum,
        {{kTchId, num(tchId)}, {kTermId, num(termId)}, {kCourseId, num(courseId)}, {kClassRangeId, classRangeId}},
        std::move(success), std::move(failure));
}

void Tool::tchHisSignGetTchCourseRangeClassStdSumWithTchId(qint64 tchId, qint64 termId, qint64 courseId,
                                                           std::optional<qint64> classId, qint64 signStatus,
                                                           const QString& classRangeId,
                                                           Success<TchSignInSumByStdSearchList> success,
                                                           Failure failure)
{
    // Built as a named object, unlike in the neighbouring methods, because one of its entries is
    // conditional.
    QJsonObject dict{{kTchId, num(tchId)},
                     {kTermId, num(termId)},
                     {kCourseId, num(courseId)},
                     {kSignStatus, num(signStatus)},
                     {kClassRangeId, classRangeId}};
    // The test is whether an id was given, not whether it is nonzero: an id of 0 is sent as
    // `"classId": 0`, while an empty optional leaves the key out altogether instead of sending
    // null.
    if (classId) {
        dict.insert(kClassId, num(*classId));
    }
    postWhole<TchSignInSumByStdSearchList>(SignInPaths::kTchCourseRangeClassStdSum, dict, std::move(success),
                                           std::move(failure));
}

void Tool::tchHisSignGetSignDetailByStdIdWithTchId(qint64 tchId, qint64 termId, qint64 courseId, qint64 stdId,
                                                   qint64 signStatus, const QString& classRangeId,
                                                   Success<TchGetSignStdDetailList> success, Failure failure)
{
    // Takes the same term, course and range as the class list above, with `stdId` in place of the
    // class, to go from a student's sums to the single lessons.
    postWhole<TchGetSignStdDetailList>(SignInPaths::kSignDetailByStdId,
                                       {{kTchId, num(tchId)},
                                        {kTermId, num(termId)},
                                        {kCourseId, num(courseId)},
                                        {kStdId, num(stdId)},
                                        {kSignStatus, num(signStatus)},
                                        {kClassRangeId, classRangeId}},
                                       std::move(success), std::move(failure));
}
