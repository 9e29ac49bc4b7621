gn_fuzz_target(NAME uri_router
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/target.cpp
  LINKS gn_services
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus)
