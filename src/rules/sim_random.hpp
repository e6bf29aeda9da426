#pragma once
// Generators for simulations of the rules, with the interface the draws take (next(): uniform in
// [0, 1)) and no virtual call:
//  - GameStream: the game's own stream, xoshiro256** seeded as platform::Xoshiro256 is, giving
//    exactly its numbers (so a simulation can replay what the game draws);
//  - SplitMix64: a counter-based generator whose draws do not wait on each other, for runs where
//    only the chances matter (it passes the usual test batteries; period 2^64).
// Both turn 53 random bits into a double the same way.
#include <cstdint>

#include "platform/random_source.hpp"

namespace zestrel::rules {

inline double unitDouble(std::uint64_t bits) {
  // The top 53 bits, exactly representable; converted as a signed number (one instruction).
  return static_cast<double>(static_cast<std::int64_t>(bits >> 11)) * 0x1.0p-53;
}

class GameStream {
 public:
  explicit GameStream(std::uint64_t seed) : core_(seed) {}
  double next() { return unitDouble(nextU64()); }
  std::uint64_t nextU64() { return core_.nextU64(); }

 private:
  platform::Xoshiro256Core core_;
};

class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
  double next() { return unitDouble(platform::splitmix64(state_)); }

 private:
  std::uint64_t state_;
};

/// wyrand (Wang Yi): a counter stepped by an odd constant, mixed by one 64 x 64 -> 128-bit
/// multiply. Uniform doubles take one step each (53 bits); uniform indexes take half a step:
/// index(n) = floor(u x n) for u of 32 random bits, computed exactly as (bits x n) >> 32. Three
/// draws without replacement from n entries (indexes3) take one step: a = floor(u x n), then
/// b = floor(u' x (n - 1)) and c = floor(u'' x (n - 2)) where u' and u'' are the fractions
/// left over (u x n - a, and so on), each still uniform with over 40 random bits.
class WyRand {
 public:
  explicit WyRand(std::uint64_t seed) : state_(seed) {}
  std::uint64_t nextU64() {
    state_ += 0xA0761D6478BD642Full;
    __extension__ using U128 = unsigned __int128;
    const U128 t = static_cast<U128>(state_) * (state_ ^ 0xE7037ED1A0B428DBull);
    return static_cast<std::uint64_t>(t >> 64) ^ static_cast<std::uint64_t>(t);
  }
  double next() { return unitDouble(nextU64()); }
  int index(int n) {
    std::uint64_t bits;
    if (half_) {
      bits = spare_ >> 32;
      half_ = false;
    } else {
      spare_ = nextU64();
      bits = spare_ & 0xFFFFFFFFull;
      half_ = true;
    }
    return static_cast<int>((bits * static_cast<std::uint64_t>(n)) >> 32);
  }
  void indexes3(int n, int& a, int& b, int& c) {
    // Each product its own value: one value assigned three times is kept in memory by GCC.
    __extension__ using U128 = unsigned __int128;
    const auto m = static_cast<std::uint64_t>(n);
    const U128 ta = static_cast<U128>(nextU64()) * m;
    const U128 tb = static_cast<U128>(static_cast<std::uint64_t>(ta)) * (m - 1);
    const U128 tc = static_cast<U128>(static_cast<std::uint64_t>(tb)) * (m - 2);
    a = static_cast<int>(ta >> 64);
    b = static_cast<int>(tb >> 64);
    c = static_cast<int>(tc >> 64);
  }

 private:
  std::uint64_t state_;
  std::uint64_t spare_ = 0;
  bool half_ = false;
};

}  // namespace zestrel::rules
