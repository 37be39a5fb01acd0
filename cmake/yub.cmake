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

# Environment every test runs in: no real display, sanitizer reports from system
# libraries silenced by the suppression files kept beside this script. The leak checker
# does not follow dynamic TLS: with Qt and four or more module libraries loaded, glibc
# grows its TLS vector and the checker's copy of it goes stale, so its exit-time scan
# crashes ("Tracer caught signal 11") instead of reporting.
set(YUB_ASAN_OPTIONS "detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0")
set(YUB_LSAN_OPTIONS "suppressions=${YUB_SANITIZER_DIR}/lsan.supp:print_suppressions=0")
set(YUB_UBSAN_OPTIONS "print_stacktrace=1:halt_on_error=1:suppressions=${YUB_SANITIZER_DIR}/ubsan.supp")
set(YUB_TEST_ENV
  QT_QPA_PLATFORM=offscreen
  "ASAN_OPTIONS=${YUB_ASAN_OPTIONS}"
  "LSAN_OPTIONS=${YUB_LSAN_OPTIONS}"
  "UBSAN_OPTIONS=${YUB_UBSAN_OPTIONS}")

# gtest_discover_tests flattens a property's list, so a GoogleTest program keeps only the
# first variable of YUB_TEST_ENV. Its sanitizer options are built into it instead
# (sanitizer_defaults.cpp), which also hands them to the programs its tests start.
if(YUB_SANITIZE)
  add_library(yub_sanitizer_defaults OBJECT ${YUB_SANITIZER_DIR}/sanitizer_defaults.cpp)
  target_compile_definitions(yub_sanitizer_defaults PRIVATE
    "YUB_ASAN_OPTIONS=\"${YUB_ASAN_OPTIONS}\""
    "YUB_LSAN_OPTIONS=\"${YUB_LSAN_OPTIONS}\""
    "YUB_UBSAN_OPTIONS=\"${YUB_UBSAN_OPTIONS}\"")
endif()

# yub_test(<name> SOURCES <files>... LIBS <targets>...)
# One GoogleTest program; each of its tests becomes a CTest test.
function(yub_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(TARGET yub_sanitizer_defaults)
    target_link_libraries(${name} PRIVATE yub_sanitizer_defaults)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "${YUB_TEST_ENV}")
endfunction()

# yub_golden_tests(<folder>)
# Golden script tests: every *.yub and *.yubx under the folder (relative to the calling
# CMakeLists.txt; one subfolder per language feature or family of built-ins) becomes one
# CTest test, "golden/<path>", that runs the console host on it and compares standard output
# with the "// expect: <line>" comments (in page templates also "/* expect: <line> */"),
# standard error with "// expect-stderr: <line>" where a script states any, and the exit
# status with "// expect-exit: <n>" (0 when absent; anything but one status fails the test).
# Needs the console host and its driver, so only in test builds.
function(yub_golden_tests folder)
  if(NOT YUB_TESTS)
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
