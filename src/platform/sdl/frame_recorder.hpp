#pragma once
// The frame-time recorder of the window backend. Off unless a file is given (SdlOptions::frameLog,
// or the environment variable ZESTREL_FRAME_LOG=FILE). It writes one tab-separated line per frame
// drawn, after the program's version and a header line:
//
//   # zestrel 0.1.0 (git 1a2b3c4d5e6f)
//   frame  game_ms  ms  art  text  loaded
//
// frame counts from 1; game_ms is the game time the frame shows; ms the real time from the start
// of its drawing to its present (3 decimals); art the art rasterised on the render thread for the
// frame (cache keys artId#frame@WxH, ":tint" when tinted, "(waited)" when the frame waited for the
// loader to finish it; space-separated; "-" for none); text the texts laid out anew (size in
// pixels, a colon, the text; " | "-separated; "-" for none); loaded the rasters the loader had
// made ahead that became textures in the frame. When the recorder closes it adds a summary line:
//
//   # frames N, worst W ms, p99 P ms, over 8 ms: K
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/scheduler.hpp"

namespace zestrel::platform::sdl {

/// Frame times in 0.01 ms steps up to 100 ms (longer ones count as 100 ms for the quantiles),
/// in constant memory however long the session.
class FrameTimes {
 public:
  static constexpr double kSlowMs = 8;  ///< Frames over this are counted as slow.

  void add(double ms);
  /// The time that a share q (0 to 1) of the frames stay within; 0 with no frames.
  double quantile(double q) const;
  std::uint64_t count() const { return count_; }
  std::uint64_t slow() const { return slow_; }
  double worst() const { return worst_; }

 private:
  std::array<std::uint32_t, 10000> buckets_{};
  std::uint64_t count_ = 0, slow_ = 0;
  double worst_ = 0;
};

class FrameRecorder {
 public:
  /// path empty: off. A file that cannot be opened is reported on stderr and leaves it off.
  explicit FrameRecorder(const std::string& path);
  ~FrameRecorder();
  FrameRecorder(const FrameRecorder&) = delete;
  FrameRecorder& operator=(const FrameRecorder&) = delete;

  bool on() const { return file_ != nullptr; }

  struct Frame {
    std::uint64_t number = 0;
    TimeMs gameMs = 0;
    double ms = 0;
    const std::vector<std::string>* art = nullptr;
    const std::vector<std::string>* text = nullptr;
    std::uint64_t loaded = 0;
  };
  void record(const Frame& f);
  const FrameTimes& times() const { return times_; }

 private:
  std::FILE* file_ = nullptr;
  FrameTimes times_;
};

}  // namespace zestrel::platform::sdl
