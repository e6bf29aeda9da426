#pragma once
// The random-source interface every draw goes through, and the generator behind it. Header only
// and on the standard library alone, so that the rules and the programs that link nothing but the
// rules (the simulator, the exact math) draw exactly as the game does.
#include <cstddef>
#include <cstdint>

namespace zestrel::platform {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  /// Uniform in [0, 1).
  virtual double next() = 0;
  /// The next n draws into out, in order (the same draws as n calls of next(), in one call).
  virtual void fill(double* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = next();
  }
};

/// splitmix64: the seeding step of Xoshiro256 and of the stream salts.
inline std::uint64_t splitmix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

/// xoshiro256** seeded through splitmix64: fast, 256-bit state, passes the usual test batteries.
class Xoshiro256Core {
 public:
  /// The next n outputs as doubles in [0, 1), the state held in registers meanwhile.
  void fillUnit(double* out, std::size_t n) {
    std::uint64_t s0 = s_[0], s1 = s_[1], s2 = s_[2], s3 = s_[3];
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint64_t result = rotl(s1 * 5, 7) * 9;
      const std::uint64_t t = s1 << 17;
      s2 ^= s0;
      s3 ^= s1;
      s1 ^= s2;
      s0 ^= s3;
      s2 ^= t;
      s3 = rotl(s3, 45);
      out[i] = static_cast<double>(result >> 11) * 0x1.0p-53;
    }
    s_[0] = s0;
    s_[1] = s1;
    s_[2] = s2;
    s_[3] = s3;
  }
  explicit Xoshiro256Core(std::uint64_t seed) {
    std::uint64_t sm = seed;
    for (auto& word : s_) word = splitmix64(sm);
  }
  /// The next output as a double in [0, 1), as fillUnit gives it.
  double nextUnit() { return static_cast<double>(nextU64() >> 11) * 0x1.0p-53; }
  std::uint64_t nextU64() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
  }

 private:
  static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t s_[4];
};

/// The same generator behind the random-source interface.
class Xoshiro256 final : public RandomSource {
 public:
  explicit Xoshiro256(std::uint64_t seed) : core_(seed) {}
  double next() override { return core_.nextUnit(); }
  void fill(double* out, std::size_t n) override { core_.fillUnit(out, n); }
  std::uint64_t nextU64() { return core_.nextU64(); }

 private:
  Xoshiro256Core core_;
};

}  // namespace zestrel::platform
