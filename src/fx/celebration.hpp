#pragma once
// The big-win celebration over the reels: the tier's banner, the paid amount counting up from 0
// with a rising tick, and coins bursting from the banner (the particle helper's); a tap on it
// jumps to the end. It lasts 2.0 s (BIG), 3.0 s (SUPER) or 4.0 s (MEGA) of count and then holds
// the full amount for 0.8 s: never more than 5 s.
//
// It never plays over the game's notices: a celebration asked for while one shows waits for them
// all to be gone (a new spin or a window cancels it first). Nothing here changes any amount; the
// win has been paid before it starts. Under reduced motion the banner neither pops nor throws
// coins: it shows still, with a still highlight.
#include <memory>

#include "fx/notices.hpp"
#include "fx/particles.hpp"
#include "fx/sounds.hpp"
#include "platform/display.hpp"
#include "platform/scheduler.hpp"
#include "platform/tween.hpp"
#include "rules/big_win.hpp"

namespace zestrel::fx {

class Celebration {
 public:
  struct Clips {
    platform::ElementPtr root, banner, title, amount;
  };
  static constexpr platform::TimeMs kHoldMs = 800, kWaitStepMs = 100, kBurstEveryMs = 600;
  /// The count of a tier, ms.
  static constexpr platform::TimeMs countMs(rules::BigWinTier t) {
    return t == rules::BigWinTier::Mega    ? 4000
           : t == rules::BigWinTier::Super ? 3000
           : t == rules::BigWinTier::Big   ? 2000
                                           : 0;
  }

  Celebration(platform::Scheduler& scheduler, platform::TweenEngine& tweens, Clips clips,
              GlobalFunctions_Particles& particles, Sounds& sounds, const Notices& notices,
              const bool& reducedMotion);
  ~Celebration();
  Celebration(const Celebration&) = delete;
  Celebration& operator=(const Celebration&) = delete;

  /// A win of `win` credits at a total bet of `totalBet`: celebrated when it reaches a tier, now or
  /// once the notices have gone. Returns the tier (None: nothing happens).
  rules::BigWinTier celebrate(rules::Credits win, rules::Credits totalBet);
  /// The tap: the count ends now at the full amount, which holds for kHoldMs.
  void skip();
  /// Gone at once, waiting or showing (a new spin, a window opening).
  void cancel();

  /// Waiting for the notices or showing.
  bool active() const { return phase_ != Phase::Idle; }
  bool showing() const { return phase_ == Phase::Counting || phase_ == Phase::Holding; }
  bool counting() const { return phase_ == Phase::Counting; }
  rules::BigWinTier tier() const { return tier_; }
  /// The amount the banner shows at a moment of the count.
  rules::Credits shownAt(platform::TimeMs now) const;

 private:
  enum class Phase { Idle, Waiting, Counting, Holding };
  void waitForNotices();
  void start();
  void endCount();
  void burst();
  void hide();
  void drop(platform::EventId& id);
  void showAmount(rules::Credits credits);

  platform::Scheduler& scheduler_;
  platform::TweenEngine& tweens_;
  Clips clips_;
  GlobalFunctions_Particles& particles_;
  Sounds& sounds_;
  const Notices& notices_;
  const bool& reducedMotion_;
  Phase phase_ = Phase::Idle;
  rules::BigWinTier tier_ = rules::BigWinTier::None;
  rules::Credits win_ = 0;
  platform::TimeMs startedAt_ = 0;
  platform::EventId waitEvent_ = 0, endEvent_ = 0, hideEvent_ = 0, burstEvent_ = 0;
  platform::PlaybackPtr tick_;
  std::string hookKey_ = "bigWinCount";
};

}  // namespace zestrel::fx
