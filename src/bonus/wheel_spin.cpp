/*
 * Runs a prize wheel by moving a light over the segments on scheduler events while the model,
 * reached through play_, decides each outcome. A tap or swipe asks the model for a spin, the
 * inputs close, and slowSpin then reschedules itself with the drawn speed and reduction until the
 * tick interval runs out. Four blinks follow, then spin reports the landing and either pays and
 * reopens the inputs or starts the end timer. The pending event ids are members so that they can
 * be cancelled before the object goes.
 */
#include "bonus/wheel_spin.hpp"

namespace zestrel::bonus {

namespace {
constexpr const char* kPressKey = "spinWheel";
constexpr const char* kSwipeKey = "wheelSwipe";
constexpr platform::TimeMs kFirstTickMs = 50;
/// After the stop: four blinks, then the landing.
constexpr platform::TimeMs kBlinkMs[4] = {500, 750, 1000, 1250};
constexpr platform::TimeMs kLandingMs = 1500;
}  // namespace

Bonus_WheelSpin::Bonus_WheelSpin(platform::Platform& pf, machine::Play& play, BonusArgs args)
    : BonusGame(play), pf_(pf), a_(std::move(args)) {
  // The total is shown before initWheel, which may already put a resumed spin in motion.
  winningsBox_ = &part(*a_.elements.screen, "winningsBox");
  winningsBox_->setText(a_.callbacks.addCommas(game().total));
  a_.elements.screen->visible = true;
  initWheel();
}

Bonus_WheelSpin::~Bonus_WheelSpin() {
  // Pending events and listeners hold this object's address, so both must be taken back here.
  cancelPending();
  removeWheelListeners();
}

void Bonus_WheelSpin::cancelPending() {
  pf_.scheduler.cancel(spinTimer_);
  spinTimer_ = 0;
  for (auto& id : landing_) {
    pf_.scheduler.cancel(id);
    id = 0;
  }
}

void Bonus_WheelSpin::initWheel() {
  const auto& g = game();
  for (int i = 0; i < rules::kWheelSegments; ++i) {
    auto& s = segment(i);
    const rules::Credits v = g.wheel[static_cast<std::size_t>(i)];
    // Plain text: a prize stays below 1,000, and X reads X.
    part(s, "textBox").setText(v == rules::kWheelX ? "X" : std::to_string(v));
    s.gotoAndStop(v == rules::kWheelX ? kXLook : kPlain);
  }
  // The model's draw is reused and no new spin is requested. Starting again from wheelFrom with
  // the full speed repeats the same number of steps, so the light ends on the same segment.
  if (g.wheelTurning) {
    // A spin that was under way: the light runs again from where it started.
    wheelPos = g.wheelFrom;
    segment(wheelPos).gotoAndStop(kLit);
    speed = g.wheelDraw.speed;
    reduction = g.wheelDraw.reduction;
    run();
    return;
  }
  wheelPos = g.wheelPos;
  segment(wheelPos).gotoAndStop(kLit);
  addWheelListeners();
}

void Bonus_WheelSpin::addWheelListeners() {
  listening_ = true;
  a_.elements.wheel->addPressListener(kPressKey,
                                      [this](const platform::PressEvent&) { spinWheel(); });
  pf_.input.addSwipeListener(kSwipeKey, [this](const platform::SwipeEvent& e) { onSwipe(e); });
}

void Bonus_WheelSpin::removeWheelListeners() {
  listening_ = false;
  a_.elements.wheel->removePressListener(kPressKey);
  pf_.input.removeSwipeListener(kSwipeKey);
}

void Bonus_WheelSpin::onSwipe(const platform::SwipeEvent& e) {
  if (e.offsetX != 0) spinWheel();
}

void Bonus_WheelSpin::spinWheel() {
  if (!listening_ || ended_) return;
  const state::Events r = play_.spinWheel();
  // A refused spin returns before the inputs close, so the wheel can still be tapped.
  if (r.has(state::Events::Refused)) return;
  removeWheelListeners();
  speed = game().wheelDraw.speed;
  reduction = game().wheelDraw.reduction;
  run();
}

void Bonus_WheelSpin::run() {
  spinTimer_ = pf_.scheduler.at(pf_.scheduler.now() + kFirstTickMs, &Bonus_WheelSpin::tick, this);
}

void Bonus_WheelSpin::tick(void* self, std::uint64_t) {
  static_cast<Bonus_WheelSpin*>(self)->slowSpin();
}

void Bonus_WheelSpin::slowSpin() {
  spinTimer_ = 0;
  a_.callbacks.playWheelSnds();
  speed -= reduction;
  // The look is chosen afresh as the light leaves, so a segment that became X while lit turns to
  // its X look here.
  segment(wheelPos).gotoAndStop(isX(wheelPos) ? kXLook : kPlain);
  // Wraps round the rim: with nine segments, index 8 is followed by 0.
  wheelPos = (wheelPos + 1) % rules::kWheelSegments;
  segment(wheelPos).gotoAndStop(kLit);
  const int next = rules::wheelTickIntervalMs(speed);
  if (next > 0) {
    // (A plain call, not a closure: the wheel ticks twenty times or more a spin.)
    spinTimer_ = pf_.scheduler.at(pf_.scheduler.now() + next, &Bonus_WheelSpin::tick, this);
    return;
  }
  // Stopped on the segment just lit (where the model's draw said it lands): it blinks if it won,
  // then pays or ends the game.
  const bool won = !isX(wheelPos);
  // All delays count from the stop. A winning segment goes plain at 500 ms, lit at 750, plain at
  // 1000 and lit at 1250, so the landing finds it lit.
  for (std::size_t k = 0; k < 4; ++k)
    landing_[k] = pf_.scheduler.after(kBlinkMs[k], [this, won] { toggleColor(won); });
  landing_[4] = pf_.scheduler.after(kLandingMs, [this] {
    // Cleared first, so that cancelPending inside spin does not cancel the event now running.
    landing_[4] = 0;
    spin();
  });
}

void Bonus_WheelSpin::toggleColor(bool won) {
  auto& s = segment(wheelPos);
  if (!won) {
    s.gotoAndStop(kLit);
    return;
  }
  s.gotoAndStop(s.currentFrame() == kLit ? kPlain : kLit);
}

void Bonus_WheelSpin::spin() {
  cancelPending();
  const state::Events r = play_.wheelLanded();
  if (r.has(state::Events::Refused)) return;
  wheelPos = game().wheelPos;
  if (r.has(state::Events::BonusEnded)) {
    a_.callbacks.playAww();
    activateEndBonus();
    return;
  }
  a_.callbacks.playRegister();
  winningsBox_->setText(a_.callbacks.addCommas(game().total));
  a_.callbacks.jump({winningsBox_->shared_from_this()}, 0.25);
  if (r.newX >= 0) {
    part(segment(r.newX), "textBox").setText("X");
    // The lit segment takes its X look when the light leaves it.
    if (r.newX != wheelPos) segment(r.newX).gotoAndStop(kXLook);
  }
  // Inputs reopen only after the landing is settled, so two spins cannot overlap.
  addWheelListeners();
}

void Bonus_WheelSpin::activateEndBonus() {
  if (ended_) return;
  ended_ = true;
  removeWheelListeners();
  endBonusTimer_ = std::make_unique<platform::Timer>(pf_.scheduler, kEndBonusDelayMs, 1);
  endBonusTimer_->addListener("endBonus", [this] { endBonus(); });
  endBonusTimer_->start();
}

void Bonus_WheelSpin::endBonus() {
  endBonusTimer_->stop();
  a_.elements.screen->visible = false;
  // Called last: nothing here touches the object after the callback.
  if (a_.callbacks.endBonus) a_.callbacks.endBonus();
}

}  // namespace zestrel::bonus
