/*
 * Supplies the loader's default services. Their order must match the bits 1, 2 and 4 and the texts
 * that go with them.
 */
#include "LoadDataService.h"

#include "foundation/store/CommonCacheService.h"
#include "foundation/store/EnumResService.h"
#include "foundation/store/ProvinceInfoService.h"
#include "login/LoginSession.h"

LoadDataService::Resources LoadDataService::defaultResources()
{
    return {&EnumResService::getInstance(), &ProvinceInfoService::getInstance(), LoginSession::chatResources(),
            [] { return CommonCacheService::getInstance().clearCache(); }};
}
