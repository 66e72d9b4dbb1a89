# cmake -DTEMPLATE=<x.m.in> -DOUTPUT=<x.m> -DNAMES=<name table>
#       -DMODEL_NAME=.. -DMODEL_DESCRIPTION=.. -DPLUGIN_NAME=.. -DDESCRIBE_FIELDS=<tool>
#       [-DDERIVED=<the importer's _derived.txt>]
#       -P generate_model_help.cmake
# Configures a model's help text at build time, when an imported model's
# name table exists: MODEL_STATES, MODEL_PARAMS, MODEL_STATE_LIST,
# MODEL_PARAM_LIST (the state and parameter names as comment lines, derived
# parameters marked *) and MODEL_OBSERVABLE_LIST come from the table.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/ModelNames.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/MText.cmake)
# The description goes into comment lines.
m_comment_text(MODEL_DESCRIPTION "${MODEL_DESCRIPTION}")
read_model_names("${NAMES}" table)
list(LENGTH table_STATES MODEL_STATES)
list(LENGTH table_PARAMS MODEL_PARAMS)

# The parameters the model's initial assignments derive (1-based), from the
# line "derive j k ..." of the importer's file.
set(derived)
if(DERIVED AND EXISTS "${DERIVED}")
  file(STRINGS "${DERIVED}" derive_lines REGEX "^derive")
  foreach(derive_line IN LISTS derive_lines)
    string(REGEX MATCHALL "[0-9]+" indexes "${derive_line}")
    list(APPEND derived ${indexes})
  endforeach()
endif()

# "%   1 A  2 B  3 C*", wrapped before 76 columns; the indexes in `marked` get a *.
function(name_list out ids marked)
  set(text "")
  set(line "%  ")
  set(index 0)
  foreach(id IN LISTS ids)
    math(EXPR index "${index} + 1")
    set(entry " ${index} ${id}")
    if(index IN_LIST marked)
      string(APPEND entry "*")
    endif()
    string(LENGTH "${line}${entry}" width)
    if(width GREATER 76)
      string(APPEND text "${line}\n")
      set(line "%  ")
    endif()
    string(APPEND line "${entry}")
  endforeach()
  if(NOT ids)
    set(line "%   (none)")
  endif()
  string(APPEND text "${line}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
name_list(MODEL_STATE_LIST "${table_STATES}" "")
name_list(MODEL_PARAM_LIST "${table_PARAMS}" "${derived}")
if(derived)
  string(APPEND MODEL_PARAM_LIST "\n%   * derived: recomputed from the others by the model's initial assignments\n"
         "%     at the start of every run (a different value given is replaced, with a\n"
         "%     warning); trajverdict_defaults (PARAMS) gives them and the initial state")
endif()
if(table_OBSERVABLES)
  name_list(observables "${table_OBSERVABLES}" "")
  set(MODEL_OBSERVABLE_LIST "%\n% Observables (DETAILS.observables rows)\n${observables}\n%")
else()
  set(MODEL_OBSERVABLE_LIST "%")
endif()

# The details fields, from the table of result fields: @SINGLE_DETAILS@ and
# @BATCH_DETAILS@ (without their last line break).
foreach(which single batch)
  execute_process(COMMAND ${DESCRIBE_FIELDS} ${which} OUTPUT_VARIABLE fields RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "describe_fields ${which} failed")
  endif()
  string(REGEX REPLACE "\n$" "" fields "${fields}")
  string(TOUPPER ${which} upper)
  set(${upper}_DETAILS "${fields}")
endforeach()
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
