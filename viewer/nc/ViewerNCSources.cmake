# Sources of the viewer's program numbers, conversions and NC reader,
# relative to the repository root; listed here once for the library and for
# the fuzzing build.
set(ZV_VIEWER_NC_SOURCE_NAMES
  viewer/nc/PimNumber.cpp
  viewer/nc/ViewerConversion.cpp
  viewer/nc/NCPoints.cpp
  viewer/nc/ProgramRead.cpp)
get_filename_component(_zv_repo_root "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
set(ZV_VIEWER_NC_SOURCES)
foreach(_name IN LISTS ZV_VIEWER_NC_SOURCE_NAMES)
  list(APPEND ZV_VIEWER_NC_SOURCES "${_zv_repo_root}/${_name}")
endforeach()
