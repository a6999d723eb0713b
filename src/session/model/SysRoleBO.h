#pragma once
// One system role of the user (the list is archived in "SYS_ROLE_LIST"). Every field is required.
#include "foundation/model/JsonModel.h"

struct SysRoleBO : JsonModel<SysRoleBO> {
    qint64 roleId = 0;
    QString roleCd;
    QString roleName;
    QString roleDesc;

    SA_MODEL(SysRoleBO)

    // Archives written without "roleId" read back with roleId 0; missing texts read back empty.
    static std::optional<SysRoleBO> fromArchive(const QCborMap& archive);
};
