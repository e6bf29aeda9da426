#pragma once
// The library sounds as samples at one rate, for the mixer: each rendered once (renderSound),
// when it is first asked for or all at once ahead.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound.hpp"

namespace zestrel::platform::mix {

/// One library sound at the bank's rate.
struct Pcm {
  std::vector<float> samples;  ///< Mono, in [-1, 1].
  SoundBus bus = SoundBus::Effects;
  /// Starts and ends at silence (the effects). A music track does not: its end runs on into its
  /// start, so it is faded in when it starts and out when it ends without looping.
  bool silentEdges = true;
};

class SoundBank {
 public:
  /// rate: samples per second (> 0).
  explicit SoundBank(int rate);
  int rate() const { return rate_; }
  /// Index of a library sound, or -1.
  int indexOf(const std::string& name) const;
  std::size_t size() const { return pcm_.size(); }
  /// The samples of sound i, rendered now if they were not yet (the time it took is added to
  /// renderMs()). nullptr for an index out of range.
  const Pcm* get(int i);
  /// Whether sound i is rendered.
  bool ready(int i) const;
  /// Renders one sound not rendered yet, the music tracks first. Returns false when all are.
  bool renderNext();
  /// Renders every sound, `workers` at a time (threads; 1: on this thread), longest first.
  void renderAll(unsigned workers);
  /// Time spent rendering so far, ms.
  double renderMs() const { return renderMs_; }

 private:
  int rate_;
  std::vector<std::unique_ptr<Pcm>> pcm_;  ///< In library order; null until rendered.
  double renderMs_ = 0;
};

}  // namespace zestrel::platform::mix
