// Money in whole cents: its text, stakes and the credits cash buys.
#include <gtest/gtest.h>

#include <cmath>

#include "rules/money.hpp"
#include "rules/tables.hpp"

namespace zestrel::rules {
namespace {

TEST(Cents, DecimalTextAndArithmetic) {
  struct Case {
    std::int64_t cents;
    const char* text;
  };
  const Case cases[] = {{0, "0.00"},
                        {5, "0.05"},
                        {1234, "12.34"},
                        {-7, "-0.07"},
                        {-1234, "-12.34"},
                        {100000000, "1000000.00"},
                        {INT64_MIN, "-92233720368547758.08"},
                        {INT64_MAX, "92233720368547758.07"}};
  for (const auto& c : cases) EXPECT_EQ(Cents(c.cents).decimalText(), c.text) << c.cents;
  EXPECT_EQ(50_dollars - worth(25 * 15, 10_cents), 1250_cents);
  EXPECT_EQ(Cents(4999).dollars(), 49.99);  // the saved form is the nearest double
  EXPECT_TRUE(Cents(300).wholeDollars());
  EXPECT_FALSE(Cents(250).wholeDollars());
}

TEST(Cents, SumsStopAtTheBound) {
  EXPECT_EQ(addCapped(1_dollars, 2_dollars), 3_dollars);
  EXPECT_EQ(addCapped(kMaxCash - 1_cents, 5_cents), kMaxCash);
  EXPECT_EQ(addCapped(kMaxCash, kMaxCash), kMaxCash);
  // Every cent below the bound survives the saved record's dollars.
  EXPECT_EQ(Cents(std::llround((kMaxCash - 1_cents).dollars() * 100)), kMaxCash - 1_cents);
}

TEST(Cents, CreditsThatCashBuys) {
  EXPECT_EQ(creditsFor(30_cents, 10_cents), 3);  // an exact multiple counts in full
  EXPECT_EQ(creditsFor(29_cents, 10_cents), 2);
  EXPECT_EQ(creditsFor(50_dollars, 1_cents), 5000);
  EXPECT_EQ(creditsFor(Cents(-5), 1_cents), 0);
  EXPECT_EQ(creditsFor(50_dollars, Cents(0)), 0);
}

TEST(Tables, CreditValuesAndTrophiesAreOrdered) {
  for (std::size_t i = 1; i < kCreditValues.size(); ++i)
    EXPECT_LT(kCreditValues[i - 1], kCreditValues[i]);
  for (Cents v : kUnlockableCreditValues) EXPECT_GE(creditValueIndex(v), 4);
  EXPECT_EQ(creditValueIndex(Cents(3)), -1);
  for (std::size_t r = 0; r < kTrophyRows.size(); ++r) {
    // Rows come in fours, each four one measure with rising thresholds.
    if (r % 4 != 0) {
      EXPECT_EQ(kTrophyRows[r].measure, kTrophyRows[r - 1].measure) << r;
      EXPECT_GT(kTrophyRows[r].threshold, kTrophyRows[r - 1].threshold) << r;
    }
  }
  for (std::size_t i = 1; i < kShopCosts.size(); ++i) EXPECT_LE(kShopCosts[i - 1], kShopCosts[i]);
}

}  // namespace
}  // namespace zestrel::rules
