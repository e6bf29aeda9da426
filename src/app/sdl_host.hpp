#pragma once
// The game on the window backend, for the script runner and screenshots (the virtual clock, the
// real art) and for the benchmarks that draw the real game. settingsFolder: where zestrel.cfg is.
#include <string>
#include <vector>

#include "app/lib/config.hpp"
#include "app/lib/host.hpp"
#include "platform/sdl/sdl_platform.hpp"

namespace zestrel::app {

/// The window backend on the virtual clock: scripts and screenshots show the real art.
class SdlHost : public Host {
 public:
  SdlHost(const platform::sdl::SdlOptions& o, const std::string& settingsFolder)
      : sp_(o), config_(settingsFolder) {
    sp_.platform().settings = &config_;
  }
  ~SdlHost() override { game_.reset(); }
  platform::Platform& platform() override { return sp_.platform(); }
  void advance(platform::TimeMs ms) override {
    sp_.pump();
    sp_.scheduler().advance(ms);
  }
  /// The whole window as the player sees it, the bars beside the canvas included.
  bool screenshot(const std::string& path, std::string& error) override {
    if (sp_.screenshotWindow(path)) return true;
    error = "could not write " + path;
    return false;
  }
  std::vector<platform::SoundRecord> takeSounds() override { return sp_.sound().takeLog(); }
  platform::InputRouter& router() override { return sp_.router(); }
  platform::sdl::SdlPlatform& sdl() { return sp_; }

 protected:
  bool exitAsked() override { return sp_.exitRequested(); }
  void clearExit() override { sp_.clearExitRequest(); }
  platform::RecordingSound* clockedSound() override { return &sp_.sound(); }

  platform::sdl::SdlPlatform sp_;

 private:
  ConfigFile config_;
};

}  // namespace zestrel::app
