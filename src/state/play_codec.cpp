#include "state/play_codec.hpp"

#include <algorithm>
#include <cmath>

#include "rules/evaluation.hpp"
#include "rules/pay_table.hpp"

namespace zestrel::state {

namespace {

using platform::Array;
using platform::ArrayPtr;
using platform::Value;

constexpr double kLayout = 1;
constexpr std::int64_t kMaxCredits = 1'000'000'000'000;  // far beyond any win or total
constexpr std::int64_t kMaxCents = rules::kMaxCash.count();

/// Writes the fields in order, over what the list held (its entries are set where they are).
struct Out {
  std::vector<Value>& items;
  std::size_t at = 0;
  void put(double d) {
    if (at < items.size()) {
      if (auto* x = std::get_if<double>(&items[at]))
        *x = d;  // the entry of the last writing: a number set where it is
      else
        items[at] = d;
    } else {
      items.emplace_back(d);
    }
    ++at;
  }
  template <class T>
  void num(T& v, std::int64_t, std::int64_t) {
    put(static_cast<double>(v));
  }
  void flag(bool& v) { put(v ? 1.0 : 0.0); }
  void cents(rules::Cents& c) { put(static_cast<double>(c.count())); }
  void real(double& v, double, double) { put(v); }
  void end() { items.resize(at); }
};

/// The array a place holds, made when it holds none.
Array& arrayAt(Value& v) {
  ArrayPtr* a = std::get_if<ArrayPtr>(&v);
  if (a == nullptr || !*a) {
    v = Array::make();
    a = std::get_if<ArrayPtr>(&v);
  }
  return **a;
}

/// Reads them back in the same order, each checked against its range.
struct In {
  const std::vector<Value>& items;
  std::size_t at = 0;
  bool ok = true;
  std::string why;

  const double* next(const char* what) {
    if (!ok) return nullptr;
    if (at >= items.size()) return fail(what, "missing");
    const double* d = std::get_if<double>(&items[at++]);
    if (d == nullptr || !std::isfinite(*d)) return fail(what, "not a number");
    return d;
  }
  const double* fail(const char* what, const char* how) {
    if (ok) why = std::string(what) + " " + how + " at " + std::to_string(at);
    ok = false;
    return nullptr;
  }
  template <class T>
  void num(T& v, std::int64_t lo, std::int64_t hi) {
    const double* d = next("a count");
    if (d == nullptr) return;
    if (*d != std::floor(*d) || *d < static_cast<double>(lo) || *d > static_cast<double>(hi)) {
      fail("a count", "out of range");
      return;
    }
    v = static_cast<T>(static_cast<std::int64_t>(*d));
  }
  void flag(bool& v) {
    int b = 0;
    num(b, 0, 1);
    v = b == 1;
  }
  void cents(rules::Cents& c) {
    std::int64_t n = 0;
    num(n, 0, kMaxCents);
    c = rules::Cents(n);
  }
  void real(double& v, double lo, double hi) {
    const double* d = next("a number");
    if (d == nullptr) return;
    if (*d < lo || *d > hi) {
      fail("a number", "out of range");
      return;
    }
    v = *d;
  }
};

template <class E>
void enumField(Out& io, E& e, int hi) {
  int v = static_cast<int>(e);
  io.num(v, 0, hi);
}
template <class E>
void enumField(In& io, E& e, int hi) {
  int v = 0;
  io.num(v, 0, hi);
  e = static_cast<E>(v);
}

template <class IO>
void entryFields(IO& io, PlayedGame& g) {
  for (auto& reel : g.grid)
    for (auto& c : reel) io.num(c, 0, rules::kSymbolCodes);
  io.num(g.linesWon, 0, (1 << rules::kLines) - 1);
  io.num(g.stake, 0, kMaxCredits);
  io.num(g.win, 0, kMaxCredits);
  io.flag(g.freeSpin);
  io.flag(g.respin);
  io.num(g.bonusGame, -1, rules::kBonusKinds - 1);
  io.num(g.bonusTotal, 0, kMaxCredits);
  io.cents(g.cashBefore);
  io.cents(g.cashAfter);
  io.num(g.seq, 0, std::int64_t{1} << 53);
}

/// Every field of the state of play, in the layout's order.
template <class IO>
void fields(IO& io, GameState& s, InPlay& p) {
  enumField(io, p.await, kAwaitCount - 1);
  enumField(io, p.kind, 2);
  for (auto& ms : p.stopMs) io.num(ms, 0, 10'000);
  io.num(p.stake, 0, kMaxCredits);
  io.cents(p.cashBefore);
  io.flag(p.achievementShowing);
  // The bank's bet and lines (a new launch starts without them, a resumed game with its own).
  io.num(s.bank.bet, 0, rules::kMaxBetBase + rules::kMaxBetBonus + 10);
  io.num(s.bank.lines, 0, rules::kMaxLines);
  // The spin.
  auto& spin = s.spin;
  for (auto& reel : spin.grid.cells)
    for (auto& c : reel) io.num(c, 0, rules::kSymbolCodes);
  io.num(spin.grid.wildReel, -1, rules::kReels - 1);
  io.num(spin.win, 0, kMaxCredits);
  io.flag(spin.bonusTrigger);
  io.num(spin.bonusMultiplier, 0, 1000);
  io.flag(spin.trophyTrigger);
  // The series.
  auto& free = s.freeSpins;
  io.num(free.total, 0, 1'000'000);
  io.flag(free.trigger);
  io.flag(free.last);
  io.num(free.winHold, 0, kMaxCredits);
  io.num(free.played, 0, 1'000'000);
  // The bonus game.
  auto& b = p.bonus;
  io.flag(b.random);
  enumField(io, b.kind, rules::kBonusKinds - 1);
  io.num(b.start.multiplier, 1, rules::kMaxBonusMultiplier);
  io.num(b.start.startTotal, 0, kMaxCredits);
  io.num(b.total, 0, kMaxCredits);
  io.flag(b.ended);
  for (auto& c : b.crates) io.num(c, 0, kMaxCredits);
  io.num(b.opened, 0, (1 << rules::kPickItems) - 1);
  io.num(b.lastOpened, -1, rules::kPickItems - 1);
  for (auto& w : b.wheel) io.num(w, 0, kMaxCredits);
  io.num(b.wheelPos, 0, rules::kWheelSegments - 1);
  io.num(b.spinCount, 0, 1'000'000);
  io.flag(b.wheelTurning);
  io.real(b.wheelDraw.speed, 0, 20);
  io.real(b.wheelDraw.reduction, 0, 1);
  io.num(b.wheelFrom, 0, rules::kWheelSegments - 1);
  io.num(b.wheelTarget, 0, rules::kWheelSegments - 1);
  io.num(b.k0, 0, 20);
  for (auto& r : b.rungs) io.num(r, 0, kMaxCredits);
  io.num(b.rung, 0, rules::kRungs - 1);
  for (auto& n : b.good) io.num(n, 0, 6);
  for (auto& n : b.bad) io.num(n, 0, 6);
  io.num(b.goodCount, 0, 6);
  io.num(b.badCount, 0, 6);
  io.flag(b.moving);
  io.flag(b.movingUp);
  io.flag(b.collectPending);
  for (auto& space : b.board) {
    enumField(io, space.kind, static_cast<int>(rules::SpaceKind::Finish));
    io.num(space.prize, 0, kMaxCredits);
  }
  io.num(b.at, 0, rules::kBoardSpaces - 1);
  io.num(b.stepsLeft, 0, 6);
  io.num(b.credits, 0, kMaxCredits);
  io.num(b.multiplier, 1, rules::kBoardSpaces);
  io.flag(b.die.rolling);
  io.num(b.die.face, 0, 6);
  io.num(b.die.ms, 0, 10'000);
  // The entry of the last games being played.
  io.flag(p.pending);
  entryFields(io, p.entry);
}

}  // namespace

void encodeInPlayInto(Value& place, const GameState& s, const InPlay& p) {
  Out out{arrayAt(place).items};
  out.put(kLayout);
  // The visitor takes its fields by reference both ways; writing changes none of them.
  fields(out, const_cast<GameState&>(s), const_cast<InPlay&>(p));
  out.end();
}

Value encodeInPlay(const GameState& s, const InPlay& p) {
  Value v;
  encodeInPlayInto(v, s, p);
  return v;
}

bool decodeInPlay(const Value& v, GameState& s, InPlay& p, std::string* why) {
  const ArrayPtr* a = std::get_if<ArrayPtr>(&v);
  auto refuse = [&](std::string reason) {
    if (why != nullptr) *why = std::move(reason);
    return false;
  };
  if (a == nullptr || !*a) return refuse("not a list");
  const auto& items = (*a)->items;
  if (items.empty() || !std::holds_alternative<double>(items[0]) ||
      std::get<double>(items[0]) != kLayout)
    return refuse("not a layout this game writes");
  GameState ns = s;
  InPlay np;
  In in{items, 1, true, {}};
  fields(in, ns, np);
  if (in.ok && in.at != items.size()) in.fail("an entry", "too many");
  if (!in.ok) return refuse(in.why);
  // What can only go together: a list of bad numbers and good ones that make up the die, a
  // bonus game's screen only while a bonus is under way, a spin in flight only with a bet.
  if (np.bonus.goodCount + np.bonus.badCount != 6 && np.bonus.goodCount + np.bonus.badCount != 0)
    return refuse("the die's numbers do not add up");
  if (np.await == Await::SpinEnd && (ns.bank.bet == 0 || ns.bank.lines == 0))
    return refuse("a spin in flight without a bet");
  // The spin's result is the grid read again (no draw); a grid never drawn holds no codes.
  bool drawn = true;
  for (const auto& reel : ns.spin.grid.cells)
    for (int c : reel) drawn = drawn && c >= 1;
  if (drawn)
    rules::evaluate(ns.spin.grid, ns.bank.bet, ns.bank.lines, ns.shop.levels.extraFreeSpins,
                    ns.spin.result);
  else if (np.await == Await::SpinEnd)
    return refuse("a spin in flight without its grid");
  else
    ns.spin.result = rules::Evaluation{};
  ns.spin.drawn = drawn;
  s = ns;
  p = np;
  return true;
}

void encodeHistoryInto(Value& place, const History& h) {
  // The ring slot by slot: a slot whose entry's number stands in the record already is as it was.
  auto& games = arrayAt(place).items;
  const auto n = static_cast<std::size_t>(h.size());
  if (games.size() > n) games.resize(n);
  // The ring fills its slots from 0, so the slots in use are the first size() of them.
  for (std::size_t k = 0; k < n; ++k) {
    const PlayedGame& g = h.slot(static_cast<int>(k));
    if (k < games.size()) {
      const ArrayPtr* a = std::get_if<ArrayPtr>(&games[k]);
      if (a != nullptr && *a && !(*a)->items.empty() &&
          std::holds_alternative<double>((*a)->items.back()) &&
          std::get<double>((*a)->items.back()) == static_cast<double>(g.seq) && g.seq != 0)
        continue;
    } else {
      games.emplace_back();
    }
    Out out{arrayAt(games[k]).items};
    PlayedGame copy = g;
    entryFields(out, copy);
    out.end();
  }
}

Value encodeHistory(const History& h) {
  Value v;
  encodeHistoryInto(v, h);
  return v;
}

bool decodeHistory(const Value& v, History& h) {
  const ArrayPtr* a = std::get_if<ArrayPtr>(&v);
  if (a == nullptr || !*a) return false;
  if ((*a)->items.size() > static_cast<std::size_t>(kHistoryLength)) return false;
  std::vector<PlayedGame> games;
  for (const Value& game : (*a)->items) {
    const ArrayPtr* g = std::get_if<ArrayPtr>(&game);
    if (g == nullptr || !*g) return false;
    PlayedGame entry;
    In in{(*g)->items, 0, true, {}};
    entryFields(in, entry);
    if (!in.ok || in.at != (*g)->items.size()) return false;
    games.push_back(entry);
  }
  // Oldest first by their numbers.
  std::stable_sort(games.begin(), games.end(),
                   [](const PlayedGame& x, const PlayedGame& y) { return x.seq < y.seq; });
  History nh;
  for (const auto& g : games) nh.push(g);
  h = nh;
  return true;
}

}  // namespace zestrel::state
