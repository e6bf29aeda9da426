#pragma once
// The big-win celebration over everything on the machine: a veil dims the machine (and the window
// beside the canvas), the tier's banner pops in, the amount counts up from 0 with a rising tick,
// and coins burst from behind the banner's title (the particle helper's, in a layer under the
// banner); a tap on the banner jumps to the end of the count, one more on the held amount ends
// it. It lasts 2.0 s (BIG), 3.0 s (SUPER) or 4.0 s (MEGA) of count and then holds the full amount
// for 0.8 s: never more than 5 s.
//
// Only the banner takes taps: the veil lets them through, so that every control of the machine
// and the result notice's button (below the banner) work as they always do while it shows (SPIN
// ends it with the next spin).
//
// It starts as the win shows. The game's notices keep their own timing: the feature and
// achievement notices stand above it (the achievement notice over the bet controls, clear of the
// banner), and the result notice, which waits for its button, lies under it until it goes.
// Nothing here changes any amount; the win has been paid before it starts. Under reduced motion
// the banner neither pops nor throws coins and the veil does not fade in: all show still, with a
// still highlight.
#include <memory>

#include "fx/particles.hpp"
#include "fx/sounds.hpp"
#include "platform/display.hpp"
#include "platform/scheduler.hpp"
#include "platform/tween.hpp"
#include "rules/big_win.hpp"

namespace zestrel::fx {

class Celebration {
 public:
  /// root: over the whole canvas; veil: the dimming; coins: the layer the coins fly in, under the
  /// banner; banner (looks 1-3, it takes the taps), with the title and the amount in it.
  struct Clips {
    platform::ElementPtr root, veil, coins, banner, title, amount;
  };
  static constexpr platform::TimeMs kHoldMs = 800, kBurstEveryMs = 600, kVeilInMs = 250;
  /// Where the banner rests, in the root's space.
  static constexpr double kBannerX = 200, kBannerY = 106;
  /// The count of a tier, ms.
  static constexpr platform::TimeMs countMs(rules::BigWinTier t) {
    return t == rules::BigWinTier::Mega    ? 4000
           : t == rules::BigWinTier::Super ? 3000
           : t == rules::BigWinTier::Big   ? 2000
                                           : 0;
  }

  Celebration(platform::Scheduler& scheduler, platform::TweenEngine& tweens, Clips clips,
              GlobalFunctions_Particles& particles, Sounds& sounds, const bool& reducedMotion);
  ~Celebration();
  Celebration(const Celebration&) = delete;
  Celebration& operator=(const Celebration&) = delete;

  /// A win of `win` credits (a spin's, a bonus game's total, a free-spin series' total) at a
  /// total bet of `totalBet`: celebrated now when it reaches a tier, over whatever celebration
  /// showed. Returns the tier (None: nothing happens).
  rules::BigWinTier celebrate(rules::Credits win, rules::Credits totalBet);
  /// The tap: the count ends now at the full amount, which holds for kHoldMs.
  void skip();
  /// Gone at once (a new spin, a bonus, a window opening).
  void cancel();

  bool active() const { return phase_ != Phase::Idle; }
  bool showing() const { return phase_ == Phase::Counting || phase_ == Phase::Holding; }
  bool counting() const { return phase_ == Phase::Counting; }
  rules::BigWinTier tier() const { return tier_; }
  /// The amount the banner shows at a moment of the count.
  rules::Credits shownAt(platform::TimeMs now) const;

 private:
  enum class Phase { Idle, Counting, Holding };
  void start();
  void endCount();
  void burst();
  void hide();
  void drop(platform::EventId& id);
  void showAmount(rules::Credits credits);
  /// The count and the veil's fade, from the clock.
  void update(platform::TimeMs now);

  platform::Scheduler& scheduler_;
  platform::TweenEngine& tweens_;
  Clips clips_;
  GlobalFunctions_Particles& particles_;
  Sounds& sounds_;
  const bool& reducedMotion_;
  Phase phase_ = Phase::Idle;
  rules::BigWinTier tier_ = rules::BigWinTier::None;
  rules::Credits win_ = 0;
  platform::TimeMs startedAt_ = 0;
  platform::EventId endEvent_ = 0, hideEvent_ = 0, burstEvent_ = 0;
  platform::PlaybackPtr tick_;
  std::string hookKey_ = "bigWinCount";
  platform::ListenerId hook_{};
};

}  // namespace zestrel::fx
