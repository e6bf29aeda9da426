#pragma once
// A player that only reacts to what the screen shows, for tests that end the game and start it
// again in the middle of play: it closes an ad, collects the daily reward, presses a notice's
// button once it waits for one, and plays the bonus game that shows (crates in order, the wheel
// and the die by taps, let-it-ride's COLLECT once the token stands on rung 2). It never draws
// from the game's stream, so whatever it does, a game that is resumed draws what it would have.
#include <stdexcept>
#include <string>

#include "app/lib/host.hpp"
#include "app/lib/script_runner.hpp"
#include "bonus/dispatch.hpp"
#include "screens/window_host.hpp"

namespace zestrel::testing {

class ReactingPlayer {
 public:
  explicit ReactingPlayer(app::Host& host) : host_(host) {}

  game::SlotGame& g() { return host_.game(); }
  platform::Platform& pf() { return host_.platform(); }
  platform::Element& el(const std::string& path) {
    auto* e = app::ScriptRunner::resolve(pf().stage.root(), path);
    if (e == nullptr) throw std::runtime_error("no element " + path);
    return *e;
  }
  void press(const std::string& path) { pf().stage.press(el(path)); }

  /// The machine takes a press on SPIN and nothing covers it or waits.
  bool idle() {
    const auto& v = g().view();
    return v.controls.spinBtn->hasPressListener("spinReels") && !host_.router().covered() &&
           !v.notices.result->visibleOnStage() && g().windows().openWindow() == nullptr &&
           !v.screens.rewards->visibleOnStage() && g().model().idle();
  }
  /// Does what waits for the player, if anything: true when it did something.
  bool act() {
    const auto& v = g().view();
    if (host_.router().covered()) {
      host_.router().key("Esc");
      return true;
    }
    if (v.screens.rewards->visibleOnStage()) {
      auto& btn = el("rewards.btn01");
      if (btn.hasPressListeners()) {
        pf().stage.press(btn);
        return true;
      }
    }
    auto* result = v.notices.result.get();
    if (result->visibleOnStage() && result->currentFrame() >= 11) {
      auto* btn = result->find("btn");
      if (btn->hasPressListeners()) {
        pf().stage.press(*btn);
        return true;
      }
    }
    return v.screens.bonusScreenVisible() && bonusMove();
  }
  /// The bet and lines to play (a new launch starts without them: the player sets them again).
  void setBet(int bet, int lines) {
    for (int i = 0; i < 60 && g().state().bank.bet != bet; ++i) press("betBtn");
    for (int i = 0; i < 60 && g().state().bank.lines != lines; ++i) press("linesBtn");
  }

 private:
  bool bonusMove() {
    const auto& s = g().view().screens;
    auto tryPress = [&](platform::Element* e, const char* key) {
      if (e == nullptr || !e->hasPressListener(key)) return false;
      pf().stage.press(*e);
      return true;
    };
    if (s.chooseTillCollect->visible) {
      for (int i = 1; i <= rules::kPickItems; ++i) {
        const std::string n = (i < 10 ? "item0" : "item") + std::to_string(i);
        if (tryPress(s.chooseTillCollect->child(n), "chooseItem")) return true;
      }
      return false;
    }
    if (s.spinWheel->visible) return tryPress(s.spinWheel->child("wheel"), "spinWheel");
    if (s.letItRide->visible) {
      auto* die = s.letItRide->child("dice")->child("dice");
      if (g().play().bonus().rung >= 2 && die->hasPressListener("rollDice"))
        return tryPress(s.letItRide->child("collectBtn"), "collect");
      return tryPress(die, "rollDice");
    }
    if (s.gameBoard->visible)
      return tryPress(s.gameBoard->child("dice")->child("dice"), "rollDice");
    return false;
  }

  app::Host& host_;
};

}  // namespace zestrel::testing
