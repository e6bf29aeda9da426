#pragma once
// The drawn outcome of a spin, and the chance rules of the machine. Every draw is a uniform u in
// [0, 1) from the game stream, taken in a fixed order, so that a seed replays the same game.
#include <array>

#include "platform/random_source.hpp"
#include "rules/strips.hpp"

namespace zestrel::rules {

/// What the five reels show: per reel its top, middle and bottom code, and the wild reel (0..4,
/// or -1 when the spin has none).
struct Grid {
  std::array<std::array<int, kRows>, kReels> cells{};
  int wildReel = -1;
  int at(int reel, int row) const {
    return cells[static_cast<std::size_t>(reel)][static_cast<std::size_t>(row)];
  }
};

/// A chance test: the draw becomes r = floor(u x n), and the event happens when r <= t, a chance
/// of (t + 1) in n.
constexpr bool chanceHit(double u, int n, int t) {
  return static_cast<int>(u * n) <= t;
}
/// The random bonus instead of a spin: (5 + points) in 200.
constexpr bool randomBonusHit(double u, int points) {
  return chanceHit(u, 200, 4 + points);
}
/// A wild reel in a spin: (5 + points) in 200.
constexpr bool wildReelHit(double u, int points) {
  return chanceHit(u, 200, 4 + points);
}
/// A respin after a spin that won nothing: (3 + points) in 100.
constexpr bool respinHit(double u, int points) {
  return chanceHit(u, 100, 2 + points);
}
/// Stop time of reel k (0..4) after the start, ms: (k + 1) s plus 0 to 1000 ms.
constexpr int stopDelayMs(int reel, double u) {
  return (reel + 1) * 1000 + static_cast<int>(u * 1001);
}

/// Draws outcomes, keeping the strips' storage from spin to spin (no allocation once grown).
class OutcomeDraw {
 public:
  /// Builds the strips of the spin, draws the wild reel (a wildReelHit, then the reel uniformly),
  /// then three symbols for every other reel from its strip without replacement, reel 1 to 5, top
  /// to bottom.
  const Grid& draw(const StripLevels& levels, int wildReelPoints, bool freeSpins,
                   platform::RandomSource& rng);
  const Grid& grid() const { return grid_; }
  /// The strips after the last draw (drawn symbols taken out).
  const Strips& strips() const { return strips_; }

 private:
  Strips strips_;
  Grid grid_;
};

}  // namespace zestrel::rules
