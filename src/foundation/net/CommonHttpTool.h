#pragma once
// The server calls that belong to no single feature: the account and session calls (school
// list, session check, login, logout, password, bound e-mail and device, feedback, password
// reset) and the shared resources and records (enumerations, provinces, menu tree, school
// places, banners, school tree, student and staff records, a teacher's courses).
//
// Every call ends in exactly one of its two callbacks, on the GUI thread; codes 401 and 403
// end the session through the request core's notification and call neither.
#include "foundation/model/BannerModels.h"
#include "foundation/model/EnumProvinceModels.h"
#include "foundation/model/LoginModels.h"
#include "foundation/model/MenuModels.h"
#include "foundation/model/RecordModels.h"
#include "foundation/model/SchoolListModels.h"
#include "foundation/model/SchoolTreeModels.h"
#include "foundation/net/AFNHttpTool.h"
#include "foundation/net/ServiceCall.h"

#include <QJsonObject>
#include <functional>


namespace CommonPaths {
inline const QString kGetSchoolList = QStringLiteral("velmora-webapp/unauthorized/getSchoolList");
inline const QString kResetPassword = QStringLiteral("velmora-webapp/unauthorized/resetPasswordReq");
inline const QString kLogin = QStringLiteral("velmora-webapp/app/login");
inline const QString kLogout = QStringLiteral("velmora-webapp/web/logout");
inline const QString kCheckToken = kServicePathPrefix + QStringLiteral("imUserService/getImUserInfoByUserId");
inline const QString kUpdatePassword = kServicePathPrefix + QStringLiteral("sysUserService/updatePassword");
inline const QString kCheckPassword = kServicePathPrefix + QStringLiteral("sysUserService/checkPassword");
inline const QString kEmailAndDevice = kServicePathPrefix + QStringLiteral("sysUserService/getUserEmailAndDeviceInfo");
inline const QString kBindEmail = kServicePathPrefix + QStringLiteral("sysUserService/bindEmail");
inline const QString kBindDevice = kServicePathPrefix + QStringLiteral("sysUserService/bindDeviceInfo");
inline const QString kFeedback = kServicePathPrefix + QStringLiteral("sysUserFeedbackLogService/saveFeedbackLog");
inline const QString kAllEnums = kServicePathPrefix + QStringLiteral("resEnumService/getAllEnums");
inline const QString kProvinces = kServicePathPrefix + QStringLiteral("resDistService/getDistProvAndCity");
inline const QString kSysMenu = kServicePathPrefix + QStringLiteral("sysUserService/getSysUserMenuApp");
inline const QString kSchoolPositions = kServicePathPrefix + QStringLiteral("resAddressService/getAddressList");
inline const QString kWholeUserInfo = kServicePathPrefix + QStringLiteral("imCommonService/getUserWholeInfo");
inline const QString kStdWholeInfo = kServicePathPrefix + QStringLiteral("resStudentService/getStdWholeInfo");
inline const QString kStaffBaseInfo = kServicePathPrefix + QStringLiteral("resStaffService/getStaffBaseInfo");
inline const QString kTchCourseList = kServicePathPrefix + QStringLiteral("resTchCourseInfoService/getTchCourseInfoList");
inline const QString kBannerList = kServicePathPrefix + QStringLiteral("sysBannerService/getSysBannerList");
inline const QString kSchoolTree = kServicePathPrefix + QStringLiteral("resClassService/getSchoolTree");
} // namespace CommonPaths

namespace CommonTexts {
inline const QString kSessionExpired = QStringLiteral("账号过期，请重新登录");
inline const QString kSchoolListFormat = QStringLiteral("获取学校列表失败,服务端返回数据格式错误");
inline const QString kLoginFormat = QStringLiteral("登录失败,服务端返回数据格式错误");
inline const QString kLoginKeyUnusable = QStringLiteral("登录失败,无法加密登录信息");
inline const QString kLogoutFormat = QStringLiteral("登出失败,服务端返回数据格式错误");
inline const QString kUserInfoFormat = QStringLiteral("获取用户信息失败,服务端返回数据格式错误");
inline const QString kEnumsFormat = QStringLiteral("获取枚举资源失败,服务端返回数据格式错误");
inline const QString kProvincesFormat = QStringLiteral("获取省市资源失败,服务端返回数据格式错误");
inline const QString kMenuFormat = QStringLiteral("获取系统菜单失败,服务端返回数据格式错误");
inline const QString kPositionsFormat = QStringLiteral("获取学校位置失败,服务端返回数据格式错误");
inline const QString kBannerFormat = QStringLiteral("获取首页轮播信息失败，服务端返回数据格式错误");
inline const QString kSchoolTreeFormat = QStringLiteral("获取学校组织结构失败,服务端返回数据格式错误");
inline const QString kEmailFormatError = QStringLiteral("输入邮箱格式错误");
} // namespace CommonTexts

class CommonHttpTool {
public:
    template <class T> using Success = ServiceCall::Success<T>;
    using Done = ServiceCall::Done;
    using Failure = ServiceCall::Failure;

    // ---- account and session ----
    // Unauthenticated: "para" is the empty text and the reply is plain JSON.
    static void getSchoolList(Success<GetSchoolList> success, Failure failure);
    // Fails with (-1, "账号过期，请重新登录") without a request when no session key is stored;
    // any success of the server counts as a valid session.
    static void checkTokenValid(qint64 userId, Done success, Failure failure);
    // The credentials travel RSA-encrypted under the configured login key; the request core
    // stores the session token of a successful reply.
    static void loginWithSchoolId(qint64 schoolId, const QString& stdOrStaffNoOrEmail, const QString& password,
                                  Success<LoginResult> success, Failure failure);
    static void logoutWithId(qint64 userId, Success<QJsonObject> success, Failure failure);
    static void changePassword(const QString& password, const QString& newPassword, qint64 userId, Done success,
                               Failure failure);
    static void checkPassword(qint64 userId, const QString& password, Done success, Failure failure);
    static void getUserEmailAndDeviceId(qint64 userId, Success<GetEmailDeviceResult> success, Failure failure);
    static void bindEmail(const QString& email, qint64 userId, Done success, Failure failure);
    static void bindDevice(const DeviceInfo& deviceInfo, Done success, Failure failure);
    static void saveFeedBackLog(qint64 userId, const QString& logContent, Done success, Failure failure);
    // Unauthenticated. The server reads "{'email':'...'}" as it is; an address holding a quote
    // or a backslash would break out of it and is refused with (-1, "输入邮箱格式错误").
    static void resetPassword(const QString& email, Done success, Failure failure);

    // ---- shared resources and records ----
    static void getAllEnumInfos(Success<GetAllEnumsResult> success, Failure failure);
    static void getProvinceInfos(Success<GetProvinceInfosResult> success, Failure failure);
    static void getSysUserMenuWithId(qint64 userId, Success<GetSysMenuResult> success, Failure failure);
    static void getSchoolPositionsWithSchoolId(qint64 schoolId, Success<GetSchoolPositionsResult> success,
                                               Failure failure);
    // The reply's model (GetUserWholeInfoResult) belongs to the session layer above; the caller
    // names it, so that this layer needs none of the session's headers.
    template <class WholeInfoResult>
    static void getWholeUserInfoById(qint64 userId, Success<WholeInfoResult> success, Failure failure)
    {
        ServiceCall::postMapped<WholeInfoResult>(CommonPaths::kWholeUserInfo, QJsonObject{{QStringLiteral("userId"), userId}},
                                                 CommonTexts::kUserInfoFormat, std::move(success), std::move(failure));
    }
    // The same with the deciphered reply handed to `decode` (off the GUI thread when large).
    static void getWholeUserInfoById(qint64 userId, HttpDecode decode, Failure failure)
    {
        ServiceCall::postDecoded(CommonPaths::kWholeUserInfo, QJsonObject{{QStringLiteral("userId"), userId}},
                                 std::move(decode), std::move(failure));
    }
    static void getStdWholeInfoWithId(qint64 stdId, Success<GetStdWholeInfoResult> success, Failure failure);
    static void getStaffBaseInfoWithId(qint64 staffId, Success<GetStaffBaseInfoResult> success, Failure failure);
    static void getTchCourseInfoListWithId(qint64 staffId, Success<GetTchCourseInfoListDetail> success,
                                           Failure failure);
    static void getSysBannerListWithSchoolId(qint64 schoolId, Success<GetSysBannerListResult> success,
                                             Failure failure);
    static void getSchoolTree(qint64 schoolId, qint64 userId, Success<GetSchoolTreeResult> success, Failure failure);
};
