# cmake -DROOT=<tree> -P layering_test.cmake
# The layers of the code, read from its includes: each folder of src/ (and
# tools/ as a whole) includes its own headers and those of lower layers
# only, and no header a plug-in or the host seam offers names a type of the
# solver library. Prints every break and fails when there is one.
#
#   0  text                        numbers as text
#   1  models, formula, host       each independent of the others
#   2  solver                      over models
#   3  core                        over solver, formula, models
#   4  trajverdict, trajformula,   the plug-ins, over core and host
#      operators
#   5  tools                       the programs, over core and below
cmake_minimum_required(VERSION 3.13)
set(layer_text 0)
set(layer_models 1)
set(layer_formula 1)
set(layer_host 1)
set(layer_solver 2)
set(layer_core 3)
set(layer_trajverdict 4)
set(layer_trajformula 4)
set(layer_operators 4)
set(layer_tools 5)
# Includes between two folders of one layer that are meant: trajformula reads
# its options with the plug-ins' options reader.
set(same_layer_allowed "trajformula>trajverdict")
# Headers of the plug-ins and the host seam, which must not name the solver
# library's types or headers.
set(interface_folders trajverdict trajformula operators host)
set(solver_names "N_Vector|sunrealtype|realtype|CVRhsFn|SUNContext|SUNMatrix|SUNLinearSolver|cvodes/|nvector/|sundials/")

set(breaks "")
file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/tools/*.h ${ROOT}/tools/*.cpp)
foreach(source ${sources})
  string(REGEX MATCH "^(src|tools)/([^/]+)/" top "${source}")
  if(CMAKE_MATCH_1 STREQUAL "tools")
    set(folder tools)
  else()
    set(folder ${CMAKE_MATCH_2})
  endif()
  if(NOT DEFINED layer_${folder})
    string(APPEND breaks "  ${source}: folder '${folder}' has no layer in layering_test.cmake\n")
    continue()
  endif()
  file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
  foreach(line ${includes})
    string(REGEX MATCH "\"([^\"/]+)/" unused "${line}")
    set(target ${CMAKE_MATCH_1})
    if(target STREQUAL folder OR NOT DEFINED layer_${target})
      continue()  # its own headers, or a library's
    endif()
    if(layer_${target} GREATER layer_${folder})
      string(APPEND breaks "  ${source}: ${folder} (layer ${layer_${folder}}) includes ${target}/ (layer ${layer_${target}})\n")
    elseif(layer_${target} EQUAL layer_${folder} AND NOT "${folder}>${target}" IN_LIST same_layer_allowed)
      string(APPEND breaks "  ${source}: ${folder} includes ${target}/ of its own layer\n")
    endif()
  endforeach()
  if(folder IN_LIST interface_folders AND source MATCHES "\\.h$")
    file(STRINGS ${ROOT}/${source} named REGEX "${solver_names}")
    foreach(line ${named})
      string(APPEND breaks "  ${source}: names the solver library: ${line}\n")
    endforeach()
  endif()
endforeach()

list(LENGTH sources count)
if(count EQUAL 0)
  message(FATAL_ERROR "no sources below ${ROOT}/src or ${ROOT}/tools")
endif()
if(NOT breaks STREQUAL "")
  message(FATAL_ERROR "the layers are broken:\n${breaks}")
endif()
message(STATUS "${count} sources keep to their layers")
