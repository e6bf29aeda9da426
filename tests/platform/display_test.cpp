#include "platform/display.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zestrel::platform {
namespace {

struct Frame {
  int frame;
  TimeMs at;
  friend bool operator==(const Frame&, const Frame&) = default;
};

class DisplayTest : public ::testing::Test {
 protected:
  // A clip of n frames on the stage whose actions record (frame, time).
  ElementPtr clip(const std::string& name, int frames) {
    auto c = stage.make(name, 0, 0, 10, 10);
    c->setTotalFrames(frames);
    for (int f = 1; f <= frames; ++f) {
      // Frames count from 1. The action captures f by value because the loop variable is gone when
      // it runs.
      c->setFrameAction(f, [this, f] { seen.push_back({f, sched.now()}); });
    }
    stage.addOnTop(c);
    return c;
  }

  Scheduler sched;
  // Built on sched, so it must be declared after it; it is then also destroyed before it.
  Stage stage{sched};
  std::vector<Frame> seen;
};

TEST_F(DisplayTest, PlayStepsAtThirtyFramesPerSecondOnTheClockGridAndWraps) {
  auto c = clip("c", 5);
  c->setFrameAction(1, [&] {
    seen.push_back({1, sched.now()});
    c->stop();  // the usual last act of a one-shot clip
  });
  // Starting at 10 ms shows that the first step waits for the shared grid at 33 ms, not for 10 +
  // 33.
  sched.advance(10);
  // Playing does not run the action of the frame the clip stands on: the first entry is frame 2,
  // and frame 1 is seen only after the wrap.
  c->play();
  sched.advance(1000);
  // Tick k falls at floor(k * 1000 / 30) ms, whenever the clip started.
  const std::vector<Frame> want{{2, 33}, {3, 66}, {4, 100}, {5, 133}, {1, 166}};
  EXPECT_EQ(seen, want);
  EXPECT_FALSE(c->isPlaying());
  EXPECT_EQ(c->currentFrame(), 1);
  EXPECT_EQ(sched.pending(), 0u) << "the frame ticker runs only while a clip plays";
}

TEST_F(DisplayTest, GotoRunsTheEnteredFramesActionAndActionStopWins) {
  auto c = clip("c", 4);
  c->gotoAndStop(3);
  EXPECT_EQ(seen, (std::vector<Frame>{{3, 0}}));
  EXPECT_FALSE(c->isPlaying());
  c->gotoAndStop(99);  // clamped
  EXPECT_EQ(c->currentFrame(), 4);

  seen.clear();
  c->gotoAndPlay(2);
  EXPECT_TRUE(c->isPlaying());
  sched.advance(34);
  EXPECT_EQ(seen, (std::vector<Frame>{{2, 0}, {3, 33}}));

  c->setFrameAction(1, [&] { c->stop(); });
  c->gotoAndPlay(1);
  EXPECT_FALSE(c->isPlaying()) << "the action runs after the playing state is set";
  sched.advance(1000);
  EXPECT_EQ(c->currentFrame(), 1);
}

TEST_F(DisplayTest, OnlyTheFramesWithActionsRunThemInALongClip) {
  // A long clip (the notices have about a hundred frames) with a few actions, some taken off or
  // replaced, and all of them cleared at the end.
  auto c = stage.make("long", 0, 0, 10, 10);
  c->setTotalFrames(150);
  stage.addOnTop(c);
  std::vector<int> ran;
  for (int f : {2, 63, 64, 65, 128, 150, 7}) c->setFrameAction(f, [&, f] { ran.push_back(f); });
  c->setFrameAction(7, {});                             // taken off
  c->setFrameAction(65, [&] { ran.push_back(-65); });   // replaced
  c->setFrameAction(200, [&] { ran.push_back(200); });  // past the last frame: never entered
  c->gotoAndPlay(1);
  sched.advance(5000);  // once round, and on
  c->stop();
  const std::vector<int> once{2, 63, 64, -65, 128, 150};
  ASSERT_GE(ran.size(), once.size());
  EXPECT_EQ(std::vector<int>(ran.begin(), ran.begin() + 6), once);
  c->clearFrameActions();
  ran.clear();
  c->gotoAndPlay(1);
  sched.advance(5000);
  EXPECT_TRUE(ran.empty());
}

TEST_F(DisplayTest, FrameActionsMayStopRestartAndDestroyOtherClips) {
  auto a = clip("a", 3);
  auto b = clip("b", 3);
  auto d = clip("d", 10);
  std::weak_ptr<Element> watchB = b;
  // On its frame 2, a stops d, removes b from the tree and drops the last reference to it.
  a->setFrameAction(2, [&] {
    d->stop();
    // The tree and b hold the owning references; watchB owns nothing, so after the reset the clip
    // is destroyed while the tick that was to step it is still running.
    b->removeFromParent();
    b.reset();
  });
  a->play();
  b->play();
  d->play();
  sched.advance(34);  // one tick: a steps first and kills b before b's turn
  EXPECT_TRUE(watchB.expired());
  EXPECT_EQ(a->currentFrame(), 2);
  EXPECT_EQ(d->currentFrame(), 1);
  // The clock is at 34 ms, so the 33 ms that follow hold one tick, at 66: d goes from 5 to 6 and a
  // from 2 to 3.
  d->gotoAndPlay(5);
  sched.advance(33);
  EXPECT_EQ(d->currentFrame(), 6);
  EXPECT_EQ(a->currentFrame(), 3);
  a->stop();
  d->stop();
  sched.advance(1000);
  EXPECT_EQ(sched.pending(), 0u);
}

// An action runs where it lies: replaced, cleared or its clip dropped by itself, it still runs
// to its end with what it holds, which goes when it returns.
TEST_F(DisplayTest, AnActionMayReplaceOrClearTheActionsAndDropItsClipWhileItRuns) {
  auto c = clip("c", 4);
  std::weak_ptr<Element> watch = c;
  std::vector<std::string> log;
  auto held = std::make_shared<std::string>("held");
  c->setFrameAction(2, [&, held] {
    c->setFrameAction(2, [&] { log.push_back("new 2"); });  // itself replaced
    log.push_back("2 " + *held);
    c->setFrameAction(3, [&] { log.push_back("3"); });
  });
  c->setFrameAction(4, [&, held] {
    c->clearFrameActions();
    c->removeFromParent();
    c.reset();  // the last reference but the one the running action is kept by
    log.push_back("4 " + *held);
  });
  c->play();
  sched.advance(34);  // frame 2
  EXPECT_EQ(held.use_count(), 2) << "the replaced action went when it returned";
  sched.advance(33);  // frame 3
  sched.advance(34);  // frame 4
  EXPECT_EQ(log, (std::vector<std::string>{"2 held", "3", "4 held"}));
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(held.use_count(), 1);
}

TEST_F(DisplayTest, DestroyedPlayingClipLeavesNothingBehind) {
  {
    auto c = clip("c", 3);
    c->play();
    c->removeFromParent();
  }
  EXPECT_EQ(stage.elementCount(), 1u);  // the canvas itself
  // The clip died while playing, so a tick still to come must cope with its absence and not
  // schedule another.
  sched.advance(1000);
  EXPECT_EQ(sched.pending(), 0u);
}

TEST_F(DisplayTest, ClipsLeaveAndRejoinTheTickerAsTheyStopStartAndDie) {
  auto a = clip("a", 4);
  auto b = clip("b", 4);
  auto c = clip("c", 4);
  a->play();
  b->play();
  c->play();
  sched.advance(34);  // tick 1 (33 ms): each steps to frame 2
  b->stop();
  c->stop();
  c->removeFromParent();
  c.reset();          // stopped and dropped before the next tick
  sched.advance(33);  // tick 2 (66 ms): only a
  EXPECT_EQ(a->currentFrame(), 3);
  EXPECT_EQ(b->currentFrame(), 2);
  a->stop();
  sched.advance(100);
  EXPECT_EQ(sched.pending(), 0u);
  // Started again, each steps on from where it stood: b, taken off at tick 2, after a, which
  // stopped when no tick came to take it off.
  seen.clear();
  b->play();
  a->play();
  sched.advance(34);  // tick 6 (200 ms)
  // a goes from 3 to 4 and b from 2 to 3; a is stepped first although b was started first.
  EXPECT_EQ(seen, (std::vector<Frame>{{4, 200}, {3, 200}}));
  b->removeFromParent();
  b.reset();  // dropped while playing
  sched.advance(33);
  EXPECT_EQ(a->currentFrame(), 1);
  a->stop();
  sched.advance(100);
  EXPECT_EQ(sched.pending(), 0u);
}

TEST_F(DisplayTest, TreeAddsMovesAndFinds) {
  auto a = stage.make("a");
  auto b = stage.make("b");
  auto c = stage.make("c");
  stage.addOnTop(a);
  stage.addOnTop(b);
  a->addChild(c);
  Element& bottom = stage.root().addChildAt(stage.make("bottom"), 0);
  EXPECT_EQ(&bottom, stage.root().children()[0].get());
  EXPECT_EQ(stage.root().find("c"), c.get());
  // find searches all levels below, child only the direct children, and c sits under a.
  EXPECT_EQ(stage.root().child("c"), nullptr);
  EXPECT_EQ(c->parent(), a.get());
  b->addChild(c);  // moves
  EXPECT_EQ(a->children().size(), 0u);
  EXPECT_EQ(c->parent(), b.get());
  EXPECT_TRUE(c->visibleOnStage());
  b->visible = false;
  EXPECT_FALSE(c->visibleOnStage());
  b->visible = true;
  b->removeFromParent();
  // b and c are still alive and visible by their own flags, but no chain of parents leads to the
  // root any more.
  EXPECT_FALSE(c->visibleOnStage());
  // c is inside b, so this would close a loop in the tree.
  EXPECT_THROW(c->addChild(b), std::invalid_argument);
  EXPECT_EQ(stage.root().childIndex(*a), 1u);
  // For an element that is not a child the index equals the number of children, so it must be
  // checked before use.
  EXPECT_EQ(stage.root().childIndex(*b), stage.root().children().size());
}

TEST_F(DisplayTest, HitTestHonoursZOrderVisibilityPressFlagsAndScale) {
  // panel at (100, 100), scaled 2: its 50x50 children cover 100 canvas units each.
  auto panel = stage.make("panel", 100, 100);  // an empty box: never hit itself
  panel->scaleX = panel->scaleY = 2;
  auto low = stage.make("low", 0, 0, 50, 50);
  auto high = stage.make("high", 25, 0, 50, 50);
  auto decor = stage.make("decor", 0, 60, 50, 20);
  auto group = stage.make("group", 60, 100, 40, 40);
  auto inner = stage.make("inner", 0, 0, 10, 10);
  stage.addOnTop(panel);
  panel->addChild(low);
  panel->addChild(high);
  panel->addChild(decor);
  panel->addChild(group);
  group->addChild(inner);

  struct Case {
    const char* what;
    std::function<void()> setUp;
    double x, y;
    const char* want;  // nullptr: nothing
  };
  const std::vector<Case> cases{
      {"only low", [] {}, 110, 110, "low"},
      {"overlap: top-most wins", [] {}, 170, 110, "high"},
      {"scaled box reaches 250", [] {}, 249, 110, "high"},
      {"outside the scaled box", [] {}, 251, 110, nullptr},
      {"empty container is not hit", [] {}, 90, 90, nullptr},
      {"hidden element is skipped", [&] { high->visible = false; }, 170, 110, "low"},
      {"zero alpha is skipped", [&] { high->alpha = 0; }, 170, 110, "low"},
      {"ignoresPresses lets the one below take it", [&] { high->ignoresPresses = true; }, 170, 110,
       "low"},
      {"decor that ignores presses", [&] { decor->ignoresPresses = true; }, 110, 225, nullptr},
      {"child of a group", [] {}, 222, 302, "inner"},
      {"group itself", [] {}, 280, 350, "group"},
      {"childrenIgnorePresses: the group takes it", [&] { group->childrenIgnorePresses = true; },
       222, 302, "group"},
      {"ancestor's childrenIgnorePresses", [&] { panel->childrenIgnorePresses = true; }, 110, 110,
       nullptr},
      {"hidden ancestor", [&] { panel->visible = false; }, 110, 110, nullptr},
      {"nothing on the canvas", [] {}, 900, 500, nullptr},
      // inner's hit box (-5, -5, 20 x 20): 10 units more each way, scaled 2 with the panel
      {"a hit box beyond the box takes the press",
       [&] {
         inner->hit = Box{-5, -5, 20, 20};
       },
       212, 292, "inner"},
      {"up to its far edge, scaled",
       [&] {
         inner->hit = Box{-5, -5, 20, 20};
       },
       249.9, 329.9, "inner"},
      {"past it, the group",
       [&] {
         inner->hit = Box{-5, -5, 20, 20};
       },
       251, 302, "group"},
      {"a hit box smaller than the box leaves the rest to what is below",
       [&] {
         high->hit = Box{40, 0, 10, 10};
       },
       170, 110, "low"},
      {"an empty hit box is never hit",
       [&] {
         inner->hit = Box{0, 0, 0, 10};
       },
       222, 302, "group"},
      {"a hit box of an element that ignores presses",
       [&] {
         inner->hit = Box{-5, -5, 20, 20};
         inner->ignoresPresses = true;
       },
       212, 292, nullptr},
  };
  for (const Case& c : cases) {
    for (Element* e : {panel.get(), low.get(), high.get(), decor.get(), group.get(), inner.get()}) {
      e->visible = true;
      e->alpha = 1;
      e->ignoresPresses = false;
      e->childrenIgnorePresses = false;
      e->hit.reset();
    }
    c.setUp();
    Element* hit = stage.hitTest(c.x, c.y);
    EXPECT_EQ(hit ? hit->name : "(none)", c.want ? c.want : "(none)") << c.what;
  }
}

TEST_F(DisplayTest, PressBubblesInOrderAddedOverASnapshot) {
  auto parent = stage.make("parent", 0, 0, 100, 100);
  auto button = stage.make("button", 10, 10, 20, 20);
  stage.addOnTop(parent);
  parent->addChild(button);
  std::vector<std::string> log;
  button->addPressListener("one", [&](const PressEvent& ev) {
    log.push_back("one:" + ev.target->name + ">" + ev.currentTarget->name);
    button->removePressListener("two");  // the running dispatch still calls it
    // Added during the dispatch, so first called on the next press. That press adds it again,
    // which has no effect as the key is taken.
    button->addPressListener("late", [&](const PressEvent&) { log.push_back("late"); });
  });
  button->addPressListener("two", [&](const PressEvent&) { log.push_back("two"); });
  button->addPressListener("one", [&](const PressEvent&) { log.push_back("duplicate"); });
  parent->addPressListener("p", [&](const PressEvent& ev) {
    log.push_back("p:" + ev.target->name + ">" + ev.currentTarget->name);
  });

  EXPECT_EQ(stage.pressAt(15, 15), button.get());
  EXPECT_EQ(log, (std::vector<std::string>{"one:button>button", "two", "p:button>parent"}));
  log.clear();
  stage.press(*button);
  EXPECT_EQ(log, (std::vector<std::string>{"one:button>button", "late", "p:button>parent"}));
  EXPECT_TRUE(button->hasPressListener("late"));
  EXPECT_FALSE(button->hasPressListener("two"));
}

TEST_F(DisplayTest, APressGivenToAnElementLandsInTheMiddleOfItsHitBox) {
  auto button = stage.make("button", 100, 50, 40, 20);
  button->hit = Box{-10, -30, 60, 80};  // the middle: (20, 10) of the box, (120, 60) on the canvas
  stage.addOnTop(button);
  double x = 0, y = 0;
  button->addPressListener("at", [&](const PressEvent& ev) {
    x = ev.stageX;
    y = ev.stageY;
  });
  stage.press(*button);
  EXPECT_EQ(x, 120);
  EXPECT_EQ(y, 60);
  button->hit = Box{0, -40, 40, 40};  // all above the art
  stage.press(*button);
  EXPECT_EQ(x, 120);
  EXPECT_EQ(y, 30);
  EXPECT_EQ(stage.hitTest(120, 30), button.get());
  EXPECT_EQ(stage.hitTest(120, 60), nullptr);
}

TEST_F(DisplayTest, ListenerMayRemoveAndDropItsOwnElement) {
  auto button = stage.make("button", 0, 0, 20, 20);
  stage.addOnTop(button);
  std::weak_ptr<Element> watch = button;
  int parentSeen = 0;
  stage.root().addPressListener("root", [&](const PressEvent&) { ++parentSeen; });
  // The dispatch must keep what it needs of the path up to the root: the button leaves the tree in
  // its own listener, and the root's listener still has to run. Once pressAt returns, nothing may
  // hold the button.
  button->addPressListener("close", [&](const PressEvent&) {
    button->removeFromParent();
    button.reset();
  });
  stage.pressAt(5, 5);
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(parentSeen, 1);
}

TEST_F(DisplayTest, TransformsRoundTripThroughScaledParents) {
  auto outer = stage.make("outer", 100, 50);
  outer->scaleX = 2;
  outer->scaleY = 0.5;
  auto inner = stage.make("inner", 10, 20);
  stage.addOnTop(outer);
  outer->addChild(inner);
  double sx = 0, sy = 0, lx = 0, ly = 0;
  inner->localToStage(5, 8, sx, sy);
  EXPECT_DOUBLE_EQ(sx, 100 + (10 + 5) * 2);
  EXPECT_DOUBLE_EQ(sy, 50 + (20 + 8) * 0.5);
  // The inverse undoes the steps in reverse: x is (130 - 100) / 2 - 10 = 5, y is (64 - 50) / 0.5 -
  // 20 = 8.
  inner->stageToLocal(sx, sy, lx, ly);
  EXPECT_DOUBLE_EQ(lx, 5);
  EXPECT_DOUBLE_EQ(ly, 8);
}

TEST_F(DisplayTest, SetTextMakesATextBoxAndPrepareHooksAreKeyed) {
  auto box = stage.make("winnerBox");
  EXPECT_FALSE(box->hasText());
  box->setText("1,000");
  EXPECT_TRUE(box->hasText());
  EXPECT_EQ(box->text(), "1,000");
  std::vector<TimeMs> calls;
  stage.addPrepareHook("h", [&](TimeMs t) { calls.push_back(t); });
  // A key already in use keeps its first hook, so -1 is never recorded.
  stage.addPrepareHook("h", [&](TimeMs) { calls.push_back(-1); });
  sched.advance(40);
  stage.prepare();
  stage.removePrepareHook("h");
  stage.prepare();
  EXPECT_EQ(calls, (std::vector<TimeMs>{40}));
}

}  // namespace
}  // namespace zestrel::platform
