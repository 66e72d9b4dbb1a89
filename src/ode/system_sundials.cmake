# Twins of the solver-facing libraries over the system SUNDIALS, named
# <library>_system_sundials, so that one build can compare the optimised
# build with the packaged library (bit-identity test, benchmarks).
if(SUNDIALS_SYSTEM_FOUND)
  foreach(library solver_setup cvode_driver continuous_driver model32 model105)
    if(TARGET ${library})
      sundials_system_twin(${library})
    endif()
  endforeach()
endif()

# The plug-in over the system library, for the side-by-side benchmark.
if(SUNDIALS_SYSTEM_FOUND AND BUILD_BENCHMARKS AND NOT USE_SYSTEM_SUNDIALS)
  foreach(model model32 model105)
    if(TARGET ${model}_system_sundials)
      add_plugin(trajverdict SUBDIR ${model}_system_sundials SOURCES ${TRAJVERDICT_SOURCES}
                 LINK formula cvode_driver_system_sundials ${model}_system_sundials)
    endif()
  endforeach()
endif()
