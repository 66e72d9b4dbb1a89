// A small plug-in that exercises the host seam: hostprobe(action, ...).
//   hostprobe('copy', a)      a copy of a real double array
//   hostprobe('fail')         ends through host::fail with an identifier
//   hostprobe('print', a, b)  prints "TF a: b" and returns 0
//   hostprobe('rand', k)      a 1 x k row of draws from the host's rand
//   hostprobe('length', t)    the number of characters of t as read (NULs count)
//   hostprobe('shape', a)     zeros of a's shape, every dimension
//   hostprobe('struct')       struct with fields number = 1, text = 'x', flag = true
//   hostprobe('field', s, n)  field n of the struct s, copied if a double array, else 0
//   hostprobe('warn')         warns hostprobe:warned and returns 0
//   hostprobe('poll')         whether the host has an interrupt pending
#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "host/console.h"
#include "host/error.h"
#include "host/host_function.h"
#include "host/interrupt.h"
#include "host/warning.h"
#include "host/plugin.h"

namespace {

int intOf(host::ArrayView a) { return a.isRealFullDouble() && a.count() > 0 ? static_cast<int>(a.doubles()[0]) : 0; }

void probe(const host::Arguments& in, host::Results& out) {
  const std::optional<std::string> action = in.count() >= 1 && in[0].isCharRow() ? in[0].text() : std::nullopt;
  if (!action) host::fail("hostprobe:usage", "first argument must be an action");
  if (*action == "copy" && in.count() == 2 && in[1].isRealFullDouble()) {
    host::OwnedArray copy =
        host::OwnedArray::doubleMatrix(static_cast<int>(in[1].rows()), static_cast<int>(in[1].columns()));
    if (in[1].count() > 0) std::copy_n(in[1].doubles(), in[1].count(), copy.doubles());
    out.set(0, std::move(copy));
  } else if (*action == "fail") {
    host::fail("hostprobe:fail", "failed as asked (100% sure)");
  } else if (*action == "print" && in.count() == 3) {
    host::print("TF " + std::to_string(intOf(in[1])) + ": " + std::to_string(intOf(in[2])) + "\n");
    out.set(0, host::OwnedArray::doubleMatrix(1, 1));
  } else if (*action == "rand" && in.count() == 2) {
    const host::OwnedArray request = host::OwnedArray::doubleMatrix(1, 2);
    request.doubles()[0] = 1;
    request.doubles()[1] = intOf(in[1]);
    out.set(0, host::callHostFunction("rand", request));
  } else if (*action == "length" && in.count() == 2) {
    const std::optional<std::string> text = in[1].text();
    out.set(0, host::OwnedArray::scalar(text ? static_cast<double>(text->size()) : -1.0));
  } else if (*action == "shape" && in.count() == 2) {
    out.set(0, host::OwnedArray::doubleArray(in[1].dimensions()));
  } else if (*action == "struct") {
    host::OwnedArray s = host::OwnedArray::structMatrix(1, 1, {"number", "text", "flag"});
    s.setField(0, "number", host::OwnedArray::scalar(1));
    s.setField(0, "text", host::OwnedArray::charRow("x"));
    s.setField(0, "flag", host::OwnedArray::logical(true));
    out.set(0, std::move(s));
  } else if (*action == "field" && in.count() == 3 && in[2].isCharRow()) {
    const host::ArrayView f = in[1].field(0, in[2].text().value_or(""));
    host::OwnedArray copy = host::OwnedArray::scalar(0);
    if (f.isRealFullDouble()) {
      copy = host::OwnedArray::doubleMatrix(static_cast<int>(f.rows()), static_cast<int>(f.columns()));
      if (f.count() > 0) std::copy_n(f.doubles(), f.count(), copy.doubles());
    }
    out.set(0, std::move(copy));
  } else if (*action == "warn") {
    host::warn("hostprobe:warned", "warned as asked");
    out.set(0, host::OwnedArray::scalar(0));
  } else if (*action == "poll") {
    out.set(0, host::OwnedArray::logical(host::interruptRequested()));
  } else {
    host::fail("hostprobe:usage", "unknown action '" + *action + "'");
  }
}

}  // namespace

HOST_PLUGIN("hostprobe", probe)
