#pragma once
// The system account of the logged-in user (archived in "SYS_USER_INFO").
#include "foundation/model/JsonModel.h"

struct SysUserInfoBO : JsonModel<SysUserInfoBO> {
    std::optional<qint64> joinId;    // id of the account's student or staff record
    std::optional<qint64> userId;
    std::optional<qint64> userType;  // 1 student, any other value staff
    std::optional<qint64> schoolId;

    SA_MODEL(SysUserInfoBO)
};
