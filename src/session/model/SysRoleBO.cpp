/*
 * Defines the role model and completes older archives before the base reads them.
 */
#include "session/model/SysRoleBO.h"

std::optional<SysRoleBO> SysRoleBO::fromArchive(const QCborMap& archive)
{
    QCborMap filled = archive;
    const auto fillMissing = [&filled](const QString& key, const QCborValue& value) {
        const QCborValue v = filled.value(key);
        // A stored null counts as missing; other values stay as they are.
        if (v.isUndefined() || v.isNull()) {
            filled.insert(key, value);
        }
    };
    fillMissing(QStringLiteral("roleId"), QCborValue(qint64(0)));
    fillMissing(QStringLiteral("roleCd"), QCborValue(QString()));
    fillMissing(QStringLiteral("roleName"), QCborValue(QString()));
    fillMissing(QStringLiteral("roleDesc"), QCborValue(QString()));
    // The base must be named here, since a bare fromArchive would call this function again without
    // end.
    return JsonModel<SysRoleBO>::fromArchive(filled);
}

SA_MODEL_DEFINE(SysRoleBO,
    SA_FIELD(roleId),
    SA_FIELD(roleCd),
    SA_FIELD(roleName),
    SA_FIELD(roleDesc))
