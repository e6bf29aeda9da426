/*
 * Checks what lets the program run without a window: a sound service that records what is played,
 * and a platform object that puts its parts on one virtual clock; a fake ad service for tests is
 * checked beside them. Sounds still take time: a playback's position follows the scheduler and its
 * end is signalled through it, so a sound runs on only as a test advances the clock.
 */
#include "platform/headless/headless_platform.hpp"
#include "support/fake_ads.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sound_library.hpp"

namespace zestrel::platform::headless {
namespace {

class RecordingSoundTest : public ::testing::Test {
 protected:
  Scheduler sched;
  RecordingSound sound{sched, {{"Coin", 500}, {"Music01", 2000.4}}};
};

TEST_F(RecordingSoundTest, PositionRunsOnTheClockAndTheEndIsSignalled) {
  // A start at a time other than 0 keeps clock time and sound position apart: 100 ms into a 500 ms
  // sound leaves 400, so it ends at 1400.
  sched.advance(1000);
  auto p = sound.play("Coin", 100);
  std::vector<TimeMs> ends;
  p->setOnEnd([&] { ends.push_back(sched.now()); });
  EXPECT_TRUE(p->playing());
  sched.advance(200);
  EXPECT_EQ(p->position(), 300);
  EXPECT_EQ(sound.playingCount(), 1u);
  sched.advance(199);
  EXPECT_TRUE(ends.empty());
  sched.advance(1);
  EXPECT_EQ(ends, std::vector<TimeMs>{1400}) << "start + (length - from)";
  EXPECT_FALSE(p->playing());
  EXPECT_EQ(p->position(), 500);
  EXPECT_EQ(sound.playingCount(), 0u);
  p->stop();  // after the end: nothing to record
  ASSERT_EQ(sound.log().size(), 1u);
  EXPECT_EQ(sound.log()[0].at, 1000);
  EXPECT_EQ(sound.log()[0].name, "Coin");
  EXPECT_FALSE(sound.log()[0].stop);
  EXPECT_EQ(sound.log()[0].positionMs, 100);
}

TEST_F(RecordingSoundTest, StopRecordsThePositionAndSuppressesTheEnd) {
  auto p = sound.play("Music01");
  bool ended = false;
  p->setOnEnd([&] { ended = true; });
  sched.advance(750);
  p->stop();
  sched.advance(5000);
  EXPECT_FALSE(ended);
  EXPECT_EQ(p->position(), 750);
  const auto log = sound.takeLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_TRUE(log[1].stop);
  EXPECT_EQ(log[1].at, 750);
  EXPECT_EQ(log[1].positionMs, 750);
  EXPECT_TRUE(sound.log().empty());
}

TEST_F(RecordingSoundTest, DroppedHandlesPlayToTheEndAndTracksLoopFromTheirEnd) {
  sound.play("Coin");  // fire and forget
  EXPECT_EQ(sound.playingCount(), 1u);
  sched.advance(500);
  EXPECT_EQ(sound.playingCount(), 0u);

  // A music loop restarts itself from its end signal.
  int starts = 0;
  // Held in a named std::function so that the end signal can call it by reference; it must outlive
  // the last callback.
  std::function<void()> startTrack;
  PlaybackPtr current;
  startTrack = [&] {
    ++starts;
    // Replaces the handle whose end signal is being handled, so the old playback may lose its last
    // owner inside its own callback.
    current = sound.play("Music01");
    current->setOnEnd([&] { startTrack(); });
  };
  startTrack();
  sched.advance(6001);  // ends at 2000, 4000, 6000 (2000.4 ms rounds to 2000)
  EXPECT_EQ(starts, 4);
  EXPECT_EQ(sound.playingCount(), 1u);
  // Cleared before the test ends, because the callback refers to locals of this function while
  // sound belongs to the fixture.
  current->setOnEnd({});
  current->stop();
}

TEST_F(RecordingSoundTest, UnknownSoundIsAlreadyEnded) {
  auto p = sound.play("NoSuchSound", 50);
  bool ended = false;
  p->setOnEnd([&] { ended = true; });
  EXPECT_FALSE(p->playing());
  // An unknown name has length 0, so the asked start of 50 is not kept.
  EXPECT_EQ(p->position(), 0);
  sched.advance(1000);
  EXPECT_FALSE(ended);
  EXPECT_EQ(sound.lengthMs("NoSuchSound"), 0);
  EXPECT_EQ(sound.lengthMs("Coin"), 500);
  EXPECT_EQ(sound.log().size(), 1u) << "the attempt is recorded";
}

TEST_F(RecordingSoundTest, StartingPastTheEndEndsAtOnce) {
  auto p = sound.play("Coin", 900);
  bool ended = false;
  p->setOnEnd([&] { ended = true; });
  // The end is signalled by the scheduler, not inside play, which leaves time to set the callback
  // first.
  sched.runDue();
  EXPECT_TRUE(ended);
  EXPECT_EQ(p->position(), 500);
}

TEST(FakeAds, InterstitialLifecycle) {
  testing::FakeAds ads;
  std::vector<std::pair<AdService::Event, AdKind>> events;
  ads.setListener([&](AdService::Event e, AdKind k) { events.emplace_back(e, k); });
  ads.init("unit");
  ads.showBanner("top", "center");
  // Logged as a call all the same, which is why "show" stands twice in the list below.
  ads.showInterstitial();  // nothing ready yet
  EXPECT_EQ(ads.shown, 0);
  ads.loadInterstitial("inter");
  EXPECT_TRUE(ads.isInterstitialReady());
  ads.showInterstitial();
  EXPECT_TRUE(ads.showing);
  EXPECT_FALSE(ads.isInterstitialReady());
  EXPECT_EQ(ads.shown, 1);
  ads.dismiss();
  // Sends no event, so exactly one Dismissed follows the one Presented.
  ads.dismiss();  // nothing showing any more
  EXPECT_FALSE(ads.showing);
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"init:unit", "banner:top,center", "show",
                                                 "load:inter", "show"}));
  using E = AdService::Event;
  EXPECT_EQ(events, (std::vector<std::pair<E, AdKind>>{{E::Presented, AdKind::Interstitial},
                                                       {E::Dismissed, AdKind::Interstitial}}));

  // With autoReady off a load is counted but leaves nothing ready; the test sends the outcome
  // itself with fire.
  ads.autoReady = false;
  ads.loadInterstitial("inter");
  EXPECT_FALSE(ads.isInterstitialReady());
  EXPECT_EQ(ads.loads, 2);
  ads.fire(E::FailedToLoad, AdKind::Interstitial);
  EXPECT_EQ(events.back().first, E::FailedToLoad);
}

TEST(HeadlessPlatform, WiresOneOfEverything) {
  HeadlessPlatform hp;
  Platform& p = hp.platform();
  // Addresses are compared, so the platform must expose the very objects that hp hands out, not
  // equal copies.
  EXPECT_EQ(&p.scheduler, &hp.scheduler());
  EXPECT_EQ(&p.stage, &hp.stage());
  EXPECT_EQ(&p.tweens, &hp.tweens());
  EXPECT_EQ(&p.sound, &hp.sound());
  EXPECT_EQ(&p.storage, &hp.storage());
  EXPECT_EQ(&p.ads, &hp.ads());
  EXPECT_EQ(&p.ads, hp.houseAds());  // the house ads, as in the window backend
  EXPECT_EQ(&p.links, &hp.links());
  ASSERT_NE(hp.memoryStorage(), nullptr);
  EXPECT_EQ(hp.scheduler().date(), Date{1767268800000});
  EXPECT_EQ(hp.random().seed(), 1u);
  // The library's sounds have their lengths.
  ASSERT_FALSE(soundLibrary().empty());
  const SoundInfo& first = soundLibrary().front();
  EXPECT_EQ(hp.sound().lengthMs(first.name), first.lengthMs);

  // Everything runs on the one virtual clock.
  auto box = hp.stage().make("box");
  TweenProps to;
  to.x = 10;
  bool done = false;
  // The tween's length is in seconds and the clock in ms, so advancing 1000 just completes it.
  hp.tweens().to(box, to, 1, 0, "", [&] { done = true; });
  hp.advance(1000);
  EXPECT_TRUE(done);
  EXPECT_EQ(hp.scheduler().date(), Date{1767268801000});
}

TEST(HeadlessPlatform, DataDirSelectsFileStorage) {
  const auto dir = std::filesystem::temp_directory_path() / "zestrel-headless-test";
  // Clears what an interrupted run may have left, or the check for save.json could pass on an old
  // file.
  std::filesystem::remove_all(dir);
  {
    HeadlessOptions opts;
    opts.dataDir = dir.string();
    opts.seed = 77;
    opts.epochMs = 0;
    HeadlessPlatform hp(opts);
    EXPECT_EQ(hp.memoryStorage(), nullptr);
    EXPECT_EQ(hp.random().seed(), 77u);
    EXPECT_EQ(hp.scheduler().date(), Date{0});
    Store s(hp.storage(), "save");
    s.write("credits", 5.0);
    ASSERT_TRUE(s.flush());
  }
  EXPECT_TRUE(std::filesystem::exists(dir / "save.json"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zestrel::platform::headless
