gn_fuzz_target(NAME version_side
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/target.cpp
  LINKS gn_data
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus)
