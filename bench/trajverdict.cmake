# Whole trajverdict calls through the stand-in host, per model, beside the
# bare solver steps they contain.
studied_models(models)
foreach(model ${models})
  load_model_facts(${model})
  add_executable(trajverdict_bench_${model} ${CMAKE_CURRENT_LIST_DIR}/trajverdict_bench.cpp)
  target_link_libraries(trajverdict_bench_${model} PRIVATE
    test_support solver mexstandin project_warnings benchmark::benchmark)
  link_chosen_model(trajverdict_bench_${model} ${model})
  add_dependencies(trajverdict_bench_${model} trajverdict_${model}_standin)
  target_compile_definitions(trajverdict_bench_${model} PRIVATE
    MODEL_NAME_LABEL="${model}"
    TRAJVERDICT_PATH="${CMAKE_BINARY_DIR}/standin/${model}/trajverdict.so"
    PARAMS_FILE="${MODEL_DATA}_params.txt" START_FILE="${MODEL_DATA}_x0.txt")
endforeach()

# Calls per second of any stand-in trajverdict, so that builds of other
# commits can be timed beside this one (scripts/calls_against_commit.sh).
add_executable(plugin_call_rate ${CMAKE_CURRENT_LIST_DIR}/plugin_call_rate.cpp)
target_link_libraries(plugin_call_rate PRIVATE test_support mexstandin project_warnings)
