# Builds one plug-in for every enabled host (cmake/Hosts.cmake).
#
#   add_plugin(<name> SUBDIR <dir> CODE <libraries...> [HELP <template.m.in>]
#              [MODEL <model>] [ALIAS <other name> ALIAS_SUBDIR <dir>]
#              [ROOT <folder>] [HOSTS <hosts...>])
#
# CODE lists the libraries that hold the plug-in's code, in link order; one
# of them defines the plug-in with HOST_PLUGIN. They are compiled once; only
# the host seam is built per host. For each host the plug-in is a module named
# as the host calls it:
#   Octave:   <root>/octave/<dir>/<name>.mex
#   MATLAB:   <root>/matlab/<dir>/<name>.<mexext>
#   stand-in: <root>/standin/<dir>/<name>.so
# where <root> is ROOT, by default ${CMAKE_BINARY_DIR}; what only the tests
# or benchmarks use goes under ${CMAKE_BINARY_DIR}/tests, away from the
# plug-ins users put on their path. HOSTS limits the hosts (by default every
# enabled one).
# Only mexFunction is exported. HELP names a template configured into a
# same-named .m file beside each build (its help text), with the variables
# of the caller's scope and PLUGIN_NAME; with MODEL, at build time instead,
# from that model's facts and name table (cmake/generate_model_help.cmake).
# ALIAS builds the same code once more under another name, in
# <root>/<host>/<ALIAS_SUBDIR>/, so that plug-ins that share a
# name in their own folders can stand side by side in one. The targets are
# <name>_<dir>_<host> and <other name>_<ALIAS_SUBDIR>_<host>.

set(PLUGIN_EXPORTS_MAP ${CMAKE_CURRENT_LIST_DIR}/mexfunction.map)

# Everything but mexFunction stays hidden, on every platform's linker.
function(_plugin_exports target)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(APPLE)
    target_link_options(${target} PRIVATE -Wl,-exported_symbol,_mexFunction)
  elseif(NOT WIN32)
    # Windows exports what is marked dllexport (PLUGIN_ENTRY) and nothing else.
    target_link_options(${target} PRIVATE -Wl,--version-script=${PLUGIN_EXPORTS_MAP})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PLUGIN_EXPORTS_MAP})
  endif()
endfunction()

function(_plugin_suffix host out)
  if(host STREQUAL "octave")
    set(${out} ".mex" PARENT_SCOPE)
  elseif(host STREQUAL "matlab")
    set(${out} ".${Matlab_MEX_EXTENSION}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_SHARED_MODULE_SUFFIX}" PARENT_SCOPE)
  endif()
endfunction()

# One module of a plug-in for one host, named `file_name` in `outdir`, with
# its help text beside it; reads add_plugin's P_CODE, P_HELP and P_MODEL.
function(_plugin_module target file_name outdir host)
  _plugin_suffix(${host} suffix)
  add_library(${target} MODULE $<TARGET_OBJECTS:host_${host}_entry>)
  target_link_libraries(${target} PRIVATE ${P_CODE} host_${host} project_warnings)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${file_name} PREFIX "" SUFFIX "${suffix}" LIBRARY_OUTPUT_DIRECTORY ${outdir})
  _plugin_exports(${target})
  set(PLUGIN_NAME ${file_name})
  set(help ${outdir}/${file_name}.m)
  if(P_HELP AND P_MODEL)
    # The model's name table may itself be made at build time (SBML import).
    load_model_facts(${P_MODEL})
    # An imported model lists its derived parameters beside its name table.
    string(REGEX REPLACE "_names[.]txt$" "_derived.txt" derived ${MODEL_NAMES})
    set(derived_argument)
    set(derived_file)
    if(NOT MODEL_PARAMS AND NOT derived STREQUAL MODEL_NAMES)
      set(derived_argument -DDERIVED=${derived})
      set(derived_file ${derived})
    endif()
    add_custom_command(
      OUTPUT ${help}
      COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${P_HELP} -DOUTPUT=${help} -DNAMES=${MODEL_NAMES}
              -DMODEL_NAME=${MODEL_NAME} -DMODEL_DESCRIPTION=${MODEL_DESCRIPTION} -DPLUGIN_NAME=${file_name}
              -DDESCRIBE_FIELDS=$<TARGET_FILE:describe_fields> ${derived_argument}
              -P ${PROJECT_SOURCE_DIR}/cmake/generate_model_help.cmake
      DEPENDS ${P_HELP} ${MODEL_NAMES} ${derived_file} ${PROJECT_SOURCE_DIR}/cmake/generate_model_help.cmake
              ${PROJECT_SOURCE_DIR}/cmake/ModelNames.cmake describe_fields
      VERBATIM)
    # A source of the module only so that the build makes it; .m would
    # otherwise be compiled as Objective-C.
    set_source_files_properties(${help} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${help})
  elseif(P_HELP)
    configure_file(${P_HELP} ${help} @ONLY)
  endif()
endfunction()

function(add_plugin name)
  cmake_parse_arguments(P "" "SUBDIR;HELP;MODEL;ALIAS;ALIAS_SUBDIR;ROOT" "CODE;HOSTS" ${ARGN})
  if(NOT P_ROOT)
    set(P_ROOT ${CMAKE_BINARY_DIR})
  endif()
  if(NOT P_HOSTS)
    set(P_HOSTS ${ENABLED_HOSTS})
  endif()
  foreach(host ${P_HOSTS})
    if(NOT host IN_LIST ENABLED_HOSTS)
      continue()
    endif()
    _plugin_module(${name}_${P_SUBDIR}_${host} ${name} ${P_ROOT}/${host}/${P_SUBDIR} ${host})
    if(P_ALIAS)
      _plugin_module(${P_ALIAS}_${P_ALIAS_SUBDIR}_${host} ${P_ALIAS} ${P_ROOT}/${host}/${P_ALIAS_SUBDIR} ${host})
    endif()
  endforeach()
endfunction()

# Registers an Octave host test: runs a script (a path ending in .m) or
# evaluates an expression in octave-cli with the given folders on the path.
# A failed assertion or error exits non-zero.
function(add_octave_test name script_or_expression)
  if(NOT WITH_OCTAVE)
    return()
  endif()
  cmake_parse_arguments(T "" "" "PATHS" ${ARGN})
  set(path_args)
  foreach(p ${T_PATHS})
    list(APPEND path_args --path ${p})
  endforeach()
  if(script_or_expression MATCHES "\\.m$")
    set(run ${script_or_expression})
  else()
    set(run --eval ${script_or_expression})
  endif()
  add_test(NAME ${name}
           COMMAND ${OCTAVE_CLI} --norc --no-history --no-window-system ${path_args} ${run})
  set_tests_properties(${name} PROPERTIES
    LABELS octave
    ENVIRONMENT "OCTAVE_HISTFILE=/dev/null")
endfunction()
