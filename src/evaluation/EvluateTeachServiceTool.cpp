/*
 * Maps each evaluation request to a path, a set of named parameters and a reply type, then hands
 * it to ServiceCall. Requests that return data go through one of two helpers: whole maps the reply
 * without a key, keyed maps the part found under a given key. Saving has no reply model and calls
 * ServiceCall::postDone directly. The class holds no state, and the callbacks are moved along to
 * ServiceCall, which reports the outcome through them. Parameter names and keys are part of the
 * agreement with the server, so renaming one here changes the request.
 */
#include "evaluation/EvluateTeachServiceTool.h"

namespace {
// Builds the JSON names from Latin-1 literals; keep keys within that character set.
QString K(const char* key) { return QString::fromLatin1(key); }

// M is named at the call and decides which model the reply is mapped to; it must be the type the
// success callback takes.
template <class M>
void whole(const QString& path, const QJsonObject& params, ServiceCall::Success<M> success,
           ServiceCall::Failure failure)
{
    ServiceCall::postMapped<M>(path, params, ServiceCall::kMapperMessage, std::move(success), std::move(failure));
}

// Like whole, but the model is read from the value under `key`, for replies that wrap their
// content in a named field.
template <class M>
void keyed(const QString& path, const QJsonObject& params, const char* key, ServiceCall::Success<M> success,
           ServiceCall::Failure failure)
{
    ServiceCall::postMappedUnderKey<M>(path, params, K(key), ServiceCall::kMapperMessage, std::move(success),
                                       std::move(failure));
}
} // namespace

using Tool = EvluateTeachServiceTool;

void Tool::stdGetEvaluateListForStdWithStdId(qint64 stdId, Success<EvaluateList> success, Failure failure)
{
    // Sends the student id alone, without a term or page; the overload below asks the history
    // service for one page of a term.
    whole<EvaluateList>(EvaluatePaths::kCurList, {{K("stdId"), stdId}}, std::move(success), std::move(failure));
}

void Tool::stdGetEvaluateListForStdWithStdId(qint64 stdId, qint64 termId, qint64 pageNo, qint64 pageSize,
                                             Success<EvaluatePageHisList> success, Failure failure)
{
    // The page number and size are passed on unchecked and unadjusted, so the caller keeps the
    // count of pages.
    keyed<EvaluatePageHisList>(EvaluatePaths::kHisList,
                               {{K("pageNo"), pageNo}, {K("pageSize"), pageSize}, {K("stdId"), stdId},
                                {K("termId"), termId}},
                               "evaluatePage", std::move(success), std::move(failure));
}

void Tool::stdGetCourseEvaluateSumWithTchPlanId(qint64 tchPlanId, Success<EvaluateSumList> success, Failure failure)
{
    // Current and history sums take the same parameter and give the same model; only the path
    // differs, so the caller must choose the method that fits the lesson.
    whole<EvaluateSumList>(EvaluatePaths::kCurSum, {{K("tchPlanId"), tchPlanId}}, std::move(success),
                           std::move(failure));
}

void Tool::stdGetHisCourseEvaluateSumWithTchPlanId(qint64 tchPlanId, Success<EvaluateSumList> success,
                                                   Failure failure)
{
    // The history counterpart of the call above, with the same parameter and model.
    whole<EvaluateSumList>(EvaluatePaths::kHisSum, {{K("tchPlanId"), tchPlanId}}, std::move(success),
                           std::move(failure));
}

void Tool::stdGetCourseEvaluateDetailWithTchPlanId(qint64 tchPlanId, Success<EvaluateDetailList> success,
                                                   Failure failure)
{
    // Gives the single evaluations of a lesson, the rows that EvaluationRules::spreadOf can
    // summarise.
    whole<EvaluateDetailList>(EvaluatePaths::kCurDetail, {{K("tchPlanId"), tchPlanId}}, std::move(success),
                              std::move(failure));
}

void Tool::stdGetHisCourseEvaluateDetailWithTchPlanId(qint64 tchPlanId, Success<EvaluateDetailList> success,
                                                      Failure failure)
{
    // Shares its model with the current-lesson call, so one screen can handle both replies alike.
    whole<EvaluateDetailList>(EvaluatePaths::kHisDetail, {{K("tchPlanId"), tchPlanId}}, std::move(success),
                              std::move(failure));
}

void Tool::saveEvaluateFromServiceWithStdPlanId(qint64 stdPlanId, qint64 evaluateLevel, const QString& evaluateTagIds,
                                                const QString& evaluateTagNames, Done success, Failure failure)
{
    // The tag ids and names are two separate texts matched by position, so pass both from one
    // EvaluationRules::joinTags result. Nothing is checked here; EvaluationRules::checkForm covers
    // the star, the tags and the plan beforehand.
    ServiceCall::postDone(EvaluatePaths::kSave,
                          {{K("stdPlanId"), stdPlanId},
                           {K("evaluateLevel"), evaluateLevel},
                           {K("evaluateTagIds"), evaluateTagIds},
                           {K("evaluateTagNames"), evaluateTagNames}},
                          std::move(success), std::move(failure));
}

void Tool::tchGetCourseEvaluateSumForTchWithStaffId(qint64 staffId, Success<TchEvaluateTodayList> success,
                                                    Failure failure)
{
    // This overload uses the current service and needs only the teacher; the one with term and
    // course uses the history service but gives the same model.
    whole<TchEvaluateTodayList>(EvaluatePaths::kTchToday, {{K("staffId"), staffId}}, std::move(success),
                                std::move(failure));
}

void Tool::tchGetHisEvaluateListForTchWithStaffId(qint64 staffId, qint64 termId,
                                                  Success<TchEvaluateHistoryList> success, Failure failure)
{
    // Gives courses, not lessons; a course id together with the same teacher and term then leads
    // to the lessons through the three-id overload.
    whole<TchEvaluateHistoryList>(EvaluatePaths::kTchHistory, {{K("staffId"), staffId}, {K("termId"), termId}},
                                  std::move(success), std::move(failure));
}

void Tool::tchGetCourseEvaluateSumForTchWithStaffId(qint64 staffId, qint64 termId, qint64 courseId,
                                                    Success<TchEvaluateTodayList> success, Failure failure)
{
    // The three ids share the type qint64, so the compiler cannot notice a swapped pair; keep the
    // order teacher, term, course.
    whole<TchEvaluateTodayList>(EvaluatePaths::kTchCourse,
                                {{K("staffId"), staffId}, {K("termId"), termId}, {K("courseId"), courseId}},
                                std::move(success), std::move(failure));
}

void Tool::leaderGetEvaRankFromServiceWith(qint64 userId, Success<LeaderEvaRankList> success, Failure failure)
{
    // The ranking sits under "evaRank" in the reply, hence keyed. The user id is sent here, not
    // the staff id that the teacher calls use.
    keyed<LeaderEvaRankList>(EvaluatePaths::kRank, {{K("userId"), userId}}, "evaRank", std::move(success),
                             std::move(failure));
}

void Tool::leaderGetEvaTchListByKeywordsWithKeywords(const QString& keywords, qint64 termId, qint64 userId,
                                                     Success<TchKeyWordSearchList> success, Failure failure)
{
    // Sent as typed: the server judges the text (an empty one too).
    whole<TchKeyWordSearchList>(EvaluatePaths::kSearch,
                                {{K("userId"), userId}, {K("keywords"), keywords.isNull() ? K("") : keywords},
                                 {K("termId"), termId}},
                                std::move(success), std::move(failure));
}

void Tool::getEvaluateListForSchFromServiceWithStaffId(qint64 staffId, qint64 termId,
                                                       Success<LeaderEvaluateCourseList> success, Failure failure)
{
    // Here staffId and termId are both sent, as in the teacher's history call, but the path and
    // the reply model are different.
    whole<LeaderEvaluateCourseList>(EvaluatePaths::kSchCourses, {{K("termId"), termId}, {K("staffId"), staffId}},
                                    std::move(success), std::move(failure));
}

void Tool::getStdEvaluateDetailFromServiceWithStaffId(qint64 staffId, qint64 termId, qint64 courseId, qint64 pageNo,
                                                      qint64 pageSize, Success<LeaderCheckStdEvaluateList> success,
                                                      Failure failure)
{
    // Paged like the student's history: the list is under its own key, and the caller asks for
    // each further page with a new pageNo.
    keyed<LeaderCheckStdEvaluateList>(EvaluatePaths::kStdDetailPage,
                                      {{K("termId"), termId},
                                       {K("staffId"), staffId},
                                       {K("courseId"), courseId},
                                       {K("pageNo"), pageNo},
                                       {K("pageSize"), pageSize}},
                                      "evaluateDetail", std::move(success), std::move(failure));
}

void Tool::getStdEvaluateEvaTagListWithSchoolId(qint64 schoolId, Success<StdEvaTagListDTO> success, Failure failure)
{
    // Tags belong to a school, so the id comes from the school and not from the student or the
    // lesson. The reply may hold tags without an id or name; EvaluationRules::isUsableTag sorts
    // these out.
    whole<StdEvaTagListDTO>(EvaluatePaths::kTags, {{K("schoolId"), schoolId}}, std::move(success),
                            std::move(failure));
}
