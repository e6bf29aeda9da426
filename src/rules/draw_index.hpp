#pragma once
// The uniform index draw every rule uses: j = floor(u x n) for a uniform u in [0, 1), never past
// n - 1 (a u a hair below 1 that rounds u x n up to n counts as n - 1).
//
// Any generator with next() (a uniform double) serves, the game's stream among them. A generator
// may draw the index itself (index(n)), exactly floor(u x n) for its own u: the simulator's
// generators draw u from 32 random bits that way and skip the conversions.
#include <concepts>

namespace zestrel::rules {

template <class Rng>
concept DrawsIndexes = requires(Rng& rng, int n) {
  { rng.index(n) } -> std::convertible_to<int>;
};

template <class Rng>
int uniformIndex(Rng& rng, int n) {
  if constexpr (DrawsIndexes<Rng>) {
    return rng.index(n);
  } else {
    const int j = static_cast<int>(rng.next() * n);
    return j >= n ? n - 1 : j;
  }
}

}  // namespace zestrel::rules
