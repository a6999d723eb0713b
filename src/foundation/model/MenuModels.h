#pragma once
// The user's menu tree: the root's children are the home page's tiles; a leaf carries the
// menu code of the screen the router opens.
#include "foundation/model/JsonModel.h"

struct MenuItemBO : JsonModel<MenuItemBO> {
    std::optional<qint64> isLeaf;        // 0: a node with children; anything else: a leaf
    std::optional<QString> menuDesc;
    std::optional<qint64> menuId;
    std::optional<qint64> menuLevel;
    std::optional<QString> menuName;     // shown on tiles, in lists and as a list's title
    std::optional<qint64> menuOrder;
    std::optional<QString> menuSign;     // a leaf's menu code, a decimal number as text
    std::optional<qint64> menuType;
    std::optional<qint64> parentMenuId;
    std::optional<QString> menuIcon;     // URL of the tile's picture
    std::optional<QList<MenuItemBO>> nextLevelList;   // children in display order
    SA_MODEL(MenuItemBO)
};

struct GetSysMenuResult : JsonModel<GetSysMenuResult> {
    std::optional<MenuItemBO> appMenu;   // the root of the user's menu tree
    SA_MODEL(GetSysMenuResult)
};

// The same tree with text-typed fields, as the course sign-in service's menu call reads it.
struct SysUserMenuDetail : JsonModel<SysUserMenuDetail> {
    std::optional<QString> isLeaf;
    std::optional<QString> menuDesc;
    std::optional<qint64> menuId;
    std::optional<QString> menuSign;
    std::optional<QString> menuLevel;
    std::optional<QString> menuIcon;
    std::optional<QString> menuName;
    std::optional<QString> menuOrder;
    std::optional<qint64> menuType;
    std::optional<qint64> parentMenuId;
    std::optional<QList<SysUserMenuDetail>> nextLevelList;
    SA_MODEL(SysUserMenuDetail)
};
