# Common server calls, shared models and caches (library sa_common) are defined in
# common/common.cmake once they exist.
include(${CMAKE_CURRENT_LIST_DIR}/common/common.cmake OPTIONAL)
