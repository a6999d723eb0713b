/*
 * Builds the account, session and shared-resource requests and shapes their replies for the
 * caller. School list, login and password reset call AFNHttpTool directly, with a form field
 * filled here and decryption off; the other calls hand a JSON object to ServiceCall. Callbacks are
 * wrapped on the way: ignoringData where the outcome alone matters, mapped or mappedUnderKey where
 * a model is wanted, and a handwritten handler for logout. No call state is kept here; the session
 * key and the login key are read at the moment of the call.
 */
#include "CommonHttpTool.h"
#include "ServiceCall.h"
#include "AES.h"
#include "RSAUtil.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "platform/dispatch/Dispatch.h"

#include <QJsonDocument>

namespace {
const QString kPara = QStringLiteral("para");
} // namespace

using ServiceCall::failNow;
using ServiceCall::ignoringData;
using ServiceCall::mapped;
using ServiceCall::mappedUnderKey;

// ---- account and session ----

void CommonHttpTool::getSchoolList(Success<GetSchoolList> success, Failure failure)
{
    // failure is copied into both places: the mapping step needs it for data that does not fit the
    // model, the request for a call that fails. Moving it into one could leave the other empty,
    // since C++ does not fix the order in which arguments are evaluated.
    AFNHttpTool::requestWithUrl(CommonPaths::kGetSchoolList, FormFields{{kPara, QString()}}, false,
                                mapped<GetSchoolList>(CommonTexts::kSchoolListFormat, std::move(success), failure),
                                failure);
}

void CommonHttpTool::checkTokenValid(qint64 userId, Done success, Failure failure)
{
    // A null key ends the call before anything is sent, and the return keeps the request from
    // adding a second outcome.
    if (NSUserDefaultUtil::getAESKeyFromOSKToken().isNull()) {
        failNow(failure, -1, CommonTexts::kSessionExpired);
        return;
    }
    // With the data ignored there is no mapping step to report errors, so failure has one user and
    // can be moved.
    ServiceCall::post(CommonPaths::kCheckToken, QJsonObject{{QStringLiteral("userId"), userId}}, true,
                  ignoringData(std::move(success)), std::move(failure));
}

void CommonHttpTool::loginWithSchoolId(qint64 schoolId, const QString& stdOrStaffNoOrEmail, const QString& password,
                                       Success<LoginResult> success, Failure failure)
{
    // The school id travels as decimal text, as the server expects.
    const QJsonObject dict{{QStringLiteral("schoolId"), QString::number(schoolId)},
                           {QStringLiteral("loginName"), stdOrStaffNoOrEmail},
                           {QStringLiteral("password"), password}};
    // QJsonObject keeps its keys sorted, so the text runs loginName, password, schoolId whatever
    // the order above; its escaping lets a password hold quotes or backslashes.
    const QString plain = QString::fromUtf8(QJsonDocument(dict).toJson(QJsonDocument::Indented));
    const QString cipher = RSAUtil::encryptString(plain, AppConfig::instance().loginPublicKey());
    // Empty cipher text is taken as a failed encryption, and the call stops before a login without
    // credentials goes out.
    if (cipher.isEmpty()) {
        failNow(failure, -1, CommonTexts::kLoginKeyUnusable);
        return;
    }
    // kLogin has the same text as kLoginPath in AFNHttpTool.h. The request core takes the reply's
    // token cookie on the login path only, so the two must change together.
    AFNHttpTool::requestWithUrl(CommonPaths::kLogin, FormFields{{kPara, cipher}}, false,
                                mapped<LoginResult>(CommonTexts::kLoginFormat, std::move(success), failure), failure);
}

void CommonHttpTool::logoutWithId(qint64 userId, Success<QJsonObject> success, Failure failure)
{
    // The lambda copies failure, which leaves the original intact for the move into post below;
    // capturing it by move would hand post an empty callback.
    HttpSuccess onData = [success = std::move(success), failure](const QString& data) {
        const QJsonDocument doc = QJsonDocument::fromJson(data.toUtf8());
        // Null and empty data both count as NilInput, since isEmpty holds for either. Text that is
        // no object, such as [1] or broken JSON, gives InvalidJson, while {} passes and reaches
        // success.
        if (data.isEmpty() || !doc.isObject()) {
            if (failure) {
                failure(static_cast<int>(data.isEmpty() ? ModelErrorCode::NilInput : ModelErrorCode::InvalidJson),
                        CommonTexts::kLogoutFormat);
            }
            return;
        }
        if (success) success(doc.object());
    };
    ServiceCall::post(CommonPaths::kLogout, QJsonObject{{QStringLiteral("userId"), userId}}, true, std::move(onData),
                  std::move(failure));
}

// Both passwords are plain strings, so swapped arguments would still compile: the first goes out
// as "password", the second as "passwordNew".
void CommonHttpTool::changePassword(const QString& password, const QString& newPassword, qint64 userId, Done success,
                                    Failure failure)
{
    ServiceCall::post(CommonPaths::kUpdatePassword,
                  QJsonObject{{QStringLiteral("userId"), userId},
                              {QStringLiteral("password"), password},
                              {QStringLiteral("passwordNew"), newPassword}},
                  true, ignoringData(std::move(success)), std::move(failure));
}

void CommonHttpTool::checkPassword(qint64 userId, const QString& password, Done success, Failure failure)
{
    ServiceCall::post(CommonPaths::kCheckPassword,
                  QJsonObject{{QStringLiteral("userId"), userId}, {QStringLiteral("password"), password}}, true,
                  ignoringData(std::move(success)), std::move(failure));
}

void CommonHttpTool::getUserEmailAndDeviceId(qint64 userId, Success<GetEmailDeviceResult> success, Failure failure)
{
    ServiceCall::post(CommonPaths::kEmailAndDevice, QJsonObject{{QStringLiteral("userId"), userId}}, true,
                  mapped<GetEmailDeviceResult>(CommonTexts::kUserInfoFormat, std::move(success), failure), failure);
}

void CommonHttpTool::bindEmail(const QString& email, qint64 userId, Done success, Failure failure)
{
    ServiceCall::post(CommonPaths::kBindEmail,
                  QJsonObject{{QStringLiteral("userId"), userId}, {QStringLiteral("email"), email}}, true,
                  ignoringData(std::move(success)), std::move(failure));
}

void CommonHttpTool::bindDevice(const DeviceInfo& deviceInfo, Done success, Failure failure)
{
    // The device description travels as a nested object with no userId beside it, so whatever ties
    // it to a user must come from DeviceInfo or the session.
    ServiceCall::post(CommonPaths::kBindDevice, QJsonObject{{QStringLiteral("deviceInfo"), deviceInfo.toJsonObject()}},
                  true, ignoringData(std::move(success)), std::move(failure));
}

void CommonHttpTool::saveFeedBackLog(qint64 userId, const QString& logContent, Done success, Failure failure)
{
    // logType is fixed at 2; callers choose only the user and the content.
    ServiceCall::post(CommonPaths::kFeedback,
                  QJsonObject{{QStringLiteral("userId"), userId},
                              {QStringLiteral("logType"), 2},
                              {QStringLiteral("logContent"), logContent}},
                  true, ignoringData(std::move(success)), std::move(failure));
}

void CommonHttpTool::resetPassword(const QString& email, Done success, Failure failure)
{
    // An empty address holds neither character, so it passes and goes out as {'email':''}.
    if (email.contains(QLatin1Char('\'')) || email.contains(QLatin1Char('\\'))) {
        failNow(failure, -1, CommonTexts::kEmailFormatError);
        return;
    }
    const QString para = QStringLiteral("{'email':'%1'}").arg(email);
    AFNHttpTool::requestWithUrl(CommonPaths::kResetPassword, FormFields{{kPara, para}}, false,
                                ignoringData(std::move(success)), std::move(failure));
}

// ---- shared resources and records ----

void CommonHttpTool::getAllEnumInfos(Success<GetAllEnumsResult> success, Failure failure)
{
    ServiceCall::post(CommonPaths::kAllEnums, QJsonObject{}, true,
                  mapped<GetAllEnumsResult>(CommonTexts::kEnumsFormat, std::move(success), failure), failure);
}

void CommonHttpTool::getProvinceInfos(Success<GetProvinceInfosResult> success, Failure failure)
{
    ServiceCall::post(CommonPaths::kProvinces, QJsonObject{}, true,
                  mapped<GetProvinceInfosResult>(CommonTexts::kProvincesFormat, std::move(success), failure),
                  failure);
}

void CommonHttpTool::getSysUserMenuWithId(qint64 userId, Success<GetSysMenuResult> success, Failure failure)
{
    ServiceCall::post(CommonPaths::kSysMenu, QJsonObject{{QStringLiteral("userId"), userId}}, true,
                  mapped<GetSysMenuResult>(CommonTexts::kMenuFormat, std::move(success), failure), failure);
}

void CommonHttpTool::getSchoolPositionsWithSchoolId(qint64 schoolId, Success<GetSchoolPositionsResult> success,
                                                    Failure failure)
{
    // Here schoolId is a JSON number, whereas login sends it as text: 12 against "12".
    ServiceCall::post(CommonPaths::kSchoolPositions, QJsonObject{{QStringLiteral("schoolId"), schoolId}}, true,
                  mapped<GetSchoolPositionsResult>(CommonTexts::kPositionsFormat, std::move(success), failure),
                  failure);
}

void CommonHttpTool::getStdWholeInfoWithId(qint64 stdId, Success<GetStdWholeInfoResult> success, Failure failure)
{
    // The key must match the server's spelling; staff records use "staffInfo" instead.
    ServiceCall::post(CommonPaths::kStdWholeInfo, QJsonObject{{QStringLiteral("stdId"), stdId}}, true,
                  mappedUnderKey<GetStdWholeInfoResult>(QStringLiteral("stdWholeInfo"), CommonTexts::kUserInfoFormat,
                                                        std::move(success), failure),
                  failure);
}

void CommonHttpTool::getStaffBaseInfoWithId(qint64 staffId, Success<GetStaffBaseInfoResult> success, Failure failure)
{
    ServiceCall::post(CommonPaths::kStaffBaseInfo, QJsonObject{{QStringLiteral("staffId"), staffId}}, true,
                  mappedUnderKey<GetStaffBaseInfoResult>(QStringLiteral("staffInfo"), CommonTexts::kUserInfoFormat,
                                                         std::move(success), failure),
                  failure);
}

void CommonHttpTool::getTchCourseInfoListWithId(qint64 staffId, Success<GetTchCourseInfoListDetail> success,
                                                Failure failure)
{
    // Shares its format error text with the user record calls, so the message alone does not tell
    // which call failed.
    ServiceCall::post(CommonPaths::kTchCourseList, QJsonObject{{QStringLiteral("staffId"), staffId}}, true,
                  mapped<GetTchCourseInfoListDetail>(CommonTexts::kUserInfoFormat, std::move(success), failure),
                  failure);
}

void CommonHttpTool::getSysBannerListWithSchoolId(qint64 schoolId, Success<GetSysBannerListResult> success,
                                                  Failure failure)
{
    ServiceCall::post(CommonPaths::kBannerList, QJsonObject{{QStringLiteral("schoolId"), schoolId}}, true,
                  mapped<GetSysBannerListResult>(CommonTexts::kBannerFormat, std::move(success), failure), failure);
}

void CommonHttpTool::getSchoolTree(qint64 schoolId, qint64 userId, Success<GetSchoolTreeResult> success,
                                   Failure failure)
{
    ServiceCall::post(CommonPaths::kSchoolTree,
                  QJsonObject{{QStringLiteral("schoolId"), schoolId}, {QStringLiteral("userId"), userId}}, true,
                  mapped<GetSchoolTreeResult>(CommonTexts::kSchoolTreeFormat, std::move(success), failure), failure);
}
