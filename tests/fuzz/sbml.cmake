# The SBML front-end harness: the importer library over the system's libSBML
# (not instrumented; the coverage is the importer's own).
if(BUILD_FUZZERS)
  if(NOT WITH_SBML)
    message(FATAL_ERROR "the sbml_fuzz harness needs WITH_SBML=ON")
  endif()
  target_link_libraries(${FUZZER} PRIVATE sbml_import_lib)
  target_compile_options(sbml_import_lib PRIVATE ${FUZZ_FLAGS})
endif()
