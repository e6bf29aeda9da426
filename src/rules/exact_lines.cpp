// The base game's exact math: strip compositions, the chance tests, the expected line pay and
// what the bonus and free-spin symbols award.
#include <bit>
#include <cmath>
#include <cstdint>

#include "rules/evaluation.hpp"
#include "rules/exact.hpp"
#include "rules/pay_table.hpp"

namespace zestrel::rules {

namespace {

/// A cell's symbol distribution: p[code], code 1..12.
using Dist = std::array<double, 13>;

Dist cellDist(const ReelCounts& r, int reel) {
  Dist d{};
  const auto k = static_cast<std::size_t>(reel);
  for (int c = 1; c <= kSymbolCodes; ++c)
    d[static_cast<std::size_t>(c)] =
        static_cast<double>(r.counts[k][static_cast<std::size_t>(c)]) / r.total[k];
  return d;
}

Dist wildCell() {
  Dist d{};
  d[kWild] = 1;
  return d;
}

int minRun(int code) {
  return code == 9 || code == kWild ? 2 : 3;
}

double runPay(int code, int len, int wilds) {
  if (len < minRun(code)) return 0;
  return static_cast<double>(payTableEntry(code, 5 - len)) * (wilds == 0 ? 1 : wilds * kWildValue);
}

/// Chance that at least `k` of the cells from..4 of a reading hold `code`.
double atLeast(const std::array<Dist, 5>& p, int code, int k, int from) {
  if (k <= 0) return 1;
  // n[j]: chance of exactly j so far.
  std::array<double, 6> n{};
  n[0] = 1;
  for (int i = from; i < 5; ++i) {
    const double q = p[static_cast<std::size_t>(i)][static_cast<std::size_t>(code)];
    for (int j = 5; j >= 1; --j)
      n[static_cast<std::size_t>(j)] =
          n[static_cast<std::size_t>(j)] * (1 - q) + n[static_cast<std::size_t>(j - 1)] * q;
    n[0] *= 1 - q;
  }
  double s = 0;
  for (int j = k; j <= 5; ++j) s += n[static_cast<std::size_t>(j)];
  return s;
}

/// Chance that the cells after a run's end (cell `at` holds `breakCode`, 0 for an ordinary symbol
/// or none) make three or more of one scatter symbol: the reading then pays the scatter instead.
double scatterAfter(const std::array<Dist, 5>& p, int at, int breakCode) {
  if (at >= 5) return 0;
  double s = 0;
  for (int code : {kFreeSpin, kBonus}) s += atLeast(p, code, breakCode == code ? 2 : 3, at + 1);
  return s;
}

struct RunValue {
  const std::array<Dist, 5>& p;
  bool scatters;  // the forward reading: a scatter win takes the reading's place
  double total = 0;

  /// A run of `code` (len cells, wilds of them wild) read up to cell `at`, with chance `prob`.
  void extend(int code, int len, int wilds, int at, double prob) {
    if (prob == 0) return;
    if (at == 5) {
      total += prob * runPay(code, len, wilds);
      return;
    }
    const Dist& d = p[static_cast<std::size_t>(at)];
    extend(code, len + 1, wilds, at + 1, prob * d[static_cast<std::size_t>(code)]);
    extend(code, len + 1, wilds + 1, at + 1, prob * d[kWild]);
    const double pay = runPay(code, len, wilds);
    if (pay == 0) return;
    // The run ends at cell `at`: with a scatter symbol there, or an ordinary one.
    double other = 1 - d[static_cast<std::size_t>(code)] - d[kWild];
    for (int s : {kFreeSpin, kBonus}) {
      other -= d[static_cast<std::size_t>(s)];
      total +=
          prob * d[static_cast<std::size_t>(s)] * pay * (scatters ? 1 - scatterAfter(p, at, s) : 1);
    }
    total += prob * other * pay * (scatters ? 1 - scatterAfter(p, at, 0) : 1);
  }

  double operator()() {
    double lead = 1;  // chance that cells 0..n-1 are all wild
    for (int n = 0; n < 5; ++n) {
      const Dist& d = p[static_cast<std::size_t>(n)];
      for (int code = 1; code <= 9; ++code)
        extend(code, n + 1, n, n + 1, lead * d[static_cast<std::size_t>(code)]);
      // Wilds ended by a scatter symbol run as wilds.
      if (n >= 2) {
        for (int s : {kFreeSpin, kBonus})
          total += lead * d[static_cast<std::size_t>(s)] * runPay(kWild, n, 0) *
                   (scatters ? 1 - scatterAfter(p, n, s) : 1);
      }
      lead *= d[kWild];
    }
    total += lead * runPay(kWild, 5, 5);
    return total;
  }
};

/// Expected pay of one line per credit bet, the cells of reels 1..5 distributed as given.
double lineValue(const std::array<Dist, 5>& reels) {
  const std::array<Dist, 5> reverse = {reels[4], reels[3], reels[2], reels[1], reels[0]};
  return RunValue{reels, true}() + RunValue{reverse, false}();
}

double falling(int n, int k) {
  double f = 1;
  for (int i = 0; i < k; ++i) f *= n - i;
  return f;
}

}  // namespace

ReelCounts reelCounts(const StripLevels& levels, bool freeSpins) {
  ReelCounts r;
  const Strips strips = buildStrips(levels, freeSpins);
  for (std::size_t k = 0; k < kReels; ++k) {
    for (int c : strips[k]) r.counts[k][static_cast<std::size_t>(c)] += 1;
    r.total[k] = static_cast<int>(strips[k].size());
  }
  return r;
}

double wildReelChance(int points) {
  return (5.0 + points) / 200.0;
}
double randomBonusChance(const MachineSetup& m) {
  return m.randomBonusOn && m.bet > 0 && m.lines > 0 ? (5.0 + m.randomBonusPoints) / 200.0 : 0;
}
double respinChance(const MachineSetup& m) {
  return m.respinOn ? (3.0 + m.respinPoints) / 100.0 : 0;
}

double lineReturn(const ReelCounts& r, double wildReel) {
  std::array<Dist, 5> cells;
  for (int k = 0; k < kReels; ++k) cells[static_cast<std::size_t>(k)] = cellDist(r, k);
  double value = (1 - wildReel) * lineValue(cells);
  for (std::size_t j = 0; j < kReels; ++j) {
    auto withWild = cells;
    withWild[j] = wildCell();
    value += wildReel / kReels * lineValue(withWild);
  }
  return value;
}

LineSpread lineSpread(const ReelCounts& r, double wildReel) {
  const ReadingTable& table = readingTable();
  const auto& digit = ReadingTable::kScaled.digit;
  std::array<Dist, 5> cells;
  for (int k = 0; k < kReels; ++k) cells[static_cast<std::size_t>(k)] = cellDist(r, k);
  // Sums of pay and pay squared over every reading, its cells distributed as given.
  auto moments = [&](const std::array<Dist, 5>& p, double weight, double& m1, double& m2) {
    auto codes = [&](std::size_t k) {
      std::array<int, 13> c{};
      int n = 0;
      for (int code = 1; code <= kSymbolCodes; ++code)
        if (p[k][static_cast<std::size_t>(code)] > 0) c[static_cast<std::size_t>(n++)] = code;
      c[12] = n;
      return c;
    };
    const std::array<std::array<int, 13>, 5> live = {codes(0), codes(1), codes(2), codes(3),
                                                     codes(4)};
    auto each = [&](std::size_t k, auto&& f) {
      for (int i = 0; i < live[k][12]; ++i) f(live[k][static_cast<std::size_t>(i)]);
    };
    double s1 = 0, s2 = 0;
    each(0, [&](int a) {
      const double pa = p[0][static_cast<std::size_t>(a)];
      const int ia = digit[0][a];
      each(1, [&](int b) {
        const double pb = pa * p[1][static_cast<std::size_t>(b)];
        const int ib = ia + digit[1][b];
        each(2, [&](int c) {
          const double pc = pb * p[2][static_cast<std::size_t>(c)];
          const int ic = ib + digit[2][c];
          each(3, [&](int d) {
            const double pd = pc * p[3][static_cast<std::size_t>(d)];
            const int id = ic + digit[3][d];
            each(4, [&](int e) {
              const auto v =
                  table.award[table.outcome[static_cast<std::size_t>(id + digit[4][e])]] &
                  ReadingTable::kPay;
              if (v == 0) return;
              const double pay = v, pe = pd * p[4][static_cast<std::size_t>(e)];
              s1 += pe * pay;
              s2 += pe * pay * pay;
            });
          });
        });
      });
    });
    m1 += weight * s1;
    m2 += weight * s2;
  };
  double m1 = 0, m2 = 0;
  moments(cells, 1 - wildReel, m1, m2);
  for (std::size_t j = 0; j < kReels; ++j) {
    auto withWild = cells;
    withWild[j] = wildCell();
    moments(withWild, wildReel / kReels, m1, m2);
  }
  const double variance = m2 - m1 * m1;
  return {m1, variance > 0 ? std::sqrt(variance) : 0};
}

ScatterOdds scatterOdds(const ReelCounts& r, double wildReel, int code, int lines,
                        int extraFreeSpins) {
  // Chance of each layout of the code's rows on a reel (bit = row): three draws without
  // replacement, so it depends only on how many rows hold the code.
  std::array<std::array<double, 8>, kReels> layout{};
  for (std::size_t k = 0; k < kReels; ++k) {
    const int n = r.counts[k][static_cast<std::size_t>(code)], total = r.total[k];
    for (int m = 0; m < 8; ++m) {
      const int j = std::popcount(static_cast<unsigned>(m));
      layout[k][static_cast<std::size_t>(m)] =
          falling(n, j) * falling(total - n, 3 - j) / falling(total, 3);
    }
  }
  const int inPlay = lines < 1 ? 0 : (lines > kLines ? kLines : lines);
  // Each line's count of the code, four bits a line: what reel k adds for each of its layouts.
  std::array<std::array<std::uint64_t, 8>, kReels> adds{};
  for (std::size_t k = 0; k < kReels; ++k)
    for (unsigned m = 0; m < 8; ++m)
      for (int l = 0; l < inPlay; ++l)
        if ((m >> kPaylines[static_cast<std::size_t>(l)][k]) & 1u)
          adds[k][m] += std::uint64_t{1} << (4 * l);
  constexpr std::uint64_t kFives = 0x0555555555555555ull, kEights = 0x0888888888888888ull;
  ScatterOdds out;
  auto score = [&](std::uint64_t counts, double chance) {
    const std::uint64_t three = (counts + kFives) & kEights;  // lines with three or more
    int points = 0, spins = 0;
    for (int l = 0; l < inPlay; ++l) {
      if (!((three >> (4 * l + 3)) & 1u)) continue;
      const int n = static_cast<int>((counts >> (4 * l)) & 15u);
      points += n;
      spins += payTableEntry(kFreeSpin, 5 - n) + extraFreeSpins + 1;
    }
    out.anyChance += chance;
    if (code == kBonus)
      out.multiplier[static_cast<std::size_t>(points > 5 ? 5 : points)] += chance;
    else
      out.freeSpins += chance * spins;
  };
  // A wild reel shows no scatter symbol: a layout's chance mixes the spins without one and those
  // with one on a reel whose rows are empty (times the others' chances).
  const double plain = 1 - wildReel, perReel = wildReel / kReels;
  for (unsigned grid = 0; grid < (1u << 15); ++grid) {
    std::uint64_t counts = 0;
    std::array<double, kReels> p{};
    for (std::size_t k = 0; k < kReels; ++k) {
      const unsigned m = (grid >> (3 * k)) & 7u;
      counts += adds[k][m];
      p[k] = layout[k][m];
    }
    if (((counts + kFives) & kEights) == 0) continue;  // no line holds three
    double chance = plain * p[0] * p[1] * p[2] * p[3] * p[4];
    for (std::size_t j = 0; j < kReels; ++j) {
      if ((grid >> (3 * j)) & 7u) continue;
      double others = perReel;
      for (std::size_t k = 0; k < kReels; ++k)
        if (k != j) others *= p[k];
      chance += others;
    }
    if (chance > 0) score(counts, chance);
  }
  return out;
}

}  // namespace zestrel::rules
