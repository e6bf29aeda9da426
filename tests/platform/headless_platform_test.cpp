/*
 * Checks the headless backend on virtual time: positions and end signals change only as a test
 * moves the scheduler, so they can be compared exactly. The fixture tests start sounds, advance
 * the clock, then read the playback handle, the log of starts and stops, and the calls a sink
 * received. The remaining tests take a fake ad service through load, show and dismiss, and build
 * the whole headless platform, once on its defaults and once with a data directory.
 */
#include "platform/headless/headless_platform.hpp"
#include "support/fake_ads.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "platform/sound_library.hpp"

namespace zestrel::platform::headless {
namespace {

// GoogleTest builds a new fixture for each test, so every test begins with the clock at 0 and an
// empty log.
class RecordingSoundTest : public ::testing::Test {
 protected:
  Scheduler sched;
  // Must stay declared after sched, since members are constructed in declaration order and this
  // one is given the scheduler. The fractional length of Music01 lets the tests see how an end
  // time is rounded.
  RecordingSound sound{sched, {{"Coin", 500}, {"Music01", 2000.4}}};
};

TEST_F(RecordingSoundTest, PositionRunsOnTheClockAndTheEndIsSignalled) {
  sched.advance(1000);
  auto p = sound.play("Coin", 100);
  std::vector<TimeMs> ends;
  p->setOnEnd([&] { ends.push_back(sched.now()); });
  EXPECT_TRUE(p->playing());
  sched.advance(200);
  EXPECT_EQ(p->position(), 300);
  EXPECT_EQ(sound.playingCount(), 1u);
  // From 100 the coin has 500 - 100 = 400 ms left. This makes 200 + 199 = 399, one short of the
  // end, so the next millisecond must signal it at 1000 + 400 = 1400.
  sched.advance(199);
  EXPECT_TRUE(ends.empty());
  sched.advance(1);
  EXPECT_EQ(ends, std::vector<TimeMs>{1400}) << "start + (length - from)";
  EXPECT_FALSE(p->playing());
  EXPECT_EQ(p->position(), 500);
  EXPECT_EQ(sound.playingCount(), 0u);
  p->stop();  // after the end: nothing to record
  // Only the start is in the log: a sound that ends by itself adds no stop entry.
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
  // Runs well past 2000, where the track would have ended, so an end still pending after stop()
  // would show up here.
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
  // Declared before it is assigned so that the lambda can capture it by reference and call itself.
  std::function<void()> startTrack;
  PlaybackPtr current;
  startTrack = [&] {
    ++starts;
    // From the second start on, this runs inside the previous playback's end callback and lets go
    // of that playback's handle while its signal is still being delivered.
    current = sound.play("Music01");
    current->setOnEnd([&] { startTrack(); });
  };
  startTrack();
  sched.advance(6001);  // ends at 2000, 4000, 6000 (2000.4 ms rounds to 2000)
  // The first start plus one for each of the three ends. The fourth pass is 1 ms old, which is why
  // one sound is still playing.
  EXPECT_EQ(starts, 4);
  EXPECT_EQ(sound.playingCount(), 1u);
  // The callback refers to locals of this test, while sound belongs to the fixture and outlives
  // them.
  current->setOnEnd({});
  current->stop();
}

TEST_F(RecordingSoundTest, UnknownSoundIsAlreadyEnded) {
  auto p = sound.play("NoSuchSound", 50);
  bool ended = false;
  p->setOnEnd([&] { ended = true; });
  EXPECT_FALSE(p->playing());
  // The requested start of 50 is not kept, because a sound without a length has no position to be
  // at.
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
  // The callback was attached after play() returned and still gets the signal, without the clock
  // being advanced. The start at 900 is held to the length, 500.
  sched.runDue();
  EXPECT_TRUE(ended);
  EXPECT_EQ(p->position(), 500);
}

TEST_F(RecordingSoundTest, ALoopStartsOverOnTheClockAndNeverEnds) {
  sched.advance(100);
  // Starting at 1500 leaves 500 ms of the first pass, so it turns over at 100 + 500 = 600; later
  // passes take the full 2000.
  auto p = sound.play("Music01", 1500, Repeat::Loop);
  bool ended = false;
  p->setOnEnd([&] { ended = true; });
  sched.advance(499);
  EXPECT_EQ(p->position(), 1999);
  sched.advance(1);  // the first pass ends at 600, the next at 2600, 4600
  EXPECT_EQ(p->position(), 0);
  // Reaches 600 + 4250 = 4850, which is 250 ms into the pass that began at 4600.
  sched.advance(4250);
  EXPECT_TRUE(p->playing());
  EXPECT_FALSE(ended);
  EXPECT_EQ(p->position(), 250);
  p->stop();
  EXPECT_EQ(p->position(), 250);
  sched.advance(5000);
  const auto log = sound.takeLog();
  // Every new pass is recorded as the track starting over, then the stop where it was.
  ASSERT_EQ(log.size(), 5u);
  const TimeMs at[] = {100, 600, 2600, 4600, 4850};
  const double pos[] = {1500, 0, 0, 0, 250};
  for (std::size_t i = 0; i < log.size(); ++i) {
    EXPECT_EQ(log[i].at, at[i]) << i;
    EXPECT_EQ(log[i].positionMs, pos[i]) << i;
    EXPECT_EQ(log[i].stop, i == 4) << i;
  }
  EXPECT_FALSE(ended);
}

/// A sink that writes down what it is told.
class ListSink : public VoiceSink {
 public:
  void startVoice(VoiceId id, const std::string& name, double fromMs, Repeat repeat) override {
    calls.push_back("start " + std::to_string(id) + " " + name + " " +
                    std::to_string(static_cast<int>(fromMs)) +
                    (repeat == Repeat::Loop ? " loop" : ""));
  }
  void stopVoice(VoiceId id) override { calls.push_back("stop " + std::to_string(id)); }
  void busVolume(SoundBus bus, double v) override {
    calls.push_back(std::string(bus == SoundBus::Music ? "music " : "effects ") +
                    std::to_string(static_cast<int>(v * 100)));
  }
  // Empties the list as it returns it, so each check sees just the calls made since the one
  // before.
  std::vector<std::string> take() { return std::exchange(calls, {}); }
  std::vector<std::string> calls;
};

TEST_F(RecordingSoundTest, TheSinkHearsStartsStopsAndVolumesAndCatchesUpWithTheClock) {
  ListSink sink;
  sound.setVolume(SoundBus::Effects, 0.5);
  auto coin = sound.play("Coin", 100);
  auto track = sound.play("Music01", 0, Repeat::Loop);
  sched.advance(200);
  // A sink set now hears the volumes and what plays, from where the clock has it.
  sound.setSink(&sink);
  // Each voice gets a stop before its start, so an id the sink might already hold is ended before
  // it is used again. The coin is at 100 + 200 = 300.
  EXPECT_EQ(sink.take(),
            (std::vector<std::string>{"music 100", "effects 50", "stop 1", "start 1 Coin 300",
                                      "stop 2", "start 2 Music01 200 loop"}));
  sound.play("NoSuchSound");
  sound.play("Coin", 500);  // at its end already: nothing to hear
  sound.setVolume(SoundBus::Music, 0.25);
  sched.advance(2000);  // the coin ends, the loop starts over: the sink needs no word of either
  track->stop();
  coin->stop();  // ended: nothing
  EXPECT_EQ(sink.take(), (std::vector<std::string>{"music 25", "stop 2"}));
  // Resync starts over only what still plays.
  auto again = sound.play("Music01", 0, Repeat::Loop);
  sched.advance(30);
  sound.resync();
  EXPECT_EQ(sink.take(), (std::vector<std::string>{"start 4 Music01 0 loop", "stop 4",
                                                   "start 4 Music01 30 loop"}));
  // The sink is a local and sound outlives it, so it has to be detached before the test returns.
  sound.setSink(nullptr);
  again->stop();
  EXPECT_TRUE(sink.take().empty());
}

TEST_F(RecordingSoundTest, OffItRecordsNothingAndTheGameHearsTheSame) {
  sound.setRecording(false);
  bool ended = false;
  // The handle is a temporary that is gone after this statement, yet its end callback still fires.
  sound.play("Coin")->setOnEnd([&] { ended = true; });
  sched.advance(500);
  EXPECT_TRUE(ended);
  EXPECT_TRUE(sound.log().empty());
}

TEST(FakeAds, InterstitialLifecycle) {
  testing::FakeAds ads;
  std::vector<std::pair<AdService::Event, AdKind>> events;
  ads.setListener([&](AdService::Event e, AdKind k) { events.emplace_back(e, k); });
  ads.init("unit");
  ads.showBanner("top", "center");
  ads.showInterstitial();  // nothing ready yet
  EXPECT_EQ(ads.shown, 0);
  ads.loadInterstitial("inter");
  EXPECT_TRUE(ads.isInterstitialReady());
  ads.showInterstitial();
  EXPECT_TRUE(ads.showing);
  EXPECT_FALSE(ads.isInterstitialReady());
  EXPECT_EQ(ads.shown, 1);
  ads.dismiss();
  ads.dismiss();  // nothing showing any more
  EXPECT_FALSE(ads.showing);
  // The show that found nothing ready is listed too, so calls records attempts while shown counts
  // successes.
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"init:unit", "banner:top,center", "show",
                                                 "load:inter", "show"}));
  using E = AdService::Event;
  EXPECT_EQ(events, (std::vector<std::pair<E, AdKind>>{{E::Presented, AdKind::Interstitial},
                                                       {E::Dismissed, AdKind::Interstitial}}));

  // With this off, a load is counted but does not become ready; the test delivers the outcome
  // itself through fire().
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
  // Comparing addresses proves that the platform refers to the very objects the accessors return,
  // not to copies.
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
  hp.tweens().to(box, to, 1, 0, "", [&] { done = true; });
  hp.advance(1000);
  EXPECT_TRUE(done);
  // The date is the starting epoch plus the 1000 ms advanced.
  EXPECT_EQ(hp.scheduler().date(), Date{1767268801000});
}

TEST(HeadlessPlatform, DataDirSelectsFileStorage) {
  const auto dir = std::filesystem::temp_directory_path() / "zestrel-headless-test";
  // Clears what an aborted run may have left, so that finding save.json later proves this run
  // wrote it.
  std::filesystem::remove_all(dir);
  {
    // The inner scope destroys the store and the platform before the directory is checked and
    // removed.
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
