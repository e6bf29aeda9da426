#include "platform/sdl/sdl_platform.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "platform/sdl/app_paths.hpp"
#include "platform/sdl/art_cache.hpp"
#include "platform/sdl/audio_device.hpp"
#include "platform/sdl/event_router.hpp"
#include "platform/sdl/event_wait.hpp"
#include "platform/sdl/frame_recorder.hpp"
#include "platform/sdl/game_clock.hpp"
#include "platform/sdl/links.hpp"
#include "platform/sdl/sensors.hpp"
#include "platform/sdl/text_cache.hpp"
#include "platform/sdl/tree_renderer.hpp"
#include "platform/sdl/video.hpp"

namespace zestrel::platform::sdl {

namespace {

/// SDL's subsystems for one platform: video and events always, audio when sound may be heard,
/// SDL2_ttf. Taken down in reverse order; other users of SDL in the process keep theirs.
class SdlSubsystems {
 public:
  SdlSubsystems(bool audio, bool needsDisplay) {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, "Zestrel");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
    }
    if (needsDisplay && !onPurpose()) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      throw NoDisplay(
          "no display to open the window on: run on a display (DISPLAY or WAYLAND_DISPLAY), "
          "script the game with --headless --script FILE, or set SDL_VIDEODRIVER=offscreen to "
          "draw off screen on purpose");
    }
    if (audio) audio_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (audio && !audio_) std::fprintf(stderr, "zestrel: no audio (%s)\n", SDL_GetError());
    ttf_ = TTF_Init() == 0;
  }
  ~SdlSubsystems() {
    if (ttf_) TTF_Quit();
    if (audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  SdlSubsystems(const SdlSubsystems&) = delete;
  SdlSubsystems& operator=(const SdlSubsystems&) = delete;
  bool audio() const { return audio_; }

 private:
  /// Whether the video driver SDL took shows a window, or was asked for by name.
  static bool onPurpose() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return true;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked != nullptr && std::strstr(asked, driver) != nullptr;
  }

  bool audio_ = false;
  bool ttf_ = false;
};

class ExitControl : public AppControl {
 public:
  explicit ExitControl(std::function<void()> fn) : fn_(std::move(fn)) {}
  void exit() override { fn_(); }

 private:
  std::function<void()> fn_;
};

/// Frame interval while elements move by the clock alone (60 frames a second).
constexpr std::int64_t kMotionFrameMs = 16;

std::int64_t wallClockMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

struct SdlPlatform::Impl {
  explicit Impl(const SdlOptions& o);
  ~Impl();

  void requestExit();
  void advanceClock();
  void dispatch(const SDL_Event& ev);
  void handle(const SDL_Event& ev);
  void drawFrame();
  void planAhead();
  /// Lays out texts that may show, for about ms, when nothing is due before that is over.
  void textAheadSlice(double ms);
  void present();
  void drawIfNeeded();
  /// deadlineTicks 0: until exit.
  void loop(std::uint64_t deadlineTicks);
  static int SDLCALL filter(void* userdata, SDL_Event* ev);

  SdlOptions opts;
  SdlSubsystems sdl;
  Scheduler scheduler;
  Stage stage{scheduler};
  TweenEngine tweens{scheduler};
  Input input{stage};
  std::unique_ptr<Random> random;
  FileStorage storage;
  SdlLinks links;
  ExitControl app;
  MakerData maker;
  HouseAds ads;
  std::unique_ptr<AudioDevice> audio;  ///< Where the sound is heard, if anywhere.
  RecordingSound sound{scheduler};
  MemorySettings settings;  ///< Until the program hands the platform its settings file.
  std::unique_ptr<Platform> platform;
  Video video;
  InputRouter inputRouter{stage, input, &ads};
  Sensors sensors{inputRouter};
  ArtCache art;
  TextCache text;
  TreeRenderer renderer{video.renderer(), art, text};
  EventRouter router;
  EventWait waiter;
  /// Starts when the loop first reads it: everything the game does while it sets itself up (and
  /// the sound synthesis before that) happens at game time 0, and no start-up time is skipped or
  /// rushed through afterwards.
  std::optional<GameClock> clock;

  bool exitAsked = false;
  bool exitListenersRan = false;
  bool dirty = true;  ///< The tree may have changed since the last frame (the first is due).
  std::uint64_t lastEventsRun = ~std::uint64_t{0};
  std::uint64_t frames = 0;
  std::size_t lastCopies = 0;
  std::vector<ArtCache::Request> wanted;  ///< Reused by every frame.

  // Rasterising ahead and the frame log.
  static constexpr TimeMs kAheadEveryMs = 500;  ///< Game time between looks at what may show.
  static constexpr double kAdoptSliceMs = 2;    ///< Texture making per wake-up of the loop.
  static constexpr double kTextSliceMs = 2;     ///< Text laid out ahead per idle moment.
  FrameRecorder recorder;
  Uint32 aheadEvent = 0;
  bool aheadDue = true;
  TimeMs lastAhead = 0;
  std::vector<ArtCache::Request> aheadList;
  std::vector<TextCache::Request> textAheadList;
  std::size_t textCursor = 0;
  std::vector<std::string> frameArt, frameText;
  Uint64 frameStart = 0;
  std::uint64_t frameLoaded = 0;
  double lastFrameMs = 0;
  bool frameOpen = false;
};

SdlPlatform::Impl::Impl(const SdlOptions& o)
    : opts(o),
      sdl(!o.virtualClock && !o.mute, o.needsDisplay && !o.hiddenWindow),
      random(o.seedGiven ? std::make_unique<Random>(o.seed) : std::make_unique<Random>()),
      storage(dataFolder(o.dataDir)),
      links(o.launchLinks),
      app([this] { requestExit(); }),
      maker(loadMakerData(makerFile(o.assetDir))),
      ads(scheduler, links, maker.apps, o.bannerAdUnit, o.interstitialAdUnit, !o.virtualClock),
      video(Video::Config{o.width, o.height, !o.windowed, o.hiddenWindow}),
      art(video.renderer(), artRoots(o.assetDir), SDL_GetWindowPixelFormat(video.window())),
      text(video.renderer(), findFonts(o.assetDir)),
      router(video, inputRouter),
      recorder(!o.frameLog.empty()                          ? o.frameLog
               : SDL_getenv("ZESTREL_FRAME_LOG") != nullptr ? SDL_getenv("ZESTREL_FRAME_LOG")
                                                            : "") {
  inputRouter.setFullScreenToggle([this] { video.toggleFullscreen(); });
  scheduler.setEpoch(o.epochMs >= 0 ? o.epochMs : wallClockMs());
  art.setPixelScale(video.viewport().scale);
  text.setPixelScale(video.viewport().scale);
  renderer.setStandIns(o.artStandIns.value_or(!o.virtualClock));
  art.setMissLog(&frameArt);
  text.setRenderLog(&frameText);
  // The loader wakes the loop when it has finished art, which then becomes textures between
  // frames.
  aheadEvent = SDL_RegisterEvents(1);
  if (aheadEvent == static_cast<Uint32>(-1)) aheadEvent = 0;
  if (aheadEvent != 0) {
    const Uint32 type = aheadEvent;
    art.onAheadReady([type] {
      SDL_Event ev{};
      ev.type = type;
      SDL_PushEvent(&ev);
    });
  }
  // The loader starts on the art of the folders at once: while the sound library is synthesised
  // and the game builds its screens, the art of the first frame is made.
  art.listFolderArt(video.viewport().scale, aheadList);
  art.ahead(aheadList);
  if (sdl.audio()) {
    std::string error;
    audio = AudioDevice::open(error);
    if (!audio)
      std::fprintf(stderr, "zestrel: no audio device (%s): playing silent\n", error.c_str());
  }
  sound.setSink(audio.get());
  // On the clock of the real world nobody reads the record of what played.
  sound.setRecording(o.virtualClock);
  platform = std::make_unique<Platform>(Platform{scheduler, stage, tweens, input, sound, storage,
                                                 ads, links, app, *random, o.bannerAdUnit,
                                                 o.interstitialAdUnit, maker});
  platform->settings = &settings;
  if (!text.hasFont()) std::fprintf(stderr, "zestrel: no DejaVu Sans font found: no text\n");
  SDL_SetEventFilter(&Impl::filter, this);
}

SdlPlatform::Impl::~Impl() {
  sound.setSink(nullptr);
  SDL_SetEventFilter(nullptr, nullptr);
  art.onAheadReady({});
}

int SDLCALL SdlPlatform::Impl::filter(void* userdata, SDL_Event* ev) {
  // A phone may give the app no more time once it is in the background: the game saves in its
  // deactivate listeners right here, before the event would reach the queue.
  auto* self = static_cast<Impl*>(userdata);
  switch (ev->type) {
    case SDL_APP_WILLENTERBACKGROUND:
      self->input.focusLost();
      return 0;
    case SDL_APP_TERMINATING:
      self->requestExit();
      return 0;
    default:
      return 1;
  }
}

void SdlPlatform::Impl::requestExit() {
  exitAsked = true;
  if (exitListenersRan) return;
  exitListenersRan = true;
  input.exitRequested();
}

void SdlPlatform::Impl::advanceClock() {
  if (opts.virtualClock) return;
  if (!clock) clock.emplace(SDL_GetTicks64());
  GameClock::Reading r = clock->read(SDL_GetTicks64(), scheduler.nextDue());
  if (r.skipped > 0) scheduler.setEpoch(scheduler.epoch() + r.skipped);
  if (r.now > scheduler.now()) {
    scheduler.runUntil(r.now);
  } else {
    scheduler.runDue();
  }
}

void SdlPlatform::Impl::dispatch(const SDL_Event& ev) {
  // Everything due before this event happens first: the game sees input in time order.
  advanceClock();
  handle(ev);
}

void SdlPlatform::Impl::handle(const SDL_Event& ev) {
  if (audio && (ev.type == SDL_AUDIODEVICEADDED || ev.type == SDL_AUDIODEVICEREMOVED)) {
    // What still plays is heard again from where the clock has it.
    if (audio->handleEvent(ev) == AudioDevice::Change::Back) sound.resync();
    return;
  }
  if (aheadEvent != 0 && ev.type == aheadEvent) {
    // Between frames: a slice of texture making, and another wake-up when there is more.
    if (art.adopt(kAdoptSliceMs) > 0) {
      SDL_Event again{};
      again.type = aheadEvent;
      SDL_PushEvent(&again);
    }
    return;
  }
  switch (ev.type) {
    case SDL_QUIT:
      requestExit();
      return;
    case SDL_WINDOWEVENT:
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          if (video.updateViewport()) {
            art.clear();
            text.clear();
            art.setPixelScale(video.viewport().scale);
            text.setPixelScale(video.viewport().scale);
            aheadDue = true;
          }
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          input.focusLost();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          input.focusGained();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          requestExit();
          return;
        default:
          break;
      }
      dirty = true;
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      input.focusGained();
      dirty = true;
      return;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      art.clear();
      text.clear();
      aheadDue = true;
      dirty = true;
      return;
    default:
      break;
  }
  if (sensors.handle(ev)) return;
  if (router.handle(ev) == EventRouter::Result::Changed) dirty = true;
}

void SdlPlatform::Impl::drawFrame() {
  frameStart = SDL_GetPerformanceCounter();
  frameOpen = true;
  frameArt.clear();
  frameText.clear();
  frameLoaded = art.loadedCount();
  stage.prepare();
  ads.stage().prepare();
  SDL_Renderer* r = video.renderer();
  SDL_RenderSetClipRect(r, nullptr);
  const Viewport& vp = video.viewport();
  wanted.clear();
  renderer.collect(stage.root(), vp, wanted);
  renderer.collect(ads.stage().root(), vp, wanted);
  art.prefetch(wanted);
  const bool bars = vp.w != video.outputWidth() || vp.h != video.outputHeight();
  if (bars || !renderer.coversCanvas(stage.root(), vp)) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
  }
  lastCopies = renderer.draw(stage.root(), video.viewport());
  lastCopies += renderer.draw(ads.stage().root(), video.viewport());
  ++frames;
  dirty = false;
  lastEventsRun = scheduler.eventsRun();
  planAhead();
}

void SdlPlatform::Impl::planAhead() {
  // Now and then, and at once after the first frame and a change of pixel scale: everything on
  // the trees that may show, then the art of the folders that no tree holds yet.
  if (!aheadDue && scheduler.now() - lastAhead < kAheadEveryMs) return;
  aheadDue = false;
  lastAhead = scheduler.now();
  const Viewport& vp = video.viewport();
  aheadList.clear();
  textAheadList.clear();
  textCursor = 0;
  renderer.collectAhead(stage.root(), vp, aheadList, &textAheadList);
  renderer.collectAhead(ads.stage().root(), vp, aheadList, &textAheadList);
  art.listFolderArt(vp.scale, aheadList);
  art.ahead(aheadList);
}

void SdlPlatform::Impl::textAheadSlice(double ms) {
  if (textCursor >= textAheadList.size()) return;
  if (!opts.virtualClock) {
    const TimeMs next = scheduler.nextDue();
    if (next >= 0 && clock && clock->msUntil(SDL_GetTicks64(), next) < ms + 2) return;
  }
  // TTF is not for other threads: texts are laid out here, between frames. Cached ones are only
  // marked as used.
  const Uint64 start = SDL_GetPerformanceCounter();
  const double perMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
  text.setRenderLog(nullptr);
  while (textCursor < textAheadList.size()) {
    text.layout(textAheadList[textCursor++]);
    if (static_cast<double>(SDL_GetPerformanceCounter() - start) / perMs >= ms) break;
  }
  text.setRenderLog(&frameText);
}

void SdlPlatform::Impl::present() {
  SDL_RenderPresent(video.renderer());
  if (!frameOpen) return;
  frameOpen = false;
  lastFrameMs = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) * 1000.0 /
                static_cast<double>(SDL_GetPerformanceFrequency());
  recorder.record({frames, scheduler.now(), lastFrameMs, &frameArt, &frameText,
                   art.loadedCount() - frameLoaded});
}

void SdlPlatform::Impl::drawIfNeeded() {
  if (!dirty && scheduler.eventsRun() == lastEventsRun && !stage.animating()) return;
  drawFrame();
  present();
}

void SdlPlatform::Impl::loop(std::uint64_t deadline) {
  while (!exitAsked) {
    advanceClock();
    if (exitAsked) break;
    drawIfNeeded();
    textAheadSlice(kTextSliceMs);

    std::uint64_t ticks = SDL_GetTicks64();
    if (deadline != 0 && ticks >= deadline) break;
    // Sleep until the next input or the next due event; with neither, until input.
    TimeMs next = opts.virtualClock ? -1 : scheduler.nextDue();
    std::int64_t timeout = next < 0 || !clock ? -1 : clock->msUntil(ticks, next);
    // Motion worked out from the clock (turning reels, a rolling die) has no events of its own:
    // its frames come at the display's pace.
    if (stage.animating() && !opts.virtualClock)
      timeout = timeout < 0 ? kMotionFrameMs : std::min<std::int64_t>(timeout, kMotionFrameMs);
    if (deadline != 0) {
      std::int64_t left = static_cast<std::int64_t>(deadline - ticks);
      timeout = timeout < 0 ? left : std::min(timeout, left);
    }
    SDL_Event ev;
    if (!waiter.wait(ev, timeout)) continue;
    dispatch(ev);
    while (!exitAsked && SDL_PollEvent(&ev)) dispatch(ev);
  }
}

// --- SdlPlatform ---

SdlPlatform::SdlPlatform(const SdlOptions& opts) : impl_(std::make_unique<Impl>(opts)) {}
SdlPlatform::~SdlPlatform() = default;

Platform& SdlPlatform::platform() {
  return *impl_->platform;
}
Scheduler& SdlPlatform::scheduler() {
  return impl_->scheduler;
}
Stage& SdlPlatform::stage() {
  return impl_->stage;
}
Input& SdlPlatform::input() {
  return impl_->input;
}

int SdlPlatform::run() {
  impl_->loop(0);
  return 0;
}

void SdlPlatform::runFor(TimeMs ms) {
  if (impl_->opts.virtualClock || ms <= 0) {
    pump();
    return;
  }
  impl_->loop(SDL_GetTicks64() + static_cast<std::uint64_t>(ms));
}

void SdlPlatform::pump() {
  SDL_Event ev;
  while (!impl_->exitAsked && SDL_PollEvent(&ev)) impl_->dispatch(ev);
  if (!impl_->opts.virtualClock) {
    impl_->advanceClock();
    impl_->drawIfNeeded();
  }
  impl_->textAheadSlice(Impl::kTextSliceMs);
}

void SdlPlatform::render() {
  impl_->drawFrame();
  impl_->present();
}

bool SdlPlatform::waitForArt(double ms) {
  return impl_->art.waitAhead(ms);
}

std::vector<std::string> SdlPlatform::lastFrameWork() const {
  std::vector<std::string> work = impl_->frameArt;
  for (const std::string& t : impl_->frameText) work.push_back("text " + t);
  return work;
}

bool SdlPlatform::screenshot(const std::string& path) {
  impl_->drawFrame();
  const Viewport& vp = impl_->video.viewport();
  SDL_Rect canvas{vp.x, vp.y, vp.w, vp.h};
  bool ok = impl_->video.savePng(&canvas, path);
  impl_->present();
  return ok;
}

bool SdlPlatform::screenshotWindow(const std::string& path) {
  impl_->drawFrame();
  bool ok = impl_->video.savePng(nullptr, path);
  impl_->present();
  return ok;
}

bool SdlPlatform::exitRequested() const {
  return impl_->exitAsked;
}

void SdlPlatform::clearExitRequest() {
  impl_->exitAsked = false;
  impl_->exitListenersRan = false;
}

RecordingSound& SdlPlatform::sound() {
  return impl_->sound;
}
InputRouter& SdlPlatform::router() {
  return impl_->inputRouter;
}
HouseAds& SdlPlatform::houseAds() {
  return impl_->ads;
}
const std::vector<std::string>& SdlPlatform::openedLinks() const {
  return impl_->links.opened();
}

SdlStats SdlPlatform::stats() const {
  SdlStats s;
  s.frames = impl_->frames;
  s.artRasters = impl_->art.missCount();
  s.artAhead = impl_->art.rasterCount() - impl_->art.missCount();
  s.textRenders = impl_->text.renderCount();
  s.lastCopies = impl_->lastCopies;
  s.soundSynthMs = impl_->audio ? impl_->audio->synthMs() : 0;
  s.audioDevice = impl_->audio && impl_->audio->isOpen();
  s.softwareRenderer = impl_->video.software();
  s.pixelScale = impl_->video.viewport().scale;
  s.artLoaded = impl_->art.loadedCount();
  s.artBytes = impl_->art.bytes();
  s.artBudget = impl_->art.budget();
  s.artPending = impl_->art.aheadPending();
  s.textBytes = impl_->text.bytes();
  s.lastFrameMs = impl_->lastFrameMs;
  return s;
}

}  // namespace zestrel::platform::sdl
