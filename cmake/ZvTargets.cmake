# Helpers shared by every folder of the project.
#
# zv_warnings   interface target with the strict warning set (errors) for our own code
# zv_sanitizers interface target carrying -fsanitize flags when ZV_SANITIZE is on
# zv_test(NAME SOURCES ... LIBS ...)  a GoogleTest executable registered with CTest
# zv_qt_target(TARGET)                 a target of ours that uses Qt (moc, rcc, our warnings)
# zv_qt_program(TARGET)                a program of ours that uses Qt (the same; in a sanitizer
#                                      build the leak suppressions of Qt's libraries, and
#                                      every library kept loaded until exit)
# zv_qt_test(NAME SOURCES ... LIBS ...) a GoogleTest executable of Qt widgets, run offscreen
# zv_qt_x11_test(NAME SOURCES ... LIBS ...) the same under xvfb-run, for GL widgets
# zv_numbered_resources(TARGET NAME BITMAPS id file ... ICONS id file ... TYPE name id file ...)
#                                      numbered images as Qt resources :/zv/<TYPE>/<id>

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

# Registers every test of a test program with CTest; further property pairs
# are added to each test.
function(zv_discover_tests name)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ZV_TEST_BUILD_DIR=${CMAKE_BINARY_DIR}" ${ARGN})
endfunction()

function(zv_test name)
  if(NOT ZV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  zv_own_target(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  zv_discover_tests(${name})
endfunction()

# Qt targets: moc and rcc run on our sources, and the code still takes our
# warning set and the sanitizers. Qt's headers are system headers of the
# imported targets, so their own warnings do not count.
function(zv_qt_target target)
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON AUTOUIC OFF)
  zv_own_target(${target})
endfunction()

# Qt, fontconfig and Mesa keep memory until exit, which LeakSanitizer is
# told to ignore: cmake/lsan-qt.supp names only their libraries and is
# compiled into every widget and GL test program and, in a sanitizer build,
# into the programs, so every way of running them uses it. Each program
# compiles the source itself: an object of a static library would never be
# linked, since nothing refers to it.
set(ZV_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(ZV_LSAN_QT_SUPPRESSIONS ${CMAKE_CURRENT_LIST_DIR}/lsan-qt.supp)
file(READ ${ZV_LSAN_QT_SUPPRESSIONS} ZV_LSAN_QT_SUPPRESSION_TEXT)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZV_LSAN_QT_SUPPRESSIONS})
configure_file(${CMAKE_CURRENT_LIST_DIR}/LsanQtSuppressions.cpp.in ${CMAKE_CURRENT_BINARY_DIR}/LsanQtSuppressions.cpp @ONLY)
add_library(zv_lsan_suppressions INTERFACE)
target_sources(zv_lsan_suppressions INTERFACE ${CMAKE_CURRENT_BINARY_DIR}/LsanQtSuppressions.cpp)

# A program of ours in a sanitizer build also keeps every library loaded
# until exit (cmake/SanitizedProgram.cpp says why).
function(zv_qt_program target)
  zv_qt_target(${target})
  if(ZV_SANITIZE)
    target_link_libraries(${target} PRIVATE zv_lsan_suppressions)
    target_sources(${target} PRIVATE ${ZV_CMAKE_DIR}/SanitizedProgram.cpp)
    target_link_options(${target} PRIVATE -Wl,--export-dynamic-symbol=dlclose)
  endif()
endfunction()

# Widget tests: a QApplication on the offscreen platform lives for the whole
# run (zv_qttestsupport's main); pictures go to <build>/images.
function(zv_add_qt_test_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  zv_qt_target(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} zv_qttestsupport GTest::gtest GTest::gmock)
endfunction()

function(zv_qt_test name)
  if(NOT ZV_BUILD_TESTS)
    return()
  endif()
  zv_add_qt_test_program(${name} ${ARGN})
  zv_discover_tests(${name} ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:offscreen")
endfunction()

# Widget tests that need a real X server (a QOpenGLWidget cannot live on the
# offscreen platform): each test runs under `xvfb-run -a` on the xcb
# platform, with the same main and suppressions as the widget tests.
function(zv_qt_x11_test name)
  if(NOT ZV_BUILD_TESTS)
    return()
  endif()
  zv_add_qt_test_program(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "xvfb-run;-a;-s;-screen 0 1280x1024x24")
  zv_discover_tests(${name} ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:xcb")
endfunction()

# Numbered images of a target as Qt resources, :/zv/BITMAP/<id>,
# :/zv/ICON/<id> or :/zv/<type>/<id>; the files are our own artwork.
function(zv_numbered_resources target)
  cmake_parse_arguments(ARG "" "NAME" "BITMAPS;ICONS;TYPE" ${ARGN})
  set(files)
  macro(zv_add_numbered kind)
    set(pairs ${ARGN})
    list(LENGTH pairs count)
    math(EXPR last "${count} - 1")
    foreach(i RANGE 0 ${last} 2)
      math(EXPR j "${i} + 1")
      list(GET pairs ${i} id)
      list(GET pairs ${j} file)
      get_filename_component(path ${file} ABSOLUTE)
      set_source_files_properties(${path} PROPERTIES QT_RESOURCE_ALIAS ${kind}/${id})
      list(APPEND files ${path})
    endforeach()
  endmacro()
  if(ARG_BITMAPS)
    zv_add_numbered(BITMAP ${ARG_BITMAPS})
  endif()
  if(ARG_ICONS)
    zv_add_numbered(ICON ${ARG_ICONS})
  endif()
  if(ARG_TYPE)
    list(POP_FRONT ARG_TYPE type)
    zv_add_numbered(${type} ${ARG_TYPE})
  endif()
  qt_add_resources(${target} ${ARG_NAME} PREFIX /zv FILES ${files})
endfunction()
