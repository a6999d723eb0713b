/*
 * Answers requests for five shared server resources by one path: look in the disk cache, answer at
 * once on a hit, otherwise call CommonHttpTool, store the reply and answer. Three of the getters
 * run it through cachedOrFetched. The menu puts a copy in memory in front of the disk and the
 * banner list rejects an empty reply, so both spell the steps out themselves. A fetch remembers
 * m_generation as it was at its start, and its reply is stored only if clearCache has not raised
 * the number since.
 */
#include "CommonCacheService.h"
#include "AppSessionValues.h"
#include "platform/store/DiskCache.h"

namespace {

const QString kEmptyBanners = QStringLiteral("获取到轮播内容为空");

// A live entry read back into its model; a damaged one counts as absent.
template <class M>
std::optional<M> cached(const QString& key)
{
    // An entry that is not a map ends here, including the Null stored for a menu reply without a
    // tree, so the caller goes on to the server.
    const auto value = DiskCache::globalCache().objectForKey(key);
    if (!value || !value->isMap()) {
        return std::nullopt;
    }
    return M::fromArchive(value->toMap());
}

template <class M>
void store(const M& model, const QString& key, qint64 lifetime)
{
    DiskCache::globalCache().setObject(model.toArchive(), key, lifetime);
}

// Answers from the disk entry, or fetches, stores and answers.
template <class M>
void cachedOrFetched(const quint64& generation, const QString& key, qint64 lifetime, CommonHttpTool::Success<M> success,
                     CommonHttpTool::Failure failure,
                     const std::function<void(CommonHttpTool::Success<M>, CommonHttpTool::Failure)>& fetch)
{
    if (auto hit = cached<M>(key)) {
        if (success) success(*hit);
        return;
    }
    // The generation is captured twice: the reference shows its value when the reply arrives,
    // started its value when the fetch began. If a fetch starts at 3 and clearCache runs once
    // before the reply, 4 == 3 is false and the result is handed on but not stored. The reference
    // must outlive the request, which holds because it names a member of a service that is never
    // destroyed.
    fetch(
        [&generation, started = generation, key, lifetime, success](const M& result) {
            if (generation == started) store(result, key, lifetime);
            if (success) success(result);
        },
        failure);
}

} // namespace

CommonCacheService& CommonCacheService::getInstance()
{
    static CommonCacheService* service = new CommonCacheService();   // lives until the process ends
    return *service;
}

qint64 CommonCacheService::nowSeconds()
{
    // The disk cache's own clock, cut to whole seconds so that a difference of two readings
    // compares directly with kMenuMemoryLifetime.
    return DiskCache::globalCache().nowMs() / 1000;
}

void CommonCacheService::getSysMenu(CommonHttpTool::Success<std::optional<MenuItemBO>> success,
                                    CommonHttpTool::Failure failure)
{
    const qint64 now = nowSeconds();
    // The age must stay under 43200 s; at exactly 43200 the disk is asked again. The memory copy
    // can outlive the disk entry: a menu read from disk at hour 23 of its day is served until hour
    // 35.
    if (m_menuItemBO && now - m_lastGetMenuTimeStamp < kMenuMemoryLifetime) {
        if (success) success(m_menuItemBO);
        return;
    }
    // The assignment also drops an outdated copy: without a live disk entry the member becomes
    // empty, and menuItemBO() gives none while the fetch runs.
    m_menuItemBO = cached<MenuItemBO>(kSysMenuKey);
    if (m_menuItemBO) {
        m_lastGetMenuTimeStamp = now;
        if (success) success(m_menuItemBO);
        return;
    }
    CommonHttpTool::getSysUserMenuWithId(
        AppSessionValues::getInstance().curUserId(),
        [this, started = m_generation, success](const GetSysMenuResult& result) {
            if (started != m_generation) {
                if (success) success(result.appMenu);
                return;
            }
            // A result without a tree is stored as none and reads back as absent.
            DiskCache::globalCache().setObject(result.appMenu ? QCborValue(result.appMenu->toArchive())
                                                              : QCborValue(QCborValue::Null),
                                               kSysMenuKey, kDayLifetime);
            // The tree itself goes only to disk here. While m_menuItemBO is empty the next call
            // fails the memory test whatever this time says, loads the tree from disk and sets the
            // time anew.
            m_lastGetMenuTimeStamp = nowSeconds();
            if (success) success(result.appMenu);
        },
        failure);
}

void CommonCacheService::getSchoolTree(qint64 schoolId, qint64 userId,
                                       CommonHttpTool::Success<GetSchoolTreeResult> success,
                                       CommonHttpTool::Failure failure)
{
    cachedOrFetched<GetSchoolTreeResult>(m_generation, kSchoolTreeKey, kDayLifetime, std::move(success), std::move(failure),
                                         [schoolId, userId](auto s, auto f) {
                                             CommonHttpTool::getSchoolTree(schoolId, userId, std::move(s), std::move(f));
                                         });
}

void CommonCacheService::getSysBannerListwithSchoolId(qint64 schoolId,
                                                      CommonHttpTool::Success<GetSysBannerListResult> success,
                                                      CommonHttpTool::Failure failure)
{
    if (auto hit = cached<GetSysBannerListResult>(kBannerListKey)) {
        if (success) success(*hit);
        return;
    }
    CommonHttpTool::getSysBannerListWithSchoolId(
        schoolId,
        [this, started = m_generation, success, failure](const GetSysBannerListResult& result) {
            // Tested before storing, so an empty reply never holds the key for an hour and the
            // next call asks the server again.
            if (!result.sysBannerList || result.sysBannerList->isEmpty()) {
                if (failure) failure(-1, kEmptyBanners);
                return;
            }
            if (started == m_generation) store(result, kBannerListKey, kBannerLifetime);
            if (success) success(result);
        },
        failure);
}

void CommonCacheService::getSchoolList(CommonHttpTool::Success<GetSchoolList> success,
                                       CommonHttpTool::Failure failure)
{
    cachedOrFetched<GetSchoolList>(m_generation, kSchoolListKey, kSchoolListLifetime, std::move(success), std::move(failure),
                                   [](auto s, auto f) { CommonHttpTool::getSchoolList(std::move(s), std::move(f)); });
}

void CommonCacheService::getSchoolPosition(qint64 schoolId, CommonHttpTool::Success<GetSchoolPositionsResult> success,
                                           CommonHttpTool::Failure failure)
{
    cachedOrFetched<GetSchoolPositionsResult>(m_generation, kSchoolPositionsKey, kDayLifetime, std::move(success),
                                              std::move(failure), [schoolId](auto s, auto f) {
                                                  CommonHttpTool::getSchoolPositionsWithSchoolId(schoolId, std::move(s),
                                                                                                 std::move(f));
                                              });
}

bool CommonCacheService::clearCache()
{
    // Requests still under way compare their saved number with this one. Without the step, a late
    // reply would refill the cache that is emptied below.
    ++m_generation;
    m_menuItemBO.reset();
    m_lastGetMenuTimeStamp = 0;
    DiskCache::globalCache().removeAllObjects();
    return true;
}
