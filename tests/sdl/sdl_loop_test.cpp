// The real-time loop: it draws the first frame and then only when something moves, follows the
// clock for clips and timers, and ends on a quit event or AppControl::exit() after the exit
// listeners ran once. An audio device that goes away leaves sounds ending on the clock.
#include "sdl_fixture.hpp"

namespace zestrel::platform::sdl::testing {
namespace {

SdlOptions realTime(const std::string& dir, bool mute = true) {
  SdlOptions o = testOptions(dir);
  o.virtualClock = false;
  o.mute = mute;
  return o;
}

TEST(SdlLoop, NothingMovingMeansNoRedraws) {
  TempDir dir;
  SdlPlatform sdl(realTime(dir.path()));
  sdl.stage().addOnTop(sdl.stage().make("still", 10, 10, 50, 50, "sdl_block"));
  sdl.runFor(120);
  EXPECT_EQ(sdl.stats().frames, 1u);
  // An input event that changes nothing (a hover) draws nothing either.
  pushMouse(SDL_MOUSEMOTION, 100, 100);
  sdl.runFor(30);
  EXPECT_EQ(sdl.stats().frames, 1u);
  // A press may change the tree: one frame.
  pushMouse(SDL_MOUSEBUTTONDOWN, 100, 100);
  pushMouse(SDL_MOUSEBUTTONUP, 100, 100);
  sdl.runFor(30);
  EXPECT_EQ(sdl.stats().frames, 2u);
}

TEST(SdlLoop, MotionWorkedOutFromTheClockIsDrawnAtTheDisplaysPace) {
  // Turning reels and a rolling die place their elements from the clock when the tree is read,
  // with no event of their own: the loop must still draw them as they move.
  TempDir dir;
  SdlPlatform sdl(realTime(dir.path()));
  ElementPtr reel = sdl.stage().make("reel", 10, 10, 50, 50, "sdl_block");
  sdl.stage().addOnTop(reel);
  sdl.runFor(60);
  const std::uint64_t still = sdl.stats().frames;
  int reads = 0;
  sdl.stage().addPrepareHook("reel", [&](TimeMs now) {
    ++reads;
    reel->y = static_cast<double>(now % 300);
  });
  sdl.runFor(500);
  // Half a second at 60 frames a second is 30 frames; a loaded machine may draw fewer.
  EXPECT_GT(sdl.stats().frames - still, 10u);
  EXPECT_GT(reads, 10);
  sdl.stage().removePrepareHook("reel");
  sdl.runFor(40);
  const std::uint64_t stopped = sdl.stats().frames;
  sdl.runFor(200);
  EXPECT_EQ(sdl.stats().frames, stopped);  // and stops drawing when the motion ends
}

TEST(SdlLoop, APlayingClipAdvancesWithTheClockAndIsDrawn) {
  TempDir dir;
  SdlPlatform sdl(realTime(dir.path()));
  ElementPtr clip = sdl.stage().make("clip", 10, 10, 50, 50, "sdl_block");
  clip->setTotalFrames(100);
  sdl.stage().addOnTop(clip);
  clip->play();
  sdl.runFor(300);
  EXPECT_GT(clip->currentFrame(), 3);
  EXPECT_GT(sdl.stats().frames, 3u);
  EXPECT_GE(sdl.scheduler().now(), 250);
  clip->stop();
  sdl.runFor(40);
  std::uint64_t frames = sdl.stats().frames;
  sdl.runFor(100);
  EXPECT_EQ(sdl.stats().frames, frames);
}

TEST(SdlLoop, ExitFromTheGameEndsRunAfterTheListeners) {
  TempDir dir;
  SdlPlatform sdl(realTime(dir.path()));
  int exits = 0;
  sdl.input().addExitListener("test", [&] { ++exits; });
  bool fired = false;
  sdl.scheduler().after(40, [&] {
    fired = true;
    sdl.platform().app.exit();
  });
  EXPECT_EQ(sdl.run(), 0);
  EXPECT_TRUE(fired);
  EXPECT_EQ(exits, 1);
  EXPECT_TRUE(sdl.exitRequested());
}

TEST(SdlLoop, AQuitEventEndsRun) {
  TempDir dir;
  SdlPlatform sdl(realTime(dir.path()));
  int exits = 0;
  sdl.input().addExitListener("test", [&] { ++exits; });
  sdl.scheduler().after(30, [] { pushType(SDL_QUIT); });
  EXPECT_EQ(sdl.run(), 0);
  EXPECT_EQ(exits, 1);
}

TEST(SdlLoop, SoundsEndOnTheClockWhileTheAudioDeviceIsGone) {
  TempDir dir;
  SdlPlatform sdl(realTime(dir.path(), false));
  ASSERT_TRUE(sdl.stats().audioDevice);
  int ends = 0;
  PlaybackPtr p = sdl.platform().sound.play("ReelStop");
  p->setOnEnd([&] { ++ends; });
  sdl.runFor(20);
  SDL_Event e{};
  e.type = SDL_AUDIODEVICEREMOVED;
  e.adevice.which = 2;
  SDL_PushEvent(&e);
  sdl.pump();
  EXPECT_FALSE(sdl.stats().audioDevice);
  EXPECT_TRUE(p->playing());
  int laterEnds = 0;
  sdl.platform().sound.play("Btn")->setOnEnd([&] { ++laterEnds; });
  for (int i = 0; i < 100 && (ends == 0 || laterEnds == 0); ++i) sdl.runFor(10);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(laterEnds, 1);
  // A device comes back: sound is heard again.
  e.type = SDL_AUDIODEVICEADDED;
  e.adevice.which = 0;
  SDL_PushEvent(&e);
  sdl.pump();
  EXPECT_TRUE(sdl.stats().audioDevice);
  int again = 0;
  sdl.platform().sound.play("Btn")->setOnEnd([&] { ++again; });
  for (int i = 0; i < 100 && again == 0; ++i) sdl.runFor(10);
  EXPECT_EQ(again, 1);
}

}  // namespace
}  // namespace zestrel::platform::sdl::testing
