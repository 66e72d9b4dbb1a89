# Checks a shared object's dynamic dependencies (readelf's NEEDED entries):
#   cmake -DFILE=<so> -DREADELF=<readelf> -DPATTERN=<regex> -DEXPECT=<YES|NO>
#         -P needed_libraries.cmake
# EXPECT YES: some NEEDED entry matches PATTERN; NO: none does.
execute_process(COMMAND ${READELF} --dynamic ${FILE}
                OUTPUT_VARIABLE dynamic ERROR_VARIABLE problem RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "readelf cannot read ${FILE}: ${problem}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]*\\]" entries "${dynamic}")
set(needed "")
foreach(entry ${entries})
  string(REGEX REPLACE ".*\\[(.*)\\]" "\\1" library "${entry}")
  list(APPEND needed ${library})
endforeach()
set(matching ${needed})
list(FILTER matching INCLUDE REGEX "${PATTERN}")
if(EXPECT AND NOT matching)
  message(FATAL_ERROR "${FILE} needs no library matching ${PATTERN}; it needs: ${needed}")
elseif(NOT EXPECT AND matching)
  message(FATAL_ERROR "${FILE} needs ${matching}, expected no library matching ${PATTERN}")
endif()
message(STATUS "${FILE} needs: ${needed}")
