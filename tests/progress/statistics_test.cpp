// Lifetime statistics after wins, losses, bonuses and free spins, and the statistics window that
// shows them (its pages, its two number forms and the win ratio's four forms).
#include <gtest/gtest.h>

#include "fx/global_functions.hpp"
#include "progress/progress_fixture.hpp"
#include "rules/statistics.hpp"

namespace zestrel::testing {
namespace {

// Pays 3 credits per credit bet on line 1 (three 3s).
const Grid kSmallWin = {{{1, 3, 2}, {4, 3, 6}, {1, 3, 2}, {4, 5, 6}, {1, 2, 3}}};
// Three bonus symbols on line 1, nothing else.
const Grid kBonusLine = {{{1, 12, 3}, {4, 5, 6}, {1, 12, 3}, {4, 5, 6}, {1, 12, 3}}};
// Three free-spin symbols on line 1.
const Grid kFreeSpinLine = {{{1, 11, 3}, {4, 1, 6}, {1, 11, 3}, {4, 2, 6}, {1, 11, 3}}};

class Statistics : public WindowTest {
 protected:
  void SetUp() override { achieveAllTrophies(); }
  void spin(const Grid& grid) {
    spinWith(grid);
    toSpinEnd();
  }
};

TEST_F(Statistics, WinsLossesAndStreaks) {
  setBetLines(2, 1);
  struct Step {
    const Grid* grid;
    std::int64_t wins, losses, streakWon, streakLost, winStreak, lossStreak;
  };
  const Grid lose = losingGrid();
  const Step steps[] = {
      {&lose, 0, 1, 0, 1, 0, 1},      {&lose, 0, 2, 0, 2, 0, 2}, {&lose, 0, 3, 0, 3, 0, 3},
      {&kSmallWin, 1, 3, 1, 0, 1, 3},  // first win after a run
      {&kSmallWin, 2, 3, 2, 0, 2, 3}, {&lose, 2, 4, 0, 1, 2, 3}, {&kSmallWin, 3, 4, 1, 0, 2, 3},
  };
  for (const Step& s : steps) {
    spin(*s.grid);
    const auto& stats = st().stats;
    EXPECT_EQ(stats.wins, s.wins);
    EXPECT_EQ(stats.losses, s.losses);
    EXPECT_EQ(stats.streak[0], s.streakWon);
    EXPECT_EQ(stats.streak[1], s.streakLost);
    EXPECT_EQ(stats.winStreak, s.winStreak);
    EXPECT_EQ(stats.lossStreak, s.lossStreak);
  }
  // Each win paid 6 credits at 1¢; seven stakes of 2 credits were taken.
  EXPECT_EQ(st().stats.totalWon, 18_cents);
  EXPECT_EQ(st().stats.totalLost, 14_cents);
  EXPECT_EQ(st().stats.bestOverallWin, 6);
}

TEST_F(Statistics, BestWinsAreKeptPerCreditValue) {
  setBetLines(1, 1);
  spin(kSmallWin);  // 3 credits at 1¢
  press("creditBtn");
  press("creditBtn");  // 5¢
  setBetLines(1, 0);   // bet 2
  spin(kSmallWin);     // 6 credits at 5¢: 30¢
  press("creditBtn");  // 10¢
  spin(losingGrid());
  const auto& best = st().stats.bestWin;
  EXPECT_EQ(best[0], 3_cents);
  EXPECT_EQ(best[1], 0_cents);
  EXPECT_EQ(best[2], 30_cents);
  EXPECT_EQ(best[3], 0_cents);
  EXPECT_EQ(st().stats.bestOverallWin, 6);
  // A smaller win at the same value keeps the best.
  press("creditBtn");
  press("creditBtn");  // back through $20 to 1¢
  ASSERT_EQ(st().bank.creditValue, 1_cents);
  setBetLines(24, 0);  // bet 1 again
  ASSERT_EQ(st().bank.bet, 1);
  spin(kSmallWin);
  EXPECT_EQ(best[0], 3_cents);
}

TEST_F(Statistics, ABonusWithoutALineWinIsALossAndItsTotalCountsAtItsEnd) {
  setBetLines(1, 1);
  spinWith(kBonusLine);
  toSpinEnd();
  // The trigger counted the bonus before the spin's own statistics.
  EXPECT_EQ(st().stats.bonusesPlayed, 1);
  EXPECT_EQ(st().stats.losses, 1);
  EXPECT_EQ(st().stats.wins, 0);
  EXPECT_EQ(st().stats.streak[1], 1);
  playBonusToItsResult();
  const rules::Credits total = st().stats.bestBonusWin;  // the first bonus: its total
  EXPECT_GT(total, 0);
  EXPECT_EQ(
      text("bonusNotifier.textBox02"),
      "YOU WON " + fx::GlobalFunctions::format(static_cast<double>(total), false, false) + "!");
  EXPECT_EQ(st().stats.totalWon, rules::worth(total, 1_cents));
  // A bonus is no line win: no win counted, no best win of a spin or a credit value.
  EXPECT_EQ(st().stats.wins, 0);
  EXPECT_EQ(st().stats.bestOverallWin, 0);
  EXPECT_EQ(st().stats.bestWin[0], 0_cents);
  settle();
  EXPECT_EQ(st().stats.losses, 1);
}

TEST_F(Statistics, FreeSpinsCountWhatIsLeftAndTheBestRunIsKept) {
  setBetLines(1, 1);
  spin(kFreeSpinLine);
  EXPECT_EQ(st().stats.freeSpinsWon, 5);
  // The series: the first free spin awards five more (4 left + 5 = 9 are added), the second wins
  // 3 credits, the other eight lose.
  forceOutcome(kFreeSpinLine, -1, true);
  forceOutcome(kSmallWin, -1, true);
  for (int i = 0; i < 8; ++i) forceOutcome(losingGrid(), -1, true);
  press("bonusNotifier.btn");
  EXPECT_EQ(st().stats.freeSpinsWon, 5 + 9);
  settle();
  EXPECT_EQ(hp().random().game().queued(), 0u);
  EXPECT_EQ(st().stats.bestFreeSpinWin, 3);
  EXPECT_EQ(st().stats.freeSpinsWon, 14);
  // Each free spin was a spin of its own: the paid spin and ten free ones.
  EXPECT_EQ(st().stats.wins, 1);
  EXPECT_EQ(st().stats.losses, 10);
}

// --- the window ---

TEST(WinRatio, FourForms) {
  const struct {
    std::int64_t wins, losses;
    const char* shown;
  } cases[] = {
      {0, 0, "0.00"},  {5, 5, "1.00"},   {7, 0, "7.00"},   {1234, 0, "1234.00"},
      {3, 7, "0.43"},  {0, 4, "0.00"},   {1, 8, "0.13"},   {2, 3, "0.67"},
      {10, 4, "2.50"}, {1, 200, "0.01"}, {1, 201, "0.00"}, {20000, 3, "6666.67"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rules::winRatioText(c.wins, c.losses), c.shown) << c.wins << "/" << c.losses;
}

TEST_F(Statistics, WindowPagesShowCountsAndDollars) {
  auto& s = st().stats;
  s.wins = 1234567;
  s.losses = 1000;
  s.totalWon = Cents(123456789);
  s.totalLost = Cents(5);
  s.winStreak = 12;
  s.lossStreak = 3400;
  s.bonusesPlayed = 9;
  s.freeSpinsWon = 10000;
  for (std::size_t i = 0; i < 12; ++i) s.bestWin[i] = Cents(static_cast<std::int64_t>(i) * 1050);
  s.bestFreeSpinWin = 4500;
  s.bestBonusWin = 999;
  s.bestOverallWin = 1000000;
  openFromMenu("STATISTICS");
  EXPECT_EQ(g().windows().pageCount(), 3);
  const std::vector<std::vector<std::string>> pages = {
      {"1,234,567", "1,000", "1234.57", "$1,234,567.89", "$0.05", "12", "3,400", "9", "10,000"},
      {"$0.00", "$10.50", "$21.00", "$31.50", "$42.00", "$52.50", "$63.00", "$73.50", "$84.00"},
      {"$94.50", "$105.00", "$115.50", "4,500", "999", "1,000,000", "", "", ""},
  };
  for (std::size_t p = 0; p < 3; ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    EXPECT_EQ(frame("statistics.contents"), static_cast<int>(p) + 1);
    for (std::size_t r = 0; r < 9; ++r)
      EXPECT_EQ(text("statistics.contents.textBox0" + std::to_string(r + 1)), pages[p][r]) << r;
    EXPECT_EQ(shows("statistics.prevBtn"), p > 0);
    EXPECT_EQ(shows("statistics.nextBtn"), p < 2);
    if (p < 2) press("statistics.nextBtn");
  }
  EXPECT_EQ(text("statistics.contents.caption06"), "BEST SPIN (CREDITS)");
  EXPECT_EQ(text("statistics.contents.caption07"), "");
  press("statistics.prevBtn");
  EXPECT_EQ(text("statistics.contents.caption01"), "BEST WIN AT 1\xC2\xA2");
  EXPECT_EQ(text("statistics.contents.textBox02"), "$10.50");
}

}  // namespace
}  // namespace zestrel::testing
