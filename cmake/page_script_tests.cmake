# tavik_jsdom_tests(<test name>): the calling module's page scripts under Node
# with jsdom, every test/*.test.mjs in one test. jsdom comes from the runtime's
# page test folder (scripts/setup installs it there). Nothing without Node.
function(tavik_jsdom_tests name)
  if(NOT NODE_EXECUTABLE)
    return()
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test/*.test.mjs)
  add_test(NAME ${name} COMMAND ${NODE_EXECUTABLE} --test ${tests}
           WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/test)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT VELTRA_PAGE_TEST_DIR=${PROJECT_SOURCE_DIR}/veltra/page/test
    TIMEOUT 120)
endfunction()
