# Updates per second of ModelChecker, and heap bytes per checked step.
add_executable(formula_bench ${CMAKE_CURRENT_SOURCE_DIR}/formula_bench.cpp)
target_link_libraries(formula_bench PRIVATE formula project_warnings benchmark::benchmark)
