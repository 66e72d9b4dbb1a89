# Simulation benchmarks, one program per model: odefun evaluations and
# solver steps per second on the model's default data; and the solver's
# builds and modes side by side: the same trajverdict call over the
# optimised and the system SUNDIALS, and the fresh against the continuous
# mode (speed and verdict agreement).
studied_models(models)
foreach(model ${models})
  load_model_facts(${model})
  add_executable(solver_bench_${model} ${CMAKE_CURRENT_LIST_DIR}/solver_bench.cpp)
  target_link_libraries(solver_bench_${model} PRIVATE
    test_support solver benchmark::benchmark benchmark::benchmark_main project_warnings)
  link_chosen_model(solver_bench_${model} ${model})
  target_compile_definitions(solver_bench_${model} PRIVATE
    PARAMS_FILE="${MODEL_DATA}_params.txt" START_FILE="${MODEL_DATA}_x0.txt")

  if(NOT TARGET solver_system_sundials)
    continue()
  endif()
  set(target solver_modes_bench_${model})
  add_executable(${target} ${CMAKE_CURRENT_LIST_DIR}/solver_modes_bench.cpp)
  target_link_libraries(${target} PRIVATE
    trajverdict_calls test_support formula solver mexstandin project_warnings benchmark::benchmark)
  link_chosen_model(${target} ${model})
  add_dependencies(${target} trajverdict_${model}_standin trajverdict_${model}_system_sundials_standin)
  target_compile_definitions(${target} PRIVATE
    MODEL_NAME_LABEL="${model}"
    TRAJVERDICT_PATH="${CMAKE_BINARY_DIR}/standin/${model}/trajverdict.so"
    SYSTEM_TRAJVERDICT_PATH="${CMAKE_BINARY_DIR}/tests/standin/${model}_system_sundials/trajverdict.so"
    PARAMS_FILE="${MODEL_DATA}_params.txt" START_FILE="${MODEL_DATA}_x0.txt")
endforeach()

# The fast mode against the specified one: speed-ups, work and verdict
# agreement, one program per model, and on the tests' generated network of
# 120 species in both forms, compiled and tables (per-step times of a large
# sparse model; scripts/large_models.sh).
set(fast_models ${models})
if(TARGET model_sbml_generated_network)
  list(APPEND fast_models sbml_generated_network sbml_generated_network_table)
endif()
foreach(model ${fast_models})
  load_model_facts(${model})
  set(target fast_mode_bench_${model})
  add_executable(${target} ${CMAKE_CURRENT_LIST_DIR}/fast_mode_bench.cpp)
  target_link_libraries(${target} PRIVATE core test_support formula solver benchmark::benchmark project_warnings)
  link_chosen_model(${target} ${model})
  target_compile_definitions(${target} PRIVATE MODEL_NAME_LABEL="${model}"
    PARAMS_FILE="${MODEL_DATA}_params.txt" START_FILE="${MODEL_DATA}_x0.txt")
endforeach()

# The speed table: every studied model with shipped data, each mode, beside
# the straightforward form and the packaged library.
if(TARGET solver_system_sundials)
  set(table_entries "")
  set(table_plugins "")
  foreach(model ${models})
    load_model_facts(${model})
    if(NOT MODEL_DATA OR NOT EXISTS "${MODEL_DATA}_params.txt")
      continue()
    endif()
    list(APPEND table_entries
         "${model}|${MODEL_DATA}_params.txt|${MODEL_DATA}_x0.txt|${CMAKE_BINARY_DIR}/standin/${model}/trajverdict.so|${CMAKE_BINARY_DIR}/tests/standin/${model}_system_sundials/trajverdict.so")
    list(APPEND table_plugins trajverdict_${model}_standin trajverdict_${model}_system_sundials_standin)
  endforeach()
  string(JOIN "," table_models ${table_entries})
  add_executable(speed_table_bench ${CMAKE_CURRENT_LIST_DIR}/speed_table_bench.cpp)
  target_link_libraries(speed_table_bench PRIVATE
    trajverdict_calls test_support formula solver built_models mexstandin project_warnings benchmark::benchmark)
  add_dependencies(speed_table_bench ${table_plugins})
  target_compile_definitions(speed_table_bench PRIVATE TABLE_MODELS="${table_models}")
endif()
