/*
 * Lists the fields of two menu trees for JsonModel. Both types nest through nextLevelList, whose
 * items are of the type itself, so one field list serves every depth.
 */
#include "foundation/model/MenuModels.h"

// Fields here are archived, while SysUserMenuDetail marks each of its own as not archived.
SA_MODEL_DEFINE(MenuItemBO,
    SA_FIELD(isLeaf),
    SA_FIELD(menuDesc),
    SA_FIELD(menuId),
    SA_FIELD(menuLevel),
    SA_FIELD(menuName),
    SA_FIELD(menuOrder),
    SA_FIELD(menuSign),
    SA_FIELD(menuType),
    SA_FIELD(parentMenuId),
    SA_FIELD(menuIcon),
    SA_FIELD(nextLevelList))
SA_MODEL_DEFINE(GetSysMenuResult,
    SA_FIELD(appMenu))
SA_MODEL_DEFINE(SysUserMenuDetail,
    SA_FIELD_NOT_ARCHIVED(isLeaf),
    SA_FIELD_NOT_ARCHIVED(menuDesc),
    SA_FIELD_NOT_ARCHIVED(menuId),
    SA_FIELD_NOT_ARCHIVED(menuSign),
    SA_FIELD_NOT_ARCHIVED(menuLevel),
    SA_FIELD_NOT_ARCHIVED(menuIcon),
    SA_FIELD_NOT_ARCHIVED(menuName),
    SA_FIELD_NOT_ARCHIVED(menuOrder),
    SA_FIELD_NOT_ARCHIVED(menuType),
    SA_FIELD_NOT_ARCHIVED(parentMenuId),
    SA_FIELD_NOT_ARCHIVED(nextLevelList))
