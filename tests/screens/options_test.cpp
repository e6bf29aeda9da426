// Options: the audio switch, and RESET with its confirmation (YES and NO), exactly what a reset
// clears, and each page's buttons wired only while the page shows.
#include <gtest/gtest.h>

#include "progress/progress_fixture.hpp"

namespace zestrel::testing {
namespace {

class Options : public WindowTest {
 protected:
  void SetUp() override { openFromMenu("OPTIONS"); }
  bool onConfirmationPage() { return shows("options.page2") && !shows("options.page1"); }
};

TEST_F(Options, AudioSwitchOffIsSilentOnPlaysTheButtonAndIsSaved) {
  EXPECT_EQ(frame("options.audioBtn"), 1);
  soundNames();
  press("options.audioBtn");
  EXPECT_FALSE(st().audio.music);
  EXPECT_EQ(frame("options.audioBtn"), 2);
  EXPECT_TRUE(soundNames().empty());
  press("options.audioBtn");
  EXPECT_TRUE(st().audio.music);
  EXPECT_EQ(frame("options.audioBtn"), 1);
  EXPECT_EQ(soundNames(), std::vector<std::string>{"Btn"});
  // Stored by the next save: the close button does not save, the next menu press does.
  press("options.audioBtn");
  press("options.closeBtn");
  press("menuBtn");
  press("menu.btn02");
  EXPECT_FALSE(std::get<bool>(*g().savedGame().store().read("music")));
  EXPECT_EQ(frame("options.audioBtn"), 2);
  host->restart();
  EXPECT_FALSE(st().audio.music);
}

TEST_F(Options, NoChangesNothingAndReturnsToTheOptionsPage) {
  setCash(1000_dollars);
  st().trophies.symbol[5] = 2;
  soundNames();
  press("options.btn01");
  EXPECT_EQ(text("options.btn01"), "YES");  // the visible one: the confirmation page's
  EXPECT_TRUE(onConfirmationPage());
  EXPECT_EQ(frame("options"), 2);
  press("options.btn02");
  EXPECT_EQ(soundNames(), (std::vector<std::string>{"Btn", "Thump"}));
  EXPECT_FALSE(onConfirmationPage());
  EXPECT_EQ(frame("options"), 1);
  EXPECT_EQ(text("options.btn01"), "RESET");
  EXPECT_EQ(st().bank.cash, 1000_dollars);
  EXPECT_EQ(st().trophies.symbol[5], 2);
}

TEST_F(Options, YesClearsCashAndTrophiesOnlyAndSaves) {
  auto& s = st();
  setCash(1000_dollars);
  s.trophies.symbol.fill(2);
  s.trophies.progress.fill(2);
  s.stats.wins = 12;
  s.stats.totalWon = 150000_dollars;  // enough for trophies 0 to 4
  s.stats.bestWin[3] = 40_dollars;
  s.shop.items[1] = 2;
  s.shop.levels.maxBetSteps[0] = true;
  s.shop.levels.creditUnlocks[1] = true;
  s.bank.creditValue = 50_cents;
  s.daily.consecutive = 3;
  const auto savedDate = s.daily.savedDate;
  soundNames();
  press("options.btn01");
  press("options.btn01");  // YES
  EXPECT_EQ(soundNames(), (std::vector<std::string>{"Btn", "Eraser"}));
  EXPECT_EQ(s.bank.cash, 50_dollars);
  EXPECT_EQ(v().meters.cashBox->text(), "$50.00");
  EXPECT_EQ(v().meters.creditsBox->text(), "100");
  for (auto t : s.trophies.symbol) EXPECT_EQ(t, 1);
  for (auto t : s.trophies.progress) EXPECT_EQ(t, 1);
  EXPECT_EQ(saved("cash"), 50);
  // Everything else stays: statistics, best wins, purchases and their effects, credit values,
  // the credit value, the audio switch and the daily run.
  EXPECT_EQ(s.stats.wins, 12);
  EXPECT_EQ(s.stats.bestWin[3], 40_dollars);
  EXPECT_EQ(s.shop.items[1], 2);
  EXPECT_TRUE(s.shop.levels.maxBetSteps[0]);
  EXPECT_TRUE(s.shop.levels.creditUnlocks[1]);
  EXPECT_EQ(s.bank.creditValue, 50_cents);
  EXPECT_TRUE(s.audio.music);
  EXPECT_EQ(s.daily.consecutive, 3);
  EXPECT_EQ(s.daily.savedDate, savedDate);
  EXPECT_EQ(saved("wins"), 12);
  EXPECT_FALSE(onConfirmationPage());
  // The progress trophies whose measures are met come back when their page shows.
  press("options.closeBtn");
  openFromMenu("ACHIEVEMENTS");
  press("achievements.nextBtn");
  for (std::size_t r = 0; r < 8; ++r) EXPECT_EQ(s.trophies.progress[r], r < 5 ? 2 : 1) << r;
  EXPECT_EQ(s.trophies.symbol[0], 1);  // symbol trophies wait to be earned again
}

// The options page and the confirmation page share the names btn01 and btn02. Wired on both at
// once, a YES press would first count as RESET (another button sound, the confirmation page
// again), and RESET pressed after closing on the confirmation page would first count as NO.
TEST_F(Options, EachPagesButtonsAreWiredOnlyWhileItShows) {
  auto& page1 = *el("options.page1").child("btn01");
  auto& yes = *el("options.page2").child("btn01");
  auto& no = *el("options.page2").child("btn02");
  EXPECT_EQ(page1.pressListenerKeys(), std::vector<std::string>{"reset"});
  EXPECT_FALSE(yes.hasPressListeners());
  press("options.btn01");
  EXPECT_FALSE(page1.hasPressListeners());
  EXPECT_EQ(yes.pressListenerKeys(), std::vector<std::string>{"confirmReset"});
  EXPECT_EQ(no.pressListenerKeys(), std::vector<std::string>{"confirmReset"});
  // YES: one eraser, no second RESET, back on the options page.
  setCash(500_dollars);
  soundNames();
  press("options.btn01");
  EXPECT_EQ(soundNames(), std::vector<std::string>{"Eraser"});
  EXPECT_FALSE(onConfirmationPage());
  // Closed on the confirmation page, opened again: RESET is only RESET.
  press("options.btn01");
  press("options.closeBtn");
  EXPECT_FALSE(yes.hasPressListeners());
  EXPECT_FALSE(no.hasPressListeners());
  press("menuBtn");
  press("menu.btn02");
  EXPECT_FALSE(onConfirmationPage());
  setCash(500_dollars);
  soundNames();
  press("options.btn01");
  EXPECT_EQ(soundNames(), std::vector<std::string>{"Btn"});
  EXPECT_TRUE(onConfirmationPage());
  EXPECT_EQ(st().bank.cash, 500_dollars);
}

}  // namespace
}  // namespace zestrel::testing
