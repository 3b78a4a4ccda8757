# exceptions.txt lets low reach high; nothing else.
tavik_module(NAME low LAYER 2 DIR ${CMAKE_CURRENT_SOURCE_DIR}/low DEPS high)
tavik_module(NAME high LAYER 4 DIR ${CMAKE_CURRENT_SOURCE_DIR}/high)
