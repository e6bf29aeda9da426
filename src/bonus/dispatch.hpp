#pragma once
// The machine's side of every bonus as the player sees it: the trigger and its dramatic 3000 ms
// pause, the game the model draws (each of the four with chance 1/4) opened on its screen, its
// total paid with the "YOU WON" notice, and control handed back to the achievement notice, the
// free spins or the idle machine. It owns the screen of the game now playing (bonusGame) and the
// one die roller.
//
// A bonus screen takes no press in its first kGuardMs: a guard over it takes them. A player who
// kept tapping SPIN through the pause meant the machine, not the game that has just opened (and
// nothing that plays or ends a game lies under SPIN on any bonus screen either).
#include <memory>

#include "bonus/bonus_game.hpp"
#include "bonus/rolling_dice.hpp"
#include "fx/animation.hpp"
#include "fx/celebration.hpp"
#include "fx/global_functions.hpp"
#include "fx/notices.hpp"
#include "fx/particles.hpp"
#include "fx/sounds.hpp"
#include "machine/machine_flow.hpp"
#include "machine/machine_view.hpp"
#include "machine/play.hpp"
#include "platform/platform.hpp"
#include "rules/bonus_prizes.hpp"
#include "state/game_state.hpp"

namespace zestrel::bonus {

class BonusDispatch {
 public:
  static constexpr platform::TimeMs kGuardMs = 600;
  /// The helpers the games are handed in their records.
  struct Helpers {
    fx::GlobalFunctions& global;
    fx::GlobalFunctions_Animation& tween;
    fx::GlobalFunctions_Particles& particles;
    fx::Sounds& sounds;
    fx::Notices& notices;
    fx::Celebration& celebration;
  };
  BonusDispatch(platform::Platform& pf, machine::Play& play, const machine::MachineView& view,
                Helpers helpers, machine::MachineFlow& flow);
  ~BonusDispatch();

  /// The model has begun a bonus: the machine is switched off, the dramatic sound plays and the
  /// 3000 ms pause starts.
  void triggerBonus();
  /// The pause's first tick: the win display pauses and the model draws the game, which opens.
  void showBonus();
  /// After a start from storage: the bonus that was under way goes on where it stood (its pause,
  /// its screen, its paid notice).
  void resume();

  /// Each: the bonus music from its start and the game's screen opened over the model's game.
  void initiateBonus_ChooseTillCollect();
  void initiateBonus_WheelSpin();
  void initiateBonus_LetItRide();
  void initiateBonus_GameBoard();
  /// The games' end callbacks: each has the model pay the game's total.
  void chooseTillCollect_endBonus();
  void spinWheel_endBonus();
  void letItRide_endBonus();
  void gameBoard_endBonus();

  /// Opens the screen of the model's game in play, calling `end` once when it has ended (the
  /// initiators pass their end callbacks; a benchmark may play games on their own).
  void openGame(Callback end);

  /// Shows the paid total (credits) with the result notice, celebrated over it when it reaches a
  /// big-win tier of the total bet.
  void endBonusNotifier(rules::Credits total);
  void removeBonusNotifier();

  /// Games started and end callbacks received since the game began (each game calls back once).
  std::uint64_t gamesStarted() const { return gamesStarted_; }
  std::uint64_t gamesEnded() const { return gamesEnded_; }

  /// The game now playing, or the last one played (null before the first bonus).
  BonusGame* bonusGame() const { return bonusGame_.get(); }
  RollingDice& roller() { return roller_; }

 private:
  void playChooseTillCollect(Callback end);
  void playWheelSpin(Callback end);
  void playLetItRide(Callback end);
  void playGameBoard(Callback end);
  /// The callbacks every game's record holds: the amount format, the pulse and the end.
  template <class Callbacks>
  void commonCallbacks(Callbacks& calls, Callback end);
  /// Binds the die roller to the die on a dice game's screen, with the game's result callback
  /// (and the tip it shows while the die waits).
  void bindDie(platform::Element& screen, std::function<void(int)> result,
               platform::Element* tip = nullptr);
  /// Has the model pay the game now playing, once.
  void endBonus();
  /// The game that goes: its die is unbound and it is destroyed before the next is made (they
  /// share the screen's elements and listener keys).
  void dropGame();
  /// The screen of the model's game in play.
  const ElementPtr& screenOfGame() const;
  /// The guard over a screen just opened, for kGuardMs; lowered early when the game goes.
  void raiseGuard(platform::Element& screen);
  void lowerGuard();

  platform::Platform& pf_;
  machine::Play& play_;
  const machine::MachineView& view_;
  Helpers h_;
  machine::MachineFlow& flow_;
  std::unique_ptr<platform::Timer> bonusDelay_;
  RollingDice roller_;
  std::unique_ptr<BonusGame> bonusGame_;
  bool paid_ = false;           ///< bonusGame has been paid
  platform::ElementPtr guard_;  ///< on the screen it guards (each screen has one, "guard")
  /// The numbered parts of a screen (its crates, the wheel's segments, the ladder's rungs, the
  /// board's spaces), found by name at the first game and kept: the screens stay for the game's
  /// life.
  template <std::size_t N>
  struct Parts {
    const platform::Element* parent = nullptr;  ///< what they were found under
    std::array<platform::ElementPtr, N> parts;
  };
  template <std::size_t N>
  const std::array<platform::ElementPtr, N>& numbered(Parts<N>& kept,
                                                      const platform::Element& parent,
                                                      const std::string& prefix,
                                                      bool twoDigits = true);
  Parts<rules::kPickItems> items_;
  Parts<rules::kWheelSegments> segments_;
  Parts<rules::kRungs> rungs_;
  Parts<rules::kBoardSpaces> spaces_;
  platform::EventId guardEvent_ = 0;
  std::uint64_t gamesStarted_ = 0, gamesEnded_ = 0;
};

}  // namespace zestrel::bonus
