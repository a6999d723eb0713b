# Shared screens. Each part defines its own library:
#   ui/base.cmake    -> base screens, alerts, toasts, colours, small views, text cells
#   ui/editors.cmake -> text editors, picker screens, the web page screen
include(${CMAKE_CURRENT_LIST_DIR}/ui/base.cmake OPTIONAL)
include(${CMAKE_CURRENT_LIST_DIR}/ui/editors.cmake OPTIONAL)
include(${CMAKE_CURRENT_LIST_DIR}/ui/quiz.cmake OPTIONAL)
