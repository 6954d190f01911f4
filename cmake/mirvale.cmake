# Shared build rules: warnings, sanitizers, and one library or test program per folder.

find_program(MIRVALE_CCACHE ccache)
if(MIRVALE_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_C_COMPILER_LAUNCHER ${MIRVALE_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${MIRVALE_CCACHE})
endif()

# The warnings every target of the tree is built with; mirvale_warnings carries them alone
# for the build-time generators, which link nothing else of ours. MIRVALE_WERROR makes them
# errors, so that the count stays at zero.
set(mirvale_warning_options -Wall -Wextra -Wno-unused-parameter)
if(MIRVALE_WERROR)
  list(APPEND mirvale_warning_options -Werror)
endif()
add_library(mirvale_warnings INTERFACE)
target_compile_options(mirvale_warnings INTERFACE ${mirvale_warning_options})

add_library(mirvale_options INTERFACE)
target_compile_options(mirvale_options INTERFACE ${mirvale_warning_options})
target_include_directories(mirvale_options INTERFACE ${PROJECT_SOURCE_DIR})
# The instrumented build serves the tests and the fuzz targets from the same library
# objects: everything is compiled once with the sanitizers, the libraries also with the
# fuzzer's coverage hooks (below); test programs link normally, fuzz targets add
# -fsanitize=fuzzer.
if(MIRVALE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "MIRVALE_FUZZ needs clang (configure with CXX=clang++)")
  endif()
  set(MIRVALE_SANITIZE ON)
endif()
if(MIRVALE_SANITIZE)
  set(mirvale_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_compile_options(mirvale_options INTERFACE ${mirvale_sanitizers})
  target_link_options(mirvale_options INTERFACE -fsanitize=address,undefined)
endif()

# The fuzzer's coverage, for the libraries and the fuzz targets only: it guides the fuzzer,
# while a test program or a generator would only pay for it, in every comparison compiled
# and run.
set(MIRVALE_FUZZ_COVERAGE "")
if(MIRVALE_SANITIZE AND MIRVALE_FUZZ)
  set(MIRVALE_FUZZ_COVERAGE -fsanitize=fuzzer-no-link)
endif()

# Libraries are compiled as unity builds: their .cpp files eight at a time in one compiler
# run, so that the headers they share (Qt's above all) are read once; two files of such a
# library must not share a file-local name. The library forms of libraries/ each number their
# texts in a file-local enumeration of the same names, so that library is compiled file by file.
set(MIRVALE_NON_UNITY_LIBRARIES "libraries" CACHE STRING "Libraries compiled file by file")

# The X input-test library through which tests drive the programs under a private X
# server, as a user drives them: the target PkgConfig::MIRVALE_XTEST where libxtst-dev is.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(MIRVALE_XTEST QUIET IMPORTED_TARGET GLOBAL xtst x11)
endif()

# mirvale_library(<name> [DEPENDS <targets>...])
# Builds every .cpp of the calling folder into the static library <name>.
function(mirvale_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    # Headers only so far: an interface target, so that callers can link it already.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE mirvale_options ${ARG_DEPENDS})
    return()
  endif()
  add_library(${name} STATIC ${sources} ${headers})
  target_link_libraries(${name} PUBLIC mirvale_options ${ARG_DEPENDS})
  target_compile_options(${name} PRIVATE ${MIRVALE_FUZZ_COVERAGE})
  if(NOT name IN_LIST MIRVALE_NON_UNITY_LIBRARIES)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
  endif()
  set_property(GLOBAL APPEND PROPERTY MIRVALE_LIBRARIES ${name})
endfunction()

# mirvale_path_definitions(<target> <NAME>="<path>"...)
# Gives each definition only to the sources of the target that use it, themselves or
# through a header of the tests: a definition holding a path of this tree differs in every
# clone and keeps every unit it reaches out of the compiler cache. Call it after the
# target's last target_sources.
function(mirvale_path_definitions target)
  get_target_property(sources ${target} SOURCES)
  foreach(definition IN LISTS ARGN)
    string(REGEX MATCH "^[A-Za-z_][A-Za-z0-9_]*" macro "${definition}")
    get_property(pattern GLOBAL PROPERTY MIRVALE_USE_PATTERN_${macro})
    if(NOT pattern)
      file(GLOB_RECURSE headers ${PROJECT_SOURCE_DIR}/tests/*.h)
      mirvale_use_pattern(pattern "${macro}" ${headers})
      set_property(GLOBAL PROPERTY MIRVALE_USE_PATTERN_${macro} "${pattern}")
    endif()
    foreach(source IN LISTS sources)
      if(NOT IS_ABSOLUTE "${source}")
        set(source "${CMAKE_CURRENT_SOURCE_DIR}/${source}")
      endif()
      file(STRINGS "${source}" uses REGEX "${pattern}" LIMIT_COUNT 1)
      if(uses)
        set_property(SOURCE "${source}" APPEND PROPERTY COMPILE_DEFINITIONS "${definition}")
      endif()
    endforeach()
  endforeach()
endfunction()

# A regular expression, in <out>, for a line that names the macro or includes one of the
# headers that do, themselves or through another of them.
function(mirvale_use_pattern out macro)
  set(pattern "${macro}")
  set(users "")
  set(grown TRUE)
  while(grown)
    set(grown FALSE)
    foreach(header IN LISTS ARGN)
      if(NOT header IN_LIST users)
        file(STRINGS "${header}" uses REGEX "${pattern}" LIMIT_COUNT 1)
        if(uses)
          list(APPEND users "${header}")
          get_filename_component(name "${header}" NAME)
          string(REPLACE "." "[.]" name "${name}")
          string(APPEND pattern "|[\"/]${name}\"")
          set(grown TRUE)
        endif()
      endif()
    endforeach()
  endwhile()
  set(${out} "${pattern}" PARENT_SCOPE)
endfunction()

# The OpenGL test context (the engine's surfaceless context behind a GoogleTest base class).
# The tests draw on it, and so do the frame benchmarks, which a build without the tests
# still has: whichever folder comes first makes it.
function(mirvale_gl_test_context)
  if(TARGET mirvale_gl_test_context)
    return()
  endif()
  find_package(GTest REQUIRED)
  set(folder ${PROJECT_SOURCE_DIR}/tests/viewer/engine/base/gl)
  add_library(mirvale_gl_test_context STATIC ${folder}/gl_test_context.cpp ${folder}/gl_test_context.h)
  target_link_libraries(mirvale_gl_test_context PUBLIC viewer_base_gl GTest::gtest)
endfunction()

# Test files are compiled one by one, except where MIRVALE_TESTS_UNITY_BATCH is above 0
# (CI's Release build, which is built only for its warnings): there that many files of a
# test program share one compiler run and the parsing of their headers. The programs keep
# the libraries' batches of eight, so that they are compiled exactly as the package is.
set(MIRVALE_TESTS_UNITY_BATCH 0 CACHE STRING "Test files per compiler run (0: one by one)")

# With MIRVALE_TESTS_SYNTAX_ONLY the test files are only checked for the compiler's warnings
# (CI's Release check, where their code would take too long: three times the package's at
# -O3): each folder's files become an object library compiled through cmake/syntax_only,
# which makes no code, and no test is added.

# mirvale_tests(<name> [LIBS <targets>...] [SEPARATE <files>...] [SHARDS <n>])
# One GoogleTest program from every .cpp of the calling tests folder. In a unity build of
# the tests the SEPARATE files stay on their own: they share a file-local name with another
# file of the folder, or include the X headers, whose macros (None, Bool, Status) break the
# files after them. SHARDS splits a long program's tests into that many CTest entries
# (<name>_1 ... <name>_<n>, GoogleTest's own sharding), which run side by side.
function(mirvale_tests name)
  cmake_parse_arguments(ARG "" "SHARDS" "LIBS;SEPARATE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  if(MIRVALE_TESTS_SYNTAX_ONLY)
    add_library(${name} OBJECT ${sources})
    # Position-independent, as Qt's programs are, so that all share one precompiled header.
    set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER ${PROJECT_SOURCE_DIR}/cmake/syntax_only
      POSITION_INDEPENDENT_CODE ON)
  else()
    add_executable(${name} ${sources})
  endif()
  if(MIRVALE_TESTS_UNITY_BATCH GREATER 0)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${MIRVALE_TESTS_UNITY_BATCH})
    if(ARG_SEPARATE)
      set_source_files_properties(${ARG_SEPARATE} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
    # A fixture in a file's anonymous namespace is right in a file of its own; GCC warns of
    # it only because the unity source includes the file as it would a header.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  # Qt's test library would give every unit the absolute folders of its target, for test
  # data found by QFINDTESTDATA, which no test uses: see mirvale_path_definitions.
  if(TARGET Qt6::Test)
    get_target_property(qt_test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
    list(FILTER qt_test_definitions EXCLUDE REGEX "^QT_TESTCASE_")
    set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS ${qt_test_definitions})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Deferred to the end of the folder, to reach sources added after this call too (a
  # deferred call reads its arguments when it runs, so they are written out here).
  cmake_language(EVAL CODE "cmake_language(DEFER CALL mirvale_path_definitions [[${name}]]
    [[MIRVALE_TEST_DATA_DIR=\"${PROJECT_SOURCE_DIR}/tests/data\"]])")
  # GoogleTest and the standard headers are most of what a test file parses. Files only
  # checked for warnings share one precompiled header: made once a program, it would be a
  # quarter of the check.
  set(pch_headers
    <gtest/gtest.h> <gmock/gmock.h> <algorithm> <cmath> <cstdint> <functional> <map> <memory> <string> <vector>)
  if(MIRVALE_TESTS_SYNTAX_ONLY)
    # Made by a target of no Qt, whose macros a program without Qt would lack and GCC then
    # refuse the header for.
    if(NOT TARGET mirvale_tests_pch)
      file(WRITE ${CMAKE_BINARY_DIR}/mirvale_tests_pch.cpp "")
      add_library(mirvale_tests_pch OBJECT ${CMAKE_BINARY_DIR}/mirvale_tests_pch.cpp)
      target_link_libraries(mirvale_tests_pch PRIVATE mirvale_options GTest::gtest GTest::gmock)
      set_target_properties(mirvale_tests_pch PROPERTIES POSITION_INDEPENDENT_CODE ON)
      target_compile_options(mirvale_tests_pch PRIVATE -Wno-subobject-linkage)
      target_precompile_headers(mirvale_tests_pch PRIVATE ${pch_headers})
    endif()
    target_precompile_headers(${name} REUSE_FROM mirvale_tests_pch)
  else()
    target_precompile_headers(${name} PRIVATE ${pch_headers})
  endif()
  # In the instrumented build a test file is mostly assertion macros, which take far longer to
  # optimise than to run; the libraries under test keep their optimisation.
  if(MIRVALE_SANITIZE)
    target_compile_options(${name} PRIVATE -O0)
  endif()
  if(MIRVALE_TESTS_SYNTAX_ONLY)
    return()
  endif()
  # One CTest entry per program: under the sanitizers a process start costs far more
  # than most tests, and the programs run side by side anyway. A program of long window
  # journeys is the exception: one entry would be the whole run's last.
  if(MIRVALE_SANITIZE)
    set(command ${PROJECT_SOURCE_DIR}/tests/run_instrumented $<TARGET_FILE:${name}> --gtest_brief=1)
  else()
    set(command ${name} --gtest_brief=1)
  endif()
  set(environment "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
  if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
    add_test(NAME ${name} COMMAND ${command})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
    return()
  endif()
  foreach(shard RANGE 1 ${ARG_SHARDS})
    math(EXPR index "${shard} - 1")
    add_test(NAME ${name}_${shard} COMMAND ${command})
    set_tests_properties(${name}_${shard} PROPERTIES
      ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()

# mirvale_fuzz(<name> LIBS <targets>...)
# A libFuzzer program fuzz_<name> from fuzz/<name>.cpp; its seeds live in tests/data/fuzz/<name>/.
function(mirvale_fuzz name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(fuzz_${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS})
  target_compile_options(fuzz_${name} PRIVATE ${MIRVALE_FUZZ_COVERAGE})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  # The viewer's engine ends the process on an exception nobody caught; in a
  # fuzz target that must be a crash the fuzzer reports and saves.
  if(ARG_LIBS MATCHES "viewer_")
    target_sources(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/support/escaped_exceptions_crash.cpp)
  endif()
  # fuzz_all builds every target, wherever in the list it is declared.
  if(NOT TARGET fuzz_all)
    add_custom_target(fuzz_all)
  endif()
  add_dependencies(fuzz_all fuzz_${name})
endfunction()

# mirvale_test_timeout(<test> <seconds>)
# A test's time limit on an idle machine, scaled by MIRVALE_TEST_TIME_SCALE (the cache
# variable, else the environment's at configure time; a fraction counts as the next whole
# number), as every bound inside the tests is: ./mirvale sets both from the machine's size
# and load, so that a busy or small machine fails only a hang.
set(MIRVALE_TEST_TIME_SCALE "$ENV{MIRVALE_TEST_TIME_SCALE}" CACHE STRING "Factor of the tests' time limits (empty: 1)")
function(mirvale_test_timeout test seconds)
  if(MIRVALE_TESTS_SYNTAX_ONLY)
    return()
  endif()
  set(scale 1)
  if(MIRVALE_TEST_TIME_SCALE MATCHES "^([0-9]+)(\\.([0-9]*))?$")
    set(scale ${CMAKE_MATCH_1})
    if("${CMAKE_MATCH_3}" MATCHES "[1-9]")
      math(EXPR scale "${scale} + 1")
    endif()
    if(scale LESS 1)
      set(scale 1)
    endif()
  endif()
  math(EXPR timeout "${seconds} * ${scale}")
  set_tests_properties(${test} PROPERTIES TIMEOUT ${timeout})
endfunction()
