# trajverdict: one plug-in per model, each beside its own help file.
# (included from this folder's CMakeLists.txt)
set(TRAJVERDICT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/trajverdict.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trajverdict_args.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_loop.cpp)

# The entry and run loop without mexFunction, for tests that link them in.
add_library(trajverdict_loop INTERFACE)
target_sources(trajverdict_loop INTERFACE
  ${CMAKE_CURRENT_LIST_DIR}/trajverdict_args.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_loop.cpp)
target_link_libraries(trajverdict_loop INTERFACE formula cvode_driver host_entry)

foreach(model model32 model105)
  if(NOT TARGET ${model})
    continue()
  endif()
  if(model STREQUAL model32)
    set(STATE_COUNT 32)
    set(PARAM_COUNT 48)
    set(MODEL_DESCRIPTION "32-state signalling network")
  else()
    set(STATE_COUNT 105)
    set(PARAM_COUNT 197)
    set(MODEL_DESCRIPTION "105-state signalling network")
  endif()
  add_plugin(trajverdict SUBDIR ${model} SOURCES ${TRAJVERDICT_SOURCES}
             LINK formula cvode_driver ${model}
             HELP ${CMAKE_CURRENT_LIST_DIR}/trajverdict.m.in)
endforeach()
