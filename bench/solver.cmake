# Simulation benchmarks, one program per model: odefun evaluations and
# solver steps per second on the model's default data.
registered_models(models)
foreach(model ${models})
  load_model_facts(${model})
  add_executable(solver_bench_${model} ${CMAKE_CURRENT_LIST_DIR}/solver_bench.cpp)
  target_link_libraries(solver_bench_${model} PRIVATE
    test_support solver model_${model} benchmark::benchmark benchmark::benchmark_main project_warnings)
  target_compile_definitions(solver_bench_${model} PRIVATE
    PARAMS_FILE="${MODEL_DATA}_params.txt" START_FILE="${MODEL_DATA}_x0.txt")
endforeach()
