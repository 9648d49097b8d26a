# Helpers shared by every folder of the project.
#
# zv_warnings   interface target with the strict warning set (errors) for our own code
# zv_sanitizers interface target carrying -fsanitize flags when ZV_SANITIZE is on
# zv_test(NAME SOURCES ... LIBS ...)  a GoogleTest executable registered with CTest

add_library(zv_warnings INTERFACE)
target_compile_options(zv_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
  -Wcast-align -Wformat=2 -Wimplicit-fallthrough -Werror)

add_library(zv_sanitizers INTERFACE)
if(ZV_SANITIZE)
  target_compile_options(zv_sanitizers INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(zv_sanitizers INTERFACE -fsanitize=address,undefined)
endif()

# Every target of ours takes the warnings and sanitizers.
function(zv_own_target target)
  target_link_libraries(${target} PRIVATE zv_warnings)
  target_link_libraries(${target} PUBLIC zv_sanitizers)
endfunction()

function(zv_test name)
  if(NOT ZV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  zv_own_target(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ZV_TEST_BUILD_DIR=${CMAKE_BINARY_DIR}")
endfunction()
