/*
 * Creates the service on first use, registers the pointer types it sends around, and picks the kit
 * it talks to: the one set by setIMKit, else the app's own.
 */
#include "WholeUserInfoInternal.h"

// The service itself: the single instance, the archive file names, the kit it tells.

using namespace WholeUserInfoInternal;

const QString WholeUserInfoService::kSysRoleListFile = QStringLiteral("SYS_ROLE_LIST");
const QString WholeUserInfoService::kSysUserInfoFile = QStringLiteral("SYS_USER_INFO");
const QString WholeUserInfoService::kCurrentTermFile = QStringLiteral("CURRENT_TERM_INFO");
const QString WholeUserInfoService::kStaffInfoFile = QStringLiteral("STAFF_INFO");
const QString WholeUserInfoService::kStudentInfoFile = QStringLiteral("STUDENT_INFO");

WholeUserInfoService& WholeUserInfoService::getInstance()
{
    // Built on the first call, and only once even if several threads call together.
    static WholeUserInfoService service;
    return service;
}

WholeUserInfoService::WholeUserInfoService()
    : m_curUserId(AppSessionValues::getInstance().curUserId())
{
    qRegisterMetaType<UserInfoPtr>();
    qRegisterMetaType<FriendInfoPtr>();
    qRegisterMetaType<GroupInfoPtr>();
    touchTables();
}

void WholeUserInfoService::setIMKit(IMKitBridge* kit)
{
    // Not owned: the kit must outlive its use here. Null brings back the app's kit.
    m_kit = kit;
}

IMKitBridge& WholeUserInfoService::imKit() const
{
    return m_kit ? *m_kit : AppIMKitBridge::getInstance();
}

QString WholeUserInfoService::tagText(const QList<qint64>& tags)
{
    QStringList parts;
    for (qint64 tag : tags) {
        parts << QString::number(tag);
    }
    return parts.join(QLatin1Char(','));
}
