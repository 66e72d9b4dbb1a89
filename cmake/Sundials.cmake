# The SUNDIALS targets every solver user links:
#   SUNDIALS::cvodes SUNDIALS::nvecserial SUNDIALS::sunmatrixdense
#   SUNDIALS::sunlinsoldense SUNDIALS::sunnonlinsolnewton
# and SUNDIALS::sunlinsolklu (with SUNDIALS::sunmatrixsparse), the sparse
# direct solver over Debian's SuiteSparse KLU, for the fast mode.
#
# By default they are an optimised static build of the very release the
# system package carries, made from Debian's own source package (upstream
# sources plus Debian's patches) at configure time and cached: the packaged
# library is compiled without optimisation, and the solver is most of a
# trajverdict call. USE_SYSTEM_SUNDIALS=ON links the packaged library instead.
#
# When the packaged library is installed, SUNDIALS_SYSTEM::<same names> also
# exist in either case, so one build can compare the two.

option(USE_SYSTEM_SUNDIALS "Link the system's SUNDIALS instead of the optimised build of its source" OFF)
option(SUNDIALS_AVX2 "Let the optimised SUNDIALS use AVX2 instructions (no fused multiply-add)" OFF)
# Build folders may share one cache (the environment's SUNDIALS_CACHE_DIR).
if(DEFINED ENV{SUNDIALS_CACHE_DIR})
  set(_sundials_default_cache "$ENV{SUNDIALS_CACHE_DIR}")
else()
  set(_sundials_default_cache "${CMAKE_BINARY_DIR}/_sundials")
endif()
set(SUNDIALS_CACHE_DIR "${_sundials_default_cache}" CACHE PATH
    "Where the SUNDIALS source and the optimised build are kept")

set(SUNDIALS_RELEASE 6.4.1)

# KLU from Debian's SuiteSparse (libsuitesparse-dev).
find_path(KLU_INCLUDE_DIR klu.h PATH_SUFFIXES suitesparse)
set(_klu_libraries)
foreach(library klu amd colamd btf suitesparseconfig)
  find_library(KLU_${library}_LIBRARY ${library})
  if(NOT KLU_${library}_LIBRARY OR NOT KLU_INCLUDE_DIR)
    message(FATAL_ERROR "SUNDIALS: SuiteSparse's KLU (lib${library}, klu.h) is missing: install libsuitesparse-dev")
  endif()
  list(APPEND _klu_libraries ${KLU_${library}_LIBRARY})
endforeach()
get_filename_component(_klu_library_dir "${KLU_klu_LIBRARY}" DIRECTORY)

# <namespace>::sunlinsolklu over its library, and <namespace>::sunmatrixsparse
# (its own library, or part of cvodes where `sparse` is empty).
function(_sundials_klu namespace klu_library sparse_library)
  add_library(${namespace}::sunlinsolklu UNKNOWN IMPORTED GLOBAL)
  set_target_properties(${namespace}::sunlinsolklu PROPERTIES
    IMPORTED_LOCATION "${klu_library}" INTERFACE_INCLUDE_DIRECTORIES "${KLU_INCLUDE_DIR}")
  add_library(${namespace}::sunmatrixsparse INTERFACE IMPORTED GLOBAL)
  if(sparse_library)
    target_link_libraries(${namespace}::sunmatrixsparse INTERFACE "${sparse_library}" ${namespace}::cvodes)
  else()
    target_link_libraries(${namespace}::sunmatrixsparse INTERFACE ${namespace}::cvodes)
  endif()
  target_link_libraries(${namespace}::sunlinsolklu INTERFACE ${namespace}::sunmatrixsparse ${_klu_libraries})
endfunction()
set(_sundials_components cvodes nvecserial sunmatrixdense sunlinsoldense sunnonlinsolnewton)

# Imported targets <namespace>::<component> over one installation. The static
# build puts every component into libsundials_cvodes.a, so there the others
# only forward to cvodes.
function(_sundials_import namespace include_dirs)
  cmake_parse_arguments(S "" "" "LIBRARIES;BUNDLED" ${ARGN})
  foreach(component ${_sundials_components})
    set(target ${namespace}::${component})
    list(FIND S_BUNDLED ${component} bundled)
    if(bundled GREATER -1)
      add_library(${target} INTERFACE IMPORTED GLOBAL)
      target_link_libraries(${target} INTERFACE ${namespace}::cvodes)
      continue()
    endif()
    list(FIND _sundials_components ${component} index)
    list(GET S_LIBRARIES ${index} library)
    add_library(${target} UNKNOWN IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES
      IMPORTED_LOCATION "${library}"
      INTERFACE_INCLUDE_DIRECTORIES "${include_dirs}")
    target_link_libraries(${target} INTERFACE m)
  endforeach()
endfunction()

# <target>_system_sundials: a copy of the INTERFACE library <target> that
# links SUNDIALS_SYSTEM::* in place of SUNDIALS::*, and the twins of the
# libraries it links where they exist.
function(sundials_system_twin target)
  set(twin ${target}_system_sundials)
  add_library(${twin} INTERFACE)
  foreach(property INTERFACE_SOURCES INTERFACE_INCLUDE_DIRECTORIES INTERFACE_COMPILE_DEFINITIONS)
    get_target_property(value ${target} ${property})
    if(value)
      set_property(TARGET ${twin} PROPERTY ${property} "${value}")
    endif()
  endforeach()
  get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  set(twin_links "")
  foreach(link ${links})
    if(link MATCHES "^SUNDIALS::(.+)$")
      list(APPEND twin_links SUNDIALS_SYSTEM::${CMAKE_MATCH_1})
    elseif(TARGET ${link}_system_sundials)
      list(APPEND twin_links ${link}_system_sundials)
    else()
      list(APPEND twin_links ${link})
    endif()
  endforeach()
  target_link_libraries(${twin} INTERFACE ${twin_links})
endfunction()

# The packaged library, when present, as SUNDIALS_SYSTEM::*.
set(_system_libraries "")
foreach(component ${_sundials_components})
  find_library(SUNDIALS_SYSTEM_${component}_LIBRARY NAMES sundials_${component}
               NAMES_PER_DIR PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE} NO_DEFAULT_PATH)
  list(APPEND _system_libraries "${SUNDIALS_SYSTEM_${component}_LIBRARY}")
endforeach()
find_path(SUNDIALS_SYSTEM_INCLUDE_DIR cvodes/cvodes.h PATHS /usr/include NO_DEFAULT_PATH)
if(SUNDIALS_SYSTEM_INCLUDE_DIR AND NOT _system_libraries MATCHES "NOTFOUND")
  _sundials_import(SUNDIALS_SYSTEM "${SUNDIALS_SYSTEM_INCLUDE_DIR}" LIBRARIES ${_system_libraries})
  set(SUNDIALS_SYSTEM_FOUND TRUE)
  foreach(component sunlinsolklu sunmatrixsparse)
    find_library(SUNDIALS_SYSTEM_${component}_LIBRARY NAMES sundials_${component}
                 NAMES_PER_DIR PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE} NO_DEFAULT_PATH)
    if(NOT SUNDIALS_SYSTEM_${component}_LIBRARY)
      set(SUNDIALS_SYSTEM_FOUND FALSE)
    endif()
  endforeach()
  if(SUNDIALS_SYSTEM_FOUND)
    _sundials_klu(SUNDIALS_SYSTEM "${SUNDIALS_SYSTEM_sunlinsolklu_LIBRARY}" "${SUNDIALS_SYSTEM_sunmatrixsparse_LIBRARY}")
  endif()
else()
  set(SUNDIALS_SYSTEM_FOUND FALSE)
endif()

if(USE_SYSTEM_SUNDIALS)
  # Any 6.x serves; only the release the fixtures were made with is checked
  # bit for bit.
  find_package(SUNDIALS 6 REQUIRED COMPONENTS ${_sundials_components} sunlinsolklu sunmatrixsparse)
  message(STATUS "SUNDIALS: the system library ${SUNDIALS_VERSION}")
  if(NOT SUNDIALS_VERSION VERSION_EQUAL SUNDIALS_RELEASE)
    message(WARNING "SUNDIALS ${SUNDIALS_VERSION} is not ${SUNDIALS_RELEASE}: "
                    "the bit-identity tests will report its trajectories as different")
  endif()
  return()
endif()

# Baseline x86-64 code; the written evaluation order holds to the last bit.
set(_sundials_flags "-O3 -ffp-contract=off -fno-fast-math -fPIC")
# "klu": the build includes the KLU interface (a folder of its own, so that
# builds from before it keep theirs).
set(_sundials_flavour o3-klu)
if(SUNDIALS_AVX2)
  string(APPEND _sundials_flags " -mavx2 -mno-fma")
  set(_sundials_flavour o3-avx2-klu)
endif()

file(MAKE_DIRECTORY "${SUNDIALS_CACHE_DIR}")
# Build folders sharing the cache take turns.
file(LOCK "${SUNDIALS_CACHE_DIR}/lock" GUARD FILE TIMEOUT 3600)

execute_process(
  COMMAND bash "${PROJECT_SOURCE_DIR}/scripts/sundials_source.sh" "${SUNDIALS_CACHE_DIR}/source"
  OUTPUT_VARIABLE _sundials_source OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE _sundials_result)
if(NOT _sundials_result EQUAL 0 OR NOT EXISTS "${_sundials_source}/CMakeLists.txt")
  message(FATAL_ERROR "SUNDIALS: could not obtain the ${SUNDIALS_RELEASE} source "
                      "(see above); or configure with -DUSE_SYSTEM_SUNDIALS=ON")
endif()

# One folder per compiler and flags: a build with another compiler sharing
# the cache never replaces this one's library (nor this one theirs).
include(${CMAKE_CURRENT_LIST_DIR}/SundialsCacheKey.cmake)
sundials_cache_key(_sundials_key RELEASE ${SUNDIALS_RELEASE} FLAVOUR ${_sundials_flavour}
                   SOURCE "${_sundials_source}" COMPILER "${CMAKE_C_COMPILER}" ID "${CMAKE_C_COMPILER_ID}"
                   VERSION "${CMAKE_C_COMPILER_VERSION}" FLAGS "${_sundials_flags}")
set(_sundials_prefix "${SUNDIALS_CACHE_DIR}/${_sundials_key}")
set(_sundials_library "${_sundials_prefix}/build/src/cvodes/libsundials_cvodes.a")
set(_sundials_klu_library "${_sundials_prefix}/build/src/sunlinsol/klu/libsundials_sunlinsolklu.a")
set(_sundials_stamp "${_sundials_prefix}/built.stamp")
set(_sundials_settings
    "${_sundials_source}|${CMAKE_C_COMPILER}|${CMAKE_C_COMPILER_ID} ${CMAKE_C_COMPILER_VERSION}|${_sundials_flags}")
if(EXISTS "${_sundials_stamp}" AND EXISTS "${_sundials_library}" AND EXISTS "${_sundials_klu_library}")
  file(READ "${_sundials_stamp}" _sundials_built)
endif()
if(NOT _sundials_built STREQUAL _sundials_settings)
  message(STATUS "SUNDIALS: building ${SUNDIALS_RELEASE} with ${_sundials_flags}")
  cmake_host_system_information(RESULT _cores QUERY NUMBER_OF_LOGICAL_CORES)
  if(_cores GREATER 8)
    set(_cores 8)
  endif()
  # Only this key's own folder, left unfinished by an interrupted build.
  file(REMOVE_RECURSE "${_sundials_prefix}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S "${_sundials_source}" -B "${_sundials_prefix}/build"
      -G "${CMAKE_GENERATOR}"
      -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER}
      -DCMAKE_BUILD_TYPE=None
      "-DCMAKE_C_FLAGS=${_sundials_flags}"
      -DBUILD_STATIC_LIBS=ON -DBUILD_SHARED_LIBS=OFF
      -DBUILD_CVODES=ON -DBUILD_ARKODE=OFF -DBUILD_CVODE=OFF -DBUILD_IDA=OFF
      -DBUILD_IDAS=OFF -DBUILD_KINSOL=OFF
      -DBUILD_FORTRAN_MODULE_INTERFACE=OFF -DENABLE_MPI=OFF -DENABLE_OPENMP=OFF
      -DENABLE_PTHREAD=OFF -DENABLE_LAPACK=OFF
      -DENABLE_KLU=ON "-DKLU_INCLUDE_DIR=${KLU_INCLUDE_DIR}" "-DKLU_LIBRARY_DIR=${_klu_library_dir}"
      -DEXAMPLES_ENABLE_C=OFF -DEXAMPLES_ENABLE_CXX=OFF -DEXAMPLES_INSTALL=OFF
      -DBUILD_BENCHMARKS=OFF
      -DSUNDIALS_INDEX_SIZE=64 -DSUNDIALS_PRECISION=double
    OUTPUT_QUIET
    RESULT_VARIABLE _sundials_result)
  if(_sundials_result EQUAL 0)
    execute_process(
      COMMAND ${CMAKE_COMMAND} --build "${_sundials_prefix}/build"
        --target sundials_cvodes_static sundials_sunlinsolklu_static --parallel ${_cores}
      OUTPUT_QUIET
      RESULT_VARIABLE _sundials_result)
  endif()
  if(NOT _sundials_result EQUAL 0 OR NOT EXISTS "${_sundials_library}" OR NOT EXISTS "${_sundials_klu_library}")
    message(FATAL_ERROR "SUNDIALS: building ${SUNDIALS_RELEASE} failed (see above); "
                        "or configure with -DUSE_SYSTEM_SUNDIALS=ON")
  endif()
  file(WRITE "${_sundials_stamp}" "${_sundials_settings}")
endif()
file(LOCK "${SUNDIALS_CACHE_DIR}/lock" RELEASE)

set(SUNDIALS_OPTIMISED_LIBRARY "${_sundials_library}")
_sundials_import(SUNDIALS "${_sundials_source}/include;${_sundials_prefix}/build/include"
                 LIBRARIES "${_sundials_library}"
                 BUNDLED nvecserial sunmatrixdense sunlinsoldense sunnonlinsolnewton)
_sundials_klu(SUNDIALS "${_sundials_klu_library}" "")
message(STATUS "SUNDIALS: optimised ${SUNDIALS_RELEASE} (${_sundials_flags}) in ${_sundials_prefix}")
