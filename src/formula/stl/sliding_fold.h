// The fold of a sliding window of items under an associative join (the
// least key, the greatest, the composition of clamps): two stacks in one
// contiguous array. New items go on the back with the fold of the back so
// far; the front holds older items, each as the fold from it to the newest
// item of the front. When the oldest item leaves and the front is empty,
// the back turns into the front in place, one join per item, newest first.
// Every item is joined three times at most and no step depends on the
// items' order, so a random signal costs no mispredicted branches (a
// monotone queue pops a data-dependent number of items per step).
//
// Join::join(older, newer) must be associative to the last bit (min and max
// of integers are, and so is the composition of clamps), so that every
// grouping the two stacks make gives the same bits; Join::identity() joins
// to no effect on either side.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace stl {

template <class T, class Join>
class SlidingFold {
 public:
  bool empty() const { return frontBegin == backEnd; }
  std::size_t size() const { return backEnd - frontBegin; }

  // Adds an item newer than every item held.
  void push(const T& item) {
    if (backEnd + 1 >= cells.size()) makeRoom(1);
    cells[backEnd++] = item;
    backFold = Join::join(backFold, item);
  }
  // Removes the oldest item; there must be one.
  void pop() {
    if (frontBegin == frontEnd) turnBackToFront();
    ++frontBegin;
    frontFold = frontBegin < frontEnd ? cells[frontBegin] : Join::identity();
  }
  // The join of every item held, oldest first; identity() when none is.
  T fold() const { return Join::join(frontFold, backFold); }

  // For k = 0 .. n-1: adds itemAt(k), hands emit(k, fold()) the fold over
  // what is held then, and keeps only the newest `keep` items: the same as
  // push(), fold() and pop() in turn, with the state in locals for the run.
  template <class ItemAt, class Emit>
  void slide(std::size_t n, std::size_t keep, ItemAt itemAt, Emit emit) {
    makeRoom(n);
    T* cell = cells.data();
    std::size_t begin = frontBegin, end = frontEnd, back = backEnd;
    T front = frontFold, backSide = backFold;
    for (std::size_t k = 0; k < n; ++k) {
      if (back - begin == keep && begin < end) {
        // Full, with items on the front: each step adds one item and the
        // oldest leaves the front, as long as the front lasts.
        const std::size_t run = std::min(n - k, end - begin);
        for (const std::size_t stop = k + run; k < stop; ++k) {
          const T item = itemAt(k);
          cell[back++] = item;
          backSide = Join::join(backSide, item);
          emit(k, Join::join(cell[begin++], backSide));
        }
        const T next = cell[begin];
        front = begin < end ? next : Join::identity();
        if (k == n) break;
      }
      const T item = itemAt(k);
      cell[back++] = item;
      backSide = Join::join(backSide, item);
      emit(k, Join::join(front, backSide));
      while (back - begin > keep) {
        if (begin == end) {
          for (std::size_t i = back - 1; i-- > end;) cell[i] = Join::join(cell[i], cell[i + 1]);
          end = back;
          backSide = Join::identity();
        }
        ++begin;
        const T next = cell[begin];  // within the array: one cell past the back is always spare
        front = begin < end ? next : Join::identity();
      }
    }
    frontBegin = begin;
    frontEnd = end;
    backEnd = back;
    frontFold = front;
    backFold = backSide;
  }

 private:
  // The back becomes the front: each item joined with the fold of the
  // newer ones.
  void turnBackToFront() {
    for (std::size_t i = backEnd - 1; i-- > frontEnd;) cells[i] = Join::join(cells[i], cells[i + 1]);
    frontEnd = backEnd;
    backFold = Join::identity();
  }

  // Room for `count` more items and one spare cell: the items held move to
  // the start, and the array grows to twice what it then needs, so moving
  // costs a constant amount per item pushed.
  void makeRoom(std::size_t count) {
    if (backEnd + count < cells.size()) return;
    const std::size_t held = backEnd - frontBegin;
    std::copy(cells.begin() + static_cast<std::ptrdiff_t>(frontBegin),
              cells.begin() + static_cast<std::ptrdiff_t>(backEnd), cells.begin());
    frontEnd -= frontBegin;
    backEnd = held;
    frontBegin = 0;
    const std::size_t needed = 2 * (held + count) + 1;
    if (cells.size() < needed) cells.resize(std::max<std::size_t>(needed, 16));
  }

  std::vector<T> cells;  // front [frontBegin, frontEnd), back [frontEnd, backEnd)
  std::size_t frontBegin = 0;
  std::size_t frontEnd = 0;
  std::size_t backEnd = 0;
  T frontFold = Join::identity();  // cells[frontBegin] while the front holds items
  T backFold = Join::identity();   // the join of the back's items
};

}  // namespace stl
