/*
 * Drives three notice clips through their frame actions: each frame poses its clip, and chosen
 * frames stop it, start a flurry or switch the machine's input. Frame 1 is the hidden resting
 * state, so showing a notice means playing it from frame 2. wireNotifiers has to run before the
 * show methods, since it gives the clips their lengths and actions. The result notice holds at its
 * last frame until closeResultNotice resets it.
 */
#include "fx/notices.hpp"

namespace zestrel::fx {

namespace {

constexpr int kFeatureFrames = 45;       // 1.5 s at 30 fps
constexpr int kResultFrames = 11;        // holds at its last frame
constexpr int kAchievementFrames = 100;  // input back at 79

double clamp01(double v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}

/// Scale and alpha of a notice for a frame: in over [inFrom, inTo], out over [outFrom, last].
/// still: no swell, only the fades.
void pose(platform::Element& e, int f, int inFrom, int inTo, int outFrom, int last, double from,
          bool still) {
  // Counting from inFrom - 1 makes the first frame show a little already: with 2 to 9, frame 2
  // gives 1/8 and frame 9 gives 1.
  const double in = clamp01(static_cast<double>(f - inFrom + 1) / (inTo - inFrom + 1));
  // An outFrom of 0 means no fade-out. With 88 to 100, frame 88 gives 12/13 and frame 100 gives 0.
  const double out = outFrom > 0 && f >= outFrom
                         ? 1 - clamp01(static_cast<double>(f - outFrom + 1) / (last - outFrom + 1))
                         : 1;
  // A little overshoot on the way in reads as a pop.
  const double s = still ? 1 : from + (1 - from) * in + (in < 1 ? 0.12 * in : 0);
  e.scaleX = e.scaleY = s;
  e.alpha = in * out;
  e.visible = f != 1;
}

}  // namespace

Notices::Notices(Clips clips, GlobalFunctions_Particles& particles,
                 const state::FreeSpins& freeSpins, std::array<double, 2> flurryArea,
                 const bool* reducedMotion)
    : clips_(std::move(clips)),
      particles_(particles),
      freeSpins_(freeSpins),
      flurryArea_(flurryArea),
      reducedMotion_(reducedMotion) {}

bool Notices::anyShowing() const {
  return clips_.feature->currentFrame() != 1 || clips_.result->currentFrame() != 1 ||
         clips_.achievement->currentFrame() != 1;
}

void Notices::setInputHooks(std::function<void()> takeAway, std::function<void()> giveBack) {
  takeAway_ = std::move(takeAway);
  giveBack_ = std::move(giveBack);
}

void Notices::wireNotifiers() {
  // Clips hold their actions; they must not keep the clip itself alive.
  auto& fn = *clips_.feature;
  fn.setTotalFrames(kFeatureFrames);
  for (int f = 1; f <= kFeatureFrames; ++f) {
    fn.setFrameAction(f, [this, f] {
      pose(*clips_.feature, f, 2, 7, 37, kFeatureFrames, 0.3, still());
      if (f == 1) clips_.feature->stop();
      if (f == 10) {
        static const std::vector<std::string> kColours{"white", "green", "yellow"};
        particles_.addFlurryParticles(kColours, 5, flurryArea_);
      }
    });
  }
  auto& bn = *clips_.result;
  bn.setTotalFrames(kResultFrames);
  for (int f = 1; f <= kResultFrames; ++f) {
    bn.setFrameAction(f, [this, f] {
      pose(*clips_.result, f, 2, 8, 0, kResultFrames, 0.3, still());
      if (f == 1) clips_.result->stop();
      // The hook is looked up when the frame fires, so setInputHooks may come after the wiring.
      // closeResultNotice does not give the input back; that is left to the caller.
      if (f == 2 && takeAway_) takeAway_();
      if (f == kResultFrames) clips_.result->stop();
    });
  }
  auto& an = *clips_.achievement;
  an.setTotalFrames(kAchievementFrames);
  for (int f = 1; f <= kAchievementFrames; ++f) {
    an.setFrameAction(f, [this, f] {
      pose(*clips_.achievement, f, 2, 9, 88, kAchievementFrames, 0.6, still());
      if (f == 1) clips_.achievement->stop();
      if (f == 2 && takeAway_) takeAway_();
      // The count is read when frame 79 fires, not when the notice starts; if it is not 0, the
      // input stays taken.
      if (f == 79 && freeSpins_.total == 0 && giveBack_) giveBack_();
    });
  }
  fn.gotoAndStop(1);
  bn.gotoAndStop(1);
  an.gotoAndStop(1);
}

void Notices::showFeatureNotice(const std::string& text) {
  auto* n = clips_.feature->child("notifier");
  n->child("textBox01")->setText(text);
  n->child("textBox02")->setText(text);
  clips_.feature->gotoAndPlay(2);
}

void Notices::showResultNotice(int look, const std::string& text, const std::string& actionKey,
                               std::function<void()> action) {
  auto* n = clips_.result->child("notifier");
  n->gotoAndStop(look);
  clips_.result->gotoAndPlay(2);
  n->child("textBox01")->setText(text);
  n->child("textBox02")->setText(text);
  auto* btn = n->child("btn");
  btn->find("textBox")->setText(look == 1 ? "START" : "COLLECT");
  // closeResultNotice needs this same actionKey to detach the listener. The action must not be
  // empty, because calling an empty std::function throws.
  btn->addPressListener(actionKey,
                        [action = std::move(action)](const platform::PressEvent&) { action(); });
}

void Notices::closeResultNotice(const std::string& actionKey) {
  clips_.result->child("notifier")->child("btn")->removePressListener(actionKey);
  clips_.result->gotoAndStop(1);
}

void Notices::showAchievement() {
  clips_.achievement->gotoAndPlay(2);
}

}  // namespace zestrel::fx
