# The G-code readers of the 3-D views and of the viewer, the viewer's inch
# conversion and the NC to PIM conversion, compiled here again with the
# fuzzing instrumentation (sources listed by their libraries).
include(${ZV_REPO_ROOT}/engine/nctext/NCTextSources.cmake)
include(${ZV_REPO_ROOT}/output/gcodepoints/GCodePointsSources.cmake)
include(${ZV_REPO_ROOT}/viewer/nc/ViewerNCSources.cmake)
# The text helpers, the include folders and the instrumentation come with
# the byte records' library.
add_library(fuzzed_gcode STATIC
  ${ZV_NCTEXT_SOURCES}
  ${ZV_GCODEPOINTS_SOURCES}
  ${ZV_VIEWER_NC_SOURCES}
  ${ZV_REPO_ROOT}/platform/kabrin/PathMap.cpp
  ${ZV_REPO_ROOT}/platform/kabrin/RegularFile.cpp)
target_link_libraries(fuzzed_gcode PUBLIC fuzzed_records)

function(zv_gcode_fuzzer name source)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE fuzzed_gcode)
  target_link_options(${name} PRIVATE ${sanitizers} -fsanitize=fuzzer)
endfunction()
zv_gcode_fuzzer(gcode_file_points_fuzzer GCodeFileFuzzer.cpp)
zv_gcode_fuzzer(gcode_text_points_fuzzer GCodeTextFuzzer.cpp)
zv_gcode_fuzzer(viewer_nc_points_fuzzer ViewerNCPointsFuzzer.cpp)
zv_gcode_fuzzer(viewer_inch_conversion_fuzzer ViewerInchFuzzer.cpp)
zv_gcode_fuzzer(nc_to_pim_fuzzer NCToPimFuzzer.cpp)
