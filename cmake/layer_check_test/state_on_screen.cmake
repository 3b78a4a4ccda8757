# A state module that reaches a screen: screens sit a layer above state.
tavik_module(NAME runtime LAYER 0 DIR ${CMAKE_CURRENT_SOURCE_DIR}/runtime)
tavik_module(NAME session_state LAYER 4 DIR ${CMAKE_CURRENT_SOURCE_DIR}/session_state DEPS runtime sign_in_screen)
tavik_module(NAME sign_in_screen LAYER 5 DIR ${CMAKE_CURRENT_SOURCE_DIR}/sign_in_screen DEPS runtime)
