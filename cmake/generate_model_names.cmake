# cmake -DNAMES=<name table> -DOUTPUT=<names.cpp> -P generate_model_names.cmake
# Writes STATE_NAMES and PARAM_NAMES (models/model.h) from a name table.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/ModelNames.cmake)
read_model_names("${NAMES}" table)

function(c_array name ids out)
  set(text "extern const char* const ${name}[] = {")
  foreach(id IN LISTS ids)
    string(APPEND text "\"${id}\", ")
  endforeach()
  set(${out} "${text}nullptr};\n" PARENT_SCOPE)
endfunction()

c_array(STATE_NAMES "${table_STATES}" states)
c_array(PARAM_NAMES "${table_PARAMS}" params)
file(WRITE "${OUTPUT}" "// Generated from ${NAMES}; do not edit.\n#include \"models/model.h\"\n\n${states}${params}")
