// Random play: a seeded stream of random events drives the headless game — presses on any element
// (hidden, covered and inactive ones too), taps anywhere, swipes, shakes, keys, focus lost and
// back, exits and kills followed by a start from the store, and time jumps from a millisecond to
// days. After every event the game's invariants are checked; after each session the random input
// stops and a player pressing what is on screen must bring the idle machine back within a bounded
// time. A failing session is shrunk to the shortest run of events that still fails, printed as a
// log.
//
// ZESTREL_MONKEY_EVENTS sets the events per seed (CI: a short budget; see tests/RELIABILITY.md for
// the long run), ZESTREL_MONKEY_SEEDS the number of seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>

#include "app/lib/host.hpp"
#include "bonus/dispatch.hpp"
#include "engine/reel_control.hpp"
#include "engine/spin_cycle.hpp"
#include "platform/keys.hpp"
#include "platform/random_source.hpp"
#include "screens/window_host.hpp"

namespace zestrel::testing {
namespace {

using platform::Element;

struct Event {
  char kind = 'w';  ///< p press, t tap, s swipe, a shake, y key, l focus lost, b back, r restart,
                    ///< k kill, w wait
  std::uint64_t n = 0;
  double x = 0, y = 0;
  std::string target;  ///< What a press reached, filled in when it is applied.
  std::string describe() const {
    std::ostringstream o;
    switch (kind) {
      case 'p':
        o << "press " << target;
        break;
      case 't':
        o << "tap " << x << " " << y;
        break;
      case 's': {
        static const char* const kDirections[4] = {"up", "down", "left", "right"};
        o << "swipe " << kDirections[n % 4];
        break;
      }
      case 'a':
        o << "shake " << x << " " << y;
        break;
      case 'y':
        o << "key " << platform::keyBindings()[n % platform::keyBindings().size()].keyName;
        break;
      case 'l':
        o << "focus lost";
        break;
      case 'b':
        o << "focus back";
        break;
      case 'r':
        o << "restart";
        break;
      case 'k':
        o << "kill and start";
        break;
      default:
        o << "wait " << n;
        break;
    }
    return o.str();
  }
};

std::int64_t eventBudget() {
  const char* e = std::getenv("ZESTREL_MONKEY_EVENTS");
  return e != nullptr ? std::max<std::int64_t>(1000, std::atoll(e)) : 250000;
}
int seedCount() {
  const char* e = std::getenv("ZESTREL_MONKEY_SEEDS");
  return e != nullptr ? std::max(1, std::atoi(e)) : 4;
}

Event randomEvent(platform::Xoshiro256& rng) {
  auto u = [&] { return rng.next(); };
  Event e;
  const double k = u();
  e.n = rng.nextU64();
  e.x = u() * 1000 - 20;
  e.y = u() * 580 - 20;
  if (k < 0.30) {
    e.kind = 'p';
  } else if (k < 0.45) {
    e.kind = 't';
  } else if (k < 0.53) {
    e.kind = 's';
  } else if (k < 0.58) {
    e.kind = 'a';
    e.x = u() * 4 - 2;
    e.y = u() * 4 - 2;
  } else if (k < 0.66) {
    e.kind = 'y';
  } else if (k < 0.69) {
    e.kind = u() < 0.5 ? 'l' : 'b';
  } else if (k < 0.695) {
    e.kind = 'r';
  } else if (k < 0.698) {
    e.kind = 'k';
  } else {
    e.kind = 'w';
    const double r = u();
    // Mostly the moments of play; now and then minutes, hours or days at once.
    e.n = r < 0.75    ? 1 + static_cast<std::uint64_t>(u() * 3000)
          : r < 0.97  ? 3000 + static_cast<std::uint64_t>(u() * 120000)
          : r < 0.995 ? static_cast<std::uint64_t>(u() * 6 * 3600000.0)
                      : static_cast<std::uint64_t>(u() * 4 * 86400000.0);
  }
  return e;
}

/// The element's names from the outermost clip in, as the script runner's dotted paths.
std::string pathOf(const Element& e) {
  std::string path = e.name;
  for (const Element* p = e.parent(); p != nullptr && p->parent() != nullptr; p = p->parent())
    path = p->name + "." + path;
  return path;
}

void flatten(Element& e, std::vector<Element*>& out) {
  out.push_back(&e);
  for (const auto& c : e.children()) flatten(*c, out);
}

/// One game under random input.
class Monkey {
 public:
  explicit Monkey(std::uint64_t seed) {
    platform::headless::HeadlessOptions o;
    o.seed = seed;
    o.accelerometer = seed % 2 == 0;
    o.tweenSteps = false;
    host_ = std::make_unique<app::HeadlessHost>(o);
    host_->startGame();
  }

  /// Applies the event; returns what invariant broke, or empty.
  std::string apply(Event& e) {
    auto& hp = host_->headless();
    switch (e.kind) {
      case 'p': {
        // Half of the presses go to anything on the tree, hidden and covered elements too; the
        // other half to what a player can see and press.
        std::vector<Element*> all;
        flatten(hp.stage().root(), all);
        if (e.n % 2 == 1) {
          std::erase_if(all,
                        [](Element* x) { return !x->visibleOnStage() || !x->hasPressListeners(); });
          if (all.empty()) break;
        }
        Element* pressed = all[(e.n / 2) % all.size()];
        e.target = pathOf(*pressed) + (pressed->visibleOnStage() ? "" : " (hidden)");
        hp.stage().press(*pressed);
        break;
      }
      case 't':
        hp.router().tap(e.x, e.y);
        break;
      case 's': {
        static const int d[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        hp.router().swipe(d[e.n % 4][0], d[e.n % 4][1]);
        break;
      }
      case 'a':
        hp.router().shake({e.x, e.y, 1});
        break;
      case 'y':
        hp.router().key(platform::keyBindings()[e.n % platform::keyBindings().size()].keyName);
        break;
      case 'l':
        hp.input().focusLost();
        break;
      case 'b':
        hp.input().focusGained();
        break;
      case 'r':
        host_->restart();
        break;
      case 'k':
        host_->kill();
        host_->startGame();
        break;
      default:
        host_->advance(static_cast<platform::TimeMs>(e.n));
        break;
    }
    hp.scheduler().runDue();
    // The menu's EXIT ends the app; the player starts it again.
    if (host_->takeExit()) host_->startGame();
    return check();
  }

  /// The invariants that hold between any two events.
  std::string check() {
    auto& g = host_->game();
    if (!g.started()) return "";
    const auto& s = g.state();
    const auto& v = g.view();
    auto& hp = host_->headless();
    if (s.bank.cash < rules::Cents(0) || s.bank.cash > rules::kMaxCash) return "cash out of range";
    if (s.bank.bet < 0 || s.bank.bet > s.bank.maxBet) return "bet out of range";
    if (s.bank.lines < 0 || s.bank.lines > s.bank.maxLines) return "lines out of range";
    if (s.freeSpins.total < 0) return "free spins below zero";
    const bool swipe = hp.input().hasSwipeListener("onSwipe");
    const bool stop = hp.input().hasSwipeListener("onSwipeToStop");
    if (swipe == stop) return "not exactly one of the machine's swipe handlers is live";
    const bool takesInput = v.controls.spinBtn->hasPressListener("spinReels");
    if (takesInput != swipe) return "machine presses and machine swipes disagree";
    if (takesInput) {
      if (g.reels().reelsTurning()) return "the machine takes input while its reels turn";
      if (v.notices.result->currentFrame() != 1) return "the machine takes input under a notice";
      if (v.screens.bonusScreenVisible()) return "the machine takes input during a bonus game";
      const int a = v.notices.achievement->currentFrame();
      if (a != 1 && a < 79) return "the machine takes input under the achievement notice";
    }
    const auto& spin = g.spinCycle();
    if (spin.spinsEnded() > spin.spinsStarted() || spin.spinsStarted() > spin.spinsEnded() + 1)
      return "a spin ended twice or never";
    auto& bonus = g.bonus();
    if (bonus.gamesEnded() > bonus.gamesStarted() || bonus.gamesStarted() > bonus.gamesEnded() + 1)
      return "a bonus game called back twice or never";
    int bonusScreens = 0;
    for (const auto* e : {&v.screens.chooseTillCollect, &v.screens.gameBoard, &v.screens.letItRide,
                          &v.screens.spinWheel})
      bonusScreens += (*e)->visible;
    if (bonusScreens > 1) return "two bonus screens at once";
    const platform::TimeMs latest = hp.scheduler().latestDue();
    if (latest > hp.scheduler().now() + 2 * 86400000) return "an event is scheduled past any play";
    const auto& cash = v.meters.cashBox->text();
    if (cash.empty() || cash[0] != '$') return "the cash box shows no amount";
    int windows = 0;
    for (const auto* e : {&v.screens.menu, &v.screens.paytable, &v.screens.help, &v.screens.options,
                          &v.screens.achievements, &v.screens.statistics, &v.screens.shop,
                          &v.screens.moreApps, &v.screens.history})
      windows += (*e)->visible;
    if (windows > 1) return "two windows open at once";
    if (windows == 1 && !v.screens.paytable->visible && takesInput)
      return "the machine takes input under a window of the menu";
    return "";
  }

  /// Presses what a player would press until the machine waits for its next spin. Returns
  /// whether it got there within the bound.
  bool settle() {
    auto& hp = host_->headless();
    for (int step = 0; step < 3000; ++step) {
      hp.input().focusGained();
      auto& g = host_->game();
      const auto& v = g.view();
      if (!g.started()) {
        host_->advance(100);
        continue;
      }
      if (hp.router().covered()) {
        hp.router().key("Esc");
        continue;
      }
      if (g.windows().openWindow() != nullptr) {
        hp.router().key("Esc");  // a window's close button
        continue;
      }
      if (v.controls.spinBtn->hasPressListener("spinReels") && !g.reels().reelsTurning() &&
          !v.screens.bonusScreenVisible() && v.notices.result->currentFrame() == 1)
        return true;
      if (v.notices.result->currentFrame() > 1) {
        host_->advance(400);
        if (auto* btn = v.notices.result->find("btn")) hp.stage().press(*btn);
        continue;
      }
      if (Element* target = bonusTarget(g)) hp.stage().press(*target);
      host_->advance(500);
    }
    return false;
  }

  app::HeadlessHost& host() { return *host_; }

  /// What the machine shows, for a failure message.
  std::string describe() {
    auto& g = host_->game();
    if (!g.started()) return "not started";
    const auto& v = g.view();
    const auto& s = g.state();
    std::ostringstream o;
    o << "spinReels " << v.controls.spinBtn->hasPressListener("spinReels") << ", stopReels "
      << v.controls.spinBtn->hasPressListener("stopReels") << ", turning "
      << g.reels().reelsTurning() << ", result notice frame " << v.notices.result->currentFrame()
      << " (" << v.notices.result->find("textBox01")->text() << "), achievement frame "
      << v.notices.achievement->currentFrame() << ", bonus screen "
      << v.screens.bonusScreenVisible() << ", free spins " << s.freeSpins.total << " last "
      << s.freeSpins.last << ", spins " << g.spinCycle().spinsStarted() << "/"
      << g.spinCycle().spinsEnded() << ", bonus games " << g.bonus().gamesStarted() << "/"
      << g.bonus().gamesEnded() << ", covered " << host_->headless().router().covered() << ", bet "
      << s.bank.bet << " lines " << s.bank.lines << ", pending events "
      << host_->headless().scheduler().pending();
    return o.str();
  }

 private:
  /// The element a player presses to carry a bonus game on.
  static Element* bonusTarget(game::SlotGame& g) {
    const auto& s = g.view().screens;
    for (const auto* screen : {&s.chooseTillCollect, &s.gameBoard, &s.letItRide, &s.spinWheel}) {
      if (!(*screen)->visible) continue;
      std::vector<Element*> all;
      flatten(**screen, all);
      for (Element* e : all)
        for (const char* key : {"chooseItem", "spinWheel", "rollDice", "collect"})
          if (e->visibleOnStage() && e->hasPressListener(key)) return e;
    }
    return nullptr;
  }

  std::unique_ptr<app::HeadlessHost> host_;
};

/// Runs a session's events on a fresh game; the index of the first failing event, or -1.
struct Outcome {
  long failedAt = -1;
  std::string what;
};
/// What the sessions reached, so that a run that plays nothing does not pass unnoticed.
struct Reached {
  std::uint64_t spins = 0, bonusGames = 0;
};

Outcome replay(std::uint64_t seed, std::vector<Event>& events, bool settleAtEnd,
               Reached* reached = nullptr) {
  Monkey m(seed);
  auto count = [&] {
    if (reached == nullptr) return;
    reached->spins += m.host().game().spinCycle().spinsStarted();
    reached->bonusGames += m.host().game().bonus().gamesStarted();
  };
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (reached != nullptr && (events[i].kind == 'r' || events[i].kind == 'k')) count();
    std::string broke = m.apply(events[i]);
    if (!broke.empty()) return {static_cast<long>(i), broke};
  }
  count();
  if (settleAtEnd && !m.settle())
    return {static_cast<long>(events.size()),
            "stuck: the machine never came back to idle (" + m.describe() + ")"};
  return {};
}

/// The shortest run of events that still fails (delta debugging over the failing prefix).
std::vector<Event> shrink(std::uint64_t seed, std::vector<Event> events, bool settle) {
  std::size_t chunk = events.size() / 2;
  while (chunk >= 1) {
    bool removed = false;
    for (std::size_t start = 0; start + chunk <= events.size();) {
      std::vector<Event> fewer(events.begin(), events.begin() + static_cast<long>(start));
      fewer.insert(fewer.end(), events.begin() + static_cast<long>(start + chunk), events.end());
      if (replay(seed, fewer, settle).failedAt >= 0) {
        events = std::move(fewer);
        removed = true;
      } else {
        start += chunk;
      }
    }
    if (!removed) chunk /= 2;
  }
  return events;
}

TEST(Monkey, RandomPlayNeverBreaksTheGameNorLeavesItStuck) {
  const std::int64_t perSeed = eventBudget();
  constexpr std::size_t kSession = 1500;
  std::int64_t total = 0;
  Reached reached;
  for (int s = 0; s < seedCount(); ++s) {
    const std::uint64_t seed = 1000 + static_cast<std::uint64_t>(s);
    platform::Xoshiro256 rng(seed * 7919);
    for (std::int64_t done = 0; done < perSeed; done += kSession) {
      std::vector<Event> events;
      for (std::size_t i = 0; i < kSession; ++i) events.push_back(randomEvent(rng));
      const Outcome o = replay(seed, events, true, &reached);
      total += static_cast<std::int64_t>(events.size());
      if (o.failedAt < 0) continue;
      const bool stuck = o.failedAt == static_cast<long>(events.size());
      events.resize(static_cast<std::size_t>(o.failedAt) + (stuck ? 0 : 1));
      auto shortest = shrink(seed, events, stuck);
      replay(seed, shortest, stuck);  // names what each press reached
      std::ostringstream log;
      log << "seed " << seed << ": " << o.what << " after " << shortest.size() << " events:\n";
      for (const Event& e : shortest) log << "  " << e.describe() << "\n";
      FAIL() << log.str();
    }
  }
  std::cout << "monkey: " << total << " events over " << seedCount() << " seeds, " << reached.spins
            << " spins, " << reached.bonusGames << " bonus games\n";
  EXPECT_GT(reached.spins, static_cast<std::uint64_t>(total / 200));
  EXPECT_GT(reached.bonusGames, 0u);
}

}  // namespace
}  // namespace zestrel::testing
