gn_fuzz_target(NAME webview_bridge
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/target.cpp
  LINKS gn_services
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus)
