// The values of one subformula at samples 0, 1, 2, ..., in order, each
// handed on once it is final: its operator appends them, the operator above
// takes them; and what is known of the first value not final.
//
// The values waiting are contiguous, so an operator reads a whole block of
// them as one array and writes its own the same way.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "formula/stl/robustness_key.h"
#include "formula/stl/stl_formula.h"

namespace stl {

class ValueStream {
 public:
  // The sample of front().
  Time first = 0;

  // The first sample whose value is not final yet.
  Time next() const { return first + size(); }
  Time size() const { return static_cast<Time>(tail - head); }
  bool ready() const { return head < tail; }
  Key front() const { return items[head]; }
  void append(Key key) {
    if (tail == items.size()) makeRoom(1);
    items[tail++] = key;
  }
  Key take() {
    ++first;
    return items[head++];
  }

  // The values waiting, front first: size() of them.
  const Key* waiting() const { return items.data() + head; }
  // Takes the first `count` values waiting.
  void drop(Time count) {
    head += static_cast<std::size_t>(count);
    first += count;
  }
  // Room for `count` more values, appended by commit().
  Key* room(Time count) {
    makeRoom(static_cast<std::size_t>(count));
    return items.data() + tail;
  }
  void commit(Time count) { tail += static_cast<std::size_t>(count); }

 private:
  void makeRoom(std::size_t count) {
    if (head == tail) head = tail = 0;
    if (tail + count <= items.size()) return;
    const std::size_t held = tail - head;
    if (head > 0) {
      std::copy(items.begin() + static_cast<std::ptrdiff_t>(head), items.begin() + static_cast<std::ptrdiff_t>(tail),
                items.begin());
      head = 0;
      tail = held;
    }
    if (tail + count > items.size()) items.resize(std::max<std::size_t>(8, 2 * (held + count)));
  }

  std::vector<Key> items;
  std::size_t head = 0;  // items[head, tail) wait
  std::size_t tail = 0;
};

}  // namespace stl
