gn_fuzz_target(NAME sound_open
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/target.cpp
  LINKS tuneweave
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus)
