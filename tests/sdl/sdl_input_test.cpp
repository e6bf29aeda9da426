// SDL events into the game's input: mouse and touch presses on the right element through the
// letterbox, swipes, the keyboard table, focus and the background filter, quitting.
#include <vector>

#include "platform/sdl/key_map.hpp"
#include "sdl_fixture.hpp"

namespace zestrel::platform::sdl::testing {
namespace {

// Base of the input tests: listeners registered in the constructor append what they receive to the
// vectors, and a test pushes events, pumps and compares. Pumping matters, since most pushed events
// reach the listeners only then.
class SdlInput : public ::testing::Test {
 protected:
  explicit SdlInput(int w = 960, int h = 540) : sdl(options(w, h)) {
    input().addSwipeListener("test", [this](const SwipeEvent& s) {
      swipes.push_back({s.offsetX, s.offsetY});
    });
    input().addAccelListener("test", [this](const AccelReading& r) { shakes.push_back(r.x); });
    input().addDeactivateListener("test", [this] { events.push_back("deactivate"); });
    input().addActivateListener("test", [this] { events.push_back("activate"); });
    input().addExitListener("test", [this] { events.push_back("exit"); });
  }
  SdlOptions options(int w, int h) {
    SdlOptions o = testOptions(dir.path());
    o.width = w;
    o.height = h;
    return o;
  }
  Input& input() { return sdl.input(); }
  /// A press target on the stage that records its presses under its name.
  ElementPtr button(const std::string& name, double x, double y, double w, double h,
                    Element* parent = nullptr) {
    ElementPtr b = sdl.stage().make(name, x, y, w, h, "sdl_block");
    b->addPressListener("test", [this](const PressEvent& ev) {
      // Presses bubble to parents, and a parent made by button() has this listener too. Recording
      // only where the event is at its target keeps one press on a child from also being listed by
      // its parent.
      if (ev.currentTarget == ev.target) presses.push_back(ev.target->name);
    });
    // With a parent, x and y are relative to that parent; without one they are stage coordinates.
    if (parent != nullptr) {
      parent->addChild(b);
    } else {
      sdl.stage().addOnTop(b);
    }
    return b;
  }

  // Has to be declared before sdl: members are built in this order, and sdl's initialiser calls
  // options(), which reads dir.path(). Destruction runs in reverse, so the folder goes after the
  // platform.
  TempDir dir;
  SdlPlatform sdl;
  std::vector<std::string> presses, events;
  std::vector<std::pair<int, int>> swipes;
  std::vector<double> shakes;
};

TEST_F(SdlInput, MouseClicksPressTheElementUnderThePointer) {
  button("left", 100, 100, 100, 100);
  button("right", 300, 100, 100, 100);
  pushMouse(SDL_MOUSEBUTTONDOWN, 350, 150);
  // Released 2 px right and 1 px down of where it went down, which still has to count as a press
  // and not a drag.
  pushMouse(SDL_MOUSEBUTTONUP, 352, 151);
  sdl.pump();
  pushMouse(SDL_MOUSEBUTTONDOWN, 150, 150);
  pushMouse(SDL_MOUSEBUTTONUP, 150, 150);
  sdl.pump();
  EXPECT_EQ(presses, (std::vector<std::string>{"right", "left"}));
}

TEST_F(SdlInput, TouchesPressOnceEvenWithSdlsSyntheticMouseEvents) {
  button("spot", 480, 270, 96, 54);
  // A tap as a touch screen delivers it: the finger, and SDL's mouse copy of it.
  pushFinger(SDL_FINGERDOWN, 0.55f, 0.55f);
  // The same point in pixels: 0.55 * 960 = 528 and 0.55 * 540 = 297, inside the spot at 480..576
  // by 270..324. If the copy weren't ignored, the tap would be recorded twice.
  pushMouse(SDL_MOUSEBUTTONDOWN, 528, 297, SDL_TOUCH_MOUSEID);
  pushFinger(SDL_FINGERUP, 0.55f, 0.55f);
  pushMouse(SDL_MOUSEBUTTONUP, 528, 297, SDL_TOUCH_MOUSEID);
  sdl.pump();
  EXPECT_EQ(presses, std::vector<std::string>{"spot"});
  // A second finger while the first is down is not a second pointer.
  pushFinger(SDL_FINGERDOWN, 0.55f, 0.55f, 1);
  // Lands at (96, 54), off the spot, and lifts first. The press by finger 1 has to survive that,
  // so the list grows by exactly one.
  pushFinger(SDL_FINGERDOWN, 0.1f, 0.1f, 2);
  pushFinger(SDL_FINGERUP, 0.1f, 0.1f, 2);
  pushFinger(SDL_FINGERUP, 0.55f, 0.55f, 1);
  sdl.pump();
  EXPECT_EQ(presses, (std::vector<std::string>{"spot", "spot"}));
}

TEST_F(SdlInput, DragsBecomeSwipesAlongTheDominantAxis) {
  struct Case {
    bool touch;
    double x0, y0, x1, y1;
    std::pair<int, int> want;
  };
  // Touch rows are window fractions, mouse rows are pixels. In the first, dx = 10 and dy = 200, so
  // the vertical axis wins and gives +1, down. In the third, dx = -0.5 * 960 = -480 and dy = -0.05
  // * 540 = -27, which gives -1 on x.
  const Case cases[] = {
      {false, 480, 100, 490, 300, {0, +1}},
      {false, 480, 400, 470, 200, {0, -1}},
      {true, 0.8, 0.5, 0.3, 0.45, {-1, 0}},
      {true, 0.2, 0.5, 0.6, 0.5, {+1, 0}},
  };
  for (const Case& c : cases) {
    swipes.clear();
    if (c.touch) {
      pushFinger(SDL_FINGERDOWN, float(c.x0), float(c.y0));
      // A motion event halfway, so the drag arrives as down, move and up. The comparison below
      // expects one swipe for the whole gesture.
      pushFinger(SDL_FINGERMOTION, float((c.x0 + c.x1) / 2), float((c.y0 + c.y1) / 2));
      pushFinger(SDL_FINGERUP, float(c.x1), float(c.y1));
    } else {
      pushMouse(SDL_MOUSEBUTTONDOWN, int(c.x0), int(c.y0));
      pushMouse(SDL_MOUSEMOTION, int((c.x0 + c.x1) / 2), int((c.y0 + c.y1) / 2));
      pushMouse(SDL_MOUSEBUTTONUP, int(c.x1), int(c.y1));
    }
    sdl.pump();
    EXPECT_EQ(swipes, (std::vector<std::pair<int, int>>{c.want})) << c.x0 << "," << c.y0;
  }
  EXPECT_TRUE(presses.empty());
}

// A square window forces bars: the scale is 480 / 960 = 0.5, the canvas is 540 * 0.5 = 270 high,
// and (480 - 270) / 2 = 105 px are left above and below.
class SdlInputLetterboxed : public SdlInput {
 protected:
  SdlInputLetterboxed() : SdlInput(480, 480) {}  // canvas 480 x 270 at y 105, scale 0.5
};

TEST_F(SdlInputLetterboxed, PointerCoordinatesUndoTheLetterboxAndScale) {
  button("a", 0, 0, 100, 100);
  button("b", 860, 440, 100, 100);
  // Undoing the letterbox: (10 - 0) / 0.5 = 20 and (110 - 105) / 0.5 = 10, inside "a". Without the
  // offset, y would come out as 220 and miss it.
  pushMouse(SDL_MOUSEBUTTONDOWN, 10, 110);  // canvas (20, 10)
  pushMouse(SDL_MOUSEBUTTONUP, 10, 110);
  pushMouse(SDL_MOUSEBUTTONDOWN, 470, 370);  // canvas (940, 530)
  pushMouse(SDL_MOUSEBUTTONUP, 470, 370);
  // Maps to canvas y (100 - 105) / 0.5 = -10, outside the canvas, so "a" isn't pressed a second
  // time.
  pushMouse(SDL_MOUSEBUTTONDOWN, 10, 100);  // in the bar above the canvas
  pushMouse(SDL_MOUSEBUTTONUP, 10, 100);
  sdl.pump();
  // Touch fractions cover the whole window with its bars, so this is pixel (470, 370) again and
  // canvas (940, 530), inside "b".
  pushFinger(SDL_FINGERDOWN, 470.f / 480, 370.f / 480);
  pushFinger(SDL_FINGERUP, 470.f / 480, 370.f / 480);
  sdl.pump();
  EXPECT_EQ(presses, (std::vector<std::string>{"a", "b", "b"}));
}

TEST_F(SdlInput, KeysSwipeAndShake) {
  struct Case {
    SDL_Keycode key;
    std::pair<int, int> swipe;
  };
  for (Case c : {Case{SDLK_SPACE, {0, +1}}, Case{SDLK_UP, {0, -1}}, Case{SDLK_LEFT, {-1, 0}},
                 Case{SDLK_RIGHT, {+1, 0}}}) {
    swipes.clear();
    pushKey(c.key);
    sdl.pump();
    EXPECT_EQ(swipes, (std::vector<std::pair<int, int>>{c.swipe})) << SDL_GetKeyName(c.key);
  }
  // Queued together and handled in one pump; each press has to give its own reading, with the sign
  // changing from one to the next.
  pushKey(SDLK_s);
  pushKey(SDLK_s);
  pushKey(SDLK_s);
  sdl.pump();
  EXPECT_EQ(shakes, (std::vector<double>{1.6, -1.6, 1.6}));
  // Held-down repeats and shortcuts with modifiers do nothing.
  swipes.clear();
  pushKey(SDLK_SPACE, KMOD_NONE, 1);
  pushKey(SDLK_SPACE, KMOD_LCTRL);
  pushKey(SDLK_SPACE, KMOD_LALT);
  sdl.pump();
  EXPECT_TRUE(swipes.empty());
}

TEST_F(SdlInput, KeysPressTheTopmostVisibleElementOfTheirName) {
  // Two elements share the name betBtn. This one is hidden further down, so the key has to pass it
  // over and reach the one in the panel.
  ElementPtr hiddenBet = button("betBtn", 0, 0, 50, 50);
  ElementPtr panel = button("panel", 100, 0, 400, 200);
  ElementPtr bet = button("betBtn", 10, 10, 50, 50, panel.get());
  button("linesBtn", 70, 10, 50, 50, panel.get());
  button("creditBtn", 130, 10, 50, 50, panel.get());
  // A visible closeBtn directly on the stage, added before the window and so below it. Escape has
  // to choose the window's button instead.
  ElementPtr under = button("closeBtn", 200, 300, 50, 50);
  ElementPtr window = button("window", 300, 250, 300, 200);
  button("closeBtn", 250, 10, 40, 40, window.get());  // the open window's close button
  ElementPtr notifier = button("bonusNotifier", 600, 100, 300, 200);
  button("btn", 10, 10, 100, 40, notifier.get());
  hiddenBet->visible = false;

  for (SDL_Keycode k : {SDLK_b, SDLK_l, SDLK_c, SDLK_ESCAPE, SDLK_RETURN}) pushKey(k);
  sdl.pump();
  EXPECT_EQ(presses,
            (std::vector<std::string>{"betBtn", "linesBtn", "creditBtn", "closeBtn", "btn"}));
  // The presses bubbled from the visible betBtn and the window's close button.
  presses.clear();
  // The recorded names can't tell the two betBtn elements apart, or the two closeBtn ones. These
  // listeners sit on one particular element each, so they show which was pressed.
  bet->addPressListener("which", [&](const PressEvent& ev) {
    if (ev.currentTarget == bet.get()) events.push_back("visible betBtn");
  });
  window->addPressListener("which", [&](const PressEvent& ev) {
    // The listener is on the window, so a target other than the window means the press bubbled up
    // from a child.
    if (ev.target != window.get()) events.push_back("window's closeBtn");
  });
  pushKey(SDLK_b);
  pushKey(SDLK_ESCAPE);
  sdl.pump();
  EXPECT_EQ(events, (std::vector<std::string>{"visible betBtn", "window's closeBtn"}));

  // Nothing to press: nothing happens.
  presses.clear();
  // Hiding a parent has to take its buttons out of reach although their own visible flag stays
  // true. The lower closeBtn has no hidden parent and would answer Escape, so it's hidden itself.
  window->visible = false;
  notifier->visible = false;
  panel->visible = false;
  under->visible = false;
  for (SDL_Keycode k : {SDLK_b, SDLK_l, SDLK_c, SDLK_ESCAPE, SDLK_RETURN}) pushKey(k);
  sdl.pump();
  EXPECT_TRUE(presses.empty());
}

TEST(SdlKeyTable, EveryKeyHasOneBinding) {
  for (const SdlKey& k : sdlKeys()) EXPECT_NE(bindingFor(k.key), nullptr) << k.keyName;
  for (const KeyBinding& b : keyBindings()) {
    // Compares addresses, not contents: a binding counts as reachable when some key's lookup
    // returns that very entry of the table. Together with the loop above this covers both
    // directions, keys without a binding and bindings without a key.
    const bool reachable = std::any_of(sdlKeys().begin(), sdlKeys().end(),
                                       [&](const SdlKey& k) { return bindingFor(k.key) == &b; });
    EXPECT_TRUE(reachable) << b.keyName;
    EXPECT_NE(std::string(b.what), "");
    // Both press actions look for an element by name, so they need a target; other actions may
    // leave it null.
    if (b.action == KeyAction::Press || b.action == KeyAction::PressInside) {
      EXPECT_NE(b.target, nullptr) << b.keyName;
    }
  }
}

TEST_F(SdlInput, BackgroundIsHandledAtOnceAndForegroundInTheLoop) {
  pushType(SDL_APP_WILLENTERBACKGROUND);
  // The filter ran the listener while the event was pushed, before any pump.
  EXPECT_EQ(events, std::vector<std::string>{"deactivate"});
  EXPECT_FALSE(input().hasFocus());
  // Pushing this one runs no listener: the count stays at 1 until the pump delivers the
  // activation.
  pushType(SDL_APP_DIDENTERFOREGROUND);
  EXPECT_EQ(events.size(), 1u);
  sdl.pump();
  EXPECT_EQ(events, (std::vector<std::string>{"deactivate", "activate"}));
}

TEST_F(SdlInput, WindowFocusEventsDeactivateAndActivate) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
  // A second loss without a gain in between has to be swallowed, so three events give two
  // notifications.
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&e);
  sdl.pump();
  EXPECT_EQ(events, (std::vector<std::string>{"deactivate", "activate"}));
}

TEST_F(SdlInput, QuitRunsTheExitListenersOnce) {
  pushType(SDL_QUIT);
  sdl.pump();
  EXPECT_TRUE(sdl.exitRequested());
  // The exit is already under way from the quit event. Neither this call nor the second quit may
  // run the listeners again.
  sdl.platform().app.exit();
  pushType(SDL_QUIT);
  sdl.pump();
  EXPECT_EQ(events, std::vector<std::string>{"exit"});
}

TEST_F(SdlInput, AppExitRunsTheListenersAndEndsTheLoop) {
  // Runs the listeners inside the call, with no pump needed. The later run() has to find the exit
  // already requested and not repeat them.
  sdl.platform().app.exit();
  EXPECT_EQ(events, std::vector<std::string>{"exit"});
  EXPECT_EQ(sdl.run(), 0);  // returns at once
  EXPECT_EQ(events, std::vector<std::string>{"exit"});
}

}  // namespace
}  // namespace zestrel::platform::sdl::testing
