#pragma once
// The game on the headless backend with helpers for the windows: opening one from the menu, the
// saved record in the store's memory, and the sounds played since the last look.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/lib/bonus_player.hpp"
#include "engine/bets.hpp"
#include "engine/game_fixture.hpp"
#include "platform/store.hpp"
#include "progress/saved_game.hpp"
#include "screens/menu_window.hpp"
#include "screens/window_host.hpp"

namespace zestrel::testing {

class WindowTest : public GameTest {
 protected:
  explicit WindowTest(std::uint64_t seed = 11) : GameTest(seed) {}

  /// MENU, then the menu button with that text.
  void openFromMenu(const std::string& caption) {
    press("menuBtn");
    for (int i = 1; i <= screens::MenuWindow::kButtons; ++i) {
      const std::string b = "menu.btn0" + std::to_string(i);
      if (text(b) == caption) return press(b);
    }
    ADD_FAILURE() << "no menu button " << caption;
  }
  bool shows(const std::string& path) { return el(path).visibleOnStage(); }
  int frame(const std::string& path) { return el(path).currentFrame(); }
  /// A number the game has written into the store (in memory; not necessarily flushed).
  double saved(const std::string& key) {
    auto v = g().savedGame().store().read(key);
    const double* d = v ? std::get_if<double>(&*v) : nullptr;
    return d ? *d : -1;
  }
  /// The record as it is on storage.
  nlohmann::json stored() { return nlohmann::json::parse(host->storedRecord()); }
  bool played(const std::vector<std::string>& sounds, const std::string& name) {
    return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
  }
  /// Lets whatever the machine is doing run out, pressing a waiting notice's button and playing
  /// any bonus game to its end, until the machine is idle again.
  void settle() {
    toIdle(400);
    ASSERT_TRUE(idle());
  }
  /// Plays the bonus game that shows (or is about to) until its result notice waits.
  void playBonusToItsResult() {
    for (int i = 0; i < 400 && !v().notices.result->visibleOnStage(); ++i)
      if (!app::playBonusMove(g())) wait(500);
    ASSERT_TRUE(v().notices.result->visibleOnStage());
  }
  /// Cash in dollars as the machine's boxes show it.
  void setCash(rules::Cents c) {
    st().bank.cash = c;
    g().bets().pushCashCredits();
  }
};

}  // namespace zestrel::testing
