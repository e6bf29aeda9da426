#pragma once
// A scripted session rendered as `--audio-out` renders it (Host::recordMix on the headless
// backend), with its phases and the measures the sound tests and the sound benchmark take of it.
// A script marks where a phase begins with a comment line "# phase NAME"; a phase lasts until
// the next mark (or the end).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/lib/host.hpp"
#include "app/lib/script_runner.hpp"
#include "platform/mix/loudness.hpp"
#include "platform/mix/wav_file.hpp"

namespace zestrel::testing {

struct MixPhase {
  std::string name;
  platform::TimeMs from = 0, to = 0;  ///< Game time since the mix began, ms.
};

struct MixSession {
  std::vector<MixPhase> phases;
  std::vector<platform::SoundRecord> sounds;  ///< Every play and stop, times since the mix began.
  platform::mix::WavData wav;
  std::string output;  ///< What the script printed.
};

/// Runs the script on a fresh headless game of the seed, its mix into wavPath, and reads the
/// mix back. false with a reason when something fails.
inline bool renderSession(const std::string& scriptPath, std::uint64_t seed,
                          const std::string& wavPath, MixSession& out, std::string& error) {
  std::ifstream in(scriptPath);
  if (!in) {
    error = "cannot read " + scriptPath;
    return false;
  }
  platform::headless::HeadlessOptions o;
  o.seed = seed;
  app::HeadlessHost host(o);
  if (!host.recordMix(wavPath, error)) return false;
  const platform::TimeMs origin = host.platform().scheduler.now();
  auto now = [&] { return host.platform().scheduler.now() - origin; };
  host.startGame();
  std::ostringstream printed;
  app::ScriptRunner runner(host, printed);
  std::string line;
  int lineNo = 0;
  const std::string mark = "# phase ";
  while (std::getline(in, line)) {
    ++lineNo;
    if (line.rfind(mark, 0) == 0) {
      if (!out.phases.empty()) out.phases.back().to = now();
      out.phases.push_back({line.substr(mark.size()), now(), now()});
      continue;
    }
    runner.runLine(line, lineNo);
    for (auto& r : host.takeSounds()) {
      r.at -= origin;
      out.sounds.push_back(std::move(r));
    }
  }
  if (!out.phases.empty()) out.phases.back().to = now();
  out.output = printed.str();
  host.platform().input.exitRequested();
  if (!host.finishMix(error)) return false;
  return platform::mix::readWav(wavPath, out.wav, error);
}

inline std::size_t frameAt(const platform::mix::WavData& w, platform::TimeMs ms) {
  return std::min(w.frames(),
                  static_cast<std::size_t>(ms) * static_cast<std::size_t>(w.rate) / 1000);
}

inline platform::mix::Loudness measurePhase(const platform::mix::WavData& w, const MixPhase& p) {
  return platform::mix::measureLoudness(w.samples.data(), w.channels, w.rate, frameAt(w, p.from),
                                        frameAt(w, p.to));
}

/// Where the mix goes to digital silence or comes out of it: the level (dBFS) of the last sample
/// before and of the first after every run of at least minRunMs of zeros, the worst of each.
struct SilenceEdges {
  double worstIntoDb = -INFINITY, worstOutOfDb = -INFINITY;
  platform::TimeMs worstIntoAt = -1, worstOutOfAt = -1;
  int runs = 0;
};

inline double dbfs(int raw) {
  return raw == 0 ? -INFINITY : 20 * std::log10(std::abs(raw) / 32768.0);
}

inline SilenceEdges silenceEdges(const platform::mix::WavData& w, double minRunMs = 2) {
  SilenceEdges e;
  const auto ch = static_cast<std::size_t>(w.channels);
  const std::size_t n = w.frames();
  const auto minRun = static_cast<std::size_t>(minRunMs * w.rate / 1000);
  auto at = [&](std::size_t i) { return static_cast<int>(w.raw[i * ch]); };
  auto ms = [&](std::size_t i) {
    return static_cast<platform::TimeMs>(i * 1000 / static_cast<std::size_t>(w.rate));
  };
  std::size_t i = 0;
  while (i < n) {
    if (at(i) != 0) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < n && at(j) == 0) ++j;
    if (j - i >= minRun) {
      ++e.runs;
      if (i > 0 && dbfs(at(i - 1)) > e.worstIntoDb) {
        e.worstIntoDb = dbfs(at(i - 1));
        e.worstIntoAt = ms(i);
      }
      if (j < n && dbfs(at(j)) > e.worstOutOfDb) {
        e.worstOutOfDb = dbfs(at(j));
        e.worstOutOfAt = ms(j);
      }
    }
    i = j;
  }
  return e;
}

/// The game times at which a looping track began a new pass by itself (a play of it from 0
/// while it was playing).
inline std::vector<platform::TimeMs> loopJoins(const std::vector<platform::SoundRecord>& sounds) {
  std::vector<platform::TimeMs> joins;
  std::vector<std::string> playing;
  for (const auto& r : sounds) {
    if (r.name.rfind("Music", 0) != 0) continue;
    const auto it = std::find(playing.begin(), playing.end(), r.name);
    if (r.stop) {
      if (it != playing.end()) playing.erase(it);
    } else if (it != playing.end()) {
      if (r.positionMs == 0) joins.push_back(r.at);
    } else {
      playing.push_back(r.name);
    }
  }
  return joins;
}

/// The longest stretch (ms) within [fromMs, toMs) where the mix stays under levelDb.
inline double longestQuiet(const platform::mix::WavData& w, platform::TimeMs fromMs,
                           platform::TimeMs toMs, double levelDb) {
  const auto ch = static_cast<std::size_t>(w.channels);
  const double limit = std::pow(10.0, levelDb / 20) * 32768.0;
  std::size_t run = 0, longest = 0;
  for (std::size_t i = frameAt(w, std::max<platform::TimeMs>(0, fromMs)); i < frameAt(w, toMs);
       ++i) {
    run = std::abs(w.raw[i * ch]) < limit ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return static_cast<double>(longest) * 1000.0 / w.rate;
}

}  // namespace zestrel::testing
