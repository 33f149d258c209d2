# Fails unless every gtest_discover_tests call in the project's CMake files
# gives its listing a DISCOVERY_TIMEOUT of at least LEAST seconds: the default
# of 5 s is passed on a loaded machine, and a listing cut short stops the
# whole CTest run before any test. Run with
#   cmake -D SOURCE_DIR=<source folder> -D LEAST=<seconds> -P DiscoveryTimeouts.cmake
file(GLOB_RECURSE cmake_files LIST_DIRECTORIES false
  ${SOURCE_DIR}/CMakeLists.txt ${SOURCE_DIR}/*/CMakeLists.txt ${SOURCE_DIR}/*.cmake)
set(calls 0)
foreach(path ${cmake_files})
  # Build folders and their copies of CMake's own modules are not ours.
  file(RELATIVE_PATH relative ${SOURCE_DIR} ${path})
  if(relative MATCHES "^build")
    continue()
  endif()
  file(READ ${path} text)
  # Comments could name the command without calling it.
  string(REGEX REPLACE "#[^\n]*" "" text "${text}")
  string(REGEX MATCHALL "gtest_discover_tests[ \t]*\\([^)]*\\)" found "${text}")
  foreach(call ${found})
    math(EXPR calls "${calls} + 1")
    if(NOT call MATCHES "DISCOVERY_TIMEOUT[ \t\n]+([0-9]+)")
      message(FATAL_ERROR "${relative}: a test listing without a DISCOVERY_TIMEOUT:\n${call}")
    endif()
    if(CMAKE_MATCH_1 LESS LEAST)
      message(FATAL_ERROR "${relative}: a DISCOVERY_TIMEOUT of ${CMAKE_MATCH_1} s, under ${LEAST} s:\n${call}")
    endif()
  endforeach()
endforeach()
if(calls EQUAL 0)
  message(FATAL_ERROR "No gtest_discover_tests call found under ${SOURCE_DIR}")
endif()
message(STATUS "${calls} test listing(s), each given at least ${LEAST} s")
