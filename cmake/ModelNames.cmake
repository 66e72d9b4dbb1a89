# A model's name table: a text file with one line per state and parameter,
#   state<TAB><index><TAB><id><TAB><what it is>
#   param<TAB><index><TAB><id><TAB><what it is>
#   observable<TAB><index><TAB><id><TAB><what it is>
# indexes 1-based and in order; lines starting with '%' are comments.
# State ids are identifiers (formulas name states by them); parameter ids may
# also hold '.' (reaction.local). sbml_import writes this format; add_model
# writes x1.., p1.. for a hand-written model without NAMES.
#
# Included by cmake/Models.cmake and by the build-time scripts
# generate_model_names.cmake and generate_model_help.cmake.

# Sets <prefix>_STATES, <prefix>_PARAMS and <prefix>_OBSERVABLES (the ids,
# as lists) from a name table; a malformed table is a fatal error naming the
# file and line.
function(read_model_names file prefix)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "name table ${file} does not exist")
  endif()
  # Only the ids are read here. A description's brackets, semicolons and
  # backslashes would be list structure to CMake (a '[' can join the lines
  # up to the next ']' into one item), so they go before the text becomes a
  # list of lines; no id holds one.
  file(READ "${file}" text)
  foreach(structure "[" "]" ";" "\\")
    string(REPLACE "${structure}" " " text "${text}")
  endforeach()
  string(REPLACE "\n" ";" lines "${text}")
  # Every step is linear in the table's length (list filters and transforms,
  # and ids seen kept as variables): a model of 10,000 species names 100,000
  # values, where appending to and searching growing lists took minutes.
  foreach(kind state param observable)
    set(entry "^${kind}[ \t]+([0-9]+)[ \t]+([A-Za-z_][A-Za-z0-9_.]*)([ \t]|$)")
    set(entries ${lines})
    list(FILTER entries INCLUDE REGEX "${entry}")
    set(count 0)
    foreach(line IN LISTS entries)
      string(REGEX MATCH "${entry}" matched "${line}")
      set(index ${CMAKE_MATCH_1})
      set(id ${CMAKE_MATCH_2})
      if(NOT kind STREQUAL "param" AND id MATCHES "[.]")
        message(FATAL_ERROR "${file}: ${kind} ${index} '${id}' is not an identifier")
      endif()
      math(EXPR count "${count} + 1")
      if(NOT index EQUAL count)
        message(FATAL_ERROR "${file}: ${kind} ${index} '${id}' is out of order (expected ${kind} ${count})")
      endif()
      if(DEFINED seen_${kind}_${id})
        message(FATAL_ERROR "${file}: ${kind} id '${id}' stands twice")
      endif()
      set(seen_${kind}_${id} TRUE)
    endforeach()
    list(TRANSFORM entries REPLACE "${entry}.*" "\\2" OUTPUT_VARIABLE ${kind}_ids)
  endforeach()
  # A model without states is one of observables only.
  list(LENGTH state_ids count)
  list(LENGTH observable_ids observables)
  if(count EQUAL 0 AND observables EQUAL 0)
    message(FATAL_ERROR "${file}: no state line")
  endif()
  set(${prefix}_STATES ${state_ids} PARENT_SCOPE)
  set(${prefix}_PARAMS ${param_ids} PARENT_SCOPE)
  set(${prefix}_OBSERVABLES ${observable_ids} PARENT_SCOPE)
endfunction()

# The default table of a hand-written model: x1..xn and p1..pm.
function(write_default_model_names file model states params)
  set(text "% ${model}: kind, index, id, what it is\n")
  foreach(i RANGE 1 ${states})
    string(APPEND text "state\t${i}\tx${i}\tstate ${i}\n")
  endforeach()
  foreach(j RANGE 1 ${params})
    string(APPEND text "param\t${j}\tp${j}\tparameter ${j}\n")
  endforeach()
  file(WRITE "${file}.new" "${text}")
  # Rewritten only when it changes, so that builds do not redo its products.
  file(COPY_FILE "${file}.new" "${file}" ONLY_IF_DIFFERENT)
  file(REMOVE "${file}.new")
endfunction()
