/*
 * Lists the two fields a friend adds to a user.
 */
#include "session/model/FriendUserInfoBO.h"

SA_DERIVED_MODEL_DEFINE(FriendUserInfoBO, BaseUserInfoBO,
    SA_FIELD(friendsType),
    SA_FIELD(friendsDesc))
