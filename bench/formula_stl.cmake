# Formula-updates per second of the signal temporal logic checker, beside the sound dialect's.
add_executable(formula_stl_bench ${CMAKE_CURRENT_SOURCE_DIR}/formula_stl_bench.cpp)
target_link_libraries(formula_stl_bench PRIVATE formula_stl formula_sound formula project_warnings benchmark::benchmark)
