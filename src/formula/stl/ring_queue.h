// A double-ended queue in one contiguous ring that doubles when full, so a
// sliding window keeps no more than it ever held at once and moves without
// allocating once it has reached its length.
#pragma once

#include <cstddef>
#include <vector>

namespace stl {

template <class T>
class RingQueue {
 public:
  bool empty() const { return count == 0; }
  std::size_t size() const { return count; }
  const T& front() const { return items[head]; }
  const T& back() const { return items[(head + count - 1) & mask()]; }
  // The element `offset` places behind the front.
  const T& operator[](std::size_t offset) const { return items[(head + offset) & mask()]; }

  void push_back(const T& item) {
    if (count == items.size()) grow();
    items[(head + count) & mask()] = item;
    ++count;
  }
  void pop_front() {
    head = (head + 1) & mask();
    --count;
  }
  void pop_back() { --count; }
  void clear() { head = count = 0; }

 private:
  std::size_t mask() const { return items.size() - 1; }

  void grow() {
    std::vector<T> larger(items.empty() ? 8 : 2 * items.size());
    for (std::size_t k = 0; k < count; ++k) larger[k] = (*this)[k];
    items.swap(larger);
    head = 0;
  }

  std::vector<T> items;  // capacity is a power of two
  std::size_t head = 0;
  std::size_t count = 0;
};

}  // namespace stl
