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

/// Draws outcomes. The strips are built again only when the shop levels or the kind of spin change.
class OutcomeDraw {
 public:
  /// Builds the strips of the spin, draws the wild reel (a wildReelHit, then the reel uniformly),
  /// then three symbols for every other reel from its strip without replacement, reel 1 to 5, top
  /// to bottom.
  const Grid& draw(const StripLevels& levels, int wildReelPoints, bool freeSpins,
                   platform::RandomSource& rng) {
    return drawWith(levels, wildReelPoints, freeSpins, rng);
  }
  /// The same with a generator of a known type (the simulator's), whose draws then inline.
  template <class Rng>
  const Grid& drawWith(const StripLevels& levels, int wildReelPoints, bool freeSpins, Rng& rng);
  const Grid& grid() const { return grid_; }
  /// The strips of the last draw (whole: the draw takes symbols out of a copy it never makes).
  const Strips& strips() const { return strips_; }

 private:
  /// Builds the strips when the levels or the kind of spin differ from the last draw's.
  void prepare(const StripLevels& levels, bool freeSpins);

  Strips strips_;
  StripLevels levels_;
  bool freeSpins_ = false;
  bool built_ = false;
  Grid grid_;
};

template <class Rng>
const Grid& OutcomeDraw::drawWith(const StripLevels& levels, int wildReelPoints, bool freeSpins,
                                  Rng& rng) {
  prepare(levels, freeSpins);
  // Index j (0 .. size - 1) of a uniform draw over size entries.
  auto index = [](double u, std::size_t size) {
    auto j = static_cast<std::size_t>(u * static_cast<double>(size));
    return j >= size ? size - 1 : j;
  };
  grid_.wildReel = wildReelHit(rng.next(), wildReelPoints) ? static_cast<int>(rng.next() * 5) : -1;
  for (int k = 0; k < kReels; ++k) {
    auto& cells = grid_.cells[static_cast<std::size_t>(k)];
    if (k == grid_.wildReel) {
      cells = {kWild, kWild, kWild};
      continue;
    }
    // Three draws without replacement: each draw indexes the strip with the symbols drawn before
    // taken out; the index is mapped back onto the whole strip, which is never changed.
    const Strip& strip = strips_[static_cast<std::size_t>(k)];
    const std::size_t n = strip.size();
    const std::size_t a = index(rng.next(), n);
    std::size_t b = index(rng.next(), n - 1);
    if (b >= a) ++b;
    std::size_t c = index(rng.next(), n - 2);
    const std::size_t lo = a < b ? a : b, hi = a < b ? b : a;
    if (c >= lo) ++c;
    if (c >= hi) ++c;
    cells = {strip[a], strip[b], strip[c]};
  }
  return grid_;
}

}  // namespace zestrel::rules
