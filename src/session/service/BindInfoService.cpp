/*
 * Keeps the bound e-mail and device twice, as two mutex-guarded fields and as one archived record.
 * A server load fills the fields and then writes the record, a local load fills them from it, and
 * a change sets one field and rewrites the record with both. The mutex is held only while the
 * fields are touched, so file work and callbacks run without it.
 */
#include "session/service/BindInfoService.h"

#include "foundation/net/CommonHttpTool.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/store/KeyedArchiverUtil.h"

const QString BindInfoService::kBindInfoFile = QStringLiteral("BIND_INFO");
const QString BindInfoService::kSaveFailedText = QStringLiteral("保存绑定信息失败");

BindInfoService& BindInfoService::getInstance()
{
    static BindInfoService* service = new BindInfoService();   // lives until the process ends
    return *service;
}

void BindInfoService::loadResFromServer(LoadSuccess success, LoadFailure failure)
{
    // The reply may come late, but the callback can use this because the single instance is never
    // deleted.
    CommonHttpTool::getUserEmailAndDeviceId(
        AppSessionValues::getInstance().curUserId(),
        [this, success, failure](const GetEmailDeviceResult& result) {
            const UserEmailAndDeviceInfo& bound = result.userEmailAndDeviceInfo;
            {
                QMutexLocker lock(&m_mutex);
                m_curUserEmail = bound.email;
                m_deviceInfo = bound.deviceInfo;
            }
            // The fields already hold the new binding here, so after a failed write the getters
            // still return what the server sent.
            if (!KeyedArchiverUtil::saveModel(bound, kBindInfoFile)) {
                if (failure) failure(-1, kSaveFailedText);
                return;
            }
            if (success) success();
        },
        [failure](qint64 code, const QString& message) {
            if (failure) failure(code, message);
        });
}

void BindInfoService::loadResFromLocal(LoadSuccess success, LoadFailure)
{
    const auto stored = KeyedArchiverUtil::getModelFromFile<UserEmailAndDeviceInfo>(kBindInfoFile);
    {
        QMutexLocker lock(&m_mutex);
        // With no readable record both fields are emptied, so values from an earlier load do not
        // linger.
        m_curUserEmail = stored ? stored->email : std::nullopt;
        m_deviceInfo = stored ? stored->deviceInfo : std::nullopt;
    }
    if (success) success();
}

bool BindInfoService::clearLocalCache()
{
    {
        QMutexLocker lock(&m_mutex);
        m_curUserEmail.reset();
        m_deviceInfo.reset();
    }
    return FileUtil::deleteFile(kBindInfoFile);
}

bool BindInfoService::changeEmail(const QString& email)
{
    std::optional<DeviceInfo> device;
    {
        QMutexLocker lock(&m_mutex);
        m_curUserEmail = email;
        // The device is copied under the same lock because the record is rewritten whole and would
        // otherwise lose it.
        device = m_deviceInfo;
    }
    return archive(email, device);
}

bool BindInfoService::changeDeviceId(const DeviceInfo& deviceInfo)
{
    std::optional<QString> email;
    {
        QMutexLocker lock(&m_mutex);
        m_deviceInfo = deviceInfo;
        email = m_curUserEmail;
    }
    return archive(email, deviceInfo);
}

// Takes its values as arguments and does not lock, so callers pass copies made under the mutex.
bool BindInfoService::archive(const std::optional<QString>& email, const std::optional<DeviceInfo>& device)
{
    UserEmailAndDeviceInfo bound;
    bound.email = email;
    bound.deviceInfo = device;
    return KeyedArchiverUtil::saveModel(bound, kBindInfoFile);
}

std::optional<QString> BindInfoService::curUserEmail() const
{
    QMutexLocker lock(&m_mutex);
    return m_curUserEmail;
}

std::optional<DeviceInfo> BindInfoService::deviceInfo() const
{
    QMutexLocker lock(&m_mutex);
    return m_deviceInfo;
}
