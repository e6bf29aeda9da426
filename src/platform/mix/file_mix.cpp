/*
 * Renders the mix into a WAV file in step with the scheduler's clock. Each start, stop or volume
 * change first calls catchUp, which renders up to now with the old settings, so the change takes
 * effect at its own frame. finish flushes the delayed tail and closes the file.
 */
#include "platform/mix/file_mix.hpp"

#include <algorithm>

namespace zestrel::platform::mix {

namespace {
constexpr std::size_t kChunk = 4096;
}

FileMix::FileMix(Scheduler& scheduler, const std::string& path, unsigned workers, int rate)
    : scheduler_(scheduler),
      bank_(rate),
      mixer_(bank_),
      wav_(path, rate),
      origin_(scheduler.now()),
      lead_(mixer_.latency()),
      buffer_(kChunk) {
  if (wav_.ok()) bank_.renderAll(workers);
}

// Counts from the origin rather than adding up steps, so rounding never accumulates: at 44100 Hz,
// 1 ms gives frame 44 and 10 ms gives 441.
std::uint64_t FileMix::frameAt(TimeMs t) const {
  const TimeMs since = std::max<TimeMs>(0, t - origin_);
  return static_cast<std::uint64_t>(since) * static_cast<std::uint64_t>(bank_.rate()) / 1000;
}

void FileMix::renderFrames(std::uint64_t n) {
  while (n > 0) {
    const auto m = static_cast<std::size_t>(std::min<std::uint64_t>(n, kChunk));
    mixer_.render(buffer_.data(), m);
    // A lead longer than a chunk is dropped over several rounds; rendered_ still counts the
    // dropped frames.
    const std::size_t drop = std::min(lead_, m);
    lead_ -= drop;
    wav_.writeMono(buffer_.data() + drop, m - drop);
    rendered_ += m;
    n -= m;
  }
}

void FileMix::catchUp() {
  if (finished_) return;
  const std::uint64_t to = frameAt(scheduler_.now());
  // Changes at the same millisecond render nothing between them.
  if (to > rendered_) renderFrames(to - rendered_);
}

void FileMix::startVoice(VoiceId id, const std::string& name, double fromMs, Repeat repeat) {
  catchUp();
  mixer_.start(id, bank_.indexOf(name), fromMs, repeat);
}

void FileMix::stopVoice(VoiceId id) {
  catchUp();
  mixer_.stop(id);
}

void FileMix::busVolume(SoundBus bus, double volume) {
  catchUp();
  mixer_.setVolume(bus, volume);
}

bool FileMix::finish(std::string& error) {
  if (finished_) return wav_.ok() && !wav_.truncated();
  catchUp();
  // The look-ahead's worth past now: the file then ends at now.
  renderFrames(mixer_.latency());
  // From here catchUp returns early, so late events write nothing to the closed file.
  finished_ = true;
  const bool closed = wav_.close();
  if (!closed) {
    error = "could not write the sound file";
    return false;
  }
  if (wav_.truncated()) {
    error = "the session is longer than a WAV file holds: the sound file ends after " +
            std::to_string(static_cast<long long>(seconds())) + " s";
    return false;
  }
  return true;
}

}  // namespace zestrel::platform::mix
