#pragma once
// The daily-reward window: five day panels (day01 .. day05: "DAY n" in textBox, the reward in
// textBox2; look 1 plain, look 2 today) and COLLECT (btn01). It opens over the machine at
// start-up when a reward is due and stays until COLLECT is pressed; the machine keeps its input
// meanwhile, and the close buttons of the other windows never close it.
#include <vector>

#include "fx/sounds.hpp"
#include "machine/machine_flow.hpp"
#include "platform/display.hpp"
#include "state/game_state.hpp"

namespace zestrel::screens {

class RewardWindow {
 public:
  RewardWindow(platform::ElementPtr container, const state::Daily& daily,
               const state::ShopLevels& levels, fx::Sounds& sounds, machine::MachineFlow& flow);

  /// checkDate's part: the panels read "DAY 1" .. "DAY 5" and "$5" .. "$100".
  void labelDays();
  /// The window for the reward of day `consecutive`: "UNLOCK 25¢" on day five while 25¢ is
  /// locked, today's panel lit, COLLECT wired.
  void showReward();
  /// COLLECT: the reward is paid (and saved); the register sound; the machine's boxes show the
  /// cash; the window closes.
  void collectReward();
  void hide();
  bool isOpen() const { return container_->visible; }

  /// The five panels, in order (days).
  const std::vector<platform::ElementPtr>& days() const { return days_; }

 private:
  platform::ElementPtr container_;
  const state::Daily& daily_;
  const state::ShopLevels& levels_;
  fx::Sounds& sounds_;
  machine::MachineFlow& flow_;
  std::vector<platform::ElementPtr> days_;
  platform::ElementPtr btn_;
};

}  // namespace zestrel::screens
