// What a plug-in is to the host seam: a name and a body over the call's
// arguments and results. Each plug-in defines itself once with HOST_PLUGIN;
// the seam's mexFunction runs the body through host::runEntry.
#pragma once

#include "host/array_view.h"
#include "host/owned_array.h"

namespace host {

// The inputs of one call, read only.
class Arguments {
 public:
  Arguments(int count, const void* const* arrays) : count_(count), arrays_(arrays) {}
  int count() const { return count_; }
  ArrayView operator[](int i) const { return ArrayView(i >= 0 && i < count_ ? arrays_[i] : nullptr); }

 private:
  int count_;
  const void* const* arrays_;
};

// The output slots of one call. A host always offers the first slot, even
// when no output was asked for.
class Results {
 public:
  Results(int requested, void** slots) : requested_(requested), slots_(slots) {}
  // How many outputs the caller asked for (nlhs).
  int requested() const { return requested_; }
  bool wanted(int i) const { return i < requested_; }
  // Hands `array` to the host as output i; slots beyond those offered are ignored.
  void set(int i, OwnedArray array) {
    if (i == 0 || i < requested_) slots_[i] = array.release();
  }

 private:
  int requested_;
  void** slots_;
};

using PluginBody = void (*)(const Arguments& in, Results& out);

struct PluginDefinition {
  const char* name;  // the function's name as the user calls it
  PluginBody body;
};

// Defined by each plug-in, once, with HOST_PLUGIN.
const PluginDefinition& thisPlugin();

}  // namespace host

#define HOST_PLUGIN(name, body)                                  \
  const host::PluginDefinition& host::thisPlugin() {            \
    static constexpr host::PluginDefinition definition{name, body}; \
    return definition;                                           \
  }
