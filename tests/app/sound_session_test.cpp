// The mix of a scripted session with every overlap that once clipped or clicked (the maximum-bet
// gesture, reel stops under the spin music, the wheel's beeps under the register, the dice, a big
// win, the music cut and resumed at every spin, its loops), rendered as `--audio-out` renders it.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/mix/mixer.hpp"
#include "support/mix_session.hpp"

namespace zestrel::testing {
namespace {

class SoundSession : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    session_ = new MixSession;
    const auto wav = std::filesystem::temp_directory_path() /
                     ("zestrel-session-" + std::to_string(::getpid()) + ".wav");
    std::string error;
    ok_ = renderSession(ZESTREL_TEST_DATA_DIR "/sound/session.txt", 5, wav.string(), *session_,
                        error);
    error_ = error;
    std::filesystem::remove(wav);
  }
  static void TearDownTestSuite() {
    delete session_;
    session_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(ok_) << error_; }
  const MixSession& s() const { return *session_; }
  const MixPhase& phase(const std::string& name) const {
    for (const auto& p : s().phases)
      if (p.name == name) return p;
    throw std::runtime_error("no phase " + name);
  }
  std::vector<platform::SoundRecord> plays(const std::string& name) const {
    std::vector<platform::SoundRecord> out;
    for (const auto& r : s().sounds)
      if (r.name == name && !r.stop) out.push_back(r);
    return out;
  }

  static MixSession* session_;
  static bool ok_;
  static std::string error_;
};
MixSession* SoundSession::session_ = nullptr;
bool SoundSession::ok_ = false;
std::string SoundSession::error_;

// The script still plays what it is there for: a changed game that no longer reaches an overlap
// would otherwise pass without testing it.
TEST_F(SoundSession, PlaysEveryOverlapItIsMadeFor) {
  auto at = [&](const char* name) {
    std::vector<platform::TimeMs> t;
    for (const auto& r : plays(name)) t.push_back(r.at);
    return t;
  };
  const auto coins = at("Coin");
  const auto lines = at("AddLine03");
  ASSERT_FALSE(coins.empty());
  EXPECT_NE(std::find(lines.begin(), lines.end(), coins.front()), lines.end())
      << "the maximum bet: the coin and a line blip at once";
  bool stopUnderMusic = false;
  for (auto t : at("ReelStop")) {
    for (const auto& r : s().sounds)
      if (r.name == "Music01" && !r.stop && r.at < t && r.at > t - 6000) stopUnderMusic = true;
  }
  EXPECT_TRUE(stopUnderMusic);
  EXPECT_GE(at("Beep").size(), 20u);
  EXPECT_GE(at("Register").size(), 3u);
  EXPECT_GE(at("DiceRolling").size(), 3u);
  ASSERT_EQ(plays("BigWinCount").size(), 1u);
  EXPECT_EQ(plays("BigWinCount")[0].positionMs, 2600);  // a 2 s count from its sound's end
  const auto joins = loopJoins(s().sounds);
  int music01 = 0, music02 = 0;
  for (const auto& r : s().sounds)
    if (!r.stop && r.positionMs == 0 && std::find(joins.begin(), joins.end(), r.at) != joins.end())
      (r.name == "Music01" ? music01 : music02) += 1;
  EXPECT_GE(music01, 2);
  EXPECT_GE(music02, 1);
  // The file holds the whole session.
  EXPECT_EQ(s().wav.rate, 44100);
  EXPECT_EQ(s().wav.channels, 2);
  EXPECT_EQ(s().wav.frames(), frameAt(s().wav, s().phases.back().to));
}

TEST_F(SoundSession, NeverClipsAndKeepsTruePeaksUnderMinusOneDb) {
  const auto& raw = s().wav.raw;
  EXPECT_EQ(std::count_if(raw.begin(), raw.end(),
                          [](std::int16_t v) { return v >= 32767 || v <= -32767; }),
            0);
  for (const auto& p : s().phases) {
    SCOPED_TRACE(p.name);
    const auto l = measurePhase(s().wav, p);
    EXPECT_LE(l.truePeakDb, -1.0);
  }
}

TEST_F(SoundSession, NothingIsCutToSilenceOrStartsOutOfItLoud) {
  const SilenceEdges e = silenceEdges(s().wav);
  EXPECT_GT(e.runs, 10) << "the session has quiet moments to check";
  EXPECT_LE(e.worstIntoDb, -40) << "at " << e.worstIntoAt << " ms";
  EXPECT_LE(e.worstOutOfDb, -40) << "at " << e.worstOutOfAt << " ms";
  // The big-win count starts on a tick, out of its own silence: no jump into the middle of its
  // sound. (It starts as the win shows, with the win's own sounds: so its voice is heard alone.)
  const platform::SoundRecord count = plays("BigWinCount").at(0);
  platform::mix::SoundBank bank(44100);
  const int id = bank.indexOf("BigWinCount");
  ASSERT_GE(id, 0);
  const auto& pcm = bank.get(id)->samples;
  const auto from = static_cast<std::size_t>(count.positionMs * 44.1);
  ASSERT_GT(from, 221u);
  float before = 0;
  for (std::size_t i = from - 221; i < from; ++i) before = std::max(before, std::abs(pcm[i]));
  EXPECT_LE(20 * std::log10(before + 1e-9f), -60) << "silence before the count";
  platform::mix::Mixer alone(bank);
  alone.start(1, id, count.positionMs, platform::Repeat::Once);
  std::vector<float> out(alone.latency() + 441);
  alone.render(out.data(), out.size());
  const float* voice = out.data() + alone.latency();
  EXPECT_LE(20 * std::log10(std::abs(voice[0]) + 1e-9f), -40);
  // The first sample over -20 dBFS: after the first, within 4 ms.
  std::size_t loud = 0;
  while (loud < 441 && std::abs(voice[loud]) < 0.1f) ++loud;
  EXPECT_GT(loud, 0u) << "it rises";
  EXPECT_LT(loud, 176u) << "and is heard at once";
}

TEST_F(SoundSession, MusicLoopsWithoutAGap) {
  const auto joins = loopJoins(s().sounds);
  ASSERT_FALSE(joins.empty());
  for (auto t : joins)
    EXPECT_LT(longestQuiet(s().wav, t - 50, t + 50, -60), 1.0) << "at " << t << " ms";
}

// Play near -16 LUFS integrated, a bonus game no louder than -14.
TEST_F(SoundSession, PlaySitsNearMinus16LufsAndBonusGamesStayUnderMinus14) {
  const auto base = measurePhase(s().wav, phase("base"));
  EXPECT_NEAR(base.integratedLufs, -16, 1.5);
  for (const char* name : {"free spins", "wheel", "let it ride", "crates", "board"}) {
    SCOPED_TRACE(name);
    const auto l = measurePhase(s().wav, phase(name));
    EXPECT_LE(l.integratedLufs, -14);
    EXPECT_GT(l.integratedLufs, -20) << "and heard";
  }
}

}  // namespace
}  // namespace zestrel::testing
