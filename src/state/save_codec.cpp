#include "state/save_codec.hpp"

#include "rules/daily_reward.hpp"
#include "rules/shop.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace zestrel::state {

namespace {

using platform::Array;
using platform::ArrayPtr;
using platform::Record;
using platform::Value;

/// Counts past this cannot be reached by play; a record holding one is damaged there.
constexpr double kCountLimit = 1e15;

const Value* find(const Record& r, const std::string& key) {
  auto it = r.find(key);
  if (it == r.end() || std::holds_alternative<platform::Null>(it->second)) return nullptr;
  return &it->second;
}

/// Reads the record's keys, noting every value that is present but damaged.
class Reader {
 public:
  explicit Reader(const Record& r) : r_(r) {}

  /// A whole count from 0 to kCountLimit.
  std::int64_t count(const std::string& key, std::int64_t fallback) {
    const Value* v = find(r_, key);
    if (v == nullptr) return fallback;
    const double* d = std::get_if<double>(v);
    if (d == nullptr || !std::isfinite(*d) || *d < 0 || *d > kCountLimit || *d != std::floor(*d))
      return damage(key, fallback);
    return static_cast<std::int64_t>(*d);
  }
  /// Dollars on whole cents from 0 to rules::kMaxCash.
  Cents dollars(const std::string& key, Cents fallback) {
    const Value* v = find(r_, key);
    if (v == nullptr) return fallback;
    const double* d = std::get_if<double>(v);
    if (d == nullptr || !std::isfinite(*d) || *d < 0 || *d > rules::kMaxCash.dollars())
      return damage(key, fallback);
    const Cents c(std::llround(*d * 100.0));
    if (c.dollars() != *d) return damage(key, c);  // not on a whole cent: the nearest one
    return c;
  }
  bool boolean(const std::string& key, bool fallback) {
    const Value* v = find(r_, key);
    if (v == nullptr) return fallback;
    const bool* b = std::get_if<bool>(v);
    return b != nullptr ? *b : damage(key, fallback);
  }
  /// The record's array under key, or nullptr (a value of another kind is damaged).
  const Array* array(const std::string& key) {
    const Value* v = find(r_, key);
    if (v == nullptr) return nullptr;
    const ArrayPtr* a = std::get_if<ArrayPtr>(v);
    if (a == nullptr || !*a) return damage(key, nullptr);
    return a->get();
  }
  /// Entry i of an array when it is a whole number from lo to hi; a number out of that range is
  /// brought into it, anything else (or a missing entry) is the fallback; both damage the key.
  int entry(const std::string& key, const Array* a, std::size_t i, int lo, int hi, int fallback) {
    if (a == nullptr) return fallback;
    if (i >= a->items.size()) return damage(key, fallback);
    const double* d = std::get_if<double>(&a->items[i]);
    if (d == nullptr || !std::isfinite(*d)) return damage(key, fallback);
    if (*d < lo) return damage(key, lo);
    if (*d > hi) return damage(key, hi);
    if (*d != std::floor(*d)) return damage(key, static_cast<int>(*d));
    return static_cast<int>(*d);
  }
  bool entryBool(const std::string& key, const Array* a, std::size_t i, bool fallback) {
    if (a == nullptr) return fallback;
    const bool* b = i < a->items.size() ? std::get_if<bool>(&a->items[i]) : nullptr;
    return b != nullptr ? *b : damage(key, fallback);
  }
  /// States 1 or 2 in a list of exactly N entries.
  template <std::size_t N>
  void states(const std::string& key, const Array* a, std::array<std::uint8_t, N>& out) {
    if (a == nullptr) return;
    if (a->items.size() != N) damage(key, 0);
    for (std::size_t i = 0; i < N; ++i) {
      const double* d = i < a->items.size() ? std::get_if<double>(&a->items[i]) : nullptr;
      const bool ok = d != nullptr && (*d == kNotYet || *d == kDone);
      out[i] = ok ? static_cast<std::uint8_t>(*d) : damage(key, kNotYet);
    }
  }
  /// Notes a damaged key (once) and gives the value to use instead.
  template <class T>
  T damage(const std::string& key, T value) {
    if (std::find(damaged.begin(), damaged.end(), key) == damaged.end()) damaged.push_back(key);
    return value;
  }

  std::vector<std::string> damaged;

 private:
  const Record& r_;
};

/// The array held by v, resized to n; a new one when v holds none. An array already in the record
/// is filled where it is, so the record's shared array stays the very same object.
Array& arrayIn(Value& v, std::size_t n) {
  ArrayPtr* a = std::get_if<ArrayPtr>(&v);
  if (a == nullptr || !*a) {
    v = Array::make();
    a = std::get_if<ArrayPtr>(&v);
  }
  (*a)->items.resize(n);
  return **a;
}

template <std::size_t N>
void putStates(Value& v, const std::array<std::uint8_t, N>& s) {
  Array& a = arrayIn(v, N);
  for (std::size_t i = 0; i < N; ++i) a.items[i] = static_cast<double>(s[i]);
}

void putNumbers(Value& v, std::initializer_list<Value> items) {
  Array& a = arrayIn(v, items.size());
  std::size_t i = 0;
  for (const Value& item : items) a.items[i++] = item;
}

// The keys by number, as kSavedKeys lists them.
constexpr std::size_t kCash = 0, kCreditValue = 1, kMusic = 2, kWins = 3, kLosses = 4,
                      kTotalWon = 5, kTotalLost = 6, kStreak = 7, kWinStreak = 8, kLossStreak = 9,
                      kBonusesPlayed = 10, kFreeSpinsWon = 11, kBestWin = 12, kBestFreeSpinWin = 24,
                      kBestBonusWin = 25, kBestOverallWin = 26, kTrophyArray = 27, kShopItems = 28,
                      kUnlock = 29, kUnlockMax = 36, kRandomBonus = 43, kRespinBonus = 44,
                      kSymbolsBonus = 45, kFreeSpinBonus = 46, kWildBonus = 47;
static_assert(kWildBonus + 1 == kSavedKeyCount);

void putStreak(const GameState& s, Value& v) {
  putNumbers(v, {static_cast<double>(s.stats.streak[0]), static_cast<double>(s.stats.streak[1])});
}
void putTrophies(const GameState& s, Value& v) {
  Array& a = arrayIn(v, 2);
  putStates(a.items[0], s.trophies.symbol);
  putStates(a.items[1], s.trophies.progress);
}
void putRandomBonus(const ShopLevels& l, Value& v) {
  Array& a = arrayIn(v, 1 + l.randomBonus.size());
  a.items[0] = l.randomBonusOn;
  for (std::size_t i = 0; i < l.randomBonus.size(); ++i)
    a.items[i + 1] = static_cast<double>(l.randomBonus[i]);
}
void putRespinBonus(const ShopLevels& l, Value& v) {
  putNumbers(v, {l.respinOn, static_cast<double>(l.respin[0]), static_cast<double>(l.respin[1])});
}
void putSymbolsBonus(const ShopLevels& l, Value& v) {
  putNumbers(v, {static_cast<double>(l.symbols.wilds), static_cast<double>(l.symbols.freeSpins),
                 static_cast<double>(l.symbols.bonuses)});
}
void putWildBonus(const ShopLevels& l, Value& v) {
  putNumbers(v, {static_cast<double>(l.wildReel[0]), static_cast<double>(l.wildReel[1])});
}

}  // namespace

Decoded decode(const Record& r, GameState& s) {
  Decoded out;
  SharedArrays& shared = out.shared;
  Reader in(r);
  ShopLevels& l = s.shop.levels;
  for (std::size_t i = 0; i < 7; ++i)
    l.creditUnlocks[i] = in.boolean(kSavedKeys[kUnlock + i], false);
  for (std::size_t i = 0; i < 7; ++i)
    l.maxBetSteps[i] = in.boolean(kSavedKeys[kUnlockMax + i], false);

  Bank& bank = s.bank;
  bank.cash = in.dollars("cash", bank.cash);
  // The credit value is one the unlocks offer: the game cannot have saved any other.
  const Cents credit = in.dollars("creditValue", bank.creditValue);
  const int index = rules::creditValueIndex(credit);
  const bool offered = index >= 0 && (index < 4 || index == 11 ||
                                      l.creditUnlocks[static_cast<std::size_t>(index - 4)]);
  bank.creditValue = offered ? credit : in.damage("creditValue", Cents(1));
  s.audio.music = in.boolean("music", true);
  s.audio.musicState = s.audio.music;

  Statistics& st = s.stats;
  st.wins = in.count("wins", 0);
  st.losses = in.count("losses", 0);
  st.totalWon = in.dollars("totalWon", Cents(0));
  st.totalLost = in.dollars("totalLost", Cents(0));
  const Array* streak = in.array("streak");
  shared.streak = streak != nullptr;
  for (std::size_t i = 0; i < 2; ++i)
    st.streak[i] = in.entry("streak", streak, i, 0, 1'000'000'000, 0);
  st.winStreak = in.count("winStreak", 0);
  st.lossStreak = in.count("lossStreak", 0);
  st.bonusesPlayed = in.count("bonusesPlayed", 0);
  st.freeSpinsWon = in.count("freeSpinsWon", 0);
  for (std::size_t i = 0; i < 12; ++i)
    st.bestWin[i] = in.dollars(kSavedKeys[kBestWin + i], Cents(0));
  st.bestFreeSpinWin = in.count("bestFreeSpinWin", 0);
  st.bestBonusWin = in.count("bestBonusWin", 0);
  st.bestOverallWin = in.count("bestOverallWin", 0);

  const Array* trophies = in.array("trophyArray");
  shared.trophyArray = trophies != nullptr;
  if (trophies != nullptr) {
    if (trophies->items.size() != 2) in.damage("trophyArray", 0);
    auto inner = [&](std::size_t k) -> const Array* {
      const ArrayPtr* a =
          k < trophies->items.size() ? std::get_if<ArrayPtr>(&trophies->items[k]) : nullptr;
      if (a != nullptr && *a) return a->get();
      return in.damage("trophyArray", nullptr);
    };
    in.states("trophyArray", inner(0), s.trophies.symbol);
    in.states("trophyArray", inner(1), s.trophies.progress);
  }

  const Array* items = in.array("shopItems");
  shared.shopItems = items != nullptr;
  in.states("shopItems", items, s.shop.items);
  for (int i : rules::kAlwaysOwned) s.shop.items[static_cast<std::size_t>(i)] = kDone;

  // Each level as high as the whole shop takes it, and no higher.
  static const ShopLevels kTop = rules::levelsThrough(rules::kShopItems - 1);
  const Array* random = in.array("randomBonus");
  shared.randomBonus = random != nullptr;
  l.randomBonusOn = true;  // always on, whatever the record says
  for (std::size_t i = 0; i < 4; ++i)
    l.randomBonus[i] = in.entry("randomBonus", random, i + 1, 0, kTop.randomBonus[i], 0);
  l.randomBonus[4] = 2;
  const Array* respin = in.array("respinBonus");
  shared.respinBonus = respin != nullptr;
  l.respinOn = in.entryBool("respinBonus", respin, 0, false);
  for (std::size_t i = 0; i < 2; ++i)
    l.respin[i] = in.entry("respinBonus", respin, i + 1, 0, kTop.respin[i], 0);
  const Array* symbols = in.array("symbolsBonus");
  shared.symbolsBonus = symbols != nullptr;
  l.symbols.wilds = in.entry("symbolsBonus", symbols, 0, 0, kTop.symbols.wilds, 0);
  l.symbols.freeSpins = in.entry("symbolsBonus", symbols, 1, 0, kTop.symbols.freeSpins, 0);
  l.symbols.bonuses = in.entry("symbolsBonus", symbols, 2, 0, kTop.symbols.bonuses, 0);
  const std::int64_t extra = in.count("freeSpinBonus", 0);
  l.extraFreeSpins = extra > kTop.extraFreeSpins ? in.damage("freeSpinBonus", kTop.extraFreeSpins)
                                                 : static_cast<int>(extra);
  const Array* wild = in.array("wildBonus");
  shared.wildBonus = wild != nullptr;
  for (std::size_t i = 0; i < 2; ++i)
    l.wildReel[i] = in.entry("wildBonus", wild, i, 0, kTop.wildReel[i], 0);

  // A run counts at most four collected days between starts (the fifth starts a new run).
  s.daily.consecutive = in.count("consecutive", 0);
  if (s.daily.consecutive >= rules::kRewardDays) s.daily.consecutive = in.damage("consecutive", 0);
  // The start of the run (savedDate() reads it): anything but a date there starts a new run.
  const Value* date = find(r, "savedDate");
  if (date != nullptr && !std::holds_alternative<platform::Date>(*date)) in.damage("savedDate", 0);
  out.damaged = std::move(in.damaged);
  return out;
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

const std::array<const char*, kSavedKeyCount> kSavedKeys = {
    "cash",          "creditValue",    "music",       "wins",        "losses",
    "totalWon",      "totalLost",      "streak",      "winStreak",   "lossStreak",
    "bonusesPlayed", "freeSpinsWon",   "best1Win",    "best2Win",    "best5Win",
    "best10Win",     "best25Win",      "best50Win",   "best100Win",  "best200Win",
    "best300Win",    "best500Win",     "best1000Win", "best2000Win", "bestFreeSpinWin",
    "bestBonusWin",  "bestOverallWin", "trophyArray", "shopItems",   "unlock25",
    "unlock50",      "unlock100",      "unlock200",   "unlock300",   "unlock500",
    "unlock1000",    "unlockMax1",     "unlockMax2",  "unlockMax3",  "unlockMax4",
    "unlockMax5",    "unlockMax6",     "unlockMax7",  "randomBonus", "respinBonus",
    "symbolsBonus",  "freeSpinBonus",  "wildBonus"};

namespace {
enum MemoKey : std::size_t {
  kMemoStreak,
  kMemoTrophies,
  kMemoItems,
  kMemoRandom,
  kMemoRespin,
  kMemoSymbols,
  kMemoWild
};

/// Whether the array of memo key k must be put: always without a memo; with one, unless its last
/// put came from a source equal to now (else the memo remembers now).
template <class T>
bool mustPut(EncodeMemo* memo, MemoKey k, T EncodeMemo::*last, const T& now) {
  if (memo == nullptr) return true;
  if (memo->put[k] && memo->*last == now) return false;
  memo->put[k] = true;
  memo->*last = now;
  return true;
}

/// The same for the four arrays made from the shop levels (random bonus, respin, symbols, wild
/// reel), of those wanted: they share the memo's one copy of the levels, which stands for the
/// arrays put from it.
std::array<bool, 4> levelPuts(EncodeMemo* memo, const ShopLevels& now, std::array<bool, 4> wanted) {
  if (memo == nullptr) return wanted;
  const bool same = memo->levels == now;
  if (!same) memo->levels = now;
  for (std::size_t i = 0; i < 4; ++i) {
    bool& put = memo->put[kMemoRandom + i];
    if (same && put) wanted[i] = false;
    put = (same && put) || wanted[i];
  }
  return wanted;
}
}  // namespace

void encodeInto(const GameState& s, const PlaceOf& at, EncodeMemo* memo) {
  const ShopLevels& l = s.shop.levels;
  const Statistics& st = s.stats;
  auto num = [](auto v) { return static_cast<double>(v); };
  at(kCash) = s.bank.cash.dollars();
  at(kCreditValue) = s.bank.creditValue.dollars();
  at(kMusic) = s.audio.playerSwitch();
  at(kWins) = num(st.wins);
  at(kLosses) = num(st.losses);
  at(kTotalWon) = st.totalWon.dollars();
  at(kTotalLost) = st.totalLost.dollars();
  if (mustPut(memo, kMemoStreak, &EncodeMemo::streak, st.streak)) putStreak(s, at(kStreak));
  at(kWinStreak) = num(st.winStreak);
  at(kLossStreak) = num(st.lossStreak);
  at(kBonusesPlayed) = num(st.bonusesPlayed);
  at(kFreeSpinsWon) = num(st.freeSpinsWon);
  for (std::size_t i = 0; i < 12; ++i) at(kBestWin + i) = st.bestWin[i].dollars();
  at(kBestFreeSpinWin) = num(st.bestFreeSpinWin);
  at(kBestBonusWin) = num(st.bestBonusWin);
  at(kBestOverallWin) = num(st.bestOverallWin);
  if (mustPut(memo, kMemoTrophies, &EncodeMemo::trophies, s.trophies))
    putTrophies(s, at(kTrophyArray));
  if (mustPut(memo, kMemoItems, &EncodeMemo::items, s.shop.items))
    putStates(at(kShopItems), s.shop.items);
  for (std::size_t i = 0; i < 7; ++i) at(kUnlock + i) = l.creditUnlocks[i];
  for (std::size_t i = 0; i < 7; ++i) at(kUnlockMax + i) = l.maxBetSteps[i];
  const auto levels = levelPuts(memo, l, {true, true, true, true});
  if (levels[0]) putRandomBonus(l, at(kRandomBonus));
  if (levels[1]) putRespinBonus(l, at(kRespinBonus));
  if (levels[2]) putSymbolsBonus(l, at(kSymbolsBonus));
  at(kFreeSpinBonus) = num(l.extraFreeSpins);
  if (levels[3]) putWildBonus(l, at(kWildBonus));
}

void encodeSharedInto(const GameState& s, const SharedArrays& shared, const PlaceOf& at,
                      EncodeMemo* memo) {
  const ShopLevels& l = s.shop.levels;
  using M = EncodeMemo;
  if (shared.streak && mustPut(memo, kMemoStreak, &M::streak, s.stats.streak))
    putStreak(s, at(kStreak));
  if (shared.trophyArray && mustPut(memo, kMemoTrophies, &M::trophies, s.trophies))
    putTrophies(s, at(kTrophyArray));
  if (shared.shopItems && mustPut(memo, kMemoItems, &M::items, s.shop.items))
    putStates(at(kShopItems), s.shop.items);
  const auto levels = levelPuts(
      memo, l, {shared.randomBonus, shared.respinBonus, shared.symbolsBonus, shared.wildBonus});
  if (levels[0]) putRandomBonus(l, at(kRandomBonus));
  if (levels[1]) putRespinBonus(l, at(kRespinBonus));
  if (levels[2]) putSymbolsBonus(l, at(kSymbolsBonus));
  if (levels[3]) putWildBonus(l, at(kWildBonus));
}

namespace {
/// Entries in the order of kSavedKeys, of the keys the encoder put a value in.
Entries entriesOf(const std::function<void(const PlaceOf&)>& put) {
  std::array<std::optional<Value>, kSavedKeyCount> values;
  put([&](std::size_t i) -> Value& {
    if (!values[i]) values[i].emplace();
    return *values[i];
  });
  Entries e;
  for (std::size_t i = 0; i < kSavedKeyCount; ++i)
    if (values[i]) e.emplace_back(kSavedKeys[i], std::move(*values[i]));
  return e;
}
}  // namespace

Entries encode(const GameState& s) {
  return entriesOf([&](const PlaceOf& at) { encodeInto(s, at); });
}

Entries encodeShared(const GameState& s, const SharedArrays& shared) {
  return entriesOf([&](const PlaceOf& at) { encodeSharedInto(s, shared, at); });
}

Entries valuesInUse(const GameState& s, const std::vector<std::string>& keys) {
  Entries all = encode(s);
  all.push_back(savedDateEntry(s.daily));
  all.push_back(consecutiveEntry(s.daily));
  Entries out;
  for (const std::string& key : keys) {
    auto it = std::find_if(all.begin(), all.end(), [&](const auto& e) { return e.first == key; });
    out.emplace_back(key, it != all.end() ? it->second : Value{platform::Null{}});
  }
  return out;
}

}  // namespace zestrel::state
