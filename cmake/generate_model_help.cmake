# cmake -DTEMPLATE=<x.m.in> -DOUTPUT=<x.m> -DNAMES=<name table>
#       -DMODEL_NAME=.. -DMODEL_DESCRIPTION=.. -DPLUGIN_NAME=.. -DDESCRIBE_FIELDS=<tool>
#       -P generate_model_help.cmake
# Configures a model's help text at build time, when an imported model's
# name table exists: MODEL_STATES, MODEL_PARAMS and MODEL_STATE_LIST (the
# state names as comment lines) come from the table.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/ModelNames.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/MText.cmake)
# The description goes into comment lines.
m_comment_text(MODEL_DESCRIPTION "${MODEL_DESCRIPTION}")
read_model_names("${NAMES}" table)
list(LENGTH table_STATES MODEL_STATES)
list(LENGTH table_PARAMS MODEL_PARAMS)

# "%   1 A  2 B  3 C", wrapped before 76 columns.
set(MODEL_STATE_LIST "")
set(line "%  ")
set(index 0)
foreach(id IN LISTS table_STATES)
  math(EXPR index "${index} + 1")
  set(entry " ${index} ${id}")
  string(LENGTH "${line}${entry}" width)
  if(width GREATER 76)
    string(APPEND MODEL_STATE_LIST "${line}\n")
    set(line "%  ")
  endif()
  string(APPEND line "${entry}")
endforeach()
string(APPEND MODEL_STATE_LIST "${line}")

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
