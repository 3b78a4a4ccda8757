tavik_module(NAME store LAYER 2 DIR ${CMAKE_CURRENT_SOURCE_DIR}/store TEST_DEPS api)
tavik_module(NAME api LAYER 3 DIR ${CMAKE_CURRENT_SOURCE_DIR}/api DEPS store)
