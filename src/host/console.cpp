/*
 * Passes text as an argument, so percent signs print literally.
 */
#include "host/console.h"

#include "host/mex_api.h"

namespace host {

void print(const std::string& text) { mexPrintf("%s", text.c_str()); }

}  // namespace host
