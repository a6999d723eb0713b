/*
 * Asks the counselor's reports through the same two services and the same post() as the leaders'
 * tool, but with fewer keys and the counselor's own record types. Control runs straight through:
 * the arguments become named numbers, the callbacks are moved into post(), and its result is
 * returned. Nothing is remembered between calls, so each level needs its ids passed in again,
 * taken from the rows of the level above.
 */
#include "coursesign/reports/SignInSearchByTutorPersonTool.h"

#include "coursesign/reports/CourseSignReportCall.h"

using TutorTool = SignInSearchByTutorPersonTool;
using CourseSignReportCall::kCurService;
using CourseSignReportCall::kHisService;
using CourseSignReportCall::number;
using CourseSignReportCall::post;

bool TutorTool::tutorPersonTodayClassSingInSearchFromServerWithuserId(Id userId, Success<CounselorClassList> success,
                                                                 Failure failure)
{
    // The leaders' today call of the same name also sends major, grade and sign state; here the
    // user id alone selects the classes. The reply type is shared with the term's class list
    // below.
    return post<CounselorClassList>(kCurService, "getClassSum", {number("userId", userId)}, std::move(success),
                                    std::move(failure));
}

bool TutorTool::tutorTodayCourseSignGetStdSumWithuserId(Id userId, Id classId, qint64 signStatus,
                                                   Success<CounselorCheckStuList> success, Failure failure)
{
    // Sends the same keys as the leaders' student call for today; what differs is the record type
    // the reply is read into.
    return post<CounselorCheckStuList>(kCurService, "getStdSum",
                                       {number("userId", userId), number("classId", classId),
                                        number("signStatus", signStatus)},
                                       std::move(success), std::move(failure));
}

bool TutorTool::tutorTodayClassSignGetStdSignDetailWithstdId(Id stdId, qint64 signStatus,
                                                        Success<CounselorClassStuList> success, Failure failure)
{
    // Method and keys match the leaders' lesson call for today, but the reply is read as
    // CounselorClassStuList instead of SignDetailList, so the callbacks of the two tools are not
    // interchangeable.
    return post<CounselorClassStuList>(kCurService, "getStdSignDetail",
                                       {number("stdId", stdId), number("signStatus", signStatus)}, std::move(success),
                                       std::move(failure));
}

bool TutorTool::tutorHistoryClassSignGetClassSumWithuserId(Id userId, Id termId, qint64 signStatus,
                                                      Success<CounselorClassList> success, Failure failure)
{
    // With no dates among the keys, the term is the one limit on the period.
    return post<CounselorClassList>(kHisService, "getClassSum",
                                       {number("userId", userId), number("termId", termId),
                                        number("signStatus", signStatus)},
                                       std::move(success), std::move(failure));
}

bool TutorTool::tutorHistoryClassSignGetStdSumWithUserId(Id userId, Id termId, Id classId, qint64 signStatus,
                                                    Success<CounselorCheckStuList> success, Failure failure)
{
    // Adds termId to the keys of today's call and keeps its reply type, so one callback can show
    // both.
    return post<CounselorCheckStuList>(kHisService, "getStdSum",
                                          {number("userId", userId), number("termId", termId),
                                           number("classId", classId), number("signStatus", signStatus)},
                                          std::move(success), std::move(failure));
}

bool TutorTool::tutorHistoryClassSignGetStdCourseSumWithStdId(Id stdId, Id termId, qint64 signStatus,
                                                         Success<CounselorHisStuAllCourseList> success, Failure failure)
{
    // The student id replaces user and class, so neither is needed at this level.
    return post<CounselorHisStuAllCourseList>(kHisService, "getStdCourseSum",
                                              {number("stdId", stdId), number("signStatus", signStatus),
                                               number("termId", termId)},
                                              std::move(success), std::move(failure));
}

bool TutorTool::tutorHistoryClassSignGetStdSignDetailWithTermId(Id termId, Id courseId, Id stdId, qint64 signStatus,
                                                           Success<CounselorHisCourseTimesList> success,
                                                           Failure failure)
{
    // The parameters run term, course, student, while the keys start with the student. All three
    // ids have one type, so a mix-up compiles: term 3, course 40, student 7 must be passed in that
    // order.
    return post<CounselorHisCourseTimesList>(kHisService, "getStdSignDetail",
                                             {number("stdId", stdId), number("signStatus", signStatus),
                                              number("termId", termId), number("courseId", courseId)},
                                             std::move(success), std::move(failure));
}
