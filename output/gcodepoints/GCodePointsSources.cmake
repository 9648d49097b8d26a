# Sources of the points and the G-code reader of the 3-D views, relative to
# the repository root; listed here once for the library and for the fuzzing
# build.
set(ZV_GCODEPOINTS_SOURCE_NAMES
  output/gcodepoints/Point3D.cpp
  output/gcodepoints/GCodePoints.cpp
  output/gcodepoints/PaddedLineReader.cpp)
get_filename_component(_zv_repo_root "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
set(ZV_GCODEPOINTS_SOURCES)
foreach(_name IN LISTS ZV_GCODEPOINTS_SOURCE_NAMES)
  list(APPEND ZV_GCODEPOINTS_SOURCES "${_zv_repo_root}/${_name}")
endforeach()
