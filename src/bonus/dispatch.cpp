#include "bonus/dispatch.hpp"

namespace zestrel::bonus {

BonusDispatch::BonusDispatch(platform::Scheduler& scheduler, Parts parts,
                             const machine::MachineView& view, fx::GlobalFunctions& global,
                             fx::Sounds& sounds, fx::Notices& notices, machine::MachineFlow& flow)
    : s_(parts),
      view_(view),
      global_(global),
      sounds_(sounds),
      notices_(notices),
      flow_(flow),
      bonusDelay_(std::make_unique<platform::Timer>(scheduler, 3000)) {}

void BonusDispatch::triggerBonus() {
  flow_.releaseInput();
  s_.stats.bonusesPlayed += 1;
  sounds_.playDramaticBonus();
  bonusDelay_->reset();
  bonusDelay_->addListener("showBonus", [this] { showBonus(); });
  bonusDelay_->start();
}

void BonusDispatch::showBonus() {
  flow_.pauseWinDisplay(true);
  bonusDelay_->stop();
  bonusDelay_->reset();
  bonusDelay_->removeListener("showBonus");
  // Until the bonus games are in, a bonus ends at once with nothing won.
  if (s_.spin.bonusMultiplier > 5) s_.spin.bonusMultiplier = 5;
  if (s_.spin.bonusMultiplier == 0) s_.spin.bonusMultiplier = 1;
  endBonusNotifier(0);
}

void BonusDispatch::endBonusNotifier(rules::Credits total) {
  sounds_.stopMusic02();
  sounds_.playApplause();
  s_.bank.cash = rules::addCapped(s_.bank.cash, rules::worth(total, s_.bank.creditValue));
  flow_.pushCashCredits();
  if (s_.stats.bestBonusWin < total) s_.stats.bestBonusWin = total;
  flow_.addBonusToWin(total);
  s_.stats.totalWon = rules::addCapped(s_.stats.totalWon, rules::worth(total, s_.bank.creditValue));
  notices_.showResultNotice(2, "YOU WON " + global_.addCommas(static_cast<double>(total)) + "!",
                            "removeBonusNotifier", [this] { removeBonusNotifier(); });
  flow_.checkProgression();
  flow_.flush();
}

void BonusDispatch::removeBonusNotifier() {
  flow_.tallyGames(true);
  sounds_.playBtn();
  flow_.pauseWinDisplay(false);
  notices_.closeResultNotice("removeBonusNotifier");
  if (s_.spin.trophyTrigger && s_.freeSpins.total == 0)
    flow_.showAchievement();
  else if (s_.freeSpins.total > 0)
    flow_.activateFreeSpins(false);
  else
    flow_.takeInput();
}

}  // namespace zestrel::bonus
