// The spin press with its random-bonus chance, and the outcome of a spin: strips, wild reel, draws.
#include "engine/slot_game.hpp"
#include "engine/strips.hpp"

namespace zestrel::engine {

// Lists the codes in ascending order, each repeated as often as kBaseCounts gives for this reel (0
// to 4).
std::vector<int> baseStrip(int reel) {
  std::vector<int> s;
  for (int code = 1; code <= 12; ++code)
    s.insert(s.end(),
             static_cast<std::size_t>(
                 kBaseCounts[static_cast<std::size_t>(reel)][static_cast<std::size_t>(code - 1)]),
             code);
  return s;
}

std::vector<std::vector<int>> buildStrips(int wildLevel, int freeSpinLevel, int bonusLevel,
                                          bool freeSpins) {
  std::vector<std::vector<int>> s;
  buildStripsInto(s, wildLevel, freeSpinLevel, bonusLevel, freeSpins);
  return s;
}

void buildStripsInto(std::vector<std::vector<int>>& s, int wildLevel, int freeSpinLevel,
                     int bonusLevel, bool freeSpins) {
  // Built once and then copied on each call, because buildSymbols removes drawn symbols from the
  // copies. assign lets a reused s keep its storage.
  static const std::array<std::vector<int>, 5> kBase = {baseStrip(0), baseStrip(1), baseStrip(2),
                                                        baseStrip(3), baseStrip(4)};
  s.resize(5);
  for (std::size_t k = 0; k < 5; ++k) s[k].assign(kBase[k].begin(), kBase[k].end());
  // Adds one symbol to each of the first n reels: level 3 reaches reels 1 to 3, level 0 none, and
  // more than 5 counts as 5.
  auto addToFirst = [&s](int n, int code) {
    for (int k = 0; k < n && k < 5; ++k) s[static_cast<std::size_t>(k)].push_back(code);
  };
  addToFirst(wildLevel, 10);      // 1. extra wilds, reels 1..level
  s[0].push_back(10);             // 2.
  addToFirst(freeSpinLevel, 11);  // 3. extra free-spin symbols
  s[2].push_back(11);             // 4.
  addToFirst(bonusLevel, 12);     // 5. extra bonus symbols
  s[0].push_back(12);             // 6.
  s[1].push_back(12);
  s[2].push_back(12);
  if (freeSpins) {  // 7.
    // Runs after the bonus symbols were added, so theirs go too and free spins cannot draw a
    // bonus.
    fx::GlobalFunctions::removeAllIndexesOf(s, {12});
  } else {
    for (auto& strip : s) strip.push_back(10);
  }
}

void SlotGame::spinReels() {
  if (randomBonus->boolean(0, true) && betInPlay > 0 && linesInPlay > 0) {
    // r runs from 0 to 199 and the test below includes equality, so with all the additions at zero
    // the values 0 to 4 hit, 5 chances in 200. A hit plays the bonus in place of the paid spin.
    const int r = static_cast<int>(u() * 200);
    double t = 4;
    for (std::size_t i = 1; i <= 5; ++i) t += randomBonus->num(i);
    if (r <= t) {
      triggerBonus();
      return;
    }
  }
  activateSpin(SpinKind::Paid);
}

void SlotGame::buildSymbols() {
  buildStripsInto(symbols, static_cast<int>(symbolsBonus->num(0)),
                  static_cast<int>(symbolsBonus->num(1)), static_cast<int>(symbolsBonus->num(2)),
                  freeSpinsInPlay());
  const int r = static_cast<int>(u() * 200);
  // Index 0 to 4 of the reel that turns fully wild, or -1 for none. The second random number is
  // drawn only on a hit.
  wildReel = r <= 4 + wildBonus->num(0) + wildBonus->num(1) ? static_cast<int>(u() * 5) : -1;
  randomSymbols.resize(5);
  for (auto& r : randomSymbols) r.clear();
  for (int k = 0; k < 5; ++k) {
    auto& strip = symbols[static_cast<std::size_t>(k)];
    auto& out = randomSymbols[static_cast<std::size_t>(k)];
    for (int row = 0; row < 3; ++row) {
      // A wild reel takes no random numbers and leaves its strip untouched.
      if (k == wildReel) {
        out.push_back(10);
        continue;
      }
      auto j = static_cast<std::size_t>(u() * static_cast<double>(strip.size()));
      // Keeps the index on the strip should the product reach its size.
      if (j >= strip.size()) j = strip.size() - 1;
      out.push_back(strip[j]);
      // Drawn without putting back: a symbol that is on the strip once can show only once on the
      // reel. The strip therefore needs at least three symbols, and symbols is rebuilt for every
      // outcome.
      strip.erase(strip.begin() + static_cast<std::ptrdiff_t>(j));
    }
  }
}

}  // namespace zestrel::engine
