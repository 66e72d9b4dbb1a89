# The formula harness: the formula library, and the reference checker to
# compare its verdicts with.
target_sources(${FUZZER} PRIVATE
  ${PROJECT_SOURCE_DIR}/tests/formula/reference_checker.cpp
  ${PROJECT_SOURCE_DIR}/tests/formula/reference_tree.cpp)
target_include_directories(${FUZZER} PRIVATE ${PROJECT_SOURCE_DIR}/tests/formula)
target_link_libraries(${FUZZER} PRIVATE formula)
