// Errors raised inside a plug-in call.
//
// Plug-in code throws host::Error; host::runEntry catches it once every object
// that owns memory has been destroyed and only then makes the host's error
// call. So nothing leaks whether the host unwinds with an exception or jumps
// straight back to its own frame.
#pragma once

#include <stdexcept>
#include <string>

namespace host {

class Error : public std::runtime_error {
 public:
  // id: "function:reason" or empty for a plain message.
  Error(std::string id, const std::string& text) : std::runtime_error(text), id_(std::move(id)) {}
  const std::string& id() const { return id_; }

 private:
  std::string id_;
};

[[noreturn]] inline void fail(std::string id, const std::string& text) {
  throw Error(std::move(id), text);
}

}  // namespace host
