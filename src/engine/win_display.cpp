/*
 * Shows a spin's wins in the winner box in turn, with their paylines, tabs and cells. The cycle is
 * a chain of one-shot scheduled calls: displayWin shows the entry at displayWinPosition_, moves
 * the position on and books stepCall, which comes back to displayWin. next_ holds the booked call,
 * 0 meaning none. Callers fill the list through entries() before start().
 */
#include "engine/win_display.hpp"

#include <charconv>

#include "engine/line_tabs.hpp"

namespace zestrel::engine {

namespace {

void appendInt(std::string& out, long long v) {
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, v).ptr;
  out.append(digits, static_cast<std::size_t>(end - digits));
}

}  // namespace

std::string winText(const rules::LineWin& w, int bet) {
  std::string text;
  text.reserve(48);
  // displayWin tells a reverse win by this leading word and colours its seven letters, so the two
  // must change together.
  text += w.code <= rules::kWild && w.reading == 1 ? "Reverse Line " : "Line ";
  appendInt(text, w.line + 1);
  text += " pays ";
  if (w.code <= rules::kWild) {
    appendInt(text, bet);
    text += " x ";
    fx::GlobalFunctions::appendWhole(text, w.pay);
    if (w.multiplier > 1) {
      text += " x ";
      appendInt(text, w.multiplier);
    }
    text += " = ";
    fx::GlobalFunctions::appendWhole(text, w.amount);
  } else if (w.code == rules::kBonus) {
    text += "BONUS";
  } else {
    appendInt(text, w.freeSpins);
    text += " FREE SPINS";
  }
  return text;
}

WinDisplay::WinDisplay(platform::Scheduler& scheduler, const machine::MachineView& view,
                       const state::Spin& spin, const state::Bank& bank,
                       const state::Preferences& prefs)
    : view_(view),
      spin_(spin),
      bank_(bank),
      prefs_(prefs),
      tabs_(view),
      scheduler_(scheduler),
      cells_(view.winCells, prefs.reducedMotion) {}

WinDisplay::~WinDisplay() {
  stopCycle();
}

void WinDisplay::stopCycle() {
  if (next_ == 0) return;
  scheduler_.cancel(next_);
  next_ = 0;
}

void WinDisplay::startCycle() {
  // Does nothing while a call is booked, so that two chains never run side by side.
  if (next_ == 0) next_ = scheduler_.at(scheduler_.now() + delay_, &WinDisplay::stepCall, this);
}

void WinDisplay::stepCall(void* display, std::uint64_t) {
  auto& self = *static_cast<WinDisplay*>(display);
  // The booked call is spent; its id is cleared first so that displayWin does not try to cancel
  // it.
  self.next_ = 0;
  self.displayWin();
}

void WinDisplay::message(std::string text) {
  auto& box = *view_.meters.winnerBox;
  box.setText(std::move(text));
  box.leadCount = 0;
  box.textColor = kWinnerTextColor;
}

void WinDisplay::stop() {
  stopCycle();
  lightTabs(0);
  cells_.clear();
  // Forgotten too, or the end of a pause would mark the old cells again.
  lastCells_ = 0;
}

void WinDisplay::clear() {
  stop();
  message("GOOD LUCK!");
  displayWinArray_.clear();
}

void WinDisplay::start() {
  if (displayWinArray_.empty()) return;
  displayWinPosition_ = 0;
  displayWin();
}

void WinDisplay::displayWin() {
  stopCycle();
  if (displayWinArray_.empty()) return;
  if (displayWinPosition_ >= displayWinArray_.size()) displayWinPosition_ = 0;
  auto& box = *view_.meters.winnerBox;
  auto showEntry = [&](WinEntry& e) {
    const std::string& text = e.message();
    box.setText(text);
    const bool reverse = text.rfind("Reverse", 0) == 0;
    box.textColor = kEntryColor;
    box.leadCount = reverse ? 7 : 0;
    box.leadColor = myFormatColor;
  };
  const auto& lines = view_.lines;
  if (displayWinPosition_ == 0) {
    if (spin_.win > 0) {
      message("Winner paid: " + displayWinArray_[0].message());
    } else {
      showEntry(displayWinArray_[0]);
    }
    const unsigned won = spin_.result.linesWon;
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i]->visible = (won >> i) & 1;
    lightTabs(won);
    lastCells_ = rules::winCells(spin_.result, spin_.grid);
  } else {
    for (auto& l : lines) l->visible = false;
    auto& e = displayWinArray_[displayWinPosition_];
    showEntry(e);
    unsigned glow = 0;
    // The paid text has line -1, which must reach neither the index nor the shift.
    if (e.line >= 0 && e.line < static_cast<int>(lines.size())) {
      lines[static_cast<std::size_t>(e.line)]->visible = true;
      glow = 1u << e.line;
    }
    lightTabs(glow);
    lastCells_ = e.cells;
  }
  cells_.show(lastCells_);
  displayWinPosition_ =
      displayWinPosition_ + 1 >= displayWinArray_.size() ? 0 : displayWinPosition_ + 1;
  // Read at each step, so a change of quick spin counts from the next message shown.
  delay_ = stepMs();
  startCycle();
}

void WinDisplay::lightTabs(unsigned glow) {
  tabs_.glowLines(bank_.lines, glow);
}

void WinDisplay::pauseDisplayWin(bool pause) {
  // The marks rest while a bonus screen covers them.
  cells_.show(pause ? 0 : lastCells_);
  if (displayWinArray_.size() <= 1) return;
  if (pause) {
    stopCycle();
  } else {
    // The message showing waits its whole delay_ again, not just what was left of it.
    startCycle();
  }
}

}  // namespace zestrel::engine
