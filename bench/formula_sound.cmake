# Updates per second and heap bytes per step of the sound dialect beside the default one.
add_executable(formula_sound_bench ${CMAKE_CURRENT_SOURCE_DIR}/formula_sound_bench.cpp)
target_link_libraries(formula_sound_bench PRIVATE formula_sound formula project_warnings benchmark::benchmark)
