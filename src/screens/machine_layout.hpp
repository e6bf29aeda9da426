#pragma once
// The layout that builds every screen's display elements on the logical canvas (960 x 540).
namespace zestrel::engine {
class SlotGame;
}

namespace zestrel::screens {

/// Creates the outermost clip with the opening splash, the machine screen (buttons, boxes, reels,
/// line marks), the notices, and the (hidden) windows and bonus screens, and stores them in the
/// controller's screen fields.
void buildScreens(engine::SlotGame& g);
/// The seven menu captions.
void writeMenuCaptions(engine::SlotGame& g);

}  // namespace zestrel::screens
