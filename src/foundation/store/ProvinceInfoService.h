#pragma once
// The server's provinces with their cities, in memory and in the archived file
// "PROVINCE_INFO"; it fills the province/city pickers and turns a home-town code (a city
// code times 100) into "province-city".
#include "ServiceProtocol.h"
#include "foundation/model/EnumProvinceModels.h"

#include <QMutex>
#include <QVariant>

class ProvinceInfoService : public ServiceProtocol {
public:
    static ProvinceInfoService& getInstance();
    ProvinceInfoService(const ProvinceInfoService&) = delete;
    ProvinceInfoService& operator=(const ProvinceInfoService&) = delete;

    static inline const QString kFileName = QStringLiteral("PROVINCE_INFO");

    // Success and failure are called on the global queue. A failed archive write reports
    // (-1, "保存省市资源失败") and keeps the new list in memory.
    void loadResFromServer(LoadSuccess success, LoadFailure failure) override;
    void loadResFromLocal(LoadSuccess success, LoadFailure failure) override;
    bool clearLocalCache() override;

    // Codes compare as integers: "11", "011" and the first two digits of "110105" match.
    // A code too short to hold a province (or city) code matches nothing.
    std::optional<ProvinceBO> getProvinceById(const QString& code) const;
    std::optional<CityBO> getCityByCityId(const QString& code) const;
    // "" for no code or 0; "province-city", or the province alone when the city is unknown or
    // has no name; nothing when the province is unknown.
    std::optional<QString> getHomeString(const QVariant& homeCode) const;

    // The list in the server's order; nothing before the first load or after a local load
    // that found no file.
    std::optional<QList<ProvinceBO>> provinceArray() const;

private:
    ProvinceInfoService() = default;
    void swapIn(std::optional<QList<ProvinceBO>> list);

    mutable QMutex m_mutex;
    std::optional<QList<ProvinceBO>> m_provinceArray;
};
