#include "platform/sound_library.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zestrel::platform {
namespace {

constexpr int kRates[] = {44100, 22050, 48000};

struct Rendered {
  SoundInfo info;
  int rate;
  std::vector<float> samples;
};

std::string label(const Rendered& r) {
  return r.info.name + " @ " + std::to_string(r.rate);
}

float peakOf(const std::vector<float>& s, std::size_t from = 0) {
  float peak = 0.0f;
  for (std::size_t i = from; i < s.size(); ++i) peak = std::max(peak, std::abs(s[i]));
  return peak;
}

// Pitch estimate from zero crossings over [fromS, toS): half the crossing rate.
double crossingHz(const Rendered& r, double fromS, double toS) {
  const auto from = static_cast<std::size_t>(fromS * r.rate);
  const auto to = std::min(r.samples.size(), static_cast<std::size_t>(toS * r.rate));
  int crossings = 0;
  for (std::size_t i = from + 1; i < to; ++i) {
    if ((r.samples[i - 1] < 0.0f) != (r.samples[i] < 0.0f)) ++crossings;
  }
  return crossings / (2.0 * (static_cast<double>(to - from) / r.rate));
}

// Every sound rendered once at every test rate, shared by the suite (rendering is the slow part).
class SoundLibraryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    rendered_ = std::make_unique<std::vector<Rendered>>();
    for (int rate : kRates) {
      for (const SoundInfo& info : soundLibrary()) {
        rendered_->push_back({info, rate, renderSound(info.name, rate)});
      }
    }
  }
  static void TearDownTestSuite() { rendered_.reset(); }
  static const std::vector<Rendered>& all() { return *rendered_; }
  static const Rendered& get(const std::string& name, int rate) {
    for (const Rendered& r : all()) {
      if (r.info.name == name && r.rate == rate) return r;
    }
    throw std::runtime_error("not rendered: " + name);
  }

 private:
  static std::unique_ptr<std::vector<Rendered>> rendered_;
};

std::unique_ptr<std::vector<Rendered>> SoundLibraryTest::rendered_;

TEST_F(SoundLibraryTest, ListsExactlyTheGameSoundsAndFindsThemByName) {
  const std::vector<std::string> expected = {
      "Music01",   "Music02",  "Applause",    "Aww",           "Thump",
      "Coin",      "CoinDrop", "CoinDrop2",   "DramaticBonus", "Achievement",
      "Zing",      "Respin",   "DiceRolling", "Btn",           "Eraser",
      "Register",  "Poof",     "AddLine01",   "AddLine02",     "AddLine03",
      "AddLine04", "ReelStop", "Beep",        "BigWinCount",   "BigWin"};
  std::vector<std::string> names;
  for (const SoundInfo& info : soundLibrary()) {
    names.push_back(info.name);
    EXPECT_EQ(info.music, info.name == "Music01" || info.name == "Music02") << info.name;
    EXPECT_GT(info.lengthMs, 0.0) << info.name;
    if (info.music) {
      EXPECT_GE(info.lengthMs, 8000.0) << info.name;
    }
    EXPECT_EQ(findSound(info.name), &info) << info.name;
  }
  EXPECT_EQ(names, expected);

  for (const char* unknown : {"", "coin", "Music03", "Coin "}) {
    EXPECT_EQ(findSound(unknown), nullptr) << '"' << unknown << '"';
  }
}

TEST_F(SoundLibraryTest, UnknownNamesAndUnusableRatesRenderNothing) {
  EXPECT_TRUE(renderSound("Nope", 44100).empty());
  EXPECT_TRUE(renderSound("coin", 44100).empty());
  EXPECT_TRUE(renderSound("Coin", 0).empty());
  EXPECT_TRUE(renderSound("Coin", -44100).empty());
}

// Length exact to the sample, finite, loud enough to hear and never clipping; effects start and
// end at silence so that starting or cutting them never clicks.
TEST_F(SoundLibraryTest, EverySoundHasItsLengthAndIsCleanAtEveryRate) {
  for (const Rendered& r : all()) {
    SCOPED_TRACE(label(r));
    const auto expected = static_cast<std::size_t>(std::lround(r.info.lengthMs * r.rate / 1000.0));
    ASSERT_EQ(r.samples.size(), expected);
    EXPECT_TRUE(
        std::all_of(r.samples.begin(), r.samples.end(), [](float v) { return std::isfinite(v); }));
    const float peak = peakOf(r.samples);
    EXPECT_GT(peak, 0.05f);
    EXPECT_LE(peak, 0.9f);
    if (!r.info.music) {
      EXPECT_LT(std::abs(r.samples.front()), 1e-3f);
      const auto lastFewMs = static_cast<std::size_t>(0.002 * r.rate);
      EXPECT_LT(peakOf(r.samples, r.samples.size() - lastFewMs), 0.02f);
      EXPECT_LT(std::abs(r.samples.back()), 1e-3f);
    }
  }
}

// A looped track plays its last sample and then its first: that step must look like any other
// step of the track, not like the jump of a click.
TEST_F(SoundLibraryTest, MusicLoopsJoinEndToStartWithoutAClick) {
  for (const Rendered& r : all()) {
    if (!r.info.music) continue;
    SCOPED_TRACE(label(r));
    const std::vector<float>& s = r.samples;
    double sumSteps = 0.0;
    for (std::size_t i = 1; i < s.size(); ++i) sumSteps += std::abs(s[i] - s[i - 1]);
    const double meanStep = sumSteps / static_cast<double>(s.size() - 1);
    const double seam = std::abs(s.front() - s.back());
    EXPECT_LT(seam, 3.0 * meanStep) << "seam " << seam << ", mean step " << meanStep;
    // The loop must not cheat by fading to silence at the seam: music plays through it.
    EXPECT_GT(peakOf(std::vector<float>(s.begin(), s.begin() + r.rate / 10)), 0.05f);
  }
}

TEST_F(SoundLibraryTest, RendersAreDeterministicWhateverWasRenderedBefore) {
  // The suite rendered in library order; render again in reverse order and compare.
  const auto& library = soundLibrary();
  for (auto it = library.rbegin(); it != library.rend(); ++it) {
    SCOPED_TRACE(it->name);
    EXPECT_EQ(renderSound(it->name, 44100), get(it->name, 44100).samples);
  }
}

// A few sounds whose pitch says what they are: the thump is low, the beep a steady tone, the zing
// sweeps up, the AddLine blips climb from one to the next, and the applause is noise. Checked at
// every rate, so that a renderer mixing up seconds and samples shows.
TEST_F(SoundLibraryTest, SoundsHaveTheirCharacteristicPitch) {
  struct Window {
    const char* name;
    double fromS, toS;
    double minHz, maxHz;
  };
  constexpr Window kWindows[] = {
      {"Thump", 0.02, 0.2, 40, 120},         {"Beep", 0.01, 0.06, 1250, 1390},
      {"Zing", 0.0, 0.08, 400, 900},         {"Zing", 0.3, 0.45, 2000, 3500},
      {"AddLine01", 0.06, 0.12, 720, 850},   {"AddLine02", 0.06, 0.12, 910, 1070},
      {"AddLine03", 0.06, 0.12, 1080, 1270}, {"AddLine04", 0.06, 0.12, 1440, 1700},
      {"Applause", 0.3, 1.2, 800, 8000},
  };
  for (int rate : kRates) {
    for (const Window& w : kWindows) {
      const double hz = crossingHz(get(w.name, rate), w.fromS, w.toS);
      EXPECT_GE(hz, w.minHz) << w.name << " @ " << rate << " from " << w.fromS << " s";
      EXPECT_LE(hz, w.maxHz) << w.name << " @ " << rate << " from " << w.fromS << " s";
    }
  }
}

}  // namespace
}  // namespace zestrel::platform
