tavik_module(NAME store DIR ${CMAKE_CURRENT_SOURCE_DIR}/store)
