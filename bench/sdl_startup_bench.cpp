// Start-up to the first frame of the window backend: SdlPlatform construction (SDL, window and
// software renderer on the offscreen driver, the audio device on the dummy driver with every
// library sound synthesised), building a typical machine screen, and its first render (which
// rasterises all of its art). Prints the times of a cold run and the median of a few more.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

}  // namespace

int main() {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::vector<double> totals;
  for (int run = 0; run < 5; ++run) {
    SdlOptions o;
    o.hiddenWindow = true;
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
    }
  }
  std::sort(totals.begin(), totals.end());
  std::printf("sdl start-up, median of %zu: %.1f ms\n", totals.size(), totals[totals.size() / 2]);
  return 0;
}
