/*
 * Opens the window, settles on a software or accelerated renderer, and maps between window, output
 * pixels and canvas. The constructor makes the window first, then the renderer, and ends by
 * computing the viewport. The pointer conversions read the output size and viewport stored by
 * updateViewport, so it has to run again after the output changes size and before they are used.
 * savePng reads pixels back from the same renderer.
 */
#include "platform/sdl/video.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/display.hpp"

namespace zestrel::platform::sdl {

namespace {

/// Whether an accelerated renderer is really a CPU rasteriser behind OpenGL (Mesa's llvmpipe and
/// friends on machines without a GPU): SDL's own software renderer draws our scenes several times
/// faster than those.
bool isSoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return false;
  // The prefix also matches SDL's "opengles" and "opengles2" renderers.
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  // glGetString answers only while a GL context is current, so the probe runs right after the
  // renderer is created.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  if (name == nullptr) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (std::strstr(name, soft) != nullptr) return true;
  return false;
}

}  // namespace

Video::Video(const Config& cfg) {
  const char* driver = SDL_GetCurrentVideoDriver();
  bool offscreen = driver != nullptr && std::strcmp(driver, "offscreen") == 0;
  // ZESTREL_RENDERER=software or accelerated overrides the choice. Software takes the same path
  // as a probe that finds a CPU rasteriser: a plain framebuffer surface, not a GL-backed one.
  const char* choice = SDL_getenv("ZESTREL_RENDERER");
  const bool forceSoftware = choice != nullptr && std::strcmp(choice, "software") == 0;
  const bool forceAccelerated = choice != nullptr && std::strcmp(choice, "accelerated") == 0;
  // The accelerated override does not lift the offscreen or hidden case; it only skips the probe
  // below.
  software_ = offscreen || cfg.hidden || forceSoftware;
  if (software_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");

  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (cfg.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (cfg.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Zestrel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(cfg.width, 1), std::max(cfg.height, 1), flags);
  if (window_ == nullptr) throw std::runtime_error(std::string("SDL window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(window_, 240, 135);

  if (!software_) {
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Clearing the pointer after a positive probe sends control into the same fallback as a failed
    // creation.
    if (renderer_ != nullptr && !forceAccelerated && isSoftwareGl(renderer_)) {
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
  }
  if (renderer_ == nullptr) {
    // Set here too, so that software() tells which renderer is in use and not which was asked for.
    software_ = true;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_ == nullptr) {
    // The message is copied before the window goes, since later SDL calls may replace it. The
    // window is destroyed by hand because a constructor that throws never runs its destructor.
    std::string err = SDL_GetError();
    SDL_DestroyWindow(window_);
    throw std::runtime_error("SDL renderer: " + err);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  updateViewport();
}

Video::~Video() {
  // The renderer draws into the window, so it goes first.
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

bool Video::updateViewport() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
    SDL_GetWindowSize(window_, &w, &h);
  }
  outW_ = std::max(w, 1);
  outH_ = std::max(h, 1);
  double scale = std::min(outW_ / Stage::kWidth, outH_ / Stage::kHeight);
  Viewport vp;
  vp.scale = scale;
  vp.w = std::clamp(static_cast<int>(std::lround(Stage::kWidth * scale)), 1, outW_);
  vp.h = std::clamp(static_cast<int>(std::lround(Stage::kHeight * scale)), 1, outH_);
  // An odd remainder leaves the wider bar on the right or bottom: output 1001 and canvas 960 give
  // 20 pixels left and 21 right.
  vp.x = (outW_ - vp.w) / 2;
  vp.y = (outH_ - vp.h) / 2;
  vp.outW = outW_;
  vp.outH = outH_;
  // Only the scale counts: a window widened while its height sets the scale moves the canvas rect,
  // which is stored, yet returns false.
  bool changed = std::abs(vp.scale - viewport_.scale) > 1e-9;
  viewport_ = vp;
  return changed;
}

void Video::windowToCanvas(double wx, double wy, double& cx, double& cy) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  // On a high-DPI display the output has more pixels than the window has units: 480 in a 960-unit
  // window with 1920 pixels is pixel 960.
  double px = ww > 0 ? wx * outW_ / ww : wx;
  double py = wh > 0 ? wy * outH_ / wh : wy;
  // Nothing is clamped, so a point on a bar falls outside the canvas: pixel 10 with the rect at 20
  // and scale 2 gives -5.
  cx = (px - viewport_.x) / viewport_.scale;
  cy = (py - viewport_.y) / viewport_.scale;
}

void Video::normalizedToCanvas(double nx, double ny, double& cx, double& cy) const {
  cx = (nx * outW_ - viewport_.x) / viewport_.scale;
  cy = (ny * outH_ - viewport_.y) / viewport_.scale;
}

void Video::toggleFullscreen() {
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Video::savePng(const SDL_Rect* rect, const std::string& path) const {
  SDL_Rect r = rect != nullptr ? *rect : SDL_Rect{0, 0, outW_, outH_};
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (shot == nullptr) return false;
  bool ok =
      SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
  if (ok) {
    // The canvas is opaque; read-back alpha from a window surface is not meaningful.
    SDL_SetSurfaceBlendMode(shot, SDL_BLENDMODE_NONE);
    for (int y = 0; y < shot->h; ++y) {
      // pitch counts bytes and may exceed the row's pixels, so the step is made on a byte pointer.
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + y * shot->pitch);
      for (int x = 0; x < shot->w; ++x) row[x] |= 0xFF000000u;
    }
    ok = IMG_SavePNG(shot, path.c_str()) == 0;
  }
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace zestrel::platform::sdl
