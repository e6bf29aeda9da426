// The three notices over the machine: the feature banner (WILD, RESPIN), the result notice (free
// spins, YOU WON) and the achievement notice, as clips with frame actions.
#include "engine/slot_game.hpp"

namespace zestrel::engine {

void SlotGame::showFeatureNotice(const std::string& text) {
  auto* n = featureNotifier->child("notifier");
  n->child("textBox01")->setText(text);
  n->child("textBox02")->setText(text);
  featureNotifier->gotoAndPlay(2);
}

void SlotGame::showResultNotice(int look, const std::string& text, const std::string& actionKey,
                                std::function<void()> action) {
  auto* n = bonusNotifier->child("notifier");
  n->gotoAndStop(look);
  bonusNotifier->gotoAndPlay(2);
  n->child("textBox01")->setText(text);
  n->child("textBox02")->setText(text);
  auto* btn = n->child("btn");
  btn->find("textBox")->setText(look == 1 ? "START" : "COLLECT");
  btn->addPressListener(actionKey,
                        [action = std::move(action)](const platform::PressEvent&) { action(); });
}

void SlotGame::closeResultNotice(const std::string& actionKey) {
  bonusNotifier->child("notifier")->child("btn")->removePressListener(actionKey);
  bonusNotifier->gotoAndStop(1);
}

}  // namespace zestrel::engine

namespace zestrel::engine {

namespace {

constexpr int kFeatureFrames = 45;       // 1.5 s at 30 fps
constexpr int kResultFrames = 11;        // holds at its last frame
constexpr int kAchievementFrames = 100;  // input back at 79

double clamp01(double v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}

/// Scale and alpha of a notice for a frame: in over [inFrom, inTo], out over [outFrom, last].
void pose(platform::Element& e, int f, int inFrom, int inTo, int outFrom, int last, double from) {
  const double in = clamp01(static_cast<double>(f - inFrom + 1) / (inTo - inFrom + 1));
  const double out = outFrom > 0 && f >= outFrom
                         ? 1 - clamp01(static_cast<double>(f - outFrom + 1) / (last - outFrom + 1))
                         : 1;
  // A little overshoot on the way in reads as a pop.
  const double s = from + (1 - from) * in + (in < 1 ? 0.12 * in : 0);
  e.scaleX = e.scaleY = s;
  e.alpha = in * out;
  e.visible = f != 1;
}

}  // namespace

void SlotGame::wireNotifiers() {
  // Feature notice: plays once from frame 2 and wraps to 1, where it stops.
  auto& fn = *featureNotifier;
  fn.setTotalFrames(kFeatureFrames);
  for (int f = 1; f <= kFeatureFrames; ++f) {
    fn.setFrameAction(f, [this, f] {
      pose(*featureNotifier, f, 2, 7, 37, kFeatureFrames, 0.3);
      if (f == 1) featureNotifier->stop();
      if (f == 10 && particles)
        particles->addFlurryParticles({"white", "green", "yellow"}, 5, {w, h});
    });
  }
  // Result notice: input off at 2, holds at 11 until reset to 1.
  auto& bn = *bonusNotifier;
  bn.setTotalFrames(kResultFrames);
  for (int f = 1; f <= kResultFrames; ++f) {
    bn.setFrameAction(f, [this, f] {
      pose(*bonusNotifier, f, 2, 8, 0, kResultFrames, 0.3);
      if (f == 1) bonusNotifier->stop();
      if (f == 2) removeMainListeners();
      if (f == kResultFrames) bonusNotifier->stop();
    });
  }
  // Achievement notice: input off at 2, back at 79 unless free spins are left.
  auto& an = *achievementNotifier;
  an.setTotalFrames(kAchievementFrames);
  for (int f = 1; f <= kAchievementFrames; ++f) {
    an.setFrameAction(f, [this, f] {
      pose(*achievementNotifier, f, 2, 9, 88, kAchievementFrames, 0.6);
      if (f == 1) achievementNotifier->stop();
      if (f == 2) removeMainListeners();
      if (f == 79 && totalFreeSpins == 0) addMainListeners();
    });
  }
  fn.gotoAndStop(1);
  bn.gotoAndStop(1);
  an.gotoAndStop(1);
}

}  // namespace zestrel::engine
