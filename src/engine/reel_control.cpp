#include "engine/reel_control.hpp"

namespace zestrel::engine {

ReelControl::ReelControl(platform::Platform& pf, const machine::MachineView& view,
                         const state::FreeSpins& freeSpins, const state::Preferences& prefs,
                         fx::Sounds& sounds, machine::MachineFlow& flow)
    : freeSpins_(freeSpins), sounds_(sounds), flow_(flow), wildReel_(view.wildReel) {
  for (std::size_t k = 0; k < reels_.size(); ++k)
    reels_[k] = std::make_unique<Reels>(pf, view.reels[k], view.reels[k]->name, prefs.reducedMotion);
}

void ReelControl::shuffleSymbols() {
  for (auto& r : reels_) r->shuffleSymbols();
}

rules::Grid ReelControl::shownGrid() const {
  rules::Grid g;
  for (std::size_t k = 0; k < reels_.size(); ++k)
    for (std::size_t r = 0; r < 3; ++r)
      g.cells[k][r] = reels_[k]->symbols[r]->currentFrame();
  return g;
}

void ReelControl::spinReel(int reel, int delayMs, const std::array<int, 3>& cells, bool wild,
                           bool freeSpin) {
  auto& r = *reels_[static_cast<std::size_t>(reel)];
  if (wildReel_ && (wild || reel == 0)) wildReel_->visible = false;
  if (!wild || !wildReel_) {
    r.spinReel(delayMs, cells, wild, freeSpin,
               [this](const std::string& name) { pullSingleReel(name); });
    return;
  }
  r.spinReel(delayMs, cells, wild, freeSpin, [this, &r](const std::string& name) {
    // Its three wilds stand as one, over the reel's window.
    wildReel_->x = r.clip->x;
    wildReel_->visible = true;
    pullSingleReel(name);
  });
}

void ReelControl::pullSingleReel(const std::string&) {
  sounds_.playReelStop();
}

bool ReelControl::reelsTurning() const {
  return reels_[4] && reels_[4]->running();
}

void ReelControl::stopReels() {
  for (auto& r : reels_)
    if (r->running()) r->pullReel();
  flow_.endSpin();
}

void ReelControl::onSwipeToStop(const platform::SwipeEvent& e) {
  if (freeSpins_.total == 0 && e.offsetY == 1 && reelsTurning()) stopReels();
}

}  // namespace zestrel::engine
