# Sources of the request framing and the tasks' reply parsers, relative to
# the repository root; listed here once for the library and for the fuzzing
# build. The transport and the settings-reading members are not among them.
set(ZV_REPLY_PARSER_SOURCE_NAMES
  netclient/ProtocolHeader.cpp
  netclient/SocketTask.cpp
  netclient/CustomerTasks.cpp
  netclient/FootReportTasks.cpp
  netclient/RecordWriteTasks.cpp
  netclient/StatusTasks.cpp
  netclient/QueryTasks.cpp
  netclient/LookupPage.cpp)
get_filename_component(_zv_repo_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(ZV_REPLY_PARSER_SOURCES)
foreach(_name IN LISTS ZV_REPLY_PARSER_SOURCE_NAMES)
  list(APPEND ZV_REPLY_PARSER_SOURCES "${_zv_repo_root}/${_name}")
endforeach()
