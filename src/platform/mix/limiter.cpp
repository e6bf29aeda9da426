#include "platform/mix/limiter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zestrel::platform::mix {

namespace {

/// Blackman window over |t| < half.
double blackman(double t, double half) {
  if (std::abs(t) >= half) return 0;
  const double a = std::numbers::pi * t / half;
  return 0.42 + 0.5 * std::cos(a) + 0.08 * std::cos(2 * a);
}

double sinc(double t) {
  if (std::abs(t) < 1e-12) return 1;
  const double a = std::numbers::pi * t;
  return std::sin(a) / a;
}

constexpr double kSnap = 1e-9;  ///< A gain this close to 1 is 1.

}  // namespace

TruePeakLimiter::TruePeakLimiter(int rate, double ceilingDb, double lookAheadMs, double releaseMs)
    : ceiling_(std::pow(10.0, ceilingDb / 20)),
      lookAhead_(static_cast<std::size_t>(std::max(1L, std::lround(lookAheadMs * rate / 1000)))),
      release_(1 - std::exp(-1000.0 / (std::max(1.0, releaseMs) * rate))) {
  // Phase k estimates the input at n + k / 4 from x[n - 7] .. x[n + 8].
  for (int k = 1; k < kPhases; ++k) {
    auto& t = taps_[static_cast<std::size_t>(k - 1)];
    const double f = static_cast<double>(k) / kPhases;
    double sum = 0;
    for (int j = 0; j < kTaps; ++j) {
      const double d = f - (j - (kHalfSpan - 1));  // distance from tap j to the point
      t[static_cast<std::size_t>(j)] = static_cast<float>(sinc(d) * blackman(d, kHalfSpan + 0.5));
      sum += t[static_cast<std::size_t>(j)];
    }
    float abs = 0;
    for (float& v : t) {
      v = static_cast<float>(v / sum);
      abs += std::abs(v);
    }
    tapsAbsSum_ = std::max(tapsAbsSum_, abs);
  }
  std::size_t size = 1;
  while (size < lookAhead_ + kTaps + 2) size *= 2;
  ring_.assign(size, 0.0f);
  mask_ = size - 1;
  // The count starts a ring's length in, over zeros: every index looked at is a real one.
  count_ = size;
  sinceSound_ = size;
  queue_.resize(lookAhead_ + 2);
  box_.assign(lookAhead_ + 1, 1.0);
  boxSum_ = static_cast<double>(box_.size());
}

float TruePeakLimiter::truePeakAt(std::uint64_t n) const {
  const std::uint64_t first = n - (kHalfSpan - 1);
  float around = 0;
  for (int j = 0; j < kTaps; ++j) around = std::max(around, std::abs(x(first + j)));
  const float here = std::abs(x(n));
  // The interpolated points cannot pass the ceiling: no need to work them out.
  if (around * tapsAbsSum_ <= ceiling_) return here;
  float peak = here;
  for (const auto& t : taps_) {
    float v = 0;
    for (int j = 0; j < kTaps; ++j) v += x(first + j) * t[static_cast<std::size_t>(j)];
    peak = std::max(peak, std::abs(v));
  }
  return peak;
}

float TruePeakLimiter::step(float in) {
  ring_[count_ & mask_] = in;
  sinceSound_ = in != 0.0f ? 0 : sinceSound_ + 1;
  ++count_;
  // The newest sample whose neighbourhood is complete.
  const std::uint64_t n = count_ - 1 - kHalfSpan;
  const float tp = truePeakAt(n);
  const double needed = tp > ceiling_ ? ceiling_ / tp : 1.0;
  // The smallest needed gain of the window [n - lookAhead, n].
  const std::size_t cap = queue_.size();
  while (qSize_ > 0 && queue_[(qHead_ + qSize_ - 1) % cap].gain >= needed) --qSize_;
  queue_[(qHead_ + qSize_) % cap] = Held{n, needed};
  ++qSize_;
  while (queue_[qHead_].at + lookAhead_ < n) {
    qHead_ = (qHead_ + 1) % cap;
    --qSize_;
  }
  const double hold = queue_[qHead_].gain;
  released_ = std::min(hold, released_ + (1 - released_) * release_);
  if (released_ > 1 - kSnap) released_ = 1;
  boxSum_ += released_ - box_[boxAt_];
  box_[boxAt_] = released_;
  boxAt_ = (boxAt_ + 1) % box_.size();
  if (++sinceResum_ >= 4096) {  // the running sum's rounding, cleared now and then
    sinceResum_ = 0;
    boxSum_ = 0;
    for (double g : box_) boxSum_ += g;
  }
  gain_ = std::min(1.0, boxSum_ / static_cast<double>(box_.size()));
  if (gain_ > 1 - kSnap) gain_ = 1;
  lowest_ = std::min(lowest_, gain_);
  const float out = x(n - lookAhead_);
  return gain_ == 1 ? out : static_cast<float>(out * gain_);
}

void TruePeakLimiter::process(float* samples, std::size_t n) {
  if (idle() && std::all_of(samples, samples + n, [](float v) { return v == 0.0f; })) {
    count_ += n;  // zeros in, zeros out: the state stays at rest
    return;
  }
  for (std::size_t i = 0; i < n; ++i) samples[i] = step(samples[i]);
}

double TruePeakLimiter::takeLowestGain() {
  const double l = lowest_;
  lowest_ = gain_;
  return l;
}

}  // namespace zestrel::platform::mix
