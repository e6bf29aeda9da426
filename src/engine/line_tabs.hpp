#pragma once
// The numbered line tabs at both ends of the reels: a line in play shows its tabs lit, a line out
// of play dark, and the lines whose win message shows (all the winning lines with the paid total)
// glow.
#include "machine/machine_view.hpp"

namespace zestrel::engine {

/// The tabs as the win display sets them (nothing else does): each line's look is remembered, so
/// a new look touches only the lines it changes; the win display steps for hours.
class LineTabs {
 public:
  explicit LineTabs(const machine::MachineView& view) : view_(view) {}
  /// The lines marked in `glow` (bit i: line i + 1) glowing, the other lines lit or dark as their
  /// play has them (none marked: lines 1..lines lit, the others dark).
  void glowLines(int lines, unsigned glow);

 private:
  const machine::MachineView& view_;
  /// The lines' looks as last set, one bit a line: glowing, and lit (in play, not glowing); the
  /// others dark. Nothing is set before the first call.
  bool set_ = false;
  unsigned glowing_ = 0, lit_ = 0;
};

}  // namespace zestrel::engine
