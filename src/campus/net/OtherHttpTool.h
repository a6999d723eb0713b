#pragma once
// The client of the campus information services: a student's lessons of one term, the school's
// notice pages and the user's own, saving, changing and deleting a notice, and the FAQ. A class
// of static calls without state; every call ends in exactly one of its callbacks on the GUI
// thread (401/403 end the session in the request core and call neither).
//
// A reply of the three reading calls that does not map fails with (-1, the call's own text);
// transport and server failures keep their own codes and texts. The three writing calls report
// success for any accepted reply, whatever its data holds.
#include "campus/net/CampusModels.h"
#include "campus/timetable/TimetableModels.h"
#include "foundation/net/ServiceCall.h"

#include <optional>

namespace CampusPaths {
inline const QString kTermCourses = kServicePathPrefix + QStringLiteral("stdCourseSignService/getStdCourseTerm");
inline const QString kNoticePage = kServicePathPrefix + QStringLiteral("csNoticeService/getNoticePage");
inline const QString kNoticePageSelf = kServicePathPrefix + QStringLiteral("csNoticeService/getNoticePageSelf");
inline const QString kSaveNotice = kServicePathPrefix + QStringLiteral("csNoticeService/saveNotice");
inline const QString kUpdateNotice = kServicePathPrefix + QStringLiteral("csNoticeService/updateNotice");
inline const QString kDeleteNotice = kServicePathPrefix + QStringLiteral("csNoticeService/deleteNotice");
inline const QString kFaqList = kServicePathPrefix + QStringLiteral("csFaqService/getFaqList");
} // namespace CampusPaths

namespace CampusTexts {
inline const QString kTimetableFormat = QStringLiteral("获取课表失败，服务端返回数据格式错误");
inline const QString kNoticeFormat = QStringLiteral("获取通知失败，服务端返回数据格式错误");
inline const QString kFaqFormat = QStringLiteral("获取FAQ失败，服务端返回数据格式错误");
// A notice without its id cannot be changed or deleted; nothing is sent.
inline const QString kNoNotice = QStringLiteral("通知不存在");
} // namespace CampusTexts

class OtherHttpTool {
public:
    template <class T> using Success = ServiceCall::Success<T>;
    using Done = ServiceCall::Done;
    using Failure = ServiceCall::Failure;

    OtherHttpTool() = delete;

    // {"stdId", "termId"}.
    static void getCurriculumSchedule(qint64 stdId, qint64 termId, Success<GetStdTermCourse> success, Failure failure);
    // {"schoolId", "pageNo", "pageSize"}: one page of the school's notices.
    static void getNotification(qint64 schoolId, qint64 pageNo, qint64 pageSize, Success<GetNoticePageResult> success,
                                Failure failure);
    // {"schoolId", "userId", "pageNo", "pageSize"}: one page of the notices the user published.
    static void getMyNotification(qint64 schoolId, qint64 userId, qint64 pageNo, qint64 pageSize,
                                  Success<GetNoticePageResult> success, Failure failure);
    // {"schoolId", "userId", "noticeTitle", "noticeContent"}; the texts go as they are.
    static void publishNotification(qint64 schoolId, qint64 userId, const QString& notificationTitle,
                                    const QString& notificationContent, Done success, Failure failure);
    // {"noticeId", "userId", "noticeTitle", "noticeContent"}. Without a notice id nothing is sent
    // and failure gets (-1, "通知不存在").
    static void modifyhNotification(std::optional<qint64> noticeId, qint64 userId, const QString& notificationTitle,
                                    const QString& notificationContent, Done success, Failure failure);
    // {"noticeId", "userId"}; without a notice id as above.
    static void deletehNotification(std::optional<qint64> noticeId, qint64 userId, Done success, Failure failure);
    // {} enciphered as any other request.
    static void getFaq(Success<GetFaqResult> success, Failure failure);
};
