/*
 * Defines the wire group model, adding the member list field.
 */
#include "session/model/GroupInfoDTO.h"

SA_DERIVED_MODEL_DEFINE(GroupInfoDTO, BaseGroupInfo,
    SA_FIELD(groupUserList))
