# Sources of the byte records, relative to the repository root; listed here
# once for the library and for the fuzzing build.
set(ZV_BYTE_RECORD_SOURCE_NAMES
  recorddb/ByteImage.cpp
  recorddb/ByteRecord.cpp
  recorddb/ParentByteRecord.cpp
  recorddb/SmartByteRecordList.cpp
  recorddb/RecordFactory.cpp
  recorddb/Customer.cpp
  recorddb/UncorruptCustomerBuffer.cpp
  recorddb/Foot.cpp
  recorddb/ThicknessFactory.cpp
  recorddb/ModificationRecords.cpp
  recorddb/FootComponents.cpp
  recorddb/FootDateNumber.cpp
  recorddb/MillQueue.cpp)
get_filename_component(_zv_repo_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(ZV_BYTE_RECORD_SOURCES)
foreach(_name IN LISTS ZV_BYTE_RECORD_SOURCE_NAMES)
  list(APPEND ZV_BYTE_RECORD_SOURCES "${_zv_repo_root}/${_name}")
endforeach()
