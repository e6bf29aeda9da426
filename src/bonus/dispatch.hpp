#pragma once
// The machine's side of every bonus: the trigger and its dramatic 3000 ms pause, the game drawn
// (each of the four with chance 1/4) and started with its multiplier and start total, paying its
// total with the "YOU WON" notice, and handing control back to the achievement notice, the free
// spins or the idle machine. It owns the game now playing (bonusGame) and the one die roller.
#include <memory>

#include "bonus/bonus_game.hpp"
#include "bonus/rolling_dice.hpp"
#include "fx/animation.hpp"
#include "fx/global_functions.hpp"
#include "fx/notices.hpp"
#include "fx/particles.hpp"
#include "fx/sounds.hpp"
#include "machine/machine_flow.hpp"
#include "machine/machine_view.hpp"
#include "platform/platform.hpp"
#include "rules/bonus_prizes.hpp"
#include "state/game_state.hpp"

namespace zestrel::bonus {

class BonusDispatch {
 public:
  struct Parts {
    state::Bank& bank;
    state::Spin& spin;
    const state::FreeSpins& freeSpins;
    state::Statistics& stats;
    const state::Preferences& prefs;  ///< reduced motion, for the die
  };
  /// The helpers the games are handed in their records.
  struct Helpers {
    fx::GlobalFunctions& global;
    fx::GlobalFunctions_Animation& tween;
    fx::GlobalFunctions_Particles& particles;
    fx::Sounds& sounds;
    fx::Notices& notices;
  };
  BonusDispatch(platform::Platform& pf, Parts parts, const machine::MachineView& view,
                Helpers helpers, machine::MachineFlow& flow);
  ~BonusDispatch();

  /// Switches the machine off, counts the bonus, plays the dramatic sound, starts the 3000 ms
  /// pause.
  void triggerBonus();
  /// The pause's first tick: the win display pauses and one of the four games starts.
  void showBonus();

  /// Each: the bonus music from its start, the multiplier clamped (and kept), the start total,
  /// the record, the game constructed into bonusGame; the dice games bind the roller.
  void initiateBonus_ChooseTillCollect();
  void initiateBonus_WheelSpin();
  void initiateBonus_LetItRide();
  void initiateBonus_GameBoard();
  /// The games' end callbacks: each pays bonusGame's winTotal.
  void chooseTillCollect_endBonus();
  void spinWheel_endBonus();
  void letItRide_endBonus();
  void gameBoard_endBonus();

  /// Makes the game of that kind with its record and plays it from the given multiplier and start
  /// total, calling `end` once when it has ended (the initiators pass their end callbacks; a
  /// benchmark or a simulator may play games on their own).
  void startGame(rules::BonusKind kind, const rules::BonusStart& start, Callback end);

  /// Pays a finished bonus game's total (credits) and shows the result notice.
  void endBonusNotifier(rules::Credits total);
  void removeBonusNotifier();

  /// Games started and end callbacks received since the game began (each game calls back once).
  std::uint64_t gamesStarted() const { return gamesStarted_; }
  std::uint64_t gamesEnded() const { return gamesEnded_; }

  /// The game now playing, or the last one played (null before the first bonus).
  BonusGame* bonusGame() const { return bonusGame_.get(); }
  RollingDice& roller() { return roller_; }

 private:
  /// The bonus music from its start; the clamp and start total of a game (the clamped multiplier
  /// stays in the spin).
  rules::BonusStart startOf(rules::BonusKind kind);
  void playChooseTillCollect(const rules::BonusStart& start, Callback end);
  void playWheelSpin(const rules::BonusStart& start, Callback end);
  void playLetItRide(const rules::BonusStart& start, Callback end);
  void playGameBoard(const rules::BonusStart& start, Callback end);
  /// The callbacks every game's record holds: the amount format, the pulse and the end.
  template <class Callbacks>
  void commonCallbacks(Callbacks& calls, Callback end);
  /// Binds the die roller to the die on a dice game's screen, with the game's result callback
  /// (and the tip it shows while the die waits).
  void bindDie(platform::Element& screen, std::function<void(int)> result,
               platform::Element* tip = nullptr);
  /// Pays the game now playing, once.
  void endBonus();
  /// The game that goes: its die is unbound and it is destroyed before the next is made (they
  /// share the screen's elements and listener keys).
  void dropGame();

  platform::Platform& pf_;
  Parts s_;
  const machine::MachineView& view_;
  Helpers h_;
  machine::MachineFlow& flow_;
  std::unique_ptr<platform::Timer> bonusDelay_;
  RollingDice roller_;
  std::unique_ptr<BonusGame> bonusGame_;
  bool paid_ = false;  ///< bonusGame has been paid
  std::uint64_t gamesStarted_ = 0, gamesEnded_ = 0;
};

}  // namespace zestrel::bonus
