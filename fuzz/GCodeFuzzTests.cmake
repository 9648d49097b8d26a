# The G-code readers and conversions: their seeds (GCodeSeeds.cpp, a sheet
# program written by the engine's line writer among them) and one test per
# target, run as the record and reply targets are.
target_sources(write_fuzz_seeds PRIVATE ${CMAKE_CURRENT_LIST_DIR}/GCodeSeeds.cpp)
target_link_libraries(write_fuzz_seeds PRIVATE engine zv_testsupport)

# Inputs per run: each run stays well under half a minute on the CI machine.
set(ZV_FUZZ_RUNS_gcode_file_points 40000)
set(ZV_FUZZ_RUNS_gcode_text_points 60000)
set(ZV_FUZZ_RUNS_viewer_nc_points 50000)
set(ZV_FUZZ_RUNS_viewer_inch_conversion 60000)
set(ZV_FUZZ_RUNS_nc_to_pim 40000)
foreach(name gcode_file_points gcode_text_points viewer_nc_points viewer_inch_conversion nc_to_pim)
  add_test(NAME fuzz_${name}
    COMMAND ${fuzz_build}/${name}_fuzzer -runs=${ZV_FUZZ_RUNS_${name}} -seed=1 -print_final_stats=1
            ${ZV_FUZZ_SEEDS}/${name})
  set_tests_properties(fuzz_${name} PROPERTIES FIXTURES_REQUIRED fuzz_corpus TIMEOUT 600)
endforeach()
