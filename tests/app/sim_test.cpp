// The simulator: the rules alone play press for press what the real game plays from the same
// draws; a run merges the same whatever the threads; and what it measures agrees with the exact
// math within its confidence intervals, for the machine with nothing bought and with every item.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/sim/report.hpp"
#include "app/sim/run.hpp"
#include "app/sim/shop_choice.hpp"
#include "rules/exact.hpp"
#include "rules/sim_random.hpp"
#include "state/press_player.hpp"

namespace zestrel::sim {
namespace {

state::ShopLevels fullShop() {
  return ShopChoice::firstItems("full").levels;
}

TEST(Simulator, ShopLevelsOfTheFirstItemsOrAList) {
  // Every item owned: every level at its top.
  const state::ShopLevels full = fullShop();
  EXPECT_EQ(full.symbols.wilds, 3);
  EXPECT_EQ(full.symbols.freeSpins, 2);
  EXPECT_EQ(full.symbols.bonuses, 3);
  EXPECT_EQ(full.wildReelPoints(), 2);
  EXPECT_EQ(full.randomBonusPoints(), 8);
  EXPECT_TRUE(full.respinOn);
  EXPECT_EQ(full.respinPoints(), 2);
  EXPECT_EQ(full.extraFreeSpins, 2);
  EXPECT_EQ(sim::maxBet(full), 35);
  EXPECT_EQ(ShopChoice::firstItems("28").levels, full);
  // Nothing bought but what is owned from the first start: the machine as it starts.
  EXPECT_EQ(ShopChoice::firstItems("0").levels, state::ShopLevels{});
  EXPECT_EQ(sim::maxBet(state::ShopLevels{}), 25);
  // The first eleven items: one extra wild, free-spin and bonus symbol, a wild-reel point, a
  // random-bonus point, respins on.
  const state::ShopLevels eleven = ShopChoice::firstItems("11").levels;
  EXPECT_EQ(eleven.symbols.wilds, 1);
  EXPECT_EQ(eleven.symbols.freeSpins, 1);
  EXPECT_EQ(eleven.symbols.bonuses, 1);
  EXPECT_EQ(eleven.wildReelPoints(), 1);
  EXPECT_EQ(eleven.randomBonusPoints(), 3);
  EXPECT_TRUE(eleven.respinOn);
  EXPECT_EQ(eleven.respinPoints(), 0);
  EXPECT_EQ(ShopChoice::list("0,1,2,3,4,5,6,7,8,9,10").levels, eleven);
  // A list takes the items in any order; 24 raises wilds and bonus symbols to 3 at once.
  const state::ShopLevels some = ShopChoice::list("24,12").levels;
  EXPECT_EQ(some.symbols.wilds, 3);
  EXPECT_EQ(some.symbols.bonuses, 3);
  EXPECT_EQ(some.symbols.freeSpins, 0);
  EXPECT_EQ(some.extraFreeSpins, 1);
  for (const char* bad : {"29", "-1", "x", "3.5"})
    EXPECT_THROW(ShopChoice::firstItems(bad), std::invalid_argument) << bad;
  EXPECT_THROW(ShopChoice::list("3,28"), std::invalid_argument);
  EXPECT_TRUE(sim::creditValueOffered(state::ShopLevels{}, rules::Cents(2000)));
  EXPECT_TRUE(sim::creditValueOffered(state::ShopLevels{}, rules::Cents(25)));
  EXPECT_FALSE(sim::creditValueOffered(state::ShopLevels{}, rules::Cents(500)));
  EXPECT_TRUE(sim::creditValueOffered(full, rules::Cents(500)));
}

struct Machine {
  const char* name;
  GameSetup setup;
};

std::vector<Machine> machines() {
  GameSetup zero, full, small;
  full.items = ShopChoice::firstItems("full").items;
  full.levels = fullShop();
  full.bet = 3;
  full.creditValue = rules::Cents(500);
  small.levels = fullShop();
  small.bet = 2;
  small.lines = 7;
  small.policy = {rules::PlayerPolicy::Ride::CollectAt, 3};
  return {{"shop level 0", zero}, {"every item", full}, {"7 lines, COLLECT on rung 3", small}};
}

TEST(Simulator, TheModelAlonePlaysWhatTheGamePlaysFromTheSameDraws) {
  for (const auto& m : machines()) {
    SCOPED_TRACE(m.name);
    const Seeds seeds = chunkSeeds(2026, 3);
    GamePlayer game(m.setup, seeds.game, seeds.player);
    rules::GameStream stream(seeds.game);
    rules::WyRand player(seeds.player);
    state::PressPlayer<true> rules(machineSetup(m.setup));
    state::PressOutcome a, b;
    int bonuses = 0, series = 0, respins = 0;
    for (int i = 0; i < 4000; ++i) {
      game.press(a);
      rules.play(stream, player, b);
      ASSERT_EQ(a, b) << "press " << i << ": the game won " << a.win() << ", the rules " << b.win();
      bonuses += a.reelBonus || a.randomBonus;
      series += a.series;
      respins += a.respins;
    }
    // The presses brought what is to be compared.
    EXPECT_GT(bonuses, 50);
    EXPECT_GT(series, 10);
    if (m.setup.levels.respinOn) {
      EXPECT_GT(respins, 20);
    }
  }
}

TEST(Simulator, EachPaidWinCountsInTheBinOfTheStakesItWon) {
  // Wins on either side of every floor, at stakes that divide the floors' wins and that do not:
  // a win counts in the last bin whose floor x stake it reaches (0 alone in the first).
  for (rules::Credits stake : {1, 7, 15, 150}) {
    for (std::size_t b = 0; b < kBins; ++b) {
      for (rules::Credits delta : {-1, 0, 1}) {
        const rules::Credits w = kBinFloors[b] * stake + delta;
        if (w < 0) continue;
        std::size_t want = 0;
        if (w > 0) want = 1;
        for (std::size_t f = 2; f < kBins; ++f)
          if (w >= kBinFloors[f] * stake) want = f;
        state::PressOutcome p;
        p.paid = true;
        p.stake = stake;
        p.lineWin = w;
        Tally t;
        t.add(p);
        for (std::size_t k = 0; k < kBins; ++k)
          ASSERT_EQ(t.bins[k], k == want ? 1 : 0) << "stake " << stake << ", win " << w;
      }
    }
    state::PressOutcome huge;
    huge.paid = true;
    huge.stake = stake;
    huge.bonusWin = 100000 * stake;
    Tally t;
    t.add(huge);
    EXPECT_EQ(t.bins[kBins - 1], 1);
  }
}

void expectSameTallies(const Tally& a, const Tally& b) {
  EXPECT_EQ(a.presses, b.presses);
  EXPECT_EQ(a.paid, b.paid);
  EXPECT_EQ(a.stake, b.stake);
  EXPECT_EQ(a.lineWin, b.lineWin);
  EXPECT_EQ(a.freeWin, b.freeWin);
  EXPECT_EQ(a.bonusWin, b.bonusWin);
  EXPECT_TRUE(a.winSquares == b.winSquares);
  EXPECT_EQ(a.maxWin, b.maxWin);
  EXPECT_EQ(a.baseHits, b.baseHits);
  EXPECT_EQ(a.respins, b.respins);
  EXPECT_EQ(a.freeSpins, b.freeSpins);
  EXPECT_EQ(a.seriesMaxSpins, b.seriesMaxSpins);
  EXPECT_EQ(a.bins, b.bins);
  for (std::size_t k = 0; k < a.games.size(); ++k) EXPECT_EQ(a.games[k].total, b.games[k].total);
}

TEST(Simulator, ARunMergesTheSameOnAnyNumberOfThreads) {
  for (Mode mode : {Mode::MathOnly, Mode::Game}) {
    Options o;
    o.game.levels = fullShop();
    o.mode = mode;
    o.spins = mode == Mode::Game ? 8000 : 200000;
    o.seed = 11;
    o.threads = 1;
    const sim::Run one = simulate(o);
    o.threads = 3;
    const sim::Run three = simulate(o);
    ASSERT_EQ(one.tallies.chunks.size(), three.tallies.chunks.size());
    EXPECT_GE(one.tallies.chunks.size(), 64u);
    expectSameTallies(one.tallies.total(), three.tallies.total());
    EXPECT_EQ(one.tallies.total().paid, o.spins);
  }
}

TEST(Simulator, WhatARunMeasuresAgreesWithTheExactMath) {
  // Fixed seeds. The return to player lies within the run's 95% interval of the exact return;
  // every other figure with an exact counterpart within three halves of its interval (beyond
  // that lies a fault, not chance).
  struct Case {
    const char* name;
    GameSetup setup;
    Mode mode;
    std::int64_t spins;
  };
  GameSetup zero, full;
  full.levels = fullShop();
  const Case cases[] = {{"math-only, shop level 0", zero, Mode::MathOnly, 2'000'000},
                        {"math-only, every item", full, Mode::MathOnly, 2'000'000},
                        {"full game, shop level 0", zero, Mode::Game, 60'000},
                        {"full game, every item", full, Mode::Game, 60'000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Options o;
    o.game = c.setup;
    o.mode = c.mode;
    o.spins = c.spins;
    o.seed = 5;
    const rules::ExactReport exact = rules::exactReturn(machineSetup(c.setup));
    const sim::Run run = simulate(o);
    const Report r = makeReport(run, &exact);
    const Row* total = r.find("rtp", "total");
    ASSERT_NE(total, nullptr);
    EXPECT_TRUE(total->sim.covers(*total->exact))
        << total->sim.value << " +/- " << total->sim.half << ", exact " << *total->exact;
    int compared = 0;
    for (const auto& s : r.sections)
      for (const auto& row : s.rows) {
        if (!row.exact || !row.interval || std::isnan(row.sim.half)) continue;
        ++compared;
        EXPECT_LE(std::fabs(row.sim.value - *row.exact), 3 * row.sim.half + 1e-12)
            << s.key << "." << row.key << ": " << row.sim.value << " +/- " << row.sim.half
            << ", exact " << *row.exact;
      }
    EXPECT_GE(compared, 15);
  }
}

TEST(Simulator, ReportsAsTextAndJson) {
  Options o;
  o.mode = Mode::MathOnly;
  o.spins = 200000;
  const rules::ExactReport exact = rules::exactReturn(machineSetup(o.game));
  const sim::Run run = simulate(o);
  const Report r = makeReport(run, &exact);
  RunInfo info;
  info.mode = "math-only";
  info.spins = run.tallies.total().paid;
  const std::string text = textReport(info, r, run.tallies.total());
  EXPECT_NE(text.find("total"), std::string::npos);
  EXPECT_NE(text.find("hit frequency"), std::string::npos);
  const auto j = nlohmann::json::parse(jsonReport(info, r, summarize(run.tallies), &exact));
  EXPECT_NEAR(j["rtp"]["total"]["exact"].get<double>(), exact.totalRtp, 1e-12);
  EXPECT_NEAR(j["rtp"]["lines"]["sim"].get<double>(), r.find("rtp", "lines")->sim.value, 1e-12);
  EXPECT_GT(j["rtp"]["lines"]["ci95"].get<double>(), 0);
  std::int64_t binned = 0;
  for (const auto& b : j["histogram"]) binned += b["paidSpins"].get<std::int64_t>();
  EXPECT_EQ(binned, 200000);
  const auto e = nlohmann::json::parse(jsonExact("shop level 0", exact, 1.0));
  EXPECT_NEAR(e["exact"]["rtp"]["lines"].get<double>(), exact.lineRtp, 1e-12);
}

TEST(Simulator, ChunkRangesPlayedApartMergeIntoTheWholeRunFigureForFigure) {
  // One run, and the same run in four ranges of its chunks played on their own (as on four
  // machines), each written as JSON and read back: the merge is the run, every figure, every
  // interval, the histogram and the sums alike.
  for (Mode mode : {Mode::MathOnly, Mode::Game}) {
    SCOPED_TRACE(mode == Mode::Game ? "full game" : "math-only");
    Options o;
    o.game.levels = fullShop();
    o.mode = mode;
    o.spins = mode == Mode::Game ? 9000 : 300001;  // the last chunk shorter
    o.seed = 23;
    const rules::ExactReport exact = rules::exactReturn(machineSetup(o.game));
    RunInfo info;
    info.version = "test";
    info.options = {{"spins", o.spins}, {"seed", o.seed}};
    auto json = [&](const sim::Run& run) {
      info.plan = run.plan;
      info.ranges = {
          {run.firstChunk, run.firstChunk + static_cast<std::int64_t>(run.tallies.chunks.size())}};
      const Summary s = summarize(run.tallies);
      info.spins = s.total.paid;
      return jsonReport(info, makeReport(s, &exact), s, &exact);
    };
    const sim::Run whole = simulate(o);
    const std::int64_t n = whole.plan.chunks;
    ASSERT_GE(n, 8);
    std::vector<Result> parts;
    // Out of order, and of different sizes.
    for (auto [first, end] : {std::pair{n / 2, n - 1}, {0, 3}, {n - 1, n}, {3, n / 2}}) {
      o.firstChunk = first;
      o.endChunk = end;
      o.threads = 2;
      parts.push_back(readResult(json(simulate(o))));
    }
    const Result merged = mergeResults(parts);
    EXPECT_EQ(merged.info.ranges, (std::vector<ChunkRange>{{0, n}}));
    EXPECT_EQ(merged.info.parts, 4);
    const auto a = nlohmann::json::parse(json(whole));
    const auto b = nlohmann::json::parse(
        jsonReport(merged.info, makeReport(merged.summary, &exact), merged.summary, &exact));
    int compared = 0;
    for (const auto& [key, value] : a.items()) {
      if (key == "run") continue;
      EXPECT_EQ(value, b.at(key)) << key;
      ++compared;
    }
    EXPECT_GE(compared, 8);
    EXPECT_EQ(a["run"]["paidSpins"], b["run"]["paidSpins"]);
    EXPECT_EQ(a["run"]["chunks"], b["run"]["chunks"]);
    EXPECT_EQ(b["run"]["paidSpins"].get<std::int64_t>(), o.spins);
  }
}

TEST(Simulator, AMergeRefusesResultsOfOtherRunsAndChunksPlayedTwice) {
  Options o;
  o.mode = Mode::MathOnly;
  o.spins = 64 * 100;
  auto result = [&](std::uint64_t seed, std::int64_t first, std::int64_t end,
                    const std::string& version = "1") {
    o.seed = seed;
    o.firstChunk = first;
    o.endChunk = end;
    const sim::Run run = simulate(o);
    RunInfo info;
    info.version = version;
    info.options = {{"seed", seed}};
    info.plan = run.plan;
    info.ranges = {{first, end}};
    const Summary s = summarize(run.tallies);
    return readResult(jsonReport(info, makeReport(s, nullptr), s, nullptr));
  };
  const struct {
    const char* name;
    std::vector<Result> parts;
    const char* why;
  } cases[] = {
      {"another seed", {result(1, 0, 10), result(2, 10, 20)}, "another run"},
      {"another version", {result(1, 0, 10), result(1, 10, 20, "2")}, "played by"},
      {"chunks twice", {result(1, 0, 10), result(1, 5, 12)}, "chunks 5:10 are in more than one"},
      {"a chunk range twice", {result(1, 0, 10), result(1, 0, 10)}, "more than one"},
  };
  for (const auto& c : cases) {
    try {
      mergeResults(c.parts);
      ADD_FAILURE() << c.name << ": merged";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << c.name << ": " << e.what();
    }
  }
  // Ranges with a gap merge into what they hold; a damaged file is refused.
  const Result gap = mergeResults({result(1, 20, 30), result(1, 0, 10)});
  EXPECT_EQ(gap.info.ranges, (std::vector<ChunkRange>{{0, 10}, {20, 30}}));
  EXPECT_EQ(gap.summary.total.paid, 2000);
  EXPECT_THROW(readResult("{\"run\": {}}"), std::invalid_argument);
  EXPECT_THROW(readResult("not json"), std::invalid_argument);
}

}  // namespace
}  // namespace zestrel::sim
