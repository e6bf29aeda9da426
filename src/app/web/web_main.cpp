// The page's program: the game on the web backend, played in real time, and the script runner on
// the same backend for the page's window.zestrel.runScript (web/page.js calls the exported
// functions below).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>

#include "app/lib/config.hpp"
#include "app/lib/host.hpp"
#include "app/lib/script_runner.hpp"
#include "engine/autoplay.hpp"
#include "engine/reel_control.hpp"
#include "platform/web/browser.hpp"
#include "platform/web/web_platform.hpp"
#include "progress/saved_game.hpp"
#include "rules/evaluation.hpp"

namespace {

using namespace zestrel;

/// The settings file of the page: the desktop's zestrel.cfg text, kept in the browser's local
/// storage under "<prefix>zestrel.cfg" and written again at every change. A browser that refuses
/// keeps them for the session.
class PageSettings final : public platform::Settings {
 public:
  explicit PageSettings(std::string key)
      : key_(std::move(key)), text_(platform::web::browser::storageGet(key_).value_or("")) {}
  std::optional<std::string> get(const std::string& key) const override {
    return app::configValue(text_, key);
  }
  void set(const std::string& key, const std::string& value) override {
    text_ = app::withConfigValue(text_, key, value);
    platform::web::browser::storageSet(key_, text_);
  }

 private:
  std::string key_;
  std::string text_;
};

/// The game on the web backend. On the virtual clock it is what `zestrel --headless --script` is
/// on the desktop, for scripts run in the page: with a store and settings in memory that start
/// empty, or with the page's own (the browser's storage); in real time it is the game the player
/// plays, on the page's store, which scripts may read (show, tree, store) without moving it.
class PageHost : public app::Host {
 public:
  explicit PageHost(const platform::web::WebOptions& o) : wp_(o), virtual_(o.virtualClock) {
    if (!o.memoryStore) {
      settings_ = std::make_unique<PageSettings>(o.storagePrefix + "zestrel.cfg");
      wp_.platform().settings = settings_.get();
    }
  }
  ~PageHost() override { game_.reset(); }  // the game goes before its platform
  platform::Platform& platform() override { return wp_.platform(); }
  void advance(platform::TimeMs ms) override {
    if (virtual_) wp_.scheduler().advance(ms);  // in real time the page's clock moves it
  }
  bool screenshot(const std::string&, std::string& error) override {
    error = "screenshots of the page are the browser's (its screenshot of the canvas)";
    return false;
  }
  std::vector<platform::SoundRecord> takeSounds() override { return wp_.sound().takeLog(); }
  platform::InputRouter& router() override { return wp_.router(); }
  platform::web::WebPlatform& web() { return wp_; }
  bool hasGame() const { return game_ != nullptr; }
  /// Whether the screen should stay on: the reels turn or autoplay runs.
  bool busy() {
    return game_ != nullptr && game_->started() && !wp_.exitRequested() &&
           (game_->reels().reelsTurning() || game_->autoplay().running());
  }

 private:
  platform::web::WebPlatform wp_;
  bool virtual_;
  std::unique_ptr<PageSettings> settings_;
};

/// What the page shows: the game played in real time, or the last script's game, stopped where
/// its script ended.
struct Page {
  std::unique_ptr<PageHost> live;
  std::unique_ptr<PageHost> scripted;
  std::uint64_t seed = 0;
  bool seedGiven = false;
  std::string output;
  // Benchmark sprites (zestrel_bench_sprites).
  std::vector<platform::ElementPtr> sprites;
  bool benchForce = false;
  bool awake = false;  ///< The page holds the screen on.

  platform::web::WebPlatform* shown() {
    if (live) return &live->web();
    return scripted ? &scripted->web() : nullptr;
  }
};

Page page;

bool parseSeed(const char* text, std::uint64_t& seed) {
  if (text == nullptr || *text == '\0') return false;
  const char* end = text + std::char_traits<char>::length(text);
  auto r = std::from_chars(text, end, seed);
  return r.ec == std::errc{} && r.ptr == end;
}

EM_BOOL onFrame(double, void*) {
  if (auto* p = page.shown()) {
    p->frame(page.benchForce);
  }
  const bool awake = page.live && page.live->busy();
  if (awake != page.awake) {
    page.awake = awake;
    platform::web::browser::keepAwake(awake);
  }
  return EM_TRUE;
}

void moveSprites(platform::TimeMs now) {
  const double t = static_cast<double>(now) / 1000.0;
  for (std::size_t i = 0; i < page.sprites.size(); ++i) {
    platform::Element& e = *page.sprites[i];
    const double k = static_cast<double>(i);
    e.x = 480 + 400 * std::sin(t * 0.7 + k * 0.37) - e.width / 2;
    e.y = 270 + 230 * std::cos(t * 0.9 + k * 0.61) - e.height / 2;
    e.rotation = i % 10 == 0 ? std::fmod(t * 90 + k * 10, 360.0) : 0;
    e.alpha = i % 4 == 0 ? 0.5 + 0.5 * std::sin(t * 2 + k) : 1;
  }
}

}  // namespace

extern "C" {

/// Starts the game played in the page (seed: decimal digits, or empty for a seed of the
/// browser's). Does nothing while a script's game is shown or once it runs.
EMSCRIPTEN_KEEPALIVE void zestrel_start(const char* seed) {
  if (page.live || page.scripted) return;
  page.seedGiven = parseSeed(seed, page.seed);
  // The line evaluation's table of readings takes some milliseconds to make: made before the
  // first frame rather than in the first spin's.
  rules::readingTable();
  platform::web::WebOptions o;
  o.seed = page.seed;
  o.seedGiven = page.seedGiven;
  page.live = std::make_unique<PageHost>(o);
  // Game time counts from here: the opening plays as the first frames come.
  page.live->launchGame();
  page.live->web().attachEvents();
}

/// The game played in the page has ended (EXIT) and the player taps the page: it starts again,
/// from the store.
EMSCRIPTEN_KEEPALIVE void zestrel_restart() {
  if (!page.live || !page.live->web().exitRequested()) return;
  page.live.reset();
  const std::string seed = page.seedGiven ? std::to_string(page.seed) : "";
  zestrel_start(seed.c_str());
}

/// Runs a script as `zestrel --headless --seed N --script` does, on the virtual clock, and
/// returns its output: from a store and settings in memory that start empty (pageStore 0), as
/// the desktop's runner starts without a data folder, or on the page's own (pageStore 1). The
/// game played in the page ends first, as a phone ends a backgrounded app (nothing more is
/// written); the script's game stays on the canvas where its script ended.
EMSCRIPTEN_KEEPALIVE const char* zestrel_run_script(const char* text, const char* seed,
                                                    int pageStore) {
  page.sprites.clear();
  page.benchForce = false;
  page.live.reset();
  page.scripted.reset();
  if (page.awake) {
    page.awake = false;
    platform::web::browser::keepAwake(false);
  }
  platform::web::WebOptions o;
  o.virtualClock = true;
  o.memoryStore = pageStore == 0;
  o.epochMs = platform::headless::HeadlessOptions{}.epochMs;
  o.seedGiven = parseSeed(seed, o.seed);
  if (!o.seedGiven && page.seedGiven) {
    o.seed = page.seed;
    o.seedGiven = true;
  }
  page.scripted = std::make_unique<PageHost>(o);
  std::ostringstream out;
  page.scripted->startGame();
  app::ScriptRunner runner(*page.scripted, out);
  std::istringstream in(text != nullptr ? text : "");
  runner.run(in);
  page.scripted->platform().input.exitRequested();
  page.scripted->web().invalidate();
  page.output = out.str();
  return page.output.c_str();
}

/// Runs one reading command of the script runner (show, tree, store, history) on the game played
/// in the page, which goes on as it was; other commands are refused.
EMSCRIPTEN_KEEPALIVE const char* zestrel_query(const char* line) {
  std::ostringstream out;
  std::istringstream words(line != nullptr ? line : "");
  std::string cmd;
  words >> cmd;
  if (!page.live || !page.live->hasGame()) {
    out << R"({"error":"no game is played in the page"})"
        << "\n";
  } else if (cmd != "show" && cmd != "tree" && cmd != "store" && cmd != "history") {
    out << R"({"error":"only show, tree, store and history read the page's game"})"
        << "\n";
  } else {
    app::ScriptRunner runner(*page.live, out);
    runner.runLine(line);
  }
  page.output = out.str();
  return page.output.c_str();
}

/// Something the page drew with changed (the canvas size, art or a face that arrived).
EMSCRIPTEN_KEEPALIVE void zestrel_invalidate() {
  if (auto* p = page.shown()) p->invalidate();
}

/// The audio context runs (after the first gesture, or the page shown again).
EMSCRIPTEN_KEEPALIVE void zestrel_audio_started() {
  if (page.live) page.live->web().audioStarted();
}

/// The next frames of the mix (mono floats in the module's memory) for the page's audio
/// callback; 0 when the game plays no sound.
EMSCRIPTEN_KEEPALIVE const float* zestrel_audio_render(int frames) {
  if (!page.live || frames <= 0) return nullptr;
  return page.live->web().renderAudio(static_cast<std::size_t>(frames));
}

/// An idle moment: one more sound synthesised. Returns whether there was work.
EMSCRIPTEN_KEEPALIVE int zestrel_idle() {
  return page.live && page.live->web().idleWork() ? 1 : 0;
}

/// Whether the game listens for motion now (the page asks for permission at the next tap).
EMSCRIPTEN_KEEPALIVE int zestrel_wants_motion() {
  return page.live && page.live->web().wantsMotion() ? 1 : 0;
}

/// Where the 960 x 540 lies on the page's canvas (x, y, w, h in its backing pixels), as the game
/// draws it and maps the pointer.
EMSCRIPTEN_KEEPALIVE void zestrel_play_area(double* out) {
  const platform::web::Viewport vp = platform::web::playArea();
  out[0] = vp.x;
  out[1] = vp.y;
  out[2] = vp.w;
  out[3] = vp.h;
}

/// Figures for the page: frames, draws in the last frame, its time (ms), synthesis time (ms),
/// elements alive, whether an accelerometer reported, whether the game has started.
EMSCRIPTEN_KEEPALIVE void zestrel_stats(double* out) {
  platform::web::WebPlatform* p = page.shown();
  if (p == nullptr) {
    for (int i = 0; i < 7; ++i) out[i] = 0;
    return;
  }
  platform::web::WebStats s = p->stats();
  PageHost* host = page.live ? page.live.get() : page.scripted.get();
  out[0] = static_cast<double>(s.frames);
  out[1] = static_cast<double>(s.lastDraws);
  out[2] = s.lastFrameMs;
  out[3] = s.soundSynthMs;
  out[4] = static_cast<double>(p->stage().elementCount());
  out[5] = s.accelerometer ? 1 : 0;
  out[6] = host->hasGame() && host->game().started() ? 1 : 0;
}

/// Benchmarks: n sprites of the game's art over the live game, moving at every frame (one in ten
/// turning, one in four fading), and a frame drawn at every animation frame.
EMSCRIPTEN_KEEPALIVE void zestrel_bench_sprites(int n) {
  if (!page.live) return;
  platform::Stage& stage = page.live->web().stage();
  for (auto& s : page.sprites) s->removeFromParent();
  page.sprites.clear();
  static const char* looks[] = {"symbol", "particle", "btn_spin", "game_token", "chili"};
  for (int i = 0; i < n; ++i) {
    const double size = 40 + (i * 37) % 80;
    auto e = stage.make("benchSprite", 0, 0, size, size, looks[i % 5]);
    e->setTotalFrames(12);
    e->gotoAndStop(1 + i % 12);
    e->ignoresPresses = true;
    stage.addOnTop(e);
    page.sprites.push_back(e);
  }
  stage.addPrepareHook("benchSprites", moveSprites);
  page.benchForce = n > 0;
}

}  // extern "C"

int main() {
  emscripten_request_animation_frame_loop(onFrame, nullptr);
  return 0;
}
