# Fails when the library holds a fused multiply-add instruction: each would
# round once where the written code rounds twice, and results would no
# longer match the system library's bit for bit.
#   cmake -DLIBRARY=<archive> -DOBJDUMP=<objdump> -P no_fused_multiply_add.cmake
execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${LIBRARY}
                OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot disassemble ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]*[ \t]vfn?m(add|sub|addsub|subadd)[0-9]+[ps][sd][^\n]*" fused "${listing}")
list(LENGTH fused count)
if(count GREATER 0)
  list(SUBLIST fused 0 5 first)
  string(REPLACE ";" "\n" first "${first}")
  message(FATAL_ERROR "${count} fused multiply-add instructions in ${LIBRARY}, first:\n${first}")
endif()
string(REGEX MATCHALL "\n[0-9a-f]+ <[^>]+>:" functions "${listing}")
list(LENGTH functions functionCount)
if(functionCount EQUAL 0)
  message(FATAL_ERROR "no functions found in ${LIBRARY}")
endif()
message(STATUS "${functionCount} functions, no fused multiply-add")
