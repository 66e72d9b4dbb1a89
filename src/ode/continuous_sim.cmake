# The opt-in continuous integration driver and the solver set-up it shares.
# Pure C++ (no host); like the models, an INTERFACE library that each
# consumer compiles with the model it links.
add_library(continuous_driver INTERFACE)
target_sources(continuous_driver INTERFACE
  ${CMAKE_CURRENT_LIST_DIR}/solver_setup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/continuous_sim.cpp)
target_include_directories(continuous_driver INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(continuous_driver INTERFACE
  SUNDIALS::cvodes SUNDIALS::nvecserial SUNDIALS::sunmatrixdense SUNDIALS::sunlinsoldense)
