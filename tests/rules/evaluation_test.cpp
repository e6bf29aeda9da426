// The line evaluation against a plain reading of the pay rules: every line rewritten with its wilds
// standing in, then its run counted, bonus and free-spin symbols counted on the forward reading.
// Over many grids, drawn as the machine draws them and drawn with wilds everywhere, both agree win
// for win.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/random_source.hpp"
#include "rules/evaluation.hpp"
#include "rules/pay_table.hpp"
#include "rules/sim_random.hpp"

namespace zestrel::rules {
namespace {

struct Plain {
  int code = 0, column = 0;
};

Plain plainWin(const Reading& r, bool forward) {
  if (forward) {
    int bonus = 0, free = 0;
    for (int c : r) {
      bonus += c == kBonus;
      free += c == kFreeSpin;
    }
    if (bonus >= 3) return {kBonus, 5 - bonus};
    if (free >= 3) return {kFreeSpin, 5 - free};
  }
  const int first = r[0];
  if (first < 1 || first > kWild) return {};
  int run = 1;
  while (run < 5 && r[static_cast<std::size_t>(run)] == first) ++run;
  const int minRun = (first == 9 || first == kWild) ? 2 : 3;
  return run >= minRun ? Plain{first, 5 - run} : Plain{};
}

/// The wins of a grid as the rules read: line by line, the higher code's reading first.
std::vector<LineWin> plainEvaluate(const Grid& g, int bet, int lines, int extra) {
  std::vector<LineWin> out;
  for (int line = 0; line < lines; ++line) {
    Reading read[2];
    for (std::size_t k = 0; k < 5; ++k) {
      const int c = g.cells[k][static_cast<std::size_t>(kPaylines[line][k])];
      read[0][k] = c;
      read[1][4 - k] = c;
    }
    const int wilds[2] = {substituteWilds(read[0]), substituteWilds(read[1])};
    const Plain w[2] = {plainWin(read[0], true), plainWin(read[1], false)};
    const int order[2] = {w[1].code > w[0].code ? 1 : 0, w[1].code > w[0].code ? 0 : 1};
    for (int reading : order) {
      if (w[reading].code == 0) continue;
      LineWin x;
      x.line = line;
      x.reading = reading;
      x.code = w[reading].code;
      x.column = w[reading].column;
      x.wilds = x.code <= kWild ? wilds[reading] : 0;  // only runs have stand-ins
      x.pay = payTableEntry(x.code, x.column);
      if (x.code <= kWild) {
        x.multiplier = x.wilds == 0 ? 1 : x.wilds * kWildValue;
        x.amount = static_cast<Credits>(x.pay) * bet * x.multiplier;
      } else if (x.code == kBonus) {
        x.bonusPoints = 5 - x.column;
      } else {
        x.freeSpins = x.pay + extra + 1;
      }
      out.push_back(x);
    }
  }
  return out;
}

bool same(const LineWin& a, const LineWin& b) {
  return a.line == b.line && a.reading == b.reading && a.code == b.code && a.column == b.column &&
         a.wilds == b.wilds && a.pay == b.pay && a.multiplier == b.multiplier &&
         a.amount == b.amount && a.freeSpins == b.freeSpins && a.bonusPoints == b.bonusPoints;
}

TEST(Evaluation, AgreesWithThePlainReadingOfTheRules) {
  platform::Xoshiro256 rng(314);
  OutcomeDraw draw;
  Evaluation eval;
  std::int64_t wins = 0;
  for (int i = 0; i < 300000; ++i) {
    Grid g;
    if (i % 2 == 0) {
      g = draw.draw({}, 0, i % 10 == 0, rng);
    } else {
      // Few symbols, many wilds: runs, stand-ins and scatters everywhere.
      const int pool[] = {1, 9, 3, kWild, kWild, kWild, kFreeSpin, kBonus};
      for (auto& reel : g.cells)
        for (int& c : reel) c = pool[static_cast<int>(rng.next() * 8)];
    }
    const int bet = 1 + i % 3, lines = 1 + i % 15, extra = i % 3;
    evaluate(g, bet, lines, extra, eval);
    const auto want = plainEvaluate(g, bet, lines, extra);
    ASSERT_EQ(eval.wins.size(), want.size()) << "grid " << i;
    Credits total = 0;
    int points = 0, spins = 0;
    for (std::size_t w = 0; w < want.size(); ++w) {
      ASSERT_TRUE(same(eval.wins[w], want[w]))
          << "grid " << i << " win " << w << ": line " << want[w].line << " reading "
          << want[w].reading << " code " << want[w].code << "/" << eval.wins[w].code << " column "
          << want[w].column << "/" << eval.wins[w].column << " wilds " << want[w].wilds << "/"
          << eval.wins[w].wilds << " cells " << [&] {
               std::string c;
               for (const auto& reel : g.cells)
                 for (int x : reel) c += std::to_string(x) + ",";
               return c;
             }();
      total += want[w].amount;
      points += want[w].bonusPoints;
      spins += want[w].freeSpins;
      EXPECT_TRUE((eval.linesWon >> want[w].line) & 1);
    }
    ASSERT_EQ(eval.lineWin, total);
    ASSERT_EQ(eval.bonusPoints, points);
    ASSERT_EQ(eval.bonus, points > 0);
    ASSERT_EQ(eval.freeSpins, spins);
    wins += static_cast<std::int64_t>(want.size());
  }
  EXPECT_GT(wins, 300000);  // the grids really won, often
}

TEST(Evaluation, TotalsAreWhatTheWinsAddUpTo) {
  // Every reading of five codes on line 1 (the other rows hold nothing that wins), then grids
  // drawn as the machine draws them and full of wilds and scatters, at every count of lines.
  Evaluation eval;
  auto check = [&](const Grid& g, int bet, int lines, int extra) {
    evaluate(g, bet, lines, extra, eval);
    const LineTotals t = evaluateTotals(g, bet, lines, extra);
    ASSERT_EQ(t.lineWin, eval.lineWin);
    ASSERT_EQ(t.bonusPoints, eval.bonusPoints);
    ASSERT_EQ(t.freeSpins, eval.freeSpins);
    ASSERT_EQ(t.won, !eval.wins.empty());
  };
  Grid g;
  for (auto& reel : g.cells) reel = {1, 2, 1};
  for (int i = 0; i < 12 * 12 * 12 * 12 * 12; ++i) {
    int rest = i;
    for (int k = 4; k >= 0; --k) {
      g.cells[static_cast<std::size_t>(k)][1] = rest % 12 + 1;
      rest /= 12;
    }
    ASSERT_NO_FATAL_FAILURE(check(g, 1 + i % 3, 1, i % 3)) << "reading " << i;
  }
  platform::Xoshiro256 rng(99);
  OutcomeDraw draw;
  for (int i = 0; i < 200000; ++i) {
    if (i % 2 == 0) {
      g = draw.draw({i % 4, i % 3, i % 4}, i % 3, i % 10 == 0, rng);
    } else {
      const int pool[] = {1, 9, 4, kWild, kWild, kFreeSpin, kBonus, kBonus};
      for (auto& reel : g.cells)
        for (int& c : reel) c = pool[static_cast<int>(rng.next() * 8)];
    }
    ASSERT_NO_FATAL_FAILURE(check(g, 1 + i % 5, 1 + i % 15, i % 3)) << "grid " << i;
  }
}

TEST(Outcome, TheGameStreamOfTheSimulatorDrawsTheGamesGrids) {
  // Same seed, same numbers, same grids: the simulator's copy of the generator against the one
  // the game draws from (through its virtual interface).
  for (std::uint64_t seed : {1ull, 7ull, 2026ull, 0xFFFFFFFFFFFFFFFFull}) {
    platform::Xoshiro256 game(seed);
    GameStream sim(seed);
    OutcomeDraw a, b;
    for (int i = 0; i < 20000; ++i) {
      const StripLevels levels{i % 4, i % 3, i % 4};
      const bool free = i % 7 == 0;
      const Grid& ga = a.draw(levels, i % 3, free, game);
      const Grid& gb = b.drawWith(levels, i % 3, free, sim);
      ASSERT_EQ(ga.cells, gb.cells) << "seed " << seed << " spin " << i;
      ASSERT_EQ(ga.wildReel, gb.wildReel);
    }
    ASSERT_EQ(game.next(), sim.next());
  }
}

TEST(Outcome, IndexesOfTheFastGeneratorAreUniform) {
  // floor(u x n) over 32 random bits: every index as often as the others, within a chi-square
  // bound that a fault in the halves of a step (a skipped, repeated or biased half) breaks.
  WyRand rng(5);
  for (int n : {3, 55, 57, 58, 61, 200}) {
    std::vector<double> seen(static_cast<std::size_t>(n));
    const int draws = 400 * n;
    for (int i = 0; i < draws; ++i) {
      const int j = uniformIndex(rng, n);
      ASSERT_GE(j, 0);
      ASSERT_LT(j, n);
      seen[static_cast<std::size_t>(j)] += 1;
    }
    double chi = 0;
    for (double s : seen) chi += (s - 400) * (s - 400) / 400;
    // chi-square with n - 1 degrees of freedom: mean n - 1, sd sqrt(2 (n - 1)); 6 sd
    EXPECT_LT(chi, (n - 1) + 6 * std::sqrt(2.0 * (n - 1))) << n;
  }
  // Three draws without replacement from one step: every ordered triple of 6 entries (120) as
  // often as the others.
  {
    std::array<double, 216> triples{};
    const int draws = 120 * 500;
    for (int i = 0; i < draws; ++i) {
      int a, b, c;
      rng.indexes3(6, a, b, c);
      ASSERT_TRUE(a >= 0 && a < 6 && b >= 0 && b < 5 && c >= 0 && c < 4);
      triples[static_cast<std::size_t>((a * 6 + b) * 6 + c)] += 1;
    }
    double chi = 0;
    int cells = 0;
    for (int a = 0; a < 6; ++a)
      for (int b = 0; b < 5; ++b)
        for (int c = 0; c < 4; ++c, ++cells) {
          const double s = triples[static_cast<std::size_t>((a * 6 + b) * 6 + c)];
          chi += (s - 500) * (s - 500) / 500;
        }
    EXPECT_LT(chi, (cells - 1) + 6 * std::sqrt(2.0 * (cells - 1)));
  }
  // Successive indexes are independent: pairs of draws over 8 x 8 cells.
  std::array<double, 64> pairs{};
  for (int i = 0; i < 64000; ++i) {
    const int a = uniformIndex(rng, 8), b = uniformIndex(rng, 8);
    pairs[static_cast<std::size_t>(a * 8 + b)] += 1;
  }
  double chi = 0;
  for (double s : pairs) chi += (s - 1000) * (s - 1000) / 1000;
  EXPECT_LT(chi, 63 + 6 * std::sqrt(2.0 * 63));
}

TEST(Outcome, DrawsWithoutReplacementExactlyAsTakingSymbolsOffTheStrip) {
  // The draw maps each index onto the whole strip; taking the drawn symbols off a copy of the
  // strip, one after another, must give the same symbols from the same draws.
  OutcomeDraw draw;
  for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
    platform::Xoshiro256 a(seed), b(seed);
    const StripLevels levels{static_cast<int>(seed % 4), static_cast<int>(seed % 3),
                             static_cast<int>(seed % 4)};
    const bool free = seed % 5 == 0;
    const Grid& g = draw.draw(levels, 1, free, a);
    Strips strips = buildStrips(levels, free);
    const int wild = wildReelHit(b.next(), 1) ? static_cast<int>(b.next() * 5) : -1;
    ASSERT_EQ(g.wildReel, wild);
    for (std::size_t k = 0; k < 5; ++k) {
      for (std::size_t row = 0; row < 3; ++row) {
        if (static_cast<int>(k) == wild) {
          ASSERT_EQ(g.cells[k][row], kWild);
          continue;
        }
        auto& s = strips[k];
        auto j = static_cast<std::size_t>(b.next() * static_cast<double>(s.size()));
        ASSERT_EQ(g.cells[k][row], s[j]) << "seed " << seed << " reel " << k << " row " << row;
        s.erase(s.begin() + static_cast<std::ptrdiff_t>(j));
      }
    }
  }
}

TEST(Outcome, TheSimulatorsDigitGridIsTheGridAndTotalsTheSame) {
  // The draw as digits (the simulator's) against the draw as codes, from the same numbers, with
  // each of the generators the draws take: the same cells as readingDigits, the same wild reel,
  // the same numbers used, and the same line totals at every count of lines.
  // The game's draw of both at once (with the stop times' five numbers after the cells) gives
  // the same, from the same numbers.
  const ReadingTable& table = readingTable();
  auto compare = [&](auto makeRng, const char* name) {
    auto a = makeRng(), b = makeRng(), c = makeRng();
    OutcomeDraw codes, digits, both;
    for (int i = 0; i < 30000; ++i) {
      const StripLevels levels{i % 4, i % 3, (i / 3) % 4};
      const bool free = i % 7 == 0;
      const int wildPoints = 20 + i % 3;  // wild reels often
      const Grid& g = codes.drawWith(levels, wildPoints, free, a);
      const DigitGrid& d = digits.drawDigitsWith(levels, wildPoints, free, b);
      ASSERT_EQ(d.wildReel, g.wildReel) << name << " spin " << i;
      for (int k = 0; k < kReels; ++k) {
        const auto& reel = d.reels[static_cast<std::size_t>(k)].row;
        for (int row = 0; row < kRows; ++row)
          ASSERT_EQ(reel[static_cast<std::size_t>(row)], readingDigit(k, g.at(k, row)))
              << name << " spin " << i << " reel " << k << " row " << row;
        ASSERT_EQ(reel[3], 0);
      }
      double after[kReels], stream[kReels];
      Grid drawn;
      both.drawSpinWith(levels, wildPoints, free, c, drawn, after);
      for (double& u : stream) {
        u = a.next();
        (void)b.next();
      }
      ASSERT_EQ(drawn.cells, g.cells) << name << " spin " << i;
      ASSERT_EQ(drawn.wildReel, g.wildReel);
      for (int k = 0; k < kReels; ++k) {
        ASSERT_EQ(both.digits().reels[static_cast<std::size_t>(k)].row,
                  d.reels[static_cast<std::size_t>(k)].row);
        ASSERT_EQ(after[k], stream[k]) << name << " spin " << i;
      }
      const int bet = 1 + i % 4, lines = 1 + i % kLines, extra = i % 3;
      const LineTotals want = evaluateTotals(g, bet, lines, extra);
      const LineTotals got = evaluateTotals(table, d, bet, lines, extra);
      ASSERT_EQ(got.lineWin, want.lineWin) << name << " spin " << i;
      ASSERT_EQ(got.bonusPoints, want.bonusPoints);
      ASSERT_EQ(got.freeSpins, want.freeSpins);
      ASSERT_EQ(got.won, want.won);
    }
    const double u = a.next();
    ASSERT_EQ(u, b.next()) << name;
    ASSERT_EQ(u, c.next()) << name;
  };
  compare([] { return platform::Xoshiro256(11); }, "the game's generator");
  compare([] { return GameStream(12); }, "the game stream");
  compare([] { return WyRand(13); }, "the fast generator");
}

}  // namespace
}  // namespace zestrel::rules
