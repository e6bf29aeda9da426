/*
 * Checks the shared helpers that turn amounts into comma-grouped text, shuffle lists, draw a
 * random sign and strip values out of reel lists. The formatting tests start from literal
 * expectations for format, then use format as the reference for the direct writers. Random
 * behaviour is pinned in two ways: scripted draws give exact outcomes, and a seeded generator
 * gives a statistical check. Each test builds its own objects, so none depends on another having
 * run.
 */
#include "fx/global_functions.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>

namespace zestrel::fx {
namespace {

using platform::Scheduler;
using platform::ScriptedSource;
using platform::Stage;
using platform::Xoshiro256;

TEST(AddCommas, FormatsAmountsTheWayScreensShowThem) {
  struct Case {
    GlobalFunctions::Amount value;
    bool dollar, cents;
    const char* want;
  };
  // Fractions are cut to two digits or padded to two, so 12.349 gives 12.34 and 1234.5 gives
  // 1,234.50. Text amounts lose their letters, dollar signs and old commas before grouping:
  // "$12,345.6" comes back as $12,345.60.
  const std::vector<Case> cases{
      {1000000.0, false, false, "1,000,000"},
      {2500.0, true, false, "$2,500"},
      {7.0, true, true, "$7.00"},
      {0.5, true, true, "$0.50"},
      {99.9, false, false, "99"},
      {0.0, false, false, "0"},
      {std::string("1234.567"), true, true, "$1,234.56"},
      {999.0, false, false, "999"},
      {1000.0, false, false, "1,000"},
      {999999.0, false, false, "999,999"},
      {1000000000.0, true, false, "$1,000,000,000"},
      {12.349, false, true, "12.34"},  // cut, not rounded
      {0.999, true, true, "$0.99"},
      {1234.5, false, true, "1,234.50"},
      {0.5, false, false, "0"},
      {1e21, false, false, "1,000,000,000,000,000,000,000"},
      {-1234.0, false, false, "-1,234"},
      {-1234.0, true, false, "$1,234"},
      {std::string("$12,345.6"), true, true, "$12,345.60"},
      {std::string("12345"), false, false, "12,345"},
      {std::string("WIN 500"), true, false, "$500"},
      {std::string(""), false, true, ".00"},
      {std::string("abc"), true, false, "$"},
  };
  for (const Case& c : cases) {
    // Text amounts are quoted in the failure label, so the string "12345" can't be mistaken for
    // the number.
    const std::string label = std::holds_alternative<double>(c.value)
                                  ? GlobalFunctions::numberText(std::get<double>(c.value))
                                  : "\"" + std::get<std::string>(c.value) + "\"";
    EXPECT_EQ(GlobalFunctions::format(c.value, c.dollar, c.cents), c.want)
        << label << " dollar=" << c.dollar << " cents=" << c.cents;
  }
}

TEST(AddCommas, TheDirectWritersWriteWhatFormatWrites) {
  // Longer than any result below and reused for every value, so a writer that left old characters
  // behind would show up.
  std::string out = "a longer text left from before, to be overwritten";
  // Covers the step from cents to dollars (99, 100), the first comma (99999 is $999.99, 100000 is
  // $1,000.00) and the lowest int64, whose magnitude has no positive int64 counterpart.
  for (const std::int64_t n : std::initializer_list<std::int64_t>{
           0, 5, 99, 100, 1234, 99999, 100000, 123456789, -1, -123456,
           std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()}) {
    const rules::Cents c(n);
    GlobalFunctions::dollarsInto(c, out);
    EXPECT_EQ(out, GlobalFunctions::format(c.decimalText(), true, true)) << n;
  }
  GlobalFunctions::dollarsInto(rules::Cents(123456), out);
  EXPECT_EQ(out, "$1,234.56");
  // Whole numbers appended as format writes them, up to where a double stops holding them and
  // beyond.
  for (const std::int64_t v : std::initializer_list<std::int64_t>{
           0, 7, -7, 999, 1000, -1000, 123456789, 999'999'999'999'999, -999'999'999'999'999,
           1'000'000'000'000'000, std::numeric_limits<std::int64_t>::max()}) {
    // The leading x proves that the text is appended to, not replaced.
    std::string text = "x";
    GlobalFunctions::appendWhole(text, v);
    // The cast rounds the int64 maximum up to 2^63, so appendWhole must match the rounded double
    // there, not the integer's own last digits.
    EXPECT_EQ(text, "x" + GlobalFunctions::format(static_cast<double>(v), false, false)) << v;
  }
}

TEST(AddCommas, NumberTextIsShortestRoundTripWithoutExponent) {
  struct Case {
    double v;
    std::string want;
  };
  const std::vector<Case> cases{
      {0, "0"},
      {-0.0, "0"},
      {0.5, "0.5"},
      {0.1, "0.1"},
      {1.0 / 3, "0.3333333333333333"},
      {1e21, "1000000000000000000000"},
      {1e-7, "0.0000001"},
      {123456789, "123456789"},
      {-2.25, "-2.25"},
      {1.5e300, "15" + std::string(299, '0')},
  };
  for (const Case& c : cases) {
    const std::string text = GlobalFunctions::numberText(c.v);
    EXPECT_EQ(text, c.want);
    // Parsing back must give the same double, which shows that the short text lost nothing.
    // Negative zero passes because it compares equal to 0.
    EXPECT_EQ(std::stod(text), c.v) << text;
  }
}

TEST(AddCommas, FillsBoxesOrTheLastResultWithoutABox) {
  Scheduler s;
  Stage stage(s);
  auto a = stage.make("a");
  auto c = stage.make("c");
  Xoshiro256 rng(1);
  GlobalFunctions g(rng);
  // Amounts and boxes pair up by index; a null box or a box list shorter than the amounts is
  // allowed.
  g.addCommas({1000.0, 2000.0, 3000.0, 4000.0, 5000.0}, {a.get(), nullptr, c.get()}, true, false);
  EXPECT_EQ(a->text(), "$1,000");
  EXPECT_EQ(c->text(), "$3,000");
  EXPECT_EQ(g.commaString, "$5,000") << "entries 1, 3 and 4 have no box: the last wins";
  EXPECT_EQ(g.addCommas(GlobalFunctions::Amount{12345.678}, false, true), "12,345.67");
  EXPECT_EQ(g.commaString, "12,345.67");
}

TEST(Shuffle, SignFollowsTheDraw) {
  ScriptedSource rng(3);
  for (double u : {0.0, 0.5, 0.5000001, 0.9999}) rng.push(u);
  GlobalFunctions g(rng);
  EXPECT_EQ(g.shuffle(), -1);
  EXPECT_EQ(g.shuffle(), -1) << "exactly 0.5 is not above 0.5";
  EXPECT_EQ(g.shuffle(1, 2), 1);
  EXPECT_EQ(g.shuffle(), 1);
}

TEST(Shuffle, ListShuffleIsAUniformPermutation) {
  // The fixed seed makes the counts repeatable, so the tolerance below can't fail by chance from
  // run to run.
  Xoshiro256 rng(20260101);
  GlobalFunctions g(rng);
  constexpr int kItems = 5, kRounds = 50000;
  std::array<std::array<int, kItems>, kItems> where{};  // where[item][position]
  for (int round = 0; round < kRounds; ++round) {
    // Starts in order every round: shuffling the previous result again would blend rounds together
    // and could hide a bias.
    std::vector<int> list{0, 1, 2, 3, 4};
    g.shuffleList(list);
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    // Must stop the test on failure, since the values serve as array indexes just below.
    ASSERT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4}));
    for (int pos = 0; pos < kItems; ++pos) ++where[list[pos]][pos];
  }
  // Expected 10,000 per cell; a fair shuffle stays within a few percent.
  for (int item = 0; item < kItems; ++item) {
    for (int pos = 0; pos < kItems; ++pos) {
      // A cell's standard deviation is sqrt(50000 * 0.2 * 0.8), about 89, so 500 is more than five
      // deviations.
      EXPECT_NEAR(where[item][pos], kRounds / kItems, 500) << "item " << item << " at " << pos;
    }
  }
}

TEST(Shuffle, AListShuffleDrawsFromTheStreamItIsGiven) {
  ScriptedSource own(1);
  ScriptedSource given(2);
  // i = 4: swap entries 3 and 0; i = 3: 2 and 2; i = 2: 1 and 0.
  for (double u : {0.1, 0.9, 0.2}) given.push(u);
  GlobalFunctions g(own);
  std::vector<char> list{'a', 'b', 'c', 'd'};
  // Each draw picks floor(u * i): 0.1 * 4 gives 0, 0.9 * 3 gives 2, 0.2 * 2 gives 0. The list goes
  // from a b c d to d b c a, stays so, then becomes b d c a.
  GlobalFunctions::shuffleList(list, given);
  EXPECT_EQ(list, (std::vector<char>{'b', 'd', 'c', 'a'}));
  // Four items take three draws, as the last one left has nowhere else to go.
  EXPECT_EQ(given.drawn(), 3u);
  EXPECT_EQ(own.drawn(), 0u);
}

TEST(RemoveAllIndexesOf, RemovesEveryOccurrenceFromEveryStripKeepingOrder) {
  std::vector<std::vector<int>> strips{
      {1, 2, 3, 10, 2, 11}, {10, 10, 10}, {}, {4, 5, 6}, {11, 2, 7, 11},
  };
  GlobalFunctions::removeAllIndexesOf(strips, {10, 11});
  // A strip that loses all its entries stays as an empty strip, so the others keep their indexes.
  EXPECT_EQ(strips, (std::vector<std::vector<int>>{{1, 2, 3, 2}, {}, {}, {4, 5, 6}, {2, 7}}));
  std::vector<int> flat{3, 1, 3, 2, 3};
  GlobalFunctions::removeAllIndexesOf(flat, {3});
  EXPECT_EQ(flat, (std::vector<int>{1, 2}));
  GlobalFunctions::removeAllIndexesOf(flat, {});
  EXPECT_EQ(flat, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace zestrel::fx
