#pragma once
// The counselor's course sign reports: today's classes in the counselor's care, a class's
// students and a student's lessons today; the term's classes, a class's students, a student's
// courses and one course's lessons. The leaders' today lesson list of a student asks here too.
//
//   SignInSearchByTutorPersonTool::tutorHistoryClassSignGetStdSumWithUserId(userId, termId, classId, 9,
//       [](const CounselorCheckStuList& list) { ... }, [](qint64, const QString& message) { ... });
//
// Today's class list sends `userId` alone; every other call carries `signStatus`; the term's
// calls carry `termId` and no dates. Ids travel as JSON numbers. A call that lacks a value
// sends nothing, calls neither callback and returns false.
#include "coursesign/reports/CounselorReportRecords.h"

#include <QString>
#include <functional>
#include <optional>

class SignInSearchByTutorPersonTool {
public:
    template <class T> using Success = std::function<void(const T&)>;
    using Failure = std::function<void(qint64 code, const QString& message)>;
    using Id = std::optional<qint64>;

    static bool tutorPersonTodayClassSingInSearchFromServerWithuserId(Id userId, Success<CounselorClassList> success,
                                                                      Failure failure);
    static bool tutorTodayCourseSignGetStdSumWithuserId(Id userId, Id classId, qint64 signStatus,
                                                        Success<CounselorCheckStuList> success, Failure failure);
    static bool tutorTodayClassSignGetStdSignDetailWithstdId(Id stdId, qint64 signStatus,
                                                             Success<CounselorClassStuList> success, Failure failure);
    static bool tutorHistoryClassSignGetClassSumWithuserId(Id userId, Id termId, qint64 signStatus,
                                                           Success<CounselorClassList> success, Failure failure);
    static bool tutorHistoryClassSignGetStdSumWithUserId(Id userId, Id termId, Id classId, qint64 signStatus,
                                                         Success<CounselorCheckStuList> success, Failure failure);
    static bool tutorHistoryClassSignGetStdCourseSumWithStdId(Id stdId, Id termId, qint64 signStatus,
                                                              Success<CounselorHisStuAllCourseList> success,
                                                              Failure failure);
    static bool tutorHistoryClassSignGetStdSignDetailWithTermId(Id termId, Id courseId, Id stdId, qint64 signStatus,
                                                                Success<CounselorHisCourseTimesList> success,
                                                                Failure failure);
};
