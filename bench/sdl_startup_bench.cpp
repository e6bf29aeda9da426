// Start-up to the first frame of the window backend: SdlPlatform construction (SDL, window and
// renderer, the audio device on the dummy driver with every library sound synthesised), building
// a typical machine screen, and its first render (which rasterises all of its art). Prints the
// times of a cold run, the resident memory after it, and the median of a few more.
//
// Without a display: a hidden window on the offscreen driver. With one (DISPLAY, e.g. under
// `xvfb-run -a build/bench/sdl_startup_bench`) and no SDL_VIDEODRIVER: a visible window on it,
// with the renderer the game would choose (ZESTREL_RENDERER overrides it, as in the game).
// An argument sets how many starts are timed (default 5).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/sdl/sdl_platform.hpp"

using namespace zestrel::platform;
using namespace zestrel::platform::sdl;

namespace {

using Clock = std::chrono::steady_clock;
double since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

void buildMachine(Stage& st) {
  Element& root = st.root();
  auto add = [&](const std::string& name, double x, double y, double w, double h,
                 const std::string& art, int frame = 1) {
    ElementPtr e = st.make(name, x, y, w, h, art);
    e->setTotalFrames(std::max(frame, 1));
    e->gotoAndStop(frame);
    root.addChild(e);
    return e;
  };
  add("bg", 0, 0, 960, 540, "machine_bg");
  add("logo", 330, 0, 300, 90, "logo");
  add("reelWindow", 130, 90, 700, 330, "reel_window");
  for (int r = 0; r < 5; ++r) {
    for (int row = 0; row < 3; ++row) {
      add("s", 140 + r * 136, 100 + row * 104, 128, 104, "symbol", 1 + (r * 3 + row * 7) % 12);
    }
    add("shade", 140 + r * 136, 100, 128, 312, "reel_shade");
  }
  add("winnerBar", 140, 420, 680, 36, "winner_bar");
  add("spinBtn", 800, 430, 154, 100, "btn_spin");
  add("betBtn", 20, 440, 130, 92, "btn_value");
  add("linesBtn", 160, 440, 130, 92, "btn_value");
  add("menuBtn", 10, 10, 108, 60, "btn_side");
  add("creditPanel", 380, 470, 200, 44, "panel");
  const char* texts[] = {"CREDIT 1,000", "BET 1", "LINES 15", "WIN 0", "Good luck!"};
  for (int i = 0; i < 5; ++i) {
    ElementPtr t = st.make("t", 20 + i * 190, 500, 180, 30, "");
    t->setText(texts[i]);
    t->textStyle.size = 18;
    root.addChild(t);
  }
}

/// A line of /proc/self/status in MB (VmRSS: resident now; VmHWM: the most resident so far).
double statusMb(const std::string& key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + ":", 0) == 0) return std::atof(line.c_str() + key.size() + 1) / 1024;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Starts to time (default 5; 1 for a cold start alone, e.g. under valgrind).
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const bool display =
      std::getenv("SDL_VIDEODRIVER") == nullptr &&
      (std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr);
  if (!display) ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::vector<double> totals;
  for (int run = 0; run < runs; ++run) {
    SdlOptions o;
    o.hiddenWindow = !display;
    o.dataDir = (std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp")) +
                "/zestrel-sdl-startup-bench";
    o.launchLinks = false;
    auto t0 = Clock::now();
    SdlPlatform sdl(o);
    double constructed = since(t0);
    buildMachine(sdl.stage());
    auto t1 = Clock::now();
    sdl.render();
    double firstFrame = since(t1);
    double total = since(t0);
    totals.push_back(total);
    SdlStats st = sdl.stats();
    if (run == 0) {
      std::printf(
          "sdl start-up, cold: %.1f ms to the first frame (construction %.1f ms of which "
          "sound synthesis %.1f ms%s; first frame %.1f ms, %llu rasters) "
          "(target < 500 ms)\n",
          total, constructed, st.soundSynthMs, st.audioDevice ? "" : ", no audio device",
          firstFrame, static_cast<unsigned long long>(st.artRasters));
      std::printf(
          "sdl start-up, cold: video driver %s, %s renderer%s; resident %.0f MB (peak %.0f MB)\n",
          SDL_GetCurrentVideoDriver(), st.softwareRenderer ? "software" : "accelerated",
          std::getenv("ZESTREL_RENDERER") && *std::getenv("ZESTREL_RENDERER")
              ? " (ZESTREL_RENDERER)"
              : "",
          statusMb("VmRSS"), statusMb("VmHWM"));
    }
  }
  std::sort(totals.begin(), totals.end());
  std::printf("sdl start-up, median of %zu: %.1f ms\n", totals.size(), totals[totals.size() / 2]);
  return 0;
}
