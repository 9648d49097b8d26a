# Sources of the buffer reports and the foot flags, relative to the
# repository root; listed here once for the library and for the fuzzing build.
set(ZV_BUFFER_REPORT_SOURCE_NAMES
  recorddb/FootFlag.cpp
  recorddb/BufferReport.cpp
  recorddb/BufferReportList.cpp)
get_filename_component(_zv_repo_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(ZV_BUFFER_REPORT_SOURCES)
foreach(_name IN LISTS ZV_BUFFER_REPORT_SOURCE_NAMES)
  list(APPEND ZV_BUFFER_REPORT_SOURCES "${_zv_repo_root}/${_name}")
endforeach()
