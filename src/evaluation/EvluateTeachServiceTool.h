#pragma once
// The one client of the teaching-evaluation services (evaluateCurService, evaluateHisService,
// resEvaTagService): class methods only, one line per server call. Values go on the wire as
// given (ids, pages and the level as numbers; tag texts and keywords as texts). A reply that
// does not map fails with the mapper's own code and description; the request core's failures
// pass through unchanged; 401/403 end the session in the core and call neither callback.
#include "evaluation/EvaluationModels.h"
#include "foundation/net/ServiceCall.h"

namespace EvaluatePaths {
inline const QString kCurList = kServicePathPrefix + QStringLiteral("evaluateCurService/getEvaluateListForStd");
inline const QString kHisList = kServicePathPrefix + QStringLiteral("evaluateHisService/getEvaluateListForStd");
inline const QString kCurSum = kServicePathPrefix + QStringLiteral("evaluateCurService/getCourseEvaluateSum");
inline const QString kHisSum = kServicePathPrefix + QStringLiteral("evaluateHisService/getCourseEvaluateSum");
inline const QString kCurDetail = kServicePathPrefix + QStringLiteral("evaluateCurService/getCourseEvaluateDetail");
inline const QString kHisDetail = kServicePathPrefix + QStringLiteral("evaluateHisService/getCourseEvaluateDetail");
inline const QString kSave = kServicePathPrefix + QStringLiteral("evaluateCurService/saveEvaluate");
inline const QString kTchToday = kServicePathPrefix + QStringLiteral("evaluateCurService/getCourseEvaluateSumForTch");
inline const QString kTchHistory = kServicePathPrefix + QStringLiteral("evaluateHisService/getEvaluateListForTch");
inline const QString kTchCourse = kServicePathPrefix + QStringLiteral("evaluateHisService/getCourseEvaluateSumForTch");
inline const QString kRank = kServicePathPrefix + QStringLiteral("evaluateHisService/getEvaRank");
inline const QString kSearch = kServicePathPrefix + QStringLiteral("evaluateHisService/getEvaTchListByKeywords");
inline const QString kSchCourses = kServicePathPrefix + QStringLiteral("evaluateHisService/getEvaluateListForSch");
inline const QString kStdDetailPage = kServicePathPrefix + QStringLiteral("evaluateHisService/getStdEvaluateDetail");
inline const QString kTags = kServicePathPrefix + QStringLiteral("resEvaTagService/getEvaTagList");
} // namespace EvaluatePaths

class EvluateTeachServiceTool {
public:
    template <class T> using Success = ServiceCall::Success<T>;
    using Done = ServiceCall::Done;
    using Failure = ServiceCall::Failure;

    EvluateTeachServiceTool() = delete;

    // The student's lessons of today.
    static void stdGetEvaluateListForStdWithStdId(qint64 stdId, Success<EvaluateList> success, Failure failure);
    // One page of the student's lessons of a term, read under "evaluatePage".
    static void stdGetEvaluateListForStdWithStdId(qint64 stdId, qint64 termId, qint64 pageNo, qint64 pageSize,
                                                  Success<EvaluatePageHisList> success, Failure failure);
    static void stdGetCourseEvaluateSumWithTchPlanId(qint64 tchPlanId, Success<EvaluateSumList> success,
                                                     Failure failure);
    static void stdGetHisCourseEvaluateSumWithTchPlanId(qint64 tchPlanId, Success<EvaluateSumList> success,
                                                        Failure failure);
    static void stdGetCourseEvaluateDetailWithTchPlanId(qint64 tchPlanId, Success<EvaluateDetailList> success,
                                                        Failure failure);
    static void stdGetHisCourseEvaluateDetailWithTchPlanId(qint64 tchPlanId, Success<EvaluateDetailList> success,
                                                           Failure failure);
    // Succeeds on code 200 whatever the data holds.
    static void saveEvaluateFromServiceWithStdPlanId(qint64 stdPlanId, qint64 evaluateLevel,
                                                     const QString& evaluateTagIds, const QString& evaluateTagNames,
                                                     Done success, Failure failure);
    // A teacher's lessons of today.
    static void tchGetCourseEvaluateSumForTchWithStaffId(qint64 staffId, Success<TchEvaluateTodayList> success,
                                                         Failure failure);
    // A teacher's courses of a term.
    static void tchGetHisEvaluateListForTchWithStaffId(qint64 staffId, qint64 termId,
                                                       Success<TchEvaluateHistoryList> success, Failure failure);
    // The lessons of one course of a teacher in a term.
    static void tchGetCourseEvaluateSumForTchWithStaffId(qint64 staffId, qint64 termId, qint64 courseId,
                                                         Success<TchEvaluateTodayList> success, Failure failure);
    // The term's ten best and worst lessons, read under "evaRank".
    static void leaderGetEvaRankFromServiceWith(qint64 userId, Success<LeaderEvaRankList> success, Failure failure);
    static void leaderGetEvaTchListByKeywordsWithKeywords(const QString& keywords, qint64 termId, qint64 userId,
                                                          Success<TchKeyWordSearchList> success, Failure failure);
    static void getEvaluateListForSchFromServiceWithStaffId(qint64 staffId, qint64 termId,
                                                            Success<LeaderEvaluateCourseList> success,
                                                            Failure failure);
    // One page of the evaluations of a course of a teacher, read under "evaluateDetail".
    static void getStdEvaluateDetailFromServiceWithStaffId(qint64 staffId, qint64 termId, qint64 courseId,
                                                           qint64 pageNo, qint64 pageSize,
                                                           Success<LeaderCheckStdEvaluateList> success,
                                                           Failure failure);
    static void getStdEvaluateEvaTagListWithSchoolId(qint64 schoolId, Success<StdEvaTagListDTO> success,
                                                     Failure failure);
};
