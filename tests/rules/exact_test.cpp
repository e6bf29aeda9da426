// The exact math against the game's own evaluation: on short strips every outcome of a spin can
// be drawn and evaluated, so the chances the exact math computes (no win at all, a reel bonus and
// its multiplier, free spins, the line return) are checked against all of them; on the game's
// strips the line return is checked against every reading of a line. The volatility figure (the
// spread of a line's pay) is checked the same way.
#include <gtest/gtest.h>

#include <cmath>

#include "rules/evaluation.hpp"
#include "rules/exact.hpp"
#include "rules/pay_table.hpp"

namespace zestrel::rules {
namespace {

constexpr int W = kWild, F = kFreeSpin, B = kBonus;

using SmallStrips = std::array<std::array<int, 4>, kReels>;

ReelCounts countsOf(const SmallStrips& s) {
  ReelCounts r;
  for (std::size_t k = 0; k < kReels; ++k) {
    for (int c : s[k]) r.counts[k][static_cast<std::size_t>(c)] += 1;
    r.total[k] = 4;
  }
  return r;
}

struct Enumerated {
  long double noWin = 0, bonus = 0, freeSpins = 0, freeChance = 0, linePay = 0;
  long double line1 = 0, line1Squared = 0;  // line 1's pay and its square
  std::array<long double, 6> multiplier{};
};

/// Every spin of the strips (each reel: the 24 ordered draws of three of its four entries, or a
/// wild reel), evaluated, weighted by its chance.
Enumerated enumerate(const SmallStrips& s, double wildReel, int lines, int extra) {
  std::vector<std::array<int, 3>> draws[kReels];
  for (std::size_t k = 0; k < kReels; ++k)
    for (int a = 0; a < 4; ++a)
      for (int b = 0; b < 4; ++b)
        for (int c = 0; c < 4; ++c)
          if (a != b && a != c && b != c)
            draws[k].push_back({s[k][static_cast<std::size_t>(a)],
                                s[k][static_cast<std::size_t>(b)],
                                s[k][static_cast<std::size_t>(c)]});
  Enumerated e;
  auto add = [&](const Grid& g, long double p) {
    const LineTotals t = evaluateTotals(g, 1, lines, extra);
    e.noWin += t.won ? 0 : p;
    e.linePay += p * static_cast<long double>(t.lineWin) / lines;
    if (t.bonusPoints > 0) {
      e.bonus += p;
      e.multiplier[static_cast<std::size_t>(std::min(t.bonusPoints, 5))] += p;
    }
    e.freeSpins += p * t.freeSpins;
    e.freeChance += t.freeSpins > 0 ? p : 0;
    const auto one = static_cast<long double>(evaluateTotals(g, 1, 1, extra).lineWin);
    e.line1 += p * one;
    e.line1Squared += p * one * one;
  };
  for (int wild = -1; wild < kReels; ++wild) {
    long double p = wild < 0 ? 1 - wildReel : wildReel / kReels;
    std::array<std::size_t, kReels> n{};
    for (std::size_t k = 0; k < kReels; ++k) {
      n[k] = static_cast<int>(k) == wild ? 1 : draws[k].size();
      p /= static_cast<long double>(n[k]);
    }
    Grid g;
    g.wildReel = wild;
    for (std::size_t i0 = 0; i0 < n[0]; ++i0)
      for (std::size_t i1 = 0; i1 < n[1]; ++i1)
        for (std::size_t i2 = 0; i2 < n[2]; ++i2)
          for (std::size_t i3 = 0; i3 < n[3]; ++i3)
            for (std::size_t i4 = 0; i4 < n[4]; ++i4) {
              const std::size_t i[kReels] = {i0, i1, i2, i3, i4};
              for (std::size_t k = 0; k < kReels; ++k)
                g.cells[k] =
                    static_cast<int>(k) == wild ? std::array<int, 3>{W, W, W} : draws[k][i[k]];
              add(g, p);
            }
  }
  return e;
}

TEST(Exact, ChancesOfShortStripsAgreeWithEveryOutcomeEvaluated) {
  struct Case {
    const char* name;
    SmallStrips strips;
    double wildReel;
    int lines, extra;
  };
  const Case cases[] = {
      // runs of a code with wilds and the 9 beside scatter symbols of both kinds
      {"mixed", {{{3, W, B, F}, {3, 9, F, B}, {3, B, W, 5}, {5, B, F, 4}, {3, 1, B, 9}}}, 0, 15, 0},
      // a symbol twice on a strip (drawn without replacement), a wild reel, fewer lines
      {"repeats",
       {{{3, 3, W, B}, {B, 3, 9, F}, {F, B, 3, W}, {3, W, F, F}, {9, 3, B, B}}},
       0.2,
       9,
       1},
      // scatter-heavy strips: wins of three to five bonus or free-spin symbols on many lines
      {"scatters",
       {{{B, F, W, 1}, {B, F, B, 2}, {F, B, F, W}, {B, B, F, 1}, {F, B, W, 2}}},
       0.05,
       15,
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ReelCounts counts = countsOf(c.strips);
    const Enumerated e = enumerate(c.strips, c.wildReel, c.lines, c.extra);
    const ScatterOdds bonus = scatterOdds(counts, c.wildReel, kBonus, c.lines, c.extra);
    const ScatterOdds spins = scatterOdds(counts, c.wildReel, kFreeSpin, c.lines, c.extra);
    auto same = [](double exact, long double all) {
      EXPECT_NEAR(exact, static_cast<double>(all), 1e-12);
    };
    same(noWinChance(counts, c.wildReel, c.lines), e.noWin);
    same(bonus.anyChance, e.bonus);
    for (std::size_t m = 3; m <= 5; ++m) same(bonus.multiplier[m], e.multiplier[m]);
    same(spins.anyChance, e.freeChance);
    same(spins.freeSpins, e.freeSpins);
    same(lineReturn(counts, c.wildReel), e.linePay);
    const LineSpread spread = lineSpread(counts, c.wildReel);
    same(spread.mean, e.line1);
    same(spread.deviation, std::sqrt(e.line1Squared - e.line1 * e.line1));
    // the cases are not trivial
    EXPECT_GT(e.noWin, 1e-3);
    EXPECT_GT(e.bonus, 1e-2);
    EXPECT_GT(e.freeChance, 1e-3);
  }
}

/// Expected pay of line 1 per credit bet: every one of the 12^5 readings of its cells evaluated
/// (the other rows hold nothing that wins) and weighed by its cells' chances; reel `wild` (or
/// none, -1) a wild reel.
double everyReading(const ReelCounts& r, int wild) {
  double value = 0;
  Grid g;
  for (auto& reel : g.cells) reel = {1, 1, 1};
  for (int i = 0; i < 12 * 12 * 12 * 12 * 12; ++i) {
    double p = 1;
    int rest = i;
    for (int k = 4; k >= 0 && p > 0; --k) {
      const int code = rest % 12 + 1;
      rest /= 12;
      const auto kk = static_cast<std::size_t>(k);
      g.cells[kk][1] = code;
      p *= k == wild
               ? (code == W ? 1.0 : 0.0)
               : static_cast<double>(r.counts[kk][static_cast<std::size_t>(code)]) / r.total[kk];
    }
    if (p > 0) value += p * static_cast<double>(evaluateTotals(g, 1, 1, 0).lineWin);
  }
  return value;
}

TEST(Exact, LineReturnOfTheGameStripsIsEveryReadingOfALineWeighed) {
  struct Case {
    StripLevels levels;
    bool freeSpins;
  };
  const Case cases[] = {{{}, false}, {{3, 2, 3}, false}, {{}, true}, {{1, 2, 0}, true}};
  for (const auto& c : cases) {
    const ReelCounts r = reelCounts(c.levels, c.freeSpins);
    const double plain = everyReading(r, -1);
    double wild = 0;
    for (int k = 0; k < kReels; ++k) wild += everyReading(r, k) / kReels;
    EXPECT_NEAR(lineReturn(r, 0), plain, 1e-12);
    EXPECT_NEAR(lineReturn(r, 0.3), 0.7 * plain + 0.3 * wild, 1e-12);
    EXPECT_NEAR(lineSpread(r, 0.3).mean, lineReturn(r, 0.3), 1e-12);
  }
}

TEST(Exact, StatedChancesOfTheMachine) {
  MachineSetup m;
  EXPECT_DOUBLE_EQ(wildReelChance(0), 5.0 / 200);
  EXPECT_DOUBLE_EQ(wildReelChance(2), 7.0 / 200);
  EXPECT_DOUBLE_EQ(randomBonusChance(m), 7.0 / 200);
  EXPECT_DOUBLE_EQ(respinChance(m), 0);
  m.respinOn = true;
  m.respinPoints = 2;
  m.randomBonusPoints = 8;
  EXPECT_DOUBLE_EQ(respinChance(m), 5.0 / 100);
  EXPECT_DOUBLE_EQ(randomBonusChance(m), 13.0 / 200);
  m.bet = 0;
  EXPECT_DOUBLE_EQ(randomBonusChance(m), 0);
}

}  // namespace
}  // namespace zestrel::rules
