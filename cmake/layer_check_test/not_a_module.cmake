add_library(loose INTERFACE)
tavik_module(NAME store LAYER 2 DIR ${CMAKE_CURRENT_SOURCE_DIR}/store DEPS loose)
