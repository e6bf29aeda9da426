#pragma once
// The opening: for the launch's first kFrames clip frames (about 4 s) the splash covers the machine
// while it moves: the logo drops in with a bounce, the rays behind it turn, a glint runs across
// it and the tagline fades in. At the start-up routine (the frame after) the splash fades into the
// machine over kFadeMs and is gone. Everything is worked out from the clip's frame or the clock;
// nothing here draws from a random stream or changes the game. Under reduced motion the splash
// stands still and only fades.
#include "platform/display.hpp"

namespace zestrel::screens {

class Opening {
 public:
  static constexpr int kFrames = 119;  ///< frame 120 is the start-up routine's
  static constexpr platform::TimeMs kFadeMs = 600;

  /// root: the outermost clip that plays the opening; splash: its "opening" element.
  Opening(platform::Element& root, platform::Element& splash, const bool& reducedMotion);
  ~Opening();
  Opening(const Opening&) = delete;
  Opening& operator=(const Opening&) = delete;

  /// The poses of frames 1 .. kFrames, as the root's frame actions.
  void wire();
  /// The start-up routine has run: the splash fades out, then hides.
  void fadeOut();
  bool fading() const { return fadeEvent_ != 0; }

 private:
  void pose(int frame);
  void fade(platform::TimeMs now);
  void end();

  platform::Element& root_;
  platform::Element& splash_;
  platform::Element *logo_, *rays_, *shine_, *tagline_;
  const bool& reducedMotion_;
  platform::TimeMs fadeFrom_ = 0;
  platform::EventId fadeEvent_ = 0;
  bool hooked_ = false;
};

}  // namespace zestrel::screens
