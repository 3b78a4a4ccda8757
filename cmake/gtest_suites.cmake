# Run after a unit-test executable is linked (tavik_register_test_suites in
# cmake/modules.cmake): lists its tests and writes one CTest test per test
# suite, each running the executable on that suite alone
# (--gtest_filter=Suite.*), so every suite runs in a process of its own.
#
#   cmake -D TEST_EXECUTABLE=<exe> -D TEST_MODULES=<module>=<source folder>=<build folder>|...
#         -D BUILD_ROOT=<build folder> -D TEST_TIMEOUT=<s> -D CTEST_FILE=<out.cmake> -P gtest_suites.cmake
#
# An executable holds the tests of several modules. A suite belongs to the
# module whose source folder holds the files of its tests (the deepest such
# folder); the test is named <module>:<Suite> and runs from that module's
# build folder. A suite whose tests sit in two modules fails the listing: give
# each its own name. A suite whose tests are all disabled gets no test.
cmake_minimum_required(VERSION 3.25)
foreach(var TEST_EXECUTABLE TEST_MODULES BUILD_ROOT TEST_TIMEOUT CTEST_FILE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "gtest_suites.cmake: ${var} is not set")
  endif()
endforeach()

# The listing as JSON, which names each test's file.
get_filename_component(exe_folder "${TEST_EXECUTABLE}" DIRECTORY)
set(json_file "${CTEST_FILE}.listing.json")
file(REMOVE "${json_file}")
execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests "--gtest_output=json:${json_file}"
  WORKING_DIRECTORY "${exe_folder}"
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT EXISTS "${json_file}")
  message(FATAL_ERROR "listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${listing}\n${errors}")
endif()
file(READ "${json_file}" json)
file(REMOVE "${json_file}")

# The modules, deepest source folder first, so a module nested in another's
# folder claims its own files.
string(REPLACE "|" ";" entries "${TEST_MODULES}")
set(keyed)
foreach(entry IN LISTS entries)
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 1 source)
  string(LENGTH "${source}" length)
  math(EXPR key "100000 - ${length}")
  list(APPEND keyed "${key}=${entry}")
endforeach()
list(SORT keyed)
set(modules)
foreach(entry IN LISTS keyed)
  string(REGEX REPLACE "^[0-9]+=" "" entry "${entry}")
  list(APPEND modules "${entry}")
endforeach()

# GoogleTest writes the listing two spaces a level: a suite's "name" at six
# spaces, each test's "name" and "file" at ten.
# Brackets would join list items; no name or path here holds one.
string(REPLACE ";" "\\;" json "${json}")
string(REPLACE "[" "(" json "${json}")
string(REPLACE "]" ")" json "${json}")
# JSON writes a slash as "\/" (Prefix/Suite, paths).
string(REPLACE "\\/" "/" json "${json}")
string(REPLACE "\n" ";" lines "${json}")
set(suites)
set(suite)
set(test)
foreach(line IN LISTS lines)
  if(line MATCHES "^      \"name\": \"(.*)\",?$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^          \"name\": \"(.*)\",?$")
    set(test "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^          \"file\": \"(.*)\",?$")
    set(file "${CMAKE_MATCH_1}")
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY "${BUILD_ROOT}" NORMALIZE)
    set(owner)
    foreach(entry IN LISTS modules)
      string(REPLACE "=" ";" parts "${entry}")
      list(GET parts 1 source)
      cmake_path(IS_PREFIX source "${file}" NORMALIZE inside)
      if(inside)
        list(GET parts 0 owner)
        list(GET parts 2 folder)
        break()
      endif()
    endforeach()
    if(NOT owner)
      message(FATAL_ERROR "${TEST_EXECUTABLE}: ${suite}.${test} is in ${file}, in no module of the executable")
    endif()
    string(MAKE_C_IDENTIFIER "${suite}" id)
    if(DEFINED owner_of_${id} AND NOT owner_of_${id} STREQUAL owner)
      message(FATAL_ERROR "${TEST_EXECUTABLE}: the suite ${suite} has tests in ${owner_of_${id}} and in ${owner}; "
                          "give one of them a suite name of its own")
    endif()
    set(owner_of_${id} "${owner}")
    set(folder_of_${id} "${folder}")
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
  string(MAKE_C_IDENTIFIER "${suite}" id)
  set(name "${owner_of_${id}}:${suite}")
  string(APPEND text "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n")
  string(APPEND text "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${folder_of_${id}}]==]"
                     " TIMEOUT ${TEST_TIMEOUT} LABELS unit)\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${text}")
