/*
 * Lists the mapped fields of the enumeration and province models, all of them archived; cities are
 * reached only through their province's cityList.
 */
#include "foundation/model/EnumProvinceModels.h"

SA_MODEL_DEFINE(EnumInfoBO,
    SA_FIELD(enumAttr),
    SA_FIELD(enumId),
    SA_FIELD(enumValue),
    SA_FIELD(enumOrder),
    SA_FIELD(enumKey))
SA_MODEL_DEFINE(GetAllEnumsResult,
    SA_FIELD(enumsList))
SA_MODEL_DEFINE(CityBO,
    SA_FIELD(cityCode),
    SA_FIELD(cityName))
SA_MODEL_DEFINE(ProvinceBO,
    SA_FIELD(provCode),
    SA_FIELD(provName),
    SA_FIELD(cityList))
SA_MODEL_DEFINE(GetProvinceInfosResult,
    SA_FIELD(distList))
