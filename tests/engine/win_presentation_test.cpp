// How wins look: the cells each message of the win display marks, the tall wild, the big-win
// celebrations of a spin, a bonus game's total and a free-spin series' total, and a series' own
// look with its counter.
#include "bonus/bonus_fixture.hpp"
#include "engine/free_spins.hpp"
#include "fx/celebration.hpp"
#include "rules/win_cells.hpp"

namespace zestrel::testing {
namespace {

using rules::cellBit;
using rules::CellSet;

// Line 1 pays five 1s both ways; line 2 (top row 4, 2, 5, 5, 5) pays three 5s in reverse.
const Grid kForwardAndReverse = {{{4, 1, 6}, {2, 1, 3}, {5, 1, 6}, {5, 1, 3}, {5, 1, 6}}};
// Five 9s on line 1: 75 per credit each way, a MEGA WIN at any bet on one line.
const Grid kNinesOnLine1 = {{{1, 9, 2}, {3, 9, 4}, {5, 9, 6}, {7, 9, 8}, {1, 9, 2}}};
const Grid kFreeSpinLine = {{{1, 11, 3}, {4, 1, 6}, {1, 11, 3}, {4, 2, 6}, {1, 11, 3}}};
const Grid kSmallWin = {{{1, 3, 2}, {4, 3, 6}, {1, 3, 2}, {4, 5, 6}, {1, 2, 3}}};

CellSet row(int r, int fromReel = 0, int toReel = 4) {
  CellSet s = 0;
  for (int k = fromReel; k <= toReel; ++k) s |= cellBit(k, r);
  return s;
}

class WinLook : public BonusTest {
 protected:
  CellSet shown(const std::array<platform::ElementPtr, 15>& cells) {
    CellSet s = 0;
    for (std::size_t i = 0; i < cells.size(); ++i)
      if (cells[i]->visibleOnStage()) s |= static_cast<CellSet>(1u << i);
    return s;
  }
  CellSet marked() { return shown(v().winCells.marks); }
  CellSet dimmed() { return shown(v().winCells.dims); }
  fx::Celebration& cel() { return g().celebration(); }
  /// An element's box on the canvas.
  struct Box {
    double x0, y0, x1, y1;
    bool meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  };
  static Box box(const platform::Element& e) {
    Box b{};
    e.localToStage(0, 0, b.x0, b.y0);
    e.localToStage(e.width, e.height, b.x1, b.y1);
    return b;
  }
  static std::pair<double, double> middle(const platform::Element& e) {
    const Box b = box(e);
    return {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
  }
  /// What a tap at the middle of e would reach.
  platform::Element* hitAt(const platform::Element& e) {
    const auto [x, y] = middle(e);
    return hp().stage().hitTest(x, y);
  }
  static bool within(const platform::Element* hit, const platform::Element& e) {
    for (; hit != nullptr; hit = hit->parent())
      if (hit == &e) return true;
    return false;
  }
  int plays(const std::string& sound) {
    int n = 0;
    for (const auto& s : soundNames()) n += s == sound;
    return n;
  }
};

TEST_F(WinLook, EachMessageMarksTheCellsOfItsWinAndTheTotalMarksEveryWinningCell) {
  setBetLines(4, 2);
  spinWith(kForwardAndReverse);
  EXPECT_EQ(marked(), 0);
  toSpinEnd();
  const CellSet line2 = row(0, 2, 4);
  struct Step {
    const char* text;
    CellSet cells;
  };
  const Step steps[] = {
      {"Winner paid: 104", static_cast<CellSet>(row(1) | line2)},
      {"Line 1 pays 4 x 10 = 40", row(1)},
      {"Reverse Line 1 pays 4 x 10 = 40", row(1)},
      {"Reverse Line 2 pays 4 x 6 = 24", line2},
      {"Winner paid: 104", static_cast<CellSet>(row(1) | line2)},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.text);
    ASSERT_EQ(text("winnerBox"), s.text);
    EXPECT_EQ(marked(), s.cells);
    EXPECT_EQ(dimmed(), static_cast<CellSet>(~s.cells & 0x7FFF));
    wait(2000);
  }
  // A new bet ends the display: nothing marked, nothing dimmed.
  press("betBtn");
  EXPECT_EQ(marked(), 0);
  EXPECT_EQ(dimmed(), 0);
}

TEST_F(WinLook, TheMarksPulseWhileAWinShowsAndStandStillUnderReducedMotion) {
  for (const bool still : {false, true}) {
    SCOPED_TRACE(still ? "reduced motion" : "motion");
    g().model().preferences().reducedMotion = still;
    setBetLines(1, 2);  // 26 at a total bet of 2: no celebration
    spinWith(kForwardAndReverse);
    toSpinEnd();
    auto& stage = hp().stage();
    auto& mark = *v().winCells.marks[1];  // reel 1, middle row
    ASSERT_TRUE(mark.visibleOnStage());
    std::vector<double> scales;
    for (int i = 0; i < 8; ++i) {
      stage.prepare();
      scales.push_back(mark.scaleX);
      wait(100);
    }
    const auto [lo, hi] = std::minmax_element(scales.begin(), scales.end());
    if (still) {
      EXPECT_EQ(*lo, 1);
      EXPECT_EQ(*hi, 1);
      EXPECT_FALSE(stage.animating());
    } else {
      EXPECT_GT(*hi - *lo, 0.02) << "it moves";
      EXPECT_TRUE(stage.animating()) << "the screen is drawn while it does";
      // About its middle: the frame's centre stays on the cell's.
      EXPECT_NEAR(mark.x + mark.width * mark.scaleX / 2, 64, 1e-9);
    }
    press("betBtn");
    EXPECT_FALSE(stage.animating()) << "it rests once the display stops";
    EXPECT_EQ(mark.scaleX, 1);
    st().bank.bet = st().bank.lines = 0;
  }
}

TEST_F(WinLook, AWildReelShowsAsOneTallWildFromItsStopToTheNextSpin) {
  setBetLines(1, 1);
  Grid grid = losingGrid();
  grid[2] = {10, 10, 10};
  spinWith(grid, 2);
  auto& tall = *v().wildReel;
  wait(2900);
  EXPECT_FALSE(tall.visibleOnStage()) << "not while the reel turns";
  wait(200);
  EXPECT_TRUE(tall.visibleOnStage());
  EXPECT_EQ(tall.x, v().reels[2]->x);
  EXPECT_EQ(tall.height, v().reels[2]->height);
  // The reel's cells are still the three wilds the spin drew.
  for (int r = 1; r <= 3; ++r)
    EXPECT_EQ(el("reel03.symbol0" + std::to_string(r)).currentFrame(), 10);
  toSpinEnd();
  EXPECT_TRUE(tall.visibleOnStage());
  spinWith(losingGrid());
  EXPECT_FALSE(tall.visibleOnStage());
}

TEST_F(WinLook, ABigWinIsCelebratedAsItShowsOverTheMachineWithTheNoticesInView) {
  st().trophies.symbol.fill(state::kNotYet);  // five 9s win a trophy: its notice comes too
  setBetLines(1, 1);
  spinWith(kNinesOnLine1);
  toSpinEnd();
  ASSERT_TRUE(cel().counting()) << "it starts with the pay";
  EXPECT_EQ(cel().tier(), rules::BigWinTier::Mega);
  EXPECT_EQ(text("paidBox"), "150");
  const auto& bw = v().bigWin;
  EXPECT_TRUE(bw.veil->visibleOnStage()) << "the machine is dimmed";
  EXPECT_EQ(bw.veil->width, 960);
  // The achievement notice keeps its time above it, clear of the banner.
  wait(300);
  const auto& notice = *v().notices.achievement;
  ASSERT_TRUE(notice.visibleOnStage());
  const auto& root = *v().root;
  EXPECT_GT(root.childIndex(notice), root.childIndex(*bw.root));
  EXPECT_FALSE(box(*bw.banner).meets(box(*notice.child("banner"))));
  // The coins fly under the banner.
  EXPECT_EQ(bw.coins->parent(), bw.root.get());
  EXPECT_LT(bw.root->childIndex(*bw.coins), bw.root->childIndex(*bw.banner));
  EXPECT_FALSE(bw.coins->children().empty());
  // Taps on the machine's controls reach them through the veil; the banner takes its own.
  EXPECT_TRUE(within(hitAt(*v().controls.spinBtn), *v().controls.spinBtn));
  const auto [bx, by] = middle(*bw.banner);
  hp().router().tap(bx, by);
  EXPECT_FALSE(cel().counting());
  EXPECT_TRUE(cel().showing());
  EXPECT_EQ(bw.amount->text(), "150");
  hp().router().tap(bx, by);
  EXPECT_FALSE(cel().showing());
  EXPECT_FALSE(bw.root->visibleOnStage());
  EXPECT_TRUE(notice.visibleOnStage()) << "the notice plays on at its own pace";
}

TEST_F(WinLook, BonusTotalsAndSeriesTotalsGetTheTiersOfTheTotalBet) {
  // A crate game worth far more than 15 times a total bet of 1.
  setBetLines(1, 1);
  openBonus(kChoose, prizesFirst());
  press("item01");
  press("item11");  // COLLECT
  wait(1500);
  ASSERT_TRUE(noticeShows());
  const rules::Credits total = g().play().bonus().total;
  ASSERT_GE(total, 15);
  EXPECT_TRUE(cel().counting());
  EXPECT_EQ(cel().tier(), rules::bigWinTier(total, 1));
  // The notice's COLLECT lies under the veil, below the banner, and takes its tap.
  auto& collect = *v().notices.result->find("btn");
  EXPECT_TRUE(within(hitAt(collect), collect));
  press("bonusNotifier.btn");
  ads.dismiss();
  EXPECT_FALSE(cel().active()) << "the interstitial opening ended it";

  // A series of five free spins that win 3 each at a total bet of 1: 15, a BIG WIN, celebrated
  // as its summary shows and not again at its COLLECT.
  wait(3000);
  spinWith(kFreeSpinLine);
  toSpinEnd();
  for (int i = 0; i < 5; ++i) {
    forceOutcome(kSmallWin, -1, true);
    if (i == 0)
      press("bonusNotifier.btn");
    else
      wait(4000);
    toSpinEnd();
  }
  ASSERT_TRUE(noticeShows());
  EXPECT_EQ(st().freeSpins.winHold, 15);
  EXPECT_TRUE(cel().counting());
  EXPECT_EQ(cel().tier(), rules::BigWinTier::Big);
  soundNames();
  wait(3000);
  press("bonusNotifier.btn");
  EXPECT_EQ(plays("BigWinCount"), 0);
  EXPECT_FALSE(cel().counting());
}

TEST_F(WinLook, AFreeSpinSeriesHasItsOwnLookAndCountsItsSpins) {
  setBetLines(2, 1);
  spinWith(kFreeSpinLine);
  toSpinEnd();
  const auto& look = v().freeSpinLook;
  auto lookFrame = [&] { return look.looks[0]->currentFrame(); };
  ASSERT_TRUE(look.panel->visibleOnStage());
  EXPECT_EQ(lookFrame(), 2);
  EXPECT_EQ(look.counter->text(), "5 FREE SPINS");
  EXPECT_EQ(look.seriesWin->text(), "SERIES WIN 0");
  // Spin 1 wins five more: counted from its end.
  forceOutcome(kFreeSpinLine, -1, true);
  press("bonusNotifier.btn");
  EXPECT_EQ(look.counter->text(), "FREE SPIN 1 OF 5");
  toSpinEnd();
  EXPECT_EQ(look.counter->text(), "FREE SPIN 1 OF 10");
  // Spin 2 wins 6: the running total from its end.
  forceOutcome(kSmallWin, -1, true);
  wait(2000);
  EXPECT_EQ(look.counter->text(), "FREE SPIN 2 OF 10");
  EXPECT_EQ(look.seriesWin->text(), "SERIES WIN 0");
  toSpinEnd();
  EXPECT_EQ(look.seriesWin->text(), "SERIES WIN 6");
  for (int i = 3; i <= 10; ++i) {
    forceOutcome(losingGrid(), -1, true);
    wait(i == 3 ? 4000 : 2000);
    EXPECT_EQ(look.counter->text(), "FREE SPIN " + std::to_string(i) + " OF 10");
    toSpinEnd();
  }
  ASSERT_TRUE(noticeShows());
  EXPECT_EQ(look.seriesWin->text(), "SERIES WIN 6");
  EXPECT_EQ(lookFrame(), 2);
  press("bonusNotifier.btn");
  EXPECT_FALSE(look.panel->visibleOnStage());
  EXPECT_EQ(lookFrame(), 1);
  EXPECT_EQ(v().freeSpinLook.looks[1]->currentFrame(), 1);
}

TEST_F(WinLook, ASeriesResumedAfterARestartCountsOnWhereItStood) {
  setBetLines(2, 1);
  spinWith(kFreeSpinLine);
  toSpinEnd();
  forceOutcome(losingGrid(), -1, true);
  press("bonusNotifier.btn");
  toSpinEnd();  // one played, four left, in the pause before the next
  host->restart();
  const auto& look = v().freeSpinLook;
  ASSERT_TRUE(look.panel->visibleOnStage());
  EXPECT_EQ(look.looks[0]->currentFrame(), 2);
  EXPECT_EQ(look.counter->text(), "FREE SPIN 1 OF 5");
  forceOutcome(losingGrid(), -1, true);
  wait(2000);
  EXPECT_EQ(look.counter->text(), "FREE SPIN 2 OF 5");
}

}  // namespace
}  // namespace zestrel::testing
