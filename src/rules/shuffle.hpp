#pragma once
// A uniformly random order of a list, drawn from a given stream: every shuffle that decides an
// outcome (the wheel's prizes) takes the game stream, one that only looks different the cosmetic
// stream.
#include <iterator>
#include <utility>

#include "platform/random_source.hpp"
#include "rules/draw_index.hpp"

namespace zestrel::rules {

/// Fisher-Yates from the last entry down: for i = n .. 2, entry i - 1 swaps with entry
/// floor(u x i) (n - 1 draws; a draw that rounds u x i up to i counts as i - 1).
template <class It, class Rng>
void shuffle(It first, It last, Rng& rng) {
  const auto n = std::distance(first, last);
  for (auto i = n; i > 1; --i) {
    const auto j = static_cast<decltype(i)>(uniformIndex(rng, static_cast<int>(i)));
    std::swap(*(first + (i - 1)), *(first + j));
  }
}

}  // namespace zestrel::rules
