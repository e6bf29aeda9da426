#pragma once
// The uniform index draw every rule uses: j = floor(u x n) for a uniform u in [0, 1), never past
// n - 1 (a u a hair below 1 that rounds u x n up to n counts as n - 1).
//
// Any generator with next() (a uniform double) serves, the game's stream among them. A generator
// may draw the index itself (index(n)), exactly floor(u x n) for its own u: the simulator's
// generators draw u from 32 random bits that way and skip the conversions.
#include <concepts>
#include <cstddef>

namespace zestrel::rules {

template <class Rng>
concept DrawsIndexes = requires(Rng& rng, int n) {
  { rng.index(n) } -> std::convertible_to<int>;
};

/// A generator that hands out several draws in one call (fill(out, n): the next n draws).
template <class Rng>
concept FillsDraws = requires(Rng& rng, double* out, std::size_t n) {
  rng.fill(out, n);
};

/// The next n draws into out, in one call where the generator takes one.
template <class Rng>
void takeDraws(Rng& rng, double* out, std::size_t n) {
  if constexpr (FillsDraws<Rng>) {
    rng.fill(out, n);
  } else {
    for (std::size_t i = 0; i < n; ++i) out[i] = rng.next();
  }
}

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
