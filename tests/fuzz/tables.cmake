# The table-reader harness: the runner's readers, instrumented with it.
if(BUILD_FUZZERS)
  target_link_libraries(${FUZZER} PRIVATE runner_files)
  target_compile_options(runner_files PRIVATE ${FUZZ_FLAGS})
endif()
