gn_fuzz_target(NAME qsv_reader
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/target.cpp
  LINKS qsv
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus)
