// The bonus games' exact values against the games played by their own prize rules, and the
// let-it-ride policy the player follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "rules/exact.hpp"
#include "rules/player_policy.hpp"
#include "rules/sim_random.hpp"
#include "state/press_player.hpp"

namespace zestrel::rules {
namespace {

using state::PressPlayer;

/// A player of bonus games alone with the policy.
template <bool kTimings = false>
PressPlayer<kTimings> bonusPlayer(const PlayerPolicy& policy) {
  MachineSetup m;
  m.policy = policy;
  return PressPlayer<kTimings>(m);
}

TEST(BonusValue, ExactValuesAreWhatThePrizeRulesPayOnAverage) {
  // Games at the multiplier in force 0 (the fixed start) and 4 (a drawn start), each kind with
  // its mean and spread; the exact value lies within five standard errors of the mean. Both
  // let-it-ride policies.
  for (const PlayerPolicy policy :
       {PlayerPolicy{}, PlayerPolicy{PlayerPolicy::Ride::CollectAt, 4}}) {
    const auto exact = bonusGameOdds(policy);
    for (int inForce : {0, 4}) {
      WyRand game(77 + static_cast<std::uint64_t>(inForce)), player(5);
      std::array<double, kBonusKinds> n{}, sum{}, squares{};
      auto games = bonusPlayer(policy);
      for (int i = 0; i < 400000; ++i) {
        const auto b = games.playBonusGame(inForce, game, player);
        ASSERT_GE(b.kind, 0);
        ASSERT_EQ(b.multiplier, inForce == 0 ? 1 : inForce);
        const auto k = static_cast<std::size_t>(b.kind);
        const auto t = static_cast<double>(b.total);
        n[k] += 1;
        sum[k] += t;
        squares[k] += t * t;
      }
      for (std::size_t k = 0; k < kBonusKinds; ++k) {
        const double mean = sum[k] / n[k];
        const double sd = std::sqrt(squares[k] / n[k] - mean * mean);
        const double want = inForce == 0 ? exact[k].fixedStart
                                         : exact[k].drawnStart[static_cast<std::size_t>(inForce)];
        EXPECT_NEAR(mean, want, 5 * sd / std::sqrt(n[k]))
            << exact[k].name << ", multiplier in force " << inForce << ", " << policy.text();
      }
    }
  }
}

TEST(BonusPlay, GamesPlayedOneAfterAnotherAreTheGamesPlayedAlone) {
  // A press player keeps the policy's decisions on each ladder from game to game: the games it
  // plays must be those a fresh one plays from the same draws, for each policy, at every
  // multiplier in force (the fixed start, each drawn start and the clamp), with and without the
  // draws that decide only timings.
  for (const PlayerPolicy policy : {PlayerPolicy{}, PlayerPolicy{PlayerPolicy::Ride::CollectAt, 0},
                                    PlayerPolicy{PlayerPolicy::Ride::CollectAt, 3},
                                    PlayerPolicy{PlayerPolicy::Ride::CollectAt, 8}}) {
    auto kept = bonusPlayer<false>(policy);
    auto keptTimed = bonusPlayer<true>(policy);
    WyRand gameA(31), playerA(32), gameB(31), playerB(32);
    int rides = 0;
    for (int i = 0; i < 40000; ++i) {
      const int inForce = i % 7;
      const bool timings = i % 2 == 0;
      const auto a = timings ? keptTimed.playBonusGame(inForce, gameA, playerA)
                             : kept.playBonusGame(inForce, gameA, playerA);
      const auto b = timings ? bonusPlayer<true>(policy).playBonusGame(inForce, gameB, playerB)
                             : bonusPlayer<false>(policy).playBonusGame(inForce, gameB, playerB);
      ASSERT_EQ(a.kind, b.kind) << policy.text() << ", game " << i;
      ASSERT_EQ(a.multiplier, b.multiplier);
      ASSERT_EQ(a.total, b.total) << policy.text() << ", game " << i;
      rides += a.kind == static_cast<int>(BonusKind::LetItRide);
    }
    EXPECT_EQ(gameA.next(), gameB.next());
    EXPECT_EQ(playerA.next(), playerB.next());
    EXPECT_GT(rides, 8000);
  }
}

TEST(BonusPlay, TheDieListsDrawBadNumbersAsTheGamesVectors) {
  // chooseBadRoll on the model's heap-free lists against vectors, rung by rung up the ladder,
  // from the same draws: the same good and bad numbers in the same order.
  for (std::uint64_t seed = 1; seed <= 2000; ++seed) {
    WyRand a(seed), b(seed);
    std::vector<int> good = {1, 2, 3, 4, 5, 6}, bad;
    state::BonusInPlay game;
    game.goodCount = 6;
    for (int i = 0; i < 6; ++i)
      game.good[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(i + 1);
    state::DieList fastGood{game.good, game.goodCount}, fastBad{game.bad, game.badCount};
    for (int rung = 0; rung < kLadderRungs; ++rung) {
      ASSERT_EQ(chooseBadRoll(rung, fastGood, fastBad, a), chooseBadRoll(rung, good, bad, b));
      ASSERT_EQ(fastGood.size(), good.size());
      ASSERT_EQ(fastBad.size(), bad.size());
      for (std::size_t i = 0; i < good.size(); ++i) ASSERT_EQ(fastGood[i], good[i]);
      for (std::size_t i = 0; i < bad.size(); ++i) ASSERT_EQ(fastBad[i], bad[i]);
      for (int face = 1; face <= 6; ++face)
        ASSERT_EQ(game.isBad(face), std::find(bad.begin(), bad.end(), face) != bad.end())
            << "seed " << seed << " rung " << rung << " face " << face;
    }
  }
}

TEST(RidePolicy, TheBestPolicyCollectsWhereRollingOnIsWorthLess) {
  // The ladder from 250 with a first step of 1: 250, 275, 325, 400, 500, 625, 775, 950, 1150. On
  // rung 4 a roll (good half the time) is worth (625 + 400) / 2 = 512.5 > 500; on rung 5 (good a
  // third of the time) it is worth at most (775 + 2 x 500) / 3 = 591.7 < 625.
  const Ladder rungs = ladderValues(250, 1, kRungFactor);
  ASSERT_EQ(rungs, (Ladder{250, 275, 325, 400, 500, 625, 775, 950, 1150}));
  const RidePlan best = planRide(PlayerPolicy{}, rungs);
  for (int r = 0; r < 5; ++r) EXPECT_FALSE(best.collect[static_cast<std::size_t>(r)]) << r;
  for (int r = 5; r < kLadderRungs; ++r)
    EXPECT_TRUE(best.collect[static_cast<std::size_t>(r)]) << r;
  EXPECT_DOUBLE_EQ(best.value[4], 512.5);
  // Collecting on rung 1: a roll from the bottom climbs with chance 5/6, else pays the start.
  const RidePlan one = planRide({PlayerPolicy::Ride::CollectAt, 1}, rungs);
  EXPECT_DOUBLE_EQ(one.value[0], 5.0 / 6 * 275 + 1.0 / 6 * 250);
  // No policy that collects on a fixed rung does better than the best, on any ladder.
  for (Credits start : {250, 60, 500})
    for (int k0 = 1; k0 <= 6; ++k0) {
      const Ladder l = ladderValues(start, k0, kRungFactor);
      const double top = planRide(PlayerPolicy{}, l).value[0];
      for (int r = 0; r < kLadderRungs; ++r)
        EXPECT_GE(top + 1e-9, planRide({PlayerPolicy::Ride::CollectAt, r}, l).value[0]);
    }
}

TEST(RidePolicy, BadNumbersAndTheWrittenPolicies) {
  const int bad[kLadderRungs] = {1, 1, 2, 2, 3, 4, 4, 4, 4};
  for (int r = 0; r < kLadderRungs; ++r) EXPECT_EQ(rideBadNumbers(r), bad[r]) << r;
  struct Case {
    const char* text;
    bool ok;
    PlayerPolicy want;
  };
  const Case cases[] = {{"best", true, {}},
                        {"rung 3", true, {PlayerPolicy::Ride::CollectAt, 3}},
                        {"8", true, {PlayerPolicy::Ride::CollectAt, 8}},
                        {"0", true, {PlayerPolicy::Ride::CollectAt, 0}},
                        {"9", false, {}},
                        {"rung", false, {}},
                        {"-1", false, {}},
                        {"bestest", false, {}}};
  for (const auto& c : cases) {
    PlayerPolicy p;
    EXPECT_EQ(PlayerPolicy::parse(c.text, p), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(p, c.want) << c.text;
      PlayerPolicy again;
      ASSERT_TRUE(PlayerPolicy::parse(p.text(), again));
      EXPECT_EQ(again, p);
    }
  }
}

}  // namespace
}  // namespace zestrel::rules
