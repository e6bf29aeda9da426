#pragma once
// The cells of the win the win display shows: each marked cell wears a glowing frame that pulses
// (worked out from the clock when the screen is drawn or read, no event of its own), every other
// cell is dimmed; with no cells marked, nothing is. Under reduced motion the frames stand still.
#include "machine/machine_view.hpp"
#include "platform/display.hpp"
#include "rules/win_cells.hpp"

namespace zestrel::engine {

class WinCells {
 public:
  /// One pulse of the frames, ms.
  static constexpr platform::TimeMs kPulseMs = 800;

  WinCells(const machine::MachineView::WinCells& view, const bool& reducedMotion);
  ~WinCells();
  WinCells(const WinCells&) = delete;
  WinCells& operator=(const WinCells&) = delete;

  /// Marks these cells (a pulse from now) and dims the others; none: nothing marked or dimmed.
  void show(rules::CellSet cells);
  void clear() { show(0); }
  rules::CellSet shown() const { return shown_; }

 private:
  void pulse(platform::TimeMs now);
  void hook(bool on);

  machine::MachineView::WinCells view_;
  const bool& reducedMotion_;
  rules::CellSet shown_ = 0;
  platform::TimeMs since_ = 0;
  /// The pulse's prepare hook: added once, on only while frames pulse.
  platform::ListenerId hook_{};
  bool hooked_ = false;
};

}  // namespace zestrel::engine
