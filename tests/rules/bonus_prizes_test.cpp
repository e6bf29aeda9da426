// The bonus games' prize rules as pure functions of the draws: the ranges every draw can give, the
// order the draws are taken in, and the chances of the game pick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>

#include "rules/bonus_prizes.hpp"

namespace zestrel::rules {
namespace {

/// Given draws first, then a seeded generator; counts what it hands out.
class Draws : public platform::RandomSource {
 public:
  explicit Draws(std::initializer_list<double> us = {}, std::uint64_t seed = 1)
      : queue_(us), rng_(seed) {}
  double next() override {
    ++taken;
    if (queue_.empty()) return rng_.next();
    const double u = queue_.front();
    queue_.pop_front();
    return u;
  }
  int taken = 0;

 private:
  std::deque<double> queue_;
  platform::Xoshiro256 rng_;
};

constexpr double kTop = 0x1.fffffffffffffp-1;  // the largest draw below 1

TEST(BonusPrizes, ADrawJustBelowOneStaysInRange) {
  Draws d{kTop, kTop, kTop};
  EXPECT_EQ(drawIndex(d, 9), 8);
  EXPECT_EQ(drawIndex(d, 1301), 1300);
  EXPECT_EQ(drawIndex(d, 1), 0);  // a list of one still takes its draw
  EXPECT_EQ(d.taken, 3);
}

TEST(BonusPrizes, TheGameIsDrawnFromFourWithEqualChance) {
  Draws fixed{0, 0.2499, 0.25, 0.5, 0.75, kTop};
  const BonusKind order[] = {BonusKind::ChooseTillCollect, BonusKind::ChooseTillCollect,
                             BonusKind::WheelSpin,         BonusKind::LetItRide,
                             BonusKind::GameBoard,         BonusKind::GameBoard};
  for (BonusKind k : order) EXPECT_EQ(drawBonusKind(fixed), k);
  Draws seeded({}, 2026);
  std::array<double, 4> seen{};
  const int n = 400000;
  for (int i = 0; i < n; ++i) seen[static_cast<std::size_t>(drawBonusKind(seeded))] += 1;
  const double se = std::sqrt(0.25 * 0.75 / n);
  for (double s : seen) EXPECT_NEAR(s / n, 0.25, 4 * se);
}

TEST(BonusPrizes, StartTotalsByGameAndMultiplier) {
  struct Case {
    BonusKind kind;
    int inForce;
    double kDraw;
    int m;
    Credits start;
    int draws;
  };
  const Case cases[] = {
      {BonusKind::ChooseTillCollect, 0, 0, 1, 250, 0},
      {BonusKind::GameBoard, 0, 0, 1, 250, 0},
      {BonusKind::WheelSpin, 1, 0, 1, 20, 1},
      {BonusKind::WheelSpin, 1, kTop, 1, 100, 1},
      {BonusKind::LetItRide, 3, 0.5, 3, 180, 1},
      {BonusKind::GameBoard, 3, 0.5, 3, 90, 1},
      {BonusKind::ChooseTillCollect, 6, kTop, 5, 500, 1},
      {BonusKind::GameBoard, 15, kTop, 5, 250, 1},
  };
  for (const auto& c : cases) {
    Draws d{c.kDraw};
    const auto s = bonusStart(c.kind, c.inForce, d);
    EXPECT_EQ(s.multiplier, c.m) << c.inForce;
    EXPECT_EQ(s.startTotal, c.start) << c.inForce;
    EXPECT_EQ(d.taken, c.draws) << c.inForce;
  }
  Draws k0{0.49, 0.5};
  EXPECT_EQ(drawRungStep(4, k0), 4);
  EXPECT_EQ(drawRungStep(4, k0), 5);
}

TEST(BonusPrizes, TheDealHidesFiveCollectsAndTenPrizesInTheirRange) {
  // All draws 0: every prize the lowest, and each item takes the first entry left.
  Draws zeros{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const auto items = dealItems(5, 10, 20, 5, zeros);
  EXPECT_EQ(zeros.taken, 25);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(items[static_cast<std::size_t>(i)], i < 5 ? kCollect : 50);
  for (int m = 1; m <= 5; ++m) {
    Draws d({}, static_cast<std::uint64_t>(m));
    std::set<Credits> prizes;
    for (int deal = 0; deal < 2000; ++deal) {
      const auto v = dealItems(5, 10 * m, 20 * m, 5, d);
      EXPECT_EQ(std::count(v.begin(), v.end(), kCollect), 5);
      for (Credits p : v)
        if (p != kCollect) prizes.insert(p);
    }
    // Every multiple of 5 from 50 m to 100 m, and nothing else.
    EXPECT_EQ(*prizes.begin(), 50 * m);
    EXPECT_EQ(*prizes.rbegin(), 100 * m);
    EXPECT_EQ(static_cast<int>(prizes.size()), 10 * m + 1);
  }
}

TEST(BonusPrizes, TheWheelHoldsEightPrizesAndOneXInShuffledOrder) {
  for (int m = 1; m <= 5; ++m) {
    Draws d({}, static_cast<std::uint64_t>(10 + m));
    std::set<Credits> prizes;
    std::array<int, 9> xAt{};
    for (int i = 0; i < 9000; ++i) {
      const auto v = wheelValues(10 * m, 20 * m, 5, d);
      EXPECT_EQ(std::count(v.begin(), v.end(), kWheelX), 1);
      xAt[static_cast<std::size_t>(std::find(v.begin(), v.end(), kWheelX) - v.begin())] += 1;
      for (Credits p : v)
        if (p != kWheelX) prizes.insert(p);
    }
    EXPECT_EQ(*prizes.begin(), 100 * m);       // m 1: 100 .. 145
    EXPECT_EQ(*prizes.rbegin(), 150 * m - 5);  // m 5: 500 .. 745
    EXPECT_EQ(static_cast<int>(prizes.size()), 10 * m);
    for (int n : xAt) EXPECT_NEAR(n, 1000, 200);  // X anywhere
  }
  // Eight prizes, then a shuffle that leaves every entry where it is (X stays on s9).
  Draws order{0,       0,       0,       0,       0,       0,       0,       0.99,
              8.5 / 9, 7.5 / 8, 6.5 / 7, 5.5 / 6, 4.5 / 5, 3.5 / 4, 2.5 / 3, 1.5 / 2};
  const auto v = wheelValues(10, 20, 5, order);
  EXPECT_EQ(v[8], kWheelX);
  EXPECT_EQ(v[0], 100);
  EXPECT_EQ(v[7], 145);
  EXPECT_EQ(order.taken, 16);
}

TEST(BonusPrizes, TheWheelsLightSlowsByTheTable) {
  const std::pair<double, int> intervals[] = {
      {11, 75}, {10, 75},   {9.99, 100}, {5, 100},    {4.99, 175}, {3, 175}, {2.5, 200},
      {2, 200}, {1.5, 250}, {1, 250},    {0.01, 350}, {0, 0},      {-0.3, 0}};
  for (auto [speed, ms] : intervals) EXPECT_EQ(wheelTickIntervalMs(speed), ms) << speed;
  Draws spin{0, 0, kTop, kTop};
  const auto slow = drawWheelSpin(spin), fast = drawWheelSpin(spin);
  EXPECT_EQ(slow.speed, 6);
  EXPECT_DOUBLE_EQ(slow.reduction, 0.1);
  EXPECT_EQ(fast.speed, 11);
  EXPECT_DOUBLE_EQ(fast.reduction, 0.4);
  for (int n = 0; n <= 12; ++n)
    EXPECT_EQ(wheelGrowsX(n), n == 3 || n == 5 || n == 7 || n == 9) << n;
  std::array<Credits, 9> v{kWheelX, 100, kWheelX, 100, 100, 100, 100, 100, 100};
  Draws x{0.01, 0.25, 0.2};  // s1 and s3 are X already: the third draw, s2
  EXPECT_EQ(drawNewX(v, x), 1);
  EXPECT_EQ(x.taken, 3);
  v.fill(kWheelX);
  EXPECT_EQ(drawNewX(v, x), -1);
}

TEST(BonusPrizes, TheBoardRunsTwoToFourSpacesBetweenCollectsWithRisingPrizes) {
  for (int m = 1; m <= 5; ++m) {
    Draws d({}, static_cast<std::uint64_t>(100 + m));
    for (int b = 0; b < 3000; ++b) {
      const auto board = getBoardValues(10 * m, 20 * m, 5, d);
      ASSERT_EQ(board[0].kind, SpaceKind::Start);
      ASSERT_EQ(board[18].kind, SpaceKind::Finish);
      int collects = 0, run = 0;
      for (int i = 1; i < 18; ++i) {
        const auto& s = board[static_cast<std::size_t>(i)];
        if (s.kind == SpaceKind::Collect) {
          EXPECT_GE(run, 2);
          EXPECT_LE(run, 4);
          ++collects;
          run = 0;
          continue;
        }
        ++run;
        if (s.kind == SpaceKind::Prize) {
          // Each COLLECT before a prize raises both ends of its range by 25.
          EXPECT_GE(s.prize, 50 * m + 25 * collects);
          EXPECT_LE(s.prize, 100 * m + 25 * collects);
          EXPECT_EQ(s.prize % 5, 0);
        }
      }
      EXPECT_LE(run, 4);
      EXPECT_GE(collects, 3);
      EXPECT_LE(collects, 5);
      EXPECT_GE(board[18].prize, 50 * m + 25 * collects + 50);
      EXPECT_LE(board[18].prize, 100 * m + 25 * collects + 50);
    }
  }
  // The order: the run, then per space the "x1" chance and the prize; COLLECT draws the next run.
  Draws order{0,            // run of 2
              0.5,  0,      // a prize, the lowest: 50
              0.1,          // x1
              0.99,         // COLLECT, next run 4
              0.5,  0.99};  // a prize, the highest after one COLLECT: 125
  const auto board = getBoardValues(10, 20, 5, order);
  EXPECT_EQ(board[1].kind, SpaceKind::Prize);
  EXPECT_EQ(board[1].prize, 50);
  EXPECT_EQ(board[2].kind, SpaceKind::Multiplier);
  EXPECT_EQ(board[3].kind, SpaceKind::Collect);
  EXPECT_EQ(board[4].prize, 125);
  EXPECT_GE(order.taken, 7);
}

TEST(BonusPrizes, TheLadderAndItsBadNumbers) {
  EXPECT_EQ(ladderValues(250, 1, 5),
            (std::array<Credits, 9>{250, 275, 325, 400, 500, 625, 775, 950, 1150}));
  EXPECT_EQ(ladderValues(250, 2, 5),
            (std::array<Credits, 9>{250, 300, 375, 475, 600, 750, 925, 1125, 1350}));
  for (int k0 = 1; k0 <= 6; ++k0) EXPECT_EQ(ladderValues(100, k0, 5)[8], 100 + 200 * k0 + 700);
  // Climbing from the bottom: one bad number at the start, two from rung 2, three from rung 4,
  // four from rung 5, and never more.
  Draws d({}, 9);
  std::vector<int> good{1, 2, 3, 4, 5, 6}, bad;
  const std::size_t badAt[] = {1, 1, 2, 2, 3, 4, 4, 4, 4};
  for (int rung = 0; rung < 9; ++rung) {
    chooseBadRoll(rung, good, bad, d);
    EXPECT_EQ(bad.size(), badAt[rung]) << rung;
    EXPECT_EQ(good.size() + bad.size(), 6u);
    for (int b : bad) EXPECT_EQ(std::find(good.begin(), good.end(), b), good.end());
  }
  // The draw picks among the numbers still good, in their order.
  std::vector<int> g2{1, 2, 3, 4, 5, 6}, b2;
  Draws picks{0.99, 0.0};
  chooseBadRoll(0, g2, b2, picks);
  chooseBadRoll(2, g2, b2, picks);
  EXPECT_EQ(b2, (std::vector<int>{6, 1}));
  EXPECT_EQ(g2, (std::vector<int>{2, 3, 4, 5}));
}

TEST(BonusPrizes, TheDieRollsOneToSixForOneToTwoAndAThirdSeconds) {
  Draws d{0, kTop, 0, kTop};
  EXPECT_EQ(rollFace(6, d), 1);
  EXPECT_EQ(rollFace(6, d), 6);
  EXPECT_EQ(rollDurationMs(d), 1000);
  EXPECT_EQ(rollDurationMs(d), 2300);
}

}  // namespace
}  // namespace zestrel::rules
