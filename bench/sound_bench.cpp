// The sound mix of a scripted session, measured: for each of its phases the integrated loudness
// (ITU-R BS.1770-4, gated), the highest momentary loudness (400 ms) and the true and sample peaks;
// for the whole mix the samples at full scale, the edges into and out of digital silence and the
// quietest moment at the music's loop joins; and the mixer's own cost, a minute of eight voices
// and the session's rendering.
//   sound_bench [SCRIPT [SEED]]   (default: tests/data/sound/session.txt, seed 5)
// The mix is the one `zestrel --headless --seed SEED --script SCRIPT --audio-out FILE` writes.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/mix/mixer.hpp"
#include "support/mix_session.hpp"

namespace {

using namespace zestrel;

double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void row(const char* name, double from, double seconds, const platform::mix::Loudness& l) {
  std::printf("| %-12s | %6.2f s | %6.2f s | %6.1f LUFS | %6.1f LUFS | %6.2f dBTP | %6.2f dBFS |\n",
              name, from, seconds, l.integratedLufs, l.maxMomentaryLufs, l.truePeakDb,
              l.samplePeakDb);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string script =
      argc > 1 ? argv[1] : std::string(ZESTREL_SOURCE_DIR) + "/tests/data/sound/session.txt";
  const std::uint64_t seed = argc > 2 ? std::stoull(argv[2]) : 5;
  const auto wav = std::filesystem::temp_directory_path() / "zestrel-sound-bench.wav";

  const auto t0 = std::chrono::steady_clock::now();
  testing::MixSession s;
  std::string error;
  if (!testing::renderSession(script, seed, wav.string(), s, error)) {
    std::fprintf(stderr, "sound_bench: %s\n", error.c_str());
    return 1;
  }
  const double sessionMs = msSince(t0);
  const double seconds = static_cast<double>(s.wav.frames()) / s.wav.rate;

  std::printf("%s, seed %llu: %.1f s of mix at %d Hz, %d channels\n\n", script.c_str(),
              static_cast<unsigned long long>(seed), seconds, s.wav.rate, s.wav.channels);
  std::printf(
      "| phase        | from      | length   | integrated  | momentary max | true peak   "
      "| sample peak |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  for (const auto& p : s.phases) {
    if (p.to <= p.from) continue;
    row(p.name.c_str(), static_cast<double>(p.from) / 1000,
        static_cast<double>(p.to - p.from) / 1000, testing::measurePhase(s.wav, p));
  }
  row("whole", 0, seconds,
      platform::mix::measureLoudness(s.wav.samples.data(), s.wav.channels, s.wav.rate, 0,
                                     s.wav.frames()));

  std::size_t full = 0;
  for (auto v : s.wav.raw) full += (v >= 32767 || v <= -32767) ? 1 : 0;
  const auto edges = testing::silenceEdges(s.wav);
  std::printf("\nsamples at full scale: %zu\n", full);
  std::printf(
      "runs of digital silence (2 ms or more): %d; the loudest sample into one %.1f dBFS "
      "(at %lld ms), out of one %.1f dBFS (at %lld ms)\n",
      edges.runs, edges.worstIntoDb, static_cast<long long>(edges.worstIntoAt), edges.worstOutOfDb,
      static_cast<long long>(edges.worstOutOfAt));
  double quiet = 0;
  const auto joins = testing::loopJoins(s.sounds);
  for (auto t : joins) quiet = std::max(quiet, testing::longestQuiet(s.wav, t - 50, t + 50, -60));
  std::printf(
      "music loop joins: %zu; the longest stretch under -60 dBFS within 50 ms of one: "
      "%.2f ms\n",
      joins.size(), quiet);

  // The mixer alone: eight voices (two looping tracks, six effects started every 100 ms).
  platform::mix::SoundBank bank(44100);
  bank.renderAll(4);
  platform::mix::Mixer mixer(bank);
  mixer.start(1, bank.indexOf("Music01"), 0, platform::Repeat::Loop);
  mixer.start(2, bank.indexOf("Music02"), 0, platform::Repeat::Loop);
  std::vector<float> out(441);
  const char* effects[] = {"Beep", "ReelStop", "Register", "DiceRolling", "Coin", "CoinDrop"};
  const auto t1 = std::chrono::steady_clock::now();
  for (int block = 0; block < 6000; ++block) {  // 60 s in 10 ms blocks
    if (block % 10 == 0) {
      mixer.start(static_cast<platform::VoiceId>(10 + block),
                  bank.indexOf(effects[(block / 10) % 6]), 0, platform::Repeat::Once);
    }
    mixer.render(out.data(), out.size());
  }
  const double mixMs = msSince(t1);
  std::printf(
      "\nmixer: 60 s of a mix of 8 voices or so in %.1f ms (%.2f%% of one core in real "
      "time)\n",
      mixMs, mixMs / 600.0);
  std::printf(
      "the session (the library synthesised, the game, its mix, the file): %.0f ms for "
      "%.1f s of game time\n",
      sessionMs, seconds);
  std::filesystem::remove(wav);
  return 0;
}
