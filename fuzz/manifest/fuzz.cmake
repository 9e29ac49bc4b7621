gn_fuzz_target(NAME manifest
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/target.cpp
  LINKS gn_app
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus)
