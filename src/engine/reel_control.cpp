// The controller's stop and gesture handlers: per-reel stop sound, STOP, and the machine swipes.
#include "engine/money.hpp"
#include "engine/slot_game.hpp"

namespace zestrel::engine {

void SlotGame::pullSingleReel(const std::string&) {
  playReelStop();
}

bool SlotGame::reelsTurning() const {
  return reels[4] && reels[4]->running();
}

void SlotGame::stopReels() {
  for (auto& r : reels)
    if (r->running()) r->pullReel();
  endSpin();
}

void SlotGame::onSwipe(const platform::SwipeEvent& e) {
  if (e.offsetY == -1) {
    checkMax();
    betInPlay = maxBet - 1;
    linesInPlay = maxLines - 1;
    addBet();
    addLine();
  } else if (e.offsetY == 1) {
    spinReels();
  } else if (e.offsetX == -1) {
    createCreditValueArray();
    std::size_t i = creditValues.size();  // not found: treated as the first
    for (std::size_t k = 0; k < creditValues.size(); ++k)
      if (toCents(creditValues[k]) == toCents(creditValue)) i = k;
    if (i == creditValues.size()) i = 0;
    const std::size_t n = creditValues.size();
    if (i == 1) {
      creditValue = creditValues[0];
      playCoinDrop();
      writeCreditLabel();
      pushCashCredits();
      saveGame();
    } else {
      creditValue = i == 0 ? creditValues[n - 2] : creditValues[i - 2];
      toggleCredits();
    }
  } else if (e.offsetX == 1) {
    toggleCredits();
  }
}

void SlotGame::onSwipeToStop(const platform::SwipeEvent& e) {
  if (totalFreeSpins == 0 && e.offsetY == 1 && reelsTurning()) stopReels();
}

}  // namespace zestrel::engine
