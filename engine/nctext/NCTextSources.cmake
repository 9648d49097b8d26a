# Sources of the text blocks and the NC to PIM conversion, relative to the
# repository root; listed here once for the library and for the fuzzing
# build.
set(ZV_NCTEXT_SOURCE_NAMES
  engine/nctext/BlockTextArray.cpp
  engine/nctext/GridCounts.cpp
  engine/nctext/PimConversion.cpp)
get_filename_component(_zv_repo_root "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
set(ZV_NCTEXT_SOURCES)
foreach(_name IN LISTS ZV_NCTEXT_SOURCE_NAMES)
  list(APPEND ZV_NCTEXT_SOURCES "${_zv_repo_root}/${_name}")
endforeach()
