# One library per top folder. Sources are found by glob so that adding a unit
# (a header, a source and its test beside it) never means editing CMake:
#   name.cpp        goes into the library
#   name_test.cpp   goes into the folder's one test executable
#   main.cpp        is left to the folder's own CMakeLists (executables)
# Folders named testdata/ or fixtures/ are data, never compiled.

function(gn_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(GN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

function(gn_collect out_lib out_tests dir)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  # A sub-folder with a CMakeLists.txt of its own is a separate target.
  file(GLOB_RECURSE own_lists CONFIGURE_DEPENDS ${dir}/*/CMakeLists.txt)
  set(own_dirs "")
  foreach(l IN LISTS own_lists)
    get_filename_component(d ${l} DIRECTORY)
    list(APPEND own_dirs "${d}/")
  endforeach()
  set(lib "")
  set(tests "")
  foreach(f IN LISTS all)
    if(f MATCHES "/(testdata|fixtures)/")
      continue()
    endif()
    set(own FALSE)
    foreach(d IN LISTS own_dirs)
      string(FIND "${f}" "${d}" at)
      if(at EQUAL 0)
        set(own TRUE)
      endif()
    endforeach()
    if(own)
      continue()
    endif()
    get_filename_component(name ${f} NAME)
    if(name MATCHES "_test\\.cpp$" OR name STREQUAL "test_main.cpp")
      list(APPEND tests ${f})
    elseif(name STREQUAL "main.cpp")
      continue()
    else()
      list(APPEND lib ${f})
    endif()
  endforeach()
  set(${out_lib} ${lib} PARENT_SCOPE)
  set(${out_tests} ${tests} PARENT_SCOPE)
endfunction()

# gn_module(NAME target
#           [KIND STATIC|SHARED]        (default STATIC)
#           [INCLUDE dir]               public include root (default: the source root)
#           [LINKS libs...]             public link libraries
#           [TEST_LINKS libs...]        extra libraries of the test executable
#           [TEST_LABELS labels...])
function(gn_module)
  cmake_parse_arguments(M "" "NAME;KIND;INCLUDE" "LINKS;TEST_LINKS;TEST_LABELS" ${ARGN})
  if(NOT M_KIND)
    set(M_KIND STATIC)
  endif()
  if(NOT M_INCLUDE)
    set(M_INCLUDE ${CMAKE_SOURCE_DIR})
  endif()
  gn_collect(lib_sources test_sources ${CMAKE_CURRENT_SOURCE_DIR})
  if(lib_sources)
    add_library(${M_NAME} ${M_KIND} ${lib_sources})
    target_include_directories(${M_NAME} PUBLIC ${M_INCLUDE})
    target_link_libraries(${M_NAME} PUBLIC ${M_LINKS})
    gn_warnings(${M_NAME})
  else()
    add_library(${M_NAME} INTERFACE)
    target_include_directories(${M_NAME} INTERFACE ${M_INCLUDE})
    target_link_libraries(${M_NAME} INTERFACE ${M_LINKS})
  endif()
  if(test_sources AND GN_BUILD_TESTS)
    add_executable(${M_NAME}_tests ${test_sources})
    target_link_libraries(${M_NAME}_tests PRIVATE ${M_NAME} ${M_TEST_LINKS} GTest::gmock GTest::gtest)
    if(NOT test_sources MATCHES "test_main\\.cpp")
      target_link_libraries(${M_NAME}_tests PRIVATE GTest::gtest_main)
    endif()
    gn_warnings(${M_NAME}_tests)
    include(GoogleTest)
    gtest_discover_tests(${M_NAME}_tests
      DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
      PROPERTIES LABELS "${M_NAME};${M_TEST_LABELS}" TIMEOUT 300
      # Tests never write into the user's own data folder, and two build
      # trees testing at once never share one.
      # Nor the user's keyring: no session bus is offered to them.
      ENVIRONMENT "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-home;XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-home/cache;DBUS_SESSION_BUS_ADDRESS=")
  endif()
endfunction()

# gn_fuzz_target(NAME name SOURCES files... LINKS libs... CORPUS dir)
# With GN_BUILD_FUZZ (the fuzz preset) it is a libFuzzer binary. In every other
# build it is a plain test that feeds each file of the seed corpus to the target.
function(gn_fuzz_target)
  cmake_parse_arguments(F "" "NAME;CORPUS" "SOURCES;LINKS" ${ARGN})
  if(GN_BUILD_FUZZ)
    add_executable(fuzz_${F_NAME} ${F_SOURCES})
    target_link_options(fuzz_${F_NAME} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(fuzz_${F_NAME} PRIVATE ${F_LINKS})
  else()
    add_executable(fuzz_${F_NAME} ${F_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/corpus_runner.cpp)
    target_link_libraries(fuzz_${F_NAME} PRIVATE ${F_LINKS})
    gn_warnings(fuzz_${F_NAME})
    add_test(NAME fuzz_corpus.${F_NAME} COMMAND fuzz_${F_NAME} ${F_CORPUS})
    set_tests_properties(fuzz_corpus.${F_NAME} PROPERTIES LABELS fuzz TIMEOUT 300)
  endif()
endfunction()

# The game's folders (app, native, client, data, play, features, services) are
# one static library each. They call each other both ways, as the game's
# subsystems do, so once every folder is added, each game library links all
# the others (CMake repeats static libraries of such a cycle on the link line).
set(GN_GAME_LIBRARIES "" CACHE INTERNAL "")
function(gn_game_module name)
  gn_module(NAME ${name} LINKS gn_foundation engine ${ARGN})
  set(GN_GAME_LIBRARIES ${GN_GAME_LIBRARIES} ${name} CACHE INTERNAL "")
endfunction()

function(gn_link_game_libraries)
  foreach(lib IN LISTS GN_GAME_LIBRARIES)
    get_target_property(type ${lib} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    foreach(other IN LISTS GN_GAME_LIBRARIES)
      if(NOT other STREQUAL lib)
        target_link_libraries(${lib} PUBLIC ${other})
      endif()
    endforeach()
  endforeach()
endfunction()
