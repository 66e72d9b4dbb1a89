// The stand-in host's array: one struct for every class it can hold.
#pragma once

#include <string>
#include <vector>

#include "host/standin/standin_host.h"

struct mxArray_tag {
  standin::Kind kind = standin::Kind::Double;
  bool complex = false;
  bool sparse = false;
  int rows = 0;
  int cols = 0;
  std::vector<double> real;  // numeric values (for sparse arrays: the nonzeros only)
  std::vector<double> imag;
  std::string chars;         // column-major characters of a char array
  std::vector<mxArray*> cells;  // owned; null for an unset cell (a struct's field values, element-major)
  std::vector<std::string> fields;  // a struct's field names

  ~mxArray_tag() {
    for (mxArray* c : cells) delete c;
  }
};
