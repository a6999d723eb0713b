/*
 * Lists the four optional fields of the account model.
 */
#include "session/model/SysUserInfoBO.h"

SA_MODEL_DEFINE(SysUserInfoBO,
    SA_FIELD(joinId),
    SA_FIELD(userId),
    SA_FIELD(userType),
    SA_FIELD(schoolId))
