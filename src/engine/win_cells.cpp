#include "engine/win_cells.hpp"

#include <bit>
#include <cmath>
#include <numbers>

namespace zestrel::engine {

namespace {
constexpr const char* kHook = "winCells";
constexpr double kSwell = 0.05;  // of a frame's size at the top of a pulse
}  // namespace

WinCells::WinCells(const machine::MachineView::WinCells& view, const bool& reducedMotion)
    : view_(view), reducedMotion_(reducedMotion) {
  if (!view_.root) return;
  auto& stage = view_.root->stage();
  hook_ = stage.addPrepareHook(kHook, [this](platform::TimeMs now) { pulse(now); });
  stage.setPrepareHookOn(hook_, false);
}

WinCells::~WinCells() {
  if (view_.root) view_.root->stage().removePrepareHook(hook_);
}

void WinCells::hook(bool on) {
  if (on == hooked_ || !view_.root) return;
  view_.root->stage().setPrepareHookOn(hook_, on);
  hooked_ = on;
}

void WinCells::show(rules::CellSet cells) {
  const rules::CellSet was = shown_;
  if (cells == 0 && was == 0) return;
  shown_ = cells;
  // Only the cells whose look changes are touched: a spin that wins nothing costs nothing here.
  auto each = [](unsigned bits, auto&& fn) {
    for (; bits != 0; bits &= bits - 1) fn(static_cast<std::size_t>(std::countr_zero(bits)));
  };
  each(was, [&](std::size_t i) {
    // At rest again: its own box, fully lit.
    auto& m = *view_.marks[i];
    m.scaleX = m.scaleY = m.alpha = 1;
    m.x = static_cast<double>(i / 3) * (view_.root->width / 5);
    m.y = static_cast<double>(i % 3) * m.height;
  });
  each(static_cast<unsigned>(cells ^ was),
       [&](std::size_t i) { view_.marks[i]->visible = (cells >> i) & 1; });
  constexpr unsigned kAll = (1u << 15) - 1;
  const unsigned dims = cells != 0 ? ~cells & kAll : 0, dimsWere = was != 0 ? ~was & kAll : 0;
  each(dims ^ dimsWere, [&](std::size_t i) { view_.dims[i]->visible = (dims >> i) & 1; });
  if (cells == 0 || reducedMotion_) return hook(false);
  since_ = view_.root->stage().scheduler().now();
  hook(true);
}

void WinCells::pulse(platform::TimeMs now) {
  // 0 at rest (the frame at its size, fully lit), 1 at the top of the swell.
  const double phase = static_cast<double>((now - since_) % kPulseMs) / kPulseMs;
  const double p = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * phase);
  const double s = 1 + kSwell * p;
  for (std::size_t i = 0; i < view_.marks.size(); ++i) {
    if (((shown_ >> i) & 1) == 0) continue;
    auto& m = *view_.marks[i];
    const double homeX = static_cast<double>(i / 3) * (view_.root->width / 5);
    const double homeY = static_cast<double>(i % 3) * m.height;
    m.scaleX = m.scaleY = s;
    m.x = homeX - m.width * (s - 1) / 2;
    m.y = homeY - m.height * (s - 1) / 2;
    m.alpha = 1 - 0.35 * p;
  }
}

}  // namespace zestrel::engine
