# The formula-file harness: the runner's reader and the formula libraries,
# on the three-state model.
if(BUILD_FUZZERS)
  target_link_libraries(${FUZZER} PRIVATE runner_files model_decay3)
  target_compile_definitions(${FUZZER} PRIVATE CHOSEN_MODEL=decay3)
  foreach(library runner_files formula_sound core)
    target_compile_options(${library} PRIVATE ${FUZZ_FLAGS})
  endforeach()
endif()
