#pragma once
// Loudness and peaks of a stretch of sound by ITU-R BS.1770-4: K-weighting (the shelf and the
// high-pass of the standard, made for any rate), 400 ms blocks every 100 ms, the integrated
// loudness gated at -70 LUFS and 10 LU under the ungated mean, the momentary loudness (one block)
// at its highest; the true peak by 8x oversampling. For the tests and benchmarks of the mix.
#include <cstddef>

namespace zestrel::platform::mix {

struct Loudness {
  double integratedLufs;    ///< -inf when no block passes the gates (silence).
  double maxMomentaryLufs;  ///< -inf for a stretch shorter than one block, or silence.
  double truePeakDb;        ///< dBTP; -inf for silence.
  double samplePeakDb;      ///< dBFS of the largest sample.
};

/// Frames [from, to) of interleaved samples (channels each, every channel weighted 1, as the
/// standard weights left and right).
Loudness measureLoudness(const float* interleaved, int channels, int rate, std::size_t from,
                         std::size_t to);

}  // namespace zestrel::platform::mix
