tavik_module(NAME runtime LAYER 0 DIR ${CMAKE_CURRENT_SOURCE_DIR}/runtime)
tavik_module(NAME store LAYER 2 DIR ${CMAKE_CURRENT_SOURCE_DIR}/store DEPS runtime Threads::Threads
             TEST_DEPS runtime_testing stand_in_harness)
tavik_module(NAME cache LAYER 2 DIR ${CMAKE_CURRENT_SOURCE_DIR}/cache DEPS store TEST_DEPS runtime)
tavik_module(NAME api LAYER 3 DIR ${CMAKE_CURRENT_SOURCE_DIR}/api DEPS store cache TEST_DEPS api)
