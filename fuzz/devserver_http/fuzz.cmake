gn_fuzz_target(NAME devserver_http
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/target.cpp
  LINKS gn_devserver
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus)
