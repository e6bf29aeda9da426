#pragma once
// 16-bit PCM WAV files: the mix as the audio device plays it (stereo, both channels the same),
// written as it is rendered, and read back by tests and benchmarks.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace zestrel::platform::mix {

/// A mono float sample as the device's 16-bit sample: rounded, and never at full scale
/// (-32768 is not used, so the scale is symmetric).
std::int16_t toS16(float v);

class WavWriter {
 public:
  /// Opens (truncates) path; ok() says whether it could.
  WavWriter(const std::string& path, int rate, int channels = 2);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  bool ok() const { return ok_; }
  /// Appends n mono samples, each written to every channel. Past the format's 4 GiB of data the
  /// rest is dropped and truncated() turns true.
  void writeMono(const float* samples, std::size_t n);
  /// Writes the header's sizes and closes the file; false on an error. Idempotent.
  bool close();
  bool truncated() const { return truncated_; }
  std::uint64_t frames() const { return frames_; }

 private:
  std::ofstream out_;
  int rate_, channels_;
  std::uint64_t frames_ = 0;
  bool ok_ = false, closed_ = false, truncated_ = false;
  std::vector<std::int16_t> buffer_;
};

struct WavData {
  int rate = 0;
  int channels = 0;
  /// Interleaved samples, scaled to [-1, 1) (x / 32768).
  std::vector<float> samples;
  std::size_t frames() const {
    return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
  }
  /// The raw 16-bit values, interleaved.
  std::vector<std::int16_t> raw;
};

/// Reads a 16-bit PCM WAV file; false with a reason when it is not one.
bool readWav(const std::string& path, WavData& out, std::string& error);

}  // namespace zestrel::platform::mix
