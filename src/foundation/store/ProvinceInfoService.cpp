/*
 * Keeps the list of provinces with their cities and turns area codes into names. A server load
 * puts the list in memory first and then archives it on the global queue; a local load reads that
 * file back. Lookups work on a copy taken under the mutex and match by number: the first two
 * characters of a code select the province, the first four the city within it.
 */
#include "ProvinceInfoService.h"
#include "EnumResService.h"
#include "KeyedArchiverUtil.h"
#include "foundation/net/CommonHttpTool.h"
#include "platform/dispatch/Dispatch.h"

namespace {
const QString kSaveFailed = QStringLiteral("保存省市资源失败");

// The integer value of the first `digits` characters of a code; nothing when it is shorter.
std::optional<qint64> prefixValue(const QString& code, int digits)
{
    if (code.size() < digits) {
        return std::nullopt;
    }
    // For "110105", two digits give 11 and four give 1101.
    return EnumResService::integerValue(code.left(digits));
}
} // namespace

ProvinceInfoService& ProvinceInfoService::getInstance()
{
    static ProvinceInfoService* service = new ProvinceInfoService();   // lives until the process ends
    return *service;
}

void ProvinceInfoService::swapIn(std::optional<QList<ProvinceBO>> list)
{
    // Readers take the same lock, so they see the old list or the new one from any thread.
    QMutexLocker lock(&m_mutex);
    m_provinceArray.swap(list);
}

void ProvinceInfoService::loadResFromServer(LoadSuccess success, LoadFailure failure)
{
    CommonHttpTool::getProvinceInfos(
        [this, success, failure](const GetProvinceInfosResult& result) {
            const QList<ProvinceBO> list = result.distList.value_or(QList<ProvinceBO>());
            // Memory is updated before the file is written, so after a failed save the new list is
            // still in use although the caller gets failure.
            swapIn(list);
            Dispatch::globalAsync([list, success, failure] {
                if (KeyedArchiverUtil::saveModelList(list, kFileName)) {
                    if (success) success();
                } else if (failure) {
                    failure(-1, kSaveFailed);
                }
            });
        },
        [failure](qint64 code, const QString& message) {
            if (failure) failure(code, message);
        });
}

void ProvinceInfoService::loadResFromLocal(LoadSuccess success, LoadFailure /*failure*/)
{
    Dispatch::globalAsync([this, success] {
        // A missing or unreadable file gives nothing, which replaces any list held in memory;
        // success is called all the same.
        swapIn(KeyedArchiverUtil::getModelListFromFile<ProvinceBO>(kFileName));
        if (success) success();
    });
}

bool ProvinceInfoService::clearLocalCache()
{
    // Deletes the file only; the list in memory goes on answering lookups.
    return FileUtil::deleteFile(kFileName);
}

std::optional<QList<ProvinceBO>> ProvinceInfoService::provinceArray() const
{
    QMutexLocker lock(&m_mutex);
    return m_provinceArray;
}

std::optional<ProvinceBO> ProvinceInfoService::getProvinceById(const QString& code) const
{
    const auto wanted = prefixValue(code, 2);
    const auto list = provinceArray();
    if (!wanted || !list) {
        return std::nullopt;
    }
    for (const ProvinceBO& province : *list) {
        // The province's own code is compared as a whole number, so 11 finds "11" but not
        // "110000".
        if (EnumResService::integerValue(province.provCode) == *wanted) {
            return province;
        }
    }
    return std::nullopt;
}

std::optional<CityBO> ProvinceInfoService::getCityByCityId(const QString& code) const
{
    const auto wanted = prefixValue(code, 4);
    if (!wanted) {
        return std::nullopt;
    }
    // The same code picks the province by its first two digits, so 1101 is looked for only among
    // the cities of province 11.
    const auto province = getProvinceById(code);
    if (!province || !province->cityList) {
        return std::nullopt;
    }
    for (const CityBO& city : *province->cityList) {
        if (EnumResService::integerValue(city.cityCode) == *wanted) {
            return city;
        }
    }
    return std::nullopt;
}

std::optional<QString> ProvinceInfoService::getHomeString(const QVariant& homeCode) const
{
    // Catches missing, null and non-numeric codes as well, since they all read as 0, and answers
    // before any lookup.
    if (EnumResService::integerValue(homeCode) == 0) {
        return QString(QLatin1String(""));
    }
    // Prefixes are counted in characters, so a leading space would shift them: " 110105" would be
    // cut to " 1" instead of "11".
    const QString code = homeCode.toString().trimmed();
    const auto province = getProvinceById(code);
    if (!province) {
        return std::nullopt;
    }
    QString home = province->provName;
    const auto city = getCityByCityId(code);
    // The city is optional: "11" is too short for a city prefix and yields the province name
    // alone, while "110105" adds a hyphen and the name of city 1101 when that is found and not
    // empty.
    if (city && !city->cityName.isEmpty()) {
        home += QStringLiteral("-%1").arg(city->cityName);
    }
    return home;
}
