#pragma once
// The layout that builds every screen's display elements on the logical canvas (960 x 540).
#include "machine/machine_view.hpp"
#include "platform/display.hpp"

namespace zestrel::screens {

/// Creates the outermost clip with the opening splash, the machine screen (buttons, boxes, reels,
/// line marks), the notices, and the (hidden) containers of the windows and bonus screens, which
/// their own classes fill, and puts the outermost clip on the stage.
machine::MachineView buildScreens(platform::Stage& stage);

}  // namespace zestrel::screens
