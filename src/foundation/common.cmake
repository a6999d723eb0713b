# Common server calls, shared models and the caches of shared resources.
sa_library(sa_common
  SOURCES
    net/CommonHttpTool.cpp
    store/AppSessionValues.cpp
  LIBS sa_foundation
)
