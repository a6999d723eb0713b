#include "CommonHttpTool.h"
#include "AES.h"
#include "RSAUtil.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "platform/dispatch/Dispatch.h"
#include "session/model/GetUserWholeInfoResult.h"

#include <QJsonDocument>

namespace {
const QString kPara = QStringLiteral("para");

HttpSuccess ignoringData(CommonHttpTool::Done success)
{
    return [success = std::move(success)](const QString&) {
        if (success) success();
    };
}
} // namespace

qint64 CommonHttpTool::errorCode(const ModelError& err)
{
    // A mapping that failed always carries a code; keep a non-zero one should it not.
    return err ? err.intCode() : static_cast<int>(ModelErrorCode::NilInput);
}

QJsonObject CommonHttpTool::objectUnderKey(const QString& json, const QString& key, ModelError* err)
{
    const auto setError = [err](ModelErrorCode code, const QString& message) {
        if (err) {
            err->code = code;
            err->message = message;
        }
    };
    if (json.isEmpty()) {
        setError(ModelErrorCode::NilInput, QStringLiteral("no data"));
        return {};
    }
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
        setError(ModelErrorCode::NilInput, QStringLiteral("not a JSON object"));
        return {};
    }
    const QJsonValue v = doc.object().value(key);
    if (v.isUndefined() || v.isNull()) {
        setError(ModelErrorCode::NilInput, key + QStringLiteral(": missing"));
        return {};
    }
    if (!v.isObject()) {
        setError(ModelErrorCode::TypeMismatch, key + QStringLiteral(": not an object"));
        return {};
    }
    return v.toObject();
}

void CommonHttpTool::failNow(const Failure& failure, qint64 code, const QString& message)
{
    if (!failure) {
        return;
    }
    if (Dispatch::isMainThread()) {
        failure(code, message);
    } else {
        Dispatch::mainAsync([failure, code, message] { failure(code, message); });
    }
}

void CommonHttpTool::postEncrypted(const QString& path, const QJsonObject& dict, bool needDecrypt,
                                   HttpSuccess success, Failure failure)
{
    const QString key = NSUserDefaultUtil::getAESKeyFromOSKToken();
    if (key.isNull()) {
        failNow(failure, -1, HttpTexts::kNoSessionKey);
        return;
    }
    AFNHttpTool::requestWithUrl(path, FormFields{{kPara, AES::encryptDict(dict, key)}}, needDecrypt,
                                std::move(success), std::move(failure));
}

// ---- account and session ----

void CommonHttpTool::getSchoolList(Success<GetSchoolList> success, Failure failure)
{
    AFNHttpTool::requestWithUrl(CommonPaths::kGetSchoolList, FormFields{{kPara, QString()}}, false,
                                mapped<GetSchoolList>(CommonTexts::kSchoolListFormat, std::move(success), failure),
                                failure);
}

void CommonHttpTool::checkTokenValid(qint64 userId, Done success, Failure failure)
{
    if (NSUserDefaultUtil::getAESKeyFromOSKToken().isNull()) {
        failNow(failure, -1, CommonTexts::kSessionExpired);
        return;
    }
    postEncrypted(CommonPaths::kCheckToken, QJsonObject{{QStringLiteral("userId"), userId}}, true,
                  ignoringData(std::move(success)), std::move(failure));
}

void CommonHttpTool::loginWithSchoolId(qint64 schoolId, const QString& stdOrStaffNoOrEmail, const QString& password,
                                       Success<LoginResult> success, Failure failure)
{
    // The school id travels as decimal text, as the server expects.
    const QJsonObject dict{{QStringLiteral("schoolId"), QString::number(schoolId)},
                           {QStringLiteral("loginName"), stdOrStaffNoOrEmail},
                           {QStringLiteral("password"), password}};
    const QString plain = QString::fromUtf8(QJsonDocument(dict).toJson(QJsonDocument::Indented));
    const QString cipher = RSAUtil::encryptString(plain, AppConfig::instance().loginPublicKey());
    if (cipher.isEmpty()) {
        failNow(failure, -1, CommonTexts::kLoginKeyUnusable);
        return;
    }
    AFNHttpTool::requestWithUrl(CommonPaths::kLogin, FormFields{{kPara, cipher}}, false,
                                mapped<LoginResult>(CommonTexts::kLoginFormat, std::move(success), failure), failure);
}

void CommonHttpTool::logoutWithId(qint64 userId, Success<QJsonObject> success, Failure failure)
{
    HttpSuccess onData = [success = std::move(success), failure](const QString& data) {
        const QJsonDocument doc = QJsonDocument::fromJson(data.toUtf8());
        if (data.isEmpty() || !doc.isObject()) {
            if (failure) {
                failure(static_cast<int>(data.isEmpty() ? ModelErrorCode::NilInput : ModelErrorCode::InvalidJson),
                        CommonTexts::kLogoutFormat);
            }
            return;
        }
        if (success) success(doc.object());
    };
    postEncrypted(CommonPaths::kLogout, QJsonObject{{QStringLiteral("userId"), userId}}, true, std::move(onData),
                  std::move(failure));
}

void CommonHttpTool::changePassword(const QString& password, const QString& newPassword, qint64 userId, Done success,
                                    Failure failure)
{
    postEncrypted(CommonPaths::kUpdatePassword,
                  QJsonObject{{QStringLiteral("userId"), userId},
                              {QStringLiteral("password"), password},
                              {QStringLiteral("passwordNew"), newPassword}},
                  true, ignoringData(std::move(success)), std::move(failure));
}

void CommonHttpTool::checkPassword(qint64 userId, const QString& password, Done success, Failure failure)
{
    postEncrypted(CommonPaths::kCheckPassword,
                  QJsonObject{{QStringLiteral("userId"), userId}, {QStringLiteral("password"), password}}, true,
                  ignoringData(std::move(success)), std::move(failure));
}

void CommonHttpTool::getUserEmailAndDeviceId(qint64 userId, Success<GetEmailDeviceResult> success, Failure failure)
{
    postEncrypted(CommonPaths::kEmailAndDevice, QJsonObject{{QStringLiteral("userId"), userId}}, true,
                  mapped<GetEmailDeviceResult>(CommonTexts::kUserInfoFormat, std::move(success), failure), failure);
}

void CommonHttpTool::bindEmail(const QString& email, qint64 userId, Done success, Failure failure)
{
    postEncrypted(CommonPaths::kBindEmail,
                  QJsonObject{{QStringLiteral("userId"), userId}, {QStringLiteral("email"), email}}, true,
                  ignoringData(std::move(success)), std::move(failure));
}

void CommonHttpTool::bindDevice(const DeviceInfo& deviceInfo, Done success, Failure failure)
{
    postEncrypted(CommonPaths::kBindDevice, QJsonObject{{QStringLiteral("deviceInfo"), deviceInfo.toJsonObject()}},
                  true, ignoringData(std::move(success)), std::move(failure));
}

void CommonHttpTool::saveFeedBackLog(qint64 userId, const QString& logContent, Done success, Failure failure)
{
    postEncrypted(CommonPaths::kFeedback,
                  QJsonObject{{QStringLiteral("userId"), userId},
                              {QStringLiteral("logType"), 2},
                              {QStringLiteral("logContent"), logContent}},
                  true, ignoringData(std::move(success)), std::move(failure));
}

void CommonHttpTool::resetPassword(const QString& email, Done success, Failure failure)
{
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
    postEncrypted(CommonPaths::kAllEnums, QJsonObject{}, true,
                  mapped<GetAllEnumsResult>(CommonTexts::kEnumsFormat, std::move(success), failure), failure);
}

void CommonHttpTool::getProvinceInfos(Success<GetProvinceInfosResult> success, Failure failure)
{
    postEncrypted(CommonPaths::kProvinces, QJsonObject{}, true,
                  mapped<GetProvinceInfosResult>(CommonTexts::kProvincesFormat, std::move(success), failure),
                  failure);
}

void CommonHttpTool::getSysUserMenuWithId(qint64 userId, Success<GetSysMenuResult> success, Failure failure)
{
    postEncrypted(CommonPaths::kSysMenu, QJsonObject{{QStringLiteral("userId"), userId}}, true,
                  mapped<GetSysMenuResult>(CommonTexts::kMenuFormat, std::move(success), failure), failure);
}

void CommonHttpTool::getSchoolPositionsWithSchoolId(qint64 schoolId, Success<GetSchoolPositionsResult> success,
                                                    Failure failure)
{
    postEncrypted(CommonPaths::kSchoolPositions, QJsonObject{{QStringLiteral("schoolId"), schoolId}}, true,
                  mapped<GetSchoolPositionsResult>(CommonTexts::kPositionsFormat, std::move(success), failure),
                  failure);
}

void CommonHttpTool::getWholeUserInfoById(qint64 userId, Success<GetUserWholeInfoResult> success, Failure failure)
{
    postEncrypted(CommonPaths::kWholeUserInfo, QJsonObject{{QStringLiteral("userId"), userId}}, true,
                  mapped<GetUserWholeInfoResult>(CommonTexts::kUserInfoFormat, std::move(success), failure), failure);
}

void CommonHttpTool::getStdWholeInfoWithId(qint64 stdId, Success<GetStdWholeInfoResult> success, Failure failure)
{
    postEncrypted(CommonPaths::kStdWholeInfo, QJsonObject{{QStringLiteral("stdId"), stdId}}, true,
                  mappedUnderKey<GetStdWholeInfoResult>(QStringLiteral("stdWholeInfo"), CommonTexts::kUserInfoFormat,
                                                        std::move(success), failure),
                  failure);
}

void CommonHttpTool::getStaffBaseInfoWithId(qint64 staffId, Success<GetStaffBaseInfoResult> success, Failure failure)
{
    postEncrypted(CommonPaths::kStaffBaseInfo, QJsonObject{{QStringLiteral("staffId"), staffId}}, true,
                  mappedUnderKey<GetStaffBaseInfoResult>(QStringLiteral("staffInfo"), CommonTexts::kUserInfoFormat,
                                                         std::move(success), failure),
                  failure);
}

void CommonHttpTool::getTchCourseInfoListWithId(qint64 staffId, Success<GetTchCourseInfoListDetail> success,
                                                Failure failure)
{
    postEncrypted(CommonPaths::kTchCourseList, QJsonObject{{QStringLiteral("staffId"), staffId}}, true,
                  mapped<GetTchCourseInfoListDetail>(CommonTexts::kUserInfoFormat, std::move(success), failure),
                  failure);
}

void CommonHttpTool::getSysBannerListWithSchoolId(qint64 schoolId, Success<GetSysBannerListResult> success,
                                                  Failure failure)
{
    postEncrypted(CommonPaths::kBannerList, QJsonObject{{QStringLiteral("schoolId"), schoolId}}, true,
                  mapped<GetSysBannerListResult>(CommonTexts::kBannerFormat, std::move(success), failure), failure);
}

void CommonHttpTool::getSchoolTree(qint64 schoolId, qint64 userId, Success<GetSchoolTreeResult> success,
                                   Failure failure)
{
    postEncrypted(CommonPaths::kSchoolTree,
                  QJsonObject{{QStringLiteral("schoolId"), schoolId}, {QStringLiteral("userId"), userId}}, true,
                  mapped<GetSchoolTreeResult>(CommonTexts::kSchoolTreeFormat, std::move(success), failure), failure);
}
