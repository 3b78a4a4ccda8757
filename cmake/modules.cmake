# One static library per module folder: every .cpp in the folder (not its
# subfolders) except *_test.cpp goes into the library; the *_test.cpp files
# form one GoogleTest executable registered with CTest.
include(GoogleTest)

# libstdc++ 12's std::stable_sort calls the deprecated get_temporary_buffer,
# which clang reports at our call sites in C++23.
set(TAVIK_WARNINGS -Wall -Wextra -Werror -Wno-deprecated-declarations)

include(${CMAKE_CURRENT_LIST_DIR}/pch.cmake)

# tavik_module(NAME <target> [DIR <dir>] [DEPS <libs...>] [TEST_DEPS <libs...>]
#              [EXTRA_SOURCES <files...>])
function(tavik_module)
  cmake_parse_arguments(M "" "NAME;DIR" "DEPS;TEST_DEPS;EXTRA_SOURCES" ${ARGN})
  if(NOT M_DIR)
    set(M_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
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
    list(APPEND M_DEPS ${M_NAME}_records)
  endif()

  if(lib_sources)
    add_library(${M_NAME} STATIC ${lib_sources})
    target_include_directories(${M_NAME} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_compile_options(${M_NAME} PRIVATE ${TAVIK_WARNINGS})
    target_link_libraries(${M_NAME} PUBLIC ${M_DEPS})
    tavik_use_pch(${M_NAME} LIB)
  else()
    add_library(${M_NAME} INTERFACE)
    target_include_directories(${M_NAME} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${M_NAME} INTERFACE ${M_DEPS})
  endif()

  if(test_sources)
    add_executable(${M_NAME}_tests ${test_sources})
    target_compile_options(${M_NAME}_tests PRIVATE ${TAVIK_WARNINGS})
    target_link_libraries(${M_NAME}_tests PRIVATE ${M_NAME} ${M_TEST_DEPS} GTest::gtest GTest::gmock
                                                  veltra_testing_main)
    tavik_use_pch(${M_NAME}_tests TEST)
    gtest_discover_tests(${M_NAME}_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  endif()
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
