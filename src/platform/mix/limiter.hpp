#pragma once
// A look-ahead peak limiter on true peaks: the level between the samples (4x oversampled by a
// windowed-sinc interpolator) is held at or below the ceiling. The gain needed by each sample is
// held for the look-ahead window and then smoothed by an average over that window, so the gain is
// down before a peak arrives and comes back up slowly after (release); the output is the input
// delayed by latency() samples. Signals below the ceiling pass untouched (gain exactly 1).
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zestrel::platform::mix {

class TruePeakLimiter {
 public:
  /// rate in Hz; ceilingDb is the highest true-peak level out (dBFS); lookAheadMs also sets the
  /// attack; releaseMs is the time constant of the gain's return to 1.
  explicit TruePeakLimiter(int rate, double ceilingDb = -1.5, double lookAheadMs = 5,
                           double releaseMs = 120);
  /// Limits n mono samples in place (each output sample is the input of latency() samples
  /// before).
  void process(float* samples, std::size_t n);
  std::size_t latency() const { return lookAhead_ + kHalfSpan; }
  /// Nothing in the delay and the gain at rest: zeros in give zeros out, nothing is held.
  bool idle() const { return sinceSound_ >= ring_.size() && gain_ >= 1.0; }
  /// The lowest gain applied since the last call (1: no limiting), and forgets it.
  double takeLowestGain();

 private:
  static constexpr int kPhases = 4;    ///< Oversampling of the peak estimate.
  static constexpr int kHalfSpan = 8;  ///< Interpolator taps each side of the point.
  static constexpr int kTaps = 2 * kHalfSpan;
  float step(float in);
  float truePeakAt(std::uint64_t n) const;  ///< Of the input around sample n (needs n + 8).
  float x(std::uint64_t n) const { return ring_[n & mask_]; }

  double ceiling_;
  std::size_t lookAhead_;
  double release_;
  std::array<std::array<float, kTaps>, kPhases - 1> taps_{};
  float tapsAbsSum_ = 1;     ///< The largest sum of |taps| of a phase: bounds the interpolation.
  std::vector<float> ring_;  ///< Input history, a power of two long.
  std::uint64_t mask_ = 0;
  std::uint64_t count_ = 0;  ///< Input samples taken (from a ring's length on).
  // Sliding minimum of the needed gain over the look-ahead window (a monotonic queue).
  struct Held {
    std::uint64_t at;
    double gain;
  };
  std::vector<Held> queue_;
  std::size_t qHead_ = 0, qSize_ = 0;
  double released_ = 1;      ///< The held gain after the release.
  std::vector<double> box_;  ///< The last lookAhead + 1 released gains, averaged.
  double boxSum_ = 0;
  std::size_t boxAt_ = 0;
  std::uint32_t sinceResum_ = 0;
  double gain_ = 1;
  double lowest_ = 1;
  std::size_t sinceSound_ = 0;  ///< Input samples since the last that was not 0.
};

}  // namespace zestrel::platform::mix
