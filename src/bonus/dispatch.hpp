#pragma once
// The machine's side of every bonus: the trigger and its dramatic 3000 ms pause, the game drawn
// and played, paying its total with the "YOU WON" notice, and handing control back to the
// achievement notice, the free spins or the idle machine.
#include <memory>

#include "fx/global_functions.hpp"
#include "fx/notices.hpp"
#include "fx/sounds.hpp"
#include "machine/machine_flow.hpp"
#include "machine/machine_view.hpp"
#include "platform/scheduler.hpp"
#include "state/game_state.hpp"

namespace zestrel::bonus {

class BonusDispatch {
 public:
  struct Parts {
    state::Bank& bank;
    state::Spin& spin;
    const state::FreeSpins& freeSpins;
    state::Statistics& stats;
  };
  BonusDispatch(platform::Scheduler& scheduler, Parts parts, const machine::MachineView& view,
                fx::GlobalFunctions& global, fx::Sounds& sounds, fx::Notices& notices,
                machine::MachineFlow& flow);

  void triggerBonus();
  void showBonus();
  /// Pays a finished bonus game's total (credits) and shows the result notice.
  void endBonusNotifier(rules::Credits total);
  void removeBonusNotifier();

 private:
  Parts s_;
  const machine::MachineView& view_;
  fx::GlobalFunctions& global_;
  fx::Sounds& sounds_;
  fx::Notices& notices_;
  machine::MachineFlow& flow_;
  std::unique_ptr<platform::Timer> bonusDelay_;
};

}  // namespace zestrel::bonus
