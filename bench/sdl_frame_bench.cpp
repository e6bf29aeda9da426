// Frame time of the SDL renderer: a busy scene of 300 elements with art (background, reels of
// symbols, buttons, particles) and 50 text boxes, drawn with the software renderer on the offscreen
// driver at the logical size (960 x 540, pixel scale 1). Each frame moves a few elements, fades a
// few, and changes two texts, as a spin with a counting win would; then the tree is drawn and
// presented. Prints the mean and the 99th percentile over the measured frames.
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

constexpr int kWarmup = 30;
constexpr int kFrames = 600;

struct Scene {
  std::vector<ElementPtr> moving, fading, counters;
};

Scene build(Stage& st) {
  Scene s;
  auto add = [&](Element& parent, const std::string& name, double x, double y, double w, double h,
                 const std::string& art) {
    ElementPtr e = st.make(name, x, y, w, h, art);
    parent.addChild(e);
    return e;
  };
  Element& root = st.root();
  int arts = 0;
  add(root, "bg", 0, 0, 960, 540, "machine_bg");
  ++arts;
  ElementPtr reels = add(root, "reels", 130, 90, 700, 330, "reel_window");
  ++arts;
  reels->clipsChildren = true;
  // Five reels of 3 visible rows plus blurred strips above and below: 5 x 12 symbols.
  for (int r = 0; r < 5; ++r) {
    for (int row = 0; row < 12; ++row) {
      ElementPtr sym = add(*reels, "sym", 10 + r * 136, -200 + row * 104, 128, 104,
                           row % 2 ? "symbol_blur" : "symbol");
      sym->setTotalFrames(12);
      sym->gotoAndStop(1 + (r * 5 + row) % 12);
      if (row % 3 == 0) s.moving.push_back(sym);
      ++arts;
    }
    add(*reels, "shade", 10 + r * 136, 0, 128, 312, "reel_shade");
    ++arts;
  }
  for (int i = 1; i <= 15; ++i) {
    char id[8];
    std::snprintf(id, sizeof id, "line%02d", i);
    ElementPtr line = add(root, id, 140, 100, 680, 312, id);
    line->visible = i <= 3;
    ++arts;
  }
  add(root, "logo", 330, 0, 300, 90, "logo");
  add(root, "spinBtn", 800, 430, 154, 100, "btn_spin");
  arts += 2;
  for (int i = 0; i < 4; ++i) {
    add(root, "valueBtn", 20 + i * 140, 440, 130, 92, "btn_value");
    ++arts;
  }
  // Particles and sparkles up to 300 elements with art.
  for (int i = 0; arts < 300; ++i, ++arts) {
    ElementPtr p = add(root, "particle", (i * 37) % 940, (i * 53) % 520, 16 + i % 3 * 8,
                       16 + i % 3 * 8, i % 2 ? "particle" : "ring");
    (i % 2 ? s.fading : s.moving).push_back(p);
  }
  for (int i = 0; i < 50; ++i) {
    ElementPtr t = add(root, "text", 10 + (i % 5) * 190, 10 + (i / 5) * 52, 180, 40, "");
    t->setText(i % 3 ? "BET 25" : "LINES 15 \xc2\xb7 CREDIT 1,250");
    t->textStyle.size = 16 + i % 4 * 4;
    t->textStyle.multiline = i % 10 == 0;
    t->leadCount = i % 4 == 0 ? 3 : 0;
    t->leadColor = 0xFFD24A;
    if (i < 2) s.counters.push_back(t);
  }
  return s;
}

}  // namespace

int main() {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  SdlOptions o;
  o.virtualClock = true;
  o.hiddenWindow = true;
  o.dataDir = (std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp")) +
              "/zestrel-sdl-frame-bench";
  o.launchLinks = false;
  SdlPlatform sdl(o);
  Scene s = build(sdl.stage());

  std::vector<double> ms;
  ms.reserve(kFrames);
  for (int f = 0; f < kWarmup + kFrames; ++f) {
    for (std::size_t i = 0; i < s.moving.size(); ++i) s.moving[i]->y += (f % 2 ? 1 : -1) * 2.0;
    for (std::size_t i = 0; i < s.fading.size(); ++i)
      s.fading[i]->alpha = 0.3 + 0.7 * ((f + i) % 10) / 10.0;
    for (std::size_t i = 0; i < s.counters.size(); ++i) {
      s.counters[i]->setText("WIN " + std::to_string(f * 5 + static_cast<int>(i)));
    }
    sdl.scheduler().advance(33);
    auto t0 = std::chrono::steady_clock::now();
    sdl.render();
    auto t1 = std::chrono::steady_clock::now();
    if (f >= kWarmup) ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  double mean = 0;
  for (double v : ms) mean += v;
  mean /= static_cast<double>(ms.size());
  double p99 = ms[static_cast<std::size_t>(0.99 * static_cast<double>(ms.size() - 1))];
  SdlStats st = sdl.stats();
  std::printf(
      "sdl frame (%zu elements, %s renderer, %.0fx%.0f, %zu copies/frame): mean %.3f ms, "
      "p99 %.3f ms (min %.3f, median %.3f, max %.3f) (target p99 < 4 ms)\n",
      sdl.stage().elementCount(), st.softwareRenderer ? "software" : "accelerated",
      Stage::kWidth * st.pixelScale, Stage::kHeight * st.pixelScale, st.lastCopies, mean, p99,
      ms.front(), ms[ms.size() / 2], ms.back());
  return 0;
}
