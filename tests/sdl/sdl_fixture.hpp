/*
 * Gives the tests the pieces to run the SDL backend without a display and to check what it did. A
 * test makes a TempDir, passes its path to testOptions and builds an SdlPlatform from the result;
 * the folder has to outlive the platform that uses it. The push functions put hand-made events in
 * SDL's queue, where they generally wait until the platform pumps. For output, Image loads a
 * screenshot file and colourIs compares one of its pixels with an expected colour, within a
 * tolerance.
 */
#pragma once
// Shared set-up of the window-backend tests: a hidden window on SDL's offscreen driver with the
// software renderer, the virtual clock, the test art in tests/data/art, and a fresh data folder.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/sdl/sdl_platform.hpp"

namespace zestrel::platform::sdl::testing {

namespace fs = std::filesystem;

// Goes up from this header's own path as the compiler saw it: tests/sdl/sdl_fixture.hpp gives
// tests, then tests/data. Moving the header to another depth breaks the lookup.
inline std::string testDataDir() {
  return (fs::path(__FILE__).parent_path().parent_path() / "data").string();
}

/// A folder of its own under the system temp folder, removed afterwards.
class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the XXXXXX in place with a unique suffix, so it needs a writable string and
    // the six X's at the end.
    std::string tmpl = (fs::temp_directory_path() / "zestrel-sdl-XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data());
  }
  ~TempDir() {
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  // A copy would remove the same folder twice, the first time while the other object still used
  // it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return (fs::path(path_) / name).string(); }

 private:
  std::string path_;
};

// The final 0 means don't overwrite, so a driver already set in the environment wins. It has to
// run before SDL starts its video and audio; testOptions calls it for that reason.
inline void useHeadlessDrivers() {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
}

inline SdlOptions testOptions(const std::string& dataDir) {
  useHeadlessDrivers();
  SdlOptions o;
  o.seed = 1;
  o.seedGiven = true;
  o.dataDir = dataDir;
  o.virtualClock = true;
  o.hiddenWindow = true;
  o.assetDir = testDataDir();
  o.epochMs = 1767268800000;
  o.launchLinks = false;
  return o;
}

/// A PNG read back as 0xRRGGBB pixels.
class Image {
 public:
  // A file that can't be loaded leaves surface_ null: ok() is then false and the sizes are 0.
  explicit Image(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (raw == nullptr) return;
    surface_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
  }
  ~Image() {
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
  }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  bool ok() const { return surface_ != nullptr; }
  int width() const { return surface_ != nullptr ? surface_->w : 0; }
  int height() const { return surface_ != nullptr ? surface_->h : 0; }
  // Needs ok() and a point inside the image, as neither is checked here. The mask drops the alpha
  // byte, so results compare directly with 0xRRGGBB constants.
  Rgb at(int x, int y) const {
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) +
                                                y * surface_->pitch);
    return row[x] & 0xFFFFFFu;
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

/// Whether two colours agree channel by channel within tol.
inline bool near(Rgb a, Rgb b, int tol = 10) {
  for (int shift : {16, 8, 0}) {
    int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
    // The limit itself still passes: with tol 10, 0x40 agrees with 0x4A but not with 0x4B. One
    // channel out of range is enough to reject the colour.
    if (std::abs(ca - cb) > tol) return false;
  }
  return true;
}

inline ::testing::AssertionResult colourIs(const Image& img, int x, int y, Rgb want, int tol = 10) {
  Rgb got = img.at(x, y);
  if (near(got, want, tol)) return ::testing::AssertionSuccess();
  char buf[96];
  std::snprintf(buf, sizeof buf, "pixel (%d, %d) is #%06X, expected #%06X", x, y, got, want);
  return ::testing::AssertionFailure() << buf;
}

// Coordinates are window pixels, not canvas units. Passing SDL_TOUCH_MOUSEID as which marks the
// event as SDL's mouse copy of a touch.
inline void pushMouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
  }
  SDL_PushEvent(&e);
}

// Positions are fractions of the window from 0 to 1, as SDL reports touches: 0.5 is the middle
// whatever the window size.
inline void pushFinger(Uint32 type, float nx, float ny, SDL_FingerID finger = 1,
                       SDL_TouchID touch = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = nx;
  e.tfinger.y = ny;
  e.tfinger.pressure = 1;
  SDL_PushEvent(&e);
}

inline void pushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.repeat = repeat;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
  // SDL_PushEvent copies the event, so the same struct can be changed into the matching key
  // release.
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

inline void pushType(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  SDL_PushEvent(&e);
}

}  // namespace zestrel::platform::sdl::testing
