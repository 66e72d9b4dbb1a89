// Reads an SBML Level 2 or 3 core model into an OdeSystem, or refuses it.
#pragma once

#include <string>

#include "ode_system.h"

namespace sbml_import {

// Throws Refusal naming the element (event, rule, reaction, ...) that the
// generated code could not honour, or the file's first SBML error.
// A document nested deeper than maxXmlDepth is refused before libSBML reads it.
OdeSystem readSbml(const std::string& path);
// The same for the text of a document.
OdeSystem readSbmlText(const std::string& text);

}  // namespace sbml_import
