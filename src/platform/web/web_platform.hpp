#pragma once
// Web backend: the game in a phone's or a desktop's browser, on emscripten's own interfaces and
// the page's script (web/page.js); no SDL.
//  [x] Canvas: the 960 x 540 canvas, letterboxed by the page and backed by device pixels; the
//      display tree and the house ads' overlay drawn by the canvas renderer (art from our SVG and
//      text in DejaVu Sans, both rasterised by the browser at the size they are shown at).
//  [x] Loop: the page's animation frames move the game clock (a hidden page gets none; the jump
//      on return is skipped, as on the desktop); a frame is drawn only after something happened.
//  [x] Input (html5.h): mouse and touch (one finger at a time) -> the input router's pointer, so
//      a touch swipe is the desktop's swipe; keys as the desktop's key table; device motion
//      (m/s^2 -> g) -> shakes, and the device counts as having an accelerometer from its first
//      reading on (before that, or without permission, the die is tapped); the page hidden ->
//      focus lost (the game saves, flushes and silences its music), shown -> focus back.
//  [x] Sound: the game's mixer in the module, pulled by Web Audio (web_sound.hpp); silent on the
//      clock until the first gesture.
//  [x] Store: the browser's local storage, the same JSON record as the desktop's file
//      (local_storage.hpp: a refused save is tried again every kRetryMs and when the page is
//      hidden, and the page tells the player once; a damaged record is kept aside), or a store
//      in memory (WebOptions::memoryStore).
//  [x] Art ahead: what may show next (CanvasRenderer::collectAhead), handed to the page at most
//      every kAheadEveryMs, when the game has changed and the canvas stands still again, for it
//      to rasterise in idle time.
//  [x] Vibration: the phone's motor (navigator.vibrate), none under reduced motion.
//  [x] Links: the maker's own https links only (assets/maker.json), in a new tab.
//  [x] Ads: the house ads, as on the desktop.
//  [x] Virtual clock (the page's script runner): no frames, no events from the page, the
//      recording sound; the caller moves the clock; links recorded, none opened; no vibration.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/house_ads.hpp"
#include "platform/input_router.hpp"
#include "platform/platform.hpp"
#include "platform/recording_sound.hpp"
#include "platform/web/canvas_renderer.hpp"
#include "platform/web/local_storage.hpp"

namespace zestrel::platform::web {

/// Where the 960 x 540 lies on the page's canvas now, in its backing pixels: as large as fits in
/// the middle of the page's safe area. Drawing and the pointer's mapping both go by it.
Viewport playArea();

struct WebOptions {
  std::uint64_t seed = 0;
  bool seedGiven = false;
  /// The clock moves only by scheduler().advance() (script runs): no real time, no sound.
  bool virtualClock = false;
  std::int64_t epochMs = -1;  ///< Calendar date of game time 0; -1: the wall clock.
  std::string storagePrefix = "zestrel/";
  /// The store in memory, starting empty, instead of the browser's storage.
  bool memoryStore = false;
  std::string bannerAdUnit = "zestrel-house-banner";
  std::string interstitialAdUnit = "zestrel-house-interstitial";
  /// The maker's data in the page's package (assets/maker.json).
  std::string makerFile = "/maker.json";
};

/// Counters for the page's figures and tests.
struct WebStats {
  std::uint64_t frames = 0;    ///< Frames drawn.
  std::size_t lastDraws = 0;   ///< Art and text draws in the last frame.
  double lastFrameMs = 0;      ///< Time of the last frame's tree walk and drawing, ms.
  double soundSynthMs = 0;     ///< Time spent synthesising sounds so far, ms.
  bool accelerometer = false;  ///< A motion reading has come.
};

class WebPlatform {
 public:
  explicit WebPlatform(const WebOptions& opts);
  ~WebPlatform();
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  Platform& platform();
  Scheduler& scheduler();
  Stage& stage();
  Input& input();
  InputRouter& router();
  HouseAds& houseAds();
  /// The sound system (the Platform's). On the virtual clock it records every play and stop and
  /// nothing is heard; in real time it records nothing and the page's mix is its sink.
  RecordingSound& sound();
  /// The browser's storage, or nullptr when the store is in memory.
  LocalStorage* localStorage();
  static constexpr double kRetryMs = 3000, kAheadEveryMs = 500;
  const std::vector<std::string>& openedLinks() const;

  /// Starts taking the page's pointer, touch, key, motion and visibility events (one platform at
  /// a time: the one the player plays).
  void attachEvents();
  void detachEvents();
  /// Real time: brings the game clock up to the page's clock, running everything due.
  void advanceClock();
  /// One animation frame: the clock, then a drawing when something may have changed (or when
  /// forced). Returns whether a frame was drawn.
  bool frame(bool force = false);
  /// Something outside the tree changed (the canvas size, art that arrived): draw again.
  void invalidate() { dirty_ = true; }
  /// The audio context runs now: sounds are heard from where the clock has them.
  void audioStarted();
  /// Work for an idle moment (one more sound synthesised). Returns whether there was any.
  bool idleWork();
  /// The next frames of the mix for the page's audio callback (mono); nullptr when nothing mixes.
  const float* renderAudio(std::size_t frames);
  /// Whether the game listens for motion readings now (the page asks for motion permission then).
  bool wantsMotion() const;

  /// Runs the exit listeners once (the game saves and flushes) and stops taking events.
  void requestExit();
  bool exitRequested() const { return exitAsked_; }
  WebStats stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool dirty_ = true;
  bool exitAsked_ = false;
};

}  // namespace zestrel::platform::web
