gn_fuzz_target(NAME app_address
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/target.cpp
  LINKS gn_foundation
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus)
