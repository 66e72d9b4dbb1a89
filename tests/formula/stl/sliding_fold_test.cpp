#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "formula/stl/clamp_window.h"
#include "formula/stl/robustness_key.h"
#include "formula/stl/sliding_fold.h"
#include "formula/stl/window_extremum.h"

// The sliding folds of the checker's windows against the straightforward
// fold of the items held, left to right, after every step of random runs
// of pushes, pops and slides: the same bits for the least and greatest key
// and for the composition of clamps in both directions.

namespace {

using stl::Clamp;
using stl::Key;

bool same(Key a, Key b) { return a == b; }
bool same(const Clamp& a, const Clamp& b) { return a.lower == b.lower && a.upper == b.upper; }

// Keys from a small pool (ties are common, as in held states), and the
// ends of the range.
Key randomKey(std::mt19937& random) {
  static const Key pool[] = {stl::kLowest, -3, -1, 0, 1, 2, 5, stl::kHighest};
  return pool[std::uniform_int_distribution<int>(0, 7)(random)];
}

Key makeItem(std::mt19937& random, Key*) { return randomKey(random); }
Clamp makeItem(std::mt19937& random, Clamp*) { return Clamp{randomKey(random), randomKey(random)}; }

template <class T, class Join>
T straightforwardFold(const std::deque<T>& held) {
  T fold = Join::identity();
  for (const T& item : held) fold = Join::join(fold, item);
  return fold;
}

template <class T, class Join>
void compareWithStraightforwardFold(unsigned seed) {
  std::mt19937 random(seed);
  stl::SlidingFold<T, Join> fold;
  std::deque<T> held;
  const auto pick = [&random](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
  for (int step = 0; step < 3000; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const int action = pick(4);
    if (action == 0 || (action == 1 && held.empty())) {
      const T item = makeItem(random, static_cast<T*>(nullptr));
      fold.push(item);
      held.push_back(item);
    } else if (action == 1) {
      fold.pop();
      held.pop_front();
    } else {
      // A run of n items, keeping the newest `keep`, each fold as it was
      // handed on.
      const std::size_t n = static_cast<std::size_t>(pick(action == 2 ? 5 : 300));
      const std::size_t keep = static_cast<std::size_t>(std::max<std::size_t>(held.size(), 1) - 1 + pick(3));
      std::vector<T> items;
      for (std::size_t k = 0; k < n; ++k) items.push_back(makeItem(random, static_cast<T*>(nullptr)));
      std::vector<T> handed(n);
      fold.slide(
          n, keep, [&items](std::size_t k) { return items[k]; },
          [&handed](std::size_t k, const T& value) { handed[k] = value; });
      for (std::size_t k = 0; k < n; ++k) {
        held.push_back(items[k]);
        ASSERT_TRUE(same(handed[k], (straightforwardFold<T, Join>(held)))) << "item " << k << " of a slide";
        while (held.size() > keep) held.pop_front();
      }
    }
    ASSERT_EQ(fold.size(), held.size());
    ASSERT_EQ(fold.empty(), held.empty());
    ASSERT_TRUE(same(fold.fold(), (straightforwardFold<T, Join>(held))));
  }
}

TEST(SlidingFold, EqualsTheStraightforwardFoldOfTheItemsHeld) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    compareWithStraightforwardFold<Key, stl::KeyJoin<stl::Least>>(seed);
    compareWithStraightforwardFold<Key, stl::KeyJoin<stl::Greatest>>(seed);
    compareWithStraightforwardFold<Clamp, stl::ClampWindow<false>>(seed);
    compareWithStraightforwardFold<Clamp, stl::ClampWindow<true>>(seed);
    if (HasFatalFailure()) return;
  }
}

// The window by sample times against a list of the samples held, each
// operation done as its comment says: pushes after skipped samples, drops
// to any time, slides of any width from any state.
struct HeldSamples {
  std::deque<std::pair<stl::Time, Key>> samples;
  void push(stl::Time time, Key key) { samples.emplace_back(time, key); }
  void dropBefore(stl::Time time) {
    while (!samples.empty() && samples.front().first < time) samples.pop_front();
  }
  Key least() const {
    Key best = stl::kHighest;
    for (const auto& sample : samples) best = std::min(best, sample.second);
    return best;
  }
};

TEST(SlidingFold, WindowExtremumEqualsTheLeastKeyOfItsSamples) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto pick = [&random](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
    stl::WindowExtremum<stl::Least> window;
    HeldSamples held;
    stl::Time next = 0;  // the sample after the last one pushed
    for (int step = 0; step < 2000; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      const int action = pick(3);
      if (action == 0) {
        const stl::Time time = next + pick(3);
        const Key key = randomKey(random);
        window.push(time, key);
        held.push(time, key);
        next = time + 1;
      } else if (action == 1) {
        const stl::Time time = next - 3 + pick(6);
        window.dropBefore(time);
        held.dropBefore(time);
      } else {
        const stl::Time n = pick(40);
        const stl::Time width = 1 + pick(12);
        std::vector<Key> keys;
        for (stl::Time k = 0; k < n; ++k) keys.push_back(randomKey(random));
        std::vector<Key> out(static_cast<std::size_t>(n));
        window.slide(keys.data(), n, next, width, out.data());
        for (stl::Time k = 0; k < n; ++k) {
          held.push(next + k, keys[static_cast<std::size_t>(k)]);
          ASSERT_EQ(out[static_cast<std::size_t>(k)], held.least()) << "key " << k << " of a slide";
          held.dropBefore(next + k + 2 - width);
        }
        next += n;
      }
      ASSERT_EQ(window.best(), held.least());
    }
  }
}

}  // namespace
