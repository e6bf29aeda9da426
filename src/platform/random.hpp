#pragma once
// Random numbers: uniform doubles in [0, 1). Three independent streams come from one seed: the
// game stream (every draw that decides an outcome, a chance, a prize or a timing), the cosmetic
// stream (what only looks different) and the sound stream (which of a sound's variants plays).
// Animation and sound can then never change an outcome, and a seed plus an input script replays a
// game. The sounds have a stream of their own so that how long an animation ran (a reel turning,
// quick spin or not; a burst skipped under reduced motion) never changes which variant is heard.
#include <cstdint>
#include <deque>

#include "platform/random_source.hpp"

namespace zestrel::platform {

/// Returns given values in order, then falls back to its generator. Values outside [0, 1) are
/// clamped into it. Final, with the generator held in place, so that the model's commands, made
/// for this type, draw inline: the queue is empty but in scripts and tests.
class ScriptedSource final : public RandomSource {
 public:
  explicit ScriptedSource(std::uint64_t seed) : fallback_(seed) {}
  double next() override {
    ++drawn_;
    if (queue_.empty()) [[likely]]
      return fallback_.nextUnit();
    return popQueued();
  }
  void fill(double* out, std::size_t n) override {
    if (!queue_.empty()) [[unlikely]] {
      fillQueued(out, n);
      return;
    }
    drawn_ += n;
    fallback_.fillUnit(out, n);
  }
  /// The generator itself while nothing is queued (else null): for a draw that takes its values
  /// straight from it, and says how many it took with drew().
  Xoshiro256Core* direct() { return queue_.empty() ? &fallback_ : nullptr; }
  void drew(std::uint64_t n) { drawn_ += n; }
  void push(double u) { queue_.push_back(u); }
  std::size_t queued() const { return queue_.size(); }
  std::uint64_t drawn() const { return drawn_; }

 private:
  double popQueued();
  void fillQueued(double* out, std::size_t n);

  Xoshiro256Core fallback_;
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
