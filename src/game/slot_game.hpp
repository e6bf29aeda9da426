#pragma once
// SlotGame, the composition root: it owns the model of play, the machine's view and the
// presenters, wires them to each other through the machine's flow, and runs the start-up sequence
// (which resumes a game that was under way when the app ended). The rules live in the model;
// the presenters show it; this class only connects them.
//
// Creating the game is the app's first frame: the ads start, the screens are built, and the
// opening sequence plays; at its end the start-up routine runs and the machine waits for its first
// press.
#include <array>
#include <memory>

#include "machine/machine_view.hpp"
#include "machine/play.hpp"
#include "platform/platform.hpp"
#include "rules/odds.hpp"
#include "state/game_state.hpp"
#include "state/play_model.hpp"

namespace zestrel::fx {
class GlobalFunctions;
class GlobalFunctions_Animation;
class GlobalFunctions_Particles;
class Sounds;
class Notices;
class Celebration;
}  // namespace zestrel::fx
namespace zestrel::engine {
class Bets;
class SpinCycle;
class FreeSpinSeries;
class ReelControl;
class Autoplay;
}  // namespace zestrel::engine
namespace zestrel::progress {
class SavedGame;
class Shop;
class DailyReward;
}  // namespace zestrel::progress
namespace zestrel::screens {
class Audio;
class Advertising;
class Links;
class WindowHost;
class MenuWindow;
class AchievementsWindow;
class OptionsWindow;
class HelpWindow;
class StatisticsWindow;
class ShopWindow;
class MoreAppsWindow;
class HistoryWindow;
class PaysWindow;
class RewardWindow;
class Opening;
}  // namespace zestrel::screens
namespace zestrel::bonus {
class BonusDispatch;
}

namespace zestrel::game {

class SlotGame {
 public:
  explicit SlotGame(platform::Platform& platform);
  ~SlotGame();
  SlotGame(const SlotGame&) = delete;
  SlotGame& operator=(const SlotGame&) = delete;

  /// True once the start-up routine has run (the machine waits for its first press).
  bool started() const { return started_; }
  /// Saves and flushes: the app is closing.
  void shutdown();

  // The start-up sequence and the machine controls.
  void startUp();
  void initialize();
  void addMainListeners();
  void removeMainListeners();
  /// Whether SPIN takes a press now (its "spinReels" listener is on the button), known by the
  /// listener's handle.
  bool spinTakesPress() const {
    return view_.controls.spinBtn->hasPressListener(mainListeners_[0]);
  }
  void onSwipe(const platform::SwipeEvent& e);
  /// A press on SPIN (or STOP): stops autoplay when it runs, else spins.
  void pressSpin();
  /// QUICK (or the Q key): quick spin on or off, kept in the settings.
  void toggleQuickSpin();
  /// The player's comforts take effect (volumes) and go to the settings file.
  void applyPreferences();
  /// Reads the saved game and shows cash, credits and the credit value.
  void loadGame();
  void saveGame();
  /// The daily reward at start-up: may open the reward window over the machine.
  void checkDate();
  /// After a start from storage: whatever was under way when the app ended goes on.
  void resumePlay();
  /// EXIT: saves, writes the store to storage and asks the platform to end the app.
  void exitApp();

  platform::Platform& pf;
  const state::GameState& state() const { return model_.state(); }
  /// The model of play; its commands as the presenters send them (each saved).
  state::PlayModel& model() { return model_; }
  machine::Play& play() { return *play_; }
  const machine::MachineView& view() const { return view_; }

  // The components, for the script runner, the simulator and tests.
  engine::Bets& bets() { return *bets_; }
  engine::SpinCycle& spinCycle() { return *spinCycle_; }
  engine::FreeSpinSeries& freeSpins() { return *freeSpins_; }
  engine::ReelControl& reels() { return *reels_; }
  engine::Autoplay& autoplay() { return *autoplay_; }
  fx::Celebration& celebration() { return *celebration_; }
  fx::Sounds& sounds() { return *sounds_; }
  fx::Notices& notices() { return *notices_; }
  fx::GlobalFunctions& global() { return *global_; }
  fx::GlobalFunctions_Animation& tween() { return *tween_; }
  fx::GlobalFunctions_Particles& particles() { return *particles_; }
  progress::SavedGame& savedGame() { return *savedGame_; }
  progress::Shop& shop() { return *shop_; }
  progress::DailyReward& dailyReward() { return *daily_; }
  screens::Audio& audio() { return *audio_; }
  screens::Advertising& ads() { return *ads_; }
  screens::Links& links() { return *links_; }
  screens::WindowHost& windows() { return *windows_; }

  /// The windows, each one class.
  struct WindowSet {
    std::unique_ptr<screens::MenuWindow> menu;
    std::unique_ptr<screens::AchievementsWindow> achievements;
    std::unique_ptr<screens::OptionsWindow> options;
    std::unique_ptr<screens::HelpWindow> help;
    std::unique_ptr<screens::StatisticsWindow> statistics;
    std::unique_ptr<screens::ShopWindow> shop;
    std::unique_ptr<screens::MoreAppsWindow> moreApps;
    std::unique_ptr<screens::HistoryWindow> history;
    std::unique_ptr<screens::PaysWindow> paytable;
    std::unique_ptr<screens::RewardWindow> rewards;
  };
  const WindowSet& windowSet() const { return windowSet_; }
  bonus::BonusDispatch& bonus() { return *bonus_; }
  /// The odds of the machine as the pays table's odds page shows them: the shop's levels, the bet
  /// and the lines in play (worked out once per machine).
  rules::MachineOdds machineOdds();
  rules::OddsCache& oddsCache() { return odds_; }

 private:
  class Flow;
  void buildWindows();
  platform::Settings& settings() {
    return pf.settings != nullptr ? *pf.settings : sessionSettings_;
  }

  state::PlayModel model_;
  rules::OddsCache odds_;
  platform::MemorySettings sessionSettings_;  ///< When the platform keeps no settings.
  machine::MachineView view_;
  std::unique_ptr<Flow> flow_;
  std::unique_ptr<screens::Advertising> ads_;
  std::unique_ptr<fx::GlobalFunctions> global_;
  std::unique_ptr<fx::GlobalFunctions_Animation> tween_;
  std::unique_ptr<fx::GlobalFunctions_Particles> particles_;
  std::unique_ptr<fx::Sounds> sounds_;
  std::unique_ptr<fx::Notices> notices_;
  std::unique_ptr<fx::Celebration> celebration_;
  std::unique_ptr<progress::SavedGame> savedGame_;
  std::unique_ptr<machine::Play> play_;
  std::unique_ptr<progress::Shop> shop_;
  std::unique_ptr<progress::DailyReward> daily_;
  std::unique_ptr<engine::Bets> bets_;
  std::unique_ptr<engine::ReelControl> reels_;
  std::unique_ptr<engine::SpinCycle> spinCycle_;
  std::unique_ptr<engine::FreeSpinSeries> freeSpins_;
  std::unique_ptr<engine::Autoplay> autoplay_;
  std::unique_ptr<bonus::BonusDispatch> bonus_;
  std::unique_ptr<screens::Audio> audio_;
  std::unique_ptr<screens::Links> links_;
  std::unique_ptr<screens::WindowHost> windows_;
  std::unique_ptr<screens::Opening> opening_;
  WindowSet windowSet_;
  /// The machine's controls while it takes input: SPIN, AUTO, QUICK, MENU, BET, LINES, the
  /// credit button, PAYS; and the swipes (the machine's, or the stop swipe while it plays).
  std::array<platform::ListenerId, 8> mainListeners_{};
  platform::ListenerId swipeListener_ = 0, stopSwipeListener_ = 0;
  bool started_ = false;
  bool shutDown_ = false;
};

}  // namespace zestrel::game
