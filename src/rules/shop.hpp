#pragma once
// The shop: 28 machine features sold for game cash, strictly in order, each once. What the shop
// has sold is a ShopLevels value; everything the machine reads from it (the strips' extra
// symbols, the chances of a wild reel, a random bonus and a respin, the free spins of an award,
// the bet maximum and the credit values on offer) is a pure function of it here, so a simulator
// or the exact math can work out the machine at any shop level without the game.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rules/money.hpp"
#include "rules/strips.hpp"
#include "rules/tables.hpp"

namespace zestrel::rules {

/// What the shop (and the daily reward, for 25¢) has unlocked on the machine.
struct ShopLevels {
  /// Credit values 25¢, 50¢, $1, $2, $3, $5 and $10 are offered (unlock25 .. unlock1000).
  std::array<bool, 7> creditUnlocks{};
  /// Bet-maximum steps 1..7 (unlockMax1 .. unlockMax7).
  std::array<bool, 7> maxBetSteps{};
  /// Extra wilds 0..3, free-spin symbols 0..2, bonus symbols 0..3 on the strips.
  StripLevels symbols;
  /// Wild-reel chance points, 0 or 1 each.
  std::array<int, 2> wildReel{};
  /// The random bonus is on (always), and its chance points (the last is always 2).
  bool randomBonusOn = true;
  std::array<int, 5> randomBonus{0, 0, 0, 0, 2};
  /// Respins after a losing spin, and their chance points (0 or 1 each).
  bool respinOn = false;
  std::array<int, 2> respin{};
  /// Extra free spins per award, 0..2.
  int extraFreeSpins = 0;

  int wildReelPoints() const { return wildReel[0] + wildReel[1]; }
  int randomBonusPoints() const {
    int t = 0;
    for (int p : randomBonus) t += p;
    return t;
  }
  int respinPoints() const { return respin[0] + respin[1]; }
  friend bool operator==(const ShopLevels&, const ShopLevels&) = default;
};

/// One change an item makes. Where a level is set it takes the value (it does not add to it):
/// items are bought in order, so each level only ever rises.
struct ShopEffect {
  enum Kind : std::uint8_t {
    None,
    Line,            ///< Payline `index` (11..15) can be played; always true, nothing to set.
    MaxBetStep,      ///< Bet-maximum step `index` (0..6) is held.
    CreditValue,     ///< Credit value kUnlockableCreditValues[index] is offered.
    Symbols,         ///< Extra-symbol level `index` (0 wilds, 1 free spins, 2 bonus) = value.
    WildReel,        ///< Wild-reel chance point `index` (0..1) = value.
    RandomBonusOn,   ///< The random bonus is on.
    RandomBonus,     ///< Random-bonus chance point `index` (0..3) = value.
    RespinOn,        ///< Respins after a losing spin are on.
    Respin,          ///< Respin chance point `index` (0..1) = value.
    ExtraFreeSpins,  ///< Extra free spins per award = value.
  };
  Kind kind = None;
  int index = 0;
  int value = 0;
};

/// What each of the 28 items does, in the order they are sold (their costs: kShopCosts).
extern const std::array<std::array<ShopEffect, 2>, kShopItems> kShopEffects;

/// getShopItem: applies the effects of item k (0..27) to the levels; any other k changes nothing.
void applyShopItem(ShopLevels& levels, int k);
/// Item states: 1 not owned, 2 owned. Looks of an item button: 1 buyable, 2 owned, 3 locked (the
/// locked look is on screen only; it is never stored).
using ShopStates = std::array<std::uint8_t, kShopItems>;
inline constexpr std::uint8_t kNotOwned = 1, kOwned = 2;
inline constexpr int kBuyableLook = 1, kOwnedLook = 2, kLockedLook = 3;

/// The levels of a shop whose owned items were bought (in order), with the daily reward's 25¢ or
/// not. The items owned from the first start change nothing but the lines.
ShopLevels levelsFor(const ShopStates& states, bool unlock25);
/// The levels after items 0..k were all bought (k = -1: none), without 25¢.
ShopLevels levelsThrough(int k);
/// The first item not owned, or kShopItems when every item is.
int firstNotOwned(const ShopStates& states);
/// The look of item k: item 0 shows its own state; any other item owned shows 2, the first item
/// not owned 1, every other one 3.
int shopItemLook(const ShopStates& states, int k);

// --- what the machine reads from the levels ---

/// The highest bet per line: the base of the highest step held, plus 5.
int maxBet(const ShopLevels& levels);
/// The credit values on offer, in order: 1¢, 2¢, 5¢, 10¢, the unlocked ones, $20.
std::vector<Cents> creditValuesOffered(const ShopLevels& levels);
/// A chance of `in` in `outOf`.
struct Chance {
  int in = 0, outOf = 1;
  friend bool operator==(const Chance&, const Chance&) = default;
};
Chance wildReelChance(const ShopLevels& levels);
Chance randomBonusChance(const ShopLevels& levels);
/// 0 in 100 while respins are off.
Chance respinChance(const ShopLevels& levels);
/// Free spins of an award for `symbols` (3..5) free-spin symbols on a line: the table's count,
/// the shop's extra free spins and the one more every award carries.
int freeSpinsAwarded(int symbols, const ShopLevels& levels);

/// One line that tells the player what item k does, worked out from its effects and the levels
/// it leaves (for example "MAX BET 26", "MAX BET 27 + RANDOM BONUS 8 IN 200").
std::string shopItemText(int k);

}  // namespace zestrel::rules
