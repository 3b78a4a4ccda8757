# cmake -DWORK=<scratch folder> -DGENERATOR=<generator> -P run.cmake
# Configures each case of this folder's fixture and checks that it passes or
# fails as expected, with the expected message.
cmake_minimum_required(VERSION 3.25)
set(cases
  # exceptions.txt names modules that only "excepted" declares.
  "good|OK|\"low -> high\" is no upward dependency any more"
  "excepted|OK|"
  "upward|FAIL|store \\(layer 2\\) depends on api \\(layer 3\\), a higher layer"
  "state_on_screen|FAIL|session_state \\(layer 4\\) depends on sign_in_screen \\(layer 5\\), a higher layer"
  "test_upward|FAIL|the tests of store \\(layer 2\\) depend on api \\(layer 3\\), a higher layer"
  "cycle|FAIL|module dependency cycle: store \\(layer 2\\) -> cache \\(layer 2\\) -> records \\(layer 2\\) -> store \\(layer 2\\)"
  "no_layer|FAIL|module store: LAYER must be one of 0 to 7"
  "not_a_module|FAIL|store \\(layer 2\\) depends on loose, which is not a module")

set(failures)
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 case)
  list(GET parts 1 expect)
  list(GET parts 2 message)
  file(REMOVE_RECURSE ${WORK}/${case})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR} -B ${WORK}/${case} -G "${GENERATOR}" -DCASE=${case}
            -DTAVIK_LAYER_EXCEPTIONS=${CMAKE_CURRENT_LIST_DIR}/exceptions.txt
    RESULT_VARIABLE result
    OUTPUT_VARIABLE out
    ERROR_VARIABLE out)
  # CMake wraps long messages: compare with the line breaks taken out.
  string(REGEX REPLACE "\n *" " " flat "${out}")
  if(expect STREQUAL "OK" AND NOT result EQUAL 0)
    list(APPEND failures "${case}: configuring failed:\n${out}")
  elseif(expect STREQUAL "FAIL" AND result EQUAL 0)
    list(APPEND failures "${case}: configuring passed; expected \"${message}\"")
  elseif(NOT flat MATCHES "${message}")
    list(APPEND failures "${case}: no \"${message}\" in:\n${out}")
  endif()
endforeach()

# The good set's table, as the include check reads it.
file(READ ${WORK}/good/module_layers.tsv table)
if(NOT table MATCHES "\ncache\t2\tcache\tstore\truntime\n")
  list(APPEND failures "good: module_layers.tsv lacks the cache row:\n${table}")
endif()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
