// The 'logic' option of the formula plug-ins: which dialect reads a text.
#pragma once

#include <string>

#include "formula/sound/describe_formula.h"
#include "host/plugin.h"

// Reads name/value pairs from input `first` on; the one name is 'logic',
// with the value 'specified' (the default) or 'sound'. Refuses anything else
// through host::fail with the identifier "<function>:badOption".
Dialect readDialectOption(const host::Arguments& in, int first, const std::string& function);
