#pragma once
// The tween engine: animates x, y, scaleX, scaleY, alpha and text colour of display elements over
// seconds, after a delay, along a named easing curve, with an optional completion call.
//
// Timing contract: a tween made at time t with delay d and duration s starts at t + d (its start
// values are read then) and completes at exactly t + d + s on the game clock (rounded to the ms):
// the completion is an event of its own at that time, not "at the next frame". In between, values
// are stepped at kStepRate on a ticker that runs only while tweens are live.
//
// Overlap: when a tween starts, the properties it drives are taken away from the other running
// tweens of the same element (the newer tween wins; a tween left with no property still completes
// on time). A delay-only tween (no properties, or no element) is a timer whose completion runs the
// call.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display.hpp"
#include "platform/scheduler.hpp"

namespace zestrel::platform {

/// Standard easing curves: p in [0, 1] -> eased progress. Names: "linear", "easeInQuad",
/// "easeOutQuad", "easeInOutQuad", the same for Cubic, Quart, Quint, Sine, Expo, Circ, Back,
/// Elastic and Bounce, plus "easeIn", "easeOut", "easeInOut" (aliases of the Quad family).
/// An empty or unknown name gives the default curve, "easeOutQuad".
using EasingFn = double (*)(double);
EasingFn easingByName(const std::string& name);
bool isKnownEasing(const std::string& name);

struct TweenProps {
  std::optional<double> x, y, scaleX, scaleY, alpha;
  std::optional<Rgb> textColor;
  bool empty() const { return !x && !y && !scaleX && !scaleY && !alpha && !textColor; }
};

using TweenId = std::uint64_t;

class TweenEngine {
 public:
  static constexpr int kStepRate = 60;  ///< Value steps per second while tweens run.

  explicit TweenEngine(Scheduler& scheduler);
  ~TweenEngine();

  /// Animates the element's properties to the targets. Returns an id (never 0).
  TweenId to(const ElementPtr& target, const TweenProps& props, double seconds,
             double delaySeconds = 0, const std::string& easing = "",
             std::function<void()> onComplete = {});
  /// A delay-only animation: runs fn after the delay.
  TweenId delayedCall(double delaySeconds, std::function<void()> fn);

  /// Whether the element has a tween that is waiting for its delay or running.
  bool isTweening(const Element& e) const;
  /// Cancels every tween of the element: values stay where they are, no completion runs.
  void killTweensOf(const Element& e);
  void kill(TweenId id);
  std::size_t liveCount() const { return tweens_.size(); }

  /// Brings every running tween's values up to the current time (also done by the ticker).
  void step();
  /// With stepping off there is no 60 Hz ticker: values move only at completions and when step()
  /// is called (a headless run that nobody watches; completions keep their exact times).
  void setStepping(bool on);
  bool stepping() const { return stepping_; }

 private:
  struct Tween;
  void begin(Tween& tw);
  void apply(Tween& tw, double p);
  static double progressAt(const Tween& tw, TimeMs now);
  double progress(const Tween& tw) const;
  void finish(TweenId id);
  void ensureTicker();
  void tick();
  Tween* findTween(TweenId id);
  /// Takes a tween out of use (its element's count down when the element lives) and keeps it
  /// for the next one.
  void recycle(std::unique_ptr<Tween> tw, bool targetAlive);
  static constexpr std::size_t kMaxSpare = 256;

  Scheduler& scheduler_;
  std::vector<std::unique_ptr<Tween>> tweens_;
  std::vector<std::unique_ptr<Tween>> spare_;  ///< Finished tweens, kept for reuse.
  TweenId nextId_ = 1;
  bool tickerScheduled_ = false;
  EventId tickerEvent_ = 0;
  std::int64_t stepIndex_ = 0;
  bool stepping_ = true;
  std::size_t running_ = 0;  ///< Tweens past their delay: the ticker runs while this is above 0.
  std::shared_ptr<bool> alive_;
};

}  // namespace zestrel::platform
