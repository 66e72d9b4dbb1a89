// A block of doubles borrowed from the host's allocator for one call.
#pragma once

#include <cstddef>

namespace host {

class HostBlock {
 public:
  // count doubles, zero-filled; data() is null when the host has none to give
  // (a host may also answer a request for 0 doubles with null).
  explicit HostBlock(std::size_t count);
  ~HostBlock();
  HostBlock(const HostBlock&) = delete;
  HostBlock& operator=(const HostBlock&) = delete;

  double* data() const { return data_; }

 private:
  double* data_;
};

}  // namespace host
