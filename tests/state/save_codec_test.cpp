// The save codec: the record's keys in the forms saves have always held, read back into the same
// state, and which arrays the store shares with the game.
#include <gtest/gtest.h>

#include "state/save_codec.hpp"

#include <functional>
#include <limits>

namespace zestrel::state {
namespace {

using platform::Array;
using platform::Record;
using platform::Value;
using namespace rules::literals;

// Round-trips game states through encode and decode, checking both the values that come back and
// the keys reported as damaged. The entries from encode are gathered here into a Record, where a
// repeated key would keep its later value, and decode then fills a fresh GameState. One fixed
// state feeds the round-trip and key-form tests. The others spoil records, by hand or one key at a
// time, or walk through the shop's levels.
Record recordOf(const Entries& e) {
  Record r;
  for (const auto& [k, v] : e) r[k] = v;
  return r;
}

GameState played() {
  GameState s;
  s.bank.cash = Cents(123456);
  s.bank.creditValue = 25_cents;
  // Music defaults to on, so loading it back as off proves that the key was really read.
  s.audio.music = false;
  s.audio.musicState = false;
  s.stats.wins = 12;
  s.stats.losses = 30;
  s.stats.totalWon = Cents(98765);
  s.stats.totalLost = Cents(43210);
  s.stats.streak = {0, 4};
  s.stats.winStreak = 5;
  s.stats.lossStreak = 9;
  s.stats.bonusesPlayed = 3;
  s.stats.freeSpinsWon = 17;
  s.stats.bestWin[4] = Cents(1250);
  s.stats.bestFreeSpinWin = 400;
  s.stats.bestBonusWin = 350;
  // A plain number rather than Cents, so it is saved as 1200 and not divided down to 12.
  s.stats.bestOverallWin = 1200;
  s.trophies.symbol[7] = kDone;
  s.trophies.progress[23] = kDone;
  s.shop.items[5] = kDone;
  // Must be a reference: with a copy, the levels set below would never reach the returned state.
  auto& l = s.shop.levels;
  // The 25-cent credit value set above needs its unlock here, because decode turns a locked value
  // back to 1 cent and reports it as damaged.
  l.creditUnlocks[0] = l.creditUnlocks[3] = true;
  l.maxBetSteps[2] = true;
  // Three different numbers, so that a mix-up of positions shows when the fields are checked by
  // name.
  l.symbols = {2, 1, 3};
  l.wildReel = {1, 0};
  l.randomBonus = {1, 1, 0, 1, 2};
  l.respinOn = true;
  l.respin = {1, 1};
  l.extraFreeSpins = 2;
  s.daily.consecutive = 4;
  return s;
}

TEST(SaveCodec, WhatIsSavedLoadsBackTheSame) {
  const GameState s = played();
  Record r = recordOf(encode(s));
  // Set by hand, so the daily check below does not depend on encode writing this key. A count of 4
  // is accepted, while 5 is reported and loads as 0.
  r["consecutive"] = 4.0;
  GameState back;
  const Decoded decoded = decode(r, back);
  EXPECT_TRUE(decoded.damaged.empty());
  const SharedArrays& shared = decoded.shared;
  // A flag is set when its key held an array; a number in that place, such as streak = 7.0, leaves
  // it false.
  EXPECT_TRUE(shared.streak && shared.trophyArray && shared.shopItems && shared.randomBonus &&
              shared.respinBonus && shared.symbolsBonus && shared.wildBonus);
  EXPECT_EQ(back.bank.cash, s.bank.cash);
  EXPECT_EQ(back.bank.creditValue, s.bank.creditValue);
  EXPECT_EQ(back.audio.music, false);
  EXPECT_EQ(back.stats.wins, 12);
  EXPECT_EQ(back.stats.totalWon, s.stats.totalWon);
  EXPECT_EQ(back.stats.totalLost, s.stats.totalLost);
  EXPECT_EQ(back.stats.streak, s.stats.streak);
  EXPECT_EQ(back.stats.bestWin, s.stats.bestWin);
  EXPECT_EQ(back.stats.bestOverallWin, 1200);
  EXPECT_EQ(back.trophies.symbol, s.trophies.symbol);
  EXPECT_EQ(back.trophies.progress, s.trophies.progress);
  EXPECT_EQ(back.shop.items, s.shop.items);
  const auto& a = back.shop.levels;
  const auto& b = s.shop.levels;
  EXPECT_EQ(a.creditUnlocks, b.creditUnlocks);
  EXPECT_EQ(a.maxBetSteps, b.maxBetSteps);
  EXPECT_EQ(a.symbols.wilds, 2);
  EXPECT_EQ(a.symbols.freeSpins, 1);
  EXPECT_EQ(a.symbols.bonuses, 3);
  EXPECT_EQ(a.wildReel, b.wildReel);
  EXPECT_EQ(a.randomBonus, b.randomBonus);
  EXPECT_TRUE(a.respinOn);
  EXPECT_EQ(a.respin, b.respin);
  EXPECT_EQ(a.extraFreeSpins, 2);
  EXPECT_EQ(back.daily.consecutive, 4);
}

TEST(SaveCodec, TheRecordKeepsItsKeysAndNumberForms) {
  const Record r = recordOf(encode(played()));
  EXPECT_EQ(r.size(), 48u);  // every key saveGame has always written
  // Compared exactly: 123456 cents divided by 100.0 gives the double nearest 1234.56, whereas
  // multiplying by 0.01 could differ in the last bit.
  EXPECT_EQ(std::get<double>(r.at("cash")), 1234.56);
  EXPECT_EQ(std::get<double>(r.at("creditValue")), 0.25);
  // Comes from bestWin[4]: 1250 cents are saved as 12.5.
  EXPECT_EQ(std::get<double>(r.at("best25Win")), 12.5);
  EXPECT_EQ(std::get<double>(r.at("bestOverallWin")), 1200);  // credits
  EXPECT_EQ(std::get<bool>(r.at("unlock25")), true);
  EXPECT_EQ(std::get<bool>(r.at("unlockMax3")), true);
  const auto& random = std::get<platform::ArrayPtr>(r.at("randomBonus"))->items;
  ASSERT_EQ(random.size(), 6u);
  EXPECT_EQ(std::get<bool>(random[0]), true);  // on, then the five chance points
  EXPECT_EQ(std::get<double>(random[5]), 2);
  // The outer array holds the symbol states first and the progress states second; played() marks
  // progress[23], the last of the 24.
  const auto& trophies = std::get<platform::ArrayPtr>(r.at("trophyArray"))->items;
  ASSERT_EQ(trophies.size(), 2u);
  EXPECT_EQ(std::get<platform::ArrayPtr>(trophies[0])->items.size(), 36u);
  EXPECT_EQ(std::get<platform::ArrayPtr>(trophies[1])->items.size(), 24u);
}

TEST(SaveCodec, WrongKindsAndImpossibleNumbersTakeTheirDefaults) {
  Record r;
  r["cash"] = true;
  r["creditValue"] = -0.5;
  r["wins"] = std::numeric_limits<double>::infinity();
  // Finite, so a check for infinity alone would let it through, yet far beyond the range of a
  // 64-bit integer.
  r["totalWon"] = 1e300;
  r["streak"] = 7.0;
  // A literal's address is never null, so the inner array is 2.0, 3.0. Elements are judged one by
  // one: 2 loads as kDone, 3 falls back to kNotYet, and the 5.0 standing where the progress array
  // belongs leaves progress at its default.
  r["trophyArray"] = Array::make({Array::make({2.0, "x" == nullptr ? 1.0 : 3.0}), 5.0});
  // The first element is of the wrong kind but item 0 is owned regardless, the second loads as
  // kDone, and the missing third stays kNotYet.
  r["shopItems"] = Array::make({true, 2.0});
  GameState s;
  const Decoded decoded = decode(r, s);
  const SharedArrays& shared = decoded.shared;
  EXPECT_EQ(s.bank.cash, rules::kDefaultCash);
  EXPECT_EQ(s.bank.creditValue, 1_cents);
  EXPECT_EQ(s.stats.wins, 0);
  EXPECT_EQ(s.stats.totalWon, Cents(0));
  EXPECT_FALSE(shared.streak);  // not an array: the game's own until saveGame writes it
  // Sharing depends on the key holding an array, not on its contents, so this one is shared
  // although it is also reported as damaged.
  EXPECT_TRUE(shared.trophyArray);
  EXPECT_EQ(s.trophies.symbol[0], kDone);
  EXPECT_EQ(s.trophies.symbol[1], kNotYet);  // 3 is no state
  EXPECT_EQ(s.trophies.progress[0], kNotYet);
  EXPECT_EQ(s.shop.items[0], kDone);  // always owned
  EXPECT_EQ(s.shop.items[1], kDone);
  EXPECT_EQ(s.shop.items[2], kNotYet);
  EXPECT_EQ(encodeShared(s, shared).size(), 2u);  // trophies and shop items go with each flush
  // An ordered comparison, so the order of reporting is fixed too. A key appears once however many
  // of its elements are bad, as trophyArray shows with two.
  EXPECT_EQ(decoded.damaged, (std::vector<std::string>{"cash", "creditValue", "wins", "totalWon",
                                                       "streak", "trophyArray", "shopItems"}));
}

TEST(SaveCodec, EveryShopLevelLoadsBackUnchanged) {
  // k is the last item bought. At -1 nothing is bought and the inner loop does not run; at 2 it
  // marks items 0, 1 and 2.
  for (int k = -1; k < rules::kShopItems; ++k) {
    GameState s;
    s.shop.levels = rules::levelsThrough(k);
    for (int i = 0; i <= k; ++i) s.shop.items[static_cast<std::size_t>(i)] = kDone;
    GameState back;
    const Decoded d = decode(recordOf(encode(s)), back);
    // The streamed message is evaluated only when the check fails, which means damaged has an
    // entry and front() is valid.
    EXPECT_TRUE(d.damaged.empty()) << "through item " << k << ": " << d.damaged.front();
    EXPECT_EQ(back.shop.levels, s.shop.levels) << "through item " << k;
    EXPECT_EQ(back.shop.items, s.shop.items) << "through item " << k;
  }
}

TEST(SaveCodec, EveryValueIsCheckedAgainstWhatTheGameCanReach) {
  // Each case: a record as the game writes it with one value changed; the key must be reported
  // damaged and the loaded game must hold the value given.
  struct Case {
    const char* what;
    // Must be the only key reported, so a changed value may not cause complaints about other keys.
    const char* key;
    Value value;
    std::function<bool(const GameState&)> loaded;
  };
  // Wraps the first array 50 times, giving 51 levels around a single number, to show that decode
  // copes with an array where an item's state belongs.
  auto nested = [] {
    auto a = Array::make({1.0});
    for (int i = 0; i < 50; ++i) a = Array::make({a});
    return a;
  };
  // Shop levels that are too high come down to the top one (7 to 3, 9 to 2, 3 to 2). Cash of
  // 12.345 keeps a neighbouring cent, either one being accepted because 1234.5 sits on the
  // rounding edge. The other cases end at the default.
  const Case cases[] = {
      {"cash past the bound", "cash", 1e17,
       [](const GameState& g) { return g.bank.cash == rules::kDefaultCash; }},
      {"cash of 1e308", "cash", 1e308,
       [](const GameState& g) { return g.bank.cash == rules::kDefaultCash; }},
      {"cash between cents", "cash", 12.345,
       [](const GameState& g) { return g.bank.cash == Cents(1235) || g.bank.cash == Cents(1234); }},
      {"negative cash", "cash", -5.0,
       [](const GameState& g) { return g.bank.cash == rules::kDefaultCash; }},
      {"a credit value the machine never offers", "creditValue", 0.03,
       [](const GameState& g) { return g.bank.creditValue == 1_cents; }},
      {"a credit value still locked", "creditValue", 0.5,
       [](const GameState& g) { return g.bank.creditValue == 1_cents; }},
      {"a credit value of 1e308", "creditValue", 1e308,
       [](const GameState& g) { return g.bank.creditValue == 1_cents; }},
      {"a count below zero", "losses", -1.0,
       [](const GameState& g) { return g.stats.losses == 0; }},
      {"a count between whole numbers", "wins", 2.5,
       [](const GameState& g) { return g.stats.wins == 0; }},
      {"a wild level past the shop's", "symbolsBonus", Array::make({7.0, 1.0, 1.0}),
       [](const GameState& g) { return g.shop.levels.symbols.wilds == 3; }},
      {"extra free spins past the shop's", "freeSpinBonus", 9.0,
       [](const GameState& g) { return g.shop.levels.extraFreeSpins == 2; }},
      {"a trophy state of 3", "trophyArray",
       Array::make({Array::make(std::vector<Value>(36, 3.0)), Array::make()}),
       [](const GameState& g) { return g.trophies.symbol[0] == kNotYet; }},
      {"shop items nested deep", "shopItems", nested(),
       [](const GameState& g) { return g.shop.items[1] == kNotYet && g.shop.items[0] == kDone; }},
      {"the music switch as a number", "music", 1.0,
       [](const GameState& g) { return g.audio.music; }},
      {"a random-bonus level past the shop's", "randomBonus",
       Array::make({true, 0.0, 0.0, 3.0, 0.0, 2.0}),
       [](const GameState& g) { return g.shop.levels.randomBonus[2] == 2; }},
      {"a daily count past the fourth day", "consecutive", 5.0,
       [](const GameState& g) { return g.daily.consecutive == 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Rebuilt for each case from a default game, so no earlier change carries over. That game has
    // not unlocked the 0.5 credit value, which is why its case counts as locked.
    Record r = recordOf(encode(GameState{}));
    r[c.key] = c.value;
    GameState s;
    const Decoded d = decode(r, s);
    EXPECT_EQ(d.damaged, std::vector<std::string>{c.key});
    EXPECT_TRUE(c.loaded(s));
  }
}

}  // namespace
}  // namespace zestrel::state
