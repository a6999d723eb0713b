#include "LoadDataService.h"

#include "foundation/store/CommonCacheService.h"
#include "foundation/store/EnumResService.h"
#include "foundation/store/ProvinceInfoService.h"

LoadDataService::Resources LoadDataService::defaultResources()
{
    return {&EnumResService::getInstance(), &ProvinceInfoService::getInstance(), nullptr,
            [] { return CommonCacheService::getInstance().clearCache(); }};
}
