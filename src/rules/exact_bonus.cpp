// The expected value of each bonus game, exactly, at each multiplier and kind of start.
//
//  - Choose-till-collect: the deal is a uniform shuffle, so whatever order the crates are opened
//    in, each of the ten prizes is collected when it comes before all five COLLECT crates (chance
//    1/6); a prize's mean is 5 x (L + H) / 2.
//  - Wheel spin: where the light stops follows from the segment it starts on and the ticks of the
//    spin (the 24 speed and reduction draws, counted by repeated subtraction as the wheel counts
//    them); the X segments relative to the light form a Markov chain, grown on its schedule; the
//    prize segments' values are independent of where the light stops, so each winning spin adds a
//    prize's mean. The chain is followed until the chance of still spinning is below 1e-18.
//  - Let-it-ride: the ladder's values and the chance of a good roll on each rung; the policy's
//    plan gives the value from the bottom rung. Averaged over the first rung step (m or m + 1) and
//    the start total.
//  - Game board: the layout is drawn space by space as the token moves over it, so the layout and
//    the moves are one Markov chain over (space, spaces left in the run, prize raise); the pay is
//    credits x multiplier, whose expectation follows from E[dC], E[dM] and E[dC dM] of what is
//    still to come.
#include <bit>
#include <cmath>
#include <map>
#include <tuple>

#include "rules/bonus_prizes.hpp"
#include "rules/exact.hpp"

namespace zestrel::rules {

namespace {

constexpr double kFixedStart = static_cast<double>(kFixedStartTotal);
constexpr int kStartDraws = 5;  // start total = base x m x k, k = 1..5 (bonusStart)

double meanStart(double base, int m) {
  return base * m * (kStartDraws + 1) / 2.0;
}

// --- choose-till-collect ---

double chooseTillCollect(double start, int m) {
  const int collects = kCollectItems, prizes = kPickItems - kCollectItems;
  const double low = 10.0 * m, high = 20.0 * m, step = 5;
  return start + prizes * (1.0 / (collects + 1)) * step * (low + high) / 2;
}

// --- wheel spin ---

/// Expected number of winning spins.
double wheelWins() {
  constexpr int n = kWheelSegments;
  // Where the light stops relative to where it starts, over the 24 equally likely spin draws.
  std::array<double, n> step{};
  for (int s = 1; s <= 6; ++s)
    for (int r = 1; r <= 4; ++r)
      step[static_cast<std::size_t>(wheelSpinTicks(5 + s, r / 10.0) % n)] += 1.0 / 24;
  auto rotate = [](unsigned mask, int by) {  // positions relative to a light moved by `by`
    by = ((by % n) + n) % n;
    return ((mask >> by) | (mask << (n - by))) & 0x1FFu;
  };
  // mass[mask]: chance that the game is still on with the X segments at these offsets from the
  // light. At the start one X lies anywhere, the lit segment included.
  std::array<double, 512> mass{};
  for (int x = 0; x < n; ++x) mass[1u << x] += 1.0 / n;
  double wins = 0;
  for (int spin = 1; spin < 10000; ++spin) {
    std::array<double, 512> next{};
    double alive = 0;
    for (unsigned mask = 0; mask < 512; ++mask) {
      if (mass[mask] == 0) continue;
      for (int t = 0; t < n; ++t) {
        const double p = mass[mask] * step[static_cast<std::size_t>(t)];
        if (p == 0 || ((mask >> t) & 1u)) continue;  // stopped on an X: the game ends
        wins += p;
        const unsigned moved = rotate(mask, t);  // offsets from the new light
        if (!wheelGrowsX(spin)) {
          next[moved] += p;
          alive += p;
          continue;
        }
        const int free = n - std::popcount(moved);
        for (int y = 0; y < n; ++y)
          if (!((moved >> y) & 1u)) next[moved | (1u << y)] += p / free;
        alive += p;
      }
    }
    mass = next;
    if (alive < 1e-18) break;
  }
  return wins;
}

double wheelSpin(double start, int m, double wins) {
  const double low = 10.0 * m, high = 20.0 * m, step = 5;
  // A prize: step x (high + a whole number 0 .. high - low - 1).
  const double prize = step * (high + (high - low - 1) / 2);
  return start + prize * wins;
}

// --- let-it-ride ---

double letItRide(const PlayerPolicy& policy, Credits start, int m) {
  double total = 0;
  for (int k0 = m; k0 <= m + 1; ++k0)  // drawRungStep: m or m + 1
    total += planRide(policy, ladderValues(start, k0, kRungFactor)).value[0] / 2;
  return total;
}

// --- game board ---

struct Moments {
  double dm = 0, dc = 0, dcdm = 0;  // E[dM], E[dC], E[dC dM]
  Moments& operator+=(const Moments& o) {
    dm += o.dm;
    dc += o.dc;
    dcdm += o.dcdm;
    return *this;
  }
  Moments scaled(double s) const { return {dm * s, dc * s, dcdm * s}; }
};

class Board {
 public:
  explicit Board(int m) : low_(10.0 * m), high_(20.0 * m) {}

  /// The total's expectation from start credits `start`.
  double value(double start) {
    Moments v;
    for (int run = 2; run <= 4; ++run) v += rest(0, run, 0).scaled(1.0 / 3);
    return start * (1 + v.dm) + v.dc + v.dcdm;
  }

 private:
  static constexpr int kLast = kBoardSpaces - 1;
  double prize(int raise) const { return 5 * ((low_ + high_) / 2 + raise); }

  /// From the token resting on `space` with `run` spaces left in the run and raise `raise`.
  Moments rest(int space, int run, int raise) {
    const auto key = std::make_tuple(space, run, raise);
    if (auto it = memo_.find(key); it != memo_.end()) return it->second;
    Moments v;
    for (int roll = 1; roll <= 6; ++roll) v += walk(space, run, raise, roll).scaled(1.0 / 6);
    memo_[key] = v;
    return v;
  }

  /// The next `steps` spaces are laid out as the token moves over them.
  Moments walk(int space, int run, int raise, int steps) {
    const int at = space + 1;
    if (at == kLast) return {0, prize(raise + 10), 0};  // the finish pays and ends the game
    if (run > 0) {
      if (steps > 1) return walk(at, run - 1, raise, steps - 1);
      const Moments after = rest(at, run - 1, raise);
      const Moments multiplier{1 + after.dm, after.dc, after.dc + after.dcdm};
      const double p = prize(raise);
      const Moments credits{after.dm, p + after.dc, p * after.dm + after.dcdm};
      Moments v = multiplier.scaled(1.0 / 3);
      v += credits.scaled(2.0 / 3);
      return v;
    }
    if (steps == 1) return {};  // COLLECT ends the game
    Moments v;
    for (int next = 2; next <= 4; ++next) v += walk(at, next, raise + 5, steps - 1).scaled(1.0 / 3);
    return v;
  }

  double low_, high_;
  std::map<std::tuple<int, int, int>, Moments> memo_;
};

}  // namespace

std::vector<BonusGameOdds> bonusGameOdds(const PlayerPolicy& policy) {
  std::vector<BonusGameOdds> games(4);
  games[0].name = "choose-till-collect";
  games[0].method = "exact: each prize collected with chance 1/6";
  games[1].name = "wheel spin";
  games[1].method = "exact: Markov chain of the X segments seen from the light";
  games[2].name = "let-it-ride";
  games[2].method = "exact: the ladder played with the policy (" + policy.text() + ")";
  games[3].name = "game board";
  games[3].method = "exact: the board laid out as the token moves (Markov chain)";
  const double wins = wheelWins();
  games[0].fixedStart = chooseTillCollect(kFixedStart, 1);
  games[1].fixedStart = wheelSpin(kFixedStart, 1, wins);
  games[2].fixedStart = letItRide(policy, static_cast<Credits>(kFixedStart), 1);
  games[3].fixedStart = Board(1).value(kFixedStart);
  for (int m = 1; m <= 5; ++m) {
    const auto i = static_cast<std::size_t>(m);
    games[0].drawnStart[i] = chooseTillCollect(meanStart(20, m), m);
    games[1].drawnStart[i] = wheelSpin(meanStart(20, m), m, wins);
    double ride = 0;
    for (int k = 1; k <= kStartDraws; ++k)
      ride += letItRide(policy, static_cast<Credits>(20 * m * k), m) / kStartDraws;
    games[2].drawnStart[i] = ride;
    games[3].drawnStart[i] = Board(m).value(meanStart(10, m));
  }
  if (!kBonusGamesPlayed) {
    // The machine has no bonus games yet: a bonus ends at once and pays nothing.
    for (auto& g : games) {
      g.fixedStart = 0;
      g.drawnStart.fill(0);
      g.method = "not in the machine yet: a bonus pays nothing";
    }
  }
  return games;
}

}  // namespace zestrel::rules
