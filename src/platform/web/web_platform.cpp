#include "platform/web/web_platform.hpp"

#include <emscripten/html5.h>

#include <cstring>
#include <optional>

#include "platform/keys.hpp"
#include "platform/web/browser.hpp"
#include "platform/web/canvas_renderer.hpp"
#include "platform/web/local_storage.hpp"
#include "platform/web/web_clock.hpp"
#include "platform/web/web_links.hpp"
#include "platform/web/web_sound.hpp"

namespace zestrel::platform::web {

namespace {

// The browser reports acceleration in m/s²; dividing by this gives multiples of g, so a device at
// rest reads about 1 in total.
constexpr double kStandardGravity = 9.80665;

class WebHaptics : public Haptics {
 public:
  void vibrate(int ms) override { browser::vibrate(ms); }
};

class ExitControl : public AppControl {
 public:
  explicit ExitControl(WebPlatform& p) : p_(p) {}
  void exit() override { p_.requestExit(); }

 private:
  WebPlatform& p_;
};

/// The game's key name of a browser key (KeyboardEvent.key), or nullptr.
const char* keyName(const char* key) {
  // Newer and older browser spellings, such as "Escape" and "Esc", lead to one name. The table is
  // searched before the one-character case, so a space becomes "Space" here.
  static const std::pair<const char*, const char*> named[] = {
      {" ", "Space"},        {"Spacebar", "Space"},   {"ArrowUp", "Up"},
      {"ArrowLeft", "Left"}, {"ArrowRight", "Right"}, {"Escape", "Esc"},
      {"Esc", "Esc"},        {"Enter", "Enter"},      {"F11", "F11"}};
  for (const auto& [k, name] : named)
    if (std::strcmp(key, k) == 0) return name;
  // Exactly one byte, so an ASCII character: a letter outside ASCII takes several bytes in UTF-8
  // and, like "Shift", ends at nullptr. Testing key[0] first keeps an empty string from being read
  // past its end.
  if (key[0] != '\0' && key[1] == '\0') {
    const KeyBinding* b = bindingFor(std::string_view(key, 1));
    return b != nullptr ? b->keyName : nullptr;
  }
  return nullptr;
}

/// A point of the page (client CSS pixels) on the 960 x 540, through the play area's fit.
void clientToCanvas(double clientX, double clientY, double& x, double& y) {
  const Viewport vp = playArea();
  double bx = 0, by = 0;
  browser::clientToBacking(clientX, clientY, bx, by);
  x = (bx - vp.x) / vp.scale;
  y = (by - vp.y) / vp.scale;
}

}  // namespace

Viewport playArea() {
  int w = 0, h = 0;
  browser::canvasPixels(w, h);
  Insets safe;
  browser::safeInsets(safe.top, safe.right, safe.bottom, safe.left);
  return Viewport::fit(w, h, safe);
}

struct WebPlatform::Impl {
  Impl(WebPlatform& self, const WebOptions& o);
  static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user);
  static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user);
  static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* user);
  static EM_BOOL onMotion(int type, const EmscriptenDeviceMotionEvent* e, void* user);
  static EM_BOOL onVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* user);

  WebPlatform& self;
  WebOptions opts;
  Scheduler scheduler;
  Stage stage{scheduler};
  TweenEngine tweens{scheduler};
  Input input{stage};
  Random random;
  LocalStorage local;
  MemoryStorage memory;
  Storage& storage;
  WebHaptics haptics;
  /// The maker's page and other apps, from the page's package (assets/maker.json).
  MakerData maker;
  WebLinks links;
  ExitControl app;
  HouseAds ads;
  std::unique_ptr<WebMix> mix;  ///< Real time only; outlives the sound system that feeds it.
  RecordingSound sound{scheduler};
  InputRouter router{stage, input, &ads};
  std::unique_ptr<Platform> platform;
  CanvasRenderer renderer;
  /// Starts at the first frame: everything the game does while it sets itself up happens at game
  /// time 0, and no start-up time is skipped or rushed through afterwards.
  std::optional<WebClock> clock;
  bool attached = false;
  bool fingerDown = false;
  long finger = 0;
  double lastX = 0, lastY = 0;
  bool accelerometer = false;
  std::uint64_t frames = 0;
  std::size_t lastDraws = 0;
  double lastFrameMs = 0;
  std::uint64_t lastEventsRun = ~std::uint64_t{0};
  bool changed = true;  ///< The last frame changed the canvas.
  int lastW = 0, lastH = 0;
  Insets lastSafe;
  double lastRetry = 0;
  double lastAhead = -WebPlatform::kAheadEveryMs;
  std::uint64_t aheadEvents = ~std::uint64_t{0};
  int aheadW = 0, aheadH = 0;
  std::vector<double> aheadList;
};

WebPlatform::Impl::Impl(WebPlatform& self, const WebOptions& o)
    : self(self),
      opts(o),
      random(o.seedGiven ? Random(o.seed) : Random()),
      local(o.storagePrefix),
      storage(o.memoryStore ? static_cast<Storage&>(memory) : local),
      maker(loadMakerData(o.makerFile)),
      links(maker, !o.virtualClock),
      app(self),
      ads(scheduler, links, maker.apps, o.bannerAdUnit, o.interstitialAdUnit, !o.virtualClock) {
  scheduler.setEpoch(o.epochMs >= 0 ? o.epochMs : browser::wallClockMs());
  if (!o.virtualClock) {
    mix = std::make_unique<WebMix>(browser::audioRate());
    sound.setSink(mix.get());
    sound.setRecording(false);  // nobody reads the record of a game played in real time
  }
  router.setFullScreenToggle([] { browser::toggleFullScreen(); });
  local.setReporter([](const std::string& line) { browser::report(line); });
  local.setTroubleListener([] { browser::storageTrouble(); });
  platform = std::make_unique<Platform>(Platform{scheduler, stage, tweens, input, sound, storage,
                                                 ads, links, app, random, o.bannerAdUnit,
                                                 o.interstitialAdUnit, maker});
  if (!o.virtualClock) platform->haptics = &haptics;
}

// Impl receives *this while this object is still being built; its constructor only passes the
// reference on to be stored.
WebPlatform::WebPlatform(const WebOptions& opts) : impl_(std::make_unique<Impl>(*this, opts)) {}

WebPlatform::~WebPlatform() {
  // The browser's callbacks hold a raw pointer to the Impl, so they must be gone before it is
  // destroyed.
  detachEvents();
}

Platform& WebPlatform::platform() {
  return *impl_->platform;
}
Scheduler& WebPlatform::scheduler() {
  return impl_->scheduler;
}
Stage& WebPlatform::stage() {
  return impl_->stage;
}
Input& WebPlatform::input() {
  return impl_->input;
}
InputRouter& WebPlatform::router() {
  return impl_->router;
}
HouseAds& WebPlatform::houseAds() {
  return impl_->ads;
}
RecordingSound& WebPlatform::sound() {
  return impl_->sound;
}
LocalStorage* WebPlatform::localStorage() {
  return impl_->opts.memoryStore ? nullptr : &impl_->local;
}
const std::vector<std::string>& WebPlatform::openedLinks() const {
  return impl_->links.opened();
}

// Brings game time up to the page's clock and runs what is due. If the next event is due at 5000
// and the clock reads 65000, the reading is 5000 with 60000 skipped: the game resumes at 5000 and
// its epoch moves on by 60000.
void WebPlatform::advanceClock() {
  Impl& m = *impl_;
  if (m.opts.virtualClock || exitAsked_) return;
  const double mono = browser::monotonicMs();
  if (!m.clock) m.clock.emplace(mono);
  WebClock::Reading r = m.clock->read(mono, m.scheduler.nextDue());
  // The epoch moves before any event runs, so that events asking for the date already see the
  // right one.
  if (r.skipped > 0) m.scheduler.setEpoch(m.scheduler.epoch() + r.skipped);
  if (r.now > m.scheduler.now()) {
    m.scheduler.runUntil(r.now);
  } else {
    // No whole millisecond has passed, but events may have been added for the present moment.
    m.scheduler.runDue();
  }
}

bool WebPlatform::frame(bool force) {
  Impl& m = *impl_;
  advanceClock();
  const double now = browser::monotonicMs();
  if (m.local.pending() && now - m.lastRetry >= kRetryMs) {
    m.lastRetry = now;
    m.local.retry();
  }
  int w = 0, h = 0;
  browser::canvasPixels(w, h);
  Insets safe;
  browser::safeInsets(safe.top, safe.right, safe.bottom, safe.left);
  const Viewport vp = Viewport::fit(w, h, safe);  // as playArea() has it
  // What may show next, once the game has changed and the canvas stands still again (the page
  // rasterises it in idle time; while the reels turn the list would only be made for nothing).
  if (!m.opts.virtualClock && m.frames > 0 && !m.changed && now - m.lastAhead >= kAheadEveryMs &&
      (m.scheduler.eventsRun() != m.aheadEvents || w != m.aheadW || h != m.aheadH)) {
    m.lastAhead = now;
    m.aheadEvents = m.scheduler.eventsRun();
    m.aheadW = w;
    m.aheadH = h;
    m.stage.prepare();
    m.renderer.collectAhead({&m.stage.root(), &m.ads.stage().root()}, vp, m.aheadList);
    browser::aheadArt(m.aheadList.data(), m.aheadList.size());
  }
  if (w != m.lastW || h != m.lastH || !(safe == m.lastSafe)) {
    m.lastSafe = safe;
    m.lastW = w;
    m.lastH = h;
    dirty_ = true;
  }
  // Some motion is worked out from the clock as the tree is read (the reels' stream), with no
  // event to tell: while the last frame changed anything, the next one is made too, and the page
  // draws only what differs.
  if (!force && !dirty_ && !m.changed && m.scheduler.eventsRun() == m.lastEventsRun) return false;
  if (w <= 0 || h <= 0) return false;
  const double t0 = browser::monotonicMs();
  m.stage.prepare();
  m.ads.stage().prepare();
  m.renderer.begin(vp);
  m.renderer.add(m.stage.root());
  m.renderer.add(m.ads.stage().root());
  m.changed = m.renderer.finish(browser::monotonicMs() - t0);
  m.lastDraws = m.renderer.draws();
  m.lastFrameMs = browser::monotonicMs() - t0;
  ++m.frames;
  dirty_ = false;
  m.lastEventsRun = m.scheduler.eventsRun();
  return true;
}

void WebPlatform::audioStarted() {
  if (impl_->mix) impl_->sound.resync();
}

bool WebPlatform::idleWork() {
  return impl_->mix && browser::audioRunning() && impl_->mix->prepareNext();
}

const float* WebPlatform::renderAudio(std::size_t frames) {
  return impl_->mix ? impl_->mix->render(frames) : nullptr;
}

bool WebPlatform::wantsMotion() const {
  return !impl_->input.accelListenerKeys().empty();
}

// The flag is set first, so an exit listener that asks to exit again returns at once, and
// advanceClock() no longer runs events. Input is detached before the listeners run, and the page
// announces the end after them.
void WebPlatform::requestExit() {
  if (exitAsked_) return;
  exitAsked_ = true;
  detachEvents();
  impl_->input.exitRequested();
  if (!impl_->opts.virtualClock) browser::showEnded();
}

WebStats WebPlatform::stats() const {
  WebStats s;
  s.frames = impl_->frames;
  s.lastDraws = impl_->lastDraws;
  s.lastFrameMs = impl_->lastFrameMs;
  s.soundSynthMs = impl_->mix ? impl_->mix->synthMs() : 0;
  s.accelerometer = impl_->accelerometer;
  return s;
}

// --- the page's events (html5.h) ---

EM_BOOL WebPlatform::Impl::onMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  Impl& m = *static_cast<Impl*>(user);
  if (e->button != 0) return EM_FALSE;
  double x = 0, y = 0;
  clientToCanvas(e->clientX, e->clientY, x, y);
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      m.self.advanceClock();
      m.router.pointerDown(x, y);
      break;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      if (!m.router.gestureActive() || m.fingerDown) return EM_FALSE;
      m.self.advanceClock();
      m.router.pointerMove(x, y);
      break;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (!m.router.gestureActive() || m.fingerDown) return EM_FALSE;
      m.self.advanceClock();
      m.router.pointerUp(x, y);
      break;
    default:
      return EM_FALSE;
  }
  m.self.invalidate();
  return EM_TRUE;
}

EM_BOOL WebPlatform::Impl::onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  Impl& m = *static_cast<Impl*>(user);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    double x = 0, y = 0;
    clientToCanvas(static_cast<double>(t.clientX), static_cast<double>(t.clientY), x, y);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      if (m.fingerDown) continue;  // one finger at a time
      m.self.advanceClock();
      m.fingerDown = true;
      m.finger = t.identifier;
      m.lastX = x;
      m.lastY = y;
      m.router.pointerDown(x, y);
    } else if (m.fingerDown && t.identifier == m.finger) {
      m.self.advanceClock();
      // A cancelled touch ends where the finger was last seen.
      if (type != EMSCRIPTEN_EVENT_TOUCHCANCEL) {
        m.lastX = x;
        m.lastY = y;
      }
      if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        m.router.pointerMove(x, y);
      } else {
        m.fingerDown = false;
        m.router.pointerUp(m.lastX, m.lastY);
      }
    }
  }
  m.self.invalidate();
  return EM_TRUE;  // no mouse events made up from the touch, no scrolling or zoom
}

EM_BOOL WebPlatform::Impl::onKey(int, const EmscriptenKeyboardEvent* e, void* user) {
  Impl& m = *static_cast<Impl*>(user);
  // Leaves browser shortcuts such as Ctrl+R to the browser.
  if (e->ctrlKey || e->altKey || e->metaKey) return EM_FALSE;
  const char* name = keyName(e->key);
  if (name == nullptr) return EM_FALSE;
  // A held key acts once; its repeats are still claimed, so that a held space or arrow key does
  // not scroll the page.
  if (e->repeat) return EM_TRUE;
  m.self.advanceClock();
  m.router.key(name);
  m.self.invalidate();
  return EM_TRUE;
}

EM_BOOL WebPlatform::Impl::onMotion(int, const EmscriptenDeviceMotionEvent* e, void* user) {
  Impl& m = *static_cast<Impl*>(user);
  const double gx = e->accelerationIncludingGravityX, gy = e->accelerationIncludingGravityY,
               gz = e->accelerationIncludingGravityZ;
  if (gx == 0 && gy == 0 && gz == 0) return EM_FALSE;  // a desktop's empty reading
  // From its first reading on the device has an accelerometer: a die opened later waits for a
  // reading before it takes taps (one open now keeps taking them).
  m.accelerometer = true;
  m.input.setAccelerometer(true);
  m.self.advanceClock();
  m.router.shake(AccelReading{gx / kStandardGravity, gy / kStandardGravity, gz / kStandardGravity});
  return EM_FALSE;
}

EM_BOOL WebPlatform::Impl::onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  Impl& m = *static_cast<Impl*>(user);
  m.self.advanceClock();
  if (e->hidden) {
    // A phone may end a hidden page without warning: the game saves and flushes right here,
    // and a save the browser refused before is tried once more.
    m.input.focusLost();
    m.local.retry();
    browser::audioSuspend(true);
  } else {
    browser::audioSuspend(false);
    m.input.focusGained();
    m.self.invalidate();
  }
  return EM_FALSE;
}

// Does nothing if events are already attached, the clock is virtual or the game has ended.
void WebPlatform::attachEvents() {
  if (impl_->attached || impl_->opts.virtualClock || exitAsked_) return;
  impl_->attached = true;
  void* u = impl_.get();
  using I = Impl;
  // Presses count on the canvas only, but moves and releases are heard on the window, so a drag
  // that leaves the canvas still ends. Touch events keep going to the element where the touch
  // began, so the canvas is enough for them.
  emscripten_set_mousedown_callback("#canvas", u, EM_TRUE, I::onMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, u, EM_TRUE, I::onMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, u, EM_TRUE, I::onMouse);
  emscripten_set_touchstart_callback("#canvas", u, EM_TRUE, I::onTouch);
  emscripten_set_touchmove_callback("#canvas", u, EM_TRUE, I::onTouch);
  emscripten_set_touchend_callback("#canvas", u, EM_TRUE, I::onTouch);
  emscripten_set_touchcancel_callback("#canvas", u, EM_TRUE, I::onTouch);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, u, EM_TRUE, I::onKey);
  emscripten_set_devicemotion_callback(u, EM_TRUE, I::onMotion);
  emscripten_set_visibilitychange_callback(u, EM_TRUE, I::onVisibility);
}

// A null callback removes the handler. Each target must match the one in attachEvents(), so a
// listener added there needs its counterpart here, or it would outlive the Impl it points to.
void WebPlatform::detachEvents() {
  if (!impl_->attached) return;
  impl_->attached = false;
  emscripten_set_mousedown_callback("#canvas", nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchstart_callback("#canvas", nullptr, EM_TRUE, nullptr);
  emscripten_set_touchmove_callback("#canvas", nullptr, EM_TRUE, nullptr);
  emscripten_set_touchend_callback("#canvas", nullptr, EM_TRUE, nullptr);
  emscripten_set_touchcancel_callback("#canvas", nullptr, EM_TRUE, nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_devicemotion_callback(nullptr, EM_TRUE, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
}

}  // namespace zestrel::platform::web
