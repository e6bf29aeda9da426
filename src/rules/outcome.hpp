#pragma once
// The drawn outcome of a spin, and the chance rules of the machine. Every draw is a uniform u in
// [0, 1) from the game stream, taken in a fixed order, so that a seed replays the same game.
#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/random_source.hpp"
#include "rules/draw_index.hpp"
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

/// A cell's share of the index of the table of every reading's outcome (evaluation.hpp): the
/// code less one as the reel's base-12 digit, reel 1 the highest: (code - 1) x 12^(4 - reel).
constexpr int readingDigit(int reel, int code) {
  int scale = 1;
  for (int k = reel; k < kReels - 1; ++k) scale *= 12;
  return (code - 1) * scale;
}

/// A grid as the simulator evaluates it: each cell's readingDigit instead of its code, a reel's
/// three rows and a fourth entry 0 in one aligned block of 16 bytes, and the wild reel.
struct DigitGrid {
  struct alignas(16) Reel {
    std::array<int, 4> row{};
    /// The three rows in one store of the whole block: the evaluation reads the block in one
    /// load, which the processor then takes straight from the store.
    void set(int top, int middle, int bottom) {
      using Lanes = int __attribute__((vector_size(16)));
      const Lanes v = {top, middle, bottom, 0};
      std::memcpy(row.data(), &v, sizeof v);
    }
  };
  std::array<Reel, kReels> reels{};
  int wildReel = -1;
};

/// A reel's three cells of a drawn grid, top to bottom.
inline void setCells(std::array<int, kRows>& cells, int top, int middle, int bottom) {
  cells = {top, middle, bottom};
}
inline void setCells(DigitGrid::Reel& cells, int top, int middle, int bottom) {
  cells.set(top, middle, bottom);
}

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

/// The draws that make an outcome draw show `cells` (with wildReel 0..4: that reel all wilds, its
/// cells ignored): the wild-reel test, the reel when there is one, then three draws per other reel.
/// Empty when a strip has no more of a code the cells ask for. For tests and scripts that set up a
/// spin.
std::vector<double> drawsShowing(const std::array<std::array<int, kRows>, kReels>& cells,
                                 const StripLevels& levels = {}, bool freeSpins = false,
                                 int wildReel = -1);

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
  /// The same draw (the same draws, the same cells) giving each cell's readingDigit: the
  /// simulator's, which needs no codes.
  template <class Rng>
  const DigitGrid& drawDigitsWith(const StripLevels& levels, int wildReelPoints, bool freeSpins,
                                  Rng& rng);
  /// The game's draw: the same draws giving both the codes (into `codes`) and the digits
  /// (digits()), and then one more draw a reel into stops (the spin's stop times), taken with
  /// the cells' in one call of a generator that hands out many at once.
  template <class Rng>
  void drawSpinWith(const StripLevels& levels, int wildReelPoints, bool freeSpins, Rng& rng,
                    Grid& codes, double (&stops)[kReels]);
  /// The codes of the last drawWith.
  const Grid& grid() const { return grid_; }
  const DigitGrid& digits() const { return digitGrid_; }
  /// The strips of the last draw (whole: the draw takes symbols out of a copy it never makes).
  const Strips& strips() const { return strips_; }

 private:
  /// Builds the strips when the levels or the kind of spin differ from the last draw's (the
  /// test inline: a machine draws at the same levels spin after spin).
  void prepare(const StripLevels& levels, bool freeSpins) {
    if (!built_ || freeSpins != freeSpins_ || !(levels == levels_)) build(levels, freeSpins);
  }
  void build(const StripLevels& levels, bool freeSpins);
  /// What a draw writes: the codes, the digits, or both.
  enum Cells { kCodes = 1, kDigitCells = 2, kBoth = 3 };
  /// The draw itself, onto the reels' cells from the strips as codes (into `codes`) and or
  /// digits, then (stops given) one draw a reel into stops.
  template <int kCells, class Rng>
  void drawCells(int wildReelPoints, Rng& source, Grid& codes, double* stops = nullptr);

  Strips strips_;
  Strips digitStrips_;                                 ///< the strips as readingDigits
  std::array<int, kReels> sizes_{};                    ///< entries of each strip
  std::array<std::array<double, 3>, kReels> lefts_{};  ///< entries left before each draw
  StripLevels levels_;
  bool freeSpins_ = false;
  bool built_ = false;
  Grid grid_;
  DigitGrid digitGrid_;
};

/// A stream whose generator can be drawn from directly (the game's, while nothing is queued):
/// direct() gives the generator or null, drew(n) counts the draws so taken.
template <class Rng>
concept DrawsDirect = requires(Rng& rng, std::uint64_t n) {
  { rng.direct() } -> std::convertible_to<platform::Xoshiro256Core*>;
  rng.drew(n);
};

/// A copy of such a generator, drawn from in registers: the same doubles in the same order as
/// the stream would give.
struct DirectDraws {
  platform::Xoshiro256Core core;
  std::uint64_t count = 0;
  double next() {
    ++count;
    return core.nextUnit();
  }
};

/// A generator may also draw the three indexes of a reel at once (indexes3(n, a, b, c): a in
/// 0..n-1, b in 0..n-2, c in 0..n-3, each floor(u x entries left)).
template <class Rng>
concept DrawsTriples = requires(Rng& rng, int n, int& i) {
  rng.indexes3(n, i, i, i);
};

template <int kCells, class Rng>
[[gnu::always_inline]] inline void OutcomeDraw::drawCells(int wildReelPoints, Rng& source,
                                                          Grid& codes, double* stops) {
  if constexpr (DrawsDirect<Rng>) {
    if (platform::Xoshiro256Core* core = source.direct()) [[likely]] {
      DirectDraws direct{*core};
      drawCells<kCells>(wildReelPoints, direct, codes, stops);
      *core = direct.core;
      source.drew(direct.count);
      return;
    }
  }
  constexpr bool kCodeCells = (kCells & kCodes) != 0, kDigitsToo = (kCells & kDigitCells) != 0;
  // A generator that is a plain value is drawn from a copy held in registers, so that its state
  // does not wait on the stores of the grid.
  constexpr bool kLocal = std::is_trivially_copyable_v<Rng> && !std::is_polymorphic_v<Rng>;
  using Local = std::conditional_t<kLocal, Rng, Rng&>;
  Local rng = source;
  // The wild-reel chance test is r = floor(u x 200) <= 4 + points (wildReelHit).
  const int wildAt = uniformIndex(rng, 200) <= 4 + wildReelPoints ? uniformIndex(rng, kReels) : -1;
  if constexpr (kCodeCells) codes.wildReel = wildAt;
  if constexpr (kDigitsToo) digitGrid_.wildReel = wildAt;
  // A generator that hands out many draws in one call (one behind an interface) gives every
  // reel's, and those after them, at once; any other is drawn reel by reel as the reels are
  // worked out, so that the work on a reel goes on while the next draws are made.
  constexpr bool kBatch = !DrawsTriples<Rng> && !DrawsIndexes<Rng> && FillsDraws<Rng>;
  [[maybe_unused]] double draws[3 * kReels + kReels];
  [[maybe_unused]] int taken = 0;
  if constexpr (kBatch) {
    const int cells = 3 * (kReels - (wildAt >= 0));
    const int after = stops != nullptr ? kReels : 0;
    takeDraws(rng, draws, static_cast<std::size_t>(cells + after));
    for (int i = 0; i < after; ++i) stops[i] = draws[cells + i];
  }
  for (int k = 0; k < kReels; ++k) {
    const auto rk = static_cast<std::size_t>(k);
    if (k == wildAt) {
      if constexpr (kCodeCells) setCells(codes.cells[rk], kWild, kWild, kWild);
      if constexpr (kDigitsToo) {
        const int w = readingDigit(k, kWild);
        setCells(digitGrid_.reels[rk], w, w, w);
      }
      continue;
    }
    // Three draws without replacement: each draw indexes the strip with the symbols drawn before
    // taken out (j = floor(u x entries left), never past the last); the index is mapped back onto
    // the whole strip, which is never changed.
    const int n = sizes_[rk];
    int a, b, c;
    if constexpr (DrawsTriples<Rng>) {
      rng.indexes3(n, a, b, c);
    } else if constexpr (DrawsIndexes<Rng>) {
      a = rng.index(n);
      b = rng.index(n - 1);
      c = rng.index(n - 2);
    } else {
      // The entries left as doubles, converted once per strip.
      const double* left = lefts_[rk].data();
      double u[3];
      if constexpr (kBatch) {
        u[0] = draws[taken++];
        u[1] = draws[taken++];
        u[2] = draws[taken++];
      } else {
        u[0] = rng.next();
        u[1] = rng.next();
        u[2] = rng.next();
      }
      a = static_cast<int>(u[0] * left[0]);
      a = a >= n ? n - 1 : a;
      b = static_cast<int>(u[1] * left[1]);
      b = b >= n - 1 ? n - 2 : b;
      c = static_cast<int>(u[2] * left[2]);
      c = c >= n - 2 ? n - 3 : c;
    }
    b += b >= a;
    const int lo = a < b ? a : b, hi = a < b ? b : a;
    c += c >= lo;
    c += c >= hi;
    if constexpr (kCodeCells) {
      const int* strip = strips_[rk].data();
      setCells(codes.cells[rk], strip[a], strip[b], strip[c]);
    }
    if constexpr (kDigitsToo) {
      const int* strip = digitStrips_[rk].data();
      setCells(digitGrid_.reels[rk], strip[a], strip[b], strip[c]);
    }
  }
  if (!kBatch && stops != nullptr) takeDraws(rng, stops, kReels);
  if constexpr (kLocal) source = rng;
}

template <class Rng>
void OutcomeDraw::drawSpinWith(const StripLevels& levels, int wildReelPoints, bool freeSpins,
                               Rng& rng, Grid& codes, double (&stops)[kReels]) {
  prepare(levels, freeSpins);
  drawCells<kBoth>(wildReelPoints, rng, codes, stops);
}

template <class Rng>
const Grid& OutcomeDraw::drawWith(const StripLevels& levels, int wildReelPoints, bool freeSpins,
                                  Rng& rng) {
  prepare(levels, freeSpins);
  drawCells<kCodes>(wildReelPoints, rng, grid_);
  return grid_;
}

template <class Rng>
[[gnu::always_inline]] inline const DigitGrid& OutcomeDraw::drawDigitsWith(
    const StripLevels& levels, int wildReelPoints, bool freeSpins, Rng& rng) {
  prepare(levels, freeSpins);
  drawCells<kDigitCells>(wildReelPoints, rng, grid_);
  return digitGrid_;
}

}  // namespace zestrel::rules
