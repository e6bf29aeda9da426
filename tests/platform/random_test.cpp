#include "platform/random.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "rules/outcome.hpp"

namespace zestrel::platform {
namespace {

std::vector<double> draws(RandomSource& r, int n) {
  std::vector<double> out;
  for (int i = 0; i < n; ++i) out.push_back(r.next());
  return out;
}

TEST(Random, StreamsAreDeterministicPerSeedAndIndependent) {
  Random a(42), b(42), c(43);
  const auto gameA = draws(a.game(), 100);
  EXPECT_EQ(gameA, draws(b.game(), 100));
  EXPECT_NE(gameA, draws(c.game(), 100));
  // Drawing on the cosmetic stream does not move the game stream.
  Random d(42);
  // The results are thrown away; these draws just move the cosmetic stream ahead before the game
  // stream is compared with a fresh one.
  draws(d.cosmetic(), 37);
  EXPECT_EQ(draws(d.game(), 100), draws(Random(42).game(), 100));
  EXPECT_NE(draws(Random(42).cosmetic(), 100), gameA);
  EXPECT_EQ(a.seed(), 42u);
}

TEST(Random, UniformInUnitInterval) {
  Xoshiro256 r(7);
  double sum = 0;
  int low = 0;
  constexpr int n = 100000;
  for (int i = 0; i < n; ++i) {
    const double u = r.next();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    sum += u;
    if (u < 0.1) ++low;
  }
  // With 100000 draws the standard error of the mean is about 0.0009, so 0.01 leaves wide room.
  EXPECT_NEAR(sum / n, 0.5, 0.01);
  EXPECT_NEAR(low / static_cast<double>(n), 0.1, 0.01);
}

TEST(Random, MatchesTheReferenceGenerator) {
  // xoshiro256** from splitmix64(0): the first output of the reference code for that state.
  Xoshiro256 r(0);
  EXPECT_EQ(r.nextU64(), 0x99ec5f36cb75f2b4ull);
}

TEST(Random, ScriptedValuesComeFirstClampedThenTheFallback) {
  ScriptedSource s(5);
  s.push(0.25);
  s.push(1.0);
  s.push(-0.5);
  s.push(std::nan(""));
  EXPECT_EQ(s.queued(), 4u);
  EXPECT_EQ(s.next(), 0.25);
  EXPECT_EQ(s.next(), std::nextafter(1.0, 0.0));
  EXPECT_EQ(s.next(), 0.0);
  EXPECT_EQ(s.next(), 0.0);
  Xoshiro256 ref(5);
  EXPECT_EQ(s.next(), ref.next());
  EXPECT_EQ(s.next(), ref.next());
  EXPECT_EQ(s.drawn(), 6u);
  // A fill takes what is queued, then the generator where the single draws would have left it.
  s.push(0.5);
  double out[3];
  s.fill(out, 3);
  EXPECT_EQ(out[0], 0.5);
  EXPECT_EQ(out[1], ref.next());
  EXPECT_EQ(out[2], ref.next());
  s.fill(out, 2);
  EXPECT_EQ(out[0], ref.next());
  EXPECT_EQ(out[1], ref.next());
  EXPECT_EQ(s.drawn(), 11u);

  Random game(9);
  game.game().push(0.999);
  EXPECT_EQ(game.game().next(), 0.999);
  EXPECT_EQ(game.game().next(), Random(9).game().next()) << "a pushed value does not use a draw";
}

TEST(Random, TheGameStreamDrawsAGridAsItsGeneratorWould) {
  // While nothing is queued the draw takes its numbers straight from the stream's generator;
  // with numbers queued it takes those first. Either way: the numbers a call of next() at a time
  // would give, and the stream's count of them.
  for (const int queued : {0, 7, 40}) {
    ScriptedSource stream(21), ref(21);
    for (int i = 0; i < queued; ++i) {
      const double u = (i * 0.37) - static_cast<int>(i * 0.37);
      stream.push(u);
      ref.push(u);
    }
    rules::OutcomeDraw game, single;
    for (int spin = 0; spin < 2000; ++spin) {
      const rules::StripLevels levels{spin % 4, spin % 3, 0};
      const bool free = spin % 5 == 0;
      double stops[rules::kReels], want[rules::kReels];
      rules::Grid drawn;
      game.drawSpinWith(levels, 30, free, stream, drawn, stops);
      // The same draw, one number at a time through the interface.
      struct OneByOne {
        ScriptedSource* s;
        double next() { return s->next(); }
      } one{&ref};
      const rules::Grid& g = single.drawWith(levels, 30, free, one);
      for (double& u : want) u = ref.next();
      ASSERT_EQ(drawn.cells, g.cells) << queued << " queued, spin " << spin;
      ASSERT_EQ(drawn.wildReel, g.wildReel);
      for (int k = 0; k < rules::kReels; ++k) ASSERT_EQ(stops[k], want[k]);
    }
    EXPECT_EQ(stream.drawn(), ref.drawn());
    EXPECT_EQ(stream.next(), ref.next());
  }
}

TEST(Random, OsSeedsDiffer) {
  EXPECT_NE(Random::osSeed(), Random::osSeed());
}

}  // namespace
}  // namespace zestrel::platform
