#pragma once
// Text and list helpers: amounts formatted the way every screen shows them, and list helpers.
#include <string>
#include <variant>
#include <vector>

#include "platform/display.hpp"
#include "platform/random.hpp"
#include "rules/money.hpp"
#include "rules/shuffle.hpp"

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
  /// An amount of cash as the meters show it, format(cents.decimalText(), true, true), written
  /// into out (whose storage is reused) without the texts between.
  static void dollarsInto(rules::Cents cents, std::string& out);
  /// A whole number as format(double(v), false, false) writes it (grouped in threes), appended
  /// to out; for |v| below 10^15, where that double holds v exactly (beyond: format itself).
  static void appendWhole(std::string& out, std::int64_t v);
  /// Shortest decimal text that reads back as the same double (integral values without '.').
  static std::string numberText(double v);

  /// +1 or -1 at random (never 0): r > 0.5 gives +1.
  int shuffle(double a = 0, double b = 0);
  /// A uniformly random permutation of the list (Fisher-Yates); this is what sorting by shuffle()
  /// is meant to give. It draws from the given stream: the game stream when the order decides
  /// an outcome, the cosmetic stream when it only looks different.
  template <class T>
  static void shuffleList(std::vector<T>& list, platform::RandomSource& rng) {
    rules::shuffle(list.begin(), list.end(), rng);
  }
  /// The same on this helper's own stream (the cosmetic stream in the game): for orders that only
  /// look different, such as the more-apps buttons.
  template <class T>
  void shuffleList(std::vector<T>& list) {
    shuffleList(list, rng_);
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
