#pragma once
// The free-spin series as the player sees it: the "FREE SPINS x" announcement, the spins that
// follow each other by themselves (2000 ms after a spin without a win, 4000 ms after a win; 800
// and 1600 ms with quick spin), and the summary. The model keeps the series; this shows it.
#include <memory>

#include "fx/celebration.hpp"
#include "fx/global_functions.hpp"
#include "fx/notices.hpp"
#include "fx/sounds.hpp"
#include "machine/machine_flow.hpp"
#include "machine/machine_view.hpp"
#include "machine/play.hpp"
#include "platform/scheduler.hpp"
#include "state/game_state.hpp"

namespace zestrel::engine {

class FreeSpinSeries {
 public:
  FreeSpinSeries(platform::Scheduler& scheduler, machine::Play& play,
                 const machine::MachineView& view, fx::GlobalFunctions& global,
                 fx::Sounds& sounds, fx::Notices& notices, fx::Celebration& celebration,
                 machine::MachineFlow& flow);

  /// The pause before the next free spin, after a spin that won or did not.
  platform::TimeMs pauseMs(bool won) const;

  /// summary: the series has ended, show what it won. Otherwise a new series is announced, or
  /// the next free spin waits its pause.
  void activateFreeSpins(bool summary);
  /// The announcement's START: the first free spin.
  void startFreeSpins();
  /// The pause is over: the next free spin.
  void nextSpin();
  /// The summary's COLLECT: back to the machine, or to the achievement notice; a series that won
  /// 15 times its total bet or more is celebrated once the notices have gone.
  void endFreeSpins();

 private:
  platform::Scheduler& scheduler_;
  machine::Play& play_;
  const state::FreeSpins& free_;
  const state::Spin& spin_;
  const state::Preferences& prefs_;
  const state::Bank& bank_;
  const machine::MachineView& view_;
  fx::GlobalFunctions& global_;
  fx::Sounds& sounds_;
  fx::Notices& notices_;
  fx::Celebration& celebration_;
  machine::MachineFlow& flow_;
  std::unique_ptr<platform::Timer> freeSpinDelay_;
};

}  // namespace zestrel::engine
