// The saved game: loading every key with its default at start-up, saving the game keys.
#include "engine/money.hpp"
#include "engine/slot_game.hpp"

namespace zestrel::engine {

namespace {

using platform::Array;
using platform::Value;

const char* const kBestKeys[12] = {"best1Win",   "best2Win",   "best5Win",    "best10Win",
                                   "best25Win",  "best50Win",  "best100Win",  "best200Win",
                                   "best300Win", "best500Win", "best1000Win", "best2000Win"};

/// A finite number, or the fallback for anything else (a damaged record).
double readNumber(const platform::Store& so, const std::string& key, double fallback) {
  auto v = so.read(key);
  if (!v) return fallback;
  if (const double* d = std::get_if<double>(&*v); d && std::isfinite(*d)) return *d;
  return fallback;
}

bool readBool(const platform::Store& so, const std::string& key, bool fallback) {
  auto v = so.read(key);
  if (!v) return fallback;
  if (const bool* b = std::get_if<bool>(&*v)) return *b;
  return fallback;
}

/// The stored array itself (shared with the record), or a new array holding the defaults.
platform::ArrayPtr readArray(const platform::Store& so, const std::string& key,
                             std::vector<Value> defaults) {
  if (auto v = so.read(key)) {
    if (auto* a = std::get_if<platform::ArrayPtr>(&*v); a && *a) return *a;
  }
  return Array::make(std::move(defaults));
}

/// Entries of a stored array are numbers, or booleans where the key says so; anything else (a
/// damaged entry) takes the default of its place, so the game never reads garbage.
void repairEntries(Array& a, const std::vector<Value>& defaults) {
  for (std::size_t i = 0; i < a.items.size(); ++i) {
    const Value& want = i < defaults.size() ? defaults[i] : Value{1.0};
    const bool ok =
        want.index() == a.items[i].index() && (!std::holds_alternative<double>(a.items[i]) ||
                                               std::isfinite(std::get<double>(a.items[i])));
    if (!ok) a.items[i] = want;
  }
  for (std::size_t i = a.items.size(); i < defaults.size(); ++i) a.items.push_back(defaults[i]);
}

void padStates(Array& a, std::size_t n) {
  for (auto& item : a.items) {
    const double* d = std::get_if<double>(&item);
    if (!d || (*d != 1 && *d != 2)) item = 1.0;
  }
  while (a.items.size() < n) a.items.push_back(1.0);
}

}  // namespace

void SlotGame::loadGame() {
  const platform::Store& s = *so;
  cash = readNumber(s, "cash", cash);
  if (cash < 0) cash = 0;
  cash = roundCents(cash);
  creditValue = readNumber(s, "creditValue", creditValue);
  if (creditValue <= 0) creditValue = 0.01;
  music = readBool(s, "music", true);
  musicState = music;
  wins = readNumber(s, "wins", 0);
  losses = readNumber(s, "losses", 0);
  totalWon = readNumber(s, "totalWon", 0);
  totalLost = readNumber(s, "totalLost", 0);
  streak = readArray(s, "streak", {0.0, 0.0});
  repairEntries(*streak, {0.0, 0.0});
  winStreak = readNumber(s, "winStreak", 0);
  lossStreak = readNumber(s, "lossStreak", 0);
  bonusesPlayed = readNumber(s, "bonusesPlayed", 0);
  freeSpinsWon = readNumber(s, "freeSpinsWon", 0);
  for (std::size_t i = 0; i < 12; ++i) bestWin[i] = readNumber(s, kBestKeys[i], 0);
  bestFreeSpinWin = readNumber(s, "bestFreeSpinWin", 0);
  bestBonusWin = readNumber(s, "bestBonusWin", 0);
  bestOverallWin = readNumber(s, "bestOverallWin", 0);
  trophyArray = readArray(s, "trophyArray", {Array::make(), Array::make()});
  for (std::size_t k = 0; k < 2; ++k) {
    if (!trophyArray->arr(k)) trophyArray->set(k, Array::make());
  }
  shopItems = readArray(s, "shopItems", {});
  unlock25 = readBool(s, "unlock25", false);
  unlock50 = readBool(s, "unlock50", false);
  unlock100 = readBool(s, "unlock100", false);
  unlock200 = readBool(s, "unlock200", false);
  unlock300 = readBool(s, "unlock300", false);
  unlock500 = readBool(s, "unlock500", false);
  unlock1000 = readBool(s, "unlock1000", false);
  for (std::size_t i = 0; i < 7; ++i)
    unlockMax[i] = readBool(s, "unlockMax" + std::to_string(i + 1), false);
  randomBonus = readArray(s, "randomBonus", {true, 0.0, 0.0, 0.0, 0.0, 2.0});
  repairEntries(*randomBonus, {true, 0.0, 0.0, 0.0, 0.0, 2.0});
  respinBonus = readArray(s, "respinBonus", {false, 0.0, 0.0});
  repairEntries(*respinBonus, {false, 0.0, 0.0});
  symbolsBonus = readArray(s, "symbolsBonus", {0.0, 0.0, 0.0});
  repairEntries(*symbolsBonus, {0.0, 0.0, 0.0});
  freeSpinBonus = readNumber(s, "freeSpinBonus", 0);
  wildBonus = readArray(s, "wildBonus", {0.0, 0.0});
  repairEntries(*wildBonus, {0.0, 0.0});

  padStates(*trophyArray->arr(0), progress::kSymbolTrophies);
  padStates(*trophyArray->arr(1), trophyDataArray.size());
  padStates(*shopItems, shopCosts.size());
  for (int item : progress::kAlwaysOwned) shopItems->set(static_cast<std::size_t>(item), 2.0);
  randomBonus->set(0, true);
  randomBonus->set(5, 2.0);

  auto date = so->read("savedDate");
  if (date && std::holds_alternative<platform::Date>(*date)) {
    savedDate = std::get<platform::Date>(*date);
  } else {
    savedDate = currentDate;
    so->write("savedDate", savedDate);
    so->flush();
    if (rewards) rewards->visible = false;
  }
  consecutive = readNumber(s, "consecutive", 0);

  pushCashCredits();
  writeCreditLabel();
}

void SlotGame::saveGame() {
  platform::Store& s = *so;
  s.write("cash", cash);
  s.write("creditValue", creditValue);
  // Out of the foreground the switch reads off; the player's own setting is what is kept.
  s.write("music", appInactive ? musicState : music);
  s.write("wins", wins);
  s.write("losses", losses);
  s.write("totalWon", totalWon);
  s.write("totalLost", totalLost);
  s.write("streak", streak);
  s.write("winStreak", winStreak);
  s.write("lossStreak", lossStreak);
  s.write("bonusesPlayed", bonusesPlayed);
  s.write("freeSpinsWon", freeSpinsWon);
  for (std::size_t i = 0; i < 12; ++i) s.write(kBestKeys[i], bestWin[i]);
  s.write("bestFreeSpinWin", bestFreeSpinWin);
  s.write("bestBonusWin", bestBonusWin);
  s.write("bestOverallWin", bestOverallWin);
  s.write("trophyArray", trophyArray);
  s.write("shopItems", shopItems);
  s.write("unlock25", unlock25);
  s.write("unlock50", unlock50);
  s.write("unlock100", unlock100);
  s.write("unlock200", unlock200);
  s.write("unlock300", unlock300);
  s.write("unlock500", unlock500);
  s.write("unlock1000", unlock1000);
  for (std::size_t i = 0; i < 7; ++i) s.write("unlockMax" + std::to_string(i + 1), unlockMax[i]);
  s.write("randomBonus", randomBonus);
  s.write("respinBonus", respinBonus);
  s.write("symbolsBonus", symbolsBonus);
  s.write("freeSpinBonus", freeSpinBonus);
  s.write("wildBonus", wildBonus);
}

}  // namespace zestrel::engine
