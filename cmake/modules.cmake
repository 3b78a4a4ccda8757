# One static library per module folder: every .cpp in the folder (not its
# subfolders) except *_test.cpp goes into the library; the *_test.cpp files
# compile as <name>_tests and link into the GoogleTest executable of the
# module's area, <area>_unit_tests (tavik_unit_test_executables below),
# registered with CTest as one test per test suite (tavik_register_test_suites
# below). Test support lives in
# the module's testing/ folder: its .cpp files become <name>_testing (linked
# by the module's own tests, and by other modules' tests through TEST_DEPS),
# so no test-only code lands in the product library.

# libstdc++ 12's std::stable_sort calls the deprecated get_temporary_buffer,
# which clang reports at our call sites in C++23.
set(TAVIK_WARNINGS -Wall -Wextra -Werror -Wno-deprecated-declarations)

include(${CMAKE_CURRENT_LIST_DIR}/pch.cmake)

# tavik_module(NAME <target> LAYER <n> [DIR <dir>] [DEPS <libs...>]
#              [TEST_DEPS <libs...>] [EXTRA_SOURCES <files...>]
#              [PUBLIC_HEADERS <headers...>])
#
# LAYER places the module in the stack; DEPS point to the same layer or below,
# TEST_DEPS to the module's own layer or below and to test support libraries.
# tavik_check_layers() checks both once every module is declared.
# PUBLIC_HEADERS (file names in the module's folder) are the module's
# contract: a file of another module includes no other header of it, its
# testing/ folder aside (scripts/check_includes.py).
#   0 runtime                       4 feature state and sync
#   1 codec, store, config,         5 screens and components
#     sign-in bridge, records       6 shell and wiring root
#   2 records and session state     7 desktop host
#   3 service API
# The comment block above the declaration says what the module holds; its
# first sentence is the module's line in docs/modules.md.
function(tavik_module)
  cmake_parse_arguments(M "" "NAME;DIR;LAYER" "DEPS;TEST_DEPS;EXTRA_SOURCES;PUBLIC_HEADERS" ${ARGN})
  if(NOT M_DIR)
    set(M_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(NOT DEFINED M_LAYER OR NOT M_LAYER MATCHES "^[0-7]$")
    message(FATAL_ERROR "module ${M_NAME}: LAYER must be one of 0 to 7, got \"${M_LAYER}\"")
  endif()
  tavik_declare_layer(${M_NAME} ${M_LAYER} ${M_DIR} "${M_DEPS}" "${M_TEST_DEPS}")
  foreach(header IN LISTS M_PUBLIC_HEADERS)
    if(NOT EXISTS ${M_DIR}/${header} OR header MATCHES "/")
      message(FATAL_ERROR "module ${M_NAME}: PUBLIC_HEADERS names ${header}, which is no header in ${M_DIR}")
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY TAVIK_PUBLIC_HEADERS_${M_NAME} "${M_PUBLIC_HEADERS}")
  tavik_read_purpose(${M_NAME} ${CMAKE_CURRENT_LIST_FILE})
  file(GLOB all_sources CONFIGURE_DEPENDS ${M_DIR}/*.cpp)
  set(lib_sources ${M_EXTRA_SOURCES})
  set(test_sources)
  foreach(src IN LISTS all_sources)
    if(src MATCHES "_test\\.cpp$")
      list(APPEND test_sources ${src})
    else()
      list(APPEND lib_sources ${src})
    endif()
  endforeach()

  # Records of the module: proto/*.proto become <name>_records.
  file(GLOB protos CONFIGURE_DEPENDS ${M_DIR}/proto/*.proto)
  if(protos)
    tavik_protos(${M_NAME}_records ${protos})
    # Generated records are plain data types.
    tavik_declare_layer(${M_NAME}_records 1 ${M_DIR}/proto "" "")
    list(APPEND M_DEPS ${M_NAME}_records)
  endif()

  if(lib_sources)
    add_library(${M_NAME} STATIC ${lib_sources})
    target_include_directories(${M_NAME} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_compile_options(${M_NAME} PRIVATE ${TAVIK_WARNINGS})
    target_link_libraries(${M_NAME} PUBLIC ${M_DEPS})
    tavik_use_pch(${M_NAME} LIB)
    tavik_use_unity(${M_NAME})
  else()
    add_library(${M_NAME} INTERFACE)
    target_include_directories(${M_NAME} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${M_NAME} INTERFACE ${M_DEPS})
  endif()

  # A header-only testing/ folder needs no library. Test support never
  # reaches a product library.
  foreach(dep IN LISTS M_DEPS)
    if(dep MATCHES "_testing(_main)?$")
      message(FATAL_ERROR "${M_NAME}: test support ${dep} belongs in TEST_DEPS, not DEPS")
    endif()
  endforeach()
  file(GLOB testing_sources CONFIGURE_DEPENDS ${M_DIR}/testing/*.cpp)
  set(testing_deps ${M_TEST_DEPS})
  list(REMOVE_ITEM testing_deps ${M_NAME}_testing)
  set(own_testing)
  if(testing_sources)
    # Built only where something links it when the test executables are off.
    add_library(${M_NAME}_testing STATIC ${TAVIK_TEST_SUPPORT_EXCLUDE} ${testing_sources})
    target_compile_options(${M_NAME}_testing PRIVATE ${TAVIK_WARNINGS})
    target_link_libraries(${M_NAME}_testing PUBLIC ${M_NAME} ${testing_deps})
    tavik_use_pch(${M_NAME}_testing SUPPORT)
    set(own_testing ${M_NAME}_testing)
  endif()

  # The module's tests compile here, as <name>_tests (where the module's own
  # CMakeLists adds definitions or dependencies to them); they link into the
  # executable of the module's area (tavik_unit_test_executables below) with
  # what they need.
  if(test_sources AND TAVIK_UNIT_TESTS)
    add_library(${M_NAME}_tests OBJECT ${test_sources})
    target_compile_options(${M_NAME}_tests PRIVATE ${TAVIK_WARNINGS})
    target_link_libraries(${M_NAME}_tests PUBLIC ${M_NAME} ${own_testing}
                                                 ${testing_deps} GTest::gtest GTest::gmock veltra_testing_main)
    tavik_use_pch(${M_NAME}_tests TEST)
    tavik_use_unity(${M_NAME}_tests)
    tavik_test_area(${M_NAME} ${M_LAYER} ${M_DIR} area area_folder)
    set_property(GLOBAL APPEND PROPERTY TAVIK_TEST_AREAS ${area})
    set_property(GLOBAL PROPERTY TAVIK_TEST_AREA_FOLDER_${area} ${area_folder})
    set_property(GLOBAL APPEND PROPERTY TAVIK_TEST_AREA_${area} ${M_NAME})
    set_property(GLOBAL APPEND PROPERTY TAVIK_TEST_AREA_DIRS_${area} "${M_NAME}=${M_DIR}=${CMAKE_CURRENT_BINARY_DIR}")
  endif()
endfunction()

# The area of a module, which its tests' executable is named for, and the
# area's folder: the folder under src/ui/ or src/ (chat_view, models), or else
# under the source root (veltra, wire, client_store). The shell and the wiring
# root (layer 6 and up) keep an executable of their own, <module>_root: their
# tests wire the whole program, and what the wiring installs (a sign-out hook
# that runs a page script) would stay installed for the other modules' tests
# in the same process.
function(tavik_test_area name layer dir out_area out_folder)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
  if(layer GREATER_EQUAL 6)
    set(${out_area} ${name}_root PARENT_SCOPE)
    set(${out_folder} ${rel} PARENT_SCOPE)
  elseif(rel MATCHES "^(src/ui/|src/|)([^/]+)")
    set(${out_area} ${CMAKE_MATCH_2} PARENT_SCOPE)
    set(${out_folder} ${CMAKE_MATCH_1}${CMAKE_MATCH_2} PARENT_SCOPE)
  else()
    message(FATAL_ERROR "no test area for the folder ${dir}")
  endif()
endfunction()

# One GoogleTest executable per area, <area>_unit_tests in the area's build
# folder, linking the tests of every module in it and the union of what they
# link: one link and one sanitizer start-up where one per module cost many.
# Each module still declares its own TEST_DEPS; the include check
# (scripts/check_includes.py) holds a module's test files to them, which the
# shared link no longer does. Call once, after every module is declared.
function(tavik_unit_test_executables)
  get_property(areas GLOBAL PROPERTY TAVIK_TEST_AREAS)
  list(REMOVE_DUPLICATES areas)
  foreach(area IN LISTS areas)
    get_property(modules GLOBAL PROPERTY TAVIK_TEST_AREA_${area})
    get_property(dirs GLOBAL PROPERTY TAVIK_TEST_AREA_DIRS_${area})
    get_property(area_folder GLOBAL PROPERTY TAVIK_TEST_AREA_FOLDER_${area})
    set(target ${area}_unit_tests)
    set(folder ${PROJECT_BINARY_DIR}/${area_folder})
    add_executable(${target})
    list(TRANSFORM modules APPEND _tests OUTPUT_VARIABLE objects)
    target_link_libraries(${target} PRIVATE ${objects})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${folder})
    tavik_register_test_suites(${target} ${folder} "${dirs}")
    add_dependencies(unit_tests ${target})
  endforeach()
endfunction()

# CTest runs a unit-test executable one test suite per process: after each
# link, cmake/gtest_suites.cmake lists the executable's suites and writes a
# test <module>:<Suite> for each, running `<exe> --gtest_filter=Suite.*` from
# the module's build folder (label `unit`). A suite that passes only after
# another suite has run then fails, at a process start per suite rather than
# per test; ./scripts/test runs each executable whole and shuffled beside it.
# `modules` lists "<module>=<source folder>=<build folder>" for every module
# whose tests the executable holds; a suite belongs to the module whose folder
# holds its tests' file; stand_in_harness_tests lists its one module the same
# way.
set(TAVIK_GTEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/gtest_suites.cmake)
function(tavik_register_test_suites target folder modules)
  set(ctest_file ${folder}/${target}_suites.cmake)
  set(include_file ${folder}/${target}_include.cmake)
  string(REPLACE ";" "|" modules "${modules}")
  add_custom_command(
    TARGET ${target}
    POST_BUILD
    BYPRODUCTS ${ctest_file}
    COMMAND ${CMAKE_COMMAND} -D TEST_EXECUTABLE=$<TARGET_FILE:${target}> "-DTEST_MODULES=${modules}"
            -D BUILD_ROOT=${PROJECT_BINARY_DIR} -D TEST_TIMEOUT=300 -D CTEST_FILE=${ctest_file} -P
            ${TAVIK_GTEST_SUITES_SCRIPT}
    VERBATIM)
  file(WRITE ${include_file} "if(EXISTS \"${ctest_file}\")\n  include(\"${ctest_file}\")\n"
                             "else()\n  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# Unity builds (TAVIK_UNITY_BUILD, on by default): a module's
# library and its test executable compile their .cpp files in batches, each
# batch one translation unit, so the headers and the templates they share are
# parsed and compiled once per batch instead of once per file. File-local
# names (anonymous namespaces, statics) then share a translation unit with
# the batch's other files: give them names of their own, or, where a file
# cannot share its batch, list it in cmake/unity_apart.txt.
#
# The batch files are written here rather than by CMake's UNITY_BUILD, whose
# files include their sources by absolute path: ours include them by a path
# relative to the batch file, so a batch compiles to the same ccache entry in
# a clone in any folder (CI builds a fresh clone; CCACHE_BASEDIR does the
# rest). Each batch lists its sources in the order of the target's sources,
# as CMake's would, or in the reverse order with TAVIK_UNITY_REVERSED.
#
# A file that uses a header it does not include compiles in a batch where an
# earlier file included that header. The sanitizer build batches in reverse
# (./scripts/test), so a file's earlier neighbours there are the files after
# it here: a missing include the main build's batch hides fails in the other
# build, unless files on both sides of it include that header.
option(TAVIK_UNITY_BUILD "Compile each module in batches of files (unity build)" ON)
set(TAVIK_UNITY_BATCH_SIZE 8 CACHE STRING "Source files per unity batch")
option(TAVIK_UNITY_REVERSED "Batch each target's files from its last to its first" OFF)
set(TAVIK_UNITY_APART ${CMAKE_CURRENT_LIST_DIR}/unity_apart.txt)
if(TAVIK_UNITY_BUILD)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TAVIK_UNITY_APART})
  file(STRINGS ${TAVIK_UNITY_APART} lines REGEX "^[^#]")
  set(TAVIK_UNITY_APART_FILES)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line)
      list(APPEND TAVIK_UNITY_APART_FILES ${PROJECT_SOURCE_DIR}/${line})
    endif()
  endforeach()
endif()
function(tavik_use_unity target)
  if(NOT TAVIK_UNITY_BUILD)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  if(TAVIK_UNITY_REVERSED)
    list(REVERSE sources)
  endif()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity)
  set(batches)
  set(batch)
  set(count 0)
  list(APPEND sources "<end>")
  foreach(src IN LISTS sources)
    if(NOT src STREQUAL "<end>")
      get_filename_component(src ${src} ABSOLUTE)
      if(NOT src MATCHES "\\.(cpp|cc|cxx)$" OR src IN_LIST TAVIK_UNITY_APART_FILES)
        continue()
      endif()
      list(APPEND batch ${src})
      list(LENGTH batch length)
    endif()
    if(batch AND (src STREQUAL "<end>" OR length EQUAL TAVIK_UNITY_BATCH_SIZE))
      list(LENGTH batch length)
      if(length EQUAL 1)
        # A batch of one compiles as the file itself.
        set(batch)
        continue()
      endif()
      set(text "/* One translation unit of ${target} (cmake/modules.cmake, tavik_use_unity). */\n")
      foreach(file IN LISTS batch)
        file(RELATIVE_PATH rel ${dir} ${file})
        string(APPEND text "#include \"${rel}\"\n")
      endforeach()
      set(batch_file ${dir}/batch_${count}.cpp)
      # Written only when it changes, so a reconfigure rebuilds nothing.
      file(CONFIGURE OUTPUT ${batch_file} CONTENT "${text}" @ONLY)
      set_source_files_properties(${batch} PROPERTIES HEADER_FILE_ONLY ON)
      list(APPEND batches ${batch_file})
      set(batch)
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  target_sources(${target} PRIVATE ${batches})
endfunction()

# tavik_protos(<target> <proto files...>): generated C++ records in a static library.
# Imports resolve from the project root, so a .proto imports "wire/proto/x.proto".
function(tavik_protos target)
  set(srcs)
  set(hdrs)
  set(out_root ${PROJECT_BINARY_DIR}/generated)
  foreach(proto IN LISTS ARGN)
    get_filename_component(abs ${proto} ABSOLUTE)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${abs})
    string(REGEX REPLACE "\\.proto$" "" stem ${rel})
    set(cc ${out_root}/${stem}.pb.cc)
    set(h ${out_root}/${stem}.pb.h)
    add_custom_command(
      OUTPUT ${cc} ${h}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_root}
      COMMAND protobuf::protoc --proto_path=${PROJECT_SOURCE_DIR} --cpp_out=${out_root} ${rel}
      DEPENDS ${abs} protobuf::protoc
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      COMMENT "protoc ${rel}"
      VERBATIM)
    list(APPEND srcs ${cc})
    list(APPEND hdrs ${h})
  endforeach()
  add_library(${target} STATIC ${srcs} ${hdrs})
  target_include_directories(${target} PUBLIC ${out_root} ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC protobuf::libprotobuf)
  tavik_use_pch(${target} LIB)
endfunction()

# The module table that tavik_check_layers() and scripts/check_includes.py
# read: one global list of names, each with its layer, folder and deps.
function(tavik_declare_layer name layer dir deps test_deps)
  get_property(known GLOBAL PROPERTY TAVIK_MODULES)
  if(name IN_LIST known)
    message(FATAL_ERROR "module ${name} is declared twice")
  endif()
  set_property(GLOBAL APPEND PROPERTY TAVIK_MODULES ${name})
  set_property(GLOBAL PROPERTY TAVIK_LAYER_${name} ${layer})
  set_property(GLOBAL PROPERTY TAVIK_DIR_${name} ${dir})
  set_property(GLOBAL PROPERTY TAVIK_DEPS_${name} "${deps}")
  set_property(GLOBAL PROPERTY TAVIK_TEST_DEPS_${name} "${test_deps}")
endfunction()

# The first sentence of the comment block that stands last before the
# module's declaration in `list_file`, kept for docs/modules.md.
function(tavik_read_purpose name list_file)
  # One list entry per line; a semicolon in a comment must not split it.
  file(READ ${list_file} content)
  string(REPLACE ";" "<semicolon>" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(block)
  set(last)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#[ \t]?(.*)$")
      string(APPEND block " ${CMAKE_MATCH_1}")
    else()
      if(block)
        set(last "${block}")
        set(block)
      endif()
      if(line MATCHES "tavik_module\\(NAME[ \t]+${name}([ \t]|$)")
        break()
      endif()
    endif()
  endforeach()
  string(STRIP "${last}" last)
  string(FIND "${last}" ". " stop)
  if(stop GREATER_EQUAL 0)
    math(EXPR stop "${stop} + 1")
    string(SUBSTRING "${last}" 0 ${stop} last)
  endif()
  string(REPLACE "<semicolon>" ";" last "${last}")
  set_property(GLOBAL PROPERTY TAVIK_PURPOSE_${name} "${last}")
endfunction()

# docs/modules.md: every module with its layer, folder and purpose, so a
# folder's modules can be told apart (state, sync, screen) at a glance.
# Written only when it changes.
function(tavik_write_module_doc path)
  get_property(modules GLOBAL PROPERTY TAVIK_MODULES)
  set(names "0: runtime" "1: codecs, store, configuration, sign-in bridge, generated records"
            "2: records and session state" "3: service API" "4: feature state and sync"
            "5: screens and components" "6: shell and wiring root" "7: desktop host")
  set(text "# Modules\n\nWritten by configuring (`tavik_write_module_doc` in `cmake/modules.cmake`) from each module's\n")
  string(APPEND text "declaration; do not edit by hand. Layers are explained in [architecture.md](architecture.md).\n\n")
  foreach(entry IN LISTS names)
    string(APPEND text "- layer ${entry}\n")
  endforeach()
  string(APPEND text "\n| module | layer | folder | what it holds |\n|---|---|---|---|\n")
  set(keys)
  foreach(name IN LISTS modules)
    get_property(dir GLOBAL PROPERTY TAVIK_DIR_${name})
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
    list(APPEND keys "${folder}/ ${name}")
  endforeach()
  list(SORT keys)
  foreach(key IN LISTS keys)
    string(REGEX REPLACE "^(.*) ([^ ]+)$" "\\1" folder "${key}")
    string(REGEX REPLACE "^(.*) ([^ ]+)$" "\\2" name "${key}")
    get_property(layer GLOBAL PROPERTY TAVIK_LAYER_${name})
    get_property(purpose GLOBAL PROPERTY TAVIK_PURPOSE_${name})
    if(name MATCHES "_records$" AND NOT purpose)
      set(purpose "Generated protocol records.")
    endif()
    string(REPLACE "|" "\\|" purpose "${purpose}")
    string(APPEND text "| `${name}` | ${layer} | `${folder}` | ${purpose} |\n")
  endforeach()
  set(old "")
  if(EXISTS ${path})
    file(READ ${path} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${path} "${text}")
  endif()
endfunction()

# Where the allowed exceptions are listed ("from -> to: reason" per line).
set(TAVIK_LAYER_EXCEPTIONS ${CMAKE_CURRENT_LIST_DIR}/layer_exceptions.txt
    CACHE FILEPATH "Dependencies allowed to point upward for now")

function(tavik_layer_exception_pairs out)
  set(pairs)
  if(EXISTS "${TAVIK_LAYER_EXCEPTIONS}")
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TAVIK_LAYER_EXCEPTIONS})
    file(STRINGS "${TAVIK_LAYER_EXCEPTIONS}" lines)
    foreach(line IN LISTS lines)
      if(line MATCHES "^[ \t]*([A-Za-z0-9_]+)[ \t]*->[ \t]*([A-Za-z0-9_]+)[ \t]*:")
        list(APPEND pairs "${CMAKE_MATCH_1}->${CMAKE_MATCH_2}")
      elseif(NOT line MATCHES "^[ \t]*(#.*)?$")
        message(FATAL_ERROR "${TAVIK_LAYER_EXCEPTIONS}: cannot read \"${line}\" (want \"from -> to: reason\")")
      endif()
    endforeach()
  endif()
  set(${out} "${pairs}" PARENT_SCOPE)
endfunction()

# Test executables may also link what only tests use.
function(tavik_is_test_support name out)
  if(name MATCHES "_testing$" OR name STREQUAL "stand_in_harness")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Depth-first walk for cycles; `path` is the chain from the walk's start.
function(tavik_visit_for_cycles name path)
  get_property(state GLOBAL PROPERTY TAVIK_VISIT_${name})
  if(state STREQUAL "done")
    return()
  endif()
  if(state STREQUAL "open")
    set(chain)
    set(in_cycle FALSE)
    foreach(step IN LISTS path name)
      if(step STREQUAL name)
        set(in_cycle TRUE)
      endif()
      if(in_cycle)
        get_property(step_layer GLOBAL PROPERTY TAVIK_LAYER_${step})
        list(APPEND chain "${step} (layer ${step_layer})")
      endif()
    endforeach()
    list(JOIN chain " -> " text)
    message(FATAL_ERROR "module dependency cycle: ${text}")
  endif()
  set_property(GLOBAL PROPERTY TAVIK_VISIT_${name} open)
  get_property(modules GLOBAL PROPERTY TAVIK_MODULES)
  get_property(deps GLOBAL PROPERTY TAVIK_DEPS_${name})
  set(next ${path})
  list(APPEND next ${name})
  foreach(dep IN LISTS deps)
    if(dep IN_LIST modules)
      tavik_visit_for_cycles(${dep} "${next}")
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY TAVIK_VISIT_${name} done)
endfunction()

# Fails the configuration on a DEPS entry that points to a higher layer, a
# TEST_DEPS entry above the module's layer (test support aside), or a cycle
# among modules; then writes the table for the include check. Call once,
# after every module is declared.
function(tavik_check_layers)
  get_property(modules GLOBAL PROPERTY TAVIK_MODULES)
  tavik_layer_exception_pairs(allowed)
  set(errors)
  set(table "# name\tlayer\tfolder (relative to the source root)\tdeps\ttest deps\tpublic headers, where declared (comma-separated)\n")
  foreach(name IN LISTS modules)
    get_property(layer GLOBAL PROPERTY TAVIK_LAYER_${name})
    get_property(dir GLOBAL PROPERTY TAVIK_DIR_${name})
    get_property(deps GLOBAL PROPERTY TAVIK_DEPS_${name})
    get_property(test_deps GLOBAL PROPERTY TAVIK_TEST_DEPS_${name})
    get_property(public_headers GLOBAL PROPERTY TAVIK_PUBLIC_HEADERS_${name})
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
    string(REPLACE ";" "," deps_column "${deps}")
    string(REPLACE ";" "," test_deps_column "${test_deps}")
    string(APPEND table "${name}\t${layer}\t${folder}\t${deps_column}\t${test_deps_column}")
    if(public_headers)
      string(REPLACE ";" "," public_column "${public_headers}")
      string(APPEND table "\t${public_column}")
    endif()
    string(APPEND table "\n")
    foreach(kind IN ITEMS deps test_deps)
      if(kind STREQUAL "deps")
        set(who "${name} (layer ${layer}) depends")
      else()
        set(who "the tests of ${name} (layer ${layer}) depend")
      endif()
      foreach(dep IN LISTS ${kind})
        tavik_is_test_support(${dep} support)
        if(dep MATCHES "::" OR "${name}->${dep}" IN_LIST allowed OR (kind STREQUAL "test_deps" AND support))
          continue()
        endif()
        if(NOT dep IN_LIST modules)
          list(APPEND errors "${who} on ${dep}, which is not a module")
          continue()
        endif()
        get_property(dep_layer GLOBAL PROPERTY TAVIK_LAYER_${dep})
        if(dep_layer GREATER layer)
          list(APPEND errors "${who} on ${dep} (layer ${dep_layer}), a higher layer")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(errors)
    list(JOIN errors "\n  " text)
    message(FATAL_ERROR "module layers:\n  ${text}")
  endif()
  # An exception outlives its reason once the dependency is gone: say so, so
  # the list shrinks.
  foreach(pair IN LISTS allowed)
    string(REPLACE "->" ";" ends "${pair}")
    list(GET ends 0 from)
    list(GET ends 1 to)
    set(needed FALSE)
    if(from IN_LIST modules AND to IN_LIST modules)
      get_property(from_layer GLOBAL PROPERTY TAVIK_LAYER_${from})
      get_property(to_layer GLOBAL PROPERTY TAVIK_LAYER_${to})
      get_property(from_deps GLOBAL PROPERTY TAVIK_DEPS_${from})
      get_property(from_test_deps GLOBAL PROPERTY TAVIK_TEST_DEPS_${from})
      if(to_layer GREATER from_layer AND (to IN_LIST from_deps OR to IN_LIST from_test_deps))
        set(needed TRUE)
      endif()
    endif()
    if(NOT needed)
      message(WARNING "${TAVIK_LAYER_EXCEPTIONS}: \"${from} -> ${to}\" is no upward dependency any more; remove it")
    endif()
  endforeach()
  foreach(name IN LISTS modules)
    tavik_visit_for_cycles(${name} "")
  endforeach()
  file(WRITE ${PROJECT_BINARY_DIR}/module_layers.tsv "${table}")
endfunction()
