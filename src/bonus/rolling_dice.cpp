#include "bonus/rolling_dice.hpp"

#include <cmath>

namespace zestrel::bonus {

namespace {
constexpr const char* kPressKey = "rollDice";
constexpr const char* kFirstReadingKey = "checkAccelerometer";
constexpr const char* kShakeKey = "onAccelerometer";
constexpr const char* kHookKey = "dice";
constexpr platform::TimeMs kStepMs = 50;  // RollingDice::speed
constexpr double kNudge = 5;              // units to the right and back
constexpr double kNudgeSeconds = 0.12;
// A device reports its accelerometer many times a second; one that has said nothing by then
// (a sensor that is off, a browser that was refused motion) must not keep the die shut.
constexpr platform::TimeMs kReadingWaitMs = 500;
}  // namespace

RollingDice::RollingDice(platform::Platform& pf, const bool* reducedMotion)
    : pf_(pf), reducedMotion_(reducedMotion) {}

RollingDice::~RollingDice() {
  release();
}

void RollingDice::initializeDice(DiceArgs args) {
  release();
  a_ = std::move(args);
  bound_ = true;
  auto& inner = part(*a_.die.dice, "dice");
  inner_ = inner.shared_from_this();
  mc1_ = &part(inner, "mc1");
  for (int i = 0; i < 3; ++i) {
    auto& s = part(inner, "blur" + std::to_string(i));
    strips_[static_cast<std::size_t>(i)] = &s;
    positions[static_cast<std::size_t>(i)] = s.x;
    pf_.tweens.killTweensOf(s);
    s.visible = false;
  }
  totalNumbers_ = mc1_->totalFrames();
  // The face shown before the first roll is only a picture.
  mc1_->gotoAndStop(static_cast<int>(pf_.random.cosmetic().next() * totalNumbers_) + 1);
  mc1_->visible = true;
  if (a_.calls.textBox) a_.calls.textBox->visible = false;
  if (pf_.input.hasAccelerometer()) {
    accelDirection_.clear();
    pf_.input.addAccelListener(kFirstReadingKey,
                               [this](const platform::AccelReading& r) { checkAccelerometer(r); });
    readingWait_ = std::make_unique<platform::Timer>(pf_.scheduler, kReadingWaitMs, 1);
    readingWait_->addListener("taps", [this] { diceListeners(true); });
    readingWait_->start();
  } else {
    accelDirection_.clear();
    diceListeners(true);
  }
}

void RollingDice::release() {
  diceListeners(false);
  readingWait_.reset();
  if (rolling_) {
    if (diceTimer_) diceTimer_->stop();
    pf_.stage.removePrepareHook(kHookKey);
    pf_.tweens.kill(carrier_);
    if (mc1_) pf_.tweens.killTweensOf(*mc1_);
    rolling_ = false;
  }
  a_ = DiceArgs{};
  inner_.reset();
  bound_ = false;
}

void RollingDice::diceListeners(bool on) {
  if (on && bound_) {
    listening_ = true;
    inner_->addPressListener(kPressKey, [this](const platform::PressEvent&) { rollDice(); });
    if (pf_.input.hasAccelerometer() && accelDirection_.empty()) {
      // Shakes roll once the first reading has told which way the phone is held.
      pf_.input.addAccelListener(
          kFirstReadingKey, [this](const platform::AccelReading& r) { checkAccelerometer(r); });
    } else {
      pf_.input.addAccelListener(kShakeKey,
                                 [this](const platform::AccelReading& r) { onAccelerometer(r); });
    }
    if (a_.calls.textBox) a_.calls.textBox->visible = true;
    return;
  }
  listening_ = false;
  if (readingWait_) readingWait_->stop();
  if (inner_) inner_->removePressListener(kPressKey);
  pf_.input.removeAccelListener(kShakeKey);
  // A die closed before the device's first reading came stays closed.
  pf_.input.removeAccelListener(kFirstReadingKey);
  if (a_.calls.textBox) a_.calls.textBox->visible = false;
}

void RollingDice::checkAccelerometer(const platform::AccelReading& r) {
  // The axis that carries gravity, with its sign: a phone held still then stands on its starting
  // direction, and only a shake the other way (or along the other axis) rolls.
  if (std::abs(r.x) >= std::abs(r.y))
    accelDirection_ = r.x >= 0 ? "X+" : "X-";
  else
    accelDirection_ = r.y >= 0 ? "Y+" : "Y-";
  pf_.input.removeAccelListener(kFirstReadingKey);
  if (readingWait_) readingWait_->stop();
  diceListeners(true);
}

void RollingDice::onAccelerometer(const platform::AccelReading& r) {
  if (!listening_) return;
  const char* dir = nullptr;
  if (accelDirection_ != "X+" && r.x >= kShakeG)
    dir = "X+";
  else if (accelDirection_ != "X-" && r.x <= -kShakeG)
    dir = "X-";
  else if (accelDirection_ != "Y+" && r.y >= kShakeG)
    dir = "Y+";
  else if (accelDirection_ != "Y-" && r.y <= -kShakeG)
    dir = "Y-";
  if (dir == nullptr) return;
  accelDirection_ = dir;
  rollDice();
}

void RollingDice::rollDice() {
  if (!listening_ || rolling_ || !bound_ || !a_.calls.draw) return;
  int face = 0, ms = 0;
  if (!a_.calls.draw(face, ms)) return;
  showRoll(face, ms);
}

void RollingDice::showRoll(int face, int d) {
  if (!bound_) return;
  face_ = face;
  mc1_->visible = false;
  mc1_->gotoAndStop(face_);
  diceListeners(false);
  rolling_ = true;
  rollCount += 1;
  auto& cosmetic = pf_.random.cosmetic();
  strip(0).visible = true;
  strip(1).visible = true;
  strip(2).visible = false;
  strip(2).gotoAndStop(static_cast<int>(cosmetic.next() * totalNumbers_) + 1);
  strip(1).gotoAndStop(face_);
  stripSeed_ = static_cast<std::uint64_t>(cosmetic.next() * 0x1p53);
  rollStart_ = pf_.scheduler.now();
  pf_.stage.addPrepareHook(kHookKey, [this](platform::TimeMs now) { updateStrips(now); });
  // The carrier keeps a watched screen stepping while the strips run; the timer ends the roll.
  carrier_ = pf_.tweens.to(inner_, platform::TweenProps{}, d / 1000.0);
  if (!diceTimer_) diceTimer_ = std::make_unique<platform::Timer>(pf_.scheduler, d, 1);
  diceTimer_->reset();
  diceTimer_->setDelay(d);
  diceTimer_->addListener("stopDice", [this] { stopDice(); });
  diceTimer_->start();
  if (a_.calls.playDiceRoll) a_.calls.playDiceRoll();
}

int RollingDice::stripFace(int s, std::int64_t cycle) const {
  std::uint64_t state =
      stripSeed_ ^ (static_cast<std::uint64_t>(s) << 40) ^ static_cast<std::uint64_t>(cycle);
  return static_cast<int>(platform::splitmix64(state) % static_cast<std::uint64_t>(totalNumbers_)) +
         1;
}

void RollingDice::updateStrips(platform::TimeMs now) {
  const double p0 = positions[0], p1 = positions[1], p2 = positions[2];
  const platform::TimeMs t = now - rollStart_;
  // One cycle: jump to position 2 with a new face, to position 1 in one step, to 0 in the next.
  auto cycle = [&](int s, platform::TimeMs since) {
    const std::int64_t c = since / (2 * kStepMs);
    const auto phase = static_cast<double>(since % (2 * kStepMs));
    strip(s).gotoAndStop(stripFace(s, c));
    strip(s).x = phase < kStepMs ? p2 + (p1 - p2) * phase / kStepMs
                                 : p1 + (p0 - p1) * (phase - kStepMs) / kStepMs;
  };
  const double first = std::min<double>(static_cast<double>(t), kStepMs) / kStepMs;
  // blur1 carries the result face to position 0, rests one step there, then cycles; blur0 starts
  // cycling after the first step; blur2 (hidden) only moves from position 2 to 1.
  if (t < 2 * kStepMs)
    strip(1).x = p1 + (p0 - p1) * first;
  else
    cycle(1, t - 2 * kStepMs);
  if (t < kStepMs)
    strip(0).x = p0;
  else
    cycle(0, t - kStepMs);
  strip(2).x = p2 + (p1 - p2) * first;
}

void RollingDice::stopDice() {
  diceTimer_->stop();
  diceTimer_->removeListener("stopDice");
  pf_.stage.removePrepareHook(kHookKey);
  pf_.tweens.kill(carrier_);
  carrier_ = 0;
  mc1_->visible = true;
  mc1_->gotoAndStop(face_);
  for (int i = 0; i < 3; ++i) {
    strip(i).visible = false;
    strip(i).x = positions[static_cast<std::size_t>(i)];
  }
  if (reducedMotion_ != nullptr && *reducedMotion_) {
    // No nudge: the face rests where it landed for the nudge's time.
    pf_.tweens.to(mc1_->shared_from_this(), platform::TweenProps{}, 2 * kNudgeSeconds, 0, "linear",
                  [this] { getDiceValue(); });
    return;
  }
  platform::TweenProps out;
  out.x = positions[1] + kNudge;
  pf_.tweens.to(mc1_->shared_from_this(), out, kNudgeSeconds, 0, "linear", [this] { diceBack(); });
}

void RollingDice::diceBack() {
  platform::TweenProps back;
  back.x = positions[1];
  pf_.tweens.to(mc1_->shared_from_this(), back, kNudgeSeconds, 0, "linear",
                [this] { getDiceValue(); });
}

void RollingDice::getDiceValue() {
  rolling_ = false;
  const int face = mc1_->currentFrame();
  if (a_.calls.result) a_.calls.result(face);
}

}  // namespace zestrel::bonus
