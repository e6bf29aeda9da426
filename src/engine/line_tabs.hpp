#pragma once
// The numbered line tabs at both ends of the reels: a line in play shows its tabs lit, a line out
// of play dark, and the lines whose win message shows (all the winning lines with the paid total)
// glow.
#include <array>

#include "machine/machine_view.hpp"

namespace zestrel::engine {

/// The lines marked in `glow` glowing, the other lines lit or dark as their play has them (none
/// marked: lines 1..lines lit, the others dark).
void glowLines(const machine::MachineView& view, int lines, const std::array<bool, 15>& glow);

}  // namespace zestrel::engine
