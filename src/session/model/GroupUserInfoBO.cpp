/*
 * Lists the three fields a group member adds to a user.
 */
#include "session/model/GroupUserInfoBO.h"

SA_DERIVED_MODEL_DEFINE(GroupUserInfoBO, BaseUserInfoBO,
    SA_FIELD(groupUserDesc),
    SA_FIELD(groupUserRole),
    SA_FIELD(groupUserStatus))
