# Shared precompiled headers. The standard library, fmt, spdlog, nlohmann/json
# and protobuf take about half of a translation unit's compile time; parsed
# once here, every module library reuses one header and every module's tests
# the other (with GoogleTest), instead of parsing them per file; test
# support, benchmarks, fixture programs and fuzz targets reuse them too
# (tavik_use_pch).
#
# A reused header must be compiled with the flags of its users, so the two
# holders and every module carry the same definitions through
# tavik_pch_flags / tavik_test_pch_flags (spdlog's, -pthread, GoogleTest's).
#
# ccache: see cmake/ccache_launch and cmake/pch_sum.py.
option(TAVIK_PCH "Compile modules with the shared precompiled headers" ON)

set(TAVIK_PCH_HEADERS
    <algorithm> <array> <chrono> <coroutine> <cstddef> <cstdint> <expected> <filesystem> <functional>
    <limits> <map> <memory> <mutex> <optional> <set> <span> <string> <string_view> <unordered_map>
    <utility> <variant> <vector>
    <fmt/format.h> <spdlog/spdlog.h> <nlohmann/json.hpp>
    <google/protobuf/arena.h> <google/protobuf/extension_set.h>
    <google/protobuf/generated_message_reflection.h> <google/protobuf/generated_message_util.h>
    <google/protobuf/io/coded_stream.h> <google/protobuf/message.h> <google/protobuf/repeated_field.h>
    <google/protobuf/unknown_field_set.h>)

add_library(tavik_pch_flags INTERFACE)
target_link_libraries(tavik_pch_flags INTERFACE spdlog::spdlog fmt::fmt nlohmann_json::nlohmann_json
                                                protobuf::libprotobuf Threads::Threads)
# GLib's flags bring -pthread to almost every module; a PCH records it.
target_compile_options(tavik_pch_flags INTERFACE -pthread)
add_library(tavik_test_pch_flags INTERFACE)
target_link_libraries(tavik_test_pch_flags INTERFACE tavik_pch_flags GTest::gtest GTest::gmock)

# Test code converts and parses JSON in nearly every file; its header
# declares the JSON value type and its string parser instantiated once
# (pch/json_instances.h), so each test batch stops compiling its own copy of
# them: a tenth of a test batch's compile time, a quarter of its object.
# The product keeps its own copies: its batches gained nothing measurable.
# (A project that compiles nothing, as the layer check's own fixture, has no
# C++ to build it with and goes without.)
get_property(tavik_languages GLOBAL PROPERTY ENABLED_LANGUAGES)
if("CXX" IN_LIST tavik_languages)
  add_library(tavik_json_instances STATIC ${TAVIK_TEST_SUPPORT_EXCLUDE}
                                          ${CMAKE_CURRENT_LIST_DIR}/pch/json_instances.cpp)
  target_include_directories(tavik_json_instances PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(tavik_json_instances PRIVATE ${TAVIK_WARNINGS})
  target_link_libraries(tavik_json_instances PUBLIC nlohmann_json::nlohmann_json)
  target_link_libraries(tavik_test_pch_flags INTERFACE tavik_json_instances)
endif()

if(TAVIK_PCH)
  set(pch_anchor ${PROJECT_BINARY_DIR}/pch_anchor.cpp)
  # Written only when missing, so a reconfigure rebuilds nothing.
  file(CONFIGURE OUTPUT ${pch_anchor} CONTENT "")

  add_library(tavik_pch STATIC ${pch_anchor})
  target_link_libraries(tavik_pch PRIVATE tavik_pch_flags)
  target_compile_options(tavik_pch PRIVATE ${TAVIK_WARNINGS} "SHELL:-Xclang -fno-pch-timestamp")
  target_precompile_headers(tavik_pch PRIVATE ${TAVIK_PCH_HEADERS})

  if(CMAKE_CXX_COMPILER_LAUNCHER)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    set(pch_launcher ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/pch_sum.py ${PROJECT_BINARY_DIR}
                     ${PROJECT_SOURCE_DIR} ${CMAKE_CXX_COMPILER_LAUNCHER})
    set_target_properties(tavik_pch PROPERTIES CXX_COMPILER_LAUNCHER "${pch_launcher}")
  endif()

  # The libraries a fuzz target links (tavik_fuzzed_code) compile with other
  # flags in the sanitizer build, so with a header of their own.
  if(TAVIK_FUZZED_CODE_OPTIONS)
    add_library(tavik_fuzzed_pch STATIC ${pch_anchor})
    target_link_libraries(tavik_fuzzed_pch PRIVATE tavik_pch_flags)
    target_compile_options(tavik_fuzzed_pch PRIVATE ${TAVIK_WARNINGS} "SHELL:-Xclang -fno-pch-timestamp"
                                                    ${TAVIK_FUZZED_CODE_OPTIONS})
    target_precompile_headers(tavik_fuzzed_pch PRIVATE ${TAVIK_PCH_HEADERS})
    if(pch_launcher)
      set_target_properties(tavik_fuzzed_pch PROPERTIES CXX_COMPILER_LAUNCHER "${pch_launcher}")
    endif()
  endif()

  add_library(tavik_test_pch STATIC ${TAVIK_TEST_SUPPORT_EXCLUDE} ${pch_anchor})
  target_link_libraries(tavik_test_pch PRIVATE tavik_test_pch_flags)
  target_compile_options(tavik_test_pch PRIVATE ${TAVIK_WARNINGS} "SHELL:-Xclang -fno-pch-timestamp")
  target_precompile_headers(tavik_test_pch PRIVATE ${TAVIK_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>
                                           <cmake/pch/json_instances.h>)
  if(pch_launcher)
    set_target_properties(tavik_test_pch PROPERTIES CXX_COMPILER_LAUNCHER "${pch_launcher}")
  endif()
endif()

# tavik_use_pch(<target> LIB|TEST|SUPPORT|FUZZ): compile <target> with a
# shared header. LIB: a product library (the one tavik_fuzzed_code may move
# to the fuzzed flags). TEST: test code with GoogleTest. SUPPORT: code beside
# the product that keeps the plain flags, such as test support, benchmarks and
# the fixture programs. FUZZ: the fuzz targets and their own libraries, which
# compile with TAVIK_FUZZED_CODE_OPTIONS.
function(tavik_use_pch target kind)
  if(kind STREQUAL "TEST")
    target_link_libraries(${target} PRIVATE tavik_test_pch_flags)
    set(holder tavik_test_pch)
  elseif(kind STREQUAL "FUZZ")
    target_link_libraries(${target} PRIVATE tavik_pch_flags)
    set(holder tavik_fuzzed_pch)
  else()
    target_link_libraries(${target} PRIVATE tavik_pch_flags)
    if(kind STREQUAL "LIB")
      set_target_properties(${target} PROPERTIES TAVIK_PRODUCT_LIBRARY ON)
    endif()
    set(holder tavik_pch)
  endif()
  if(TAVIK_PCH)
    target_precompile_headers(${target} REUSE_FROM ${holder})
  endif()
endfunction()

# tavik_use_pch_in_folder(<kind>): tavik_use_pch(<target> <kind>) for every
# executable and static library the calling CMakeLists.txt has declared.
function(tavik_use_pch_in_folder kind)
  get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE" OR type STREQUAL "STATIC_LIBRARY")
      tavik_use_pch(${target} ${kind})
    endif()
  endforeach()
endfunction()

# tavik_fuzzed_code(<libraries...>): the given product libraries, the code
# the fuzz targets are written to drive (FUZZES in fuzz/CMakeLists.txt), get
# TAVIK_FUZZED_CODE_OPTIONS (the sanitizer build's -O1 and libFuzzer's
# coverage) and the header built with them. Everything else a fuzz target
# links, and every other product library, keeps the sanitizer build's plain
# flags (-O0, no coverage): about half the compile time of each; a fuzz
# target still runs that code, it only does not steer by it. Other names
# (test support, the fuzz folder's own libraries) are left alone. Call once
# every target is declared (fuzz/).
function(tavik_fuzzed_code)
  list(REMOVE_DUPLICATES ARGN)
  foreach(name IN LISTS ARGN)
    if(NOT TARGET ${name})
      message(FATAL_ERROR "tavik_fuzzed_code: no target ${name}")
    endif()
    get_target_property(product ${name} TAVIK_PRODUCT_LIBRARY)
    if(product)
      set_property(TARGET ${name} APPEND PROPERTY COMPILE_OPTIONS ${TAVIK_FUZZED_CODE_OPTIONS})
      if(TAVIK_PCH)
        set_target_properties(${name} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM tavik_fuzzed_pch)
        add_dependencies(${name} tavik_fuzzed_pch)
      endif()
    endif()
  endforeach()
endfunction()
