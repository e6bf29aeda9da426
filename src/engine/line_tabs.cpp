/*
 * Keeps the tabs at both ends of the reels in one of three looks by comparing bit masks with those
 * of the last call, so only lines whose look changed reach the elements.
 */
#include "engine/line_tabs.hpp"

#include <bit>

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

void LineTabs::glowLines(int lines, unsigned glow) {
  constexpr unsigned kAll = (1u << 15) - 1;
  const unsigned glowing = glow & kAll;
  // Handles 15 and above apart, so the shift stays in range. With 3 lines and glow 0b010, inPlay
  // is 0b111 and lit 0b101.
  const unsigned inPlay = lines <= 0 ? 0 : lines >= 15 ? kAll : (1u << lines) - 1;
  const unsigned lit = inPlay & ~glowing;  // glowing, else lit in play, else dark
  // The first call has nothing to compare with and sets all fifteen.
  const unsigned changed = set_ ? (glowing ^ glowing_) | (lit ^ lit_) : kAll;
  set_ = true;
  glowing_ = glowing;
  lit_ = lit;
  for (unsigned bits = changed; bits != 0; bits &= bits - 1) {
    const auto line = static_cast<std::size_t>(std::countr_zero(bits));
    look(view_, line, (glowing >> line) & 1 ? kGlow : (lit >> line) & 1 ? kInPlay : kOut);
  }
}

}  // namespace zestrel::engine
