/*
 * Runs the life of a game on a platform and records its sound. A game is built on platform(),
 * driven by advance(), and ended by dropping game_; close() and takeExit() first run the exit
 * listeners, which need the game alive.
 */
#include "app/lib/host.hpp"

#include <algorithm>

namespace zestrel::app {

void Host::startGame() {
  // The loop below gives the start at most 10000 steps of 10 ms, 100 seconds of virtual clock.
  game_ = std::make_unique<game::SlotGame>(platform());
  // The opening sequence is a few seconds of frames; a generous cap keeps a broken start from
  // hanging a script.
  for (int i = 0; i < 10000 && !game_->started(); ++i) advance(10);
}

bool Host::advanceUnless(platform::TimeMs ms, const std::function<bool()>& stop) {
  constexpr platform::TimeMs kStep = 1000;
  // 2500 ms goes by as 1000, 1000 and 500. stop() is asked before each step, so a stop raised
  // during the last one still returns true.
  while (ms > 0) {
    if (stop()) return false;
    const platform::TimeMs step = std::min(ms, kStep);
    advance(step);
    ms -= step;
  }
  return true;
}

void Host::restart() {
  close();
  startGame();
}

void Host::close() {
  if (game_) {
    platform().input.exitRequested();
    game_.reset();
  }
}

bool Host::takeExit() {
  if (!game_ || !exitAsked()) return false;
  // Forgotten before the game goes, or the next game would seem to have asked for an exit too.
  clearExit();
  platform().input.exitRequested();
  game_.reset();
  return true;
}

bool Host::recordMix(const std::string& path, std::string& error) {
  platform::RecordingSound* sound = clockedSound();
  if (sound == nullptr) {
    error = "this backend cannot record its mix";
    return false;
  }
  // Detached before mix_ is replaced below, which destroys the old FileMix: the sound system must
  // not keep a pointer to it.
  if (sound->sink() != nullptr) sound->setSink(nullptr);
  auto mix = std::make_unique<platform::mix::FileMix>(platform().scheduler, path);
  if (!mix->ok()) {
    error = "cannot write " + path;
    return false;
  }
  mix_ = std::move(mix);
  sound->setSink(mix_.get());
  return true;
}

bool Host::finishMix(std::string& error) {
  if (!mix_) return true;
  return mix_->finish(error);
}

std::string Host::storedRecord() {
  return platform::recordToJson(platform().storage.inspect(kStoreName));
}

HeadlessHost::HeadlessHost(const platform::headless::HeadlessOptions& opts) : hp_(opts) {
  if (opts.dataDir.empty()) return;
  config_ = std::make_unique<ConfigFile>(opts.dataDir);
  hp_.platform().settings = config_.get();
}

bool HeadlessHost::screenshot(const std::string&, std::string& error) {
  error = "screenshots need the window backend (run without --headless)";
  return false;
}

}  // namespace zestrel::app
