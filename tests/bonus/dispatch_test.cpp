// A bonus from its trigger to the machine's next move: the dramatic pause, the game drawn and
// started with its clamped multiplier and start total, the payment and the "YOU WON" notice, and
// what follows the notice (free spins, an achievement, or the idle machine).
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "bonus_fixture.hpp"

namespace zestrel::testing {
namespace {

// Line 1 (middle) holds three bonus symbols, line 2 (top) three free-spin symbols.
const Grid kBonusAndFreeSpins = {{{11, 12, 3}, {4, 5, 6}, {11, 12, 3}, {4, 5, 6}, {11, 12, 3}}};
// Line 1 holds four bonus symbols.
const Grid kFourBonus = {{{1, 12, 3}, {4, 12, 6}, {1, 12, 3}, {4, 12, 6}, {1, 5, 3}}};
// Line 1: three 3s from the left.
const Grid kThreeOnLine1 = {{{1, 3, 2}, {4, 3, 6}, {1, 3, 2}, {4, 5, 6}, {1, 2, 3}}};

class BonusDispatch : public BonusTest {
 protected:
  /// Choose-till-collect dealt with item01 a COLLECT: its start total, paid at the first press.
  void playQuickChoose() {
    press("item01");
    wait(1500);
  }
  /// A press on every element of every bonus screen, a swipe and a shake.
  void pressEverything() {
    std::vector<platform::Element*> all;
    std::function<void(platform::Element&)> walk = [&](platform::Element& e) {
      all.push_back(&e);
      for (const auto& c : e.children()) walk(*c);
    };
    const auto& s = v().screens;
    for (const auto* screen : {&s.chooseTillCollect, &s.spinWheel, &s.gameBoard, &s.letItRide})
      walk(**screen);
    for (auto* e : all) hp().stage().press(*e);
    swipe(1, 0);
    hp().input().accelerometer({2, -2, 0});
  }
};

TEST_F(BonusDispatch, AReelBonusPausesThreeSecondsThenPlaysAndPaysBeforeTheFreeSpins) {
  setBetLines(1, 2);
  spinWith(kBonusAndFreeSpins);
  EXPECT_EQ(st().spin.bonusMultiplier, 3);
  Draws d{pick(kChoose, 4), pick(3, 5)};  // m 3, k 4: start 240
  const Draws deal = collectFirst();
  d.insert(d.end(), deal.begin(), deal.end());
  push(d);
  toSpinEnd();
  EXPECT_EQ(st().stats.bonusesPlayed, 1);
  auto sounds = soundNames();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "DramaticBonus"), sounds.end());
  EXPECT_FALSE(idle());
  wait(2999);
  EXPECT_FALSE(v().screens.bonusScreenVisible());
  wait(1);
  EXPECT_TRUE(v().screens.chooseTillCollect->visibleOnStage());
  EXPECT_EQ(text("chooseTillCollect.winningsBox"), "240");
  // The bonus music starts from its beginning.
  bool music = false;
  for (const auto& r : hp().sound().takeLog())
    music = music || (r.name == "Music02" && !r.stop && r.positionMs == 0);
  EXPECT_TRUE(music);
  playQuickChoose();
  EXPECT_TRUE(noticeShows());
  EXPECT_EQ(text("bonusNotifier.textBox02"), "YOU WON 240!");
  EXPECT_EQ(v().notices.result->child("notifier")->currentFrame(), 2);
  bool stopped = false;
  for (const auto& r : hp().sound().takeLog()) stopped = stopped || (r.name == "Music02" && r.stop);
  EXPECT_TRUE(stopped);
  // The bonus end writes the record to storage.
  EXPECT_NE(host->storedRecord().find("\"trophyArray\""), std::string::npos);
  const int shownBefore = ads.shown;
  press("bonusNotifier.btn");
  EXPECT_EQ(ads.shown, shownBefore + 1);  // an interstitial after every bonus
  EXPECT_EQ(st().ads.games, 0);
  EXPECT_EQ(text("bonusNotifier.textBox01"), "FREE SPINS x5");
  EXPECT_FALSE(idle());
}

TEST_F(BonusDispatch, InitiatorsClampTheMultiplierAndDrawTheStartTotal) {
  struct Case {
    Game game;
    int inForce, k;  // k 1..5 (drawn only when a multiplier is in force)
    int m;
    rules::Credits start;
    const char* shownIn;
  };
  const Case cases[] = {
      {kChoose, 0, 0, 1, 250, "chooseTillCollect.winningsBox"},
      {kWheel, 0, 0, 1, 250, "spinWheel.winningsBox"},
      {kRide, 0, 0, 1, 250, "letItRide.winningsBox"},
      {kBoard, 0, 0, 1, 250, "gameBoard.creditsBox"},
      {kChoose, 3, 2, 3, 120, "chooseTillCollect.winningsBox"},
      {kWheel, 6, 5, 5, 500, "spinWheel.winningsBox"},  // two three-symbol lines: 6, clamped
      {kRide, 4, 1, 4, 80, "letItRide.winningsBox"},
      {kBoard, 2, 4, 2, 80, "gameBoard.creditsBox"},  // 10 x m x k on the board
      {kBoard, 9, 3, 5, 150, "gameBoard.creditsBox"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.game) + " m " + std::to_string(c.inForce));
    restartIdle();
    achieveAllTrophies();
    st().spin.bonusMultiplier = c.inForce;
    Draws d;
    if (c.inForce > 0) d.push_back(pick(c.k - 1, 5));
    if (c.game == kRide) d.push_back(pick(1, 2));  // k0 = m + 1
    openBonus(c.game, d);
    EXPECT_EQ(st().spin.bonusMultiplier, c.m);
    EXPECT_EQ(game()->winTotal(), c.start);
    EXPECT_EQ(text(c.shownIn), std::to_string(c.start));
    if (c.game == kRide) {
      EXPECT_EQ(text("pyramid.box08"), std::to_string(c.start + 25 * (c.m + 1)));
    }
    if (c.game == kWheel) {
      // Prizes 5 x (20 m .. 30 m - 1).
      for (int i = 1; i <= 9; ++i) {
        const std::string t = text("spinWheel.wheel.s" + std::to_string(i));
        if (t == "X") continue;
        const int prize = std::stoi(t);
        EXPECT_GE(prize, 100 * c.m);
        EXPECT_LT(prize, 150 * c.m);
      }
    }
  }
}

TEST_F(BonusDispatch, ARandomBonusKeepsTheMultiplierTheLastBonusLeft) {
  setBetLines(1, 1);
  // A reel bonus of four symbols: m 4.
  spinWith(kFourBonus);
  Draws d{pick(kChoose, 4), pick(0, 5)};
  const Draws deal = collectFirst();
  d.insert(d.end(), deal.begin(), deal.end());
  push(d);
  toSpinEnd();
  wait(3000);
  EXPECT_EQ(st().spin.bonusMultiplier, 4);
  EXPECT_EQ(game()->winTotal(), 80);
  playQuickChoose();
  press("bonusNotifier.btn");
  ASSERT_TRUE(idle());
  // The random bonus on the next press: m still 4, a drawn start total (k 3: 240).
  Draws r{pick(2, 5)};
  r.insert(r.end(), deal.begin(), deal.end());
  openBonus(kChoose, r);
  EXPECT_EQ(st().spin.bonusMultiplier, 4);
  EXPECT_EQ(game()->winTotal(), 240);
  playQuickChoose();
  press("bonusNotifier.btn");
  // An ordinary spin: m 0 again, so the next random bonus plays at the fixed 250 and leaves m 1.
  spinWith(losingGrid());
  toSpinEnd();
  ASSERT_TRUE(idle()) << text("winnerBox") << " " << st().spin.bonusMultiplier;
  openBonus(kChoose, deal);
  EXPECT_EQ(game()->winTotal(), 250);
  EXPECT_EQ(st().spin.bonusMultiplier, 1);
  playQuickChoose();
  press("bonusNotifier.btn");
  // Right after it: m 1 and a drawn start total, 20 x k.
  for (int k = 1; k <= 5; ++k) {
    Draws again{pick(k - 1, 5)};
    again.insert(again.end(), deal.begin(), deal.end());
    openBonus(kChoose, again);
    EXPECT_EQ(game()->winTotal(), 20 * k);
    playQuickChoose();
    press("bonusNotifier.btn");
  }
}

TEST_F(BonusDispatch, TheTotalJoinsTheLastSpinsWinAndIsPaidAtTheNotice) {
  st().bank.creditValue = 10_cents;
  setBetLines(1, 1);
  spinWith(kThreeOnLine1);
  toSpinEnd();
  const rules::Credits lineWin = st().spin.win;
  ASSERT_GT(lineWin, 0);
  const Cents cash = st().bank.cash;
  st().stats.bestBonusWin = 500;
  // A random bonus: no stake, and the win and its messages are still the last spin's.
  openBonus(kChoose, collectFirst());
  EXPECT_EQ(st().bank.cash, cash);
  press("item01");
  wait(1499);
  EXPECT_EQ(st().bank.cash, cash);
  wait(1);
  EXPECT_EQ(st().bank.cash, cash + 2500_cents);  // 250 credits at 10 cents
  EXPECT_EQ(text("cashBox"), fx::GlobalFunctions::format(st().bank.cash.decimalText(), true, true));
  EXPECT_EQ(st().spin.win, lineWin + 250);
  EXPECT_EQ(text("paidBox"), std::to_string(lineWin + 250));
  EXPECT_EQ(g().spinCycle().winDisplay().entries().front().text, std::to_string(lineWin + 250));
  EXPECT_EQ(st().stats.bestBonusWin, 500);  // credits: 250 is less
  // The record on storage holds the paid cash at once.
  const auto record = nlohmann::json::parse(host->storedRecord());
  EXPECT_DOUBLE_EQ(record["cash"].get<double>(), st().bank.cash.dollars());
  press("bonusNotifier.btn");
  EXPECT_TRUE(idle());
}

TEST_F(BonusDispatch, ABonusThatWonNothingElseStartsTheWinDisplay) {
  setBetLines(1, 1);
  spinWith({{{1, 12, 3}, {4, 5, 6}, {1, 12, 3}, {4, 5, 6}, {1, 12, 3}}});
  Draws d{pick(kChoose, 4), pick(0, 5)};  // m 3, k 1: 60
  const Draws deal = collectFirst();
  d.insert(d.end(), deal.begin(), deal.end());
  push(d);
  toSpinEnd();
  wait(3000);
  playQuickChoose();
  EXPECT_EQ(st().spin.win, 60);
  EXPECT_EQ(text("paidBox"), "60");
  EXPECT_EQ(g().spinCycle().winDisplay().entries().front().text, "60");
}

TEST_F(BonusDispatch, WhatFollowsTheNotice) {
  // bonusesPlayed reaches 10 with this bonus: a progress trophy is newly earned at the notice.
  auto earnAtTheNotice = [this] {
    st().stats.bonusesPlayed = 9;
    st().trophies.progress[16] = state::kNotYet;
  };
  {
    SCOPED_TRACE("a new trophy, no free spins: the achievement notice");
    earnAtTheNotice();
    openBonus(kChoose, collectFirst());
    playQuickChoose();
    EXPECT_EQ(st().trophies.progress[16], state::kDone);
    press("bonusNotifier.btn");
    // The interstitial after the bonus first: the notice waits for it to close.
    ASSERT_TRUE(ads.showing);
    wait(2000);
    EXPECT_EQ(v().notices.achievement->currentFrame(), 1);
    EXPECT_FALSE(idle());
    ads.dismiss();
    EXPECT_GT(v().notices.achievement->currentFrame(), 1);
    EXPECT_FALSE(idle());
    wait(4000);
    EXPECT_TRUE(idle());
  }
  {
    SCOPED_TRACE("free spins pending and a new trophy: the free spins, no achievement");
    restartIdle();
    achieveAllTrophies();
    earnAtTheNotice();
    setBetLines(1, 2);
    spinWith(kBonusAndFreeSpins);
    Draws d{pick(kChoose, 4), pick(0, 5)};
    const Draws deal = collectFirst();
    d.insert(d.end(), deal.begin(), deal.end());
    push(d);
    toSpinEnd();
    wait(3000);
    playQuickChoose();
    press("bonusNotifier.btn");
    EXPECT_EQ(v().notices.achievement->currentFrame(), 1);
    EXPECT_EQ(text("bonusNotifier.textBox01"), "FREE SPINS x5");
  }
  {
    SCOPED_TRACE("nothing pending: the idle machine");
    restartIdle();
    achieveAllTrophies();
    openBonus(kChoose, collectFirst());
    playQuickChoose();
    press("bonusNotifier.btn");
    EXPECT_TRUE(idle());
    EXPECT_EQ(v().notices.achievement->currentFrame(), 1);
  }
}

TEST_F(BonusDispatch, ARandomBonusAfterAnAnnouncedTrophyDoesNotAnnounceItAgain) {
  // The spin wins a symbol trophy (three 3s) and announces it; the random bonus on the next
  // press has no trophy of its own.
  st().trophies.symbol.fill(state::kNotYet);
  setBetLines(1, 1);
  spinWith(kThreeOnLine1);
  toSpinEnd();
  EXPECT_GT(v().notices.achievement->currentFrame(), 1);
  wait(5000);
  ASSERT_TRUE(idle());
  openBonus(kChoose, collectFirst());
  playQuickChoose();
  press("bonusNotifier.btn");
  EXPECT_EQ(v().notices.achievement->currentFrame(), 1);
  EXPECT_TRUE(idle());
}

TEST_F(BonusDispatch, TheBonusMusicPausesWhileTheAppIsAwayAndResumesWhereItWas) {
  openBonus(kWheel, wheelDraws({0, 1, 2, 3, 4, 5, 6, 7}, 4, 0));
  wait(4000);
  hp().sound().takeLog();
  hp().input().focusLost();
  auto log = hp().sound().takeLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].name, "Music02");
  EXPECT_TRUE(log[0].stop);
  EXPECT_EQ(log[0].positionMs, 4000);
  wait(60000);
  hp().input().focusGained();
  log = hp().sound().takeLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_FALSE(log[0].stop);
  EXPECT_EQ(log[0].positionMs, 4000);
  EXPECT_TRUE(el("spinWheel.wheel").hasPressListener("spinWheel"));  // the game waits on
}

TEST_F(BonusDispatch, EveryGameEndsAndPaysOnceWhateverIsPressed) {
  // Each game to its ending; then everything the player could press or do, all through the delay.
  Draws wheel = wheelDraws({0, 1, 2, 3, 4, 5, 6, 7}, 0, 3);
  const Draws toX = spinDraws(6, 4);  // lands on the X
  wheel.insert(wheel.end(), toX.begin(), toX.end());
  Draws board = boardDraws("PPCPPCPPCPPCPPCPP");
  const Draws toCollect = rollDraws(3);
  board.insert(board.end(), toCollect.begin(), toCollect.end());
  struct Case {
    Game game;
    Draws draws;
    const char* press;
  };
  const Case cases[] = {
      {kChoose, collectFirst(), "item01"},
      {kWheel, wheel, "spinWheel.wheel"},
      {kRide, {pick(0, 2), pick(3, 6)}, "collectBtn"},
      {kBoard, board, "gameBoard.dice.dice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.press);
    restartIdle();
    achieveAllTrophies();
    openBonus(c.game, c.draws);
    applause();
    press(c.press);
    for (int i = 0; i < 2000 && !game()->ended(); ++i) wait(10);
    ASSERT_TRUE(game()->ended());
    ASSERT_FALSE(noticeShows());
    const rules::Credits total = game()->winTotal();
    for (int i = 0; i < 20 && !noticeShows(); ++i) {
      pressEverything();
      wait(100);
    }
    ASSERT_TRUE(noticeShows());
    pressEverything();
    wait(10000);
    EXPECT_EQ(applause(), 1);
    EXPECT_EQ(game()->winTotal(), total);
    EXPECT_EQ(
        text("bonusNotifier.textBox01"),
        "YOU WON " + fx::GlobalFunctions::format(static_cast<double>(total), false, false) + "!");
  }
}

}  // namespace
}  // namespace zestrel::testing
