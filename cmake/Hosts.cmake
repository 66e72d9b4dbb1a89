# The hosts the plug-ins are built for. For each, HOST_API_<host> names an
# interface target that carries the host's MEX headers, libraries and its
# HOST_* definition; ENABLED_HOSTS lists them. The stand-in host is always
# built: the unit tests run the plug-ins on it.

set(ENABLED_HOSTS standin)
add_library(standin_mex_api INTERFACE)
target_link_libraries(standin_mex_api INTERFACE mexstandin)
set(HOST_API_standin standin_mex_api)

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
  target_link_directories(octave_mex_api INTERFACE ${OCTAVE_OCTLIBDIR})
  if(NOT APPLE AND NOT WIN32)
    target_link_options(octave_mex_api INTERFACE -Wl,-Bsymbolic)
  endif()
  target_link_libraries(octave_mex_api INTERFACE ${OCTAVE_OCTAVE_LIBS})
  list(APPEND ENABLED_HOSTS octave)
  set(HOST_API_octave octave_mex_api)
endif()

if(WITH_MATLAB)
  # CMake's own module knows where MATLAB keeps its API and how it names
  # its plug-in files.
  find_package(Matlab REQUIRED COMPONENTS MX_LIBRARY)
  add_library(matlab_mex_api INTERFACE)
  target_include_directories(matlab_mex_api SYSTEM INTERFACE ${Matlab_INCLUDE_DIRS})
  # MX_COMPAT_32: dimensions and indexes as 32-bit ints, through the host's
  # mxCreateDoubleMatrix_700 and mxGetCell_700 exports.
  target_compile_definitions(matlab_mex_api INTERFACE HOST_MATLAB MX_COMPAT_32 MATLAB_MEX_FILE)
  # libut, beside libmex, holds the interrupt check (utIsInterruptPending).
  get_filename_component(_matlab_library_dir ${Matlab_MEX_LIBRARY} DIRECTORY)
  find_library(Matlab_UT_LIBRARY NAMES ut libut HINTS ${_matlab_library_dir} REQUIRED)
  target_link_libraries(matlab_mex_api INTERFACE ${Matlab_MEX_LIBRARY} ${Matlab_MX_LIBRARY} ${Matlab_UT_LIBRARY})
  list(APPEND ENABLED_HOSTS matlab)
  set(HOST_API_matlab matlab_mex_api)
endif()
