# Base screens and the table that fills a screen, alerts, toasts, colours, small views, the shared
# text cells, the bar title with its arrow, the shell's pictures and bar style, and the routing
# interface.
sa_library(sa_foundation_ui
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Palette.h
    ${CMAKE_CURRENT_LIST_DIR}/UIColorHex.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DateUtil.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AlertUtil.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ViewUtil.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScreenLeave.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScreenAnswer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScreenLoad.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SearchBarScreen.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RoundedPanel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SimpleProgressView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BaseViewController.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SessionEndAlert.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScreenSave.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScreenTable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BarTitleArrow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BaseTableViewController.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BaseSearchController.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextCells.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScrollColumn.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ViewsWithObj.h
    ${CMAKE_CURRENT_LIST_DIR}/NavigationBarStyle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShellResources.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScreenRouter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ListPager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PagerControls.cpp
    ${PROJECT_SOURCE_DIR}/resources/home.qrc
  LIBS sa_foundation sa_platform_ui sa_platform_stats sa_platform
)
