/*
 * Runs the big-win show as a chain of phases: celebrate picks the tier, start begins Counting,
 * endCount turns it to Holding and hide returns it to Idle. Scheduled calls move it on by
 * themselves, while skip and cancel cut it short. The amount and the veil are not stepped by
 * events: the prepare hook works them out from startedAt_, so they are right whenever the screen
 * is read.
 */
#include "fx/celebration.hpp"

#include <algorithm>

#include "fx/global_functions.hpp"
#include "fx/highlight.hpp"

namespace zestrel::fx {

namespace {
constexpr int kCoinsPerBurst = 10;
}

Celebration::Celebration(platform::Scheduler& scheduler, platform::TweenEngine& tweens, Clips clips,
                         GlobalFunctions_Particles& particles, Sounds& sounds,
                         const bool& reducedMotion)
    : scheduler_(scheduler),
      tweens_(tweens),
      clips_(std::move(clips)),
      particles_(particles),
      sounds_(sounds),
      reducedMotion_(reducedMotion) {
  clips_.root->visible = false;
  // The count and the veil are worked out from the clock whenever the screen is drawn or read:
  // the hook is on while the celebration shows.
  auto& stage = clips_.root->stage();
  hook_ = stage.addPrepareHook(hookKey_, [this](platform::TimeMs now) { update(now); });
  stage.setPrepareHookOn(hook_, false);
  clips_.banner->addPressListener("skipBigWin", [this](const platform::PressEvent&) {
    if (phase_ == Phase::Counting)
      skip();
    else if (phase_ == Phase::Holding)
      cancel();
  });
}

// The scheduled calls, the press listener and the hook all capture this object, so each is
// withdrawn before it goes.
Celebration::~Celebration() {
  for (auto* id : {&endEvent_, &hideEvent_, &burstEvent_}) drop(*id);
  clips_.banner->removePressListener("skipBigWin");
  clips_.root->stage().removePrepareHook(hook_);
  tweens_.killTweensOf(*clips_.banner);
  if (tick_) tick_->stop();
}

void Celebration::drop(platform::EventId& id) {
  if (id != 0) scheduler_.cancel(id);
  id = 0;
}

rules::BigWinTier Celebration::celebrate(rules::Credits win, rules::Credits totalBet) {
  const rules::BigWinTier t = rules::bigWinTier(win, totalBet);
  // A win below every tier returns before cancel, so a celebration already showing carries on.
  if (t == rules::BigWinTier::None) return t;
  // Must come before the tier is set, since hide puts tier_ back to None.
  cancel();
  tier_ = t;
  win_ = win;
  start();
  return t;
}

rules::Credits Celebration::shownAt(platform::TimeMs now) const {
  if (phase_ == Phase::Holding) return win_;
  if (phase_ != Phase::Counting) return 0;
  // With a win of 1000 and a count of 2000 ms, 1000 ms gives p = 0.5 and eased = 0.75, so 750
  // shows at half time. The clamp holds the amount between 0 and the win.
  const double p = std::clamp(
      static_cast<double>(now - startedAt_) / static_cast<double>(countMs(tier_)), 0.0, 1.0);
  // Quick at first and slowing to the end, as a counter running down its last digits.
  const double eased = 1 - (1 - p) * (1 - p);
  return static_cast<rules::Credits>(static_cast<double>(win_) * eased);
}

void Celebration::showAmount(rules::Credits credits) {
  clips_.amount->setText(GlobalFunctions::format(static_cast<double>(credits), false, false));
}

void Celebration::update(platform::TimeMs now) {
  if (phase_ == Phase::Counting) showAmount(shownAt(now));
  clips_.veil->alpha =
      reducedMotion_ ? 1 : std::clamp(static_cast<double>(now - startedAt_) / kVeilInMs, 0.0, 1.0);
}

void Celebration::start() {
  phase_ = Phase::Counting;
  startedAt_ = scheduler_.now();
  const auto ms = countMs(tier_);
  clips_.banner->gotoAndStop(static_cast<int>(tier_));
  clips_.title->setText(rules::bigWinTitle(tier_));
  showAmount(0);
  clips_.root->visible = true;
  update(startedAt_);
  clips_.root->stage().setPrepareHookOn(hook_, true);
  tick_ = sounds_.playBigWinCount(static_cast<double>(ms));
  auto& banner = *clips_.banner;
  tweens_.killTweensOf(banner);
  if (reducedMotion_) {
    banner.scaleX = banner.scaleY = 1;
    banner.x = kBannerX;
    banner.y = kBannerY;
    stillHighlight(banner, ms + kHoldMs);
  } else {
    // A pop about the banner's middle.
    constexpr double kFrom = 0.55;
    banner.scaleX = banner.scaleY = kFrom;
    // Scaling works from the banner's corner, so the corner moves in by half the missing size: a
    // banner 400 wide starts at x = 290 and is 220 wide, its middle at 400 as at rest.
    banner.x = kBannerX + banner.width * (1 - kFrom) / 2;
    banner.y = kBannerY + banner.height * (1 - kFrom) / 2;
    platform::TweenProps pop;
    pop.scaleX = pop.scaleY = 1;
    pop.x = kBannerX;
    pop.y = kBannerY;
    tweens_.to(clips_.banner, pop, 0.35, 0, "easeOutBack");
    burst();
  }
  endEvent_ = scheduler_.after(ms, [this] {
    endEvent_ = 0;
    endCount();
  });
}

void Celebration::burst() {
  burstEvent_ = 0;
  // Each burst books the next, and the chain ends with the count: a full 2000 ms count throws
  // coins at 0, 600, 1200 and 1800 ms.
  if (phase_ != Phase::Counting || reducedMotion_) return;
  // From behind the title, where the banner rests (not where its pop has it now).
  const auto& b = *clips_.banner;
  double x = 0, y = 0;
  clips_.root->localToStage(kBannerX + b.width / 2, kBannerY + b.height * 0.3, x, y);
  particles_.addCoinBurst(x, y, kCoinsPerBurst, clips_.coins.get());
  burstEvent_ = scheduler_.after(kBurstEveryMs, [this] { burst(); });
}

void Celebration::endCount() {
  if (phase_ != Phase::Counting) return;
  phase_ = Phase::Holding;
  // After a skip this call is still booked; left alone, it could cut short the count of a later
  // celebration.
  drop(endEvent_);
  drop(burstEvent_);
  if (tick_) {
    tick_->stop();
    tick_.reset();
  }
  // The hook writes no amount while Holding, so the full win is set here.
  showAmount(win_);
  sounds_.playBigWin();
  hideEvent_ = scheduler_.after(kHoldMs, [this] {
    hideEvent_ = 0;
    hide();
  });
}

void Celebration::skip() {
  if (phase_ == Phase::Counting) endCount();
}

void Celebration::hide() {
  phase_ = Phase::Idle;
  tier_ = rules::BigWinTier::None;
  clips_.root->visible = false;
  clips_.root->stage().setPrepareHookOn(hook_, false);
  clips_.veil->alpha = 1;
  if (auto* h = clips_.banner->child("highlight")) clips_.banner->removeChild(*h);
}

void Celebration::cancel() {
  if (phase_ == Phase::Idle) return;
  // hide alone expects the events to have run their course; an early end must first drop those
  // still booked.
  for (auto* id : {&endEvent_, &hideEvent_, &burstEvent_}) drop(*id);
  if (tick_) {
    tick_->stop();
    tick_.reset();
  }
  tweens_.killTweensOf(*clips_.banner);
  hide();
}

}  // namespace zestrel::fx
