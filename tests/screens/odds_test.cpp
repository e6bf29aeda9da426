// The odds of the player's machine: the pays table's odds page, the runner's `odds` and the
// shop's change in return are the exact math's figures for the shop's levels, the bet and the
// lines, worked out as `zestrel-sim --exact` works them out, once per machine.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/sim/run.hpp"
#include "app/sim/shop_choice.hpp"
#include "progress/progress_fixture.hpp"
#include "rules/exact.hpp"
#include "screens/odds_text.hpp"
#include "screens/pays_window.hpp"

namespace zestrel::testing {
namespace {

struct Machine {
  const char* shop;  ///< zestrel-sim --shop
  int bet, lines;
};
// The machine of the first start, a third of the shop on fewer lines, every item.
constexpr Machine kMachines[] = {{"0", 1, 15}, {"9", 3, 9}, {"full", 2, 15}};

class Odds : public WindowTest {
 protected:
  /// The game's machine set as zestrel-sim --shop S --bet B --lines L sets it; its exact figures.
  rules::ExactReport setMachine(const Machine& m) {
    const sim::ShopChoice c = sim::ShopChoice::firstItems(m.shop);
    st().shop.items = c.items;
    st().shop.levels = c.levels;
    st().bank.bet = m.bet;
    st().bank.lines = m.lines;
    sim::GameSetup setup;
    setup.items = c.items;
    setup.levels = c.levels;
    setup.bet = m.bet;
    setup.lines = m.lines;
    return rules::exactReturn(sim::machineSetup(setup));
  }
  nlohmann::json runnerOdds() {
    std::ostringstream out;
    app::ScriptRunner runner(*host, out);
    std::istringstream script("odds\n");
    EXPECT_EQ(runner.run(script), 0);
    return nlohmann::json::parse(out.str());
  }
  void toOddsPage() {
    if (!shows("paytable")) press("paysBtn");
    while (g().windows().page() < screens::PaysWindow::kOddsPage) press("paytable.nextBtn");
  }
};

TEST_F(Odds, ThePageAndTheRunnerShowTheExactFiguresOfTheMachine) {
  for (const Machine& m : kMachines) {
    SCOPED_TRACE(m.shop);
    const rules::ExactReport x = setMachine(m);
    const nlohmann::json o = runnerOdds();
    EXPECT_DOUBLE_EQ(o["rtp"].get<double>(), x.totalRtp);
    EXPECT_DOUBLE_EQ(o["hitFrequency"].get<double>(), x.hitChance());
    EXPECT_DOUBLE_EQ(o["freeSpinChance"].get<double>(), x.pressFreeSpinChance);
    EXPECT_DOUBLE_EQ(o["bonusChance"].get<double>(), x.pressBonusChance);
    EXPECT_DOUBLE_EQ(o["volatility"].get<double>(), x.lineDeviation);
    toOddsPage();
    const std::string page = "paytable.page6.";
    EXPECT_EQ(text(page + "rtpBox"), screens::percentText(x.totalRtp));
    EXPECT_EQ(text(page + "hitBox"), screens::percentText(x.hitChance()));
    EXPECT_EQ(text(page + "freeSpinBox"), screens::percentText(x.pressFreeSpinChance));
    EXPECT_EQ(text(page + "bonusBox"), screens::percentText(x.pressBonusChance));
    EXPECT_EQ(text(page + "hitNote"), screens::oneInText(x.hitChance()) + " spins wins something");
    char spread[32];
    std::snprintf(spread, sizeof spread, "%.1f", x.lineDeviation);
    EXPECT_EQ(text(page + "volatilityBox"), spread);
    EXPECT_NE(text(page + "machine").find("a bet of " + std::to_string(m.bet)), std::string::npos);
    press("paytable.closeBtn");
  }
  // The figures are fractions: a return of several times the stake, chances below one.
  EXPECT_GT(runnerOdds()["rtp"].get<double>(), 1);
}

TEST_F(Odds, EachMachineIsWorkedOutOnceAndAnotherBetIsAnotherMachine) {
  setMachine(kMachines[1]);
  toOddsPage();
  const std::string rtp = text("paytable.page6.rtpBox");
  const auto computed = g().oddsCache().computed();
  press("paytable.closeBtn");
  toOddsPage();
  (void)runnerOdds();
  EXPECT_EQ(g().oddsCache().computed(), computed);
  EXPECT_EQ(text("paytable.page6.rtpBox"), rtp);
  // BET works under the pays window; the page shows the new machine when it shows again.
  press("paytable.closeBtn");
  press("betBtn");
  toOddsPage();
  EXPECT_EQ(g().oddsCache().computed(), computed + 1);
  EXPECT_NE(text("paytable.page6.rtpBox"), rtp);
  EXPECT_EQ(text("paytable.page6.rtpBox"), screens::percentText(g().machineOdds().rtp));
}

TEST_F(Odds, TheShopShowsTheChangeInReturnOfTheItemToBuyNext) {
  for (const Machine& m : kMachines) {
    if (std::string(m.shop) == "full") continue;  // nothing left to buy
    SCOPED_TRACE(m.shop);
    const rules::ExactReport before = setMachine(m);
    const int next = rules::firstNotOwned(st().shop.items);
    rules::ShopLevels after = st().shop.levels;
    rules::applyShopItem(after, next);
    const double change =
        rules::exactReturn(rules::machineSetup(after, m.bet, m.lines)).totalRtp - before.totalRtp;
    openFromMenu("SHOP");
    while (g().windows().page() < next / 4) press("shop.nextBtn");
    const std::string slot = "shop.btn0" + std::to_string(next % 4 + 1);
    EXPECT_TRUE(shows(slot + ".gain"));
    EXPECT_EQ(text(slot + ".gain"), screens::returnChangeText(change));
    // Only the item to buy next shows one.
    for (int i = 1; i <= 4; ++i) {
      if (i != next % 4 + 1) {
        EXPECT_FALSE(shows("shop.btn0" + std::to_string(i) + ".gain")) << i;
      }
    }
    press("shop.closeBtn");
  }
}

TEST_F(Odds, BuyingTheItemShowsTheChangeOfTheOneAfterIt) {
  // The start: item 1 (a bet maximum) is next; it changes nothing at one credit on 15 lines.
  setMachine(kMachines[0]);
  st().bank.cash = rules::Cents(1'000'000'00);
  openFromMenu("SHOP");
  EXPECT_EQ(text("shop.btn02.gain"), "same return");
  const auto computed = g().oddsCache().computed();
  // The purchase works out one more machine: the next item's.
  press("shop.btn02");
  EXPECT_FALSE(shows("shop.btn02.gain"));
  EXPECT_TRUE(shows("shop.btn03.gain"));
  EXPECT_EQ(g().oddsCache().computed(), computed + 1);
  rules::ShopLevels after = st().shop.levels;
  rules::applyShopItem(after, 2);
  EXPECT_EQ(text("shop.btn03.gain"),
            screens::returnChangeText(
                rules::exactReturn(rules::machineSetup(after, 1, 15)).totalRtp -
                rules::exactReturn(rules::machineSetup(st().shop.levels, 1, 15)).totalRtp));
}

TEST(OddsText, FiguresReadAsPercentsAndOneInN) {
  struct Case {
    double v;
    const char *percent, *oneIn, *change;
  };
  const Case cases[] = {
      {0.4338, "43.4%", "1 in 2.3", "+43.4% return"},
      {0.011785, "1.18%", "1 in 85", "+1.2% return"},
      {4.794, "479.4%", "1 in 0.2", "+479.4% return"},
      {0, "0.00%", "never", "same return"},
      {-0.0042, "-0.42%", "never", "-0.4% return"},
      {0.0004, "0.04%", "1 in 2500", "same return"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(screens::percentText(c.v), c.percent);
    EXPECT_EQ(screens::oneInText(c.v), c.oneIn);
    EXPECT_EQ(screens::returnChangeText(c.v), c.change);
  }
}

}  // namespace
}  // namespace zestrel::testing
