# Simulation benchmarks, one program per model: odefun evaluations and
# cvode_sim steps per second on the model's default data.
foreach(model model32 model105)
  add_executable(ode_bench_${model} ${CMAKE_CURRENT_SOURCE_DIR}/ode_bench.cpp)
  target_link_libraries(ode_bench_${model} PRIVATE
    cvode_driver ${model} mexstandin benchmark::benchmark benchmark::benchmark_main project_warnings)
  target_compile_definitions(ode_bench_${model} PRIVATE
    PARAMS_FILE="${PROJECT_SOURCE_DIR}/examples/data/${model}_params.txt"
    START_FILE="${PROJECT_SOURCE_DIR}/examples/data/${model}_x0.txt")
endforeach()
