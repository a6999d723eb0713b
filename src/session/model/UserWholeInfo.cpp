/*
 * Ties the reply's JSON keys to the fields, lenient for the single nested objects and strict for
 * the lists.
 */
#include "session/model/UserWholeInfo.h"

SA_MODEL_DEFINE(UserWholeInfo,
    SA_FIELD_LENIENT(userInfo),
    SA_FIELD(userFriendsList),
    SA_FIELD(userGroupList),
    SA_FIELD(userHideList),
    SA_FIELD(sysRoleList),
    SA_FIELD_LENIENT(sysUserInfo),
    SA_FIELD_LENIENT(curTerm),
    SA_FIELD_LENIENT(staffInfo),
    SA_FIELD_LENIENT(studentInfo))
