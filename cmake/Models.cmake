# Registers a model once; everything made per model (trajverdict builds,
# model tests, benchmarks) loops over the registered list.
#
# A hand-written model unit:
#   add_model(NAME <name> SOURCE <unit.cpp> STATES <n> PARAMS <n>
#             DATA <prefix> DESCRIPTION <text> [NAMES <name table>])
# An SBML model, imported at build time by tools/sbml_import:
#   add_model(NAME <name> SBML <model.xml> [DESCRIPTION <text>] [SBML_FORM compiled|table])
#
# SOURCE defines odefun, STATE_COUNT and PARAM_COUNT in the namespace <name>
# (models/model.h); the build wraps them with the name table and the default
# data into the model's value, <name>::model().
# STATES and PARAMS repeat the counts for help texts and tests, which check
# that they agree with the compiled ones. DATA is the path prefix of the
# default data files <prefix>_params.txt and <prefix>_x0.txt. NAMES is the
# model's name table (format in cmake/ModelNames.cmake); without it the
# states are named x1.., the parameters p1...
#
# An SBML model's unit, data and name table are generated into
# ${CMAKE_BINARY_DIR}/models/<name>/ (<name>.cpp, <name>_params.txt,
# <name>_x0.txt, <name>_names.txt); its DATA prefix points there. Its
# STATES and PARAMS are known only once it is imported: they are empty.
#
# SBML_FORM chooses how the importer writes odefun: compiled code, or tables
# that one evaluator runs (they compile in seconds at any size); without it
# models of 1,500 definitions and derivatives or more get tables.
# TIME_UNIT names the model's unit of time for labels (optional).
# STRAIGHT_LINE says that odefun is branch-free arithmetic (models/model.h).
# DIFFERENTIABLE says that the unit's odefun is written in the templated form
# (models/templated_odefun.h), which gives the model its exact Jacobian; an
# SBML model's unit always is.
#
# The model's library is model_<name> (object files, so it may stand
# anywhere on a link line). built_models (add_built_models) lists them all.

include(${CMAKE_CURRENT_LIST_DIR}/ModelNames.cmake)

function(_check_model_name name)
  if(NOT name MATCHES "^[A-Za-z][A-Za-z0-9_]*$")
    message(FATAL_ERROR "add_model: NAME '${name}' must be a letter followed by letters, digits or '_'")
  endif()
  get_property(registered GLOBAL PROPERTY MODELS)
  if(name IN_LIST registered)
    message(FATAL_ERROR "add_model: a model named '${name}' is registered already")
  endif()
endfunction()

# Checks a hand-written model's arguments; sets `source` and `names` (its
# name table, written with defaults when NAMES is not given) in the caller.
function(_hand_written_model dir)
  foreach(key SOURCE STATES PARAMS DATA DESCRIPTION)
    if(NOT DEFINED M_${key})
      message(FATAL_ERROR "add_model(${M_NAME}): ${key} is missing")
    endif()
  endforeach()
  foreach(key STATES PARAMS)
    if(NOT M_${key} MATCHES "^[1-9][0-9]*$")
      message(FATAL_ERROR "add_model(${M_NAME}): ${key} must be a positive integer")
    endif()
  endforeach()
  get_filename_component(file ${M_SOURCE} ABSOLUTE)
  if(M_NAMES)
    get_filename_component(M_NAMES ${M_NAMES} ABSOLUTE)
  endif()
  foreach(f ${file} ${M_DATA}_params.txt ${M_DATA}_x0.txt ${M_NAMES})
    if(NOT EXISTS ${f})
      message(FATAL_ERROR "add_model(${M_NAME}): ${f} does not exist")
    endif()
  endforeach()
  if(M_NAMES)
    set(table ${M_NAMES})
    read_model_names(${table} given)
    list(LENGTH given_STATES states)
    list(LENGTH given_PARAMS params)
    if(NOT states EQUAL M_STATES OR NOT params EQUAL M_PARAMS)
      message(FATAL_ERROR "add_model(${M_NAME}): ${table} names ${states} states and ${params} parameters, "
                          "but STATES is ${M_STATES} and PARAMS ${M_PARAMS}")
    endif()
  else()
    set(table ${dir}/${M_NAME}_names.txt)
    write_default_model_names(${table} ${M_NAME} ${M_STATES} ${M_PARAMS})
  endif()
  set(source ${file} PARENT_SCOPE)
  set(names ${table} PARENT_SCOPE)
endfunction()

# Runs the importer at build time; sets `source`, `names` and M_DATA.
function(_imported_model dir)
  if(NOT TARGET sbml_import)
    message(FATAL_ERROR "add_model(${M_NAME}): SBML models need the importer; configure with -DWITH_SBML=ON")
  endif()
  get_filename_component(xml ${M_SBML} ABSOLUTE)
  get_source_file_property(generated ${xml} GENERATED)
  if(NOT EXISTS ${xml} AND NOT generated)
    message(FATAL_ERROR "add_model(${M_NAME}): ${xml} does not exist")
  endif()
  set(prefix ${dir}/${M_NAME})
  # The importer chooses compiled code or tables by the model's size;
  # SBML_FORM compiled or table says which.
  set(form)
  if(DEFINED M_SBML_FORM)
    set(form --form=${M_SBML_FORM})
  endif()
  add_custom_command(
    OUTPUT ${prefix}.cpp ${prefix}_params.txt ${prefix}_x0.txt ${prefix}_names.txt ${prefix}_derived.txt
           ${prefix}_solver.txt
    COMMAND sbml_import ${form} ${xml} ${prefix} ${M_NAME}
    DEPENDS sbml_import ${xml}
    COMMENT "Importing SBML model ${M_NAME} from ${xml}"
    VERBATIM)
  set(source ${prefix}.cpp PARENT_SCOPE)
  set(names ${prefix}_names.txt PARENT_SCOPE)
  set(M_DATA ${prefix} PARENT_SCOPE)
  set(imported_facts --derived ${prefix}_derived.txt --solver ${prefix}_solver.txt PARENT_SCOPE)
  set(imported_files ${prefix}_derived.txt ${prefix}_solver.txt PARENT_SCOPE)
  if(NOT DEFINED M_DESCRIPTION)
    get_filename_component(file_name ${xml} NAME)
    set(M_DESCRIPTION "model imported from ${file_name}" PARENT_SCOPE)
  endif()
endfunction()

function(add_model)
  cmake_parse_arguments(M "STRAIGHT_LINE;DIFFERENTIABLE" "NAME;SOURCE;SBML;SBML_FORM;STATES;PARAMS;DATA;DESCRIPTION;NAMES;TIME_UNIT"
                        "" ${ARGN})
  if(NOT DEFINED M_NAME)
    message(FATAL_ERROR "add_model: NAME is missing")
  endif()
  _check_model_name(${M_NAME})
  set(dir ${CMAKE_BINARY_DIR}/models/${M_NAME})
  file(MAKE_DIRECTORY ${dir})
  set(imported_facts)
  set(imported_files)
  if(DEFINED M_SBML)
    foreach(key SOURCE STATES PARAMS DATA NAMES)
      if(DEFINED M_${key})
        message(FATAL_ERROR "add_model(${M_NAME}): ${key} comes from the SBML file; leave it out")
      endif()
    endforeach()
    _imported_model(${dir})
  else()
    _hand_written_model(${dir})
  endif()

  # The model's value: its unit's odefun and counts with its name table and
  # default data (tools/model_registration).
  set(registration ${dir}/${M_NAME}_model.cpp)
  set(time_unit)
  if(M_TIME_UNIT)
    set(time_unit --time-unit "${M_TIME_UNIT}")
  endif()
  if(M_STRAIGHT_LINE)
    list(APPEND time_unit --straight-line yes)
  endif()
  if(M_DIFFERENTIABLE OR DEFINED M_SBML)
    list(APPEND time_unit --differentiable yes)
  endif()
  add_custom_command(
    OUTPUT ${registration}
    COMMAND model_registration --name ${M_NAME} --out ${registration} --names ${names}
            --params ${M_DATA}_params.txt --x0 ${M_DATA}_x0.txt --description "${M_DESCRIPTION}"
            ${time_unit} ${imported_facts}
    DEPENDS model_registration ${names} ${M_DATA}_params.txt ${M_DATA}_x0.txt ${imported_files}
    COMMENT "Registering the model ${M_NAME}"
    VERBATIM)
  # Objects, not an archive, so that the model's value is there wherever the
  # library stands on a link line.
  add_library(model_${M_NAME} OBJECT ${source} ${registration})
  target_include_directories(model_${M_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(model_${M_NAME} PUBLIC model_value PRIVATE project_warnings)

  set_property(GLOBAL APPEND PROPERTY MODELS ${M_NAME})
  set(M_NAMES ${names})
  set(M_SOURCE ${source})
  foreach(key STATES PARAMS DATA DESCRIPTION NAMES SOURCE TIME_UNIT)
    set_property(GLOBAL PROPERTY MODEL_${M_NAME}_${key} "${M_${key}}")
  endforeach()
endfunction()

# Registers each file of a list as a user's model, named after the file:
#   <dir>/<name>.xml  an SBML model, imported at build time;
#   <dir>/<name>.cpp  a hand-written unit (plain or templated), with its default data beside it
#                     in <name>_params.txt and <name>_x0.txt and, optionally,
#                     its name table in <name>_names.txt. Its counts are
#                     read from the data files.
function(add_user_models)
  foreach(file ${ARGN})
    get_filename_component(path ${file} ABSOLUTE)
    get_filename_component(dir ${path} DIRECTORY)
    get_filename_component(name ${path} NAME_WE)
    get_filename_component(extension ${path} LAST_EXT)
    if(extension STREQUAL ".xml" OR extension STREQUAL ".sbml")
      add_model(NAME ${name} SBML ${path})
    elseif(extension STREQUAL ".cpp")
      foreach(kind params x0)
        if(NOT EXISTS ${dir}/${name}_${kind}.txt)
          message(FATAL_ERROR "USER_MODELS: ${path} needs its default data in ${dir}/${name}_${kind}.txt")
        endif()
        # One value a line; '%' starts a comment line.
        file(STRINGS ${dir}/${name}_${kind}.txt values REGEX "^[ \t]*[-+0-9.]")
        list(LENGTH values count_${kind})
      endforeach()
      set(names_arguments)
      if(EXISTS ${dir}/${name}_names.txt)
        set(names_arguments NAMES ${dir}/${name}_names.txt)
      endif()
      # A unit in the templated form says so with ODEFUN_INSTANCES.
      file(STRINGS ${path} instances REGEX "^[ \t]*ODEFUN_INSTANCES")
      if(instances)
        list(APPEND names_arguments DIFFERENTIABLE)
      endif()
      add_model(NAME ${name} SOURCE ${path} STATES ${count_x0} PARAMS ${count_params}
                DATA ${dir}/${name} DESCRIPTION "user model from ${name}.cpp" ${names_arguments})
    else()
      message(FATAL_ERROR "USER_MODELS: ${path} is neither a model unit (.cpp) nor an SBML file (.xml)")
    endif()
  endforeach()
endfunction()

# The registered models, in registration order.
function(registered_models out)
  get_property(models GLOBAL PROPERTY MODELS)
  set(${out} ${models} PARENT_SCOPE)
endfunction()

# Sets MODEL_STATES, MODEL_PARAMS (empty for an SBML model), MODEL_DATA,
# MODEL_DESCRIPTION, MODEL_NAMES (its name table), MODEL_SOURCE (its unit)
# and MODEL_NAME in the caller's scope for one registered model.
macro(load_model_facts name)
  set(MODEL_NAME ${name})
  foreach(_key STATES PARAMS DATA DESCRIPTION NAMES SOURCE TIME_UNIT)
    get_property(MODEL_${_key} GLOBAL PROPERTY MODEL_${name}_${_key})
  endforeach()
endmacro()

# The registered models less the SBML samples that the importer's tests
# register (SBML_SAMPLE_MODELS): the ones every per-model test program and
# benchmark is made for. The samples get the importer's own tests.
function(studied_models out)
  get_property(models GLOBAL PROPERTY MODELS)
  get_property(samples GLOBAL PROPERTY SBML_SAMPLE_MODELS)
  if(samples)
    list(REMOVE_ITEM models ${samples})
  endif()
  set(${out} ${models} PARENT_SCOPE)
endfunction()

# built_models: every studied model's value (the test-only SBML samples
# aside), listed by models::builtModels(); programs that choose a model by
# name link it.
function(add_built_models)
  studied_models(models)
  set(declarations "")
  set(entries "")
  set(libraries "")
  foreach(model ${models})
    string(APPEND declarations "namespace ${model} {\nconst models::Model& model();\n}\n")
    string(APPEND entries "      &${model}::model(),\n")
    list(APPEND libraries model_${model})
  endforeach()
  set(file ${CMAKE_BINARY_DIR}/models/built_models.cpp)
  file(WRITE ${file}.new "// Generated by add_built_models; do not edit.\n#include \"models/model.h\"\n\n"
       "${declarations}\nnamespace models {\n\nconst std::vector<const Model*>& builtModels() {\n"
       "  static const std::vector<const Model*> all = {\n${entries}  };\n  return all;\n}\n\n}  // namespace models\n")
  file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.new)
  add_library(built_models STATIC ${file} ${PROJECT_SOURCE_DIR}/src/models/find_built_model.cpp)
  target_link_libraries(built_models PUBLIC ${libraries} model_value PRIVATE project_warnings)
endfunction()

# Links `target` with one model's library and makes it the target's chosen
# model (models/chosen_model.h: chosenModel()), for the programs built once
# per model.
function(link_chosen_model target model)
  target_link_libraries(${target} PRIVATE model_${model})
  target_compile_definitions(${target} PRIVATE CHOSEN_MODEL=${model})
endfunction()
