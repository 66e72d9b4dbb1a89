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
  std::vector<double> imag;
  mutable std::vector<int> shape;   // what mxGetDimensions last answered, kept valid beside the array
  std::vector<int> dims;     // all dimensions when there are more than two; else empty
  std::vector<double> real;  // numeric values (for sparse arrays: the nonzeros only)
  std::vector<mxLogical> logicals;  // values of a logical array
  std::string chars;         // column-major characters of a char array
  std::vector<std::string> fields;  // field names of a struct array
  // Owned; null for an unset cell. A struct array keeps its values here,
  // element e's field f at e * fields.size() + f.
  std::vector<mxArray*> cells;

  ~mxArray_tag() {
    for (mxArray* c : cells) delete c;
  }
};
