// A scripted session of the real game in the window backend: SDL's offscreen driver, the software
// renderer at 960 x 540, the virtual clock stepped a display frame (1/60 s) at a time, and a frame
// drawn whenever something happened in the step, as the real-time loop draws them. The script
// runner drives the game: 200 spins at the full bet, among them wins on every line (each line
// shown on its own as the win display cycles), a wild reel, a free-spin series, each of the four
// bonus games from three bonus symbols and a random one, played by taps, the notices that come
// with them, the interstitial the bonus brings, and every window of the menu and the pays table
// opened and paged through.
//
// Each virtual frame step stands for 1/60 s of real time: the benchmark gives the art loader the
// part of it that the frame did not use, as the real-time loop would by sleeping.
//
// Prints the worst frame, the 99th percentile and the frames over 8 ms (target: none), what the
// worst frames rasterised, then plays on to 10,000 spins (drawing a frame each second of game
// time) and prints the resident memory after 100 and after 10,000 spins (target: within 10%) and
// the art cache's size against its bound. Last, start to first frame of the game in the real-time
// loop (target under 100 ms).
//
//   sdl_session_bench [LONG_SPINS]    # default 10000
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/lib/bonus_player.hpp"
#include "app/lib/host.hpp"
#include "app/lib/script_runner.hpp"
#include "app/sdl_host.hpp"
#include "engine/reel_control.hpp"
#include "platform/sdl/frame_recorder.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "rules/bonus_prizes.hpp"
#include "rules/outcome.hpp"

using namespace zestrel;
using platform::TimeMs;
using platform::sdl::SdlPlatform;

namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

std::string tempDir(const char* name) {
  const char* tmp = std::getenv("TMPDIR");
  // One of its own per process: runs side by side must not share a saved game.
  std::string dir = std::string(tmp != nullptr ? tmp : "/tmp") + "/" + name + "-" +
                    std::to_string(static_cast<long>(getpid()));
  std::string cmd = "rm -rf '" + dir + "'";
  if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not clear %s\n", dir.c_str());
  return dir;
}

double residentMiB() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, resident = 0;
  in >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

/// The window backend on the virtual clock, drawing frames as the real-time loop does.
class SessionHost : public app::SdlHost {
 public:
  explicit SessionHost(const platform::sdl::SdlOptions& o) : SdlHost(o, o.dataDir) {}
  ~SessionHost() override { game_.reset(); }

  /// stepMs: game time between frame chances (1000/60 in play; more in the long run).
  TimeMs stepMs = 0;  // 0: 1/60 s
  bool timing = true;
  bool realTime = true;  ///< Give the loader the real time a step stands for.
  platform::sdl::FrameTimes times;
  struct Worst {
    double ms;
    TimeMs at;
    std::string what;
  };
  std::vector<Worst> worst;  ///< The slowest few frames.

  void advance(TimeMs ms) override {
    auto& sched = sp_.scheduler();
    const TimeMs end = sched.now() + ms;
    while (sched.now() < end) {
      TimeMs step = stepMs > 0 ? stepMs : (phase_++ % 3 == 2 ? 16 : 17);
      sp_.pump();
      sched.advance(std::min(step, end - sched.now()));
      const double ms = frame();
      // The rest of the step is real time the loader would have had.
      if (realTime) sp_.waitForArt(static_cast<double>(step) - ms);
    }
  }

 private:
  /// Draws a frame when something happened since the last; returns the time it took.
  double frame() {
    auto& sched = sp_.scheduler();
    if (sched.eventsRun() == lastEvents_) return 0;
    lastEvents_ = sched.eventsRun();
    auto t0 = Clock::now();
    sp_.render();
    double ms = msSince(t0);
    if (!timing) return ms;
    times.add(ms);
    if (worst.size() < 8 || ms > worst.back().ms) {
      std::string what;
      for (const std::string& w : sp_.lastFrameWork()) what += (what.empty() ? "" : ", ") + w;
      if (what.empty()) what = "nothing new";
      worst.push_back(Worst{ms, sched.now(), what});
      std::sort(worst.begin(), worst.end(), [](auto& a, auto& b) { return a.ms > b.ms; });
      if (worst.size() > 8) worst.pop_back();
    }
    return ms;
  }
  std::uint64_t lastEvents_ = ~std::uint64_t{0};
  unsigned phase_ = 0;
};

using Grid = std::array<std::array<int, 3>, 5>;  // [reel][top, middle, bottom]

/// Draw values that make the next spin's outcome this grid (the strips of a new game, no shop
/// features), with the wild reel when given, and every reel stopping at its earliest.
std::string outcomeDraws(const Grid& grid, int wildReel = -1) {
  const auto draws = rules::drawsShowing(grid, {}, false, wildReel);
  if (draws.empty()) std::abort();
  std::ostringstream d;
  d << "draws";
  for (double u : draws) d << " " << u;
  d << " 0 0 0 0 0";
  return d.str();
}

const Grid kLosing = {{{1, 2, 3}, {4, 5, 6}, {1, 2, 3}, {4, 5, 6}, {1, 2, 3}}};
const Grid kEveryLine = {{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}};
const Grid kFreeSpins = {{{1, 11, 2}, {4, 11, 5}, {1, 11, 3}, {4, 5, 6}, {1, 2, 3}}};
const Grid kBonus = {{{1, 12, 2}, {4, 12, 5}, {1, 12, 3}, {4, 5, 6}, {1, 2, 3}}};

class Session {
 public:
  Session(SessionHost& host) : host_(host), runner_(host, out_) {}

  void run(const std::string& line) {
    runner_.runLine(line);
    if (out_.str().find("error") != std::string::npos)
      std::fprintf(stderr, "%s: %s", line.c_str(), out_.str().c_str());
    out_.str("");
  }
  /// Plays on until the machine waits for a press: notice buttons are pressed once the notice
  /// is in, an interstitial is closed after a while. hold: game time to wait first (a win display
  /// to watch).
  void settle(TimeMs hold = 0) {
    auto& g = host_.game();
    auto& ads = host_.sdl().houseAds();
    if (hold > 0) run("wait " + std::to_string(hold));
    for (int i = 0; i < 6000; ++i) {
      if (ads.interstitialShowing()) {
        run("wait 1500");
        ads.closeInterstitial();
        continue;
      }
      auto* btn = app::ScriptRunner::resolve(host_.platform().stage.root(), "bonusNotifier.btn");
      const auto& v = g.view();
      if (btn != nullptr && btn->visibleOnStage() && v.notices.result->currentFrame() == 11) {
        run("wait 800");
        run("press bonusNotifier.btn");
        continue;
      }
      if (app::playBonusMove(g)) {  // a crate, the wheel or the die, at a player's pace
        run("wait 700");
        continue;
      }
      if (v.controls.spinBtn->hasPressListener("spinReels") && !g.reels().reelsTurning() &&
          v.notices.achievement->currentFrame() == 1 && v.notices.feature->currentFrame() == 1)
        return;
      run("wait 100");
    }
  }
  void spin(const std::string& draws = "") {
    if (!draws.empty()) run(draws);
    run("press spinBtn");
    ++spins;
    settle();
    host_.takeSounds();  // a script's `sounds`: the recorded log would grow for ever
  }
  /// Spins of three bonus symbols until the game drawn (asked for when the reels have stopped)
  /// is `kind`; false when it never came.
  bool bonus(rules::BonusKind kind) {
    auto& g = host_.game();
    const auto& sc = g.view().screens;
    const platform::ElementPtr screens[] = {sc.chooseTillCollect, sc.spinWheel, sc.letItRide,
                                            sc.gameBoard};
    for (int tries = 0; tries < 8; ++tries) {
      run("draws 0.999 " + outcomeDraws(kBonus).substr(6));
      run("press spinBtn");
      ++spins;
      for (int i = 0; i < 200 && g.reels().reelsTurning(); ++i) run("wait 100");
      run("draws " + std::to_string((static_cast<double>(kind) + 0.5) / rules::kBonusKinds));
      run("wait 3500");  // the pause before the game
      const bool opened = screens[static_cast<int>(kind)]->visibleOnStage();
      settle();
      host_.takeSounds();
      if (opened) return true;
    }
    return false;
  }
  /// Presses each path in turn, a second apart.
  void presses(std::initializer_list<const char*> paths) {
    for (const char* p : paths) {
      run(std::string("press ") + p);
      run("wait 1000");
    }
  }

  int spins = 0;

 private:
  SessionHost& host_;
  std::ostringstream out_;
  app::ScriptRunner runner_;
};

void printWorst(const SessionHost& host) {
  std::printf("  slowest frames:");
  for (std::size_t i = 0; i < host.worst.size() && i < 5; ++i) {
    const auto& w = host.worst[i];
    std::printf("%s %.2f ms at %.1f s (%s)", i ? "," : "", w.ms, static_cast<double>(w.at) / 1000,
                w.what.c_str());
  }
  std::printf("\n");
}

/// Start to first frame of the game in the real-time loop (sound device on the dummy driver, the
/// sound library synthesised).
double startToFirstFrame() {
  platform::sdl::SdlOptions o;
  o.hiddenWindow = true;
  o.dataDir = tempDir("zestrel-session-bench-start");
  o.launchLinks = false;
  o.seed = 5;
  o.seedGiven = true;
  auto t0 = Clock::now();
  SdlPlatform sp(o);
  game::SlotGame game(sp.platform());
  while (sp.stats().frames == 0) sp.runFor(1);
  double ms = msSince(t0);
  sp.input().exitRequested();
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  const int longSpins = argc > 1 ? std::max(200, std::atoi(argv[1])) : 10000;

  double startMs[3];
  for (double& ms : startMs) ms = startToFirstFrame();
  std::sort(std::begin(startMs), std::end(startMs));

  platform::sdl::SdlOptions o;
  o.virtualClock = true;
  o.hiddenWindow = true;
  o.dataDir = tempDir("zestrel-session-bench");
  o.launchLinks = false;
  o.seed = 11;
  o.seedGiven = true;
  o.epochMs = 1767268800000;
  o.artStandIns = true;  // as in the real-time loop
  SessionHost host(o);
  host.startGame();
  // The opening's frames (the first one makes its art) are start-up, measured apart.
  const platform::sdl::FrameTimes opening = host.times;
  const auto openingWorst = host.worst;
  host.times = {};
  host.worst.clear();
  Session s(host);
  s.run("swipe up");  // the full bet: maximum bet and lines

  // The session: the scripted features among seeded spins.
  s.spin(outcomeDraws(kEveryLine));
  s.settle(2000 * 32);  // every line's entry in the win display once
  s.spin(outcomeDraws(kLosing, 2));
  s.spin(outcomeDraws(kFreeSpins));
  for (auto kind : {rules::BonusKind::ChooseTillCollect, rules::BonusKind::WheelSpin,
                    rules::BonusKind::LetItRide, rules::BonusKind::GameBoard}) {
    if (!s.bonus(kind))
      std::fprintf(stderr, "bonus game %d never opened\n", static_cast<int>(kind));
  }
  s.spin("draws 0");  // a random bonus
  s.settle();
  s.presses({"paysBtn", "paytable.nextBtn", "paytable.nextBtn", "paytable.nextBtn",
             "paytable.nextBtn", "paytable.closeBtn"});
  s.presses({"menuBtn", "menu.btn01", "achievements.nextBtn", "achievements.nextBtn",
             "achievements.nextBtn", "achievements.closeBtn"});
  s.presses({"menuBtn", "menu.btn02", "options.closeBtn"});
  s.presses({"menuBtn", "menu.btn03", "help.nextBtn", "help.nextBtn", "help.nextBtn",
             "help.nextBtn", "help.closeBtn"});
  s.presses(
      {"menuBtn", "menu.btn04", "statistics.nextBtn", "statistics.nextBtn", "statistics.closeBtn"});
  s.presses({"menuBtn", "menu.btn05", "shop.nextBtn", "shop.nextBtn", "shop.nextBtn",
             "shop.nextBtn", "shop.nextBtn", "shop.nextBtn", "shop.closeBtn"});
  s.presses({"menuBtn", "menu.btn06", "moreApps.closeBtn"});
  s.presses({"menuBtn", "menu.btn08", "history.closeBtn"});
  double rss100 = 0;
  while (s.spins < 200) {
    s.spin();
    if (s.spins == 100) rss100 = residentMiB();
  }

  const auto st = host.sdl().stats();
  std::printf(
      "sdl session (%d spins at the full bet, %llu frames, software renderer, 960x540): worst "
      "%.2f ms, p99 %.2f ms, %llu frames over 8 ms (target: none)\n",
      s.spins, static_cast<unsigned long long>(host.times.count()), host.times.worst(),
      host.times.quantile(0.99), static_cast<unsigned long long>(host.times.slow()));
  printWorst(host);
  std::printf(
      "  the opening before it (start-up): %llu frames, slowest %.2f ms (%s), next %.2f ms\n",
      static_cast<unsigned long long>(opening.count()),
      openingWorst.empty() ? 0.0 : openingWorst.front().ms,
      openingWorst.empty() ? "" : openingWorst.front().what.c_str(),
      openingWorst.size() > 1 ? openingWorst[1].ms : 0.0);
  std::printf("  %llu rasters ahead, %llu by frames that needed them, %llu text runs\n",
              static_cast<unsigned long long>(st.artAhead),
              static_cast<unsigned long long>(st.artRasters),
              static_cast<unsigned long long>(st.textRenders));

  // Long play: fewer frames, the same caches.
  host.stepMs = 1000;
  host.timing = false;
  host.realTime = false;
  while (s.spins < longSpins) {
    s.spin();
    if (std::getenv("ZESTREL_BENCH_TRACE") != nullptr && s.spins % 250 == 0) {
      const auto t = host.sdl().stats();
      std::fprintf(stderr, "%d spins: %.1f MiB resident, art %.1f MiB, text %.1f MiB\n", s.spins,
                   residentMiB(), static_cast<double>(t.artBytes) / (1 << 20),
                   static_cast<double>(t.textBytes) / (1 << 20));
    }
  }
  double rssLong = residentMiB();
  const auto end = host.sdl().stats();
  std::printf("  resident memory after %d spins: %.1f MiB, after %d spins: %.1f MiB (%+.1f%%)\n",
              100, rss100, s.spins, rssLong, (rssLong / rss100 - 1) * 100);
  std::printf("  art cache %.1f MiB of its %.1f MiB bound; text cache %.1f MiB\n",
              static_cast<double>(end.artBytes) / (1 << 20),
              static_cast<double>(end.artBudget) / (1 << 20),
              static_cast<double>(end.textBytes) / (1 << 20));
  std::printf("sdl start to first frame: %.1f ms (median of 3; target < 100 ms)\n", startMs[1]);
  host.platform().input.exitRequested();
  for (const char* name : {"zestrel-session-bench", "zestrel-session-bench-start"}) tempDir(name);
  return 0;
}
