#pragma once
// The one client of the registration service ("regStdService"): the new student's record,
// booking, route and permission checks, the staff's counts, lists, search and booking
// statistics, and the registration photo upload. The bed-allocation service and the bed
// permission check have their own client beside the dormitory-allocation screens
// (BedAllocationHttpTool). No instances, no state, no cache, no retries. Every call ends in
// exactly one of its callbacks on the GUI thread (401/403 end the session in the request core
// and call neither). Confirming calls (permission checks, updates) call success with nothing on
// code 200 whatever the data holds; a refusal reaches failure with the server's code and text.
// A reply that cannot be mapped fails with the mapper's code and the call's own text.
//
// Callers pass ids they hold: a caller without an id (an optional record field, a session
// without a student record) does not call.
#include "enrollment/registration/RegistrationRecords.h"
#include "enrollment/staff/RegStatisticsRecords.h"
#include "foundation/net/AFNHttpTool.h"
#include "foundation/net/BaseResponse.h"
#include "foundation/net/ServiceCall.h"

namespace WelcomeNewsPaths {
inline const QString kRegService = kServicePathPrefix + QStringLiteral("regStdService/");
inline const QString kGetStdRegWholeInfo = kRegService + QStringLiteral("getStdRegWholeInfo");
inline const QString kGetStdReserveInfo = kRegService + QStringLiteral("getStdReserveInfo");
inline const QString kGetRegLineNoteList = kRegService + QStringLiteral("getRegLineNoteList");
inline const QString kIsAllowUpdRegInfo = kRegService + QStringLiteral("isAllowUpdRegInfo");
inline const QString kIsAllowUpdReserveInfo = kRegService + QStringLiteral("isAllowUpdReserveInfo");
inline const QString kIsAllowShowLine = kRegService + QStringLiteral("isAllowShowLine");
inline const QString kUpdateStdRegInfo = kRegService + QStringLiteral("updateStdRegInfo");
inline const QString kGetRecvAddrList = kRegService + QStringLiteral("getRecvAddrList");
inline const QString kUpdateStdReserveInfo = kRegService + QStringLiteral("updateStdReserveInfo");
inline const QString kGetRegStdSchoolSum = kRegService + QStringLiteral("getRegStdSchoolSum");
inline const QString kGetRegStdAcademySum = kRegService + QStringLiteral("getRegStdAcademySum");
inline const QString kGetRegStdMajorSum = kRegService + QStringLiteral("getRegStdMajorSum");
inline const QString kGetRegStdClassSum = kRegService + QStringLiteral("getRegStdClassSum");
inline const QString kGetRegStdList = kRegService + QStringLiteral("getRegStdList");
inline const QString kGetStdListByIdNumberOrStdCd = kRegService + QStringLiteral("getStdListByIdNumberOrStdCd");
inline const QString kGetStdArrTimeSum = kRegService + QStringLiteral("getStdArrTimeSum");
inline const QString kGetStdExcpRegTimeSum = kRegService + QStringLiteral("getStdExcpRegTimeSum");
// The registration photo goes under "web", where the other image uploads go under "app".
inline const QString kStdUploadPhoto = QStringLiteral("velmora-webapp/web/upload/image/stdUploadPhotoService");
} // namespace WelcomeNewsPaths

namespace WelcomeNewsTexts {
inline const QString kStudentFormat = QStringLiteral("获取学生信息失败，服务端返回数据格式错误");
inline const QString kRouteFormat = QStringLiteral("获取迎新路线失败，服务端返回数据格式错误");
inline const QString kRecvAddrFormat = QStringLiteral("获取接站地点列表失败，服务端返回数据格式错误");
inline const QString kStatisticFormat = QStringLiteral("获取统计信息失败，服务端返回数据格式错误");
inline const QString kPhotoFormat = QStringLiteral("上传头像,服务端返回数据格式错误");
inline const QString kNoPhoto = QStringLiteral("图片为空，请重新选择图片");
} // namespace WelcomeNewsTexts

class WelcomeNewsHttpTool {
public:
    template <class T> using Success = ServiceCall::Success<T>;
    using Done = ServiceCall::Done;
    using Failure = ServiceCall::Failure;

    WelcomeNewsHttpTool() = delete;

    // ---- the new student (student id = stdId of the session's student record) ----
    static void getStdRegWholeInfo(qint64 stdId, Success<GetStdRegWholeInfoResult> success, Failure failure);
    static void getStdReserveInfo(qint64 stdId, Success<GetStdReserveInfoResult> success, Failure failure);
    static void getRegLineNoteList(qint64 stdId, Success<GetRegLineNoteListResult> success, Failure failure);
    static void isAllowUpdRegInfo(qint64 stdId, Done success, Failure failure);
    static void isAllowUpdReserveInfo(qint64 stdId, Done success, Failure failure);
    static void isAllowShowLine(qint64 stdId, Done success, Failure failure);
    // Sends the whole record's dictionary form under "stdRegInfo".
    static void updateStdRegInfo(const StdRegWholeInfo& stdRegInfo, Done success, Failure failure);
    static void getRecvAddrList(qint64 schoolId, Success<GetRecvAddrListResult> success, Failure failure);
    // Sends the booking's dictionary form under "stdReserveInfo".
    static void updateStdReserveInfo(const StdReserveInfo& stdReserveInfo, Done success, Failure failure);
    // The photo bytes go unchanged as part "file0", labelled image/jpeg. Empty bytes fail at
    // once with (-1, "图片为空，请重新选择图片") and send nothing.
    static void stdUploadPhotoService(qint64 stdId, const QByteArray& portrait, Success<UploadPortraitResult> success,
                                      Failure failure);

    // ---- staff statistics ----
    static void getRegStdSchoolSum(qint64 userId, qint64 schoolId, Success<GetregStdSchoolSumResult> success,
                                   Failure failure);
    static void getRegStdAcademySum(qint64 userId, qint64 schoolId, Success<GetRegStdAcademySumResult> success,
                                    Failure failure);
    static void getRegStdMajorSum(qint64 userId, qint64 academyId, Success<GetRegStdMajorSumResult> success,
                                  Failure failure);
    static void getRegStdClassSum(qint64 userId, qint64 majorId, Success<GetRegStdClassSumResult> success,
                                  Failure failure);
    // The major id first, then the class id: {"queryPara": {"majorId", "classId"}}.
    static void getRegStdList(qint64 majorId, qint64 classId, Success<GetRegStdListResult> success, Failure failure);
    // The search text travels as the string "queryPara", as typed (untrimmed, even empty).
    static void getStdListByIdNumberOrStdCd(const QString& queryPara, Success<GetRegStdListResult> success,
                                            Failure failure);
    // "academyId" is sent only when given (0 is given).
    static void getStdArrTimeSum(qint64 userId, qint64 schoolId, std::optional<qint64> academyId,
                                 Success<GetStdArrTimeSumResult> success, Failure failure);
    static void getStdExcpRegTimeSum(qint64 userId, qint64 schoolId, std::optional<qint64> academyId,
                                     Success<GetStdExcpRegTimeSumResult> success, Failure failure);
};
