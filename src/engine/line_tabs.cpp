#include "engine/line_tabs.hpp"

namespace zestrel::engine {

namespace {

constexpr int kOut = 1, kInPlay = 2, kGlow = 3;
constexpr platform::Rgb kDimNumber = 0x8C93B0, kLitNumber = 0x101426;

void look(const machine::MachineView& view, std::size_t line, int frame) {
  for (const auto& side : view.lineTabs) {
    auto& tab = side[line];
    if (!tab || tab->currentFrame() == frame) continue;
    tab->gotoAndStop(frame);
    // The tab's one child is its number.
    if (!tab->children().empty())
      tab->children().front()->textColor = frame == kOut ? kDimNumber : kLitNumber;
  }
}

}  // namespace

void LineTabs::glowLines(int lines, const std::array<bool, 15>& glow) {
  if (lines == lines_ && glow == glow_) return;  // the same look again
  lines_ = lines;
  glow_ = glow;
  for (std::size_t i = 0; i < glow.size(); ++i) {
    const int frame = glow[i] ? kGlow : static_cast<int>(i) < lines ? kInPlay : kOut;
    if (shown_[i] == frame) continue;
    shown_[i] = frame;
    look(view_, i, frame);
  }
}

}  // namespace zestrel::engine
