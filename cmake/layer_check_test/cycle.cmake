tavik_module(NAME runtime LAYER 0 DIR ${CMAKE_CURRENT_SOURCE_DIR}/runtime)
tavik_module(NAME store LAYER 2 DIR ${CMAKE_CURRENT_SOURCE_DIR}/store DEPS runtime cache)
tavik_module(NAME cache LAYER 2 DIR ${CMAKE_CURRENT_SOURCE_DIR}/cache DEPS records)
tavik_module(NAME records LAYER 2 DIR ${CMAKE_CURRENT_SOURCE_DIR}/records DEPS store)
