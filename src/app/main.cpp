// zestrel: the game in a window, or the script runner on the headless or window backend.
#include <SDL.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <thread>

#include "app/lib/config.hpp"
#include "app/lib/folder_lock.hpp"
#include "app/lib/host.hpp"
#include "app/lib/script_runner.hpp"
#include "app/lib/script_source.hpp"
#include "app/lib/settings_folder.hpp"
#include "app/lib/stop_signals.hpp"
#include "app/sdl_host.hpp"
#include "platform/asset_folder.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "platform/version.hpp"
#include "rules/evaluation.hpp"

namespace {

using namespace zestrel;

/// Starts the mix into audioOut (when given) at game time 0. false when it cannot.
bool startMix(app::Host& host, const std::string& audioOut) {
  if (audioOut.empty()) return true;
  std::string why;
  if (host.recordMix(audioOut, why)) return true;
  std::cerr << "zestrel: --audio-out: " << why << "\n";
  return false;
}

/// Closes the mix's file at the end of the run; 0, or 1 after saying what went wrong.
int finishMix(app::Host& host) {
  std::string why;
  if (host.finishMix(why)) return 0;
  std::cerr << "zestrel: --audio-out: " << why << "\n";
  return 1;
}

// Runs the script on the host's game; the game is then ended as the platform ends an app (its
// exit listeners save and flush the store). A signal that asks the program to end stops the
// script between lines (or within a wait) with the same ending.
int runScript(app::Host& host, const std::string& script, const std::string& audioOut,
              app::StopSignals& stops) {
  app::ScriptSource source;
  if (!source.open(script)) {
    std::cerr << "zestrel: " << source.error() << "\n";
    return 2;
  }
  source.stopOn(stops.fd());
  if (!startMix(host, audioOut)) return 1;
  host.startGame();
  app::ScriptRunner runner(host, std::cout);
  runner.setStop([&stops] { return stops.received() != 0; });
  const auto end = runner.run(source);
  host.platform().input.exitRequested();
  const int mixed = finishMix(host);
  if (end == app::ScriptSource::Next::failed) {
    std::cerr << "zestrel: " << source.error() << "\n";
    return 2;
  }
  return mixed;
}

// One program per data folder; false (and the reason said) when another holds it.
bool lockFolder(std::optional<app::FolderLock>& lock, const std::string& folder) {
  lock.emplace(folder);
  if (lock->state() != app::FolderLock::State::busy) return true;
  std::cerr << "zestrel: " << lock->message()
            << "; close it, or give this one another --data-dir\n";
  return false;
}

int run(int argc, char** argv);

}  // namespace

int main(int argc, char** argv) {
  // SDL's start-up errors (no video driver, no window) end the program with their message, never
  // with an uncaught exception.
  try {
    return run(argc, argv);
  } catch (const platform::sdl::NoDisplay& e) {
    std::cerr << "zestrel: " << e.what() << "\n";
    return 3;
  } catch (const std::exception& e) {
    std::cerr << "zestrel: cannot start: " << e.what() << "\n";
    return 1;
  }
}

namespace {

int run(int argc, char** argv) {
  // Before any thread starts: every thread then leaves these signals to the handler.
  app::StopSignals stops;
  CLI::App cli{"zestrel " + platform::versionText() +
               ": a five-reel, three-row video slot played with game cash.\n"
               "Keys: Space spin, Up max bet, Left/Right credit value, B bet, L lines, C credit,\n"
               "A autoplay, Q quick spin, Esc close window, Enter notice button, S shake the die,\n"
               "F11 full screen."};
  std::uint64_t seed = 0;
  std::string seedText, dataDir, assetDir, size = "960x540", screenshot, script, bannerUnit,
                                           interstitialUnit, audioOut;
  std::string afterText = "5000";
  bool windowed = false, fullscreen = false, mute = false, headless = false;
  auto* seedOpt = cli.add_option(
      "--seed", seedText,
      "Seed of the random streams (reproducible play), 0 to " + std::to_string(UINT64_MAX));
  cli.add_option(
      "--data-dir", dataDir,
      "Folder of the saved game and the settings file (default: the saved game in "
      "$XDG_DATA_HOME/Orvalin/Zestrel, the settings in $XDG_CONFIG_HOME/Orvalin/Zestrel)");
  cli.add_option("--asset-dir", assetDir,
                 "Folder of the game's art and maker.json (default: $ZESTREL_ASSET_DIR, else "
                 "beside the program)");
  cli.add_flag("--windowed", windowed, "Play in a window (the default)");
  cli.add_flag("--fullscreen", fullscreen, "Start in full screen");
  cli.add_option("--size", size, "Window size WxH (W 160 to 16384, H 90 to 16384)")
      ->default_val("960x540");
  cli.add_flag("--mute", mute, "No sound device");
  cli.add_option("--screenshot", screenshot,
                 "Render to this PNG after --after ms of game time and exit");
  auto* afterOpt = cli.add_option("--after", afterText,
                                  "Game time before the screenshot, ms (0 to 86400000, a day)")
                       ->type_name("MS");
  cli.add_flag("--headless", headless, "Run the script on the headless backend (no window)");
  cli.add_option("--script", script, "Run a script of commands (- for standard input)");
  cli.add_option("--audio-out", audioOut,
                 "Write the mix of the --script's (or --screenshot's) whole run, as the audio "
                 "device would play it, to this WAV file (rendered on the game clock)");
  cli.add_option("--banner-ad-unit", bannerUnit, "Banner ad-unit id (\"off\": no ads)");
  cli.add_option("--interstitial-ad-unit", interstitialUnit, "Interstitial ad-unit id");
  cli.set_version_flag("--version", "zestrel " + platform::versionText());
  CLI11_PARSE(cli, argc, argv);

  int w = 960, h = 540;
  char rest = 0;
  if (std::sscanf(size.c_str(), "%dx%d%c", &w, &h, &rest) != 2 || w < 160 || h < 90 || w > 16384 ||
      h > 16384) {
    std::cerr << "zestrel: --size takes WxH with W from 160 to 16384 and H from 90 to 16384, "
                 "e.g. 1280x720 (got \""
              << size << "\")\n";
    return 2;
  }
  if (seedOpt->count() > 0) {
    // Digits only: a minus sign or a number past 64 bits is an error, never a wrapped seed.
    const auto [end, ec] =
        std::from_chars(seedText.data(), seedText.data() + seedText.size(), seed);
    if (seedText.empty() || ec != std::errc() || end != seedText.data() + seedText.size() ||
        seedText[0] == '+' || seedText[0] == '-') {
      std::cerr << "zestrel: --seed takes a whole number from 0 to " << UINT64_MAX << " (got \""
                << seedText << "\")\n";
      return 2;
    }
  }
  platform::TimeMs after = 5000;
  if (afterOpt->count() > 0) {
    const auto [end, ec] =
        std::from_chars(afterText.data(), afterText.data() + afterText.size(), after);
    if (afterText.empty() || ec != std::errc() || end != afterText.data() + afterText.size() ||
        after < 0 || after > 86400000) {
      std::cerr << "zestrel: --after takes a whole number of ms from 0 to 86400000 (got \""
                << afterText << "\")\n";
      return 2;
    }
  }
  const platform::AssetSearch assets = platform::findAssetFolder(assetDir);
  if (!assets.found()) {
    std::cerr << "zestrel: " << assets.error() << "\n";
    return 2;
  }
  // The window backend keeps the saved game in SDL's preference folder and the settings file in
  // the configuration folder (settings_folder.hpp); --data-dir keeps both in that folder. A
  // headless run without --data-dir reads and writes no file.
  // folder: the settings file's; saves: the saved game's (the one a second program must not
  // share: it is locked below).
  std::string folder = dataDir, saves = dataDir;
  if (folder.empty() && !headless) {
    if (char* pref = SDL_GetPrefPath("Orvalin", "Zestrel")) {
      std::string data = pref;
      SDL_free(pref);
      while (data.size() > 1 && data.back() == '/') data.pop_back();
      saves = data;
      folder = app::settingsFolder(data);
    }
    if (folder.empty()) folder = app::defaultDataDir();
    if (saves.empty()) saves = app::defaultDataDir();
  }
  app::Config cfg = folder.empty() ? app::Config{} : app::loadConfig(folder);
  if (!bannerUnit.empty()) cfg.bannerAdUnit = bannerUnit;
  if (!interstitialUnit.empty()) cfg.interstitialAdUnit = interstitialUnit;
  const bool seeded = seedOpt->count() > 0;
  if (!seeded) seed = platform::Random::osSeed();

  if (!audioOut.empty() && script.empty() && screenshot.empty()) {
    std::cerr << "zestrel: --audio-out records a --script or a --screenshot run\n";
    return 2;
  }
  if (headless) {
    if (script.empty()) {
      std::cerr << "zestrel: --headless runs a --script\n";
      return 2;
    }
    // Without a data folder the record lives in memory: nothing to share, nothing to lock.
    std::optional<app::FolderLock> lock;
    if (!dataDir.empty() && !lockFolder(lock, dataDir)) return 1;
    platform::headless::HeadlessOptions o;
    o.seed = seed;
    o.dataDir = dataDir;
    o.makerFile = assets.folder + "/maker.json";
    o.bannerAdUnit = cfg.bannerAdUnit;
    o.interstitialAdUnit = cfg.interstitialAdUnit;
    app::HeadlessHost host(o);
    return stops.exitStatus(runScript(host, script, audioOut, stops));
  }

  std::optional<app::FolderLock> lock;
  if (!lockFolder(lock, saves)) return 1;
  // The handlers above stand for SDL's own (which would turn only SIGINT and SIGTERM into a quit).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");

  platform::sdl::SdlOptions o;
  o.seed = seed;
  o.seedGiven = true;
  o.dataDir = dataDir;
  o.assetDir = assets.folder;
  o.windowed = !fullscreen;
  o.width = w;
  o.height = h;
  o.mute = mute;
  o.bannerAdUnit = cfg.bannerAdUnit;
  o.interstitialAdUnit = cfg.interstitialAdUnit;
  if (!script.empty() || !screenshot.empty()) {
    o.virtualClock = true;
    o.hiddenWindow = true;
    app::SdlHost host(o, folder);
    if (!script.empty()) return stops.exitStatus(runScript(host, script, audioOut, stops));
    if (!startMix(host, audioOut)) return 1;
    // Game time counts from the launch, so an early screenshot shows the opening.
    host.launchGame();
    const auto stop = [&stops] { return stops.received() != 0; };
    std::string why = "stopped by a signal before the screenshot";
    const bool ok = host.advanceUnless(after, stop) && host.screenshot(screenshot, why);
    host.platform().input.exitRequested();
    if (!ok) std::cerr << "zestrel: " << why << "\n";
    const int mixed = finishMix(host);
    return stops.exitStatus(ok ? mixed : 1);
  }
  // The line evaluation's table of readings takes a few milliseconds to make: it is made beside
  // the window's start, not in the first spin's frame.
  std::jthread readings([] { rules::readingTable(); });
  // A window nobody can see is no game: without a display SDL would fall back to drawing off
  // screen, which only a run that asks for it (SDL_VIDEODRIVER=offscreen) gets.
  o.needsDisplay = true;
  platform::sdl::SdlPlatform sp(o);
  app::ConfigFile settings(folder);
  sp.platform().settings = &settings;
  game::SlotGame game(sp.platform());
  // A signal ends the loop as closing the window does (the game saves and flushes), and then the
  // program by that signal.
  std::thread stopWatch([&stops] {
    if (stops.wait() == 0) return;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  const int status = sp.run();
  stops.cancel();
  stopWatch.join();
  return stops.exitStatus(status);
}

}  // namespace
