# sundials_cache_key(<out> RELEASE <r> FLAVOUR <f> SOURCE <dir> COMPILER <path>
#                    ID <id> VERSION <v> FLAGS <flags>)
# The folder, under SUNDIALS_CACHE_DIR, of one optimised SUNDIALS build. It
# names the compiler readably and ends in a digest of everything the library
# depends on, so build folders with other compilers, compiler versions or
# flags sharing one cache each keep their own library beside the others.
function(sundials_cache_key out)
  cmake_parse_arguments(K "" "RELEASE;FLAVOUR;SOURCE;COMPILER;ID;VERSION;FLAGS" "" ${ARGN})
  string(SHA256 digest "${K_RELEASE}|${K_SOURCE}|${K_COMPILER}|${K_ID}|${K_VERSION}|${K_FLAGS}")
  string(SUBSTRING "${digest}" 0 12 digest)
  string(TOLOWER "${K_ID}${K_VERSION}" compiler)
  string(MAKE_C_IDENTIFIER "${compiler}" compiler)
  set(${out} "${K_RELEASE}-${K_FLAVOUR}-${compiler}-${digest}" PARENT_SCOPE)
endfunction()
