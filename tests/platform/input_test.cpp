/*
 * Feeds pointer, focus, sensor and exit calls into Input and checks which listeners run and with
 * what values. The fixture puts one button on a Stage and records presses and swipes, so a test
 * makes a gesture and then compares the records. Gesture duration comes from the Scheduler that
 * the helper advances by hand, so no real waiting is involved. Records pile up until cleared,
 * which is why the table loops empty one before each case.
 */
#include "platform/input.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zestrel::platform {
namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Covers 100 to 150 on both axes. Whether a test's point hits or misses depends on these
    // numbers, so moving the button changes the expected presses.
    button = stage.make("spinBtn", 100, 100, 50, 50);
    stage.addOnTop(button);
    button->addPressListener("count", [this](const PressEvent& ev) {
      presses.push_back(ev.target->name);
      pressPoint = {ev.stageX, ev.stageY};
    });
    input.addSwipeListener(
        "log", [this](const SwipeEvent& ev) { swipes.emplace_back(ev.offsetX, ev.offsetY); });
  }

  // Pointer down at (x0, y0), up at (x1, y1) after ms.
  void gesture(double x0, double y0, double x1, double y1, TimeMs ms) {
    // The single move goes to the midpoint before the clock advances, so the time between down and
    // up is exactly ms.
    input.pointerDown(x0, y0);
    input.pointerMove((x0 + x1) / 2, (y0 + y1) / 2);
    sched.advance(ms);
    input.pointerUp(x1, y1);
  }

  // Declared in dependency order: the stage is built on the scheduler and the input on the stage,
  // and destruction runs the other way round.
  Scheduler sched;
  Stage stage{sched};
  Input input{stage};
  ElementPtr button;
  std::vector<std::string> presses;
  std::pair<double, double> pressPoint;
  std::vector<std::pair<int, int>> swipes;
};

TEST_F(InputTest, SwipesAlongTheDominantAxisOnly) {
  struct Case {
    const char* what;
    double x0, y0, x1, y1;
    TimeMs ms;
    std::vector<std::pair<int, int>> want;
  };
  // The distance limit is 40 along the longer axis, inclusive: 540 - 500 passes and 39 does not.
  // The 35 by 35 diagonal is about 49 long yet gives nothing, so straight-line length is not what
  // counts.
  const std::vector<Case> cases{
      {"left", 500, 300, 420, 310, 200, {{-1, 0}}},
      {"right", 500, 300, 600, 280, 200, {{1, 0}}},
      {"up", 500, 300, 490, 200, 200, {{0, -1}}},
      {"down", 500, 300, 530, 420, 200, {{0, 1}}},
      {"just long enough", 500, 300, 540, 300, 100, {{1, 0}}},
      {"too short", 500, 300, 539, 300, 100, {}},
      {"diagonal, short on the dominant axis", 500, 300, 535, 335, 100, {}},
      {"at the time limit", 500, 300, 500, 400, 1000, {{0, 1}}},
      {"too slow", 500, 300, 500, 400, 1001, {}},
  };
  for (const Case& c : cases) {
    swipes.clear();
    gesture(c.x0, c.y0, c.x1, c.y1, c.ms);
    EXPECT_EQ(swipes, c.want) << c.what;
  }
  EXPECT_TRUE(presses.empty());
}

TEST_F(InputTest, TapPressesTheElementUnderTheDownPoint) {
  struct Case {
    const char* what;
    double x0, y0, x1, y1;
    std::size_t presses;
  };
  // A tap needs the up point on the element too: 145 to 155 moves just 10 but ends past the edge
  // at 150. The 25 slide is beyond the slop and still under the 40 a swipe needs.
  const std::vector<Case> cases{
      {"still tap", 120, 120, 120, 120, 1},
      {"small slide within the slop", 120, 120, 128, 128, 1},
      {"slid off the element within the slop", 145, 120, 155, 120, 0},
      {"slid too far: neither tap nor swipe", 110, 120, 135, 120, 0},
      {"tap on empty canvas", 400, 400, 400, 400, 0},
  };
  for (const Case& c : cases) {
    presses.clear();
    gesture(c.x0, c.y0, c.x1, c.y1, 150);
    EXPECT_EQ(presses.size(), c.presses) << c.what;
  }
  EXPECT_TRUE(swipes.empty());
  gesture(121, 122, 125, 125, 5000);  // a slow tap is still a tap
  EXPECT_EQ(presses, std::vector<std::string>{"spinBtn"});
  // The listener is given the down point, not the up point (125, 125).
  EXPECT_EQ(pressPoint, (std::pair<double, double>{121, 122}));
}

TEST_F(InputTest, TargetGoneBeforeTheUpIsIgnored) {
  input.pointerDown(120, 120);
  EXPECT_TRUE(input.pointerIsDown());
  // Off the stage and then released by the fixture as well, so the up arrives for a target the
  // test no longer holds.
  button->removeFromParent();
  button.reset();
  input.pointerUp(120, 120);
  EXPECT_FALSE(input.pointerIsDown());
  EXPECT_TRUE(presses.empty());
  input.pointerUp(120, 120);  // an up without a down
  EXPECT_TRUE(presses.empty());
}

TEST_F(InputTest, FocusListenersRunOncePerChange) {
  std::vector<std::string> log;
  input.addDeactivateListener("d", [&] { log.push_back("deactivate"); });
  input.addDeactivateListener("d", [&] { log.push_back("duplicate"); });
  input.addActivateListener("a", [&] { log.push_back("activate"); });
  // Input starts out focused, so this is no change and must not log "activate".
  input.focusGained();  // already focused
  input.focusLost();
  input.focusLost();
  EXPECT_FALSE(input.hasFocus());
  input.focusGained();
  input.focusGained();
  EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "activate"}));
  EXPECT_TRUE(input.hasDeactivateListener("d"));
  input.removeDeactivateListener("d");
  input.removeDeactivateListener("d");
  EXPECT_FALSE(input.hasDeactivateListener("d"));
  EXPECT_TRUE(input.hasActivateListener("a"));
}

TEST_F(InputTest, ListenersAreKeyedAndIterateOverASnapshot) {
  std::vector<std::string> log;
  input.addSwipeListener("log", [&](const SwipeEvent&) { log.push_back("duplicate"); });
  input.addSwipeListener("first", [&](const SwipeEvent&) {
    log.push_back("first");
    input.removeSwipeListener("second");
    input.addSwipeListener("third", [&](const SwipeEvent&) { log.push_back("third"); });
  });
  input.addSwipeListener("second", [&](const SwipeEvent&) { log.push_back("second"); });
  // "first" edits the listener set while it is being called. The removed "second" still runs this
  // time and the added "third" waits for the next swipe, where adding it again under its taken key
  // changes nothing.
  input.swipe(0, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(swipes, (std::vector<std::pair<int, int>>{{0, 1}}));
  log.clear();
  input.swipe(0, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));
  EXPECT_FALSE(input.hasSwipeListener("second"));

  std::vector<double> accel;
  input.addAccelListener("a", [&](const AccelReading& r) { accel.push_back(r.x); });
  input.accelerometer({1.5, 0, 0});
  input.removeAccelListener("a");
  input.accelerometer({2.5, 0, 0});
  EXPECT_EQ(accel, std::vector<double>{1.5});
  EXPECT_FALSE(input.hasAccelListener("a"));

  int exits = 0;
  input.addExitListener("save", [&] { ++exits; });
  input.addExitListener("save", [&] { exits += 10; });
  input.exitRequested();
  input.removeExitListener("save");
  input.exitRequested();
  EXPECT_EQ(exits, 1);
}

}  // namespace
}  // namespace zestrel::platform
