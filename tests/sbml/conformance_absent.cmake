# The conformance test where the suite's folder is absent: skipped with the
# folder named, but failing under CI=true, so that CI never passes by skipping.
if("$ENV{CI}" STREQUAL "true")
  message(FATAL_ERROR "the SBML test suite is not at ${SUITE}, and CI=true needs the conformance run; "
                      "configure with -DSBML_TEST_SUITE_DIR=<folder> or set SBML_TEST_SUITE")
endif()
message("SKIPPED: the SBML test suite is not at ${SUITE}; configure with -DSBML_TEST_SUITE_DIR=<folder> "
        "or set SBML_TEST_SUITE to run the conformance cases")
