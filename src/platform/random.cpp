/*
 * Derives three separate random streams from one seed and plays out scripted draws ahead of the
 * game generator.
 */
#include "platform/random.hpp"

#include <chrono>
#include <cmath>
#include <random>

namespace zestrel::platform {

namespace {

// The cosmetic stream's seed is derived so that it shares no state with the game stream's.
constexpr std::uint64_t kCosmeticSalt = 0xC05E7A1CC05E7A1Cull;
// Differs from kCosmeticSalt, or both streams would be the same.
constexpr std::uint64_t kSoundSalt = 0x50D5A1750D5A1750ull;

std::uint64_t salted(std::uint64_t seed, std::uint64_t salt) {
  std::uint64_t sm = seed ^ salt;
  return splitmix64(sm);
}

}  // namespace

// The queue must not be empty. 1.0 becomes the largest double below 1, and -3 becomes 0.
double ScriptedSource::popQueued() {
  double u = queue_.front();
  queue_.pop_front();
  if (!(u >= 0)) return 0;  // negative and NaN
  if (u >= 1) return std::nextafter(1.0, 0.0);
  return u;
}

void ScriptedSource::fillQueued(double* out, std::size_t n) {
  std::size_t i = 0;
  for (; i < n && !queue_.empty(); ++i) out[i] = next();
  if (i < n) {
    // next() has already counted the queued ones.
    drawn_ += n - i;
    fallback_.fillUnit(out + i, n - i);
  }
}

Random::Random() : Random(osSeed()) {}

Random::Random(std::uint64_t seed)
    : seed_(seed),
      game_(seed),
      cosmetic_(salted(seed, kCosmeticSalt)),
      sound_(salted(seed, kSoundSalt)) {}

// The clock is mixed in because random_device may repeat its values on some platforms.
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
