/*
 * Turns the registration-service calls into a path, a JSON dictionary and two callbacks, and hands
 * them to ServiceCall. Calls that read data go through fetch, which has the reply mapped to a
 * result record; calls that need just a yes or no go through confirm. The photo upload goes to
 * ServiceCall directly, because it carries bytes beside its dictionary. Small helpers build the
 * dictionaries that several calls share, so their keys are spelled in one place.
 */
#include "enrollment/registration/WelcomeNewsHttpTool.h"

namespace {
namespace WNP = WelcomeNewsPaths;
namespace WNT = WelcomeNewsTexts;

// M is the record that the reply is mapped to, and formatMessage is the text that failure receives
// when the mapping does not work. The callbacks come in by value and are moved on, so a caller
// that moves them in pays for no copy.
template <class M>
void fetch(const QString& path, const QJsonObject& dict, const QString& formatMessage,
           WelcomeNewsHttpTool::Success<M> success, WelcomeNewsHttpTool::Failure failure)
{
    ServiceCall::postMapped<M>(path, dict, formatMessage, std::move(success), std::move(failure));
}

// Takes no format text, unlike fetch: success receives no data here, so there is nothing in the
// reply that could fail to map.
void confirm(const QString& path, const QJsonObject& dict, WelcomeNewsHttpTool::Done success,
             WelcomeNewsHttpTool::Failure failure)
{
    ServiceCall::postDone(path, dict, std::move(success), std::move(failure));
}

// For student 42 this is {"stdId": 42}, with the id as a JSON number, not as text.
QJsonObject byStdId(qint64 stdId) { return {{QStringLiteral("stdId"), stdId}}; }
QJsonObject userAndSchool(qint64 userId, qint64 schoolId)
{
    return {{QStringLiteral("userId"), userId}, {QStringLiteral("schoolId"), schoolId}};
}

// The dictionary of both booking statistics. For user 7, school 3 and no academy it is {"userId":
// 7, "schoolId": 3}; with academy 0 it also holds "academyId": 0, because the test is on presence
// and not on the value.
QJsonObject bookingRange(qint64 userId, qint64 schoolId, std::optional<qint64> academyId)
{
    QJsonObject dict = userAndSchool(userId, schoolId);
    if (academyId) {
        dict.insert(QStringLiteral("academyId"), *academyId);
    }
    return dict;
}
} // namespace

// ---- the new student ----

void WelcomeNewsHttpTool::getStdRegWholeInfo(qint64 stdId, Success<GetStdRegWholeInfoResult> success, Failure failure)
{
    fetch<GetStdRegWholeInfoResult>(WNP::kGetStdRegWholeInfo, byStdId(stdId), WNT::kStudentFormat, std::move(success),
                                    std::move(failure));
}

void WelcomeNewsHttpTool::getStdReserveInfo(qint64 stdId, Success<GetStdReserveInfoResult> success, Failure failure)
{
    // Uses the same format text as the record call above, so by the text alone a caller cannot
    // tell which of the two replies was unreadable.
    fetch<GetStdReserveInfoResult>(WNP::kGetStdReserveInfo, byStdId(stdId), WNT::kStudentFormat, std::move(success),
                                   std::move(failure));
}

void WelcomeNewsHttpTool::getRegLineNoteList(qint64 stdId, Success<GetRegLineNoteListResult> success, Failure failure)
{
    fetch<GetRegLineNoteListResult>(WNP::kGetRegLineNoteList, byStdId(stdId), WNT::kRouteFormat, std::move(success),
                                    std::move(failure));
}

void WelcomeNewsHttpTool::isAllowUpdRegInfo(qint64 stdId, Done success, Failure failure)
{
    // The answer lies in which callback runs: permission arrives as success, a refusal as failure
    // with the server's text. A caller therefore starts whatever depends on the permission inside
    // success.
    confirm(WNP::kIsAllowUpdRegInfo, byStdId(stdId), std::move(success), std::move(failure));
}

void WelcomeNewsHttpTool::isAllowUpdReserveInfo(qint64 stdId, Done success, Failure failure)
{
    confirm(WNP::kIsAllowUpdReserveInfo, byStdId(stdId), std::move(success), std::move(failure));
}

void WelcomeNewsHttpTool::isAllowShowLine(qint64 stdId, Done success, Failure failure)
{
    confirm(WNP::kIsAllowShowLine, byStdId(stdId), std::move(success), std::move(failure));
}

void WelcomeNewsHttpTool::updateStdRegInfo(const StdRegWholeInfo& stdRegInfo, Done success, Failure failure)
{
    // A field without a value has no entry in the dictionary, so clearing a field to nullopt
    // leaves it out of the update and does not send it as an empty one.
    confirm(WNP::kUpdateStdRegInfo, {{QStringLiteral("stdRegInfo"), stdRegInfo.toJsonObject()}}, std::move(success),
            std::move(failure));
}

void WelcomeNewsHttpTool::getRecvAddrList(qint64 schoolId, Success<GetRecvAddrListResult> success, Failure failure)
{
    fetch<GetRecvAddrListResult>(WNP::kGetRecvAddrList, {{QStringLiteral("schoolId"), schoolId}}, WNT::kRecvAddrFormat,
                                 std::move(success), std::move(failure));
}

void WelcomeNewsHttpTool::updateStdReserveInfo(const StdReserveInfo& stdReserveInfo, Done success, Failure failure)
{
    // The dictionary is built before the request is handed over, so later edits to the caller's
    // booking do not reach a request already under way.
    confirm(WNP::kUpdateStdReserveInfo, {{QStringLiteral("stdReserveInfo"), stdReserveInfo.toJsonObject()}},
            std::move(success), std::move(failure));
}

void WelcomeNewsHttpTool::stdUploadPhotoService(qint64 stdId, const QByteArray& portrait,
                                                Success<UploadPortraitResult> success, Failure failure)
{
    if (portrait.isEmpty()) {
        // No request has been made at this point, so -1 stands where a server code would otherwise
        // be.
        ServiceCall::failNow(failure, -1, WNT::kNoPhoto);
        return;
    }
    // failure has two users here: mapped calls it for a reply that cannot be read, and the upload
    // calls it for its own errors. It is therefore copied into both; moving it into one argument
    // could leave the other with an empty callback. success has one user and can be moved.
    ServiceCall::upload(WNP::kStdUploadPhoto, byStdId(stdId), QList<QByteArray>{portrait},
                        ServiceCall::mapped<UploadPortraitResult>(WNT::kPhotoFormat, std::move(success), failure),
                        failure);
}

// ---- staff statistics ----

void WelcomeNewsHttpTool::getRegStdSchoolSum(qint64 userId, qint64 schoolId, Success<GetregStdSchoolSumResult> success,
                                             Failure failure)
{
    // The statistics narrow step by step: the school and academy sums take a school id, the major
    // sums an academy id, the class sums a major id, and the student list a major id with a class
    // id. The user id goes with the four sums but not with the list.
    fetch<GetregStdSchoolSumResult>(WNP::kGetRegStdSchoolSum, userAndSchool(userId, schoolId), WNT::kStatisticFormat,
                                    std::move(success), std::move(failure));
}

void WelcomeNewsHttpTool::getRegStdAcademySum(qint64 userId, qint64 schoolId, Success<GetRegStdAcademySumResult> success,
                                              Failure failure)
{
    fetch<GetRegStdAcademySumResult>(WNP::kGetRegStdAcademySum, userAndSchool(userId, schoolId), WNT::kStatisticFormat,
                                     std::move(success), std::move(failure));
}

void WelcomeNewsHttpTool::getRegStdMajorSum(qint64 userId, qint64 academyId, Success<GetRegStdMajorSumResult> success,
                                            Failure failure)
{
    fetch<GetRegStdMajorSumResult>(WNP::kGetRegStdMajorSum,
                                   {{QStringLiteral("userId"), userId}, {QStringLiteral("academyId"), academyId}},
                                   WNT::kStatisticFormat, std::move(success), std::move(failure));
}

void WelcomeNewsHttpTool::getRegStdClassSum(qint64 userId, qint64 majorId, Success<GetRegStdClassSumResult> success,
                                            Failure failure)
{
    fetch<GetRegStdClassSumResult>(WNP::kGetRegStdClassSum,
                                   {{QStringLiteral("userId"), userId}, {QStringLiteral("majorId"), majorId}},
                                   WNT::kStatisticFormat, std::move(success), std::move(failure));
}

void WelcomeNewsHttpTool::getRegStdList(qint64 majorId, qint64 classId, Success<GetRegStdListResult> success,
                                        Failure failure)
{
    // "queryPara" holds an object here, such as {"majorId": 5, "classId": 9}, while the text
    // search below sends a plain string under the same key. Both ids are qint64, so swapping them
    // at a call site still compiles.
    const QJsonObject query{{QStringLiteral("majorId"), majorId}, {QStringLiteral("classId"), classId}};
    fetch<GetRegStdListResult>(WNP::kGetRegStdList, {{QStringLiteral("queryPara"), query}}, WNT::kStatisticFormat,
                               std::move(success), std::move(failure));
}

void WelcomeNewsHttpTool::getStdListByIdNumberOrStdCd(const QString& queryPara, Success<GetRegStdListResult> success,
                                                      Failure failure)
{
    // A null text still travels as a string: "queryPara" is always present.
    fetch<GetRegStdListResult>(WNP::kGetStdListByIdNumberOrStdCd,
                               {{QStringLiteral("queryPara"), queryPara.isNull() ? QStringLiteral("") : queryPara}},
                               WNT::kStatisticFormat, std::move(success), std::move(failure));
}

void WelcomeNewsHttpTool::getStdArrTimeSum(qint64 userId, qint64 schoolId, std::optional<qint64> academyId,
                                           Success<GetStdArrTimeSumResult> success, Failure failure)
{
    fetch<GetStdArrTimeSumResult>(WNP::kGetStdArrTimeSum, bookingRange(userId, schoolId, academyId), WNT::kStatisticFormat,
                                  std::move(success), std::move(failure));
}

void WelcomeNewsHttpTool::getStdExcpRegTimeSum(qint64 userId, qint64 schoolId, std::optional<qint64> academyId,
                                               Success<GetStdExcpRegTimeSumResult> success, Failure failure)
{
    // Takes the same range as the arrival-time statistic above; the path and the result type are
    // what differ.
    fetch<GetStdExcpRegTimeSumResult>(WNP::kGetStdExcpRegTimeSum, bookingRange(userId, schoolId, academyId),
                                      WNT::kStatisticFormat, std::move(success), std::move(failure));
}
