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
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.hpp"
#include "platform/scheduler.hpp"

namespace zestrel::platform {

/// Standard easing curves: p in [0, 1] -> eased progress. Names: "linear", "easeInQuad",
/// "easeOutQuad", "easeInOutQuad", the same for Cubic, Quart, Quint, Sine, Expo, Circ, Back,
/// Elastic and Bounce, plus "easeIn", "easeOut", "easeInOut" (aliases of the Quad family).
/// An empty or unknown name gives the default curve, "easeOutQuad".
using EasingFn = double (*)(double);
EasingFn easingByName(std::string_view name);
bool isKnownEasing(std::string_view name);

/// How the tween engine counts seconds in ms: rounded half away from zero; negative and NaN
/// count as 0. What times its own motion from the clock in step with tweens uses the same.
TimeMs secondsToMs(double seconds);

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
             double delaySeconds = 0, std::string_view easing = "",
             std::function<void()> onComplete = {});
  /// A delay-only animation: runs fn after the delay.
  TweenId delayedCall(double delaySeconds, std::function<void()> fn);

  /// Whether the element has a tween that is waiting for its delay or running.
  bool isTweening(const Element& e) const;
  /// Cancels every tween of the element: values stay where they are, no completion runs.
  void killTweensOf(const Element& e) {
    if (e.tweens_ != 0) killLiveTweensOf(e);  // most elements have none: no call for them
  }
  void kill(TweenId id);
  std::size_t liveCount() const { return live_.size(); }

  /// Brings every running tween's values up to the current time (also done by the ticker).
  void step();
  /// With stepping off there is no 60 Hz ticker: values move only at completions and when step()
  /// is called (a headless run that nobody watches; completions keep their exact times).
  void setStepping(bool on);
  bool stepping() const { return stepping_; }

 private:
  struct Tween;
  // Tweens live in slots that are reused; an id is the slot's index + 1 in the low 32 bits and
  // the slot's generation in the high 32, and the generation rises when the tween ends, so an id
  // kept past its tween's end never finds, kills or finishes the slot's next tween.
  static TweenId idOf(std::uint32_t slot, std::uint32_t gen) {
    return (static_cast<TweenId>(gen) << 32) | (static_cast<TweenId>(slot) + 1);
  }
  Tween* findTween(TweenId id);
  void killLiveTweensOf(const Element& e);
  void begin(std::uint32_t slot);
  void apply(Tween& tw, double p);
  static double progressAt(const Tween& tw, TimeMs now);
  double progress(const Tween& tw) const;
  void finish(TweenId id);
  /// Cancels the tween's events and takes it out of use without its completion.
  void drop(std::uint32_t slot);
  /// Frees the slot (its element's count down when the element lives); the tween is out of the
  /// live list already.
  void release(std::uint32_t slot, bool targetAlive);
  void unlist(Tween& tw);
  void stopTickerWhenIdle();
  void ensureTicker();
  void tick();
  static void beginCall(void* engine, std::uint64_t id);
  static void finishCall(void* engine, std::uint64_t id);
  static void tickCall(void* engine, std::uint64_t);

  /// A tween in use as the step loop and the element scans read it: no indirection.
  struct Live {
    Element* raw;
    std::uint32_t slot;
  };

  Scheduler& scheduler_;
  std::vector<Tween> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<Live> live_;  ///< Every tween in use, in no particular order.
  bool tickerScheduled_ = false;
  EventId tickerEvent_ = 0;
  std::int64_t stepIndex_ = 0;
  bool stepping_ = true;
  std::size_t running_ = 0;  ///< Tweens past their delay: the ticker runs while this is above 0.
  /// The last few curves asked for by name (effects often take turns between two), and what
  /// each gave.
  struct NamedCurve {
    std::string name;
    EasingFn fn = nullptr;
  };
  std::array<NamedCurve, 4> curves_;
  std::size_t nextCurve_ = 0;
  EasingFn curve(std::string_view name);
};

}  // namespace zestrel::platform
