/*
 * Counts frame times in a histogram and, when a log is open, writes one tab-separated row per
 * frame. The counts cover the whole run without storing each time, and the destructor draws its
 * closing summary from them. Lines starting with # stand apart from the rows.
 */
#include "platform/sdl/frame_recorder.hpp"

#include <algorithm>

#include "platform/version.hpp"

namespace zestrel::platform::sdl {

void FrameTimes::add(double ms) {
  // Buckets are 0.01 ms wide: 16.5 ms goes to bucket 1650. Times of 99.99 ms and more share the
  // last one used, while worst_ keeps the true value.
  const auto i = static_cast<std::size_t>(std::clamp(ms, 0.0, 99.99) * 100);
  ++buckets_[i];
  ++count_;
  worst_ = std::max(worst_, ms);
  if (ms > kSlowMs) ++slow_;
}

double FrameTimes::quantile(double q) const {
  if (count_ == 0) return 0;
  // A zero-based rank: for 200 frames, q = 0.99 gives 197, the 198th shortest time.
  const auto want =
      static_cast<std::uint64_t>(std::clamp(q, 0.0, 1.0) * static_cast<double>(count_ - 1));
  std::uint64_t seen = 0;
  for (std::size_t i = 0; i < buckets_.size(); ++i) {
    seen += buckets_[i];
    // Returns the bucket's upper edge, capped so that no quantile exceeds the worst time.
    if (seen > want) return std::min(static_cast<double>(i + 1) / 100, worst_);
  }
  return worst_;
}

FrameRecorder::FrameRecorder(const std::string& path) {
  if (path.empty()) return;
  file_ = std::fopen(path.c_str(), "w");
  if (file_ == nullptr) {
    std::fprintf(stderr, "zestrel: cannot write the frame log %s\n", path.c_str());
    return;
  }
  std::fprintf(file_, "# zestrel %s\n", versionText().c_str());
  std::fputs("frame\tgame_ms\tms\tart\ttext\tloaded\n", file_);
}

FrameRecorder::~FrameRecorder() {
  if (file_ == nullptr) return;
  std::fprintf(file_, "# frames %llu, worst %.3f ms, p99 %.3f ms, over %.0f ms: %llu\n",
               static_cast<unsigned long long>(times_.count()), times_.worst(),
               times_.quantile(0.99), FrameTimes::kSlowMs,
               static_cast<unsigned long long>(times_.slow()));
  std::fclose(file_);
}

namespace {

/// Items joined by sep, with tabs and line breaks made spaces; "-" for none.
std::string joined(const std::vector<std::string>* items, const char* sep) {
  if (items == nullptr || items->empty()) return "-";
  std::string out;
  for (const std::string& s : *items) {
    if (!out.empty()) out += sep;
    for (char c : s) out += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
  }
  return out;
}

}  // namespace

void FrameRecorder::record(const Frame& f) {
  // Counted before the file check, so the statistics work without a log.
  times_.add(f.ms);
  if (file_ == nullptr) return;
  std::fprintf(file_, "%llu\t%lld\t%.3f\t%s\t%s\t%llu\n", static_cast<unsigned long long>(f.number),
               static_cast<long long>(f.gameMs), f.ms, joined(f.art, " ").c_str(),
               joined(f.text, " | ").c_str(), static_cast<unsigned long long>(f.loaded));
}

}  // namespace zestrel::platform::sdl
