/*
 * Starts the five reels, reacts as each one stops and reads back the cells they show. Each reel's
 * stop callback plays the sound and, on the wild reel, puts up the tall wild.
 */
#include "engine/reel_control.hpp"

namespace zestrel::engine {

// bounces_ is declared before reels_, so the reels are destroyed first and can still leave their
// bounce group.
ReelControl::ReelControl(platform::Platform& pf, const machine::MachineView& view,
                         const state::FreeSpins& freeSpins, const state::Preferences& prefs,
                         fx::Sounds& sounds, machine::MachineFlow& flow)
    : freeSpins_(freeSpins),
      sounds_(sounds),
      flow_(flow),
      wildReel_(view.wildReel),
      bounces_(pf.scheduler) {
  for (std::size_t k = 0; k < reels_.size(); ++k) {
    reels_[k] = std::make_unique<Reels>(pf, view.reels[k], view.reels[k]->name, prefs.reducedMotion,
                                        bounces_);
    reels_[k]->onStop([this, k](const std::string& name) {
      if (static_cast<int>(k) == wildAt_ && wildReel_) {
        // Its three wilds stand as one, over the reel's window.
        wildReel_->x = reels_[k]->clip->x;
        wildReel_->visible = true;
      }
      pullSingleReel(name);
    });
  }
}

void ReelControl::shuffleSymbols() {
  for (auto& r : reels_) r->shuffleSymbols();
}

// A reel takes its outcome frames when its spin starts, so during a turn this already gives the
// coming cells.
rules::Grid ReelControl::shownGrid() const {
  rules::Grid g;
  for (std::size_t k = 0; k < reels_.size(); ++k)
    for (std::size_t r = 0; r < 3; ++r) g.cells[k][r] = reels_[k]->symbols[r]->currentFrame();
  return g;
}

void ReelControl::spinReel(int reel, int delayMs, const std::array<int, 3>& cells, bool wild,
                           bool freeSpin) {
  // Reel 0 clears the last spin's wild, so it must be started before a wild reel further right, or
  // the mark is lost.
  if (reel == 0 || wild) {
    if (wildReel_) wildReel_->visible = false;
    wildAt_ = wild ? reel : -1;
  }
  reels_[static_cast<std::size_t>(reel)]->spinReel(delayMs, cells, wild, freeSpin);
}

void ReelControl::pullSingleReel(const std::string&) {
  sounds_.playReelStop();
}

bool ReelControl::reelsTurning() const {
  return reels_[4] && reels_[4]->running();
}

// pullReel runs the stop callback at once, so the sounds and the tall wild come before endSpin.
void ReelControl::stopReels() {
  for (auto& r : reels_)
    if (r->running()) r->pullReel();
  flow_.endSpin();
}

void ReelControl::onSwipeToStop(const platform::SwipeEvent& e) {
  if (freeSpins_.total == 0 && e.offsetY == 1 && reelsTurning()) stopReels();
}

}  // namespace zestrel::engine
