#pragma once
// SDL2 window backend. The only code that sees SDL.
//  [x] Window: fixed logical canvas (Stage::kWidth x kHeight) scaled to any window size with
//      letterboxing; resizable; high-DPI aware; F11 toggles full screen.
//  [x] Loop: sleeps in SDL_WaitEventTimeout until the next input or due event; draws only after
//      something happened; a huge clock jump (the machine slept) is clamped.
//  [x] Renderer: the display tree, art from assets/art/<artId>/<frame>.svg rasterised once per
//      pixel scale (SDL2_image), text with SDL2_ttf (DejaVu Sans).
//  [x] Ahead: a loader thread rasterises what may show next (ArtCache::ahead, from
//      TreeRenderer::collectAhead and the art folder) from the moment the window opens; texts that
//      may show are laid out in idle moments; a change of pixel scale starts it over.
//  [x] Frame log: ZESTREL_FRAME_LOG=FILE or SdlOptions::frameLog (frame_recorder.hpp).
//  [x] Input: mouse and touch -> Input presses/swipes; accelerometer via SDL sensors (m/s^2 -> g);
//      focus and app background/foreground -> deactivate/activate; window close -> exit request.
//      Keys: Space spin (down swipe), Up/Left/Right swipes, B/L/C press BET/LINES/credit, Esc the
//      open window's close button, Enter a waiting notice's button, S shakes, F11 full screen.
//  [x] Sound: the game's own mixer on SDL's audio stream (audio_device.hpp); sounds synthesised
//      by the sound library; positions, ends and loops on the game clock (RecordingSound).
//      No audio device: silent.
//  [x] Store: FileStorage in SDL_GetPrefPath (or --data-dir).
//  [x] Links: SDL_OpenURL, https only.
//  [x] Ads: built-in house ads (banner 320x50 top centre, interstitial with close button).
//  [x] Virtual clock (script runs, screenshots, tests): no real-time loop, the caller moves the
//      clock; no audio device is opened (the mix may go to a file: RecordingSound::setSink with a
//      mix::FileMix).
//  [ ] Text input, game controllers, multi-touch gestures: not used by the game.
// Stand-ins: no audio device (or --mute): silent playbacks on the clock with the same positions
// and end signals; no accelerometer: the S key shakes.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/house_ads.hpp"
#include "platform/input_router.hpp"
#include "platform/platform.hpp"
#include "platform/recording_sound.hpp"

namespace zestrel::platform::sdl {

/// Thrown when a visible window is asked for and SDL found no display, only its off-screen or
/// dummy video driver, which nobody chose (SDL_VIDEODRIVER). what() says how to run instead.
struct NoDisplay : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct SdlOptions {
  std::uint64_t seed = 0;
  bool seedGiven = false;
  std::string dataDir;  ///< Empty: SDL_GetPrefPath("Orvalin", "Zestrel").
  bool windowed = true;
  int width = 960, height = 540;  ///< Window size in screen units.
  bool mute = false;              ///< No audio device is opened.
  /// The clock moves only by scheduler().advance() (script runs and screenshots): no real time.
  bool virtualClock = false;
  bool hiddenWindow = false;  ///< No visible window (tests, screenshots).
  /// The window must be seen: SDL's fallback to drawing off screen, when there is no display and
  /// SDL_VIDEODRIVER does not ask for it, throws NoDisplay.
  bool needsDisplay = false;
  std::string assetDir;  ///< Empty: the asset folder beside the program (asset_folder.hpp).
  std::string bannerAdUnit = "zestrel-house-banner";
  std::string interstitialAdUnit = "zestrel-house-interstitial";
  std::int64_t epochMs = -1;  ///< Calendar date of game time 0; -1: the wall clock.
  /// false: links are checked and recorded (openedLinks()) but no browser is started (tests).
  bool launchLinks = true;
  /// The frame-time log (see frame_recorder.hpp); empty: ZESTREL_FRAME_LOG when set, else none.
  std::string frameLog;
  /// Scaled art whose new size is not rasterised yet is drawn from another size of it until the
  /// loader has made it (TreeRenderer::setStandIns). Unset: in the real-time loop, not on the
  /// virtual clock, where every frame then draws exact rasters.
  std::optional<bool> artStandIns;
};

/// Counters for tests and benchmarks.
struct SdlStats {
  std::uint64_t frames = 0;       ///< Frames drawn.
  std::uint64_t artRasters = 0;   ///< SVG rasterisations for frames (cache misses).
  std::uint64_t artAhead = 0;     ///< SVG rasterisations by the loader, ahead of need.
  std::uint64_t textRenders = 0;  ///< Text runs rendered by SDL2_ttf (cache misses).
  std::size_t lastCopies = 0;     ///< Texture copies in the last frame.
  double soundSynthMs = 0;        ///< Start-up time spent synthesising the sound library.
  bool audioDevice = false;       ///< Sounds go to an audio device.
  bool softwareRenderer = false;
  double pixelScale = 1;        ///< Output pixels per canvas unit.
  std::uint64_t artLoaded = 0;  ///< Rasters made ahead by the loader that became textures.
  std::size_t artBytes = 0;     ///< Texture memory held by the art cache.
  std::size_t artBudget = 0;    ///< Its bound.
  std::size_t artPending = 0;   ///< Art the loader has yet to finish or hand over.
  std::size_t textBytes = 0;    ///< Texture memory held by the text cache.
  double lastFrameMs = 0;       ///< Real time the last frame took, drawing to present.
};

class SdlPlatform {
 public:
  explicit SdlPlatform(const SdlOptions& opts);
  ~SdlPlatform();
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  Platform& platform();
  Scheduler& scheduler();
  Stage& stage();
  Input& input();

  /// Runs the real-time loop until the app exits: a window close or quit event, or
  /// AppControl::exit(). Either way the Input exit listeners run first (the game saves and flushes
  /// its store there), exactly once.
  int run();
  /// Handles pending SDL events without waiting (virtual-clock mode), which makes textures of the
  /// art the loader has finished, and lays out a slice of the texts that may show next.
  void pump();
  /// Draws the tree now and writes a PNG of the logical canvas (without letterbox bars, at the
  /// output's pixel scale: 960 x 540 for a window of that size). Returns false on failure.
  bool screenshot(const std::string& path);
  /// Draws the tree now (normally done by run()).
  void render();
  /// Waits up to ms of real time for the art loader to finish what it was given to rasterise
  /// ahead (a benchmark's stand-in for the real time that the virtual clock skips; tests). The
  /// next pump() makes textures of it. Returns whether the loader is done.
  bool waitForArt(double ms);
  /// What the last frame rasterised (art keys) and laid out (texts), as the frame log has them.
  std::vector<std::string> lastFrameWork() const;

  /// The real-time loop for at most ms of real time (or until the app exits), then returns
  /// (tests and benchmarks). Does nothing more than pump() in virtual-clock mode.
  void runFor(TimeMs ms);
  /// Draws the tree now and writes a PNG of the whole window output, letterbox bars included, at
  /// the output's pixel size.
  bool screenshotWindow(const std::string& path);
  /// Whether the app was asked to exit (window close, quit event, AppControl::exit()); the exit
  /// listeners have run then.
  bool exitRequested() const;
  /// Forgets a handled exit request, so that a game started again on this platform (a script's
  /// restart after EXIT) runs and can exit once more.
  void clearExitRequest();

  /// The sound system (the Platform's), whose sink is the audio device when one is open. On the
  /// virtual clock it records every play and stop; in the real-time loop it records nothing.
  RecordingSound& sound();
  /// The house ads (the Platform's ad service) and their overlay tree.
  HouseAds& houseAds();
  /// Where every pointer, key and sensor event goes (the script runner uses it too).
  InputRouter& router();
  /// Links accepted by the link service, in order.
  const std::vector<std::string>& openedLinks() const;
  SdlStats stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zestrel::platform::sdl
