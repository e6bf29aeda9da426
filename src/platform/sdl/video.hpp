#pragma once
// The window and its renderer, and the letterbox: the logical canvas (Stage::kWidth x kHeight) is
// scaled uniformly to the largest rect that fits the window's pixel output and centred in it; the
// bars around it show only what bleeding elements draw there (the scenes run on), else black. Our
// own viewport math rather than SDL_RenderSetLogicalSize: art and text are rasterised at the real
// pixel scale and drawn 1:1, and pointer coordinates are mapped back to the canvas in one place.
//
// Renderer choice: the software renderer on the offscreen video driver or for a hidden window
// (with SDL_HINT_FRAMEBUFFER_ACCELERATION "0": the framebuffer is a plain surface rather than a
// hidden GL texture, which makes renderer creation and frames many times faster, and the pixels
// are the same on every machine); otherwise an accelerated renderer with vsync, falling back to
// software.
#include <SDL.h>

#include <string>

namespace zestrel::platform::sdl {

/// The canvas rect in output pixels and its scale (output pixels per canvas unit), and the size
/// of the whole output (0: the canvas rect's own), whose bars only bleeding elements draw into.
struct Viewport {
  int x = 0, y = 0, w = 0, h = 0;
  double scale = 1;
  int outW = 0, outH = 0;
  SDL_Rect output() const { return {0, 0, outW > 0 ? outW : x + w, outH > 0 ? outH : y + h}; }
  /// Whether the output shows more than the canvas.
  bool bars() const { return (outW > 0 && w != outW) || (outH > 0 && h != outH); }
};

class Video {
 public:
  struct Config {
    int width = 960, height = 540;  ///< Window size, screen units.
    bool fullscreen = false;
    bool hidden = false;
  };
  /// Needs SDL's video subsystem. Throws std::runtime_error when no window or renderer can be made.
  explicit Video(const Config& cfg);
  ~Video();
  Video(const Video&) = delete;
  Video& operator=(const Video&) = delete;

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  std::uint32_t windowId() const { return SDL_GetWindowID(window_); }
  bool software() const { return software_; }

  /// Recomputes the canvas rect from the current output size. Returns true when the pixel scale
  /// changed (art and text must be rasterised again).
  bool updateViewport();
  const Viewport& viewport() const { return viewport_; }
  int outputWidth() const { return outW_; }
  int outputHeight() const { return outH_; }

  /// Window coordinates (screen units, as in mouse events) to canvas units.
  void windowToCanvas(double wx, double wy, double& cx, double& cy) const;
  /// Touch coordinates (0..1 across the window) to canvas units.
  void normalizedToCanvas(double nx, double ny, double& cx, double& cy) const;

  void toggleFullscreen();

  /// Reads the pixels of rect (the whole output when null) from the frame drawn but not yet
  /// presented and writes them as a PNG. Returns false on failure.
  bool savePng(const SDL_Rect* rect, const std::string& path) const;

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool software_ = false;
  int outW_ = 0, outH_ = 0;
  Viewport viewport_;
};

}  // namespace zestrel::platform::sdl
