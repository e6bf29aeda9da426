// The daily reward: the hours since the start of the run at a start decide; the five day panels,
// collecting (cash, or the 25¢ credit value on day five), a broken run, a clock set back, and a
// reward offered again when it was not collected.
#include <gtest/gtest.h>

#include "progress/daily_reward.hpp"
#include "progress/progress_fixture.hpp"
#include "rules/daily_reward.hpp"

namespace zestrel::testing {
namespace {

constexpr std::int64_t kHour = rules::kMsPerHour;

TEST(DailyRule, HoursSinceTheRunStartDecide) {
  using rules::DailyCheck;
  const struct {
    double hours;
    std::int64_t consecutive;
    DailyCheck result;
  } cases[] = {
      {0, 0, DailyCheck::Nothing},
      {23.99, 0, DailyCheck::Nothing},
      {24, 0, DailyCheck::Offer},
      {30, 0, DailyCheck::Offer},
      {47.99, 0, DailyCheck::Offer},
      {48, 0, DailyCheck::Nothing},
      {48.01, 0, DailyCheck::Reset},
      {50, 0, DailyCheck::Reset},
      {40, 1, DailyCheck::Nothing},
      {50, 1, DailyCheck::Offer},
      {72, 1, DailyCheck::Nothing},
      {100, 3, DailyCheck::Offer},
      {-30, 0, DailyCheck::Nothing},
      {-500, 4, DailyCheck::Nothing},
      // The run counts hours that passed, not calendar days: a night with a daylight-saving
      // change is 23 or 25 hours like any other span, and a clock set forward by years breaks
      // the run like any long absence.
      {23, 0, DailyCheck::Nothing},
      {25, 0, DailyCheck::Offer},
      {47, 0, DailyCheck::Offer},
      {49, 0, DailyCheck::Reset},
      {24.0 * 365 * 40, 0, DailyCheck::Reset},
      {24.0 * 365 * 40, 5, DailyCheck::Reset},
  };
  for (const auto& c : cases) {
    const auto ms = static_cast<std::int64_t>(c.hours * static_cast<double>(kHour));
    EXPECT_EQ(rules::checkDay(ms, c.consecutive), c.result) << c.hours << "h, " << c.consecutive;
  }
}

class DailyReward : public WindowTest {
 protected:
  DailyReward() : openingMs_(st().daily.currentDate.ms - kFirstEpoch) {}

  /// Starts the game again, as if `hours` after the start of the run, with the run's count and
  /// 25¢ as given in the store.
  void startAt(double hours, std::int64_t consecutive, bool has25 = false) {
    nlohmann::json r = stored();
    r["savedDate"] = {{"$date", kRunStart}};
    r["consecutive"] = consecutive;
    r["unlock25"] = has25;
    host->kill();
    hp().memoryStorage()->setStored(app::kStoreName, r.dump());
    // The start-up routine reads the date when the opening has played: aim at that moment. Frames
    // fall on the game clock's multiples of 1/30 s: start on a whole 100 ms, as the first start
    // did at 0, so that the opening lasts as long.
    auto& s = hp().scheduler();
    if (s.now() % 100 != 0) wait(100 - s.now() % 100);
    s.setEpoch(kRunStart + static_cast<std::int64_t>(hours * static_cast<double>(kHour)) - s.now() -
               openingMs_);
    host->startGame();
    ASSERT_EQ(st().daily.currentDate.ms - kRunStart,
              static_cast<std::int64_t>(hours * static_cast<double>(kHour)));
  }
  std::int64_t storedDate() { return stored()["savedDate"]["$date"].get<std::int64_t>(); }
  std::string day(int n) { return "rewards.day0" + std::to_string(n); }

  static constexpr std::int64_t kFirstEpoch = 1767268800000;  // the headless default
  static constexpr std::int64_t kRunStart = kFirstEpoch - 100 * 24 * kHour;
  /// Game time from creating the game to its start-up routine (the opening sequence).
  const platform::TimeMs openingMs_;
};

TEST_F(DailyReward, FirstStartStartsTheRunAndOffersNothing) {
  EXPECT_FALSE(shows("rewards"));
  EXPECT_EQ(st().daily.savedDate, st().daily.currentDate);
  EXPECT_EQ(storedDate(), st().daily.currentDate.ms);
  EXPECT_EQ(st().daily.consecutive, 0);
  EXPECT_TRUE(idle());
}

TEST_F(DailyReward, ThirtyHoursOffersDayOneAndCollectingKeepsTheRun) {
  startAt(30, 0);
  ASSERT_TRUE(shows("rewards"));
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(text(day(n) + ".textBox"), "DAY " + std::to_string(n));
    EXPECT_EQ(frame(day(n)), n == 1 ? 2 : 1);
  }
  const char* rewards[] = {"$5", "$10", "$25", "$50", "UNLOCK 25\xC2\xA2"};
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(text(day(n) + ".textBox2"), rewards[n - 1]);
  EXPECT_EQ(text("rewards.btn01"), "COLLECT");
  EXPECT_TRUE(idle());  // the machine keeps its input under the window
  // Not written until collected.
  EXPECT_EQ(st().daily.consecutive, 1);
  EXPECT_EQ(stored()["consecutive"], 0);
  soundNames();
  press("rewards.btn01");
  EXPECT_EQ(soundNames(), std::vector<std::string>{"Register"});
  EXPECT_FALSE(shows("rewards"));
  EXPECT_EQ(st().bank.cash, 55_dollars);
  EXPECT_EQ(text("cashBox"), "$55.00");
  EXPECT_EQ(text("creditsBox"), "5,500");
  EXPECT_EQ(saved("consecutive"), 1);
  EXPECT_EQ(saved("cash"), 55);
  EXPECT_EQ(st().daily.savedDate.ms, kRunStart);  // the run goes on from its start
  // A second start at 40 hours, after day 1 was collected: nothing.
  host->restart();
  startAt(40, 1);
  EXPECT_FALSE(shows("rewards"));
  EXPECT_EQ(st().daily.consecutive, 1);
}

TEST_F(DailyReward, ExactlyFortyEightHoursOffersNothingAndChangesNothing) {
  startAt(48, 0);
  EXPECT_FALSE(shows("rewards"));
  EXPECT_EQ(st().daily.consecutive, 0);
  EXPECT_EQ(storedDate(), kRunStart);
}

TEST_F(DailyReward, FiftyHoursOrYearsBreakTheRunAndStartANewOne) {
  for (const double hours : {130.0, 24.0 * 365 * 30}) {  // day 4 of the run closed at 120 h
    SCOPED_TRACE(hours);
    startAt(hours, 3);
    EXPECT_FALSE(shows("rewards"));
    EXPECT_EQ(st().daily.consecutive, 0);
    EXPECT_EQ(storedDate(), st().daily.currentDate.ms);
    EXPECT_EQ(stored()["consecutive"], 0);
  }
  startAt(50, 0);
  EXPECT_FALSE(shows("rewards"));
  EXPECT_EQ(st().daily.consecutive, 0);
  // Written and flushed at once: the new run starts now, at this start.
  EXPECT_EQ(storedDate(), st().daily.currentDate.ms);
  EXPECT_EQ(st().daily.savedDate.ms, storedDate());
  EXPECT_EQ(stored()["consecutive"], 0);
}

TEST_F(DailyReward, AClockSetBackOffersNothingAndBreaksNothing) {
  startAt(-30, 2);
  EXPECT_FALSE(shows("rewards"));
  EXPECT_EQ(st().daily.consecutive, 2);
  EXPECT_EQ(storedDate(), kRunStart);
  EXPECT_EQ(stored()["consecutive"], 2);
}

TEST_F(DailyReward, DayFiveFirstUnlocksTwentyFiveCentsThenPaysAHundred) {
  startAt(24 * 5 + 3, 4);
  EXPECT_EQ(frame(day(5)), 2);
  EXPECT_EQ(text(day(5) + ".textBox2"), "UNLOCK 25\xC2\xA2");
  press("rewards.btn01");
  EXPECT_EQ(st().bank.cash, 50_dollars);  // no cash
  EXPECT_TRUE(st().shop.levels.creditUnlocks[0]);
  EXPECT_EQ(st().daily.consecutive, 0);
  EXPECT_EQ(storedDate(), hp().scheduler().date().ms);  // a new run, at once
  EXPECT_EQ(stored()["consecutive"], 0);
  // The credit button offers 25¢ after 10¢.
  for (int i = 0; i < 4; ++i) press("creditBtn");
  EXPECT_EQ(text("creditBtn"), "25\xC2\xA2");

  host->restart();
  startAt(24 * 5 + 3, 4, true);
  EXPECT_EQ(text(day(5) + ".textBox2"), "$100");
  press("rewards.btn01");
  EXPECT_EQ(st().bank.cash, 150_dollars);
  EXPECT_EQ(st().daily.consecutive, 0);
  EXPECT_EQ(storedDate(), hp().scheduler().date().ms);
}

TEST_F(DailyReward, ADamagedCountStartsTheRunsCountAgain) {
  startAt(30, 9);  // no run ever counts past four between starts
  EXPECT_TRUE(shows("rewards"));
  EXPECT_EQ(frame(day(1)), 2);
  EXPECT_EQ(st().daily.consecutive, 1);
}

TEST_F(DailyReward, ARewardNotCollectedIsOfferedAgainInItsWindow) {
  startAt(24 * 3 + 2, 2);
  EXPECT_EQ(frame(day(3)), 2);
  EXPECT_EQ(st().daily.consecutive, 3);
  host->restart();  // closed without collecting
  EXPECT_EQ(stored()["consecutive"], 2);
  startAt(24 * 3 + 20, 2);
  ASSERT_TRUE(shows("rewards"));
  EXPECT_EQ(frame(day(3)), 2);
  press("rewards.btn01");
  EXPECT_EQ(st().bank.cash, 75_dollars);
  EXPECT_EQ(saved("consecutive"), 3);
}

}  // namespace
}  // namespace zestrel::testing
