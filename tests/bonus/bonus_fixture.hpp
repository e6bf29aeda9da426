#pragma once
// Bonus games on the headless game, opened by a random bonus and played with scripted draws.
// Every helper returns the game stream's draws in the order the game takes them.
#include <string>
#include <vector>

#include "bonus/choose_till_collect.hpp"
#include "bonus/dispatch.hpp"
#include "bonus/game_board.hpp"
#include "bonus/let_it_ride.hpp"
#include "bonus/wheel_spin.hpp"
#include "engine/game_fixture.hpp"

namespace zestrel::testing {

using Draws = std::vector<double>;

/// The draw u with floor(u x n) = i.
inline double pick(int i, int n) {
  return (i + 0.5) / n;
}

enum Game { kChoose = 0, kWheel = 1, kRide = 2, kBoard = 3 };

/// Choose-till-collect's deal: ten prizes (low + prizeSteps[j]) x 5, then fifteen picks from the
/// list left (the list holds the five COLLECTs first, then the prizes in order).
inline Draws dealDraws(const std::vector<int>& prizeSteps, const std::vector<int>& picks,
                       int span = 11) {
  Draws d;
  for (int p : prizeSteps) d.push_back(pick(p, span));
  for (std::size_t i = 0; i < picks.size(); ++i)
    d.push_back(pick(picks[i], 15 - static_cast<int>(i)));
  return d;
}
/// item01..item10 hold the prizes in order (low + 0 .. low + 9) x 5; item11..item15 COLLECT.
inline Draws prizesFirst() {
  return dealDraws({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 0, 0, 0, 0, 0});
}
/// item01..item05 COLLECT, then the prizes.
inline Draws collectFirst() {
  return dealDraws({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
}

/// The wheel's set-up: eight prizes 5 x (high + steps[j]) in s1..s8 order, X moved to segment
/// xAt (0..8) by the shuffle (the prize that stood there goes to s9), the light on `start`.
inline Draws wheelDraws(const std::vector<int>& steps, int xAt, int start, int span = 10) {
  Draws d;
  for (int s : steps) d.push_back(pick(s, span));
  d.push_back(pick(xAt, 9));                                // i = 9
  for (int i = 8; i > 1; --i) d.push_back(pick(i - 1, i));  // then no more swaps
  d.push_back(pick(start, 9));
  return d;
}
/// One spin: speed 6..11, reduction 1..4 tenths.
inline Draws spinDraws(int speed, int tenths) {
  return {pick(speed - 6, 6), pick(tenths - 1, 4)};
}

/// A roll of the die: the face, then the length 1000..2300 ms.
inline Draws rollDraws(int face, int ms = 1000) {
  return {pick(face - 1, 6), pick(ms - 1000, 1301)};
}

/// The board from a layout of spaces 1..17: 'P' a prize (the lowest of its range), 'M' "x1",
/// 'C' COLLECT; each run before a COLLECT holds 2 to 4 spaces; the last run may be cut short by
/// the finish. The finish draws the lowest of its range.
inline Draws boardDraws(const std::string& layout, int span = 11) {
  auto runBefore = [&](std::size_t from) {
    std::size_t n = 0;
    while (from + n < layout.size() && layout[from + n] != 'C') ++n;
    return static_cast<int>(std::max<std::size_t>(2, std::min<std::size_t>(n, 4)));
  };
  Draws d{pick(runBefore(0) - 2, 3)};
  for (std::size_t i = 0; i < layout.size(); ++i) {
    if (layout[i] == 'C') {
      d.push_back(pick(runBefore(i + 1) - 2, 3));
    } else if (layout[i] == 'M') {
      d.push_back(pick(0, 3));
    } else {
      d.push_back(pick(1, 3));
      d.push_back(pick(0, span));
    }
  }
  d.push_back(pick(0, span));  // the finish
  return d;
}

class BonusTest : public GameTest {
 protected:
  explicit BonusTest(std::uint64_t seed = 11) : BonusTest(withSeed(seed)) {}
  explicit BonusTest(const platform::headless::HeadlessOptions& o) : GameTest(o) {
    achieveAllTrophies();
  }

  void push(const Draws& d) {
    for (double u : d) hp().random().game().push(u);
  }
  /// A random bonus on a press of SPIN (no stake), game `game`, then `draws` (the start total's
  /// k when a multiplier is in force, the game's own draws...), and the 3000 ms pause.
  void openBonus(Game game, const Draws& draws) {
    if (st().bank.bet == 0) setBetLines(1, 1);
    push(Draws{0.0, pick(game, 4)});
    push(draws);
    press("spinBtn");
    wait(3000);
  }
  bonus::BonusGame* game() { return g().bonus().bonusGame(); }
  template <class T>
  T& gameAs() {
    auto* t = dynamic_cast<T*>(game());
    EXPECT_NE(t, nullptr);
    return *t;
  }
  /// Times the result notice has shown a bonus result (applause plays once per paid bonus).
  int applause() {
    int n = 0;
    for (const auto& s : soundNames()) n += s == "Applause";
    return n;
  }
  bool noticeShows() { return v().notices.result->visibleOnStage(); }
  void tapDie(const std::string& screen) { press(screen + ".dice.dice"); }
  /// A tap as the player makes it: pointer down and up at a canvas point.
  void tapAt(double x, double y) {
    hp().input().pointerDown(x, y);
    hp().input().pointerUp(x, y);
  }
  /// Game times (ms) of the plays of a sound since the log was last taken.
  std::vector<platform::TimeMs> playTimes(const std::string& name) {
    std::vector<platform::TimeMs> at;
    for (const auto& r : hp().sound().takeLog())
      if (!r.stop && r.name == name) at.push_back(r.at);
    return at;
  }
};

}  // namespace zestrel::testing
