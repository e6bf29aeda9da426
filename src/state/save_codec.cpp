#include "state/save_codec.hpp"

#include <cmath>
#include <optional>

namespace zestrel::state {

const char* const kBestWinKeys[12] = {"best1Win",   "best2Win",   "best5Win",    "best10Win",
                                      "best25Win",  "best50Win",  "best100Win",  "best200Win",
                                      "best300Win", "best500Win", "best1000Win", "best2000Win"};

namespace {

using platform::Array;
using platform::ArrayPtr;
using platform::Record;
using platform::Value;

/// Numbers past this (in dollars or as counts) cannot be held as whole cents or counts in 64 bits
/// with room to add to them: a record holding one is damaged there.
constexpr double kNumberLimit = 1e15;

const Value* find(const Record& r, const std::string& key) {
  auto it = r.find(key);
  if (it == r.end() || std::holds_alternative<platform::Null>(it->second)) return nullptr;
  return &it->second;
}

std::optional<double> number(const Record& r, const std::string& key) {
  const Value* v = find(r, key);
  if (v == nullptr) return std::nullopt;
  const double* d = std::get_if<double>(v);
  if (d == nullptr || !std::isfinite(*d) || std::abs(*d) > kNumberLimit) return std::nullopt;
  return *d;
}

std::int64_t count(const Record& r, const std::string& key, std::int64_t fallback) {
  auto d = number(r, key);
  return d ? static_cast<std::int64_t>(std::llround(*d)) : fallback;
}

Cents dollars(const Record& r, const std::string& key, Cents fallback) {
  auto d = number(r, key);
  return d ? Cents(std::llround(*d * 100.0)) : fallback;
}

bool boolean(const Record& r, const std::string& key, bool fallback) {
  const Value* v = find(r, key);
  const bool* b = v != nullptr ? std::get_if<bool>(v) : nullptr;
  return b != nullptr ? *b : fallback;
}

/// The record's array under key, or nullptr.
const Array* array(const Record& r, const std::string& key) {
  const Value* v = find(r, key);
  const ArrayPtr* a = v != nullptr ? std::get_if<ArrayPtr>(v) : nullptr;
  return a != nullptr && *a ? a->get() : nullptr;
}

/// Entry i of a stored array when it is a finite number, else the fallback.
double entryNumber(const Array* a, std::size_t i, double fallback) {
  if (a == nullptr || i >= a->items.size()) return fallback;
  const double* d = std::get_if<double>(&a->items[i]);
  return d != nullptr && std::isfinite(*d) && std::abs(*d) <= kNumberLimit ? *d : fallback;
}

bool entryBool(const Array* a, std::size_t i, bool fallback) {
  if (a == nullptr || i >= a->items.size()) return fallback;
  const bool* b = std::get_if<bool>(&a->items[i]);
  return b != nullptr ? *b : fallback;
}

/// States 1 or 2 of a stored list; anything else (and a missing entry) is 1.
template <std::size_t N>
void states(const Array* a, std::array<std::uint8_t, N>& out) {
  for (std::size_t i = 0; i < N; ++i) {
    const double d = entryNumber(a, i, 1);
    out[i] = d == 2 ? kDone : kNotYet;
  }
}

template <std::size_t N>
ArrayPtr stateArray(const std::array<std::uint8_t, N>& s) {
  auto a = Array::make();
  a->items.reserve(N);
  for (std::uint8_t v : s) a->items.emplace_back(static_cast<double>(v));
  return a;
}

ArrayPtr numbers(std::initializer_list<Value> items) {
  return Array::make(std::vector<Value>(items));
}

ArrayPtr streakArray(const GameState& s) {
  return numbers({static_cast<double>(s.stats.streak[0]), static_cast<double>(s.stats.streak[1])});
}
ArrayPtr trophyArray(const GameState& s) {
  return numbers({stateArray(s.trophies.symbol), stateArray(s.trophies.progress)});
}
ArrayPtr randomBonusArray(const ShopLevels& l) {
  auto a = numbers({l.randomBonusOn});
  for (int p : l.randomBonus) a->items.emplace_back(static_cast<double>(p));
  return a;
}
ArrayPtr respinBonusArray(const ShopLevels& l) {
  return numbers({l.respinOn, static_cast<double>(l.respin[0]), static_cast<double>(l.respin[1])});
}
ArrayPtr symbolsBonusArray(const ShopLevels& l) {
  return numbers({static_cast<double>(l.symbols.wilds), static_cast<double>(l.symbols.freeSpins),
                  static_cast<double>(l.symbols.bonuses)});
}
ArrayPtr wildBonusArray(const ShopLevels& l) {
  return numbers({static_cast<double>(l.wildReel[0]), static_cast<double>(l.wildReel[1])});
}

}  // namespace

SharedArrays decode(const Record& r, GameState& s) {
  SharedArrays shared;
  Bank& bank = s.bank;
  bank.cash = dollars(r, "cash", bank.cash);
  if (bank.cash < Cents(0)) bank.cash = Cents(0);
  bank.creditValue = dollars(r, "creditValue", bank.creditValue);
  if (bank.creditValue <= Cents(0)) bank.creditValue = Cents(1);
  s.audio.music = boolean(r, "music", true);
  s.audio.musicState = s.audio.music;

  Statistics& st = s.stats;
  st.wins = count(r, "wins", 0);
  st.losses = count(r, "losses", 0);
  st.totalWon = dollars(r, "totalWon", Cents(0));
  st.totalLost = dollars(r, "totalLost", Cents(0));
  const Array* streak = array(r, "streak");
  shared.streak = streak != nullptr;
  for (std::size_t i = 0; i < 2; ++i)
    st.streak[i] = static_cast<std::int64_t>(std::llround(entryNumber(streak, i, 0)));
  st.winStreak = count(r, "winStreak", 0);
  st.lossStreak = count(r, "lossStreak", 0);
  st.bonusesPlayed = count(r, "bonusesPlayed", 0);
  st.freeSpinsWon = count(r, "freeSpinsWon", 0);
  for (std::size_t i = 0; i < 12; ++i) st.bestWin[i] = dollars(r, kBestWinKeys[i], Cents(0));
  st.bestFreeSpinWin = count(r, "bestFreeSpinWin", 0);
  st.bestBonusWin = count(r, "bestBonusWin", 0);
  st.bestOverallWin = count(r, "bestOverallWin", 0);

  const Array* trophies = array(r, "trophyArray");
  shared.trophyArray = trophies != nullptr;
  auto inner = [trophies](std::size_t k) -> const Array* {
    if (trophies == nullptr || k >= trophies->items.size()) return nullptr;
    const ArrayPtr* a = std::get_if<ArrayPtr>(&trophies->items[k]);
    return a != nullptr && *a ? a->get() : nullptr;
  };
  states(inner(0), s.trophies.symbol);
  states(inner(1), s.trophies.progress);

  const Array* items = array(r, "shopItems");
  shared.shopItems = items != nullptr;
  states(items, s.shop.items);
  for (int i : rules::kAlwaysOwned) s.shop.items[static_cast<std::size_t>(i)] = kDone;

  ShopLevels& l = s.shop.levels;
  static const char* const kUnlocks[7] = {"unlock25",  "unlock50",  "unlock100", "unlock200",
                                          "unlock300", "unlock500", "unlock1000"};
  for (std::size_t i = 0; i < 7; ++i) l.creditUnlocks[i] = boolean(r, kUnlocks[i], false);
  for (std::size_t i = 0; i < 7; ++i)
    l.maxBetSteps[i] = boolean(r, "unlockMax" + std::to_string(i + 1), false);
  const Array* random = array(r, "randomBonus");
  shared.randomBonus = random != nullptr;
  l.randomBonusOn = true;  // always on, whatever the record says
  for (std::size_t i = 0; i < 4; ++i)
    l.randomBonus[i] = static_cast<int>(entryNumber(random, i + 1, 0));
  l.randomBonus[4] = 2;
  const Array* respin = array(r, "respinBonus");
  shared.respinBonus = respin != nullptr;
  l.respinOn = entryBool(respin, 0, false);
  for (std::size_t i = 0; i < 2; ++i) l.respin[i] = static_cast<int>(entryNumber(respin, i + 1, 0));
  const Array* symbols = array(r, "symbolsBonus");
  shared.symbolsBonus = symbols != nullptr;
  l.symbols.wilds = static_cast<int>(entryNumber(symbols, 0, 0));
  l.symbols.freeSpins = static_cast<int>(entryNumber(symbols, 1, 0));
  l.symbols.bonuses = static_cast<int>(entryNumber(symbols, 2, 0));
  l.extraFreeSpins = static_cast<int>(count(r, "freeSpinBonus", 0));
  const Array* wild = array(r, "wildBonus");
  shared.wildBonus = wild != nullptr;
  for (std::size_t i = 0; i < 2; ++i) l.wildReel[i] = static_cast<int>(entryNumber(wild, i, 0));

  // A run counts at most four collected days between starts (the fifth starts a new run).
  s.daily.consecutive = count(r, "consecutive", 0);
  if (s.daily.consecutive < 0 || s.daily.consecutive >= 5) s.daily.consecutive = 0;
  return shared;
}

std::optional<platform::Date> savedDate(const Record& r) {
  const Value* v = find(r, "savedDate");
  const platform::Date* d = v != nullptr ? std::get_if<platform::Date>(v) : nullptr;
  if (d == nullptr) return std::nullopt;
  return *d;
}

Entries::value_type savedDateEntry(const Daily& daily) {
  return {"savedDate", daily.savedDate};
}

Entries::value_type consecutiveEntry(const Daily& daily) {
  return {"consecutive", static_cast<double>(daily.consecutive)};
}

Entries encode(const GameState& s) {
  const ShopLevels& l = s.shop.levels;
  const Statistics& st = s.stats;
  auto num = [](auto v) { return Value{static_cast<double>(v)}; };
  Entries e;
  e.reserve(40);
  e.emplace_back("cash", s.bank.cash.dollars());
  e.emplace_back("creditValue", s.bank.creditValue.dollars());
  e.emplace_back("music", s.audio.playerSwitch());
  e.emplace_back("wins", num(st.wins));
  e.emplace_back("losses", num(st.losses));
  e.emplace_back("totalWon", st.totalWon.dollars());
  e.emplace_back("totalLost", st.totalLost.dollars());
  e.emplace_back("streak", streakArray(s));
  e.emplace_back("winStreak", num(st.winStreak));
  e.emplace_back("lossStreak", num(st.lossStreak));
  e.emplace_back("bonusesPlayed", num(st.bonusesPlayed));
  e.emplace_back("freeSpinsWon", num(st.freeSpinsWon));
  for (std::size_t i = 0; i < 12; ++i) e.emplace_back(kBestWinKeys[i], st.bestWin[i].dollars());
  e.emplace_back("bestFreeSpinWin", num(st.bestFreeSpinWin));
  e.emplace_back("bestBonusWin", num(st.bestBonusWin));
  e.emplace_back("bestOverallWin", num(st.bestOverallWin));
  e.emplace_back("trophyArray", trophyArray(s));
  e.emplace_back("shopItems", stateArray(s.shop.items));
  static const char* const kUnlocks[7] = {"unlock25",  "unlock50",  "unlock100", "unlock200",
                                          "unlock300", "unlock500", "unlock1000"};
  for (std::size_t i = 0; i < 7; ++i) e.emplace_back(kUnlocks[i], l.creditUnlocks[i]);
  for (std::size_t i = 0; i < 7; ++i)
    e.emplace_back("unlockMax" + std::to_string(i + 1), l.maxBetSteps[i]);
  e.emplace_back("randomBonus", randomBonusArray(l));
  e.emplace_back("respinBonus", respinBonusArray(l));
  e.emplace_back("symbolsBonus", symbolsBonusArray(l));
  e.emplace_back("freeSpinBonus", num(l.extraFreeSpins));
  e.emplace_back("wildBonus", wildBonusArray(l));
  return e;
}

Entries encodeShared(const GameState& s, const SharedArrays& shared) {
  const ShopLevels& l = s.shop.levels;
  Entries e;
  if (shared.streak) e.emplace_back("streak", streakArray(s));
  if (shared.trophyArray) e.emplace_back("trophyArray", trophyArray(s));
  if (shared.shopItems) e.emplace_back("shopItems", stateArray(s.shop.items));
  if (shared.randomBonus) e.emplace_back("randomBonus", randomBonusArray(l));
  if (shared.respinBonus) e.emplace_back("respinBonus", respinBonusArray(l));
  if (shared.symbolsBonus) e.emplace_back("symbolsBonus", symbolsBonusArray(l));
  if (shared.wildBonus) e.emplace_back("wildBonus", wildBonusArray(l));
  return e;
}

}  // namespace zestrel::state
