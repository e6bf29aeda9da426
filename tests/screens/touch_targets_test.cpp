// Every target a finger presses, on every screen the game shows, takes presses over at least
// ui::kTouch x ui::kTouch canvas units (44 CSS pixels on a 740 x 360 phone screen), and no two
// targets of one screen overlap, so that a thumb's tap lands on the one it meant. A target is a
// visible element that takes presses, has press or drag listeners of its own and is not covered
// (a tap on the middle of its hit box reaches it: the machine's buttons under a window are not
// targets of that window's screen); one that covers the whole canvas (a veil that closes a panel)
// is a backstop under everything and overlaps by design.
#include <gtest/gtest.h>

#include <algorithm>

#include "bonus/bonus_fixture.hpp"
#include "screens/ui.hpp"

namespace zestrel::testing {
namespace {

struct Target {
  std::string path;
  const platform::Element* e;
  double x0, y0, x1, y1;  ///< the hit box on the canvas
  bool backstop() const {
    return x0 <= 0 && y0 <= 0 && x1 >= platform::Stage::kWidth && y1 >= platform::Stage::kHeight;
  }
};

bool within(const platform::Element* inner, const platform::Element* outer) {
  for (const auto* a = inner; a != nullptr; a = a->parent())
    if (a == outer) return true;
  return false;
}

void collect(const platform::Stage& stage, const platform::Element& e, const std::string& path,
             std::vector<Target>& out) {
  if (!e.visible || !(e.alpha > 0)) return;
  const std::string p = path.empty() ? e.name : path + "." + e.name;
  if (!e.ignoresPresses && (e.hasPressListeners() || e.hasDragListeners())) {
    const platform::Box b = e.hitBox();
    Target t{p, &e, 0, 0, 0, 0};
    e.localToStage(b.x, b.y, t.x0, t.y0);
    e.localToStage(b.x + b.w, b.y + b.h, t.x1, t.y1);
    const platform::Element* hit = stage.hitTest((t.x0 + t.x1) / 2, (t.y0 + t.y1) / 2);
    if (hit != nullptr && within(hit, &e)) out.push_back(t);
  }
  if (e.childrenIgnorePresses) return;
  for (const auto& c : e.children()) collect(stage, *c, p, out);
}

class TouchTargets : public BonusTest {
 protected:
  /// Checks the screen as it is now; `want` are targets it must have (by their last names).
  void check(const std::string& scene, const std::vector<std::string>& want) {
    SCOPED_TRACE(scene);
    std::vector<Target> targets;
    collect(hp().stage(), hp().stage().root(), "", targets);
    for (const std::string& name : want) {
      EXPECT_TRUE(std::any_of(targets.begin(), targets.end(),
                              [&](const Target& t) { return t.e->name == name; }))
          << "no target " << name;
    }
    for (const Target& t : targets) {
      EXPECT_GE(t.x1 - t.x0, screens::ui::kTouch - 1e-9) << t.path << " is too narrow";
      EXPECT_GE(t.y1 - t.y0, screens::ui::kTouch - 1e-9) << t.path << " is too low";
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
      for (std::size_t j = i + 1; j < targets.size(); ++j) {
        const Target &a = targets[i], &b = targets[j];
        if (a.backstop() || b.backstop() || within(a.e, b.e) || within(b.e, a.e)) continue;
        const bool overlap = std::min(a.x1, b.x1) > std::max(a.x0, b.x0) &&
                             std::min(a.y1, b.y1) > std::max(a.y0, b.y0);
        EXPECT_FALSE(overlap) << a.path << " and " << b.path << " overlap";
      }
    }
    ++checked_;
  }
  void page(const std::string& window) { press(window + ".nextBtn"); }
  int checked_ = 0;
};

TEST_F(TouchTargets, EveryScreenIsThumbSizedWithoutOverlaps) {
  check("the machine", {"menuBtn", "paysBtn", "autoBtn", "quickBtn", "creditBtn", "linesBtn",
                        "betBtn", "spinBtn"});
  press("autoBtn");
  check("the autoplay panel", {"spins10", "spins100", "feature", "winOff", "win50", "cashDown",
                               "cashUp", "startBtn", "closeBtn"});
  press("autoBtn.panel.closeBtn");
  press("menuBtn");
  check("the menu", {"btn01", "btn07", "btn08", "fbBtn", "closeBtn"});
  press("menu.btn01");
  check("achievements, page 1", {"nextBtn", "closeBtn"});
  page("achievements");
  check("achievements, page 2", {"prevBtn", "nextBtn", "closeBtn"});
  press("achievements.closeBtn");
  press("menuBtn");
  press("menu.btn02");
  check("options", {"audioBtn", "motionBtn", "quickSpinBtn", "vibrationBtn", "musicSlider",
                    "effectsSlider", "btn01", "closeBtn"});
  press("options.btn01");
  check("options, the reset's question", {"btn01", "btn02", "closeBtn"});
  press("options.btn02");
  press("options.closeBtn");
  press("menuBtn");
  press("menu.btn03");
  page("help");
  check("help, page 2", {"prevBtn", "nextBtn", "closeBtn"});
  press("help.closeBtn");
  press("menuBtn");
  press("menu.btn04");
  page("statistics");
  check("statistics, page 2", {"prevBtn", "nextBtn", "closeBtn"});
  press("statistics.closeBtn");
  press("menuBtn");
  press("menu.btn05");
  page("shop");
  check("the shop, page 2", {"btn01", "btn04", "prevBtn", "nextBtn", "closeBtn"});
  press("shop.closeBtn");
  press("menuBtn");
  press("menu.btn06");
  check("more apps", {"btn01", "closeBtn"});
  press("moreApps.closeBtn");
  press("paysBtn");
  page("paytable");
  check("the pays table, page 2", {"prevBtn", "nextBtn", "closeBtn"});
  press("paytable.closeBtn");
  ASSERT_TRUE(idle());

  // The free-spin notice, grown to its full size.
  setBetLines(1, 1);
  spinWith({{{1, 11, 3}, {4, 1, 6}, {1, 11, 3}, {4, 2, 6}, {1, 11, 3}}});
  toSpinEnd();
  wait(2000);
  ASSERT_TRUE(v().notices.result->visibleOnStage());
  check("the free-spin notice", {"btn"});
  toIdle();

  const struct {
    Game game;
    Draws draws;
    const char* scene;
    std::vector<std::string> want;
  } bonuses[] = {
      {kChoose, prizesFirst(), "choose-till-collect", {"item01", "item15"}},
      {kWheel, {}, "the wheel", {"wheel"}},
      {kRide, {pick(1, 2)}, "let-it-ride", {"dice", "collectBtn"}},
      {kBoard, {}, "the game board", {"dice"}},
  };
  for (const auto& b : bonuses) {
    ASSERT_TRUE(idle()) << b.scene;
    openBonus(b.game, b.draws);
    wait(1000);
    check(b.scene, b.want);
    for (int i = 0; i < 400 && !noticeShows(); ++i)
      if (!app::playBonusMove(g())) wait(500);
    ASSERT_TRUE(noticeShows()) << b.scene;
    wait(1000);
    check(std::string(b.scene) + ": its result", {"btn"});
    toIdle();
  }
  // The last games, after those.
  press("menuBtn");
  press("menu.btn08");
  check("the history", {"nextBtn", "closeBtn"});
  press("history.closeBtn");
  EXPECT_EQ(checked_, 22);
}

}  // namespace
}  // namespace zestrel::testing
