# Twins of the solver-facing libraries over the system SUNDIALS, named
# <library>_system_sundials, so that one build can compare the optimised
# build with the packaged library (bit-identity test, benchmarks).
if(SUNDIALS_SYSTEM_FOUND)
  foreach(library cvode_driver continuous_driver model32 model105)
    if(TARGET ${library})
      sundials_system_twin(${library})
    endif()
  endforeach()
endif()
