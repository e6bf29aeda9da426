/*
 * Runs each playback on the game clock and lets the page's audio follow it. play() enters the
 * playback in live_ and sets a timer for its end; a page node under the same id is added only
 * while audio runs. stop() and finish() both take the entry out of live_, so a playback ends one
 * way or the other. A sound's samples go to the page once, at first hearing or earlier through
 * prepareNext().
 */
#include "platform/web/web_sound.hpp"

#include <algorithm>
#include <cmath>

#include "platform/clocked_playback.hpp"
#include "platform/sound_library.hpp"
#include "platform/web/browser.hpp"

namespace zestrel::platform::web {

class WebSound::WebPlayback : public ClockedPlayback {
 public:
  WebPlayback(WebSound& owner, std::uint32_t id, int slot, double fromMs, double lengthMs)
      : ClockedPlayback(owner.scheduler_, fromMs, lengthMs),
        owner_(&owner),
        ownerAlive_(owner.alive_),
        id_(id),
        slot_(slot) {}

  void stop() override {
    if (!halt()) return;
    if (timer_ != 0) scheduler_.cancel(timer_);
    timer_ = 0;
    if (heard_) browser::audioStop(id_);
    heard_ = false;
    // A caller's handle can outlive the WebSound, so owner_ is followed only while alive_ still
    // exists.
    if (!ownerAlive_.expired()) auto keep = owner_->live_.extract(id_);
  }

 private:
  friend class WebSound;
  // Called by finish() after the playback has left live_. The signal comes last, so whatever it
  // runs finds the node stopped and playingCount() already lower.
  void ended() {
    reachEnd();
    if (heard_) browser::audioStop(id_);
    heard_ = false;
    signalEnd();
  }

  WebSound* owner_;
  std::weak_ptr<bool> ownerAlive_;
  std::uint32_t id_;
  int slot_;
  bool heard_ = false;  ///< A buffer source plays it in the page.
  EventId timer_ = 0;
};

WebSound::WebSound(Scheduler& scheduler)
    : scheduler_(scheduler), alive_(std::make_shared<bool>(true)) {
  const auto& lib = soundLibrary();
  for (std::size_t i = 0; i < lib.size(); ++i) slots_[lib[i].name] = static_cast<int>(i);
  uploaded_.assign(lib.size(), false);
}

WebSound::~WebSound() {
  for (auto& [id, p] : live_) {
    // Handles held elsewhere survive this loop and must read as not playing; the timers must go
    // because their callbacks capture this.
    p->playing_ = false;
    if (p->timer_ != 0) scheduler_.cancel(p->timer_);
    if (p->heard_) browser::audioStop(id);
  }
  live_.clear();
}

double WebSound::lengthMs(const std::string& name) const {
  const SoundInfo* s = findSound(name);
  return s != nullptr ? s->lengthMs : 0;
}

PlaybackPtr WebSound::play(const std::string& name, double fromMs) {
  // Written as a negation so that NaN becomes 0 as well as negative values.
  if (!(fromMs > 0)) fromMs = 0;
  auto it = slots_.find(name);
  if (it == slots_.end()) {
    // Unknown sound: already ended, at position 0, and it never signals.
    auto p = std::make_shared<WebPlayback>(*this, 0, -1, 0, 0);
    p->playing_ = false;
    return p;
  }
  const double length = soundLibrary()[static_cast<std::size_t>(it->second)].lengthMs;
  const double from = std::min(fromMs, length);
  const std::uint32_t id = nextId_++;
  auto p = std::make_shared<WebPlayback>(*this, id, it->second, from, length);
  live_.emplace(id, p);
  // A 1200 ms sound from 450 ends after 750 ms; a start past the end is capped and gets a delay of
  // 0. timer_ is cleared before finish() so that no later stop() cancels a timer that has already
  // fired.
  p->timer_ = scheduler_.after(static_cast<TimeMs>(std::llround(length - from)), [this, id] {
    auto found = live_.find(id);
    if (found != live_.end()) found->second->timer_ = 0;
    finish(id);
  });
  if (browser::audioRunning()) startNode(*p);
  return p;
}

bool WebSound::ensureUploaded(int slot) {
  if (uploaded_[static_cast<std::size_t>(slot)]) return true;
  const int rate = browser::audioRate();
  // Without a rate the slot stays unmarked, and a later call tries again.
  if (rate <= 0) return false;
  const double t0 = browser::monotonicMs();
  std::vector<float> samples =
      renderSound(soundLibrary()[static_cast<std::size_t>(slot)].name, rate);
  browser::audioUpload(slot, samples.data(), samples.size());
  synthMs_ += browser::monotonicMs() - t0;
  uploaded_[static_cast<std::size_t>(slot)] = true;
  return true;
}

void WebSound::startNode(WebPlayback& p) {
  if (p.heard_ || !p.playing_) return;
  const double pos = p.position();
  if (pos >= p.length_ || !ensureUploaded(p.slot_)) return;
  browser::audioPlay(p.id_, p.slot_, pos);
  p.heard_ = true;
}

void WebSound::resync() {
  if (!browser::audioRunning()) return;
  for (auto& [id, p] : live_) {
    if (p->heard_) browser::audioStop(id);
    // startNode() skips a playback marked as heard, so the mark must be cleared first.
    p->heard_ = false;
    startNode(*p);
  }
}

bool WebSound::prepareNext() {
  if (!browser::audioRunning()) return false;
  const auto& lib = soundLibrary();
  int pick = -1;
  for (std::size_t i = 0; i < lib.size(); ++i) {
    if (uploaded_[i]) continue;
    // The first music slot replaces a non-music pick, and later ones do not: with effect 0 and
    // music 3 and 5 pending, 3 is picked.
    if (pick < 0 || (lib[i].music && !lib[static_cast<std::size_t>(pick)].music)) {
      pick = static_cast<int>(i);
    }
  }
  return pick >= 0 && ensureUploaded(pick);
}

void WebSound::finish(std::uint32_t id) {
  auto node = live_.extract(id);
  if (node.empty()) return;  // stopped, or already ended
  std::shared_ptr<WebPlayback> p = std::move(node.mapped());
  p->ended();
}

}  // namespace zestrel::platform::web
