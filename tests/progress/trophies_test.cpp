// The 60 trophies: every progress row at its threshold and its progress text on the achievements
// window, the symbol trophies from line wins on the cabinet page, the three moments the
// achievement notice plays, and where the notice sits.
#include <gtest/gtest.h>

#include "progress/progress_fixture.hpp"

namespace zestrel::testing {
namespace {

class Trophies : public WindowTest {
 protected:
  void setMeasure(int row, std::int64_t value) {
    auto& s = st().stats;
    switch (rules::kTrophyRows[static_cast<std::size_t>(row)].measure) {
      case rules::Measure::TotalWon:
        s.totalWon = Cents(value);
        break;
      case rules::Measure::WinStreak:
        s.winStreak = value;
        break;
      case rules::Measure::BiggestWin:
        s.bestOverallWin = value;
        break;
      case rules::Measure::BonusesPlayed:
        s.bonusesPlayed = value;
        break;
      case rules::Measure::FreeSpinsWon:
        s.freeSpinsWon = value;
        break;
    }
  }
  /// Opens the achievements window on page p (1..4).
  void openPage(int p) {
    openFromMenu("ACHIEVEMENTS");
    for (int i = 1; i < p; ++i) press("achievements.nextBtn");
    ASSERT_EQ(g().windows().page(), p);
  }
  std::string star(int row) {
    return "achievements.progressPage.star0" + std::to_string(row % 8 + 1);
  }
  bool noticePlays() { return v().notices.achievement->currentFrame() > 1; }
};

struct RowCase {
  const char* below;  // the progress text one short of the threshold
  const char* reached;
};

const RowCase kRows[rules::kProgressTrophies] = {
    {"$999.99/$1,000", "$1,000/$1,000"},
    {"$2,499.99/$2,500", "$2,500/$2,500"},
    {"$9,999.99/$10,000", "$10,000/$10,000"},
    {"$24,999.99/$25,000", "$25,000/$25,000"},
    {"$99,999.99/$100,000", "$100,000/$100,000"},
    {"$249,999.99/$250,000", "$250,000/$250,000"},
    {"$499,999.99/$500,000", "$500,000/$500,000"},
    {"$999,999.99/$1,000,000", "$1,000,000/$1,000,000"},
    {"1/2", "2/2"},
    {"2/3", "3/3"},
    {"4/5", "5/5"},
    {"7/8", "8/8"},
    {"999/1,000", "1,000/1,000"},
    {"2,499/2,500", "2,500/2,500"},
    {"4,999/5,000", "5,000/5,000"},
    {"9,999/10,000", "10,000/10,000"},
    {"9/10", "10/10"},
    {"99/100", "100/100"},
    {"499/500", "500/500"},
    {"999/1,000", "1,000/1,000"},
    {"99/100", "100/100"},
    {"499/500", "500/500"},
    {"2,499/2,500", "2,500/2,500"},
    {"4,999/5,000", "5,000/5,000"},
};

TEST_F(Trophies, EveryProgressRowIsReachedAtItsThresholdAndShowsItsProgress) {
  for (int r = 0; r < rules::kProgressTrophies; ++r) {
    const auto& row = rules::kTrophyRows[static_cast<std::size_t>(r)];
    SCOPED_TRACE(row.label);
    st().stats = state::Statistics{};
    st().trophies = state::Trophies{};
    setMeasure(r, row.threshold - 1);
    openPage(2 + r / 8);
    EXPECT_EQ(frame(star(r)), 1);
    EXPECT_EQ(text(star(r) + ".textBox"), row.label);
    EXPECT_EQ(text(star(r) + ".textBox2"), kRows[r].below);
    EXPECT_EQ(st().trophies.progress[static_cast<std::size_t>(r)], 1);
    press("achievements.closeBtn");
    st().spin.trophyTrigger = false;
    setMeasure(r, row.threshold);
    openPage(2 + r / 8);
    EXPECT_EQ(frame(star(r)), 2);
    EXPECT_EQ(st().trophies.progress[static_cast<std::size_t>(r)], 2);
    EXPECT_EQ(text(star(r) + ".textBox2"), kRows[r].reached);
    EXPECT_TRUE(st().spin.trophyTrigger);
    press("achievements.closeBtn");
  }
}

TEST_F(Trophies, WinningsBelowTheTargetShowWithCents) {
  st().stats.totalWon = Cents(940);
  openPage(2);
  EXPECT_EQ(text(star(0) + ".textBox2"), "$9.40/$1,000");
  EXPECT_EQ(text(star(7) + ".textBox2"), "$9.40/$1,000,000");
}

TEST_F(Trophies, PagesShowTheCabinetThenTheStars) {
  for (std::size_t i = 0; i < 36; ++i) st().trophies.symbol[i] = i % 3 == 1 ? 2 : 1;
  openPage(1);
  EXPECT_EQ(g().windows().pageCount(), 4);
  EXPECT_EQ(frame("achievements.contents"), 1);
  EXPECT_TRUE(shows("achievements.contents.symbolPage"));
  EXPECT_FALSE(shows("achievements.contents.progressPage"));
  EXPECT_FALSE(shows("achievements.prevBtn"));
  for (int code = 1; code <= 12; ++code) {
    for (int col = 0; col < 3; ++col) {
      char name[8];
      std::snprintf(name, sizeof name, "t%02d%c", code, "abc"[col]);
      EXPECT_EQ(frame(std::string("achievements.symbolPage.") + name), col == 1 ? 2 : 1) << name;
    }
  }
  for (int p = 2; p <= 4; ++p) {
    press("achievements.nextBtn");
    EXPECT_EQ(frame("achievements.contents"), 2);
    EXPECT_FALSE(shows("achievements.contents.symbolPage"));
    EXPECT_EQ(text(star(0) + ".textBox"),
              rules::kTrophyRows[static_cast<std::size_t>(8 * (p - 2))].label);
    EXPECT_EQ(shows("achievements.nextBtn"), p < 4);
  }
}

TEST_F(Trophies, LineWinsAchieveTheirSymbolTrophy) {
  setBetLines(1, 15);
  // Four 3s on line 1 (entry 7, t03b) and three bonus symbols on line 2 (entry 35, t12c).
  spinWith({{{12, 3, 1}, {4, 3, 6}, {12, 3, 1}, {4, 3, 5}, {12, 6, 2}}});
  const auto& t = st().trophies.symbol;
  for (std::size_t i = 0; i < 36; ++i) EXPECT_EQ(t[i], i == 7 || i == 35 ? 2 : 1) << i;
  EXPECT_TRUE(st().spin.trophyTrigger);
}

TEST_F(Trophies, AnOrdinarySpinReachingAThresholdMarksItQuietly) {
  achieveAllTrophies();
  st().trophies.progress[0] = 1;
  st().stats.totalWon = Cents(99999);
  setBetLines(1, 1);
  const auto games = st().ads.games;
  spinWith({{{1, 3, 2}, {4, 3, 6}, {1, 3, 2}, {4, 5, 6}, {1, 2, 3}}});  // 3 credits
  toSpinEnd();
  EXPECT_EQ(st().trophies.progress[0], 2);
  EXPECT_FALSE(noticePlays());
  EXPECT_TRUE(idle());
  EXPECT_EQ(st().ads.games, games);  // not counted towards the interstitial
}

TEST_F(Trophies, TheNoticePlaysAfterASpinAfterFreeSpinsAndAfterABonus) {
  // After a spin: a new symbol trophy, nothing else pending.
  setBetLines(1, 1);
  spinWith({{{1, 3, 2}, {4, 3, 6}, {1, 3, 2}, {4, 5, 6}, {1, 2, 3}}});
  toSpinEnd();
  EXPECT_TRUE(noticePlays());
  wait(4000);
  ASSERT_TRUE(idle());

  // After free spins: a trophy of the last free spin plays once the summary is dismissed (each
  // spin starts with the trigger cleared, so it is the last spin's that counts).
  spinWith({{{1, 11, 3}, {4, 1, 6}, {1, 11, 3}, {4, 2, 6}, {1, 11, 3}}});
  toSpinEnd();
  EXPECT_FALSE(noticePlays());
  for (int i = 0; i < 4; ++i) forceOutcome(losingGrid(), -1, true);
  forceOutcome({{{1, 4, 2}, {4, 4, 6}, {1, 4, 2}, {4, 5, 6}, {1, 2, 3}}}, -1, true);  // t04c
  press("bonusNotifier.btn");
  for (int i = 0; i < 60 && !v().notices.result->visibleOnStage(); ++i) wait(1000);
  EXPECT_FALSE(noticePlays());
  press("bonusNotifier.btn");
  EXPECT_TRUE(noticePlays());
  wait(4000);
  ASSERT_TRUE(idle());

  // After a bonus: the bonus symbols' trophy plays once the result is dismissed and the
  // interstitial that follows it has closed.
  spinWith({{{1, 12, 3}, {4, 5, 6}, {1, 12, 3}, {4, 5, 6}, {1, 12, 3}}});
  toSpinEnd();
  EXPECT_FALSE(noticePlays());
  playBonusToItsResult();
  EXPECT_FALSE(noticePlays());
  press("bonusNotifier.btn");
  EXPECT_EQ(noticePlays(), !ads.showing);
  ads.dismiss();
  EXPECT_TRUE(noticePlays());
}

TEST_F(Trophies, ABonusWithFreeSpinsPendingLeavesTheNoticeOut) {
  setBetLines(1, 2);
  // Line 1 three bonus symbols, line 2 three free-spin symbols: both trophies are new.
  spinWith({{{11, 12, 3}, {4, 5, 6}, {11, 12, 3}, {4, 5, 6}, {11, 12, 3}}});
  toSpinEnd();
  playBonusToItsResult();
  press("bonusNotifier.btn");
  EXPECT_FALSE(noticePlays());
  EXPECT_EQ(text("bonusNotifier.textBox01"), "FREE SPINS x5");
}

/// The box of an element on the canvas at full scale.
struct Box {
  double x0, y0, x1, y1;
};
Box onCanvas(const platform::Element& e) {
  Box b{};
  e.localToStage(0, 0, b.x0, b.y0);
  e.localToStage(e.width, e.height, b.x1, b.y1);
  return b;
}
bool overlap(const Box& a, const Box& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

TEST_F(Trophies, TheNoticeHidesNothingThePlayerNeedsAndTakesNoPresses) {
  auto& notice = *v().notices.achievement;
  notice.scaleX = notice.scaleY = 1.06;  // the largest it grows to while it pops in
  const Box banner = onCanvas(*notice.child("banner"));
  const auto& m = v().meters;
  const auto& c = v().controls;
  for (const auto* e : {&m.winnerBox, &m.paidBox, &m.totalBetBox, &m.cashBox, &m.creditsBox,
                        &c.spinBtn, &c.menuBtn, &c.paysBtn, &c.freeSpinBtn}) {
    EXPECT_FALSE(overlap(banner, onCanvas(**e))) << (*e)->name;
  }
  for (const auto& reel : v().reels) EXPECT_FALSE(overlap(banner, onCanvas(*reel))) << reel->name;
  // It covers only the bet controls, which take no input while it plays, and it never takes a
  // press itself: once the machine has its input back, a tap on it reaches the button below.
  notice.visible = true;
  notice.alpha = 1;
  const double cx = (banner.x0 + banner.x1) / 2, cy = (banner.y0 + banner.y1) / 2;
  auto* hit = hp().stage().hitTest(cx, cy);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->name, "linesBtn");
}

}  // namespace
}  // namespace zestrel::testing
