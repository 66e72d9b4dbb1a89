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
  const T& back() const { return items[(head + count - 1) & mask]; }
  // The element `offset` places behind the front.
  const T& operator[](std::size_t offset) const { return items[(head + offset) & mask]; }

  void push_back(const T& item) {
    if (count == capacity) grow();
    items[(head + count) & mask] = item;
    ++count;
  }
  void pop_front() {
    head = (head + 1) & mask;
    --count;
  }
  void pop_back() { --count; }
  void clear() { head = count = 0; }

 private:
  void grow() {
    std::vector<T> larger(capacity == 0 ? 8 : 2 * capacity);
    for (std::size_t k = 0; k < count; ++k) larger[k] = (*this)[k];
    items.swap(larger);
    head = 0;
    capacity = items.size();
    mask = capacity - 1;
  }

  std::vector<T> items;
  std::size_t capacity = 0;  // items.size(), a power of two
  std::size_t mask = 0;      // capacity - 1
  std::size_t head = 0;
  std::size_t count = 0;
};

}  // namespace stl
