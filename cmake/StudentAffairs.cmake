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

# moc reads only the project's own headers (cmake/moc-own-includes.sh.in): every target with
# AUTOMOC uses this wrapper, set once all folders are read.
foreach(prop IMPORTED_LOCATION IMPORTED_LOCATION_RELEASE IMPORTED_LOCATION_NONE)
  get_target_property(SA_MOC_REAL Qt6::moc ${prop})
  if(SA_MOC_REAL)
    break()
  endif()
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/moc-own-includes.sh.in ${PROJECT_BINARY_DIR}/sa-moc @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
function(sa_moc_own_includes dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    get_target_property(exe ${target} AUTOMOC_EXECUTABLE)
    if(automoc AND NOT exe)
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${PROJECT_BINARY_DIR}/sa-moc)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    sa_moc_own_includes(${sub})
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL sa_moc_own_includes ${PROJECT_SOURCE_DIR})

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
set(SA_UNITY_BATCH 16 CACHE STRING "Most sources per unity batch of a library")

# sa_library(name SOURCES ... LIBS ...): a static library of the project.
function(sa_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  set(qrcs ${ARG_SOURCES})
  list(FILTER qrcs INCLUDE REGEX "\\.qrc$")
  list(FILTER ARG_SOURCES EXCLUDE REGEX "\\.qrc$")
  # A class declared in its header alone (the stand-in screens) gets a small source that
  # includes its meta-object code, so that code compiles in the library's batches (beside
  # sources that parse the same headers) and not in mocs_compilation.cpp.
  set(moc_units)
  foreach(src IN LISTS ARG_SOURCES)
    string(REGEX REPLACE "\\.h$" ".cpp" cpp "${src}")
    if(src MATCHES "\\.h$" AND NOT cpp IN_LIST ARG_SOURCES)
      get_filename_component(abs ${src} ABSOLUTE)
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${abs})
      file(STRINGS ${abs} meta REGEX "Q_OBJECT|Q_GADGET")
      if(meta AND NOT rel MATCHES "^\\.\\.")
        string(REGEX REPLACE "([^/]*)\\.h$" "moc_\\1.cpp" moc "${rel}")
        get_filename_component(base ${src} NAME_WE)
        set(unit ${CMAKE_CURRENT_BINARY_DIR}/${name}_header_classes/${base}.cpp)
        file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${rel}\"\n#include \"${moc}\"\n")
        list(APPEND moc_units ${unit})
      endif()
    endif()
  endforeach()
  add_library(${name} STATIC ${ARG_SOURCES} ${moc_units})
  if(qrcs)
    # A resource file compiles on its own and without the precompiled header: its few kB of
    # data took a second or more, nearly all of it loading the header.
    qt6_add_resources(qrc_sources ${qrcs})
    set_source_files_properties(${qrc_sources} PROPERTIES
      SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON SKIP_AUTOGEN ON)
    target_sources(${name} PRIVATE ${qrc_sources})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  target_precompile_headers(${name} REUSE_FROM sa_pch)
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network)
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  # Sources of a library compile in batches: the headers they share are parsed, and the
  # templates they share instantiated, once a batch, and each batch pays about a second for
  # loading the precompiled header. So at most SA_UNITY_BATCH sources a batch, in batches of
  # even size (17 sources: 9 + 8, not 16 + 1).
  set(cpps ${ARG_SOURCES} ${moc_units})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  list(LENGTH cpps n)
  set(batch ${SA_UNITY_BATCH})
  if(n GREATER 0)
    math(EXPR batches "(${n} + ${SA_UNITY_BATCH} - 1) / ${SA_UNITY_BATCH}")
    math(EXPR batch "(${n} + ${batches} - 1) / ${batches}")
  endif()
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${SA_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE ${batch})
  sa_light_autogen(${name})
  if(NOT ARG_SOURCES MATCHES "\\.cpp" AND NOT moc_units)
    # Without a source of its own a target gets no precompiled header at all.
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
  endif()
endfunction()

# sa_test(name SOURCES ... LIBS ... [TIMEOUT s] [ENV VAR=value...]): a QtTest suite, run
# headless by CTest in a process of its own (its own data folder, its own timeout).
#
# The suites of one tests/<folder> (with its subfolders) are built into ONE program,
# sa_tests_<folder>, their sources compiled in unity batches: a program and its meta-object
# step per folder instead of per suite. So:
# - a suite ends with SA_TEST_MAIN(TestClass) (tests/support/TestSupport.h; QTEST_MAIN is
#   mapped to it there) and never defines main(); CTest runs `sa_tests_<folder> <name>`, and
#   QTest's arguments follow the name (`--list` prints the suites of a program);
# - names in anonymous namespaces must be unique across the folder's test sources (a source
#   that cannot comply: set_source_files_properties(x.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON));
# - `name` stays a target: building it builds the program, and target_compile_definitions,
#   target_include_directories, target_compile_options, target_link_libraries and
#   add_dependencies on it reach the program (definitions the folder's suites give different
#   values compile that suite's sources on their own).
# A folder's own find_package (a Qt module only its tests use) must reach the program, which
# another folder may have made.
set(CMAKE_FIND_PACKAGE_TARGETS_GLOBAL ON)
set(SA_TEST_UNITY_BATCH 8 CACHE STRING "Test sources per unity batch of a test program")
# Instrumented builds run several times slower: their presets widen every suite's timeout.
set(SA_TEST_TIMEOUT_SCALE 1 CACHE STRING "Factor applied to every test suite's timeout")
# A suite's timeout only stops a program that hangs. The suite must pass beside a load on every
# core (ctest -j8 on eight busy cores), where it runs three to five times slower than on a quiet
# machine: every timeout allows for that.
set(SA_TEST_BUSY_MACHINE_FACTOR 3)
function(sa_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" folder "${rel}")
  if(folder STREQUAL "" OR folder MATCHES "^\\.\\.")
    set(folder misc)
  endif()
  set(program sa_tests_${folder})
  if(NOT TARGET ${program})
    add_executable(${program})
    target_precompile_headers(${program} REUSE_FROM sa_pch)
    # In a batch a test's own file is no longer the main file, and GCC then warns about every
    # test class that holds a helper of its anonymous namespace.
    target_compile_options(${program} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    set_target_properties(${program} PROPERTIES UNITY_BUILD ${SA_UNITY_BUILD}
      UNITY_BUILD_BATCH_SIZE ${SA_TEST_UNITY_BATCH} RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
    sa_light_autogen(${program})
    set_property(GLOBAL APPEND PROPERTY SA_TEST_PROGRAMS ${program})
    get_property(deferred GLOBAL PROPERTY SA_TEST_FINISH_DEFERRED)
    if(NOT deferred)
      set_property(GLOBAL PROPERTY SA_TEST_FINISH_DEFERRED ON)
      cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL sa_finish_test_programs)
    endif()
  endif()
  set(sources)
  set(cpps)
  foreach(src IN LISTS ARG_SOURCES)
    get_filename_component(abs ${src} ABSOLUTE)
    list(APPEND sources ${abs})
    if(abs MATCHES "\\.cpp$")
      file(RELATIVE_PATH relsrc ${PROJECT_SOURCE_DIR} ${abs})
      list(APPEND cpps ${relsrc})
    endif()
  endforeach()
  # Names resolve here (imported targets found in this folder), so the libraries link now.
  target_sources(${program} PRIVATE ${sources})
  target_link_libraries(${program} PRIVATE ${ARG_LIBS})
  # The suite's own target: holds what the folder's CMakeLists adds for it, builds the program.
  add_library(${name} OBJECT EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/tests/support/SuiteTarget.cpp)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF
    SA_TEST_PROGRAM ${program} SA_TEST_SOURCES "${sources}")
  add_dependencies(${name} ${program})
  set_property(TARGET ${program} APPEND PROPERTY SA_TEST_SUITES ${name})
  string(REPLACE ";" "|" cpps "${cpps}")
  set_property(TARGET ${program} APPEND PROPERTY SA_TEST_TABLE "${name}" "${cpps}")
  add_test(NAME ${name} COMMAND ${program} ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * ${SA_TEST_BUSY_MACHINE_FACTOR} * ${SA_TEST_TIMEOUT_SCALE}")
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu;${ARG_ENV}")
  sa_test_cost(${name})
endfunction()

# The entry's expected run time, when tests/CMakeLists.txt lists it among the long ones (CTest
# starts the costliest first).
function(sa_test_cost name)
  get_property(cost GLOBAL PROPERTY SA_TEST_COST_${name})
  if(cost)
    set_tests_properties(${name} PROPERTIES COST ${cost})
  endif()
endfunction()

# sa_web_engine_tests(name...): suites that load the web engine. Its bundled browser frees some
# objects with another size than it allocated them with, which AddressSanitizer would otherwise
# report as the suite's fault; every other check stays on.
function(sa_web_engine_tests)
  set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT_MODIFICATION
    "ASAN_OPTIONS=string_append::new_delete_type_mismatch=0")
endfunction()

# The compile definitions a folder gave a suite's target (empty when none).
function(sa_suite_definitions out suite)
  get_target_property(defs ${suite} COMPILE_DEFINITIONS)
  if(NOT defs)
    set(defs)
  endif()
  set(${out} "${defs}" PARENT_SCOPE)
endfunction()

# Whether `target` links the project's library `lib`, itself or through the project's libraries
# it links (sa_*; read once every folder has been read).
function(sa_links_library out target lib)
  set(queue ${target})
  set(seen)
  set(found OFF)
  while(queue)
    list(POP_FRONT queue t)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" t "${t}")
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    if(t STREQUAL lib)
      set(found ON)
      break()
    endif()
    foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libs ${t} ${prop})
      foreach(l IN LISTS libs)
        if(l MATCHES "^(\\$<LINK_ONLY:)?sa_")
          list(APPEND queue ${l})
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Runs once all folders are read: what the folders added to a suite's target goes to its
# program, and each program gets its main (the table of its suites and their sources).
function(sa_finish_test_programs)
  get_property(programs GLOBAL PROPERTY SA_TEST_PROGRAMS)
  foreach(program IN LISTS programs)
    get_target_property(suites ${program} SA_TEST_SUITES)
    # Definitions: one value across the program's suites goes to the program; a name defined
    # with different values stays with each suite's own sources.
    set(def_names)
    foreach(suite IN LISTS suites)
      sa_suite_definitions(defs ${suite})
      foreach(def IN LISTS defs)
        string(REGEX REPLACE "=.*" "" def_name "${def}")
        list(APPEND def_names ${def_name})
        get_property(seen TARGET ${program} PROPERTY SA_DEF_${def_name})
        if(NOT DEFINED seen)
          set_property(TARGET ${program} PROPERTY SA_DEF_${def_name} "${def}")
        elseif(NOT seen STREQUAL def)
          set_property(TARGET ${program} PROPERTY SA_DEF_CLASH_${def_name} ON)
        endif()
      endforeach()
    endforeach()
    list(REMOVE_DUPLICATES def_names)
    foreach(suite IN LISTS suites)
      get_target_property(sources ${suite} SA_TEST_SOURCES)
      sa_suite_definitions(defs ${suite})
      foreach(def IN LISTS defs)
        string(REGEX REPLACE "=.*" "" def_name "${def}")
        get_property(clash TARGET ${program} PROPERTY SA_DEF_CLASH_${def_name})
        if(clash)
          set_property(SOURCE ${sources} TARGET_DIRECTORY ${program} APPEND PROPERTY COMPILE_DEFINITIONS "${def}")
          set_property(SOURCE ${sources} TARGET_DIRECTORY ${program} PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
        else()
          target_compile_definitions(${program} PRIVATE "${def}")
        endif()
      endforeach()
      foreach(prop INCLUDE_DIRECTORIES COMPILE_OPTIONS)
        get_target_property(values ${suite} ${prop})
        if(values)
          set_property(TARGET ${program} APPEND PROPERTY ${prop} ${values})
        endif()
      endforeach()
      get_target_property(libs ${suite} LINK_LIBRARIES)
      if(libs)
        target_link_libraries(${program} PRIVATE ${libs})
      endif()
      get_target_property(deps ${suite} MANUALLY_ADDED_DEPENDENCIES)
      list(REMOVE_ITEM deps ${program})
      if(deps)
        add_dependencies(${program} ${deps})
      endif()
    endforeach()
    foreach(prop INCLUDE_DIRECTORIES COMPILE_OPTIONS)
      get_target_property(values ${program} ${prop})
      if(values)
        list(REMOVE_DUPLICATES values)
        set_property(TARGET ${program} PROPERTY ${prop} ${values})
      endif()
    endforeach()
    # After the suites' libraries, as each suite's own program had them.
    target_link_libraries(${program} PRIVATE sa_test_support Qt6::Test)
    # A program with the request core gives its requests the suites' patience.
    sa_links_library(has_requests ${program} sa_foundation)
    if(has_requests)
      target_sources(${program} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/RequestPatience.cpp)
    endif()
    # And one with the maps kit gives its map and search requests the same patience.
    sa_links_library(has_maps ${program} sa_platform_maps)
    if(has_maps)
      target_sources(${program} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/MapPatience.cpp)
    endif()
    # The main: the suite named on the command line runs.
    get_target_property(table ${program} SA_TEST_TABLE)
    set(rows)
    while(table)
      list(POP_FRONT table suite cpps)
      string(REPLACE "|" ";" cpps "${cpps}")
      foreach(cpp IN LISTS cpps)
        string(APPEND rows "    {\"${suite}\", \"${cpp}\"},\n")
      endforeach()
    endwhile()
    get_target_property(bin ${program} BINARY_DIR)
    set(main ${bin}/${program}_main.cpp)
    file(CONFIGURE OUTPUT ${main} @ONLY CONTENT
"// Generated by sa_finish_test_programs (cmake/StudentAffairs.cmake): the suites of this program.
#include \"support/SuiteMain.h\"

static const TestSupport::SuiteSource saSuites[] = {
@rows@    {nullptr, nullptr}};

int main(int argc, char* argv[])
{
    return TestSupport::runSuiteMain(argc, argv, saSuites);
}
")
    target_sources(${program} PRIVATE ${main})
    set_source_files_properties(${main} TARGET_DIRECTORY ${program} PROPERTIES
      SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON SKIP_AUTOMOC ON)
  endforeach()
endfunction()
