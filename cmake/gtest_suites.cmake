# Run after a unit-test executable is linked (tavik_register_test_suites in
# cmake/modules.cmake): lists its tests and writes one CTest test per test
# suite, each running the executable on that suite alone
# (--gtest_filter=Suite.*), so every suite runs in a process of its own.
#
#   cmake -D TEST_EXECUTABLE=<exe> -D TEST_PREFIX=<module> -D TEST_WORKING_DIR=<dir>
#         -D TEST_TIMEOUT=<s> -D CTEST_FILE=<out.cmake> -P gtest_suites.cmake
#
# A test is named <module>:<Suite>, since two modules' executables may hold
# suites of the same name. A suite whose tests are all disabled gets none.
cmake_minimum_required(VERSION 3.25)
foreach(var TEST_EXECUTABLE TEST_PREFIX TEST_WORKING_DIR TEST_TIMEOUT CTEST_FILE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "gtest_suites.cmake: ${var} is not set")
  endif()
endforeach()

execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${listing}\n${errors}")
endif()

# The listing: a suite's line ("Suite." or "Prefix/Suite/0.", perhaps followed
# by "  # TypeParam = ..."), then its tests, each indented by two spaces.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
set(suite)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
    set(suite "${CMAKE_MATCH_1}")
  elseif(suite AND line MATCHES "^  ([^ ]+)")
    set(test "${CMAKE_MATCH_1}")
    if(NOT suite MATCHES "(^|/)DISABLED_" AND NOT test MATCHES "^DISABLED_" AND NOT suite IN_LIST suites)
      list(APPEND suites "${suite}")
    endif()
  endif()
endforeach()
if(NOT suites)
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no test to run:\n${listing}")
endif()

set(text "# Written by cmake/gtest_suites.cmake after ${TEST_EXECUTABLE} was linked.\n")
foreach(suite IN LISTS suites)
  set(name "${TEST_PREFIX}:${suite}")
  string(APPEND text "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n")
  string(APPEND text "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]"
                     " TIMEOUT ${TEST_TIMEOUT} LABELS unit)\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${text}")
