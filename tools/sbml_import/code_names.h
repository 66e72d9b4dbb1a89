// The names a generated C++ expression reads, for ordering the definitions
// by what they read and for telling whether code reads the model's time.
#pragma once

#include <set>
#include <string>

namespace sbml_import {

// Every unqualified identifier of `code` (a definition's local, "t"), with a
// state or parameter entry as one name: "x(3)", "p(2)". Names after "::"
// (math::exp) and the letters of number literals (1e-05) are not names.
std::set<std::string> namesInCode(const std::string& code);

}  // namespace sbml_import
