# Whole trajverdict calls through the stand-in host, per model, beside the
# bare solver steps they contain.
foreach(model model32 model105)
  if(NOT TARGET ${model})
    continue()
  endif()
  add_executable(trajverdict_bench_${model} ${CMAKE_CURRENT_LIST_DIR}/trajverdict_bench.cpp)
  target_link_libraries(trajverdict_bench_${model} PRIVATE
    cvode_driver ${model} mexstandin project_warnings benchmark::benchmark)
  add_dependencies(trajverdict_bench_${model} trajverdict_${model}_standin)
  target_compile_definitions(trajverdict_bench_${model} PRIVATE
    MODEL_NAME="${model}"
    TRAJVERDICT_PATH="${CMAKE_BINARY_DIR}/standin/${model}/trajverdict.so"
    DATA_DIR="${PROJECT_SOURCE_DIR}/examples/data")
endforeach()
