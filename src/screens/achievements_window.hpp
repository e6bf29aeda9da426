#pragma once
// The achievements window: four pages. Page 1 shows the 36 symbol trophies (t01a .. t12c: a row
// per symbol code, columns a, b, c for five, four and three of a kind); pages 2, 3 and 4 show the
// progress trophies 0-7, 8-15 and 16-23 as stars star01 .. star08, each with its label (textBox)
// and its progress against the target (textBox2). A page of stars first runs checkProgression, so
// a trophy whose measure is already met shows as achieved (after a reset, for one).
#include "machine/machine_flow.hpp"
#include "screens/window_host.hpp"
#include "state/game_state.hpp"

namespace zestrel::screens {

class AchievementsWindow : public Window {
 public:
  static constexpr int kPages = 1 + rules::kProgressTrophies / 8;

  struct Parts {
    const state::Trophies& trophies;
    const state::Statistics& stats;
  };
  AchievementsWindow(platform::ElementPtr container, WindowHost& host, Parts parts,
                     machine::MachineFlow& flow);

  void open() override;
  void close() override;
  int pageCount() const override { return kPages; }
  /// The contents show frame 1 for page 1, frame 2 for the others; then the page is filled
  /// (loadAchievements).
  void showPage(int page) override;
  void loadAchievements(int page);

  /// The progress text of row r: "target/target" once the measure is met; otherwise the measure
  /// (page 2: the winnings in dollars and cents; pages 3 and 4: a count) "/" the target.
  std::string progressText(int row) const;

 private:
  WindowHost& host_;
  Parts s_;
  machine::MachineFlow& flow_;
  platform::ElementPtr contents_, trophyPage_, starPage_, pageBox_;
};

}  // namespace zestrel::screens
