/*
 * Sends the timetable, notice and FAQ requests and hands their outcome to the caller's callbacks.
 * The reading calls go through one template, which maps the reply to its record and replaces a
 * mapping failure by the text of that call. The writing calls map nothing and report only that
 * they are done. Changing or deleting a notice first checks for its id, so that a missing one
 * fails before a request is built. No state is kept between calls.
 */
#include "campus/net/OtherHttpTool.h"

namespace {
// Turns a key literal into a QString; the keys are plain ASCII, which Latin-1 reads unchanged.
QString L(const char* key) { return QString::fromLatin1(key); }

// Posts `dict` and maps the deciphered reply into M where the reply is decoded (off the GUI
// thread when it is large). A reply that does not map fails with -1 and `formatText`, not with
// the mapper's code: the screens show the call's own text.
template <class M>
void postRead(const QString& path, const QJsonObject& dict, const QString& formatText,
              OtherHttpTool::Success<M> success, OtherHttpTool::Failure failure)
{
    // Works in two steps: the outer function maps the bytes where the reply is decoded, and the
    // function it returns delivers the outcome later. `failure` is copied here, not moved, because
    // postDecoded below needs it as well for failures that never reach the mapping.
    HttpDecode decode = [formatText, success = std::move(success), failure](const QByteArray& plain)
        -> std::function<void()> {
        // Held by a shared pointer because std::function copies what it captures: copies of the
        // returned function then share one mapped record instead of duplicating a whole page of
        // rows.
        auto model = std::make_shared<std::optional<M>>(M::fromJsonData(plain));
        return [model, formatText, success, failure] {
            // One star reaches the optional, two reach the record. An empty optional means that
            // the bytes did not map, so exactly one of the two callbacks is chosen here; either
            // may be an empty function and is tested before its call.
            if (!*model) {
                if (failure) failure(-1, formatText);
                return;
            }
            if (success) success(**model);
        };
    };
    ServiceCall::postDecoded(path, dict, std::move(decode), std::move(failure));
}
} // namespace

void OtherHttpTool::getCurriculumSchedule(qint64 stdId, qint64 termId, Success<GetStdTermCourse> success,
                                          Failure failure)
{
    postRead<GetStdTermCourse>(CampusPaths::kTermCourses, {{L("stdId"), stdId}, {L("termId"), termId}},
                               CampusTexts::kTimetableFormat, std::move(success), std::move(failure));
}

void OtherHttpTool::getNotification(qint64 schoolId, qint64 pageNo, qint64 pageSize,
                                    Success<GetNoticePageResult> success, Failure failure)
{
    postRead<GetNoticePageResult>(CampusPaths::kNoticePage,
                                  {{L("schoolId"), schoolId}, {L("pageNo"), pageNo}, {L("pageSize"), pageSize}},
                                  CampusTexts::kNoticeFormat, std::move(success), std::move(failure));
}

void OtherHttpTool::getMyNotification(qint64 schoolId, qint64 userId, qint64 pageNo, qint64 pageSize,
                                      Success<GetNoticePageResult> success, Failure failure)
{
    // Differs from the school-wide list in the path and the added user id; the reply record and
    // the format text are the same, so a caller can treat both pages alike.
    postRead<GetNoticePageResult>(
        CampusPaths::kNoticePageSelf,
        {{L("schoolId"), schoolId}, {L("userId"), userId}, {L("pageNo"), pageNo}, {L("pageSize"), pageSize}},
        CampusTexts::kNoticeFormat, std::move(success), std::move(failure));
}

void OtherHttpTool::publishNotification(qint64 schoolId, qint64 userId, const QString& notificationTitle,
                                        const QString& notificationContent, Done success, Failure failure)
{
    // No record is named here, so the content of the reply cannot turn an accepted request into a
    // format failure.
    ServiceCall::postDone(CampusPaths::kSaveNotice,
                          {{L("schoolId"), schoolId},
                           {L("userId"), userId},
                           {L("noticeTitle"), notificationTitle},
                           {L("noticeContent"), notificationContent}},
                          std::move(success), std::move(failure));
}

void OtherHttpTool::modifyhNotification(std::optional<qint64> noticeId, qint64 userId,
                                        const QString& notificationTitle, const QString& notificationContent,
                                        Done success, Failure failure)
{
    // The id is optional because a notice record may lack it. Returning here also keeps the
    // dereference below valid.
    if (!noticeId) {
        ServiceCall::failNow(failure, -1, CampusTexts::kNoNotice);
        return;
    }
    ServiceCall::postDone(CampusPaths::kUpdateNotice,
                          {{L("noticeId"), *noticeId},
                           {L("userId"), userId},
                           {L("noticeTitle"), notificationTitle},
                           {L("noticeContent"), notificationContent}},
                          std::move(success), std::move(failure));
}

void OtherHttpTool::deletehNotification(std::optional<qint64> noticeId, qint64 userId, Done success,
                                        Failure failure)
{
    // Same rule as for a change: without an id there is nothing to name in the request, and the
    // caller still gets its failure.
    if (!noticeId) {
        ServiceCall::failNow(failure, -1, CampusTexts::kNoNotice);
        return;
    }
    ServiceCall::postDone(CampusPaths::kDeleteNotice, {{L("noticeId"), *noticeId}, {L("userId"), userId}},
                          std::move(success), std::move(failure));
}

void OtherHttpTool::getFaq(Success<GetFaqResult> success, Failure failure)
{
    // The call has no parameters, but an object is still passed, so it takes the same route as the
    // other reading calls.
    postRead<GetFaqResult>(CampusPaths::kFaqList, QJsonObject(), CampusTexts::kFaqFormat, std::move(success),
                           std::move(failure));
}
