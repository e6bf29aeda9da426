// The line evaluation against a plain reading of the pay rules: every line rewritten with its wilds
// standing in, then its run counted, bonus and free-spin symbols counted on the forward reading.
// Over many grids, drawn as the machine draws them and drawn with wilds everywhere, both agree win
// for win.
#include <gtest/gtest.h>

#include "platform/random_source.hpp"
#include "rules/evaluation.hpp"
#include "rules/pay_table.hpp"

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
  return a.line == b.line && a.reading == b.reading && a.code == b.code &&
         a.column == b.column && a.wilds == b.wilds && a.pay == b.pay &&
         a.multiplier == b.multiplier && a.amount == b.amount && a.freeSpins == b.freeSpins &&
         a.bonusPoints == b.bonusPoints;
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
      EXPECT_TRUE(eval.lineWon[static_cast<std::size_t>(want[w].line)]);
    }
    ASSERT_EQ(eval.lineWin, total);
    ASSERT_EQ(eval.bonusPoints, points);
    ASSERT_EQ(eval.bonus, points > 0);
    ASSERT_EQ(eval.freeSpins, spins);
    wins += static_cast<std::int64_t>(want.size());
  }
  EXPECT_GT(wins, 300000);  // the grids really won, often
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

}  // namespace
}  // namespace zestrel::rules
