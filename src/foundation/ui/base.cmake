# Base screens, alerts, toasts, colours, small views and the shared text cells.
sa_library(sa_foundation_ui
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/UIColorHex.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DateUtil.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AlertUtil.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ViewUtil.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SimpleProgressView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BaseViewController.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BaseTableViewController.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextCells.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CloudPOIAnnotation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ViewsWithObj.h
  LIBS sa_platform_ui sa_platform_stats sa_platform_maps sa_platform
)
