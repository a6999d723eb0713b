#pragma once
// The server's enumerations and its provinces with their cities, as the two resource calls
// deliver them and the two caches archive them.
#include "foundation/model/JsonModel.h"

// One enumeration entry; every field is required.
struct EnumInfoBO : JsonModel<EnumInfoBO> {
    QString enumAttr;    // the enumeration's name, e.g. "SEX_ID"
    qint64 enumId = 0;
    QString enumValue;   // the text shown to users
    qint64 enumOrder = 0;   // carried, never used for sorting
    qint64 enumKey = 0;  // what records store and lookups compare
    SA_MODEL(EnumInfoBO)
};

struct GetAllEnumsResult : JsonModel<GetAllEnumsResult> {
    std::optional<QList<EnumInfoBO>> enumsList;   // the server's order
    SA_MODEL(GetAllEnumsResult)
};

// Codes are decimal digit texts: two digits for a province, four for a city.
struct CityBO : JsonModel<CityBO> {
    QString cityCode;
    QString cityName;
    SA_MODEL(CityBO)
};

struct ProvinceBO : JsonModel<ProvinceBO> {
    QString provCode;
    QString provName;
    std::optional<QList<CityBO>> cityList;
    SA_MODEL(ProvinceBO)
};

struct GetProvinceInfosResult : JsonModel<GetProvinceInfosResult> {
    std::optional<QList<ProvinceBO>> distList;
    SA_MODEL(GetProvinceInfosResult)
};
