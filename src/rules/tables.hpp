#pragma once
// The fixed tables of the game: credit values, the progress trophies, shop costs, daily rewards.
#include <array>
#include <cstdint>

#include "rules/money.hpp"

namespace zestrel::rules {

/// Every credit value the machine knows, in cents: 1¢ .. $20. The first four and $20 are always
/// offered; 25¢ comes with the daily reward and 50¢ .. $10 with the shop.
inline constexpr std::array<Cents, 12> kCreditValues = {
    Cents(1),   Cents(2),   Cents(5),   Cents(10),  Cents(25),   Cents(50),
    Cents(100), Cents(200), Cents(300), Cents(500), Cents(1000), Cents(2000)};
/// The values that need an unlock, in the order of their unlock flags (25¢ .. $10).
inline constexpr std::array<Cents, 7> kUnlockableCreditValues = {
    Cents(25), Cents(50), Cents(100), Cents(200), Cents(300), Cents(500), Cents(1000)};
/// Index of a credit value in kCreditValues, or -1.
constexpr int creditValueIndex(Cents v) {
  for (std::size_t i = 0; i < kCreditValues.size(); ++i)
    if (kCreditValues[i] == v) return static_cast<int>(i);
  return -1;
}

/// The base of the maximum bet for each bet-maximum step owned (the highest step counts); 20
/// without one. The maximum bet is the base plus 5; the maximum lines are always 15.
inline constexpr std::array<int, 7> kMaxBetBases = {21, 22, 23, 24, 26, 28, 30};
inline constexpr int kMaxBetBase = 20, kMaxBetBonus = 5, kMaxLines = 15;

/// Starting cash, and the refill of an empty purse.
inline constexpr Cents kDefaultCash = Cents(5000);

/// What a progress trophy measures.
enum class Measure {
  TotalWon,    ///< Lifetime winnings, cents.
  WinStreak,   ///< Longest run of winning spins.
  BiggestWin,  ///< Best single result, credits.
  BonusesPlayed,
  FreeSpinsWon,
};

struct TrophyRow {
  const char* label;
  Measure measure;
  std::int64_t threshold;  ///< In the measure's unit (cents for TotalWon).
  const char* target;      ///< The threshold as the window shows it.
};

inline constexpr int kSymbolTrophies = 36;  ///< Codes 1..12 x runs of five, four, three.
inline constexpr int kProgressTrophies = 24;

inline constexpr std::array<TrophyRow, kProgressTrophies> kTrophyRows = {{
    {"WIN $1,000+", Measure::TotalWon, 100000, "$1,000"},
    {"WIN $2,500+", Measure::TotalWon, 250000, "$2,500"},
    {"WIN $10,000+", Measure::TotalWon, 1000000, "$10,000"},
    {"WIN $25,000+", Measure::TotalWon, 2500000, "$25,000"},
    {"WIN $100,000+", Measure::TotalWon, 10000000, "$100,000"},
    {"WIN $250,000+", Measure::TotalWon, 25000000, "$250,000"},
    {"WIN $500,000+", Measure::TotalWon, 50000000, "$500,000"},
    {"WIN $1,000,000+", Measure::TotalWon, 100000000, "$1,000,000"},
    {"WIN STREAK 2+", Measure::WinStreak, 2, "2"},
    {"WIN STREAK 3+", Measure::WinStreak, 3, "3"},
    {"WIN STREAK 5+", Measure::WinStreak, 5, "5"},
    {"WIN STREAK 8+", Measure::WinStreak, 8, "8"},
    {"BIGGEST WIN 1,000+", Measure::BiggestWin, 1000, "1,000"},
    {"BIGGEST WIN 2,500+", Measure::BiggestWin, 2500, "2,500"},
    {"BIGGEST WIN 5,000+", Measure::BiggestWin, 5000, "5,000"},
    {"BIGGEST WIN 10,000+", Measure::BiggestWin, 10000, "10,000"},
    {"BONUSES PLAYED 10+", Measure::BonusesPlayed, 10, "10"},
    {"BONUSES PLAYED 100+", Measure::BonusesPlayed, 100, "100"},
    {"BONUSES PLAYED 500+", Measure::BonusesPlayed, 500, "500"},
    {"BONUSES PLAYED 1,000+", Measure::BonusesPlayed, 1000, "1,000"},
    {"FREE SPINS WON 100+", Measure::FreeSpinsWon, 100, "100"},
    {"FREE SPINS WON 500+", Measure::FreeSpinsWon, 500, "500"},
    {"FREE SPINS WON 2,500+", Measure::FreeSpinsWon, 2500, "2,500"},
    {"FREE SPINS WON 5,000+", Measure::FreeSpinsWon, 5000, "5,000"},
}};

inline constexpr int kShopItems = 28;
/// Cost of shop item 0..27.
inline constexpr std::array<Cents, kShopItems> kShopCosts = {
    2500_dollars,    5000_dollars,    15000_dollars,  15000_dollars,  25000_dollars,
    25000_dollars,   30000_dollars,   40000_dollars,  50000_dollars,  60000_dollars,
    75000_dollars,   75000_dollars,   80000_dollars,  80000_dollars,  90000_dollars,
    100000_dollars,  100000_dollars,  125000_dollars, 125000_dollars, 150000_dollars,
    150000_dollars,  175000_dollars,  250000_dollars, 500000_dollars, 1000000_dollars,
    1250000_dollars, 1500000_dollars, 2000000_dollars};
/// Shop items owned from the first start.
inline constexpr std::array<int, 6> kAlwaysOwned = {0, 3, 4, 9, 14, 21};

/// The daily reward for day 1..5 of a run of consecutive days.
inline constexpr std::array<Cents, 5> kCashRewards = {5_dollars, 10_dollars, 25_dollars, 50_dollars,
                                                      100_dollars};

}  // namespace zestrel::rules
