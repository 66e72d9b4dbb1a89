# The SBML sample models of Debian's libsbml5-examples that the importer
# accepts, registered as models sbml_<name>; tests/sbml compares each with an
# independent integration in Octave. Their names collect in the global
# property SBML_SAMPLE_MODELS.
set(SBML_SAMPLE_DIR /usr/share/doc/libsbml5-examples/examples/sample-models/from-spec CACHE PATH
    "The SBML sample models of libsbml5-examples, for the importer's tests")
# Ours, for the constructs the samples leave out.
add_model(NAME sbml_constructs SBML ${CMAKE_CURRENT_LIST_DIR}/constructs.xml)
set_property(GLOBAL APPEND PROPERTY SBML_SAMPLE_MODELS sbml_constructs)
add_model(NAME sbml_no_params SBML ${CMAKE_CURRENT_LIST_DIR}/no_params.xml)
set_property(GLOBAL APPEND PROPERTY SBML_SAMPLE_MODELS sbml_no_params)
add_model(NAME sbml_repressilator_derived SBML ${CMAKE_CURRENT_LIST_DIR}/repressilator_derived.xml)
set_property(GLOBAL APPEND PROPERTY SBML_SAMPLE_MODELS sbml_repressilator_derived)
add_model(NAME sbml_events_time SBML ${CMAKE_CURRENT_LIST_DIR}/events_time.xml)
set_property(GLOBAL APPEND PROPERTY SBML_SAMPLE_MODELS sbml_events_time)
add_model(NAME sbml_varying_volumes SBML ${CMAKE_CURRENT_LIST_DIR}/varying_volumes.xml)
set_property(GLOBAL APPEND PROPERTY SBML_SAMPLE_MODELS sbml_varying_volumes)
# Three of ours again in the table form that large models get, for its
# every operation, time, events and varying volumes (tests/sbml/table_form_test.cpp).
foreach(sample constructs events_time varying_volumes)
  add_model(NAME sbml_${sample}_table SBML ${CMAKE_CURRENT_LIST_DIR}/${sample}.xml SBML_FORM table)
  set_property(GLOBAL APPEND PROPERTY SBML_SAMPLE_MODELS sbml_${sample}_table)
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/hostile_names.cmake)
# A generated network of 120 species (tools/sbml_network), written at build
# time: a large, sparse model through the importer, its exact Jacobian and
# the fast mode's sparse solver, in the compiled form and in the table form.
# Its compiled unit is one long function, slow to compile with the
# sanitizers: that build leaves it out.
if(NOT SANITIZE)
  set(network_xml ${CMAKE_CURRENT_BINARY_DIR}/sbml_network.xml)
  add_custom_command(OUTPUT ${network_xml} COMMAND sbml_network 120 ${network_xml} 7 DEPENDS sbml_network
                     COMMENT "Generating a network of 120 species" VERBATIM)
  set_source_files_properties(${network_xml} PROPERTIES GENERATED TRUE)
  add_model(NAME sbml_generated_network SBML ${network_xml} SBML_FORM compiled)
  set_property(GLOBAL APPEND PROPERTY SBML_SAMPLE_MODELS sbml_generated_network)
  # The same network in the table form that large models get.
  add_model(NAME sbml_generated_network_table SBML ${network_xml} SBML_FORM table)
  set_property(GLOBAL APPEND PROPERTY SBML_SAMPLE_MODELS sbml_generated_network_table)
endif()
if(NOT EXISTS ${SBML_SAMPLE_DIR})
  message(WARNING "SBML sample models not found in ${SBML_SAMPLE_DIR} (install libsbml5-examples); "
                  "the importer's comparison tests are left out")
  return()
endif()
foreach(sample
    level-3/assignmentrules level-3/boundarycondition level-3/conversionfactor1 level-3/conversionfactor2
    level-3/dimerization level-3/enzymekineticext level-3/enzymekinetics level-3/functiondef
    level-3/membrane level-3/multicomp level-2/units)
  get_filename_component(name ${sample} NAME)
  add_model(NAME sbml_${name} SBML ${SBML_SAMPLE_DIR}/${sample}.xml)
  set_property(GLOBAL APPEND PROPERTY SBML_SAMPLE_MODELS sbml_${name})
endforeach()
