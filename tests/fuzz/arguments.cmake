# The argument-reader harness: the plug-ins of the fast three-state model and
# the operators, loaded from their stand-in builds as a host loads them.
if(BUILD_FUZZERS)
  if(NOT DEFINED FUZZER)
    set(FUZZER arguments_fuzz)
  endif()
  target_link_libraries(${FUZZER} PRIVATE mexstandin)
  add_dependencies(${FUZZER} trajverdict_decay3_standin trajverdict_batch_decay3_standin
                   penrank_operators_standin blendstep_operators_standin)
  target_compile_definitions(${FUZZER} PRIVATE
    TRAJVERDICT_PATH="${CMAKE_BINARY_DIR}/standin/decay3/trajverdict.so"
    TRAJVERDICT_BATCH_PATH="${CMAKE_BINARY_DIR}/standin/decay3/trajverdict_batch.so"
    PENRANK_PATH="${CMAKE_BINARY_DIR}/standin/operators/penrank.so"
    BLENDSTEP_PATH="${CMAKE_BINARY_DIR}/standin/operators/blendstep.so")
  # The readers under test are instrumented for coverage and checked by the
  # sanitizers too.
  foreach(library trajverdict_calls core host_standin mexstandin)
    target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -g)
  endforeach()
endif()
