#pragma once
// Random numbers: uniform doubles in [0, 1). Three independent streams come from one seed: the
// game stream (every draw that decides an outcome, a chance, a prize or a timing), the cosmetic
// stream (what only looks different) and the sound stream (which of a sound's variants plays).
// Animation and sound can then never change an outcome, and a seed plus an input script replays a
// game. The sounds have a stream of their own so that how long an animation ran (a reel turning,
// quick spin or not; a burst skipped under reduced motion) never changes which variant is heard.
#include <cstdint>
#include <deque>
#include <memory>

#include "platform/random_source.hpp"

namespace zestrel::platform {

/// Returns given values in order, then falls back to its generator. Values outside [0, 1) are
/// clamped into it.
class ScriptedSource : public RandomSource {
 public:
  explicit ScriptedSource(std::unique_ptr<RandomSource> fallback);
  double next() override;
  void fill(double* out, std::size_t n) override;
  void push(double u) { queue_.push_back(u); }
  std::size_t queued() const { return queue_.size(); }
  std::uint64_t drawn() const { return drawn_; }

 private:
  std::unique_ptr<RandomSource> fallback_;
  std::deque<double> queue_;
  std::uint64_t drawn_ = 0;
};

class Random {
 public:
  /// Seeded from the operating system.
  Random();
  explicit Random(std::uint64_t seed);
  std::uint64_t seed() const { return seed_; }

  /// The game stream; scripted values (push) come first.
  ScriptedSource& game() { return game_; }
  /// The cosmetic stream.
  RandomSource& cosmetic() { return cosmetic_; }
  /// The sound stream: the choice between variants of a sound.
  RandomSource& sound() { return sound_; }

  static std::uint64_t osSeed();

 private:
  std::uint64_t seed_;
  ScriptedSource game_;
  Xoshiro256 cosmetic_;
  Xoshiro256 sound_;
};

}  // namespace zestrel::platform
