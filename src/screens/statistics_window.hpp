#pragma once
// The statistics window: three pages of nine rows (textBox01 .. textBox09 beside their captions):
// the counts and winnings, the best win at each credit value, and the best runs. A page is filled
// (loadStats) before it shows.
#include "screens/window_host.hpp"
#include "state/game_state.hpp"

namespace zestrel::screens {

class StatisticsWindow : public Window {
 public:
  static constexpr int kPages = 3, kRows = 9;

  StatisticsWindow(platform::ElementPtr container, WindowHost& host,
                   const state::Statistics& stats);

  void open() override;
  void close() override;
  int pageCount() const override { return contents_->totalFrames(); }
  void showPage(int page) override;
  /// The texts of page 1..3: counts with thousands separators, dollars with cents; the win
  /// ratio's own rules (rules::winRatioText); unused rows empty.
  void loadStats(int page);

 private:
  WindowHost& host_;
  const state::Statistics& stats_;
  platform::ElementPtr contents_;
};

}  // namespace zestrel::screens
