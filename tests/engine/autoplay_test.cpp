// Autoplay: its panel and choices, the spins it plays (each one a SPIN press would play, and only
// when one could be made), the rules that stop it one by one, the player taking over, and the game
// it plays being the game the presses play.
#include <gtest/gtest.h>

#include "engine/autoplay.hpp"
#include "engine/bets.hpp"
#include "game_fixture.hpp"
#include "screens/advertising.hpp"
#include "screens/window_host.hpp"

namespace zestrel::testing {
namespace {

using Stop = engine::Autoplay::Stop;

// Pays 3 credits per credit bet on line 1 only (three 3s).
const Grid kThreeOnLine1 = {{{1, 3, 2}, {4, 3, 6}, {1, 3, 2}, {4, 5, 6}, {1, 2, 3}}};
// Pays 15 per credit on line 1 (three 9s) and nothing else.
const Grid kFifteenOnLine1 = {{{1, 9, 2}, {4, 9, 6}, {1, 9, 2}, {4, 5, 6}, {1, 2, 3}}};
// Three free-spin symbols on line 1.
const Grid kFreeSpinLine = {{{1, 11, 3}, {4, 1, 6}, {1, 11, 3}, {4, 2, 6}, {1, 11, 3}}};
// Three bonus symbols on line 1.
const Grid kBonusLine = {{{1, 12, 3}, {4, 12, 6}, {1, 12, 3}, {4, 2, 6}, {1, 2, 3}}};

class Autoplay : public GameTest {
 protected:
  void SetUp() override {
    achieveAllTrophies();
    setBetLines(1, 1);
  }
  engine::Autoplay& ap() { return g().autoplay(); }
  /// AUTO, the choices by their names under the panel, START.
  void startAutoplay(const std::vector<std::string>& choices = {}) {
    press("autoBtn");
    ASSERT_TRUE(el("autoBtn.panel").visibleOnStage());
    for (const auto& c : choices) press("autoBtn.panel." + c);
    press("autoBtn.panel.startBtn");
  }
  /// Queues the next paid spin: no random bonus, the grid, stops at once.
  void nextSpin(const Grid& grid) {
    push({0.999});
    forceOutcome(grid);
  }
  /// Runs the clock until autoplay has started `n` more spins (or stopped), at most `ms`.
  void runSpins(std::uint64_t n, platform::TimeMs ms = 60000) {
    const auto target = g().spinCycle().spinsStarted() + n;
    for (platform::TimeMs t = 0;
         t < ms && ap().running() && g().spinCycle().spinsStarted() < target; t += 50)
      wait(50);
  }
};

TEST_F(Autoplay, PlaysItsSpinsCountingThemDownOnTheSpinButton) {
  startAutoplay({"spins10"});
  ASSERT_TRUE(ap().running());
  EXPECT_FALSE(el("autoBtn.panel").visibleOnStage());
  EXPECT_EQ(el("autoBtn").currentFrame(), 2);
  EXPECT_EQ(text("autoLeftBox"), "9 LEFT");  // the first spin has started
  EXPECT_EQ(text("spinBox"), "STOP");
  EXPECT_TRUE(reelsTurning());
  const auto before = g().spinCycle().spinsStarted();
  for (int i = 0; i < 120 && ap().running(); ++i) wait(1000);
  EXPECT_FALSE(ap().running());
  EXPECT_EQ(ap().lastStop(), Stop::Done);
  EXPECT_EQ(g().spinCycle().spinsStarted(), before + 9);
  EXPECT_EQ(st().stats.totalLost, 10_cents);  // ten paid spins at one credit
  EXPECT_EQ(text("autoLeftBox"), "");
  EXPECT_EQ(text("spinBox"), "SPIN");
  EXPECT_EQ(el("autoBtn").currentFrame(), 1);
  EXPECT_TRUE(idle());
}

TEST_F(Autoplay, ThePanelKeepsItsChoicesAndClosesWithoutStarting) {
  press("autoBtn");
  press("autoBtn.panel.spins100");
  press("autoBtn.panel.win50");
  press("autoBtn.panel.feature");
  for (int i = 0; i < 3; ++i) press("autoBtn.panel.cashUp");
  press("autoBtn.panel.cashDown");
  EXPECT_EQ(el("autoBtn.panel.spins100").currentFrame(), 2);
  EXPECT_EQ(el("autoBtn.panel.spins25").currentFrame(), 1);
  EXPECT_EQ(text("autoBtn.panel.feature"), "OFF");
  EXPECT_EQ(text("autoBtn.panel.cashBox"), "$5");
  press("autoBtn.panel.closeBtn");
  EXPECT_FALSE(el("autoBtn.panel").visibleOnStage());
  EXPECT_FALSE(ap().running());
  // A tap beside the panel (on the veil) closes it too; the choices stay for next time.
  press("autoBtn");
  EXPECT_EQ(text("autoBtn.panel.cashBox"), "$5");
  hp().router().tap(221, 520);  // below the panel, over LINES
  EXPECT_FALSE(el("autoBtn.panel").visibleOnStage());
  EXPECT_TRUE(idle());
  EXPECT_EQ(st().bank.lines, 1);  // the tap went to the veil, not to what lies under it
  const auto& r = ap().rules();
  EXPECT_EQ(r.spins, 100);
  EXPECT_EQ(r.winTimes, 50);
  EXPECT_FALSE(r.stopOnFeature);
  EXPECT_EQ(r.cashLimit(), 5_dollars);
}

TEST_F(Autoplay, WithoutABetItDoesNotStart) {
  st().bank.bet = 0;
  startAutoplay();
  EXPECT_FALSE(ap().running());
  EXPECT_EQ(ap().lastStop(), Stop::NoBet);
  EXPECT_EQ(text("winnerBox"), "Please tap the BET button to add a bet.");
}

// The stop rules, one by one: the spin that meets a rule is the last one.
struct RuleCase {
  const char* name;
  std::vector<std::string> choices;
  Grid stoppingGrid;
  Stop why;
};

TEST_F(Autoplay, EachStopRuleEndsItAfterTheSpinThatMeetsIt) {
  const RuleCase cases[] = {
      {"a win of 10x", {"win10"}, kFifteenOnLine1, Stop::Win},
      {"a free-spin series", {}, kFreeSpinLine, Stop::FreeSpins},
      {"a bonus game", {"feature"}, kBonusLine, Stop::Bonus},  // whatever the feature rule
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restartIdle();
    achieveAllTrophies();
    setBetLines(1, 1);
    nextSpin(losingGrid());
    startAutoplay(c.choices);
    nextSpin(kThreeOnLine1);  // a win of 3x stops nothing
    runSpins(1);
    nextSpin(c.stoppingGrid);
    runSpins(1);
    ASSERT_TRUE(ap().running());
    const auto started = g().spinCycle().spinsStarted();
    wait(5500);
    EXPECT_FALSE(ap().running());
    EXPECT_EQ(ap().lastStop(), c.why);
    wait(20000);
    // Nothing more was started for the player: a free-spin series waits for START, a bonus game
    // for its first move.
    EXPECT_EQ(g().spinCycle().spinsStarted(), started);
  }
  EXPECT_TRUE(v().screens.bonusScreenVisible());
}

TEST_F(Autoplay, TheWinRuleCountsFromItsSizeJustAsSet) {
  // 15 credits at a total bet of 1 stops on "25x" only when the total bet is below 0.6...: here
  // it is 15x against 10x (stops) and against 25x (plays on).
  for (const char* choice : {"win10", "win25"}) {
    SCOPED_TRACE(choice);
    restartIdle();
    achieveAllTrophies();
    setBetLines(1, 1);
    nextSpin(kFifteenOnLine1);
    startAutoplay({"spins10", choice});
    wait(5500);
    EXPECT_EQ(ap().running(), std::string(choice) == "win25");
  }
}

TEST_F(Autoplay, StopsWhenTheCashFallsBelowTheChosenAmount) {
  st().bank.cash = 5_dollars + 2_cents;  // two more one-cent spins stay at $5 or above
  g().bets().pushCashCredits();
  for (int i = 0; i < 3; ++i) nextSpin(losingGrid());
  startAutoplay({"cashUp", "cashUp"});  // $5
  runSpins(5);
  EXPECT_FALSE(ap().running());
  EXPECT_EQ(ap().lastStop(), Stop::CashBelow);
  EXPECT_EQ(st().bank.cash, 4_dollars + 99_cents);
}

TEST_F(Autoplay, NeverStartsASpinTheCashCannotPay) {
  setBetLines(9, 0);  // bet 10, one line: ten cents a spin
  st().bank.cash = 25_cents;
  g().bets().pushCashCredits();
  for (int i = 0; i < 2; ++i) nextSpin(losingGrid());
  startAutoplay({"spins10"});
  runSpins(5);
  EXPECT_FALSE(ap().running());
  EXPECT_EQ(ap().lastStop(), Stop::CashShort);
  EXPECT_EQ(st().bank.cash, 5_cents);  // two spins; never the refill a third would have earned
}

TEST_F(Autoplay, FreeSpinsPlayOnWhenTheFeatureRuleIsOff) {
  nextSpin(kFreeSpinLine);
  startAutoplay({"spins10", "feature"});
  wait(5500);
  ASSERT_TRUE(v().notices.result->visibleOnStage());  // FREE SPINS x5, START waits
  EXPECT_TRUE(ap().running());
  wait(engine::Autoplay::kNoticePressMs);
  EXPECT_FALSE(v().notices.result->visibleOnStage());  // autoplay pressed START
  EXPECT_TRUE(reelsTurning());
  EXPECT_EQ(st().freeSpins.total, 4);
  // The series plays itself; its summary's COLLECT is pressed too, and the paid spins go on with
  // the nine left.
  for (int i = 0; i < 120 && st().freeSpins.inPlay(); ++i) wait(1000);
  for (int i = 0; i < 20 && !idle(); ++i) wait(500);
  EXPECT_TRUE(ap().running());
  EXPECT_EQ(ap().spinsLeft(), 9);
  runSpins(1);
  EXPECT_EQ(ap().spinsLeft(), 8);
}

// The player taking over: each of these stops it, and only stops it.
struct TakeOver {
  const char* name;
  std::function<void()> act;
  Stop why;
};

TEST_F(Autoplay, AnyPressSwipeWindowAdOrFocusLossStopsIt) {
  const TakeOver cases[] = {
      {"SPIN between spins", [this] { press("spinBtn"); }, Stop::Press},
      {"BET", [this] { press("betBtn"); }, Stop::Press},
      {"AUTO", [this] { press("autoBtn"); }, Stop::Press},
      {"the A key", [this] { hp().router().key("A"); }, Stop::Press},
      {"a tap on the reels", [this] { hp().router().tap(480, 200); }, Stop::Press},
      {"a swipe", [this] { swipe(0, 1); }, Stop::Press},
      {"the pays window", [this] { press("paysBtn"); }, Stop::Window},
      {"the menu", [this] { press("menuBtn"); }, Stop::Window},
      {"focus lost", [this] { hp().input().focusLost(); }, Stop::Focus},
      {"an interstitial", [this] { g().ads().showPendingInterstitial(); }, Stop::Window},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restartIdle();
    achieveAllTrophies();
    setBetLines(1, 1);
    nextSpin(losingGrid());
    startAutoplay({"spins10"});
    wait(5500 + engine::Autoplay::kLossPauseMs / 2);  // the first spin has ended: between spins
    ASSERT_TRUE(idle());
    ASSERT_TRUE(ap().running());
    const auto started = g().spinCycle().spinsStarted();
    c.act();
    EXPECT_FALSE(ap().running());
    EXPECT_EQ(ap().lastStop(), c.why);
    wait(10000);
    // No spin of autoplay's after it; SPIN, the swipe and AUTO stopped it and did no more.
    EXPECT_EQ(g().spinCycle().spinsStarted(), started);
    hp().input().focusGained();
    ads.dismiss();
  }
}

TEST_F(Autoplay, STOPWhileTheReelsTurnStopsThemAndAutoplay) {
  nextSpin(losingGrid());
  startAutoplay({"spins10"});
  ASSERT_TRUE(reelsTurning());
  wait(300);
  press("spinBtn");
  EXPECT_FALSE(reelsTurning());
  EXPECT_FALSE(ap().running());
  EXPECT_EQ(text("spinBox"), "SPIN");
  wait(10000);
  EXPECT_EQ(g().spinCycle().spinsStarted(), 1u);
}

TEST_F(Autoplay, ARandomBonusOnItsPressStopsItBeforeTheGame) {
  push({0.0});  // the random bonus, in place of the spin
  startAutoplay({"spins10", "feature"});
  EXPECT_FALSE(ap().running());
  EXPECT_EQ(ap().lastStop(), Stop::Bonus);
  EXPECT_EQ(ap().spinsLeft(), 9);
  wait(3500);
  EXPECT_TRUE(v().screens.bonusScreenVisible());  // the game waits for the player
}

TEST_F(Autoplay, WaitsForTheMachineAsAPlayerWould) {
  // A win with a new trophy: the achievement notice takes the machine's input; autoplay spins
  // again only once the notice has given it back (frame 79) and the big win's celebration, which
  // waits for the notice, has had its time.
  st().trophies.symbol.fill(state::kNotYet);
  nextSpin(kFifteenOnLine1);
  startAutoplay({"spins10"});
  wait(5500);
  ASSERT_NE(v().notices.achievement->currentFrame(), 1);
  ASSERT_TRUE(ap().running());
  const auto started = g().spinCycle().spinsStarted();
  int noticeFrame = 0;
  bool celebrated = false, celebrating = false;
  for (int ms = 0; ms < 12000 && g().spinCycle().spinsStarted() == started; ++ms) {
    noticeFrame = v().notices.achievement->currentFrame();
    celebrating = g().celebration().active();
    celebrated = celebrated || g().celebration().showing();
    wait(1);
  }
  ASSERT_GT(g().spinCycle().spinsStarted(), started)
      << int(ap().lastStop()) << idle() << g().celebration().active() << g().celebration().showing()
      << g().notices().anyShowing() << v().notices.achievement->currentFrame()
      << v().notices.feature->currentFrame() << v().notices.result->currentFrame();
  EXPECT_TRUE(noticeFrame == 1 || noticeFrame >= 79) << noticeFrame;
  EXPECT_TRUE(celebrated);
  EXPECT_FALSE(celebrating);
}

/// Runs a game until its machine is idle, as a player who presses every notice's button and
/// plays every bonus game; each spin started on the way joins `grids`.
void untilIdle(app::HeadlessHost& host, std::vector<rules::Grid>& grids, std::uint64_t& seen) {
  auto& g = host.game();
  auto note = [&] {
    if (g.spinCycle().spinsStarted() == seen) return;
    seen = g.spinCycle().spinsStarted();
    grids.push_back(g.state().spin.grid);
  };
  note();
  for (int k = 0; k < 2000 && !g.view().controls.spinBtn->hasPressListener("spinReels"); ++k) {
    if (g.view().notices.result->visibleOnStage() && !g.autoplay().running())
      host.headless().stage().press(*g.view().notices.result->find("btn"));
    else if (!app::playBonusMove(g))
      host.advance(50);
    note();
  }
}

struct Played {
  std::vector<rules::Grid> grids;
  Cents cash;
  std::string record;
};

/// seed 6, one credit on 15 lines: `spins` presses on SPIN, each when the machine is idle, or
/// AUTO for that many spins with the feature rule off.
Played play(int spins, bool autoplay) {
  FakeAds ads;
  auto o = GameTest::withSeed(6);
  o.ads = &ads;
  app::HeadlessHost host(o);
  host.startGame();
  auto& g = host.game();
  g.model().setUp().trophies.symbol.fill(state::kDone);
  g.model().setUp().trophies.progress.fill(state::kDone);
  auto& stage = host.headless().stage();
  const auto& c = g.view().controls;
  stage.press(*c.betBtn);
  for (int i = 0; i < 15; ++i) stage.press(*c.linesBtn);
  Played p;
  std::uint64_t seen = 0;
  if (autoplay) {
    stage.press(*c.autoBtn);
    stage.press(*g.view().autoplay.spins[1]);  // 25
    stage.press(*g.view().autoplay.feature);   // off
    stage.press(*g.view().autoplay.startBtn);
    for (int i = 0; i < 20000 && g.autoplay().running(); ++i) {
      host.advance(50);
      untilIdle(host, p.grids, seen);
    }
    EXPECT_EQ(g.autoplay().lastStop(), engine::Autoplay::Stop::Done)
        << "a bonus game came: this seed no longer shows what it should";
  } else {
    for (int i = 0; i < spins; ++i) {
      stage.press(*c.spinBtn);
      untilIdle(host, p.grids, seen);
    }
  }
  p.cash = g.state().bank.cash;
  host.advance(2000);
  p.record = host.storedRecord();
  return p;
}

TEST(AutoplayGame, PlaysTheGameThePressesPlay) {
  const Played byHand = play(25, false), byAutoplay = play(25, true);
  // 25 paid spins and a free-spin series that autoplay played on.
  ASSERT_GT(byHand.grids.size(), 25u) << "no free spins: this seed no longer shows what it should";
  for (std::size_t i = 0; i < std::min(byHand.grids.size(), byAutoplay.grids.size()); ++i)
    EXPECT_EQ(byAutoplay.grids[i].cells, byHand.grids[i].cells) << "spin " << i;
  ASSERT_EQ(byAutoplay.grids.size(), byHand.grids.size());
  EXPECT_EQ(byAutoplay.cash, byHand.cash);
  EXPECT_EQ(byAutoplay.record, byHand.record);
}

}  // namespace
}  // namespace zestrel::testing
