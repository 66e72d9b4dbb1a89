# trajverdict_batch against a loop of single calls, per model, on the
# stand-in host; the scaling over 1, 2, 4, 8 and all cores.
studied_models(models)
foreach(model ${models})
  load_model_facts(${model})
  add_executable(batch_bench_${model} ${CMAKE_CURRENT_LIST_DIR}/batch_bench.cpp)
  target_link_libraries(batch_bench_${model} PRIVATE
    core test_support formula solver mexstandin project_warnings
    benchmark::benchmark)
  link_chosen_model(batch_bench_${model} ${model})
  add_dependencies(batch_bench_${model} trajverdict_${model}_standin trajverdict_batch_${model}_standin)
  target_compile_definitions(batch_bench_${model} PRIVATE
    MODEL_NAME_LABEL="${model}"
    TRAJVERDICT_PATH="${CMAKE_BINARY_DIR}/standin/${model}/trajverdict.so"
    TRAJVERDICT_BATCH_PATH="${CMAKE_BINARY_DIR}/standin/${model}/trajverdict_batch.so"
    PARAMS_FILE="${MODEL_DATA}_params.txt" START_FILE="${MODEL_DATA}_x0.txt")
endforeach()
