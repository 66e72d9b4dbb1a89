# Builds one plug-in for every enabled host from the same sources.
#
#   add_plugin(<name> SUBDIR <dir> SOURCES <files...> [LINK <targets...>]
#              [HELP <template.m.in>])
#
# For each host the plug-in is a module named as the host calls it:
#   Octave:   ${CMAKE_BINARY_DIR}/octave/<dir>/<name>.mex
#   MATLAB:   ${CMAKE_BINARY_DIR}/matlab/<dir>/<name>.<mexext>
#   stand-in: ${CMAKE_BINARY_DIR}/standin/<dir>/<name>.so
# Only mexFunction is exported. HELP names a template configured into a
# same-named .m file beside each build (its help text).
# The targets are <name>_<dir>_octave, _matlab and _standin; the stand-in
# one always exists, for the unit tests.

set(PLUGIN_EXPORTS_MAP ${CMAKE_CURRENT_LIST_DIR}/mexfunction.map)

if(WITH_OCTAVE)
  find_program(MKOCTFILE mkoctfile REQUIRED)
  find_program(OCTAVE_CLI octave-cli REQUIRED)
  foreach(var OCTINCLUDEDIR OCTLIBDIR OCTAVE_LIBS)
    execute_process(COMMAND ${MKOCTFILE} -p ${var}
                    OUTPUT_VARIABLE OCTAVE_${var} OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_QUIET)
  endforeach()
  separate_arguments(OCTAVE_OCTAVE_LIBS UNIX_COMMAND "${OCTAVE_OCTAVE_LIBS}")
  add_library(octave_mex_api INTERFACE)
  target_include_directories(octave_mex_api SYSTEM INTERFACE
    ${OCTAVE_OCTINCLUDEDIR} ${OCTAVE_OCTINCLUDEDIR}/..)
  target_compile_definitions(octave_mex_api INTERFACE HOST_OCTAVE)
  target_link_options(octave_mex_api INTERFACE -L${OCTAVE_OCTLIBDIR} -Wl,-Bsymbolic)
  target_link_libraries(octave_mex_api INTERFACE ${OCTAVE_OCTAVE_LIBS})
endif()

if(WITH_MATLAB)
  # Thin on purpose: CMake's own module knows where MATLAB keeps its API.
  find_package(Matlab REQUIRED COMPONENTS MX_LIBRARY)
endif()

function(_plugin_common target name outdir)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${name}
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${outdir}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${target} PRIVATE -Wl,--version-script=${PLUGIN_EXPORTS_MAP})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PLUGIN_EXPORTS_MAP})
  target_link_libraries(${target} PRIVATE project_warnings)
endfunction()

function(_plugin_help template name outdir)
  if(template)
    configure_file(${template} ${outdir}/${name}.m @ONLY)
  endif()
endfunction()

function(add_plugin name)
  cmake_parse_arguments(P "" "SUBDIR;HELP" "SOURCES;LINK" ${ARGN})
  set(sources ${P_SOURCES})
  list(APPEND P_LINK host_entry)

  set(outdir ${CMAKE_BINARY_DIR}/standin/${P_SUBDIR})
  set(target ${name}_${P_SUBDIR}_standin)
  add_library(${target} MODULE ${sources})
  _plugin_common(${target} ${name} ${outdir})
  set_target_properties(${target} PROPERTIES SUFFIX ".so")
  target_link_libraries(${target} PRIVATE ${P_LINK} mexstandin)
  _plugin_help("${P_HELP}" ${name} ${outdir})

  if(WITH_OCTAVE)
    set(outdir ${CMAKE_BINARY_DIR}/octave/${P_SUBDIR})
    set(target ${name}_${P_SUBDIR}_octave)
    add_library(${target} MODULE ${sources})
    _plugin_common(${target} ${name} ${outdir})
    set_target_properties(${target} PROPERTIES SUFFIX ".mex")
    target_link_libraries(${target} PRIVATE ${P_LINK} host_api octave_mex_api)
    _plugin_help("${P_HELP}" ${name} ${outdir})
  endif()

  if(WITH_MATLAB)
    set(outdir ${CMAKE_BINARY_DIR}/matlab/${P_SUBDIR})
    set(target ${name}_${P_SUBDIR}_matlab)
    matlab_add_mex(NAME ${target} MODULE SRC ${sources} OUTPUT_NAME ${name}
                   LINK_TO ${P_LINK} host_api R2017b)
    # MX_COMPAT_32: dimensions and indexes as 32-bit ints, through the
    # host's mxCreateDoubleMatrix_700 and mxGetCell_700 exports.
    target_compile_definitions(${target} PRIVATE HOST_MATLAB MX_COMPAT_32)
    set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${outdir})
    _plugin_help("${P_HELP}" ${name} ${outdir})
  endif()
endfunction()

# Registers an Octave host test: runs <script>.m in octave-cli with the given
# folders on the path. A failed assertion or error exits non-zero.
function(add_octave_test name script)
  if(NOT WITH_OCTAVE)
    return()
  endif()
  cmake_parse_arguments(T "" "" "PATHS;DEPENDS" ${ARGN})
  set(path_args)
  foreach(p ${T_PATHS} ${PROJECT_SOURCE_DIR}/tests/octave)
    list(APPEND path_args --path ${p})
  endforeach()
  add_test(NAME ${name}
           COMMAND ${OCTAVE_CLI} --norc --no-history --no-window-system ${path_args} ${script})
  set_tests_properties(${name} PROPERTIES
    LABELS octave
    ENVIRONMENT "OCTAVE_HISTFILE=/dev/null")
endfunction()
