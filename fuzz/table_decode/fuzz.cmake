gn_fuzz_target(NAME table_decode
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/target.cpp
  LINKS gn_data
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus)
