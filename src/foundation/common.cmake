# Common server calls, shared models and the caches of shared resources.
sa_library(sa_common
  SOURCES
    net/CommonHttpTool.cpp
    store/AppSessionValues.cpp
    store/CommonCacheService.cpp
    store/EnumResService.cpp
    store/ProvinceInfoService.cpp
  LIBS sa_foundation
)
