# The solver set-up shared by both drivers, and the opt-in continuous
# integration driver. Pure C++ (no host); like the models, INTERFACE
# libraries that each consumer compiles with the model it links.
add_library(solver_setup INTERFACE)
target_sources(solver_setup INTERFACE ${CMAKE_CURRENT_LIST_DIR}/solver_setup.cpp)
target_include_directories(solver_setup INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(solver_setup INTERFACE
  SUNDIALS::cvodes SUNDIALS::nvecserial SUNDIALS::sunmatrixdense SUNDIALS::sunlinsoldense)

add_library(continuous_driver INTERFACE)
target_sources(continuous_driver INTERFACE ${CMAKE_CURRENT_LIST_DIR}/continuous_sim.cpp)
target_link_libraries(continuous_driver INTERFACE solver_setup)
