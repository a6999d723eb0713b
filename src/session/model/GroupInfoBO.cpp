/*
 * Defines the in-memory group model; its field list leaves out groupMemberDict.
 */
#include "session/model/GroupInfoBO.h"

SA_DERIVED_MODEL_DEFINE(GroupInfoBO, BaseGroupInfo)
