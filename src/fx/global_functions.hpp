#pragma once
// Text and list helpers: amounts formatted the way every screen shows them, and list helpers.
#include <string>
#include <variant>
#include <vector>

#include "platform/display.hpp"
#include "platform/random.hpp"

namespace zestrel::fx {

class GlobalFunctions {
 public:
  /// A value to format: a number (its shortest round-trip decimal text) or a text used as it is.
  using Amount = std::variant<double, std::string>;

  /// rng: the stream shuffle() draws from.
  explicit GlobalFunctions(platform::RandomSource& rng) : rng_(rng) {}

  /// Result of the latest addCommas entry that had no target box.
  std::string commaString;

  /// For each value k: the formatted text goes into boxes[k] when that entry exists and is not
  /// null, else into commaString. Dollar flag: keep only digits and '.', prefix "$". Cents flag:
  /// exactly two decimals, cut (not rounded). Without cents the fraction is dropped. The integer
  /// part is grouped in threes with ','.
  void addCommas(const std::vector<Amount>& values,
                 const std::vector<platform::Element*>& boxes = {}, bool dollar = false,
                 bool cents = false);
  /// One value, no box: returns the text (and leaves it in commaString).
  std::string addCommas(const Amount& value, bool dollar = false, bool cents = false);
  /// The pure formatting rule behind addCommas.
  static std::string format(const Amount& value, bool dollar, bool cents);
  /// Shortest decimal text that reads back as the same double (integral values without '.').
  static std::string numberText(double v);

  /// +1 or -1 at random (never 0): r > 0.5 gives +1.
  int shuffle(double a = 0, double b = 0);
  /// A uniformly random permutation of the list (Fisher-Yates on the same stream); this is what
  /// sorting by shuffle() is meant to give.
  template <class T>
  void shuffleList(std::vector<T>& list) {
    for (std::size_t i = list.size(); i > 1; --i) {
      auto j = static_cast<std::size_t>(rng_.next() * static_cast<double>(i));
      if (j >= i) j = i - 1;
      std::swap(list[i - 1], list[j]);
    }
  }

  /// Removes every occurrence of every value from each inner list, in place, keeping order.
  static void removeAllIndexesOf(std::vector<std::vector<int>>& lists,
                                 const std::vector<int>& values);
  /// The same on a flat list.
  static void removeAllIndexesOf(std::vector<int>& list, const std::vector<int>& values);

 private:
  platform::RandomSource& rng_;
};

}  // namespace zestrel::fx
