// The comforts: quick spin, the big-win celebrations, vibration, the volumes and reduced motion
// kept in the settings file. None of them changes the game: the same seed and the same presses
// give the same spins, wins, sounds and saves with each one on or off.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fx/celebration.hpp"
#include "fx/sounds.hpp"
#include "game_fixture.hpp"
#include "rules/big_win.hpp"
#include "state/preferences.hpp"

namespace zestrel::testing {
namespace {

namespace fs = std::filesystem;
using rules::BigWinTier;

// --- the same game with each comfort on or off ---

struct Played {
  // One grid per spin started, free spins included, in the order they were played.
  std::vector<rules::Grid> grids;
  /// Names of the effects played, sorted: quick spin plays the same ones, sooner.
  std::vector<std::string> sounds;
  /// Plays of the music loops: they run by the clock, so quick spin's shorter spins loop the
  /// spin music fewer times.
  int music = 0;
  Cents cash;
  // The save as stored 10 seconds after the last spin, compared as a whole string between runs.
  std::string record;
};

/// seed 6, one credit on 15 lines, 30 presses on SPIN, each once the machine is idle again
/// (notices pressed, bonus games played by the simple player, celebrations watched to their end);
/// `comfort` set before the first.
Played playSeed(const std::function<void(game::SlotGame&)>& comfort) {
  // Declared before the host, which is given a pointer to it, so that it is destroyed after the
  // host.
  FakeAds ads;
  auto o = GameTest::withSeed(6);
  o.ads = &ads;
  app::HeadlessHost host(o);
  host.startGame();
  auto& g = host.game();
  // With these trophies already done, a win on the way earns no new one, and so no achievement
  // notice takes the machine's input.
  g.model().setUp().trophies.symbol.fill(state::kDone);
  g.model().setUp().trophies.progress.fill(state::kDone);
  // Set after the game has started and before the first press, so the bet presses and all 30 spins
  // run under it.
  comfort(g);
  auto& stage = host.headless().stage();
  const auto& c = g.view().controls;
  stage.press(*c.betBtn);
  for (int i = 0; i < 15; ++i) stage.press(*c.linesBtn);
  (void)host.takeSounds();
  Played p;
  std::uint64_t seen = 0;
  // Records the grid when the count of started spins has moved since the last call. It sees just
  // the current grid, so it must run between two starts or a grid is lost; that is why the loop
  // below calls it before each step and once more at the end. A random bonus in place of a spin
  // starts none and adds nothing.
  auto note = [&] {
    if (g.spinCycle().spinsStarted() == seen) return;
    seen = g.spinCycle().spinsStarted();
    p.grids.push_back(g.state().spin.grid);
  };
  for (int spin = 0; spin < 30; ++spin) {
    // A big win's celebration is let run to its end (a press on SPIN would end it sooner).
    for (int k = 0; k < 200 && g.celebration().active(); ++k) host.advance(50);
    stage.press(*c.spinBtn);
    // SPIN listening for "spinReels" again is the sign of an idle machine. Until then a step is a
    // press on the result notice, a bonus move, or 50 ms of clock. The bound of 4000 steps keeps a
    // machine that never comes to rest from hanging the test.
    for (int k = 0; k < 4000 && !c.spinBtn->hasPressListener("spinReels"); ++k) {
      note();
      if (g.view().notices.result->visibleOnStage())
        stage.press(*g.view().notices.result->find("btn"));
      else if (!app::playBonusMove(g))
        host.advance(50);
    }
    note();
  }
  host.advance(10000);  // every celebration over
  // The log was emptied after the bet presses, so it holds what came from the spins on.
  for (const auto& s : host.takeSounds()) {
    if (s.stop) continue;
    // rfind from position 0 can match nowhere but at the start, so this is a prefix test.
    if (s.name.rfind("Music", 0) == 0)
      ++p.music;
    else
      p.sounds.push_back(s.name);
  }
  // set_difference in the test below needs both lists sorted. Sorting also drops the order of the
  // plays, which may differ under quick spin.
  std::sort(p.sounds.begin(), p.sounds.end());
  p.cash = g.state().bank.cash;
  p.record = host.storedRecord();
  return p;
}

// Plays the seed once with no comfort set, then once per comfort, and compares the grids, cash,
// save and sounds with that first run.
TEST(Comforts, EachLeavesTheGameItPlaysUnchanged) {
  const Played plain = playSeed([](game::SlotGame&) {});
  // 30 presses start at most 30 paid spins, so a larger count proves that free spins were part of
  // the run.
  ASSERT_GT(plain.grids.size(), 30u) << "no free spins: this seed no longer shows what it should";
  EXPECT_NE(plain.cash, 50_dollars);
  struct Case {
    const char* name;
    std::function<void(game::SlotGame&)> comfort;
    bool sameTimes;  ///< the game runs as long
  };
  const Case cases[] = {
      {"quick spin", [](game::SlotGame& g) { g.model().preferences().quickSpin = true; }, false},
      {"reduced motion", [](game::SlotGame& g) { g.model().preferences().reducedMotion = true; },
       true},
      {"volumes at 0",
       [](game::SlotGame& g) {
         // At volume 0 the plays must still reach the sound log: the effects and the music count
         // are compared with the plain run's.
         g.model().preferences().musicVolume = 0;
         g.model().preferences().effectsVolume = 0;
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Played p = playSeed(c.comfort);
    // Stops here on a different count, since the loop below indexes both lists by this run's size.
    ASSERT_EQ(p.grids.size(), plain.grids.size());
    for (std::size_t i = 0; i < p.grids.size(); ++i)
      EXPECT_EQ(p.grids[i].cells, plain.grids[i].cells) << "spin " << i;
    EXPECT_EQ(p.cash, plain.cash);
    EXPECT_EQ(p.record, plain.record);
    // Both directions are needed: one finds added sounds, the other missing ones. Repeats count
    // too: a name played three times here and twice in the plain run leaves one in onlyHere. A
    // failure then prints just the names that differ.
    std::vector<std::string> onlyHere, onlyPlain;
    std::set_difference(p.sounds.begin(), p.sounds.end(), plain.sounds.begin(), plain.sounds.end(),
                        std::back_inserter(onlyHere));
    std::set_difference(plain.sounds.begin(), plain.sounds.end(), p.sounds.begin(), p.sounds.end(),
                        std::back_inserter(onlyPlain));
    EXPECT_EQ(onlyHere, std::vector<std::string>{});
    EXPECT_EQ(onlyPlain, std::vector<std::string>{});
    // The music loops by the clock, so its count can match just when the run lasts as long; for
    // quick spin it is enough that music played.
    if (c.sameTimes) {
      EXPECT_EQ(p.music, plain.music);
    } else {
      EXPECT_GT(p.music, 0);
    }
  }
}

// --- quick spin ---

class QuickSpin : public GameTest {
 protected:
  void SetUp() override {
    achieveAllTrophies();
    press("betBtn");
    press("linesBtn");
  }
};

// Nothing waits between a press and its checks, so the preference, the button's frame and the
// stored setting must all change within the press itself.
TEST_F(QuickSpin, QAndQuickTurnItOnAndOffAndTheFileKeepsIt) {
  hp().router().key("Q");
  EXPECT_TRUE(st().prefs.quickSpin);
  EXPECT_EQ(el("quickBtn").currentFrame(), 2);
  EXPECT_EQ(hp().memorySettings().values[state::kQuickSpinKey], "on");
  press("quickBtn");
  EXPECT_FALSE(st().prefs.quickSpin);
  EXPECT_EQ(el("quickBtn").currentFrame(), 1);
  EXPECT_EQ(hp().memorySettings().values[state::kQuickSpinKey], "off");
}

TEST_F(QuickSpin, ALosingSpinIsOverInUnderASecondWithItsReelsStoppingTogether) {
  press("quickBtn");
  // Queued ahead of the outcome because the random bonus is drawn first; a 0.0 here would play a
  // bonus in place of the spin.
  push({0.999});                                                     // no random bonus
  forceOutcome(losingGrid(), -1, false, {0.9, 0.9, 0.9, 0.9, 0.9});  // the longest stop delays
  press("spinBtn");
  ASSERT_TRUE(reelsTurning());
  // Counted in 10 ms steps, so 990 is the largest count that passes. The 10 second bound ends the
  // loop if the machine never gets idle.
  platform::TimeMs ms = 0;
  while (!idle() && ms < 10000) {
    wait(10);
    ms += 10;
  }
  EXPECT_LT(ms, 1000);
  EXPECT_EQ(text("winnerBox"), "GOOD LUCK!");
}

TEST_F(QuickSpin, STOPAndTheSwipeStillStopTheReels) {
  press("quickBtn");
  for (const char* how : {"STOP", "swipe"}) {
    SCOPED_TRACE(how);
    push({0.999});
    forceOutcome(losingGrid());
    press("spinBtn");
    // 100 ms in, a quick spin must still be turning, or there would be nothing left for STOP or
    // the swipe to stop.
    wait(100);
    ASSERT_TRUE(reelsTurning());
    if (std::string(how) == "STOP")
      press("spinBtn");
    else
      swipe(0, 1);
    EXPECT_FALSE(reelsTurning());
    // The next round presses SPIN again, which needs an idle machine.
    toIdle();
  }
}

// --- big-win celebrations ---

TEST(BigWin, EachTierFromItsThresholdAndNotJustBelow) {
  struct Case {
    rules::Credits totalBet;
    int times;
    BigWinTier at, below;
  };
  const Case cases[] = {
      {15, 15, BigWinTier::Big, BigWinTier::None},    {15, 30, BigWinTier::Super, BigWinTier::Big},
      {15, 60, BigWinTier::Mega, BigWinTier::Super},  {1, 15, BigWinTier::Big, BigWinTier::None},
      {375, 60, BigWinTier::Mega, BigWinTier::Super},
  };
  // For 15 x 30 the threshold is 450: a win of 450 is Super and 449 is still Big. The threshold
  // belongs to the higher tier.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.totalBet) + " x " + std::to_string(c.times));
    const rules::Credits threshold = c.totalBet * c.times;
    EXPECT_EQ(rules::bigWinTier(threshold, c.totalBet), c.at);
    EXPECT_EQ(rules::bigWinTier(threshold - 1, c.totalBet), c.below);
  }
  // With a total bet of 0 any multiple of it is 0, which a win of 1000 would reach; the answer
  // must still be None.
  EXPECT_EQ(rules::bigWinTier(1000, 0), BigWinTier::None);
}

class Celebrations : public GameTest {
 protected:
  void SetUp() override { achieveAllTrophies(); }
  fx::Celebration& cel() { return g().celebration(); }
  /// How long the banner shows, ms (at most 10 s looked at).
  platform::TimeMs shownFor() {
    // Runs the clock itself, so the banner is gone when it returns, unless the 10 second bound
    // came first. The 50 ms steps round the time up.
    platform::TimeMs ms = 0;
    while (cel().showing() && ms < 10000) {
      wait(50);
      ms += 50;
    }
    return ms;
  }
};

TEST_F(Celebrations, EachTierAtItsThresholdShowsItsBannerCountsUpAndEndsWithinFiveSeconds) {
  struct Case {
    int times;
    const char* title;
  };
  const Case cases[] = {{15, "BIG WIN"}, {30, "SUPER WIN"}, {60, "MEGA WIN"}};
  const rules::Credits totalBet = 15;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // Just below: nothing.
    EXPECT_EQ(
        cel().celebrate(c.times * totalBet - 1, totalBet),
        c.times == 15 ? BigWinTier::None : rules::bigWinTier(c.times * totalBet - 1, totalBet));
    // Just below 30x and 60x the lower tier still starts: 449 at a bet of 15 is a BIG WIN. It is
    // ended here so that the next call begins afresh. At 15x, 224 starts none.
    cel().cancel();
    const rules::Credits win = c.times * totalBet;
    ASSERT_NE(cel().celebrate(win, totalBet), BigWinTier::None);
    ASSERT_TRUE(cel().showing());
    const auto& root = *v().bigWin.root;
    EXPECT_TRUE(root.visibleOnStage());
    EXPECT_EQ(v().bigWin.title->text(), c.title);
    // Halfway through the count the amount must lie strictly between 0 and the win, which shows
    // that it climbs and does not jump.
    wait(fx::Celebration::countMs(cel().tier()) / 2);
    const auto midway = cel().shownAt(hp().scheduler().now());
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, win);
    const platform::TimeMs rest = shownFor() + fx::Celebration::countMs(cel().tier()) / 2;
    EXPECT_LE(rest, 5000);
    EXPECT_FALSE(root.visibleOnStage());
  }
}

TEST_F(Celebrations, ATapOnTheBannerJumpsToTheFullAmountAndAnotherEndsIt) {
  ASSERT_EQ(cel().celebrate(900, 15), BigWinTier::Mega);
  wait(300);
  hp().router().tap(480, 270);
  EXPECT_FALSE(cel().counting());
  EXPECT_EQ(cel().shownAt(hp().scheduler().now()), 900);
  // With the count cut short, just the hold is left to run. Measuring it also plays the banner out
  // before the next celebration.
  EXPECT_LE(shownFor(), fx::Celebration::kHoldMs);
  // Held, a tap ends it at once.
  ASSERT_EQ(cel().celebrate(900, 15), BigWinTier::Mega);
  // Both taps come at the same clock time: the first ends the count before it has moved, the
  // second ends the banner.
  hp().router().tap(480, 270);
  ASSERT_TRUE(cel().showing());
  hp().router().tap(480, 270);
  EXPECT_FALSE(cel().showing());
}

// --- vibration ---

class Vibration : public GameTest {
 protected:
  void SetUp() override {
    achieveAllTrophies();
    // The total bet is 1 credit, so a big win starts at 15 credits.
    setBetLines(1, 1);  // line 1, the middle row
  }
  /// The buzzes (ms) of one spin showing the grid, played to its end and its celebration's.
  std::vector<int> buzzesOf(const Grid& grid) {
    hp().haptics().buzzes.clear();
    spinWith(grid);
    toSpinEnd();
    // Longer than the 5 seconds within which a celebration ends, so a buzz that comes with it is
    // caught.
    wait(6000);
    std::vector<int> ms;
    for (const auto& b : hp().haptics().buzzes) ms.push_back(b.second);
    return ms;
  }
};

TEST_F(Vibration, AShortBuzzForAWinALongOneForABigWinNoneForALossOrWithTheSwitchOff) {
  const Grid smallWin{{{2, 1, 3}, {4, 1, 6}, {2, 1, 3}, {4, 5, 6}, {2, 3, 5}}};  // three cherries
  const Grid bigWin{{{1, 9, 2}, {4, 9, 6}, {1, 9, 2}, {4, 9, 6}, {1, 9, 3}}};    // five sevens
  constexpr int kShort = fx::Sounds::kWinBuzzMs, kLong = fx::Sounds::kBigWinBuzzMs;
  struct Case {
    const char* what;
    Grid grid;
    bool vibration, sound;
    std::vector<int> want;
  };
  const Case cases[] = {
      {"a losing spin", losingGrid(), true, true, {}},
      {"a win", smallWin, true, true, {kShort}},
      {"a win with sound off: still felt", smallWin, true, false, {kShort}},
      {"a big win: the win, then its celebration", bigWin, true, true, {kShort, kLong}},
      {"the switch off", smallWin, false, true, {}},
      {"the switch off, a big win", bigWin, false, true, {}},
  };
  for (const Case& c : cases) {
    // The two switches are set apart from each other, because vibration must not depend on sound:
    // the third case mutes the game and still wants the short buzz.
    st().prefs.vibration = c.vibration;
    st().audio.music = c.sound;
    EXPECT_EQ(buzzesOf(c.grid), c.want) << c.what;
    toIdle();
  }
}

// --- the settings file ---

class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps the folders of this fixture's tests apart even when the seed is the
    // same. Removing the folder first clears what an interrupted run may have left.
    dir = fs::temp_directory_path() /
          ("zestrel-comforts-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    // The host goes first, so that no game is still using the folder when it is removed.
    host.reset();
    fs::remove_all(dir);
  }
  // Starts a game on the test's folder. For a restart, call host.reset() first: the new host is
  // built before the assignment drops the old one, so two games would otherwise share the file for
  // a moment.
  void start() {
    auto o = GameTest::withSeed(3);
    o.dataDir = dir.string();
    o.ads = &ads;
    host = std::make_unique<app::HeadlessHost>(o);
    host->startGame();
  }
  state::Preferences& prefs() { return host->game().model().preferences(); }
  // The whole file as it stands on disk; an empty string if it can't be opened.
  std::string file() {
    std::ifstream in(dir / "zestrel.cfg");
    return {std::istreambuf_iterator<char>(in), {}};
  }
  platform::Element& el(const std::string& path) {
    return *app::ScriptRunner::resolve(host->headless().stage().root(), path);
  }
  /// A drag along a slider's track from its left end to `share` of its width.
  void dragSlider(const std::string& path, double share) {
    auto& track = el(path);
    // An element's x and y are relative to its parent, so adding them up to the root gives the
    // stage position the router takes.
    double x = 0, y = 0;
    for (const platform::Element* e = &track; e != nullptr; e = e->parent()) {
      x += e->x;
      y += e->y;
    }
    auto& r = host->headless().router();
    const double cy = y + track.height / 2;
    r.pointerDown(x + 1, cy);
    // Twenty equal steps from the left end: on a track 200 wide with a share of 0.5 the pointer
    // moves to 5, 10 and so on up to 100. A share of 0 keeps it at the left end.
    for (int i = 1; i <= 20; ++i) r.pointerMove(x + track.width * share * i / 20, cy);
    r.pointerUp(x + track.width * share, cy);
  }

  fs::path dir;
  FakeAds ads;
  std::unique_ptr<app::HeadlessHost> host;
};

TEST_F(Settings, VolumesAndReducedMotionAreSavedAndReadAtTheNextStart) {
  start();
  EXPECT_EQ(prefs().musicVolume, state::Preferences{}.musicVolume);
  auto& stage = host->headless().stage();
  stage.press(el("menuBtn"));
  // OPTIONS is found by its label, so the test does not depend on its place in the menu.
  for (int i = 1; i <= 7; ++i)
    if (el("menu.btn0" + std::to_string(i)).find("textBox")->text() == "OPTIONS")
      stage.press(el("menu.btn0" + std::to_string(i)));
  ASSERT_TRUE(el("options").visibleOnStage());
  dragSlider("options.musicSlider", 0.0);
  dragSlider("options.effectsSlider", 0.5);
  stage.press(el("options.motionBtn"));
  stage.press(el("options.vibrationBtn"));
  // Half the track need not give exactly 50, so the value reached is kept and the label, the file
  // and the next start are checked against it.
  const int effects = prefs().effectsVolume;
  EXPECT_EQ(prefs().musicVolume, 0);
  EXPECT_GT(effects, 30);
  EXPECT_LT(effects, 70);
  EXPECT_TRUE(prefs().reducedMotion);
  EXPECT_EQ(el("options.effectsValue").text(), std::to_string(effects));
  const std::string text = file();
  EXPECT_NE(text.find("music_volume = 0"), std::string::npos) << text;
  EXPECT_NE(text.find("effects_volume = " + std::to_string(effects)), std::string::npos) << text;
  EXPECT_NE(text.find("reduced_motion = on"), std::string::npos) << text;
  EXPECT_NE(text.find("vibration = off"), std::string::npos) << text;
  // The next start reads them, and the sounds play at them.
  host.reset();
  start();
  EXPECT_EQ(prefs().musicVolume, 0);
  EXPECT_EQ(prefs().effectsVolume, effects);
  EXPECT_TRUE(prefs().reducedMotion);
  // Quick spin was never touched and must come back as off, while vibration was switched off by
  // the press above.
  EXPECT_FALSE(prefs().quickSpin);
  EXPECT_FALSE(prefs().vibration);
}

TEST_F(Settings, ADamagedFileTakesTheDefaultsAndKeepsItsOtherLines) {
  {
    // The block closes the stream, so the text is on disk before the game starts and reads it.
    std::ofstream out(dir / "zestrel.cfg");
    // A word for a volume, a volume out of range, an unknown switch word, a key with no value and
    // a line of stray bytes. 250 must give the default, not the nearest volume allowed, and
    // "vibration = 0" does not count as off.
    out << "# mine\nmusic_volume = loud\neffects_volume = 250\nreduced_motion = maybe\n"
           "quick_spin\n\x01\x02 = \xff\nbanner_ad_unit = off\nvibration = 0\n";
  }
  start();
  // The defaults come from the type itself, so the test holds if they are changed.
  const state::Preferences d;
  EXPECT_EQ(prefs().musicVolume, d.musicVolume);
  EXPECT_EQ(prefs().effectsVolume, d.effectsVolume);
  EXPECT_EQ(prefs().reducedMotion, d.reducedMotion);
  EXPECT_EQ(prefs().quickSpin, d.quickSpin);
  EXPECT_EQ(prefs().vibration, d.vibration);
  // A change writes good values over the damaged ones; the player's own lines stay.
  host->headless().stage().press(el("quickBtn"));
  const std::string text = file();
  EXPECT_NE(text.find("quick_spin = on"), std::string::npos) << text;
  EXPECT_NE(text.find("# mine"), std::string::npos);
  EXPECT_NE(text.find("banner_ad_unit = off"), std::string::npos);
  host.reset();
  start();
  // The bare quick_spin line must not win over the value written since.
  EXPECT_TRUE(prefs().quickSpin);
}

}  // namespace
}  // namespace zestrel::testing
