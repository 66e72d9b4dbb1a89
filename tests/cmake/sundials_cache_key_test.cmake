# cmake -DROOT=<project> -P sundials_cache_key_test.cmake
# The SUNDIALS cache folder of a build differs whenever its compiler, the
# compiler's version, its path, the flags or the source differ, and is the
# same for the same build, so builds sharing a cache never take each
# other's folder and never rebuild their own without cause.
include(${ROOT}/cmake/SundialsCacheKey.cmake)

set(gcc RELEASE 6.4.1 FLAVOUR o3 SOURCE /cache/source/sundials-6.4.1 COMPILER /usr/bin/cc ID GNU VERSION 12.2.0
        FLAGS "-O3 -ffp-contract=off -fno-fast-math -fPIC")
# Each variant: NAME=VALUE changes, separated by commas.
set(variants
    "ID=Clang,VERSION=14.0.6,COMPILER=/usr/bin/clang"
    "VERSION=12.3.0"
    "COMPILER=/usr/local/bin/cc"
    "FLAGS=-O3 -ffp-contract=off -fno-fast-math -fPIC -mavx2 -mno-fma"
    "SOURCE=/other/cache/source/sundials-6.4.1"
    "FLAVOUR=o3-avx2")

sundials_cache_key(reference ${gcc})
sundials_cache_key(again ${gcc})
if(NOT reference STREQUAL again)
  message(FATAL_ERROR "the same build gets two folders: ${reference} and ${again}")
endif()
if(NOT reference MATCHES "^6\\.4\\.1-o3-gnu12_2_0-[0-9a-f]+$")
  message(FATAL_ERROR "the folder does not name release, flavour and compiler: ${reference}")
endif()

set(seen "${reference}")
foreach(variant ${variants})
  set(settings ${gcc})
  string(REPLACE "," ";" changes "${variant}")
  foreach(change ${changes})
    string(FIND "${change}" "=" equals)
    string(SUBSTRING "${change}" 0 ${equals} name)
    math(EXPR after "${equals} + 1")
    string(SUBSTRING "${change}" ${after} -1 value)
    list(FIND settings ${name} at)
    math(EXPR at "${at} + 1")
    list(REMOVE_AT settings ${at})
    list(INSERT settings ${at} "${value}")
  endforeach()
  sundials_cache_key(key ${settings})
  list(FIND seen "${key}" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${variant} shares the folder ${key} with another build")
  endif()
  list(APPEND seen "${key}")
endforeach()
message(STATUS "sundials cache folders: ${seen}")
