#pragma once
// The shared server resources many screens read and that change rarely: the user's menu
// tree, the school tree, the home-page banners, the school list and the school's places.
// Each answers from the global disk cache while its entry lives (the menu also from a copy
// in memory for 12 hours) and otherwise from the server, storing what it got.
//
// Success may be called before the call returns (an answer from memory or disk) or later on
// the GUI thread (an answer from the server). Cache keys hold neither user nor school: an
// entry answers every request until it expires or the cache is emptied.
#include "foundation/net/CommonHttpTool.h"

class CommonCacheService {
public:
    static CommonCacheService& getInstance();
    CommonCacheService(const CommonCacheService&) = delete;
    CommonCacheService& operator=(const CommonCacheService&) = delete;

    static inline const QString kSysMenuKey = QStringLiteral("sys_menu");
    static inline const QString kSchoolTreeKey = QStringLiteral("school_tree");
    static inline const QString kBannerListKey = QStringLiteral("sys_banner_list");
    static inline const QString kSchoolListKey = QStringLiteral("school_list");
    static inline const QString kSchoolPositionsKey = QStringLiteral("school_positions");
    static constexpr qint64 kDayLifetime = 86400;
    static constexpr qint64 kBannerLifetime = 3600;
    static constexpr qint64 kSchoolListLifetime = 60;
    static constexpr qint64 kMenuMemoryLifetime = 43200;

    // The menu tree's root; none when the server's result had no tree.
    void getSysMenu(CommonHttpTool::Success<std::optional<MenuItemBO>> success, CommonHttpTool::Failure failure);
    void getSchoolTree(qint64 schoolId, qint64 userId, CommonHttpTool::Success<GetSchoolTreeResult> success,
                       CommonHttpTool::Failure failure);
    // Fails with (-1, "获取到轮播内容为空") and stores nothing when the list is empty or missing.
    void getSysBannerListwithSchoolId(qint64 schoolId, CommonHttpTool::Success<GetSysBannerListResult> success,
                                      CommonHttpTool::Failure failure);
    void getSchoolList(CommonHttpTool::Success<GetSchoolList> success, CommonHttpTool::Failure failure);
    void getSchoolPosition(qint64 schoolId, CommonHttpTool::Success<GetSchoolPositionsResult> success,
                           CommonHttpTool::Failure failure);
    // Forgets the in-memory menu and empties the global disk cache.
    bool clearCache();

    std::optional<MenuItemBO> menuItemBO() const { return m_menuItemBO; }
    qint64 lastGetMenuTimeStamp() const { return m_lastGetMenuTimeStamp; }

private:
    CommonCacheService() = default;
    static qint64 nowSeconds();

    std::optional<MenuItemBO> m_menuItemBO;
    qint64 m_lastGetMenuTimeStamp = 0;
    // Bumped by clearCache: a reply to a fetch started before the clearing (another user's,
    // or a screen already closed) still answers its caller but is not stored.
    quint64 m_generation = 0;
};
