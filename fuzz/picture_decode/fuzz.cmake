gn_fuzz_target(NAME picture_decode
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/target.cpp
  LINKS engine
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus)
