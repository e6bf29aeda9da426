#pragma once
// SlotGame: the controller. It holds the whole state of the game (money and bets, the reels and the
// outcome of the current spin, paylines and wins, free spins, the pending bonus, shop features,
// statistics and trophies, the daily reward, audio, the screens and the ad counter) for the life of
// the app. Its operations are spread over files of one concern each (bets.cpp, outcome.cpp,
// paylines.cpp, spin_cycle.cpp, free_spins.cpp, reel_control.cpp, and the progress/, screens/ and
// fx/ folders); they call each other by name.
//
// Units: cash and every *Win / total* statistic in dollars unless the comment says credits; bets
// and wins in credits; timers in ms; animations in seconds.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/reels.hpp"
#include "fx/animation.hpp"
#include "fx/global_functions.hpp"
#include "fx/particles.hpp"
#include "platform/platform.hpp"
#include "progress/tables.hpp"
#include "screens/advertising.hpp"
#include "screens/app_links.hpp"

namespace zestrel::engine {

using platform::ArrayPtr;
using platform::ElementPtr;

/// Winner box colours: its own messages; win entries; the word "Reverse".
inline constexpr platform::Rgb kWinnerTextColor = 0xFFFFFF;
inline constexpr platform::Rgb kEntryColor = 0xFFFF66;
inline constexpr platform::Rgb kReverseColor = 0x00FF00;

/// A win message and the index (0 to 14) of the payline that won; or, at the front of
/// displayWinArray, the paid text (line -1).
struct WinEntry {
  std::string text;
  int line = -1;
};

/// Kinds of spin for activateSpin.
enum class SpinKind { Paid, Respin, Free };

class SlotGame {
 public:
  /// Creating the controller is the app's first frame: the ad service and the banner start, the
  /// opening sequence plays, and at its end the start-up routine runs.
  explicit SlotGame(platform::Platform& platform);
  ~SlotGame();
  SlotGame(const SlotGame&) = delete;
  SlotGame& operator=(const SlotGame&) = delete;

  /// True once the start-up routine has run (the machine waits for its first press).
  bool started() const { return started_; }
  /// Saves and flushes: the app is closing.
  void shutdown();

  platform::Platform& pf;

  // ---- start-up (slot_game.cpp) ----
  void startUp();
  void initialize();
  void addMainListeners();
  void removeMainListeners();

  // ---- bets, lines and credit value (bets.cpp) ----
  void createCreditValueArray();
  void toggleCredits();
  void checkMax();
  void addBet();
  void addLine();
  void pushTotalBet();
  void pushCashCredits();
  /// "$1", "$20", "1¢", "25¢".
  static std::string creditLabel(double creditValue);
  void writeCreditLabel();
  /// Credits that the cash buys at the credit value, counted in whole cents so that an exact
  /// multiple counts in full.
  double credits() const;

  // ---- spin outcome (outcome.cpp) ----
  void spinReels();
  void buildSymbols();
  bool freeSpinsInPlay() const { return totalFreeSpins > 0 || lastFreeSpin; }

  // ---- paylines (paylines.cpp) ----
  void buildReadings();
  void checkLines();
  void pushWin(int line, int row, int column, int reading = 0);

  // ---- spin cycle (spin_cycle.cpp) ----
  void activateSpin(SpinKind kind);
  void endSpin();
  void triggerRespin();
  void displayWin();
  void pauseDisplayWin(bool pause = true);

  // ---- free spins (free_spins.cpp) ----
  void activateFreeSpins(bool summary);
  void startFreeSpins();
  void nextSpin();
  void endFreeSpins();

  // ---- reels and gestures (reel_control.cpp) ----
  void pullSingleReel(const std::string& reelName);
  void stopReels();
  void onSwipe(const platform::SwipeEvent& e);
  void onSwipeToStop(const platform::SwipeEvent& e);
  bool reelsTurning() const;

  // ---- bonus (bonus/dispatch.cpp) ----
  void triggerBonus();
  void showBonus();
  /// Pays a finished bonus game's total (credits) and shows the result notice.
  void endBonusNotifier(double total);
  void removeBonusNotifier();

  // ---- statistics and trophies (progress/statistics.cpp) ----
  void checkGameData();
  void checkProgression();

  // ---- saved game (progress/saved_game.cpp) ----
  void loadGame();
  void saveGame();

  // ---- windows (screens/windows.cpp) ----
  void gotoMenu();
  void goTo(const std::string& target);  // `goto` is a C++ keyword

  // ---- music and sound (screens/audio.cpp) ----
  void createSounds();
  void playMusic01(bool resume = true);
  void stopMusic01();
  void onMusic01End();
  void playMusic02(bool resume = true);
  void stopMusic02();
  void onMusic02End();
  void playReelStop();
  void playAchievement();
  void playApplause();
  void playAww();
  void playCoinIn();
  void playCoinDrop();
  void playWin();
  void playDramaticBonus();
  void playThump();
  void playZing();
  void playRespin();
  void playDiceRoll();
  void playBtn();
  void playEraser();
  void playRegister();
  void playPoof();
  void playLine();
  void playWheelSnds();
  void deactivate();
  void activate();

  // ---- advertising (screens/advertising.cpp) ----
  void tallyGames(bool force = false);

  // ---- notices (fx/notifiers.cpp) ----
  /// Gives the three notice clips their frame actions and their in and out motion.
  void wireNotifiers();
  /// Writes the text into both text boxes of the feature notice and plays it from frame 2.
  void showFeatureNotice(const std::string& text);
  /// Result notice: look 1 (free spins) or 2 (result), text, and the button action.
  void showResultNotice(int look, const std::string& text, const std::string& actionKey,
                        std::function<void()> action);
  /// Detaches the action from the button and puts the notice back to frame 1.
  void closeResultNotice(const std::string& actionKey);

  // =================== state ===================
  // Money and bets
  double cash = 50;
  double defaultCash = 50;
  double creditValue = 0.01;
  std::vector<double> creditValues;
  double betInPlay = 0;
  double linesInPlay = 0;
  double maxBet = 25;
  double maxLines = 15;

  // Reels and outcome
  std::array<std::unique_ptr<Reels>, 5> reels;                              ///< reel01 .. reel05
  Reels& reel(int k) const { return *reels[static_cast<std::size_t>(k)]; }  ///< k = 0..4
  std::vector<std::vector<int>> symbols;        ///< strips of the current spin
  std::vector<std::vector<int>> randomSymbols;  ///< per reel: top, middle, bottom
  int wildReel = -1;
  bool wildReelDrawn = false;                  ///< wildReel is unset until the first spin
  std::unique_ptr<platform::Timer> reelTimer;  ///< end-of-spin timer

  // Lines and wins
  std::vector<ElementPtr> lines;                 ///< line01..line15
  std::vector<std::vector<double>> multipliers;  ///< pay table, 12 rows x 4 columns
  const bool reverseLineCheck = true;
  const bool wildMultiplierActive = true;
  double wildValue = 2;
  std::vector<std::vector<int>> lineBoxes;                 ///< 15 x 5 codes
  std::array<std::vector<std::vector<int>>, 2> tempLines;  ///< [reading][line] 5 codes
  std::array<std::vector<int>, 2> wildArr;                 ///< [reading][line] wilds used
  std::array<std::vector<bool>, 2> lineWins;               ///< [reading][line] has paid
  double win = 0;                                          ///< credits
  std::vector<WinEntry> displayWinArray;
  std::unique_ptr<platform::Timer> displayWinDelay;
  std::size_t displayWinPosition = 0;
  platform::Rgb myFormatColor = kReverseColor;  ///< colour of the word "Reverse"

  // Free spins
  double totalFreeSpins = 0;
  bool freeSpinTrigger = false;
  bool lastFreeSpin = false;
  double winHold = 0;  ///< credits
  std::unique_ptr<platform::Timer> freeSpinDelay;

  // Pending bonus
  bool bonusTrigger = false;
  double bonusMultiplier = 0;
  std::unique_ptr<platform::Timer> bonusDelay;

  // Shop features (saved)
  bool unlock25 = false, unlock50 = false, unlock100 = false, unlock200 = false, unlock300 = false,
       unlock500 = false, unlock1000 = false;
  std::array<bool, 7> unlockMax{};  ///< unlockMax1 .. unlockMax7
  ArrayPtr symbolsBonus, wildBonus, randomBonus, respinBonus;
  double freeSpinBonus = 0;
  ArrayPtr shopItems;
  std::vector<double> shopCosts;

  // Statistics and trophies (saved)
  double wins = 0, losses = 0, totalWon = 0, totalLost = 0;
  ArrayPtr streak;
  double winStreak = 0, lossStreak = 0, bonusesPlayed = 0, freeSpinsWon = 0;
  std::array<double, 12> bestWin{};  ///< best1Win .. best2000Win, dollars
  double bestFreeSpinWin = 0, bestBonusWin = 0, bestOverallWin = 0;  ///< credits
  ArrayPtr trophyArray;
  std::vector<progress::TrophyRow> trophyDataArray;
  bool trophyTrigger = false;

  // Daily reward
  platform::Date savedDate;
  platform::Date currentDate;
  double consecutive = 0;
  std::vector<ElementPtr> days;
  std::vector<double> cashRewards;

  // Audio
  bool music = true;
  bool musicState = true;
  bool music01Active = false, music02Active = false;
  platform::PlaybackPtr music01Channel, music02Channel;
  double resumePosition01 = 0, resumePosition02 = 0;
  /// The app is out of the foreground (music is silenced; musicState holds the player's switch).
  bool appInactive = false;

  // Screens
  ElementPtr root;  ///< the outermost clip (opening sequence)
  ElementPtr machine;
  ElementPtr spinBtn, spinBox, betBtn, betBox, linesBtn, linesBox, creditBtn, paysBtn, menuBtn;
  ElementPtr cashBox, creditsBox, totalBetBox, paidBox, winnerBox, freeSpinBtn;
  ElementPtr menu, paytable, help, options, achievements, statistics, shop, moreApps, rewards;
  ElementPtr chooseTillCollect, gameBoard, letItRide, spinWheel;
  ElementPtr featureNotifier, bonusNotifier, achievementNotifier;
  int p = 1, pt = 1;
  std::vector<ElementPtr> btns;
  std::vector<ElementPtr> appBtns;

  // Helpers and services
  std::unique_ptr<fx::GlobalFunctions> global;
  std::unique_ptr<fx::GlobalFunctions_Animation> tween;
  std::unique_ptr<fx::GlobalFunctions_Particles> particles;
  std::unique_ptr<screens::GooglePlay_AppLinks> links;
  std::unique_ptr<platform::Store> so;
  std::unique_ptr<screens::Android_AdMob> adMob;
  std::array<double, 2> adCounter{0, 100};
  double w = 500, h = 300;

  /// Draws from the game stream (outcomes, chances, prizes, timings).
  double u() { return pf.random.game().next(); }
  /// Draws from the cosmetic stream (what only looks or sounds different).
  double cosmetic() { return pf.random.cosmetic().next(); }

 private:
  bool started_ = false;
  bool shutDown_ = false;
};

}  // namespace zestrel::engine
