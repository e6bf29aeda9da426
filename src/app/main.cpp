// zestrel: the game in a window, or the script runner on the headless or window backend.
#include <SDL.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "app/lib/config.hpp"
#include "app/lib/host.hpp"
#include "app/lib/script_runner.hpp"
#include "app/lib/settings_folder.hpp"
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

int runScript(app::Host& host, const std::string& script, const std::string& audioOut) {
  std::ifstream file;
  if (script != "-") {
    file.open(script);
    if (!file) {
      std::cerr << "zestrel: cannot read script " << script << "\n";
      return 2;
    }
  }
  if (!startMix(host, audioOut)) return 1;
  host.startGame();
  app::ScriptRunner runner(host, std::cout);
  runner.run(script == "-" ? std::cin : file);
  host.platform().input.exitRequested();
  return finishMix(host);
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
  CLI::App cli{
      "zestrel " + platform::versionText() +
      ": a five-reel, three-row video slot played with game cash.\n"
      "Keys: Space spin, Up max bet, Left/Right credit value, B bet, L lines, C credit,\n"
      "A autoplay, Q quick spin, Esc close window, Enter notice button, S shake the die,\n"
      "F11 full screen."};
  std::uint64_t seed = 0;
  std::string seedText, dataDir, assetDir, size = "960x540", screenshot, script, bannerUnit,
      interstitialUnit, audioOut;
  platform::TimeMs after = 5000;
  bool windowed = false, fullscreen = false, mute = false, headless = false;
  auto* seedOpt = cli.add_option("--seed", seedText,
                                 "Seed of the random streams (reproducible play), 0 to " +
                                     std::to_string(UINT64_MAX));
  cli.add_option("--data-dir", dataDir,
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
  cli.add_option("--after", after, "Game time before the screenshot, ms (0 to 86400000, a day)")
      ->default_val(5000)
      ->check(CLI::Range(platform::TimeMs{0}, platform::TimeMs{86400000}));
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
  if (std::sscanf(size.c_str(), "%dx%d%c", &w, &h, &rest) != 2 || w < 160 || h < 90 ||
      w > 16384 || h > 16384) {
    std::cerr << "zestrel: --size takes WxH with W from 160 to 16384 and H from 90 to 16384, "
                 "e.g. 1280x720 (got \""
              << size << "\")\n";
    return 2;
  }
  if (seedOpt->count() > 0) {
    // Digits only: a minus sign or a number past 64 bits is an error, never a wrapped seed.
    const auto [end, ec] = std::from_chars(seedText.data(), seedText.data() + seedText.size(), seed);
    if (seedText.empty() || ec != std::errc() || end != seedText.data() + seedText.size() ||
        seedText[0] == '+' || seedText[0] == '-') {
      std::cerr << "zestrel: --seed takes a whole number from 0 to " << UINT64_MAX << " (got \""
                << seedText << "\")\n";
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
  std::string folder = dataDir;
  if (folder.empty() && !headless) {
    if (char* pref = SDL_GetPrefPath("Orvalin", "Zestrel")) {
      std::string data = pref;
      SDL_free(pref);
      while (data.size() > 1 && data.back() == '/') data.pop_back();
      folder = app::settingsFolder(data);
    }
    if (folder.empty()) folder = app::defaultDataDir();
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
    platform::headless::HeadlessOptions o;
    o.seed = seed;
    o.dataDir = dataDir;
    o.makerFile = assets.folder + "/maker.json";
    o.bannerAdUnit = cfg.bannerAdUnit;
    o.interstitialAdUnit = cfg.interstitialAdUnit;
    app::HeadlessHost host(o);
    return runScript(host, script, audioOut);
  }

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
    if (!script.empty()) return runScript(host, script, audioOut);
    if (!startMix(host, audioOut)) return 1;
    // Game time counts from the launch, so an early screenshot shows the opening.
    host.launchGame();
    host.advance(std::clamp<platform::TimeMs>(after, 0, 86400000));  // a day at most
    std::string why;
    const bool ok = host.screenshot(screenshot, why);
    host.platform().input.exitRequested();
    if (!ok) std::cerr << "zestrel: " << why << "\n";
    const int mixed = finishMix(host);
    return ok ? mixed : 1;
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
  return sp.run();
}

}  // namespace
