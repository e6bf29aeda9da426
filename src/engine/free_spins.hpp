#pragma once
// The free-spin series as the player sees it: the "FREE SPINS x" announcement, the spins that
// follow each other by themselves (2000 ms after a spin without a win, 4000 ms after a win; 800
// and 1600 ms with quick spin), and the summary. The model keeps the series; this shows it, in
// the series' own look: the machine's look 2 and a panel over the bet controls with the counter
// ("FREE SPIN 3 OF 8", the series' length so far: its spins played and left, a spin's own award
// counted from its end) and the series' running total. A series resumed after a restart does not
// know the spins it played before: its counter shows the spins left instead.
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
                 const machine::MachineView& view, fx::GlobalFunctions& global, fx::Sounds& sounds,
                 fx::Notices& notices, fx::Celebration& celebration, machine::MachineFlow& flow);
  ~FreeSpinSeries();
  FreeSpinSeries(const FreeSpinSeries&) = delete;
  FreeSpinSeries& operator=(const FreeSpinSeries&) = delete;

  /// The pause before the next free spin, after a spin that won or did not.
  platform::TimeMs pauseMs(bool won) const;

  /// summary: the series has ended, show what it won. Otherwise a new series is announced, or
  /// the next free spin waits its pause.
  void activateFreeSpins(bool summary);
  /// The announcement's START: the first free spin.
  void startFreeSpins();
  /// The pause is over: the next free spin.
  void nextSpin();
  /// The summary's COLLECT: back to the machine, or to the achievement notice. (A series that
  /// won 15 times its total bet or more is celebrated as its summary shows.)
  void endFreeSpins();
  /// After a start from storage with a series under way: its look and its count.
  void resumeSeries();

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
  /// The series' look on or off as the model stands, and its panel's texts; awardedNow: free spins
  /// the spin under way has won (shown from its end).
  void showLook(int awardedNow = 0);

  /// The pause before the next free spin: a plain scheduled call while it lasts.
  static void nextCall(void* series, std::uint64_t);
  platform::EventId next_ = 0;
};

}  // namespace zestrel::engine
