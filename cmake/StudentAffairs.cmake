# Shared build helpers.

# Compile speed: a build of the tests pays for every header it parses, so the precompiled
# header holds only the Qt class headers that most sources include (not whole modules), and
# heavy modules (WebEngine, Charts, Positioning, HttpServer) stay out of it.
add_library(sa_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/pch.cpp)
target_link_libraries(sa_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network)
target_precompile_headers(sa_pch PUBLIC
  <QObject> <QString> <QStringList> <QByteArray> <QList> <QHash> <QMap> <QSet> <QVariant>
  <QPointer> <QMutex> <QTimer> <QDateTime> <QUrl> <QDir> <QFile> <QFileInfo>
  <QJsonDocument> <QJsonObject> <QJsonArray> <QJsonValue> <QCborMap> <QCborArray> <QCborValue>
  <QWidget> <QPainter> <QColor> <QFont> <QPixmap> <QImage> <QEvent> <QMouseEvent>
  <functional> <optional> <memory>)

# The fastest linker there is; ccache when present (a second build of the same sources, in CI
# or another worktree, then costs little). Neither is required.
find_program(SA_LLD ld.lld)
find_program(SA_MOLD mold)
if(SA_MOLD)
  add_link_options(-fuse-ld=mold)
elseif(SA_LLD)
  add_link_options(-fuse-ld=lld)
endif()
find_program(SA_CCACHE ccache)
if(SA_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  # The precompiled header needs these sloppiness settings, or ccache passes every file through.
  set(CMAKE_CXX_COMPILER_LAUNCHER /usr/bin/env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${SA_CCACHE})
endif()

# Meta-object code: each source includes the moc output of its own header (#include "moc_X.cpp"),
# so it compiles inside the library's batches; what is left for the target's mocs_compilation.cpp
# is empty or a few header-only classes, and loading the precompiled header (most of a second per
# file) would cost more than it saves there.
function(sa_light_autogen target)
  get_target_property(bin ${target} BINARY_DIR)
  set_source_files_properties(${bin}/${target}_autogen/mocs_compilation.cpp
    TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

option(SA_UNITY_BUILD "Compile the sources of each library in batches" ON)

# sa_library(name SOURCES ... LIBS ...): a static library of the project.
function(sa_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  target_precompile_headers(${name} REUSE_FROM sa_pch)
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network)
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  # Sources of a library compile in batches: the headers they share are parsed once a batch.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${SA_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE 8)
  # A header listed without its source (the header-only stand-in screens) leaves its
  # meta-object code to mocs_compilation.cpp, which then keeps the precompiled header.
  set(header_only OFF)
  foreach(src IN LISTS ARG_SOURCES)
    if(src MATCHES "\\.h$")
      string(REGEX REPLACE "\\.h$" ".cpp" cpp "${src}")
      if(NOT cpp IN_LIST ARG_SOURCES)
        set(header_only ON)
      endif()
    endif()
  endforeach()
  if(NOT header_only)
    sa_light_autogen(${name})
  elseif(NOT ARG_SOURCES MATCHES "\\.cpp")
    # Without a source of its own a target gets no precompiled header at all.
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
  endif()
endfunction()

# sa_test(name SOURCES ... LIBS ... [TIMEOUT s]): a QtTest program run headless by CTest.
function(sa_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} sa_test_support Qt6::Test)
  target_precompile_headers(${name} REUSE_FROM sa_pch)
  sa_light_autogen(${name})
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox --disable-gpu;QTWEBENGINE_DISABLE_SANDBOX=1;${ARG_ENV}")
endfunction()

# sa_web_engine_tests(name...): suites that load the web engine. Its bundled browser frees some
# objects with another size than it allocated them with, which AddressSanitizer would otherwise
# report as the suite's fault; every other check stays on.
function(sa_web_engine_tests)
  set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT_MODIFICATION
    "ASAN_OPTIONS=string_append::new_delete_type_mismatch=0")
endfunction()
