#pragma once
// The leaders' course sign reports: today's counts ("rptCourseSignSchCurService") and a
// period's counts within a term ("rptCourseSignSchHisService"), one level of the school tree
// at a time, down to one student's lessons of one course.
//
//   SignInSearchByLeadServiceTool::leadHisSignGetMajorSumWithUserId(userId, termId, academyId, 9,
//       "2026-03-01", "2026-03-31", 2016,
//       [](const MajorSumList& list) { ... }, [](qint64, const QString& message) { ... });
//
// Every call sends exactly its keys: today's school sum {userId, schoolId}; the history
// academies {userId, termId, beginDate, endDate} and no sign state; the others their ids and
// `signStatus`, the history ones with `termId`, `beginDate` and `endDate`. A call that lacks a
// value (an id not set, an empty date) sends nothing, calls neither callback and returns false.
// Exactly one callback runs otherwise, on the GUI thread (neither when the session ends).
#include "coursesign/reports/CourseSignReportRecords.h"

#include <QString>
#include <functional>
#include <optional>

class SignInSearchByLeadServiceTool {
public:
    template <class T> using Success = std::function<void(const T&)>;
    using Failure = std::function<void(qint64 code, const QString& message)>;
    using Id = std::optional<qint64>;

    static bool leadTodaySignGetSchoolSumWithUserId(Id userId, Id schoolId, Success<SchoolSumList> success,
                                                    Failure failure);
    static bool leadTodaySignGetAcademySumWithUserId(Id userId, Id schoolId, qint64 signStatus,
                                                     Success<AcademySumList> success, Failure failure);
    static bool leadTodaySignGetGradeSumWithUserId(Id userId, Id academyId, qint64 signStatus,
                                                   Success<GradeSumList> success, Failure failure);
    static bool leadTodaySignGetMajorSumWithUserId(Id userId, Id academyId, Id grade, qint64 signStatus,
                                                   Success<MajorSumList> success, Failure failure);
    static bool leadTodaySignGetClassSumWithUserId(Id userId, Id majorId, Id grade, qint64 signStatus,
                                                   Success<ClassSumListDTO> success, Failure failure);
    static bool leadTodaySignGetStdSumWithUserId(Id userId, Id classId, qint64 signStatus, Success<StdSumList> success,
                                                 Failure failure);
    // No screen asks it: the leaders' today lessons of a student go through the counselor's tool.
    static bool leadTodaySignGetStdSignDetailWithStdId(Id stdId, qint64 signStatus, Success<SignDetailList> success,
                                                       Failure failure);

    static bool leadHisSignGetAcademySumWithUserId(Id userId, Id termId, const QString& beginDate,
                                                   const QString& endDate, Success<HistoryAcademySumList> success,
                                                   Failure failure);
    static bool leadHisSignGetGradeSumWithUserId(Id userId, Id termId, Id academyId, qint64 signStatus,
                                                 const QString& beginDate, const QString& endDate,
                                                 Success<GradeSumList> success, Failure failure);
    static bool leadHisSignGetMajorSumWithUserId(Id userId, Id termId, Id academyId, qint64 signStatus,
                                                 const QString& beginDate, const QString& endDate, Id grade,
                                                 Success<MajorSumList> success, Failure failure);
    static bool leadHisSignGetClassSumWithUserId(Id userId, Id termId, Id majorId, qint64 signStatus,
                                                 const QString& beginDate, const QString& endDate, Id grade,
                                                 Success<ClassSumListDTO> success, Failure failure);
    static bool leadHisSignGetStdSumWithUserId(Id userId, Id termId, Id classId, qint64 signStatus,
                                               const QString& beginDate, const QString& endDate,
                                               Success<StdSumList> success, Failure failure);
    static bool leadHisSignGetStdCourseSumWithStdId(Id stdId, Id termId, qint64 signStatus, const QString& beginDate,
                                                    const QString& endDate, Success<HistoryStdCourseSumList> success,
                                                    Failure failure);
    static bool leadHisSignGetStdSignDetailWithStdId(Id stdId, qint64 signStatus, Id termId, Id courseId,
                                                     const QString& beginDate, const QString& endDate,
                                                     Success<SignDetailList> success, Failure failure);
};
