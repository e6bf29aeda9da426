#include "platform/sdl/sdl_platform.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "platform/sdl/app_paths.hpp"
#include "platform/sdl/art_cache.hpp"
#include "platform/sdl/event_router.hpp"
#include "platform/sdl/event_wait.hpp"
#include "platform/sdl/game_clock.hpp"
#include "platform/sdl/links.hpp"
#include "platform/sdl/mixer_sound.hpp"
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
  explicit SdlSubsystems(bool audio) {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, "Zestrel");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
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
  HouseAds ads;
  std::unique_ptr<MixerSound> mixer;
  std::unique_ptr<RecordingSound> recording;
  SoundSystem* sound = nullptr;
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
};

SdlPlatform::Impl::Impl(const SdlOptions& o)
    : opts(o),
      sdl(!o.virtualClock && !o.mute),
      random(o.seedGiven ? std::make_unique<Random>(o.seed) : std::make_unique<Random>()),
      storage(dataFolder(o.dataDir)),
      links(o.launchLinks),
      app([this] { requestExit(); }),
      ads(scheduler, links, o.bannerAdUnit, o.interstitialAdUnit, !o.virtualClock),
      video(Video::Config{o.width, o.height, !o.windowed, o.hiddenWindow}),
      art(video.renderer(), artRoots(o.assetDir), SDL_GetWindowPixelFormat(video.window())),
      text(video.renderer(), findFonts(o.assetDir)),
      router(video, inputRouter) {
  inputRouter.setFullScreenToggle([this] { video.toggleFullscreen(); });
  scheduler.setEpoch(o.epochMs >= 0 ? o.epochMs : wallClockMs());
  if (sdl.audio()) {
    std::string error;
    mixer = MixerSound::open(scheduler, error);
    if (!mixer)
      std::fprintf(stderr, "zestrel: no audio device (%s): playing silent\n", error.c_str());
  }
  if (mixer) {
    sound = mixer.get();
  } else {
    recording = std::make_unique<RecordingSound>(scheduler);
    sound = recording.get();
  }
  platform = std::make_unique<Platform>(Platform{scheduler, stage, tweens, input, *sound, storage,
                                                 ads, links, app, *random, o.bannerAdUnit,
                                                 o.interstitialAdUnit});
  if (!text.hasFont()) std::fprintf(stderr, "zestrel: no DejaVu Sans font found: no text\n");
  SDL_SetEventFilter(&Impl::filter, this);
}

SdlPlatform::Impl::~Impl() {
  SDL_SetEventFilter(nullptr, nullptr);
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
  if (mixer && mixer->handleEvent(ev)) return;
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
      dirty = true;
      return;
    default:
      break;
  }
  if (sensors.handle(ev)) return;
  if (router.handle(ev) == EventRouter::Result::Changed) dirty = true;
}

void SdlPlatform::Impl::drawFrame() {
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
}

void SdlPlatform::Impl::present() {
  SDL_RenderPresent(video.renderer());
}

void SdlPlatform::Impl::drawIfNeeded() {
  if (!dirty && scheduler.eventsRun() == lastEventsRun) return;
  drawFrame();
  present();
}

void SdlPlatform::Impl::loop(std::uint64_t deadline) {
  while (!exitAsked) {
    advanceClock();
    if (exitAsked) break;
    drawIfNeeded();
    if (recording && !opts.virtualClock && recording->log().size() > 4096) recording->takeLog();

    std::uint64_t ticks = SDL_GetTicks64();
    if (deadline != 0 && ticks >= deadline) break;
    // Sleep until the next input or the next due event; with neither, until input.
    TimeMs next = opts.virtualClock ? -1 : scheduler.nextDue();
    std::int64_t timeout = next < 0 || !clock ? -1 : clock->msUntil(ticks, next);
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
}

void SdlPlatform::render() {
  impl_->drawFrame();
  impl_->present();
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

RecordingSound* SdlPlatform::recordingSound() {
  return impl_->recording.get();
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
  s.artRasters = impl_->art.rasterCount();
  s.textRenders = impl_->text.renderCount();
  s.lastCopies = impl_->lastCopies;
  s.soundSynthMs = impl_->mixer ? impl_->mixer->synthMs() : 0;
  s.audioDevice = impl_->mixer && impl_->mixer->deviceOpen();
  s.softwareRenderer = impl_->video.software();
  s.pixelScale = impl_->video.viewport().scale;
  return s;
}

}  // namespace zestrel::platform::sdl
