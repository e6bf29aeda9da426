/*
 * Measures how loud a stretch of interleaved samples is and how high it peaks, both at the samples
 * and between them. Samples go through two filters per channel, their squares are summed over 100
 * ms steps, and four steps in a row make a block. The blocks' mean squares then give the highest
 * block and, after two gates, the integrated figure. Powers stay linear until the end, and silence
 * comes out as minus infinity.
 */
#include "platform/mix/loudness.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace zestrel::platform::mix {

namespace {

constexpr double kNegInf = -std::numeric_limits<double>::infinity();

// The coefficients are already divided by a0, and the state starts at zero. That state belongs to
// one signal, so channels must not share an instance.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double z1 = 0, z2 = 0;
  double run(double x) {  // transposed direct form II
    const double y = b0 * x + z1;
    // z1 takes the old z2, so it is updated before z2.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The standard's two stages, from their analogue prototypes by the bilinear transform (at
// 48 kHz they give the coefficients the standard lists).
Biquad shelf(int rate) {
  const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
  // The tangent offsets the frequency warping of the bilinear transform, which keeps the corner at
  // f0 when the rate changes.
  const double k = std::tan(std::numbers::pi * f0 / rate);
  const double vh = std::pow(10.0, gainDb / 20), vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1 + k / q + k * k;
  return Biquad{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0,
                (vh - vb * k / q + k * k) / a0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

Biquad highPass(int rate) {
  const double f0 = 38.13547087602444, q = 0.5003270373238773;
  const double k = std::tan(std::numbers::pi * f0 / rate);
  const double a0 = 1 + k / q + k * k;
  // The numerator sums to 0, so a constant offset dies away.
  return Biquad{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

double lufs(double meanSquare) {
  return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : kNegInf;
}

double db(double v) {
  return v > 0 ? 20 * std::log10(v) : kNegInf;
}

// 8x oversampling interpolator: 7 phases of a Kaiser-windowed sinc, 24 taps each side.
constexpr int kPhases = 8;
constexpr int kHalf = 24;

struct Interpolator {
  std::array<std::array<double, 2 * kHalf>, kPhases - 1> taps{};
  double absSum = 1;
  Interpolator() {
    auto bessel0 = [](double x) {
      double sum = 1, term = 1;
      for (int k = 1; k < 30; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
      }
      return sum;
    };
    const double beta = 9;
    // Phase 0 would be the samples themselves, which truePeak checks directly.
    for (int p = 1; p < kPhases; ++p) {
      const double f = static_cast<double>(p) / kPhases;
      double sum = 0;
      auto& t = taps[static_cast<std::size_t>(p - 1)];
      for (int j = 0; j < 2 * kHalf; ++j) {
        // Tap j weighs sample n + j - 23 for the point n + f: at f = 0.5, taps 23 and 24 lie 0.5
        // to either side.
        const double d = f - (j - (kHalf - 1));
        const double r = d / (kHalf + 0.5);
        const double w = std::abs(r) < 1 ? bessel0(beta * std::sqrt(1 - r * r)) / bessel0(beta) : 0;
        const double s =
            std::abs(d) < 1e-12 ? 1 : std::sin(std::numbers::pi * d) / (std::numbers::pi * d);
        t[static_cast<std::size_t>(j)] = s * w;
        sum += s * w;
      }
      double abs = 0;
      for (double& v : t) {
        // Taps that sum to 1 pass a constant at its own level.
        v /= sum;
        abs += std::abs(v);
      }
      // No interpolated value can exceed this sum times the largest sample under the taps, which
      // lets truePeak skip blocks.
      absSum = std::max(absSum, abs);
    }
  }
};

double truePeak(const float* x, int channels, std::size_t from, std::size_t to) {
  static const Interpolator interp;
  const auto ch = static_cast<std::size_t>(channels);
  double peak = 0;
  auto at = [&](std::ptrdiff_t n, std::size_t c) -> double {
    if (n < static_cast<std::ptrdiff_t>(from) || n >= static_cast<std::ptrdiff_t>(to)) return 0;
    return x[static_cast<std::size_t>(n) * ch + c];
  };
  for (std::size_t i = from; i < to; ++i)
    for (std::size_t c = 0; c < ch; ++c)
      peak = std::max(peak, std::abs(static_cast<double>(x[i * ch + c])));
  // Blocks whose neighbourhood cannot reach past the peak found so far are skipped.
  constexpr std::size_t kBlock = 64;
  for (std::size_t c = 0; c < ch; ++c) {
    for (std::size_t b = from; b < to; b += kBlock) {
      const std::size_t e = std::min(to, b + kBlock);
      double around = 0;
      const std::size_t lo = b > from + kHalf ? b - kHalf : from;
      const std::size_t hi = std::min(to, e + kHalf);
      for (std::size_t i = lo; i < hi; ++i)
        around = std::max(around, std::abs(static_cast<double>(x[i * ch + c])));
      // Were absSum 2 and the peak 0.8, a block with nothing above 0.4 within reach could not
      // raise it.
      if (around * interp.absSum <= peak) continue;
      for (std::size_t n = b; n < e; ++n) {
        for (const auto& t : interp.taps) {
          double v = 0;
          for (int j = 0; j < 2 * kHalf; ++j)
            v += at(static_cast<std::ptrdiff_t>(n) + j - (kHalf - 1), c) *
                 t[static_cast<std::size_t>(j)];
          peak = std::max(peak, std::abs(v));
        }
      }
    }
  }
  return peak;
}

}  // namespace

Loudness measureLoudness(const float* x, int channels, int rate, std::size_t from, std::size_t to) {
  Loudness out{kNegInf, kNegInf, kNegInf, kNegInf};
  if (channels <= 0 || rate <= 0 || to <= from) return out;
  const auto ch = static_cast<std::size_t>(channels);
  // Sums of the weighted squares per 100 ms step, all channels together (each weighted 1).
  const auto stepLen = static_cast<std::size_t>(rate / 10);
  std::vector<double> steps;
  std::vector<Biquad> a(ch, shelf(rate)), b(ch, highPass(rate));
  double sum = 0;
  std::size_t inStep = 0;
  double samplePeak = 0;
  for (std::size_t i = from; i < to; ++i) {
    for (std::size_t c = 0; c < ch; ++c) {
      const double v = x[i * ch + c];
      samplePeak = std::max(samplePeak, std::abs(v));
      const double y = b[c].run(a[c].run(v));
      sum += y * y;
    }
    // Frames after the last full step count towards the peaks but not the loudness.
    if (++inStep == stepLen) {
      steps.push_back(sum);
      sum = 0;
      inStep = 0;
    }
  }
  out.samplePeakDb = db(samplePeak);
  out.truePeakDb = db(truePeak(x, channels, from, to));
  // 400 ms blocks, 75 % overlap.
  std::vector<double> blocks;
  // One second makes 10 steps and so 7 blocks; fewer than 4 steps make none. The divisor counts
  // frames, not channels, so the same sound in two channels reads about 3 dB above one.
  for (std::size_t j = 0; j + 4 <= steps.size(); ++j)
    blocks.push_back((steps[j] + steps[j + 1] + steps[j + 2] + steps[j + 3]) /
                     static_cast<double>(4 * stepLen));
  double top = 0;
  for (double z : blocks) top = std::max(top, z);
  out.maxMomentaryLufs = lufs(top);
  // Averages mean squares, not LUFS values; 0 says that no block passed.
  auto gatedMean = [&](double gateLufs) {
    double s = 0;
    std::size_t n = 0;
    for (double z : blocks)
      if (lufs(z) > gateLufs) {
        s += z;
        ++n;
      }
    return n > 0 ? s / static_cast<double>(n) : 0.0;
  };
  const double absolute = gatedMean(-70);
  if (absolute <= 0) return out;
  // A first mean of -23 LUFS sets the gate at -33; one of -65 would give -75, so -70 holds.
  out.integratedLufs = lufs(gatedMean(std::max(-70.0, lufs(absolute) - 10)));
  return out;
}

}  // namespace zestrel::platform::mix
