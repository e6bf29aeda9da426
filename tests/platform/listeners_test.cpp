// Keyed listener lists with handles: removal by handle, stale handles, and calls during which
// listeners change the list, call it again or destroy it.
#include "platform/listeners.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.hpp"
#include "platform/input.hpp"

namespace zestrel::platform {
namespace {

using List = Listeners<std::function<void()>>;

TEST(Listeners, HandlesRemoveTheirOwnListenerAndNeverALaterOne) {
  List list;
  std::vector<std::string> log;
  const ListenerId a = list.add("a", [&] { log.push_back("a"); });
  const ListenerId b = list.add("b", [&] { log.push_back("b"); });
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  EXPECT_EQ(list.add("a", [&] { log.push_back("second a"); }), a);  // the first one stays
  EXPECT_TRUE(list.remove(a));
  EXPECT_FALSE(list.remove(a));
  EXPECT_FALSE(list.has("a"));
  // The freed slot goes to the next listener; the old handle does not reach it.
  const ListenerId c = list.add("c", [&] { log.push_back("c"); });
  EXPECT_NE(c, a);
  EXPECT_FALSE(list.remove(a));
  EXPECT_FALSE(list.remove(ListenerId{0}));
  EXPECT_FALSE(list.remove(ListenerId{12345}));
  EXPECT_TRUE(list.has(c));
  EXPECT_FALSE(list.has(a));
  list.add("a", [&] { log.push_back("a again"); });
  EXPECT_EQ(list.keys(), (std::vector<std::string>{"b", "c", "a"}));
  list.call();
  EXPECT_EQ(log, (std::vector<std::string>{"b", "c", "a again"}));
  EXPECT_TRUE(list.remove("c"));
  EXPECT_FALSE(list.has(c));
  EXPECT_EQ(list.size(), 2u);
}

TEST(Listeners, ACallRunsTheListenersPresentWhenItBegan) {
  List list;
  std::vector<std::string> log;
  ListenerId second = 0;
  bool nested = false;
  list.add("first", [&] {
    log.push_back("first");
    if (nested) return;
    list.remove(second);  // still runs in this call
    list.add("added", [&] { log.push_back("added"); });
    nested = true;
    list.call();  // sees the list as it is now: without second, with added
    log.push_back("back");
  });
  second = list.add("second", [&] { log.push_back("second"); });
  list.add("second", [&] { log.push_back("never"); });
  list.call();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "first", "added", "back", "second"}));
  log.clear();
  list.call();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
  // A key removed during a call and added again: the old listener runs in that call, the new one
  // from the next.
  log.clear();
  List again;
  again.add("k", [&] {
    log.push_back("old");
    again.remove("k");
    again.add("k", [&] { log.push_back("new"); });
  });
  again.call();
  again.call();
  EXPECT_EQ(log, (std::vector<std::string>{"old", "new"}));
  EXPECT_EQ(again.keys(), (std::vector<std::string>{"k"}));
}

TEST(Listeners, AListenerMayDestroyTheListEvenFromANestedCall) {
  for (const bool fromNested : {false, true}) {
    SCOPED_TRACE(fromNested ? "nested" : "direct");
    auto list = std::make_unique<List>();
    std::vector<std::string> log;
    // Held by the listener itself (too big to sit inside the function object): it must still
    // be there after the listener destroyed the list.
    const std::string mine(64, 'x');
    bool inner = false;
    list->add("destroy", [&, mine] {
      if (fromNested && !inner) {
        inner = true;
        EXPECT_FALSE(list->call());
        log.push_back("outer saw " + std::to_string(mine.size()));
        return;
      }
      list.reset();
      log.push_back("still " + std::to_string(mine.size()));
    });
    list->add("after", [&] { log.push_back("after"); });
    EXPECT_FALSE(list->call());
    std::vector<std::string> want{"still 64"};
    if (fromNested) want.push_back("outer saw 64");
    EXPECT_EQ(log, want);
    EXPECT_EQ(list, nullptr);
  }
}

TEST(Listeners, ASleepingListenerKeepsItsPlaceAndKeyButIsNotCalled) {
  Scheduler sched;
  Stage stage(sched);
  std::vector<std::string> log;
  const ListenerId a = stage.addPrepareHook("a", [&](TimeMs) { log.push_back("a"); });
  stage.addPrepareHook("b", [&](TimeMs) { log.push_back("b"); });
  stage.setPrepareHookOn(a, false);
  stage.prepare();
  EXPECT_TRUE(stage.animating());  // b is on
  stage.removePrepareHook("b");
  EXPECT_FALSE(stage.animating());  // a sleeps: nothing moves
  EXPECT_EQ(stage.addPrepareHook("a", [&](TimeMs) { log.push_back("other a"); }), a);
  stage.setPrepareHookOn(a, true);
  EXPECT_TRUE(stage.animating());
  stage.prepare();
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
  stage.removePrepareHook(a);
  stage.setPrepareHookOn(a, true);  // stale: nothing comes back
  EXPECT_FALSE(stage.animating());
}

// A parked listener is out of the list as a removed one is, and comes back as a new one would:
// last in the order, and not over a listener added under its key meanwhile.
TEST(Listeners, AParkedListenerComesBackAsAnAddedOneWould) {
  List list;
  std::vector<std::string> log;
  const ListenerId a = list.add("a", [&] { log.push_back("a"); });
  list.add("b", [&] { log.push_back("b"); });
  EXPECT_TRUE(list.park(a));
  EXPECT_FALSE(list.has("a"));
  EXPECT_FALSE(list.has(a));
  EXPECT_EQ(list.size(), 1u);
  list.call();
  EXPECT_EQ(list.restore(a), a);
  EXPECT_EQ(list.restore(a), a);  // present: nothing changes
  EXPECT_EQ(list.keys(), (std::vector<std::string>{"b", "a"}));
  list.call();
  EXPECT_EQ(log, (std::vector<std::string>{"b", "b", "a"}));

  // Another listener under its key came meanwhile: that one stays, the parked one is given up.
  log.clear();
  list.park(a);
  const ListenerId other = list.add("a", [&] { log.push_back("other a"); });
  EXPECT_EQ(list.restore(a), other);
  EXPECT_EQ(list.restore(a), 0u);
  list.call();
  EXPECT_EQ(log, (std::vector<std::string>{"b", "other a"}));

  // Parked and back within a call: it still runs in that call from its old place, and then
  // from its new one; removed while parked, it is gone.
  log.clear();
  List calls;
  ListenerId self = 0;
  self = calls.add("self", [&] {
    log.push_back("self");
    calls.park(self);
    self = calls.restore(self);
  });
  calls.add("after", [&] { log.push_back("after"); });
  calls.call();
  EXPECT_EQ(calls.keys(), (std::vector<std::string>{"after", "self"}));
  calls.call();
  EXPECT_EQ(log, (std::vector<std::string>{"self", "after", "after", "self"}));
  calls.park(self);
  calls.remove(self);
  EXPECT_EQ(calls.restore(self), 0u);
  EXPECT_EQ(calls.keys(), (std::vector<std::string>{"after"}));
  EXPECT_EQ(list.restore(ListenerId{0}), 0u);
}

// Every place the platform takes a listener, a hook or a timer listener gives a handle that
// removes it, and the same for its key.
TEST(Listeners, EveryRegistrationReturnsAHandle) {
  Scheduler sched;
  Stage stage(sched);
  Input input(stage);
  Timer timer(sched, 10);
  auto e = stage.make("e", 0, 0, 10, 10);
  struct Api {
    const char* what;
    std::function<ListenerId(const char*)> add;
    std::function<void(ListenerId)> removeId;
    std::function<void(const char*)> removeKey;
    std::function<bool()> any;  // whether the listener "k" is there
  };
  const Api apis[] = {
      {"press", [&](const char* k) { return e->addPressListener(k, [](const PressEvent&) {}); },
       [&](ListenerId id) { e->removePressListener(id); },
       [&](const char* k) { e->removePressListener(k); }, [&] { return e->hasPressListener("k"); }},
      {"drag", [&](const char* k) { return e->addDragListener(k, [](const DragEvent&) {}); },
       [&](ListenerId id) { e->removeDragListener(id); },
       [&](const char* k) { e->removeDragListener(k); }, [&] { return e->hasDragListeners(); }},
      {"prepare", [&](const char* k) { return stage.addPrepareHook(k, [](TimeMs) {}); },
       [&](ListenerId id) { stage.removePrepareHook(id); },
       [&](const char* k) { stage.removePrepareHook(k); }, [&] { return stage.animating(); }},
      {"swipe", [&](const char* k) { return input.addSwipeListener(k, [](const SwipeEvent&) {}); },
       [&](ListenerId id) { input.removeSwipeListener(id); },
       [&](const char* k) { input.removeSwipeListener(k); },
       [&] { return input.hasSwipeListener("k"); }},
      {"accel",
       [&](const char* k) { return input.addAccelListener(k, [](const AccelReading&) {}); },
       [&](ListenerId id) { input.removeAccelListener(id); },
       [&](const char* k) { input.removeAccelListener(k); },
       [&] { return input.hasAccelListener("k"); }},
      {"deactivate", [&](const char* k) { return input.addDeactivateListener(k, [] {}); },
       [&](ListenerId id) { input.removeDeactivateListener(id); },
       [&](const char* k) { input.removeDeactivateListener(k); },
       [&] { return input.hasDeactivateListener("k"); }},
      {"activate", [&](const char* k) { return input.addActivateListener(k, [] {}); },
       [&](ListenerId id) { input.removeActivateListener(id); },
       [&](const char* k) { input.removeActivateListener(k); },
       [&] { return input.hasActivateListener("k"); }},
      {"timer", [&](const char* k) { return timer.addListener(k, [] {}); },
       [&](ListenerId id) { timer.removeListener(id); },
       [&](const char* k) { timer.removeListener(k); }, [&] { return timer.hasListener("k"); }},
  };
  for (const Api& api : apis) {
    SCOPED_TRACE(api.what);
    const ListenerId first = api.add("k");
    EXPECT_NE(first, 0u);
    EXPECT_EQ(api.add("k"), first);
    api.removeId(first);
    EXPECT_FALSE(api.any());
    const ListenerId second = api.add("k");
    EXPECT_NE(second, first);
    api.removeId(first);  // stale: the new listener stays
    EXPECT_TRUE(api.any());
    api.removeKey("k");
    EXPECT_FALSE(api.any());
  }
  // Exit listeners have no query: a removed one is not called.
  int exits = 0;
  const ListenerId exit = input.addExitListener("save", [&] { ++exits; });
  input.exitRequested();
  input.removeExitListener(exit);
  input.exitRequested();
  EXPECT_EQ(exits, 1);
}

}  // namespace
}  // namespace zestrel::platform
