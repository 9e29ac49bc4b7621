gn_fuzz_target(NAME ranking_file
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/target.cpp
  LINKS gn_features
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus)
