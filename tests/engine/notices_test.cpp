// The feature banner, the achievement notice, and what the reels stream while they turn.
#include <gtest/gtest.h>

#include <algorithm>

#include "game_fixture.hpp"
#include "screens/opening.hpp"

namespace zestrel::testing {
namespace {

using Notices = GameTest;

const Grid kWildOnReel3 = {{{1, 2, 3}, {4, 5, 6}, {10, 10, 10}, {4, 5, 6}, {1, 2, 3}}};
// Three 3s on line 1: the symbol trophy "three 3s" on a first win.
const Grid kThreeOnLine1 = {{{1, 3, 2}, {4, 3, 6}, {1, 3, 2}, {4, 5, 6}, {1, 2, 3}}};

std::vector<int> streamedFrames(engine::Reels& r) {
  std::vector<int> f;
  for (const auto& s : r.spinners) f.push_back(s->children()[0]->currentFrame());
  return f;
}

TEST_F(Notices, WildReelShowsTheBannerAndStreamsOnlyWilds) {
  setBetLines(1, 1);
  hp().sound().takeLog();
  spinWith(kWildOnReel3, 2);
  EXPECT_EQ(st().spin.grid.wildReel, 2);
  EXPECT_EQ(text("featureNotifier.textBox01"), "WILD");
  EXPECT_EQ(text("featureNotifier.textBox02"), "WILD");
  EXPECT_GT(v().notices.feature->currentFrame(), 1);
  auto sounds = soundNames();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Respin"), sounds.end());
  EXPECT_EQ(g().reels().reel(2).boxes, (std::vector<int>{10, 10, 10}));
  wait(120);  // the stream starts from the pictures that were on the reel; then only wilds
  for (int t = 0; t < 10; ++t) {
    wait(37);
    hp().stage().prepare();
    ASSERT_EQ(g().reels().reel(2).spinners.size(), 4u);
    for (int f : streamedFrames(g().reels().reel(2))) EXPECT_EQ(f, 10);
  }
  // The banner never takes a press, even over the reels.
  for (auto* hit = hp().stage().hitTest(480, 220); hit; hit = hit->parent())
    EXPECT_NE(hit, v().notices.feature.get());
  wait(1500);
  EXPECT_EQ(v().notices.feature->currentFrame(), 1);  // played once, resting again
  EXPECT_FALSE(v().notices.feature->visibleOnStage());
  toSpinEnd();
}

// The names of a reel's clip's children, as a reader of the tree sees them (after a prepare).
std::vector<std::string> reelChildren(platform::headless::HeadlessPlatform& hp, engine::Reels& r) {
  hp.stage().prepare();
  std::vector<std::string> names;
  for (const auto& c : r.clip->children()) names.push_back(c->name);
  return names;
}

TEST_F(Notices, TheBlurredClipsAreOnAReelWhileItTurnsAsAnyReaderSeesIt) {
  const std::vector<std::string> standing = {"symbol00", "symbol01", "symbol02", "symbol03",
                                             "shade"};
  const std::vector<std::string> turning = {"symbol00", "symbol01", "symbol02",
                                            "symbol03", "Spinner",  "Spinner",
                                            "Spinner",  "Spinner",  "shade"};
  setBetLines(1, 1);
  auto& reel = g().reels().reel(0);
  ASSERT_EQ(reelChildren(hp(), reel), standing);
  spinWith(losingGrid());
  EXPECT_EQ(reelChildren(hp(), reel), turning);
  EXPECT_EQ(reelChildren(hp(), reel), turning);  // read again: the same four, once
  wait(1000);                                    // reel 1 stops
  EXPECT_EQ(reelChildren(hp(), reel), standing);
  EXPECT_EQ(reelChildren(hp(), g().reels().reel(4)), turning);
  toSpinEnd();
  // Spun and stopped with nothing read between (STOP at once): they never came, and a read
  // after the stop finds none; the next spin's read finds them again.
  spinWith(losingGrid());
  press("spinBtn");
  EXPECT_TRUE(reel.spinners.empty());
  EXPECT_EQ(reelChildren(hp(), reel), standing);
  toSpinEnd();
  spinWith(losingGrid());
  wait(100);
  EXPECT_EQ(reelChildren(hp(), reel), turning);
  EXPECT_EQ(reel.spinners.size(), 4u);
  toSpinEnd();
  EXPECT_EQ(reelChildren(hp(), reel), standing);
}

TEST_F(Notices, OutcomeIsFixedWhenTheSpinStartsAndShownAtTheStop) {
  setBetLines(1, 1);
  spinWith(kThreeOnLine1);
  EXPECT_EQ(g().reels().reel(0).boxes, (std::vector<int>{1, 3, 2}));
  EXPECT_FALSE(g().reels().reel(0).symbols[0]->visible);  // the stream covers the window
  wait(1000);                                             // reel 1 stops
  EXPECT_TRUE(g().reels().reel(0).symbols[0]->visible);
  EXPECT_TRUE(g().reels().reel(0).spinners.empty());
  EXPECT_EQ(g().reels().reel(0).symbols[1]->currentFrame(), 3);
  EXPECT_EQ(g().reels().reel(0).boxes, (std::vector<int>{1, 3, 2}));
  EXPECT_TRUE(g().reels().reel(1).running());
  // The bounce: 20 below home and back, 0.24 s in all, linearly. The bottom and the end are
  // on the cells at their times; the frames in between when the screen is drawn.
  auto& reel = g().reels().reel(0);
  const struct {
    platform::TimeMs wait;
    bool drawn;
    double y;
  } frames[] = {{30, true, 5}, {30, false, 5}, {60, false, 20}, {60, true, 10}, {60, false, 0}};
  for (const auto& f : frames) {
    wait(f.wait);
    if (f.drawn) hp().stage().prepare();
    for (std::size_t k = 0; k < 3; ++k)
      EXPECT_DOUBLE_EQ(reel.symbols[k]->y, reel.positions[k + 1] + f.y);
    EXPECT_DOUBLE_EQ(reel.symbol00->y, reel.positions[0] + f.y);
  }
}

TEST_F(Notices, ReelsStoppedTogetherBounceTogetherAndAReelStoppedAgainLeavesTheirBounce) {
  setBetLines(1, 1);
  spinWith(kThreeOnLine1);
  wait(100);
  press("spinBtn");  // STOP: the five reels stop in this ms
  auto cellsAt = [&](int k, double y) {
    auto& reel = g().reels().reel(k);
    for (std::size_t i = 0; i < 3; ++i)
      EXPECT_DOUBLE_EQ(reel.symbols[i]->y, reel.positions[i + 1] + y) << "reel " << k;
    EXPECT_DOUBLE_EQ(reel.symbol00->y, reel.positions[0] + y) << "reel " << k;
  };
  wait(119);
  for (int k = 0; k < 5; ++k) cellsAt(k, 0);  // nothing drawn: still where they stopped
  wait(1);
  for (int k = 0; k < 5; ++k) cellsAt(k, 20);
  // Reel 2 turns again and stops 10 ms later, at the bottom of its bounce: a bounce of its own
  // starts there, and the others' end does not touch it.
  g().reels().spinReel(1, 1000, {4, 5, 6}, false, false);
  wait(10);
  g().reels().reel(1).pullReel();
  wait(50);
  hp().stage().prepare();
  cellsAt(0, 10);
  cellsAt(1, 20);
  wait(60);
  for (int k : {0, 2, 3, 4}) cellsAt(k, 0);
  cellsAt(1, 20);
  wait(10);  // the bottom of its own bounce
  cellsAt(1, 20);
  wait(119);
  cellsAt(1, 20);
  wait(1);
  cellsAt(1, 0);
}

TEST_F(Notices, FreeSpinStreamNeverShowsTheBonusSymbol) {
  setBetLines(1, 1);
  st().freeSpins.total = 3;
  g().model().setUpPlay().await = state::Await::FreeSpin;
  forceOutcome(losingGrid(), -1, true);
  g().spinCycle().showSpinStart(machine::SpinKind::Free, g().play().startFreeSpin());
  wait(120);  // past the pictures that were on the reels
  for (int t = 0; t < 60; ++t) {
    wait(31);
    hp().stage().prepare();
    for (int k = 0; k < 5; ++k)
      for (int f : streamedFrames(g().reels().reel(k))) EXPECT_NE(f, 12);
  }
}

TEST_F(Notices, AchievementHoldsTheMachineUntilItsFrame79) {
  setBetLines(1, 1);
  spinWith(kThreeOnLine1);
  wait(5499);
  hp().sound().takeLog();
  wait(1);
  EXPECT_TRUE(st().spin.trophyTrigger);
  EXPECT_GT(v().notices.achievement->currentFrame(), 1);
  auto sounds = soundNames();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Achievement"), sounds.end());
  EXPECT_FALSE(idle());
  wait(2500);  // frame 77 or so at 30 frames a second
  EXPECT_LT(v().notices.achievement->currentFrame(), 79);
  EXPECT_FALSE(idle());
  wait(200);
  EXPECT_GE(v().notices.achievement->currentFrame(), 79);
  EXPECT_TRUE(idle());
  EXPECT_EQ(ads.shown, 0);
  wait(1000);
  EXPECT_EQ(v().notices.achievement->currentFrame(), 1);
}

TEST_F(Notices, WithSoundOffNoticesStillPlay) {
  st().audio.music = false;
  setBetLines(1, 1);
  spinWith(kThreeOnLine1);
  toSpinEnd();
  EXPECT_GT(v().notices.achievement->currentFrame(), 1);
  EXPECT_TRUE(hp().sound().takeLog().empty());
}

TEST_F(Notices, ControlsTakeNoInputBeforeStartUp) {
  platform::headless::HeadlessPlatform fresh;
  game::SlotGame game(fresh.platform());
  EXPECT_FALSE(game.started());
  fresh.input().swipe(0, -1);
  fresh.stage().press(*game.view().controls.spinBtn);
  EXPECT_FALSE(game.view().controls.spinBtn->hasPressListener("spinReels"));
  EXPECT_EQ(fresh.random().game().drawn(), 0u);
  for (int i = 0; i < 500 && !game.started(); ++i) fresh.advance(10);
  EXPECT_TRUE(game.started());
  EXPECT_TRUE(game.view().controls.spinBtn->hasPressListener("spinReels"));
  // The splash fades into the machine, taking none of its taps, and is gone.
  const auto& spin = *game.view().controls.spinBtn;
  double x = 0, y = 0;
  spin.localToStage(spin.width / 2, spin.height / 2, x, y);
  EXPECT_EQ(fresh.stage().hitTest(x, y), &spin);
  fresh.advance(screens::Opening::kFadeMs);
  EXPECT_FALSE(game.view().root->child("opening")->visible);
}

// The opening moves (the logo drops in and breathes, the rays turn), then fades into the machine
// in kFadeMs; under reduced motion it stands still and only fades.
TEST_F(Notices, TheOpeningMovesThenFadesIntoTheMachine) {
  for (const bool still : {false, true}) {
    SCOPED_TRACE(still ? "reduced motion" : "motion");
    platform::headless::HeadlessPlatform fresh;
    platform::MemorySettings settings;
    settings.set("reduced_motion", still ? "on" : "off");
    fresh.platform().settings = &settings;
    game::SlotGame game(fresh.platform());
    auto& splash = *game.view().root->child("opening");
    auto& logo = *splash.child("logo");
    auto& rays = *splash.child("rays");
    std::vector<double> scales, turns;
    for (int i = 0; i < 30; ++i) {
      fresh.advance(100);
      scales.push_back(logo.scaleX);
      turns.push_back(rays.rotation);
    }
    const auto [lo, hi] = std::minmax_element(scales.begin(), scales.end());
    EXPECT_EQ(*hi - *lo > 0.2, !still);
    EXPECT_EQ(turns.front() != turns.back(), !still);
    for (int i = 0; i < 500 && !game.started(); ++i) fresh.advance(10);
    ASSERT_TRUE(splash.visible);
    fresh.advance(screens::Opening::kFadeMs / 2);
    fresh.stage().prepare();
    EXPECT_GT(splash.alpha, 0.3);
    EXPECT_LT(splash.alpha, 0.7);
    fresh.advance(screens::Opening::kFadeMs / 2);
    EXPECT_FALSE(splash.visible);
  }
}

TEST_F(Notices, MainListenersAttachOnce) {
  g().addMainListeners();
  g().addMainListeners();
  EXPECT_TRUE(hp().input().hasSwipeListener("onSwipe"));
  EXPECT_FALSE(hp().input().hasSwipeListener("onSwipeToStop"));
  g().removeMainListeners();
  EXPECT_TRUE(hp().input().hasSwipeListener("onSwipeToStop"));
  g().addMainListeners();
  EXPECT_TRUE(hp().input().hasSwipeListener("onSwipe"));
  EXPECT_FALSE(hp().input().hasSwipeListener("onSwipeToStop"));
  // One press gives one bet step: the handler is attached once.
  press("betBtn");
  EXPECT_EQ(text("betBox"), "1");
}

}  // namespace
}  // namespace zestrel::testing

namespace zestrel::testing {
namespace {

TEST(GameLifetime, ARestartMidSpinLeavesNothingCallingTheOldGame) {
  FakeAds ads;
  platform::headless::HeadlessOptions o;
  o.ads = &ads;
  app::HeadlessHost host(o);
  host.startGame();
  auto& pf = host.headless();
  pf.input().swipe(0, -1);
  pf.input().swipe(0, 1);  // a spin with music, reel timers and bounces under way
  pf.advance(1050);
  host.restart();
  ads.fire(platform::AdService::Event::FailedToLoad, platform::AdKind::Interstitial);
  pf.advance(60000);  // the old spin's music end, tweens and timers would all have come due
  EXPECT_TRUE(host.game().view().controls.spinBtn->hasPressListener("spinReels"));
  EXPECT_FALSE(host.game().reels().reelsTurning());
}

}  // namespace
}  // namespace zestrel::testing
