#pragma once
// The free-spin series: the "FREE SPINS x" announcement, the spins that follow each other by
// themselves (2000 ms after a spin without a win, 4000 ms after a win), and the summary.
#include <memory>

#include "fx/global_functions.hpp"
#include "fx/notices.hpp"
#include "fx/sounds.hpp"
#include "machine/machine_flow.hpp"
#include "machine/machine_view.hpp"
#include "platform/scheduler.hpp"
#include "state/game_state.hpp"

namespace zestrel::engine {

class FreeSpinSeries {
 public:
  FreeSpinSeries(platform::Scheduler& scheduler, state::FreeSpins& freeSpins,
                 const state::Spin& spin, const machine::MachineView& view,
                 fx::GlobalFunctions& global, fx::Sounds& sounds, fx::Notices& notices,
                 machine::MachineFlow& flow);

  /// summary: the series has ended, show what it won. Otherwise a new series is announced, or
  /// the next free spin waits its pause.
  void activateFreeSpins(bool summary);
  /// The announcement's START: the first free spin.
  void startFreeSpins();
  /// The pause is over: the next free spin.
  void nextSpin();
  /// The summary's COLLECT: back to the machine, or to the achievement notice.
  void endFreeSpins();

 private:
  platform::Scheduler& scheduler_;
  state::FreeSpins& free_;
  const state::Spin& spin_;
  const machine::MachineView& view_;
  fx::GlobalFunctions& global_;
  fx::Sounds& sounds_;
  fx::Notices& notices_;
  machine::MachineFlow& flow_;
  std::unique_ptr<platform::Timer> freeSpinDelay_;
};

}  // namespace zestrel::engine
