# Build helpers shared by every folder.

set(YUB_EXPORTS_MAP ${CMAKE_CURRENT_LIST_DIR}/exports.map)
set(YUB_SANITIZER_DIR ${CMAKE_CURRENT_LIST_DIR}/sanitizers)

# yub_deliverable(<name> SHARED|MODULE <sources>...)
# A library that other code loads by path: no "lib" prefix, only YUB_* exported,
# every symbol resolved at link time.
function(yub_deliverable name kind)
  add_library(${name} ${kind} ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "" LINK_DEPENDS ${YUB_EXPORTS_MAP})
  target_link_options(${name} PRIVATE -Wl,--version-script=${YUB_EXPORTS_MAP} -Wl,--no-undefined)
endfunction()

# yub_fuzz_target(<name> INSTRUMENT <library> SOURCES <file>... [LIBRARIES <library>...])
# A libFuzzer program over <library> (whose own code gets the fuzzer's coverage hooks), made
# only with YUB_FUZZ. It may use the test helpers' headers (the stand-in runtime) and lands
# in the build's tests/ folder.
function(yub_fuzz_target name)
  cmake_parse_arguments(F "" "INSTRUMENT" "SOURCES;LIBRARIES" ${ARGN})
  if(NOT YUB_FUZZ)
    return()
  endif()
  target_compile_options(${F_INSTRUMENT} PRIVATE -fsanitize=fuzzer-no-link)
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_INSTRUMENT} ${F_LIBRARIES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/testsupport/include)
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endfunction()

# Environment every test runs in: no real display, sanitizer reports from system
# libraries silenced by the suppression files kept beside this script. The leak checker
# does not follow dynamic TLS: with Qt and four or more module libraries loaded, glibc
# grows its TLS vector and the checker's copy of it goes stale, so its exit-time scan
# crashes ("Tracer caught signal 11") instead of reporting.
set(YUB_ASAN_OPTIONS "detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0")
set(YUB_LSAN_OPTIONS "suppressions=${YUB_SANITIZER_DIR}/lsan.supp:print_suppressions=0")
set(YUB_UBSAN_OPTIONS "print_stacktrace=1:halt_on_error=1:suppressions=${YUB_SANITIZER_DIR}/ubsan.supp")
# Pictures and documents the tests keep for review (yubtest/review_picture.h) go into one
# folder of the build, named by YUB_TEST_PICTURES.
set(YUB_TEST_PICTURES ${CMAKE_BINARY_DIR}/tests/pictures)
set(YUB_TEST_ENV
  QT_QPA_PLATFORM=offscreen
  "YUB_TEST_PICTURES=${YUB_TEST_PICTURES}"
  "ASAN_OPTIONS=${YUB_ASAN_OPTIONS}"
  "LSAN_OPTIONS=${YUB_LSAN_OPTIONS}"
  "UBSAN_OPTIONS=${YUB_UBSAN_OPTIONS}")

# The sanitizer options are also built into every GoogleTest program (sanitizer_defaults.cpp),
# which hands them on to the programs its tests start, so a test program run by hand (outside
# CTest's environment) checks as it does under CTest.
if(YUB_SANITIZE)
  add_library(yub_sanitizer_defaults OBJECT ${YUB_SANITIZER_DIR}/sanitizer_defaults.cpp)
  target_compile_definitions(yub_sanitizer_defaults PRIVATE
    "YUB_ASAN_OPTIONS=\"${YUB_ASAN_OPTIONS}\""
    "YUB_LSAN_OPTIONS=\"${YUB_LSAN_OPTIONS}\""
    "YUB_UBSAN_OPTIONS=\"${YUB_UBSAN_OPTIONS}\"")
endif()

# The release test build (./yub test makes it in build/release-tests): the window and GUI test
# programs once more, without sanitizers. Qt's own code is not instrumented, so a widget Qt
# still touches after the system freed it, or an event told apart by its address, can pass
# the sanitized build and fail here. Only the programs marked RELEASE are built (target
# yub_release_tests) and run (label "release"), and no golden tests.
option(YUB_RELEASE_TESTS "Build and run only the test programs that also run in a release build" OFF)
# Cases the release test run leaves out because they are known to fail there until their
# fixes land; empty this list once they have.
set(YUB_RELEASE_KNOWN_FAILURES)
if(YUB_RELEASE_TESTS)
  add_custom_target(yub_release_tests)
endif()

# The thread test build (./yub test makes it in build/tsan, with YUB_TSAN_TESTS): the test
# programs marked TSAN, which run many threads and no Qt event loop (the script lock and stop
# requests, the runtime's lock and event objects, market data), once more under
# ThreadSanitizer, which finds the data races and lock-order faults the other builds miss.
# Only they are built (target yub_tsan_tests) and run (label "tsan"), and no golden tests.
# GCC 12's ThreadSanitizer cannot place its shadow memory when the kernel randomises
# mappings with more than 28 bits, so the programs run without address randomisation
# (setarch -R). Its reports from code outside the system are suppressed in tsan.supp.
set(YUB_TSAN_OPTIONS "halt_on_error=1:second_deadlock_stack=1:suppressions=${YUB_SANITIZER_DIR}/tsan.supp")
if(YUB_TSAN_TESTS)
  add_custom_target(yub_tsan_tests)
endif()

# Test sources that define the same file-local names (in unnamed namespaces) as an earlier
# file of their program, and so cannot share a unity unit with it; relative to the source
# root. A file leaves the list once its names are its own.
set(YUB_UNITY_SEPARATE
  script/fuzz/compile_fuzz.cpp
  modules/five/tests/search_tree_test.cpp
  modules/five/tests/selection_test.cpp
  objmodel/tests/container_core_test.cpp
  objmodel/tests/container_order_test.cpp
  objmodel/tests/container_sets_test.cpp
  runtime/tests/colour_services_test.cpp
  runtime/tests/math_test.cpp
  runtime/tests/numbers_test.cpp
  runtime/tests/objects_output_test.cpp
  scada/bricks/tests/methods_test.cpp
  scada/graphics/tests/brush_color_font_test.cpp
  scada/graphics/tests/gdip_factories_test.cpp
  scada/graphics/tests/image_pen_point_test.cpp
  scada/bricks/records/tests/background_test.cpp)

# yub_test(<name> SOURCES <files>... LIBS <targets>... [MODULES <targets>...] [RELEASE] [TSAN]
#          [SHARDS <n>])
# One GoogleTest program, run by CTest as one test named <name> (label "gtest"): one process
# for all its cases, since every start pays for the sanitizers and, in GUI tests, for Qt.
# When it fails CTest shows its whole output: the "[  FAILED  ]" list at the end names the
# failed cases, and the last "[ RUN      ]" line names the one a crash ended. To run one case:
#   build/test/tests/<name> --gtest_filter=Suite.Case
# The program's own sources compile without optimisation (with every sanitizer check): the
# code under test keeps the build's flags, and test bodies, made of many expanded assertion
# macros, compile in a fraction of the time. They compile as unity batches (eight files to
# one unit), so the headers and templates they share are compiled once per batch; the files
# of YUB_UNITY_SEPARATE compile alone.
# RELEASE: the program also runs in the release test build, as "release/<name>".
# TSAN: the program also runs in the thread test build, as "tsan/<name>".
# SHARDS: a long program runs in the sanitized build as n tests, "<name>/1" to "<name>/n",
# each a share of its cases (GoogleTest's own sharding), so that its cases run beside the
# other tests instead of alone at the tail of the run; with RELEASE also in the release
# build, as "release/<name>/1" to "release/<name>/n".
# MODULES: the libraries of the program folder (the runtime, modules, the GUI layer) that the
# program loads, by path or from the program folder as the programs do. They are built before
# it (their folders may be read after the test's), YUB_BIN_FOLDER names the program folder, and
# each library's file is named by YUB_<NAME>_LIBRARY, <NAME> being the target's name without
# "yub", its words split by "_", in capitals: yubRuntime gives YUB_RUNTIME_LIBRARY,
# yubScriptEngine YUB_SCRIPT_ENGINE_LIBRARY, yubSCADA YUB_SCADA_LIBRARY.
function(yub_test name)
  cmake_parse_arguments(T "RELEASE;TSAN" "SHARDS" "SOURCES;LIBS;MODULES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} yub_testsupport GTest::gtest GTest::gtest_main)
  if(T_MODULES)
    add_dependencies(${name} ${T_MODULES})
    set(paths "YUB_BIN_FOLDER=\"${YUB_BIN_DIR}\"")
    foreach(library IN LISTS T_MODULES)
      string(REGEX REPLACE "^yub" "" words ${library})
      string(REGEX REPLACE "([a-z0-9])([A-Z])" "\\1_\\2" words ${words})
      string(TOUPPER ${words} words)
      list(APPEND paths "YUB_${words}_LIBRARY=\"$<TARGET_FILE:${library}>\"")
    endforeach()
    target_compile_definitions(${name} PRIVATE ${paths})
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  foreach(source IN LISTS T_SOURCES)
    get_filename_component(path ${source} ABSOLUTE)
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${path})
    if(relative IN_LIST YUB_UNITY_SEPARATE)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  if(TARGET yub_sanitizer_defaults)
    target_link_libraries(${name} PRIVATE yub_sanitizer_defaults)
  endif()
  if(YUB_SANITIZE OR YUB_TSAN_TESTS)
    target_compile_options(${name} PRIVATE -O0)
  endif()
  if(YUB_TSAN_TESTS)
    if(T_TSAN)
      add_dependencies(yub_tsan_tests ${name})
      add_test(NAME tsan/${name} COMMAND setarch -R $<TARGET_FILE:${name}>)
      set_tests_properties(tsan/${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;YUB_TEST_PICTURES=${YUB_TEST_PICTURES};TSAN_OPTIONS=${YUB_TSAN_OPTIONS}"
        LABELS tsan TIMEOUT 1200)
    endif()
    return()
  endif()
  if(YUB_RELEASE_TESTS)
    if(T_RELEASE)
      add_dependencies(yub_release_tests ${name})
      set(filter)
      if(YUB_RELEASE_KNOWN_FAILURES)
        list(JOIN YUB_RELEASE_KNOWN_FAILURES ":" excluded)
        set(filter --gtest_filter=-${excluded})
      endif()
      if(T_SHARDS AND T_SHARDS GREATER 1)
        # In shares here too: "release/<name>/1" to "release/<name>/n".
        foreach(shard RANGE 1 ${T_SHARDS})
          math(EXPR index "${shard} - 1")
          add_test(NAME release/${name}/${shard} COMMAND ${name} ${filter})
          set_tests_properties(release/${name}/${shard} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;YUB_TEST_PICTURES=${YUB_TEST_PICTURES};GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${index}"
            LABELS release TIMEOUT 1200)
        endforeach()
      else()
        add_test(NAME release/${name} COMMAND ${name} ${filter})
        set_tests_properties(release/${name} PROPERTIES
          ENVIRONMENT "QT_QPA_PLATFORM=offscreen;YUB_TEST_PICTURES=${YUB_TEST_PICTURES}"
          LABELS release TIMEOUT 1200)
      endif()
    endif()
    return()
  endif()
  if(T_SHARDS AND T_SHARDS GREATER 1)
    foreach(shard RANGE 1 ${T_SHARDS})
      math(EXPR index "${shard} - 1")
      add_test(NAME ${name}/${shard} COMMAND ${name})
      set_tests_properties(${name}/${shard} PROPERTIES
        ENVIRONMENT "${YUB_TEST_ENV};GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${index}"
        LABELS gtest TIMEOUT 1200)
    endforeach()
    return()
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${YUB_TEST_ENV}" LABELS gtest TIMEOUT 1200)
endfunction()

# yub_golden_tests(<folder>)
# Golden script tests: every *.yub and *.yubx under the folder (relative to the calling
# CMakeLists.txt; one subfolder per language feature or family of built-ins) becomes one
# CTest test, "golden/<path>", that runs the console host on it and compares standard output
# with the "// expect: <line>" comments (in page templates also "/* expect: <line> */"),
# standard error with "// expect-stderr: <line>" where a script states any (the files of the
# script's own folder named relative to it, though the host names them in full), and the exit
# status with "// expect-exit: <n>" (0 when absent; anything but one status fails the test).
# Needs the console host and its driver, so only in test builds.
function(yub_golden_tests folder)
  if(NOT YUB_TESTS OR YUB_RELEASE_TESTS OR YUB_TSAN_TESTS)
    return()
  endif()
  get_filename_component(root ${folder} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE scripts CONFIGURE_DEPENDS ${root}/*.yub ${root}/*.yubx)
  list(SORT scripts)
  foreach(script IN LISTS scripts)
    file(RELATIVE_PATH name ${root} ${script})
    add_test(NAME golden/${name} COMMAND yub_golden $<TARGET_FILE:yubConsole> ${script})
    set_tests_properties(golden/${name} PROPERTIES
      ENVIRONMENT "${YUB_TEST_ENV}" LABELS golden TIMEOUT 60)
  endforeach()
endfunction()

# yub_data_tree(<target> <folder>)
# Mirrors the source tree's data/<folder> into <build>/<folder>, beside the program folder
# bin/ (data/doc/yubScript/APIs becomes <build>/doc/yubScript/APIs), as part of "all". A file
# is copied again when its source changes or its copy is missing; a copy a user changed in
# the build tree stays as long as its source does not change. Files added to the source are
# found when the build next re-reads its configuration (which it does by itself).
function(yub_data_tree target folder)
  set(source_root ${CMAKE_SOURCE_DIR}/data/${folder})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS LIST_DIRECTORIES false ${source_root}/*)
  list(SORT sources)
  set(copies)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative ${source_root} ${source})
    set(copy ${CMAKE_BINARY_DIR}/${folder}/${relative})
    add_custom_command(OUTPUT ${copy}
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
      DEPENDS ${source}
      COMMENT "Data ${folder}/${relative}"
      VERBATIM)
    list(APPEND copies ${copy})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${copies})
endfunction()
