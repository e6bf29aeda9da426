// The chance that a spin wins nothing on the lines in play, exactly.
//
// A line wins nothing when its forward reading has no run (decided by reels 1 to 3), its reverse
// reading has no run (reels 5 to 3) and it holds fewer than three of each scatter symbol. Free-spin
// and bonus symbols are "dead" cells for runs; which of the two a dead cell is matters only for the
// scatter rule. Given which cells are dead (D), the codes of the live cells and the kinds of the
// dead ones are independent (they are drawn from disjoint parts of each strip), so
//
//   P(no win) = sum over D of P(no run and D) x P(no scatter win | D).
//
// P(no run and D): with the three cells of reel 3 (c) fixed, reels 1-2 (left) and 4-5 (right) are
// independent. For each triple a of reel 1 the sum over reel 2's triples b factorises over b's
// rows (a b cell's code either makes a run with c or not), and three draws without replacement
// sum in closed form: with S_i = sum over codes y of n_y h_i(y), U_ij = sum n_y h_i h_j and
// V = sum n_y h_0 h_1 h_2, the ordered triples weigh S0 S1 S2 - U01 S2 - U02 S1 - U12 S0 + 2 V.
//
// P(no scatter win | D): each reel's dead cells are bonus or free-spin symbols drawn without
// replacement; the sum over which ones are bonus symbols is a sum over the subsets of D.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "rules/exact.hpp"
#include "rules/parallel.hpp"
#include "rules/pay_table.hpp"

namespace zestrel::rules {

namespace {

// Cell classes of the reels beside reel 3: codes 1..8 as 0..7, then the 9, the wild and a dead
// (scatter) cell.
constexpr int kNine = 8, kW = 9, kDead = 10, kClasses = 11;
// Cell classes of reel 3 as the runs see it: codes 1..8 as 0..7, the wild, anything else.
constexpr int kMidW = 8, kMidX = 9, kMidClasses = 10, kMids = 1000;
constexpr int kMasks = 64;  // dead-cell patterns of a side's two reels

struct Classes {
  std::array<int, kClasses> n{};
  int total = 0;
};

Classes classesOf(const ReelCounts& r, int reel) {
  Classes c;
  const auto& counts = r.counts[static_cast<std::size_t>(reel)];
  for (int code = 1; code <= 8; ++code)
    c.n[static_cast<std::size_t>(code - 1)] = counts[static_cast<std::size_t>(code)];
  c.n[kNine] = counts[9];
  c.n[kW] = counts[kWild];
  c.n[kDead] = counts[kFreeSpin] + counts[kBonus];
  c.total = r.total[static_cast<std::size_t>(reel)];
  return c;
}

double falling(int n, int k) {
  double f = 1;
  for (int i = 0; i < k; ++i) f *= n - i;
  return f;
}

/// Chance of an ordered triple of classes, three draws without replacement.
double tripleChance(const Classes& c, int x, int y, int z) {
  const double num = static_cast<double>(c.n[static_cast<std::size_t>(x)]) *
                     (c.n[static_cast<std::size_t>(y)] - (y == x)) *
                     (c.n[static_cast<std::size_t>(z)] - (z == x) - (z == y));
  return num > 0 ? num / falling(c.total, 3) : 0;
}

int midClass(int side) {
  if (side < 8) return side;
  return side == kW ? kMidW : kMidX;
}

/// The lines in play seen from one side: for each pair of rows (first reel r0, second reel r1),
/// the rows of reel 3 (bits) that lines through the pair read.
using PairRows = std::array<std::array<unsigned, 3>, 3>;

PairRows pairRows(int lines, bool left) {
  PairRows p{};
  for (int l = 0; l < lines; ++l) {
    const auto& rows = kPaylines[static_cast<std::size_t>(l)];
    const int r0 = left ? rows[0] : rows[4], r1 = left ? rows[1] : rows[3];
    p[static_cast<std::size_t>(r0)][static_cast<std::size_t>(r1)] |= 1u << rows[2];
  }
  return p;
}

/// P(no run on this side's lines, and this side's dead pattern | reel 3 shows c), for every c
/// (as run classes, c0 + 10 c1 + 100 c2) and dead pattern (the first reel's dead rows x 8 + the
/// second reel's).
using SideTable = std::vector<double>;  // [mid * 64 + mask]

/// The tables of one side: as drawn, with a wild reel on its first reel, with one on its second.
struct SideTables {
  SideTable drawn, firstWild, secondWild;
};

class Side {
 public:
  Side(const Classes& first, const Classes& second, const PairRows& pairs)
      : first_(first), second_(second), pairs_(pairs) {
    live_ = second.total - second.n[kDead];
    for (unsigned m = 0; m < 1024; ++m) {
      int s = 0;
      for (int x = 0; x < 10; ++x)
        if ((m >> x) & 1u) s += second.n[static_cast<std::size_t>(x)];
      count_[m] = live_ - s;
    }
    denom_ = falling(second.total, 3);
    dead_ = second.n[kDead];
  }

  SideTables tables() {
    const auto size = static_cast<std::size_t>(kMids * kMasks);
    SideTables t{SideTable(size, 0.0), SideTable(size, 0.0), SideTable(size, 0.0)};
    // First-reel triples that leave the same classes of reel 3 alike (and the same dead rows)
    // add into one group, expanded into the tables once.
    std::map<Reduction, Group> groups;
    for (int a0 = 0; a0 < kClasses; ++a0)
      for (int a1 = 0; a1 < kClasses; ++a1)
        for (int a2 = 0; a2 < kClasses; ++a2) {
          const double p = tripleChance(first_, a0, a1, a2);
          if (p > 0) addFirst(groups, {a0, a1, a2}, p);
        }
    for (const auto& [r, g] : groups) expand(r, g, t.drawn.data(), t.secondWild.data());
    std::map<Reduction, Group> wild;
    addFirst(wild, {kW, kW, kW}, 1.0);
    for (const auto& [r, g] : wild) expand(r, g, t.firstWild.data(), nullptr);
    return t;
  }

 private:
  /// For a triple of the first reel: for each second-reel row r1, the classes of that row that
  /// win whatever reel 3 shows, and for each row r2 of reel 3 and each class v it may show there,
  /// the classes of row r1 that then make a run (bits: classes 0..9).
  struct Blocks {
    std::array<unsigned, 3> win{};
    std::array<std::array<std::array<unsigned, kMidClasses>, 3>, 3> by{};  // [r1][r2][v]
  };

  /// The first reel's dead rows, and per row of reel 3 which reduced class each class falls in.
  struct Reduction {
    unsigned dead = 0;
    std::array<std::array<std::uint8_t, kMidClasses>, 3> reduce{};
    std::array<int, 3> size{};
    // Written out: the web build's standard library has no three-way comparison of arrays.
    friend bool operator<(const Reduction& a, const Reduction& b) {
      return std::tie(a.dead, a.reduce, a.size) < std::tie(b.dead, b.reduce, b.size);
    }
  };
  struct Group {
    std::vector<std::array<double, 8>> values;  // [reduced mid][second reel's dead rows]
    std::vector<double> wildSecond;             // [reduced mid]: the second reel a wild reel
  };

  Blocks blocksOf(const std::array<int, 3>& a) const {
    Blocks b;
    for (int r1 = 0; r1 < 3; ++r1) {
      const auto i1 = static_cast<std::size_t>(r1);
      for (int r0 = 0; r0 < 3; ++r0) {
        const unsigned rows = pairs_[static_cast<std::size_t>(r0)][i1];
        if (rows == 0) continue;
        const int x = a[static_cast<std::size_t>(r0)];
        if (x == kW || x == kNine) b.win[i1] |= (1u << kNine) | (1u << kW);
        for (int r2 = 0; r2 < 3; ++r2) {
          if (!((rows >> r2) & 1u)) continue;
          auto& by = b.by[i1][static_cast<std::size_t>(r2)];
          if (x == kW) {
            // a wild, then code y runs on when reel 3 shows y or a wild
            for (int y = 0; y < 8; ++y) by[static_cast<std::size_t>(y)] |= 1u << y;
            by[kMidW] |= 0xFFu;
          } else if (x < 8) {
            // code x, then x or a wild runs on when reel 3 shows x or a wild
            const unsigned runs = (1u << x) | (1u << kW);
            by[static_cast<std::size_t>(x)] |= runs;
            by[kMidW] |= runs;
          }
        }
      }
    }
    return b;
  }

  /// For one first-reel triple with chance p: the sums over the second reel by its dead rows,
  /// for every reduced reel-3 triple, added into its group.
  void addFirst(std::map<Reduction, Group>& groups, const std::array<int, 3>& a, double p) {
    const Blocks b = blocksOf(a);
    Reduction red;
    for (int r = 0; r < 3; ++r)
      if (a[static_cast<std::size_t>(r)] == kDead) red.dead |= 1u << r;
    // Reel-3 classes that block the same second-reel classes on a row behave alike there.
    std::array<std::array<int, kMidClasses>, 3> rep{};
    for (std::size_t r2 = 0; r2 < 3; ++r2) {
      int k = 0;
      for (int v = 0; v < kMidClasses; ++v) {
        int same = -1;
        for (int j = 0; j < k && same < 0; ++j) {
          const auto u = static_cast<std::size_t>(rep[r2][static_cast<std::size_t>(j)]);
          if (b.by[0][r2][u] == b.by[0][r2][static_cast<std::size_t>(v)] &&
              b.by[1][r2][u] == b.by[1][r2][static_cast<std::size_t>(v)] &&
              b.by[2][r2][u] == b.by[2][r2][static_cast<std::size_t>(v)])
            same = j;
        }
        if (same < 0) {
          rep[r2][static_cast<std::size_t>(k)] = v;
          same = k++;
        }
        red.reduce[r2][static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(same);
      }
      red.size[r2] = k;
    }
    Group& g = groups[red];
    const auto combos = static_cast<std::size_t>(red.size[0] * red.size[1] * red.size[2]);
    if (g.values.empty()) {
      g.values.assign(combos, {});
      g.wildSecond.assign(combos, 0.0);
    }
    const double d = dead_, q = p / denom_;
    std::size_t at = 0;
    for (int i2 = 0; i2 < red.size[2]; ++i2) {
      const auto v2 = static_cast<std::size_t>(rep[2][static_cast<std::size_t>(i2)]);
      for (int i1 = 0; i1 < red.size[1]; ++i1) {
        const auto v1 = static_cast<std::size_t>(rep[1][static_cast<std::size_t>(i1)]);
        unsigned part[3];
        for (std::size_t r1 = 0; r1 < 3; ++r1)
          part[r1] = b.win[r1] | b.by[r1][2][v2] | b.by[r1][1][v1];
        for (int i0 = 0; i0 < red.size[0]; ++i0, ++at) {
          const auto v0 = static_cast<std::size_t>(rep[0][static_cast<std::size_t>(i0)]);
          const unsigned z0 = part[0] | b.by[0][0][v0], z1 = part[1] | b.by[1][0][v0],
                         z2 = part[2] | b.by[2][0][v0];
          auto& v = g.values[at];
          const double s0 = count_[z0], s1 = count_[z1], s2 = count_[z2];
          const double u01 = count_[z0 | z1], u02 = count_[z0 | z2], u12 = count_[z1 | z2];
          const double all = count_[z0 | z1 | z2];
          v[0] += (s0 * s1 * s2 - u01 * s2 - u02 * s1 - u12 * s0 + 2 * all) * q;
          v[1] += d * (s1 * s2 - u12) * q;  // row 0 dead
          v[2] += d * (s0 * s2 - u02) * q;  // row 1 dead
          v[4] += d * (s0 * s1 - u01) * q;  // row 2 dead
          v[3] += d * (d - 1) * s2 * q;
          v[5] += d * (d - 1) * s1 * q;
          v[6] += d * (d - 1) * s0 * q;
          v[7] += d * (d - 1) * (d - 2) * q;
          // A wild second reel: three wilds, none dead.
          if (!(((z0 | z1 | z2) >> kW) & 1u)) g.wildSecond[at] += p;
        }
      }
    }
  }

  /// Adds a group into the tables at every reel-3 triple.
  static void expand(const Reduction& r, const Group& g, double* t, double* wildSecond) {
    for (int c2 = 0; c2 < kMidClasses; ++c2)
      for (int c1 = 0; c1 < kMidClasses; ++c1) {
        const int base = (r.reduce[2][static_cast<std::size_t>(c2)] * r.size[1] +
                          r.reduce[1][static_cast<std::size_t>(c1)]) *
                         r.size[0];
        for (int c0 = 0; c0 < kMidClasses; ++c0) {
          const auto i = static_cast<std::size_t>(base + r.reduce[0][static_cast<std::size_t>(c0)]);
          const auto mid = static_cast<std::size_t>((c2 * 10 + c1) * 10 + c0);
          double* out = t + mid * kMasks + r.dead * 8;
          for (std::size_t m = 0; m < 8; ++m) out[m] += g.values[i][m];
          if (wildSecond) wildSecond[mid * kMasks + r.dead * 8] += g.wildSecond[i];
        }
      }
  }

  Classes first_, second_;
  PairRows pairs_;
  int live_ = 0;
  double denom_ = 1, dead_ = 0;
  /// Live cells of the second reel outside a set of classes.
  std::array<int, 1024> count_{};
};

/// P(no scatter win | the dead cells are D) for every D (15 bits: reel k's rows at 3k..3k+2).
/// With B the cells that hold bonus symbols and F = D \ B those with free-spin symbols, the
/// chance of each split is the product over reels of falling(bonus symbols, |B_k|) x
/// falling(free-spin symbols, |F_k|) / falling(both, |D_k|); only splits in which neither B nor
/// F puts three cells on a line in play count, and few sets of cells do that (about a thousand
/// at 15 lines), so the splits are enumerated as pairs of such sets.
std::vector<double> noScatterWin(const ReelCounts& r, int lines) {
  constexpr unsigned kGrids = 1u << 15;
  std::array<std::uint8_t, 8> rowsHeld{};
  for (unsigned m = 0; m < 8; ++m)
    rowsHeld[m] = static_cast<std::uint8_t>((m & 1) + ((m >> 1) & 1) + (m >> 2));
  // Each line's count of a set's cells, four bits a line, from each reel's rows in the set.
  std::array<std::array<std::uint64_t, 8>, kReels> adds{};
  for (std::size_t k = 0; k < kReels; ++k)
    for (unsigned m = 0; m < 8; ++m)
      for (int l = 0; l < lines; ++l)
        if ((m >> kPaylines[static_cast<std::size_t>(l)][k]) & 1u)
          adds[k][m] += std::uint64_t{1} << (4 * l);
  auto noLineOfThree = [&](unsigned cells) {
    std::uint64_t counts = 0;
    for (std::size_t k = 0; k < kReels; ++k) counts += adds[k][(cells >> (3 * k)) & 7u];
    return ((counts + 0x0555555555555555ull) & 0x0888888888888888ull) == 0;
  };
  // The sets of cells with fewer than three on every line, and the falling counts of each
  // scatter symbol over them.
  struct Set {
    unsigned cells;
    double bonus, free;
  };
  std::vector<Set> sets;
  for (unsigned s = 0; s < kGrids; ++s) {
    if (!noLineOfThree(s)) continue;
    double b = 1, f = 1;
    for (std::size_t k = 0; k < kReels; ++k) {
      const int j = rowsHeld[(s >> (3 * k)) & 7u];
      b *= falling(r.counts[k][kBonus], j);
      f *= falling(r.counts[k][kFreeSpin], j);
    }
    if (b != 0 || f != 0) sets.push_back({s, b, f});
  }
  std::vector<double> out(kGrids, 0.0);
  // Every disjoint pair of a bonus set and a free-spin set: pair by pair while the sets are few
  // (many lines in play), else each bonus set with every subset of the cells it leaves (few
  // lines, where nearly every set is one: at most 3^15 steps instead of 2^30).
  std::size_t withBonus = 0, withFree = 0, subsets = 0;
  for (const Set& x : sets) {
    withBonus += x.bonus != 0;
    withFree += x.free != 0;
    if (x.bonus != 0) subsets += std::size_t{1} << (15 - std::popcount(x.cells));
  }
  if (withBonus * withFree <= subsets) {
    for (const Set& b : sets) {
      if (b.bonus == 0) continue;
      for (const Set& f : sets)
        if ((b.cells & f.cells) == 0 && f.free != 0) out[b.cells | f.cells] += b.bonus * f.free;
    }
  } else {
    std::vector<double> free(kGrids, 0.0);
    for (const Set& f : sets) free[f.cells] = f.free;
    for (const Set& b : sets) {
      if (b.bonus == 0) continue;
      const unsigned rest = (kGrids - 1) & ~b.cells;
      for (unsigned f = rest;; f = (f - 1) & rest) {
        if (free[f] != 0) out[b.cells | f] += b.bonus * free[f];
        if (f == 0) break;
      }
    }
  }
  for (unsigned dead = 0; dead < kGrids; ++dead) {
    double norm = 1;
    for (std::size_t k = 0; k < kReels; ++k)
      norm *=
          falling(r.counts[k][kBonus] + r.counts[k][kFreeSpin], rowsHeld[(dead >> (3 * k)) & 7u]);
    out[dead] = norm > 0 ? out[dead] / norm : 0;
  }
  return out;
}

/// row[b] += x y[b] + u v[b] over a side's dead patterns.
void accumulate(double* __restrict row, double x, const double* __restrict y, double u,
                const double* __restrict v) {
  for (std::size_t b = 0; b < kMasks; ++b) row[b] += x * y[b] + u * v[b];
}

}  // namespace

double noWinChance(const ReelCounts& r, double wildReel, int lines) {
  lines = lines < 1 ? 1 : (lines > kLines ? kLines : lines);
  const Classes c1 = classesOf(r, 0), c2 = classesOf(r, 1), c3 = classesOf(r, 2),
                c4 = classesOf(r, 3), c5 = classesOf(r, 4);
  // The two sides and the scatter rule are independent of each other: worked out side by side.
  auto rightTables = std::async(
      kParallel, [&] { return std::make_unique<Side>(c5, c4, pairRows(lines, false))->tables(); });
  auto scatterWin = std::async(kParallel, [&] { return noScatterWin(r, lines); });
  const SideTables lt = std::make_unique<Side>(c1, c2, pairRows(lines, true))->tables();
  const SideTables rt = rightTables.get();
  const SideTable &l = lt.drawn, &lFirst = lt.firstWild, &lSecond = lt.secondWild;
  const SideTable &r0 = rt.drawn, &rFirst = rt.firstWild, &rSecond = rt.secondWild;
  const double plain = 1 - wildReel, perReel = wildReel / kReels;
  // psi[mid dead rows][left dead][right dead]: chance of no run with these dead cells, the wild
  // reels mixed in.
  std::vector<double> psi(8u * kMasks * kMasks, 0.0);
  std::array<double, kMasks> lMix{}, rMix{};
  for (int m0 = 0; m0 < kClasses; ++m0)
    for (int m1 = 0; m1 < kClasses; ++m1)
      for (int m2 = 0; m2 < kClasses; ++m2) {
        const double p = tripleChance(c3, m0, m1, m2);
        if (p == 0) continue;
        const int mid = midClass(m0) + 10 * midClass(m1) + 100 * midClass(m2);
        const unsigned dead = (m0 == kDead) | (m1 == kDead) << 1 | (m2 == kDead) << 2;
        const auto at = static_cast<std::size_t>(mid * kMasks);
        // Wild reels on reel 1 or 2 with the right as drawn, or on reel 4 or 5 with the left.
        for (std::size_t m = 0; m < kMasks; ++m) {
          lMix[m] = perReel * (lFirst[at + m] + lSecond[at + m]);
          rMix[m] = plain * r0[at + m] + perReel * (rFirst[at + m] + rSecond[at + m]);
        }
        double* block = &psi[dead * kMasks * kMasks];
        for (std::size_t a = 0; a < kMasks; ++a) {
          const double la = p * l[at + a], lm = p * lMix[a];
          if (la == 0 && lm == 0) continue;
          accumulate(block + a * kMasks, la, rMix.data(), lm, &r0[at]);
        }
      }
  {  // a wild reel on reel 3
    const auto at = static_cast<std::size_t>((kMidW * 100 + kMidW * 10 + kMidW) * kMasks);
    for (std::size_t a = 0; a < kMasks; ++a)
      for (std::size_t b = 0; b < kMasks; ++b)
        psi[a * kMasks + b] += perReel * l[at + a] * r0[at + b];
  }
  const std::vector<double> scatter = scatterWin.get();
  double q = 0;
  for (unsigned mid = 0; mid < 8; ++mid)
    for (unsigned a = 0; a < kMasks; ++a)
      for (unsigned b = 0; b < kMasks; ++b) {
        // left: reel 1's dead rows x 8 + reel 2's; right: reel 5's x 8 + reel 4's
        const unsigned cells =
            (a >> 3) | ((a & 7u) << 3) | (mid << 6) | ((b & 7u) << 9) | ((b >> 3) << 12);
        q += psi[(mid * kMasks + a) * kMasks + b] * scatter[cells];
      }
  return q;
}

}  // namespace zestrel::rules
