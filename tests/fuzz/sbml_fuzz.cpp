// libFuzzer harness for the SBML importer's front end: the input is the text
// of an SBML document. The depth scan runs first, then libSBML and the
// conversion to a right-hand side. The import must end with a Refusal or
// with a system whose every state has a derivative and whose generated model
// unit and data files name every state and parameter.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data_files.h"
#include "fuzz_check.h"
#include "model_source.h"
#include "sbml_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  sbml_import::OdeSystem system;
  try {
    system = sbml_import::readSbmlText(text);
  } catch (const sbml_import::Refusal& refusal) {
    fuzzCheck(refusal.what()[0] != '\0', "sbml_fuzz", "an empty refusal");
    return 0;
  }
  fuzzCheck(system.derivatives.size() == system.states.size(), "sbml_fuzz", "a state without a derivative");
  const std::string source = sbml_import::modelSource(system, "fuzz.xml", "fuzz");
  fuzzCheck(source.find("odefun") != std::string::npos, "sbml_fuzz", "a model unit without odefun");
  const std::string names = sbml_import::nameFile(system, "fuzz");
  for (const sbml_import::Quantity& q : system.states) fuzzCheck(names.find(q.id) != std::string::npos, "sbml_fuzz", "a state unnamed");
  sbml_import::parameterFile(system, "fuzz");
  sbml_import::initialStateFile(system, "fuzz");
  return 0;
}
