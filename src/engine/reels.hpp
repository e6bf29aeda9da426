#pragma once
// One reel: a window of three symbol cells. Told to spin, it shows a stream of blurred symbols
// falling through the window; at its stop time it shows the outcome fixed at the start, with a
// short bounce (none under reduced motion), and reports the stop.
//
// The stream advances one slot every `speed` seconds (0.03 s). Its four blurred clips are kept on
// the reel the whole time it turns, but their positions and images are worked out from the clock
// when the screen is drawn or read (a stage prepare hook) instead of by one tween per slot: the
// stream is only a picture, and a headless spin then costs a handful of events instead of
// thousands. New images come from the cosmetic random stream. The bounce at the stop is worked
// out from the clock the same way, with an event at its bottom and one at its end. The reel's one
// prepare hook sleeps while it stands still.
//
// The four blurred clips are made once, with the reel, and belong to it: they go onto the reel's
// clip (just beneath its top-most layer) as it starts and come off as it stops, all four in one
// move, and nothing else takes them off. They go on when the tree is next read or drawn (the
// reel's hook, as for their positions): a reel stopped before that, as the simulator's STOP
// right after SPIN, was never seen turning and moves nothing.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace zestrel::engine {

class Reels;

/// The bounces of the reels at their stops, on the game clock: the reels that stop in the same
/// ms share the two events of a bounce (its bottom and its end), taken in the order they stopped.
/// STOP stops every turning reel at once: two events for the five instead of ten.
class ReelBounces {
 public:
  explicit ReelBounces(platform::Scheduler& scheduler) : scheduler_(scheduler) {}
  ~ReelBounces();
  ReelBounces(const ReelBounces&) = delete;
  ReelBounces& operator=(const ReelBounces&) = delete;

  /// The reel's bounce starts now.
  void start(Reels& reel);
  /// The reel's bounce ends before its time (a new stop, the reel going).
  void leave(Reels& reel);

 private:
  struct Group {
    platform::TimeMs start = 0;
    int stage = 0;  ///< 1: before the bottom; 2: before the end; 0: free
    platform::EventId event = 0;
    std::vector<Reels*> reels;
  };
  static void call(void* bounces, std::uint64_t group);

  platform::Scheduler& scheduler_;
  std::vector<Group> groups_;
  std::size_t last_ = 0;  ///< the group begun last
  std::vector<Reels*> ending_;
};

class Reels {
 public:
  static constexpr int kFrames = 12;  ///< Symbol frames n: codes 1..12.
  static constexpr std::size_t kSpinners = 4;

  /// Builds the reel from its clip, which holds the cells symbol00..symbol03, the placeholders
  /// spinner00..spinner04 (removed here; their y positions become slots 0..4) and a top-most layer.
  Reels(platform::Platform& pf, platform::ElementPtr clip, std::string name,
        const bool& reducedMotion, ReelBounces& bounces);
  ~Reels();

  /// Called with the reel's name at each stop.
  void onStop(std::function<void(const std::string&)> fn) { stopCallback_ = std::move(fn); }
  /// Each of the three cells shows a random symbol 1..n (cosmetic stream).
  void shuffleSymbols();
  /// Fixes the outcome (top, middle, bottom), starts the stream and the stop timer.
  void spinReel(double delayMs, const std::array<int, 3>& outcome, bool wild, bool freeSpin);
  /// Stops now: outcome shown, stream removed, bounce started, stop callback called.
  void pullReel();
  /// Whether the stop timer runs (the reel turns). A reel that never spun is not running.
  bool running() const { return stopEvent_ != 0; }

  const std::string name;
  platform::ElementPtr clip;
  std::vector<double> positions;              ///< y of slots 0..4
  std::vector<platform::ElementPtr> symbols;  ///< symbol01..symbol03
  platform::ElementPtr symbol00;
  /// The blurred clips on the reel while it turns, oldest first; none while it stands.
  std::vector<platform::Element*> spinners;
  double speed = 0.03;  ///< seconds per slot
  int box01 = 0, box02 = 0, box03 = 0;
  std::vector<int> boxes;
  int wildSymbolLocation = -1;
  bool wildFlag = false, freeSpinFlag = false;

 private:
  int drawnImage();
  void updateStream(platform::TimeMs now);
  void putOnReel();
  void takeOffReel();
  void updateBounce(platform::TimeMs now);
  /// The bounce ends before its time (the hook is the caller's to switch).
  void endBounce();
  void wakeHook();
  friend class ReelBounces;
  void bounceBottom();
  void bounceEnd();
  /// Sets the y of the four cells symbol00..symbol03.
  template <class Y>
  void setCells(const Y& y);

  static void stopCall(void* reel, std::uint64_t);

  platform::Platform& pf_;
  const bool& reducedMotion_;
  platform::EventId stopEvent_ = 0;  ///< the stop, while the reel turns
  /// The four blurred clips in the order they lie on the reel's clip, and the image of each.
  std::array<platform::Element*, kSpinners> nodes_{};
  std::array<platform::Element*, kSpinners> blur_{};
  /// The clips while the reel stands (while it turns, the reel's clip holds them).
  std::array<platform::ElementPtr, kSpinners> parked_;
  bool onReel_ = false;
  bool putPending_ = false;                   ///< turning, its clips not yet put on the reel's clip
  std::array<int, kSpinners> startImages_{};  ///< the stream's images at its start
  std::function<void(const std::string&)> stopCallback_;
  platform::TimeMs streamStart_ = 0;
  std::int64_t streamSteps_ = 0;  ///< slots advanced so far
  std::string hookKey_;
  platform::ListenerId hook_ = 0;  ///< the prepare hook, on while streaming or bouncing
  bool hookOn_ = false;            ///< as last switched
  bool streaming_ = false, bouncing_ = false;
  ReelBounces& bounces_;
  platform::TimeMs bounceStart_ = 0;
  std::array<double, 4> bounceFrom_{};
};

}  // namespace zestrel::engine
