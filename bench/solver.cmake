# The solver's builds and modes side by side, one program per model: the same
# trajverdict call over the optimised and the system SUNDIALS, and the fresh
# against the continuous mode (speed and verdict agreement).
if(NOT SUNDIALS_SYSTEM_FOUND OR USE_SYSTEM_SUNDIALS)
  return()
endif()
foreach(model model32 model105)
  if(NOT TARGET ${model})
    continue()
  endif()
  set(target solver_modes_bench_${model})
  add_executable(${target} ${CMAKE_CURRENT_LIST_DIR}/solver_modes_bench.cpp)
  target_link_libraries(${target} PRIVATE
    cvode_driver continuous_driver ${model} formula mexstandin project_warnings benchmark::benchmark)
  add_dependencies(${target} trajverdict_${model}_standin trajverdict_${model}_system_sundials_standin)
  target_compile_definitions(${target} PRIVATE
    MODEL_NAME="${model}"
    TRAJVERDICT_PATH="${CMAKE_BINARY_DIR}/standin/${model}/trajverdict.so"
    SYSTEM_TRAJVERDICT_PATH="${CMAKE_BINARY_DIR}/standin/${model}_system_sundials/trajverdict.so"
    DATA_DIR="${PROJECT_SOURCE_DIR}/examples/data")
endforeach()
