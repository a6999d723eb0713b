/*
 * Turns each question of the leaders' reports into a single post(): the service constant picks
 * today or history, the method name picks the level, and the key list carries the ids, dates and
 * sign state. The template argument of post() is the record type handed to the success callback,
 * so it has to match the Success type in the signature. The functions keep no state between calls
 * and return what post() returns, which is how a caller learns that nothing was sent. Today's and
 * history calls often share a method name, so the service constant is what tells them apart.
 */
#include "coursesign/reports/SignInSearchByLeadServiceTool.h"

#include "coursesign/reports/CourseSignReportCall.h"

using LeadTool = SignInSearchByLeadServiceTool;
using CourseSignReportCall::date;
using CourseSignReportCall::kCurService;
using CourseSignReportCall::kHisService;
using CourseSignReportCall::number;
using CourseSignReportCall::post;

bool LeadTool::leadTodaySignGetSchoolSumWithUserId(Id userId, Id schoolId, Success<SchoolSumList> success, Failure failure)
{
    // The callbacks arrive by value and are moved on, which spares a copy of whatever they
    // captured; neither may be used after this call. The other functions here do the same.
    return post<SchoolSumList>(kCurService, "getSchoolSum", {number("userId", userId), number("schoolId", schoolId)},
                               std::move(success), std::move(failure));
}

bool LeadTool::leadTodaySignGetAcademySumWithUserId(Id userId, Id schoolId, qint64 signStatus,
                                                Success<AcademySumList> success, Failure failure)
{
    // signStatus is a plain number while the ids are optional, so it cannot be missing: the caller
    // has to pick one, and only an unset id can hold the call back.
    return post<AcademySumList>(kCurService, "getAcademySum",
                                {number("userId", userId), number("schoolId", schoolId), number("signStatus", signStatus)},
                                std::move(success), std::move(failure));
}

bool LeadTool::leadTodaySignGetGradeSumWithUserId(Id userId, Id academyId, qint64 signStatus, Success<GradeSumList> success,
                                              Failure failure)
{
    // Replies with the same record type as the history grades, so one success callback can serve
    // both periods.
    return post<GradeSumList>(kCurService, "getGradeSum",
                              {number("userId", userId), number("academyId", academyId), number("signStatus", signStatus)},
                              std::move(success), std::move(failure));
}

bool LeadTool::leadTodaySignGetMajorSumWithUserId(Id userId, Id academyId, Id grade, qint64 signStatus,
                                              Success<MajorSumList> success, Failure failure)
{
    // The key order differs from the parameter order: grade is the third argument but the last
    // key. Each value is tied to its name by number(), so with academyId 8 and grade 2016 the
    // request holds academyId 8 and grade 2016 wherever they stand in the list.
    return post<MajorSumList>(kCurService, "getMajorSum",
                              {number("userId", userId), number("academyId", academyId), number("signStatus", signStatus),
                               number("grade", grade)},
                              std::move(success), std::move(failure));
}

bool LeadTool::leadTodaySignGetClassSumWithUserId(Id userId, Id majorId, Id grade, qint64 signStatus,
                                              Success<ClassSumListDTO> success, Failure failure)
{
    // Major and grade go together, because the rows of the level above carry both and the classes
    // are wanted for that pair.
    return post<ClassSumListDTO>(kCurService, "getClassSum",
                                 {number("userId", userId), number("majorId", majorId), number("signStatus", signStatus),
                                  number("grade", grade)},
                                 std::move(success), std::move(failure));
}

bool LeadTool::leadTodaySignGetStdSumWithUserId(Id userId, Id classId, qint64 signStatus, Success<StdSumList> success,
                                            Failure failure)
{
    // From the class downwards no grade is sent; the class id alone narrows the students.
    return post<StdSumList>(kCurService, "getStdSum",
                            {number("userId", userId), number("classId", classId), number("signStatus", signStatus)},
                            std::move(success), std::move(failure));
}

bool LeadTool::leadTodaySignGetStdSignDetailWithStdId(Id stdId, qint64 signStatus, Success<SignDetailList> success,
                                                  Failure failure)
{
    // Asks by student alone, without the user id that the levels above send.
    return post<SignDetailList>(kCurService, "getStdSignDetail", {number("stdId", stdId), number("signStatus", signStatus)},
                                std::move(success), std::move(failure));
}

bool LeadTool::leadHisSignGetAcademySumWithUserId(Id userId, Id termId, const QString& beginDate, const QString& endDate,
                                              Success<HistoryAcademySumList> success, Failure failure)
{
    // The method name is the same as for today's academies, but the reply is read as
    // HistoryAcademySumList, so a callback written for AcademySumList does not fit here.
    return post<HistoryAcademySumList>(kHisService, "getAcademySum",
                                       {number("userId", userId), number("termId", termId), date("beginDate", beginDate),
                                        date("endDate", endDate)},
                                       std::move(success), std::move(failure));
}

bool LeadTool::leadHisSignGetGradeSumWithUserId(Id userId, Id termId, Id academyId, qint64 signStatus,
                                            const QString& beginDate, const QString& endDate,
                                            Success<GradeSumList> success, Failure failure)
{
    // beginDate and endDate are both strings, so exchanging them would compile; their order is not
    // compared here. They go through date(), not number(), under their own keys.
    return post<GradeSumList>(kHisService, "getGradeSum",
                                     {number("termId", termId), date("beginDate", beginDate), date("endDate", endDate),
                                      number("userId", userId), number("academyId", academyId),
                                      number("signStatus", signStatus)},
                                     std::move(success), std::move(failure));
}

bool LeadTool::leadHisSignGetMajorSumWithUserId(Id userId, Id termId, Id academyId, qint64 signStatus,
                                            const QString& beginDate, const QString& endDate, Id grade,
                                            Success<MajorSumList> success, Failure failure)
{
    // Here grade comes after the dates, while today's version takes it before signStatus. A call
    // with user 5, term 3, academy 8, state 9, the two dates and 2016 fills seven keys, with 2016
    // under "grade" and 8 under "academyId".
    return post<MajorSumList>(kHisService, "getMajorSum",
                                     {number("userId", userId), number("termId", termId), date("beginDate", beginDate),
                                      date("endDate", endDate), number("grade", grade), number("academyId", academyId),
                                      number("signStatus", signStatus)},
                                     std::move(success), std::move(failure));
}

bool LeadTool::leadHisSignGetClassSumWithUserId(Id userId, Id termId, Id majorId, qint64 signStatus,
                                            const QString& beginDate, const QString& endDate, Id grade,
                                            Success<ClassSumListDTO> success, Failure failure)
{
    // Takes the same arguments as the majors call except that the third id is a major. An academy
    // id passed there by mistake would compile and be sent as "majorId".
    return post<ClassSumListDTO>(kHisService, "getClassSum",
                                     {number("userId", userId), number("termId", termId), date("beginDate", beginDate),
                                      date("endDate", endDate), number("grade", grade), number("majorId", majorId),
                                      number("signStatus", signStatus)},
                                     std::move(success), std::move(failure));
}

bool LeadTool::leadHisSignGetStdSumWithUserId(Id userId, Id termId, Id classId, qint64 signStatus, const QString& beginDate,
                                          const QString& endDate, Success<StdSumList> success, Failure failure)
{
    // classId replaces both the major and the grade of the level above.
    return post<StdSumList>(kHisService, "getStdSum",
                                   {number("userId", userId), number("termId", termId), date("beginDate", beginDate),
                                    date("endDate", endDate), number("classId", classId),
                                    number("signStatus", signStatus)},
                                   std::move(success), std::move(failure));
}

bool LeadTool::leadHisSignGetStdCourseSumWithStdId(Id stdId, Id termId, qint64 signStatus, const QString& beginDate,
                                               const QString& endDate, Success<HistoryStdCourseSumList> success,
                                               Failure failure)
{
    // From here on the student id stands in for the user id. Each row of the reply leads to one
    // course, whose id the lesson call below needs.
    return post<HistoryStdCourseSumList>(kHisService, "getStdCourseSum",
                                         {number("stdId", stdId), number("termId", termId), date("beginDate", beginDate),
                                          date("endDate", endDate), number("signStatus", signStatus)},
                                         std::move(success), std::move(failure));
}

bool LeadTool::leadHisSignGetStdSignDetailWithStdId(Id stdId, qint64 signStatus, Id termId, Id courseId,
                                                const QString& beginDate, const QString& endDate,
                                                Success<SignDetailList> success, Failure failure)
{
    // signStatus is the second parameter here, ahead of the term, unlike in the other history
    // calls. Plain integers convert to optional ids, so literals in the wrong order would still
    // compile.
    return post<SignDetailList>(kHisService, "getStdSignDetail",
                                {number("stdId", stdId), number("termId", termId), date("beginDate", beginDate),
                                 date("endDate", endDate), number("signStatus", signStatus), number("courseId", courseId)},
                                std::move(success), std::move(failure));
}
