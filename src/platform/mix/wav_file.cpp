/*
 * Writes mono samples as 16-bit PCM and reads such files back. The writer puts down a header with
 * a data size of zero, appends samples, and close() goes back to fill in the sizes, which are
 * known only then; an error sets ok_ to false for good. The reader loads the whole file, walks its
 * chunks and stops at the first data chunk, which must follow the format.
 */
#include "platform/mix/wav_file.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zestrel::platform::mix {

namespace {

// The 36 bytes are the header between the size field and the samples: 44 less the first 8.
constexpr std::uint64_t kMaxData = 0xFFFFFFFFull - 36;  ///< The RIFF size field's limit.

void put32(char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void put16(char* p, std::uint16_t v) {
  p[0] = static_cast<char>(v & 0xFF);
  p[1] = static_cast<char>(v >> 8);
}
std::uint32_t get32(const unsigned char* p) {
  // The top byte is cast before its shift, as it could reach the sign bit of an int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t get16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Writes 44 bytes to h; dataBytes must not exceed kMaxData, so that both 32-bit sizes fit.
void header(char* h, int rate, int channels, std::uint64_t dataBytes) {
  const auto data = static_cast<std::uint32_t>(dataBytes);
  std::memcpy(h, "RIFF", 4);
  put32(h + 4, 36 + data);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  put32(h + 16, 16);
  put16(h + 20, 1);  // PCM
  put16(h + 22, static_cast<std::uint16_t>(channels));
  put32(h + 24, static_cast<std::uint32_t>(rate));
  put32(h + 28, static_cast<std::uint32_t>(rate * channels * 2));
  put16(h + 32, static_cast<std::uint16_t>(channels * 2));
  put16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  put32(h + 40, data);
}

}  // namespace

std::int16_t toS16(float v) {
  const float c = std::clamp(v, -1.0f, 1.0f);
  // 1 gives 32767, -1 gives -32767 and 0.5 gives 16384, as halves round away from zero.
  return static_cast<std::int16_t>(std::lround(c * 32767.0f));
}

WavWriter::WavWriter(const std::string& path, int rate, int channels)
    : out_(path, std::ios::binary | std::ios::trunc), rate_(rate), channels_(channels) {
  char h[44];
  header(h, rate_, channels_, 0);
  out_.write(h, sizeof h);
  ok_ = static_cast<bool>(out_);
}

// Completes the header when the owner did not call close(), but the result is lost.
WavWriter::~WavWriter() {
  close();
}

void WavWriter::writeMono(const float* samples, std::size_t n) {
  if (!ok_ || closed_) return;
  const std::uint64_t frameBytes = static_cast<std::uint64_t>(channels_) * 2;
  // Room in whole frames: a stereo file holds 1073741814.
  const std::uint64_t room = kMaxData / frameBytes - frames_;
  if (n > room) {
    n = static_cast<std::size_t>(room);
    truncated_ = true;
  }
  buffer_.resize(n * static_cast<std::size_t>(channels_));
  for (std::size_t i = 0; i < n; ++i) {
    const std::int16_t s = toS16(samples[i]);
    for (int c = 0; c < channels_; ++c) buffer_[i * static_cast<std::size_t>(channels_) + c] = s;
  }
  // Little-endian on every machine the game builds for; the header is written byte by byte.
  out_.write(reinterpret_cast<const char*>(buffer_.data()),
             static_cast<std::streamsize>(buffer_.size() * sizeof(std::int16_t)));
  frames_ += n;
  if (!out_) ok_ = false;
}

bool WavWriter::close() {
  if (closed_) return ok_;
  closed_ = true;
  if (!out_.is_open()) return false;
  char h[44];
  header(h, rate_, channels_, frames_ * static_cast<std::uint64_t>(channels_) * 2);
  out_.seekp(0);
  out_.write(h, sizeof h);
  out_.close();
  // Checked after closing, since buffered bytes may fail only when they are flushed.
  if (!out_) ok_ = false;
  return ok_;
}

bool readWav(const std::string& path, WavData& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = path + " is not a WAV file";
    return false;
  }
  bool fmt = false;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint32_t size = get32(&bytes[at + 4]);
    const std::size_t body = at + 8;
    // body is at most the file's length here, so the subtraction cannot wrap, while body + size
    // could with a 32-bit size_t.
    if (size > bytes.size() - body) {
      error = path + ": a chunk runs past the end of the file";
      return false;
    }
    if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16) {
      if (get16(&bytes[body]) != 1 || get16(&bytes[body + 14]) != 16) {
        error = path + " is not 16-bit PCM";
        return false;
      }
      // Set before the data is found, so out can change even when the result is false.
      out.channels = get16(&bytes[body + 2]);
      out.rate = static_cast<int>(get32(&bytes[body + 4]));
      fmt = true;
    } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
      if (!fmt || out.channels <= 0) {
        error = path + ": data before its format";
        return false;
      }
      const std::size_t count = size / 2;
      out.raw.resize(count);
      out.samples.resize(count);
      for (std::size_t i = 0; i < count; ++i) {
        out.raw[i] = static_cast<std::int16_t>(get16(&bytes[body + 2 * i]));
        // toS16 scales by 32767 and this by 32768, so full scale reads back just under 1; raw
        // keeps the exact values.
        out.samples[i] = static_cast<float>(out.raw[i]) / 32768.0f;
      }
      return true;
    }
    // Chunks start at even offsets: a size of 5 skips 6 bytes.
    at = body + size + (size & 1);
  }
  error = path + " has no data";
  return false;
}

}  // namespace zestrel::platform::mix
