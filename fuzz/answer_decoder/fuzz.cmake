gn_fuzz_target(NAME answer_decoder
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/target.cpp
  LINKS gn_client
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus)
