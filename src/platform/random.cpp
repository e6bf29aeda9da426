#include "platform/random.hpp"

#include <chrono>
#include <cmath>
#include <random>

namespace zestrel::platform {

namespace {

std::uint64_t splitmix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

// The cosmetic stream's seed is derived so that it shares no state with the game stream's.
constexpr std::uint64_t kCosmeticSalt = 0xC05E7A1CC05E7A1Cull;

}  // namespace

Xoshiro256::Xoshiro256(std::uint64_t seed) {
  std::uint64_t sm = seed;
  for (auto& word : s_) word = splitmix64(sm);
}

std::uint64_t Xoshiro256::nextU64() {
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

double Xoshiro256::next() {
  return static_cast<double>(nextU64() >> 11) * 0x1.0p-53;
}

ScriptedSource::ScriptedSource(std::unique_ptr<RandomSource> fallback)
    : fallback_(fallback ? std::move(fallback) : std::make_unique<Xoshiro256>(0)) {}

double ScriptedSource::next() {
  ++drawn_;
  if (queue_.empty()) return fallback_->next();
  double u = queue_.front();
  queue_.pop_front();
  if (!(u >= 0)) return 0;  // negative and NaN
  if (u >= 1) return std::nextafter(1.0, 0.0);
  return u;
}

Random::Random() : Random(osSeed()) {}

Random::Random(std::uint64_t seed)
    : seed_(seed), game_(std::make_unique<Xoshiro256>(seed)), cosmetic_([seed] {
        std::uint64_t sm = seed ^ kCosmeticSalt;
        return splitmix64(sm);
      }()) {}

std::uint64_t Random::osSeed() {
  std::random_device rd;
  const std::uint64_t hi = rd();
  const std::uint64_t lo = rd();
  const auto ticks = static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
  std::uint64_t sm = ((hi << 32) | lo) ^ ticks;
  return splitmix64(sm);
}

}  // namespace zestrel::platform
