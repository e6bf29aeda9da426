/*
 * Holds what each shop item costs and does, and derives from it the player's levels, the limits
 * and chances they give, and the item texts. Owned items are replayed through applyShopItem in
 * table order to make a ShopLevels, and the bet, credit and chance functions read only that. The
 * texts take the same path: they describe an item on the levels reached once it and all items
 * before it are applied.
 */
#include "rules/shop.hpp"

#include "rules/pay_table.hpp"

namespace zestrel::rules {

namespace {

using E = ShopEffect;

/// The items as a table: cost in dollars and effects.
struct Row {
  // Whole dollars, unlike the cents of kShopCosts; costsAgree multiplies by 100 before it
  // compares.
  std::int64_t dollars;
  std::array<ShopEffect, 2> effects;
};

// Each effect reads kind, index, value. For Symbols the index picks wilds, free-spin or bonus
// symbols and the value is the level reached, so {E::Symbols, 0, 2} brings the wilds to level 2. A
// row's position is the item number used by kShopCosts, ShopStates and every function taking k, so
// rows cannot be reordered on their own.
constexpr std::array<Row, kShopItems> kItemRows = {{
    {2500, {{{E::Line, 11}}}},
    {5000, {{{E::MaxBetStep, 0}}}},
    {15000, {{{E::Symbols, 0, 1}}}},
    {15000, {{{E::RandomBonusOn}}}},
    {25000, {{{E::Line, 12}}}},
    {25000, {{{E::Symbols, 1, 1}, {E::CreditValue, 1}}}},
    {30000, {{{E::WildReel, 0, 1}}}},
    {40000, {{{E::MaxBetStep, 1}, {E::RandomBonus, 0, 1}}}},
    {50000, {{{E::CreditValue, 2}, {E::Symbols, 2, 1}}}},
    {60000, {{{E::Line, 13}}}},
    {75000, {{{E::MaxBetStep, 2}, {E::RespinOn}}}},
    {75000, {{{E::CreditValue, 3}}}},
    {80000, {{{E::ExtraFreeSpins, 0, 1}}}},
    {80000, {{{E::RandomBonus, 1, 1}}}},
    {90000, {{{E::Line, 14}}}},
    {100000, {{{E::MaxBetStep, 3}, {E::Respin, 0, 1}}}},
    {100000, {{{E::CreditValue, 4}}}},
    {125000, {{{E::Symbols, 0, 2}}}},
    {125000, {{{E::MaxBetStep, 4}, {E::WildReel, 1, 1}}}},
    {150000, {{{E::Symbols, 1, 2}}}},
    {150000, {{{E::Symbols, 2, 2}, {E::Respin, 1, 1}}}},
    {175000, {{{E::Line, 15}}}},
    {250000, {{{E::RandomBonus, 2, 2}, {E::CreditValue, 5}}}},
    {500000, {{{E::MaxBetStep, 5}, {E::ExtraFreeSpins, 0, 2}}}},
    {1000000, {{{E::Symbols, 0, 3}, {E::Symbols, 2, 3}}}},
    {1250000, {{{E::CreditValue, 6}}}},
    {1500000, {{{E::MaxBetStep, 6}}}},
    {2000000, {{{E::RandomBonus, 3, 2}}}},
}};

constexpr bool costsAgree() {
  for (std::size_t k = 0; k < kItemRows.size(); ++k)
    if (Cents(kItemRows[k].dollars * 100) != kShopCosts[k]) return false;
  return true;
}
static_assert(costsAgree(), "the shop's rows and kShopCosts give the same costs");

constexpr std::array<std::array<ShopEffect, 2>, kShopItems> effectsOf(
    const std::array<Row, kShopItems>& rows) {
  std::array<std::array<ShopEffect, 2>, kShopItems> e{};
  for (std::size_t k = 0; k < rows.size(); ++k) e[k] = rows[k].effects;
  return e;
}

}  // namespace

// The initializer is a constant expression, so the table is filled before any start-up code in
// other files can read it.
const std::array<std::array<ShopEffect, 2>, kShopItems> kShopEffects = effectsOf(kItemRows);

// Effects set a level and do not add to it, so applying an item twice changes nothing more, but
// order counts: item 2 sets the wilds to 1 and item 17 to 2, and applied the other way round they
// would end at 1. An item number out of range leaves the levels alone.
void applyShopItem(ShopLevels& l, int k) {
  if (k < 0 || k >= kShopItems) return;
  for (const ShopEffect& e : kShopEffects[static_cast<std::size_t>(k)]) {
    const auto i = static_cast<std::size_t>(e.index);
    switch (e.kind) {
      case E::None:
      // Lines are not part of the levels; the machine setup takes their number as a separate
      // argument.
      case E::Line:
        break;
      case E::MaxBetStep:
        l.maxBetSteps[i] = true;
        break;
      case E::CreditValue:
        l.creditUnlocks[i] = true;
        break;
      case E::Symbols:
        (i == 0 ? l.symbols.wilds : i == 1 ? l.symbols.freeSpins : l.symbols.bonuses) = e.value;
        break;
      case E::WildReel:
        l.wildReel[i] = e.value;
        break;
      case E::RandomBonusOn:
        l.randomBonusOn = true;
        break;
      case E::RandomBonus:
        l.randomBonus[i] = e.value;
        break;
      case E::RespinOn:
        l.respinOn = true;
        break;
      case E::Respin:
        l.respin[i] = e.value;
        break;
      case E::ExtraFreeSpins:
        l.extraFreeSpins = e.value;
        break;
    }
  }
}

ShopLevels levelsFor(const ShopStates& states, bool unlock25) {
  ShopLevels levels;
  for (int k = 0; k < kShopItems; ++k)
    if (states[static_cast<std::size_t>(k)] == kOwned) applyShopItem(levels, k);
  // No row of the table unlocks index 0; this flag alone decides it.
  levels.creditUnlocks[0] = unlock25;
  return levels;
}

// The levels of a player who owns every item up to and including k; a negative k gives the
// starting levels.
ShopLevels levelsThrough(int k) {
  ShopLevels levels;
  for (int i = 0; i <= k && i < kShopItems; ++i) applyShopItem(levels, i);
  return levels;
}

// Returns kShopItems, which is no item's number, when everything is owned.
int firstNotOwned(const ShopStates& states) {
  for (int k = 0; k < kShopItems; ++k)
    if (states[static_cast<std::size_t>(k)] != kOwned) return k;
  return kShopItems;
}

int shopItemLook(const ShopStates& states, int k) {
  if (k < 0 || k >= kShopItems) return kLockedLook;
  const bool owned = states[static_cast<std::size_t>(k)] == kOwned;
  if (k == 0) return owned ? kOwnedLook : kBuyableLook;
  if (owned) return kOwnedLook;
  // One item at a time is for sale, the first gap in the row: with items 0 and 2 owned, item 1 can
  // be bought and item 3 is locked.
  return k == firstNotOwned(states) ? kBuyableLook : kLockedLook;
}

int maxBet(const ShopLevels& levels) {
  int base = kMaxBetBase;
  // From the highest step down, so the highest one owned sets the base whether or not the lower
  // ones are owned. The test before the decrement ends the loop at 0 without wrapping the unsigned
  // index.
  for (std::size_t i = levels.maxBetSteps.size(); i-- > 0;) {
    if (levels.maxBetSteps[i]) {
      base = kMaxBetBases[i];
      break;
    }
  }
  return base + kMaxBetBonus;
}

std::vector<Cents> creditValuesOffered(const ShopLevels& levels) {
  // The first four values and the last are offered at any levels; unlocked ones go between them in
  // index order.
  std::vector<Cents> values(kCreditValues.begin(), kCreditValues.begin() + 4);
  for (std::size_t i = 0; i < levels.creditUnlocks.size(); ++i)
    if (levels.creditUnlocks[i]) values.push_back(kUnlockableCreditValues[i]);
  values.push_back(kCreditValues.back());
  return values;
}

Chance wildReelChance(const ShopLevels& levels) {
  // Must agree with wildReelHit, which passes when floor(u x 200) <= 4 + points: with 0 points
  // that is 0 to 4, five results in 200.
  return {5 + levels.wildReelPoints(), 200};
}

Chance randomBonusChance(const ShopLevels& levels) {
  // Points already bought count for nothing until the feature is on: the chance stays 0 in 200.
  return {levels.randomBonusOn ? 5 + levels.randomBonusPoints() : 0, 200};
}

Chance respinChance(const ShopLevels& levels) {
  return {levels.respinOn ? 3 + levels.respinPoints() : 0, 100};
}

int freeSpinsAwarded(int symbols, const ShopLevels& levels) {
  if (symbols < 3 || symbols > 5) return 0;
  // Five symbols read column 0 and three read column 2. Three symbols with 2 extra free spins give
  // 4 + 2 + 1 = 7.
  return payTableEntry(kFreeSpin, 5 - symbols) + levels.extraFreeSpins + 1;
}

namespace {

std::string creditText(Cents v) {
  // From 100 cents up the value has to be whole dollars, as the division drops the rest: 2000
  // cents reads "$20", while 25 cents stays in cents.
  if (v >= Cents(100)) return "$" + std::to_string(v.count() / 100);
  return std::to_string(v.count()) + "\xC2\xA2";  // ¢
}

std::string chance(const Chance& c) {
  return std::to_string(c.in) + " IN " + std::to_string(c.outOf);
}

// The row is the index of a Symbols effect, in the order applyShopItem uses; the column is 1 for a
// level above 1, which adds more than one symbol.
constexpr const char* kSymbolNames[3][2] = {{"WILD", "WILDS"},
                                            {"FREE-SPIN SYMBOL", "FREE-SPIN SYMBOLS"},
                                            {"BONUS SYMBOL", "BONUS SYMBOLS"}};

/// "ON REEL 1", "ON REELS 1-3": level L adds one to each of reels 1 to L.
std::string onReels(int level) {
  return level == 1 ? " ON REEL 1" : " ON REELS 1-" + std::to_string(level);
}

std::string effectText(const ShopEffect& e, const ShopLevels& after) {
  switch (e.kind) {
    case E::None:
      return "";
    case E::Line:
      return "LINE " + std::to_string(e.index);
    case E::MaxBetStep:
      return "MAX BET " +
             std::to_string(kMaxBetBases[static_cast<std::size_t>(e.index)] + kMaxBetBonus);
    case E::CreditValue:
      return creditText(kUnlockableCreditValues[static_cast<std::size_t>(e.index)]) + " CREDITS";
    case E::Symbols:
      return std::string("EXTRA ") + kSymbolNames[e.index][e.value > 1] + onReels(e.value);
    case E::WildReel:
      // Chances are read from the levels after the purchase, so the text shows the full new chance
      // and not the increase.
      return "WILD REEL " + chance(wildReelChance(after));
    case E::RandomBonusOn:
    case E::RandomBonus:
      return "RANDOM BONUS " + chance(randomBonusChance(after));
    case E::RespinOn:
      return "RESPINS " + chance(respinChance(after));
    case E::Respin:
      return "RESPIN " + chance(respinChance(after));
    case E::ExtraFreeSpins:
      return std::to_string(e.value) + (e.value == 1 ? " EXTRA FREE SPIN" : " EXTRA FREE SPINS") +
             " ON EVERY AWARD";
  }
  return "";
}

}  // namespace

std::string shopItemText(int k) {
  if (k < 0 || k >= kShopItems) return "";
  // Assumes the earlier items are owned, which holds at purchase because shopItemLook offers items
  // in order.
  const ShopLevels after = levelsThrough(k);
  const auto& [a, b] = kShopEffects[static_cast<std::size_t>(k)];
  // Two extra-symbol levels at once read as one: "EXTRA WILDS AND BONUS SYMBOLS ON REELS 1-3".
  if (a.kind == E::Symbols && b.kind == E::Symbols && a.value == b.value) {
    const bool many = a.value > 1;
    return std::string("EXTRA ") + kSymbolNames[a.index][many] + " AND " +
           kSymbolNames[b.index][many] + onReels(a.value);
  }
  std::string text = effectText(a, after);
  // Item 8, for one, reads as its credit value, then " + EXTRA BONUS SYMBOL ON REEL 1".
  if (b.kind != E::None) text += " + " + effectText(b, after);
  return text;
}

}  // namespace zestrel::rules
