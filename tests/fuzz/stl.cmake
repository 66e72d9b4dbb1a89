# The signal temporal logic harness: the dialect's library, instrumented and
# checked like the formula library, and the offline evaluator of its
# definitions to compare the checker with.
target_compile_options(formula_stl PRIVATE ${FUZZ_FLAGS})
target_sources(${FUZZER} PRIVATE ${PROJECT_SOURCE_DIR}/tests/formula/stl/offline_robustness.cpp)
target_include_directories(${FUZZER} PRIVATE ${PROJECT_SOURCE_DIR}/tests/formula/stl)
target_link_libraries(${FUZZER} PRIVATE formula_stl formula)
