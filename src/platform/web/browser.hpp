#pragma once
// The page's side of the web backend, in one place: every call from C++ into the page's script
// (web/page.js, which owns the canvas, the art and text rasters, Web Audio and the browser's
// storage). Everything else of the backend is plain C++ over these calls and html5.h.
#include <cstdint>
#include <optional>
#include <string>

namespace zestrel::platform::web::browser {

/// Monotonic time, ms (performance.now()).
double monotonicMs();
/// The wall clock, ms since 1970 (Date.now()).
std::int64_t wallClockMs();

// --- canvas ---
/// The canvas's backing size in device pixels.
void canvasPixels(int& w, int& h);
/// The page's safe area as insets from the canvas's edges, in its backing pixels.
void safeInsets(int& top, int& right, int& bottom, int& left);
/// A point of the page (client CSS pixels) in the canvas's backing pixels.
void clientToBacking(double clientX, double clientY, double& x, double& y);
/// Names an art id for the page under a small number (sent once per id).
void nameArt(int slot, const std::string& artId);
/// Names a text under a small number; a reset forgets every number given before.
void nameText(int slot, const std::string& text);
void forgetTexts();
/// Draws one frame's commands (see canvas_renderer.hpp for their layout); walkMs: the time it
/// took to make them, for the page's figures. Returns whether anything on the canvas changed
/// (the page draws again only what differs from the frame before).
bool drawFrame(const double* commands, std::size_t count, double walkMs);
/// Art files the page is still reading (a frame drawn meanwhile misses them).
int artPending();
/// What may show next, for the page to rasterise in idle time before it is drawn: requests of
/// six doubles each (art slot, frame, raster width, raster height, tint or -1, 1 when opaque as
/// the bottom drawing), likeliest first. Replaces the list handed over before.
void aheadArt(const double* requests, std::size_t count);
/// Every frame of the page's art folder with its own size: "id frame width height" lines,
/// smallest first.
std::string folderArt();

// --- storage (localStorage) ---
std::optional<std::string> storageGet(const std::string& key);
/// false when the browser refuses (full, private mode, disabled).
bool storageSet(const std::string& key, const std::string& value);
void storageRemove(const std::string& key);
/// Saving fails: the page tells the player, in plain words, once.
void storageTrouble();

// --- sound (Web Audio; the page pulls the mix through zestrel_audio_render) ---
/// The audio context's sample rate, or 0 when the page has no audio.
int audioRate();
/// Whether the audio context runs (browsers hold it until the player's first gesture).
bool audioRunning();
/// Holds or resumes the audio context (the page hidden or back).
void audioSuspend(bool suspend);

// --- the rest ---
/// Opens an https link in a new tab (callers check it against the maker's links).
void openLink(const std::string& url);
/// Toggles the page's full screen (from a key press: the browser wants a gesture).
void toggleFullScreen();
/// The game has ended (its exit listeners ran): the page says so, and a tap on it starts the game
/// again (zestrel_restart).
void showEnded();
/// One line for the browser's console (a developer's, never the player's screen).
void report(const std::string& line);
/// One buzz of the phone's motor, ms (none under the browser's reduced motion, or without one).
void vibrate(int ms);
/// Keeps the screen from sleeping (the reels turn, autoplay runs), or lets it again.
void keepAwake(bool awake);

}  // namespace zestrel::platform::web::browser
