#pragma once
// Library sounds through Web Audio. A playback's position and its end run on the game clock from
// the moment it started (capped at the sound's length), as with the desktop's mixer, so the game
// hears the same ends whether or not anything is heard: the end is a timer on the scheduler.
// What is heard follows: while the page's audio context runs, each playback is a buffer source
// from its position; the samples of a sound are synthesised (renderSound at the context's rate)
// and handed to the page the first time it is heard, and a few more between frames.
//
// Browsers hold audio until the player's first gesture, and the page holds it while hidden: in
// the meantime playbacks go on silently on the clock; when the context runs again (resync()),
// everything still playing is started where the clock has it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scheduler.hpp"
#include "platform/sound.hpp"

namespace zestrel::platform::web {

class WebSound : public SoundSystem {
 public:
  explicit WebSound(Scheduler& scheduler);
  ~WebSound() override;
  WebSound(const WebSound&) = delete;
  WebSound& operator=(const WebSound&) = delete;

  PlaybackPtr play(const std::string& name, double fromMs = 0) override;
  double lengthMs(const std::string& name) const override;

  /// The audio context runs now (the first gesture, the page shown again): every live playback is
  /// heard from its position.
  void resync();
  /// Synthesises and hands over one sound not handed over yet (music first). Returns false when
  /// there is none left or the page has no running audio.
  bool prepareNext();
  std::size_t playingCount() const { return live_.size(); }
  /// Time spent synthesising so far, ms.
  double synthMs() const { return synthMs_; }

  class WebPlayback;

 private:
  bool ensureUploaded(int slot);
  void startNode(WebPlayback& p);
  void finish(std::uint32_t id);

  Scheduler& scheduler_;
  std::map<std::string, int> slots_;  ///< Library name -> index in soundLibrary().
  std::vector<bool> uploaded_;
  std::map<std::uint32_t, std::shared_ptr<WebPlayback>> live_;
  std::uint32_t nextId_ = 1;
  double synthMs_ = 0;
  std::shared_ptr<bool> alive_;
};

}  // namespace zestrel::platform::web
