// Sound in the real-time loop: the game's mixer on SDL's dummy audio driver (which plays in real
// time), and nothing heard when muted. Positions run from the start offset, end signals arrive on
// the event thread for sounds that end by themselves, never for stopped ones.
#include <thread>

#include "platform/sound_library.hpp"
#include "sdl_fixture.hpp"

namespace zestrel::platform::sdl::testing {
namespace {

SdlOptions realTime(const std::string& dir, bool mute) {
  SdlOptions o = testOptions(dir);
  o.virtualClock = false;
  o.mute = mute;
  return o;
}

/// Runs the loop until done() or about two seconds have passed.
template <class F>
void runUntil(SdlPlatform& sdl, F done) {
  for (int i = 0; i < 200 && !done(); ++i) sdl.runFor(10);
}

class SdlSound : public ::testing::TestWithParam<bool> {
 protected:
  SdlSound() : sdl(realTime(dir.path(), GetParam())) {}
  SoundSystem& sound() { return sdl.platform().sound; }
  TempDir dir;
  SdlPlatform sdl;
};

TEST_P(SdlSound, APlaybackAdvancesAndSignalsItsEndOnTheEventThread) {
  if (!GetParam()) {
    ASSERT_TRUE(sdl.stats().audioDevice) << "the dummy audio driver should open";
    EXPECT_NE(sdl.sound().sink(), nullptr);
  } else {
    EXPECT_FALSE(sdl.stats().audioDevice);
    EXPECT_EQ(sdl.sound().sink(), nullptr);
  }
  const double length = sound().lengthMs("ReelStop");
  ASSERT_GT(length, 100);
  int ends = 0;
  std::thread::id endThread;
  PlaybackPtr p = sound().play("ReelStop");
  p->setOnEnd([&] {
    ++ends;
    endThread = std::this_thread::get_id();
  });
  EXPECT_TRUE(p->playing());
  sdl.runFor(40);
  double mid = p->position();
  EXPECT_GT(mid, 20);
  EXPECT_LT(mid, length);
  runUntil(sdl, [&] { return ends > 0; });
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(endThread, std::this_thread::get_id());
  EXPECT_FALSE(p->playing());
  EXPECT_DOUBLE_EQ(p->position(), length);
  sdl.runFor(50);
  EXPECT_EQ(ends, 1);
}

TEST_P(SdlSound, AStoppedPlaybackNeverSignalsAndKeepsItsPosition) {
  int ends = 0;
  PlaybackPtr p = sound().play("AddLine01");
  p->setOnEnd([&] { ++ends; });
  // Until it has played a little: on a loaded machine 30 ms of real time may not be enough.
  sdl.runFor(30);
  runUntil(sdl, [&] { return p->position() > 0; });
  p->stop();
  double at = p->position();
  EXPECT_GT(at, 0);
  EXPECT_FALSE(p->playing());
  // A short sound started after the stop may take over its channel: its end is its own.
  int shortEnds = 0;
  PlaybackPtr q = sound().play("Btn");
  q->setOnEnd([&] { ++shortEnds; });
  runUntil(sdl, [&] { return shortEnds > 0; });
  sdl.runFor(sound().lengthMs("AddLine01"));
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(shortEnds, 1);
  EXPECT_DOUBLE_EQ(p->position(), at);
}

TEST_P(SdlSound, PlaysFromAnOffsetAndDroppedHandlesStillEnd) {
  const double length = sound().lengthMs("Coin");
  PlaybackPtr p = sound().play("Coin", length - 60);
  EXPECT_GE(p->position(), length - 60);
  int ends = 0;
  p->setOnEnd([&] { ++ends; });
  // Fire and forget: the game drops its handle, the sound still plays out.
  int forgotten = 0;
  sound().play("Btn")->setOnEnd([&] { ++forgotten; });
  runUntil(sdl, [&] { return ends > 0 && forgotten > 0; });
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(forgotten, 1);
}

TEST_P(SdlSound, UnknownSoundsAreEndedAtOnceAndSilent) {
  PlaybackPtr p = sound().play("NoSuchSound");
  int ends = 0;
  p->setOnEnd([&] { ++ends; });
  EXPECT_FALSE(p->playing());
  EXPECT_EQ(p->position(), 0);
  EXPECT_EQ(sound().lengthMs("NoSuchSound"), 0);
  sdl.runFor(30);
  EXPECT_EQ(ends, 0);
}

TEST_P(SdlSound, ManyAtOnceAllEnd) {
  // Many voices at once in the mixer.
  int ends = 0;
  std::vector<PlaybackPtr> all;
  for (int i = 0; i < 40; ++i) {
    all.push_back(sound().play("Btn"));
    all.back()->setOnEnd([&] { ++ends; });
  }
  runUntil(sdl, [&] { return ends == 40; });
  EXPECT_EQ(ends, 40);
}

INSTANTIATE_TEST_SUITE_P(MixerAndSilent, SdlSound, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Muted" : "Mixer"; });

TEST(SdlSoundLibrary, EveryLibrarySoundIsKnownWithItsLength) {
  TempDir dir;
  SdlPlatform sdl(realTime(dir.path(), false));
  for (const SoundInfo& s : soundLibrary()) {
    EXPECT_DOUBLE_EQ(sdl.platform().sound.lengthMs(s.name), s.lengthMs) << s.name;
  }
}

}  // namespace
}  // namespace zestrel::platform::sdl::testing
