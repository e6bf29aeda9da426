// Line evaluation: both readings, wild substitution and multipliers, bonus and free-spin lines.
#include <gtest/gtest.h>

#include "game_fixture.hpp"
#include "rules/evaluation.hpp"

namespace zestrel::testing {
namespace {

// The wild symbol's code, kept to one letter so that it stands out in the rows of digits below.
constexpr int W = 10;

class Paylines : public GameTest {
 protected:
  /// Puts rows (top, middle, bottom; reel 1 first) on the reels and evaluates `lines` lines.
  /// The model starts a paid spin that shows the rows.
  void evaluate(const std::array<std::array<int, 5>, 3>& rows, int bet, int lines) {
    // The outcome must be forced before startSpin, which takes its result from the game's random
    // source. The model is called directly, with no button press, so bet, lines, cash and the
    // waiting state are set on every call, whatever the last one left.
    auto& s = st();
    Grid grid;
    // Turns rows into reels: the grid's first index is the reel, its second the row. With kTop, a
    // middle row of 3s and kBottom, reel 1 becomes {1, 3, 3}.
    for (std::size_t k = 0; k < 5; ++k) grid[k] = {rows[0][k], rows[1][k], rows[2][k]};
    s.bank.bet = bet;
    s.bank.lines = lines;
    s.bank.cash = Cents(1'000'000);
    g().model().setUpPlay().await = state::Await::Press;
    forceOutcome(grid, -1, s.freeSpins.inPlay());
    g().model().startSpin(state::SpinKind::Paid, hp().random().game());
  }
  // Words the wins with the bet now in the bank, so call it before the bet changes.
  std::vector<std::string> messages() {
    std::vector<std::string> m;
    for (const auto& w : st().spin.result.wins) m.push_back(engine::winText(w, st().bank.bet));
    return m;
  }
};

// Rows that pay nothing, to fill around a middle row under test.
constexpr std::array<int, 5> kTop = {1, 4, 1, 4, 1};
// In both filler rows each symbol differs from its neighbour, so a run from either end stops at
// one, and neither holds a wild (10), free-spin (11) or bonus (12) code.
constexpr std::array<int, 5> kBottom = {3, 6, 3, 6, 3};

struct LineCase {
  const char* what;
  std::array<int, 5> middle;  // the forward reading of line 1
  // Both readings together, bet included: five 3s pay 2 x 20 each way, 80 in all.
  rules::Credits win;         // credits at bet 2
  std::vector<std::string> messages;
  int bonusPoints;
  int freeSpins;
};

// The wilds inside a run set its multiplier: one gives 2, two give 4, and five in a row give 10.
// Wilds that found no symbol to stand for pay as wilds with no multiplier, as in W, W, W, W, 11.
TEST_F(Paylines, EdgeCasesOfOneLine) {
  const LineCase cases[] = {
      {"five of a kind pays both ways",
       {3, 3, 3, 3, 3},
       80,
       {"Line 1 pays 2 x 20 = 40", "Reverse Line 1 pays 2 x 20 = 40"},
       0,
       0},
      {"a wild extends the run; the second wild is not counted",
       {3, W, 3, 4, W},
       12,
       {"Line 1 pays 2 x 3 x 2 = 12"},
       0,
       0},
      {"leading wilds lend their place to the first symbol",
       {W, W, 5, 1, 2},
       48,
       {"Line 1 pays 2 x 6 x 4 = 48"},
       0,
       0},
      {"wilds never stand for the free-spin symbol",
       {W, W, W, W, 11},
       80,
       {"Line 1 pays 2 x 40 = 80"},
       0,
       0},
      {"five wilds: multiplier 10, both ways",
       {W, W, W, W, W},
       4000,
       {"Line 1 pays 2 x 100 x 10 = 2,000", "Reverse Line 1 pays 2 x 100 x 10 = 2,000"},
       0,
       0},
      {"bonus symbols count anywhere, forward only",
       {12, 4, 12, 6, 12},
       0,
       {"Line 1 pays BONUS"},
       3,
       0},
      {"bonus at the end of the line pays once",
       {1, 2, 12, 12, 12},
       0,
       {"Line 1 pays BONUS"},
       3,
       0},
      {"five bonus symbols", {12, 12, 12, 12, 12}, 0, {"Line 1 pays BONUS"}, 5, 0},
      {"two nines pay", {9, 9, 7, 1, 2}, 4, {"Line 1 pays 2 x 2 = 4"}, 0, 0},
      {"two wilds pay as wilds", {W, W, 11, 1, 2}, 6, {"Line 1 pays 2 x 3 = 6"}, 0, 0},
      {"two eights pay nothing", {8, 8, 7, 1, 2}, 0, {}, 0, 0},
      {"a reverse run pays in reverse only",
       {3, 2, 5, 5, 5},
       12,
       {"Reverse Line 1 pays 2 x 6 = 12"},
       0,
       0},
      {"three free-spin symbols anywhere",
       {11, 1, 11, 2, 11},
       0,
       {"Line 1 pays 5 FREE SPINS"},
       0,
       5},
      {"four free-spin symbols", {11, 11, 2, 11, 11}, 0, {"Line 1 pays 8 FREE SPINS"}, 0, 8},
      {"a wild at either end joins the run both ways",
       {W, 7, 7, 7, 7},
       400,
       {"Line 1 pays 2 x 50 x 2 = 200", "Reverse Line 1 pays 2 x 50 x 2 = 200"},
       0,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Awards add to the running total. Without this reset the case of four free-spin symbols would
    // end at 5 + 8 = 13 instead of 8.
    st().freeSpins.total = 0;
    evaluate({kTop, c.middle, kBottom}, 2, 1);
    EXPECT_EQ(st().spin.win, c.win);
    EXPECT_EQ(messages(), c.messages);
    EXPECT_EQ(st().spin.bonusMultiplier, c.bonusPoints);
    EXPECT_EQ(st().spin.bonusTrigger, c.bonusPoints > 0);
    EXPECT_EQ(st().freeSpins.total, c.freeSpins);
  }
}

// The same rows are evaluated twice and only the number of lines differs. With two lines the top
// row pays 20 forward and 20 in reverse, and the forward entry comes first.
TEST_F(Paylines, LinesNotInPlayNeverPay) {
  evaluate({{{3, 3, 3, 3, 3}, kTop, kBottom}}, 1, 1);  // line 2 (top) would pay
  EXPECT_EQ(st().spin.win, 0);
  EXPECT_TRUE(messages().empty());
  evaluate({{{3, 3, 3, 3, 3}, kTop, kBottom}}, 1, 2);
  EXPECT_EQ(st().spin.win, 40);
  EXPECT_EQ(messages().front(), "Line 2 pays 1 x 20 = 20");
}

TEST_F(Paylines, EntriesComeByLineThenHigherCodeThenForward) {
  // Line 1 (middle) pays 2 nines forward and a reverse run of 4s; line 2 (top) pays sevens.
  evaluate({{{7, 7, 7, 1, 2}, {9, 9, 4, 4, 4}, kBottom}}, 1, 2);
  EXPECT_EQ(messages(),
            (std::vector<std::string>{"Line 1 pays 1 x 2 = 2", "Reverse Line 1 pays 1 x 5 = 5",
                                      "Line 2 pays 1 x 10 = 10"}));
  // The entry holds a zero-based line index, while the text counts from 1.
  EXPECT_EQ(st().spin.result.wins[2].line, 1);
}

TEST_F(Paylines, TwoFreeSpinLinesAddUpAndCountTheRunningTotal) {
  st().stats.freeSpinsWon = 0;
  st().freeSpins.total = 0;
  // Three symbols in a run on top and three spread over the middle each award 5.
  evaluate({{{11, 11, 11, 1, 2}, {11, 2, 11, 3, 11}, kBottom}}, 1, 2);
  EXPECT_EQ(st().freeSpins.total, 10);
  EXPECT_TRUE(st().freeSpins.trigger);
  EXPECT_EQ(st().stats.freeSpinsWon, 5 + 10);  // the running total after each award
  EXPECT_FALSE(st().freeSpins.last);
}

TEST_F(Paylines, FreeSpinAwardCarriesTheShopBonus) {
  st().shop.levels.extraFreeSpins = 2;
  st().freeSpins.total = 3;  // a series runs: no new announcement
  st().freeSpins.trigger = false;
  evaluate({{kTop, {11, 11, 11, 11, 11}, kBottom}}, 1, 1);
  EXPECT_EQ(messages(), (std::vector<std::string>{"Line 1 pays 13 FREE SPINS"}));
  // The 13 spins are added to the 3 still running; they do not replace them.
  EXPECT_EQ(st().freeSpins.total, 16);
  EXPECT_FALSE(st().freeSpins.trigger);
}

TEST_F(Paylines, SymbolTrophiesAreSetOnceAndFlagTheSpin) {
  const auto& states = st().trophies.symbol;
  evaluate({{{3, 3, 3, 3, 3}, {3, 3, 3, 3, 3}, kBottom}}, 1, 2);  // 5 x code 3, four times
  // State 2 means achieved; a trophy not yet won is 1.
  EXPECT_EQ(states[3 * 2 + 0], 2);
  EXPECT_TRUE(st().spin.trophyTrigger);
  // Counts over the whole array, so that a trophy given for a shorter run or another symbol would
  // show.
  int achieved = 0;
  for (std::size_t i = 0; i < 36; ++i) achieved += states[i] == 2;
  EXPECT_EQ(achieved, 1);
  // Two of a kind has no trophy.
  evaluate({{kTop, {9, 9, 1, 2, 3}, kBottom}}, 1, 1);
  // The first spin set this flag, so the next spin has to clear it.
  EXPECT_FALSE(st().spin.trophyTrigger);
}

TEST(WildSubstitution, RewritesTheReadingAndCountsWilds) {
  struct Case {
    rules::Reading in, out;
    int n;
  };
  // Wilds are replaced only within the run that starts at reel 1. In {2, 3, W, W, W} the run ends
  // at once and the wilds stay; in {W, 4, W, 4, W} all three become 4s.
  const Case cases[] = {
      {{3, W, 3, 4, W}, {3, 3, 3, 4, W}, 1},   {{W, W, 5, 1, 2}, {5, 5, 5, 1, 2}, 2},
      {{W, W, W, W, 11}, {W, W, W, W, 11}, 0}, {{W, W, W, W, W}, {W, W, W, W, W}, 5},
      {{W, 12, 1, 1, 1}, {W, 12, 1, 1, 1}, 0}, {{11, W, W, 1, 1}, {11, W, W, 1, 1}, 0},
      {{2, 2, 2, 2, 2}, {2, 2, 2, 2, 2}, 0},   {{2, 3, W, W, W}, {2, 3, W, W, W}, 0},
      {{W, 4, W, 4, W}, {4, 4, 4, 4, 4}, 3},   {{6, W, W, W, W}, {6, 6, 6, 6, 6}, 4},
  };
  for (const auto& c : cases) {
    // The function rewrites its argument, so it gets a copy and the case stays as given.
    auto r = c.in;
    EXPECT_EQ(rules::substituteWilds(r), c.n);
    EXPECT_EQ(r, c.out);
  }
}

}  // namespace
}  // namespace zestrel::testing
