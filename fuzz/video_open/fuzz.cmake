gn_fuzz_target(NAME video_open
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/target.cpp
  LINKS engine
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus)
