# Calls per second of penrank and blendstep through the stand-in host.
# The side-by-side comparison with m-code under Octave is operators_bench.m,
# run by hand: octave-cli bench/operators_bench.m
add_executable(operators_bench ${CMAKE_CURRENT_SOURCE_DIR}/operators_bench.cpp)
target_link_libraries(operators_bench PRIVATE mexstandin benchmark::benchmark benchmark::benchmark_main
                      project_warnings)
add_dependencies(operators_bench penrank_operators_standin blendstep_operators_standin)
target_compile_definitions(operators_bench PRIVATE
  PENRANK_PATH="${CMAKE_BINARY_DIR}/standin/operators/penrank.so"
  BLENDSTEP_PATH="${CMAKE_BINARY_DIR}/standin/operators/blendstep.so")
