# Registers a model once; everything made per model (trajverdict builds,
# model tests, benchmarks) loops over the registered list.
#
#   add_model(NAME <name> SOURCE <unit.cpp> STATES <n> PARAMS <n>
#             DATA <prefix> DESCRIPTION <text>)
#
# SOURCE defines odefun, STATE_COUNT and PARAM_COUNT (models/model.h);
# STATES and PARAMS repeat the counts for help texts and tests, which check
# that they agree with the compiled ones. DATA is the path prefix of the
# default data files <prefix>_params.txt and <prefix>_x0.txt. The model's
# library is model_<name> (object files, so it may stand anywhere on a link line).

function(add_model)
  cmake_parse_arguments(M "" "NAME;SOURCE;STATES;PARAMS;DATA;DESCRIPTION" "" ${ARGN})
  foreach(key NAME SOURCE STATES PARAMS DATA DESCRIPTION)
    if(NOT DEFINED M_${key})
      message(FATAL_ERROR "add_model: ${key} is missing")
    endif()
  endforeach()
  if(NOT M_NAME MATCHES "^[A-Za-z][A-Za-z0-9_]*$")
    message(FATAL_ERROR "add_model: NAME '${M_NAME}' must be a letter followed by letters, digits or '_'")
  endif()
  get_property(registered GLOBAL PROPERTY MODELS)
  if(M_NAME IN_LIST registered)
    message(FATAL_ERROR "add_model: a model named '${M_NAME}' is registered already")
  endif()
  foreach(key STATES PARAMS)
    if(NOT M_${key} MATCHES "^[1-9][0-9]*$")
      message(FATAL_ERROR "add_model(${M_NAME}): ${key} must be a positive integer")
    endif()
  endforeach()
  get_filename_component(source ${M_SOURCE} ABSOLUTE)
  foreach(file ${source} ${M_DATA}_params.txt ${M_DATA}_x0.txt)
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "add_model(${M_NAME}): ${file} does not exist")
    endif()
  endforeach()

  set(info ${CMAKE_BINARY_DIR}/models/${M_NAME}_info.cpp)
  configure_file(${PROJECT_SOURCE_DIR}/src/models/model_info.cpp.in ${info} @ONLY)
  # Objects, not an archive: the solver refers to odefun and STATE_COUNT,
  # and objects serve it wherever they stand on a link line.
  add_library(model_${M_NAME} OBJECT ${source} ${info})
  target_include_directories(model_${M_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(model_${M_NAME} PUBLIC solver_api PRIVATE project_warnings)

  set_property(GLOBAL APPEND PROPERTY MODELS ${M_NAME})
  foreach(key STATES PARAMS DATA DESCRIPTION)
    set_property(GLOBAL PROPERTY MODEL_${M_NAME}_${key} "${M_${key}}")
  endforeach()
endfunction()

# The registered models, in registration order.
function(registered_models out)
  get_property(models GLOBAL PROPERTY MODELS)
  set(${out} ${models} PARENT_SCOPE)
endfunction()

# Sets MODEL_STATES, MODEL_PARAMS, MODEL_DATA, MODEL_DESCRIPTION and
# MODEL_NAME in the caller's scope for one registered model.
macro(load_model_facts name)
  set(MODEL_NAME ${name})
  foreach(_key STATES PARAMS DATA DESCRIPTION)
    get_property(MODEL_${_key} GLOBAL PROPERTY MODEL_${name}_${_key})
  endforeach()
endmacro()
