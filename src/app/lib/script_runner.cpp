/*
 * Plays a script of one-line commands against a host and answers in lines of JSON; a command such
 * as tap that succeeds says nothing. Both run() loops hand their lines to runLine(), which turns a
 * thrown exception into an error answer, and command() splits the line into words and acts through
 * the host's router, clock and platform. Elements are found by dotted names in resolve(), and
 * press also asks coverAt() what would really take the tap. Failures add up in errors_, and a stop
 * request is looked at between lines and within long waits.
 */
#include "app/lib/script_runner.hpp"

#include <algorithm>
#include <cmath>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "screens/history_window.hpp"

namespace zestrel::app {

namespace {

using nlohmann::json;

constexpr double kMaxDragMoves = 4096;

// Appends the matches under from in depth-first order, a parent before its children, which
// resolve() relies on to tell what is drawn later. from itself is not tested, and the search goes
// on below a match, so nested elements of the same name are found too.
void collect(platform::Element& from, const std::string& name,
             std::vector<platform::Element*>& out) {
  for (const auto& c : from.children()) {
    if (c->name == name) out.push_back(c.get());
    collect(*c, name, out);
  }
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  parts.push_back(cur);
  return parts;
}

// The whole word must be a finite number: "1e3" gives 1000, while "12abc" fails because the stream
// stops before its end. Callers can then rely on v being neither infinite nor NaN.
bool parseNumber(const std::string& s, double& v) {
  if (s.empty()) return false;
  std::istringstream is(s);
  is >> v;
  return !is.fail() && is.eof() && std::isfinite(v);
}

// An element that was not found becomes null, so show answers with null for an unknown name where
// press reports an error. An element without text of its own lends the text of its "textBox", if
// that has any.
json describe(platform::Element* e) {
  if (!e) return nullptr;
  json j;
  if (e->hasText()) {
    j["text"] = e->text();
  } else if (auto* t = e->find("textBox"); t && t->hasText()) {
    j["text"] = t->text();
  } else {
    j["text"] = nullptr;
  }
  if (e->totalFrames() > 1)
    j["frame"] = e->currentFrame();
  else
    j["frame"] = nullptr;
  j["visible"] = e->visibleOnStage();
  return j;
}

// Two decimals: 12.3456 becomes 1234.56, then 1235, then 12.35.
double rounded(double v) {
  return std::round(v * 100) / 100;
}

/// The element and everything under it: name, box, look, text, press listeners, children.
json subtree(const platform::Element& e) {
  json j;
  j["n"] = e.name;
  j["g"] = {rounded(e.x), rounded(e.y), rounded(e.width), rounded(e.height)};
  if (e.hit)
    j["hit"] = {rounded(e.hit->x), rounded(e.hit->y), rounded(e.hit->w), rounded(e.hit->h)};
  // From here on a key is written only when it differs from the plain case, so a missing "s" means
  // a scale of 1, a missing "a" full opacity and a missing "v" a visible element.
  if (e.scaleX != 1 || e.scaleY != 1) j["s"] = {rounded(e.scaleX), rounded(e.scaleY)};
  if (e.alpha != 1) j["a"] = rounded(e.alpha);
  if (!e.visible) j["v"] = false;
  if (!e.artId.empty()) j["art"] = e.artId;
  if (e.totalFrames() > 1) j["f"] = {e.currentFrame(), e.totalFrames()};
  if (e.hasText()) j["t"] = e.text();
  if (e.ignoresPresses) j["ip"] = true;
  if (e.childrenIgnorePresses) j["cip"] = true;
  if (e.bleed == platform::Bleed::Mirror)
    j["bl"] = e.bleedArt.empty() ? "mirror" : "mirror " + e.bleedArt;
  else if (e.bleed == platform::Bleed::Fill)
    j["bl"] = "fill";
  if (e.hasPressListeners()) j["p"] = e.pressListenerKeys();
  if (e.hasDragListeners()) j["d"] = e.dragListenerKeys();
  if (!e.children().empty()) {
    json c = json::array();
    for (const auto& child : e.children()) c.push_back(subtree(*child));
    j["c"] = std::move(c);
  }
  return j;
}

/// The bonus games as the history names them, in rules::BonusKind order.
constexpr const char* kBonusGames[] = {"chooseTillCollect", "spinWheel", "letItRide", "gameBoard"};

/// The last games, newest first: the grid reel by reel, top to bottom; stake, win and the bonus
/// game's total in credits; cash as the cash box shows it.
json history(const state::History& h) {
  using screens::HistoryWindow;
  json games = json::array();
  for (int i = 0; i < h.size(); ++i) {
    const state::PlayedGame& g = h.at(i);
    json grid = json::array();
    for (const auto& reel : g.grid)
      grid.push_back(json(std::vector<int>(reel.begin(), reel.end())));
    // A negative kind means the game had no bonus, and "bonus" stays null; any other value is used
    // directly as an index into kBonusGames.
    const int kind = HistoryWindow::bonusKind(g);
    json bonus = nullptr;
    if (kind >= 0) bonus = json{{"game", kBonusGames[kind]}, {"total", g.bonusTotal}};
    games.push_back(json{{"grid", std::move(grid)},
                         {"stake", g.stake},
                         {"win", g.win},
                         {"freeSpin", g.freeSpin},
                         {"bonus", std::move(bonus)},
                         {"cashBefore", HistoryWindow::cashText(g.cashBefore)},
                         {"cashAfter", HistoryWindow::cashText(g.cashAfter)}});
  }
  return json{{"history", std::move(games)}};
}

}  // namespace

// Names what would take a tap at this stage point in place of e. An empty answer means that the
// tap reaches e, or that e would not take presses anyway, so there is nothing to report.
std::string ScriptRunner::coverAt(const platform::Element& e, double x, double y) {
  if (host_.router().covered()) return "the interstitial ad";
  // An element that takes no presses itself lets the tap through to what lies beneath.
  const platform::Box box = e.hitBox();
  if (e.ignoresPresses || box.w <= 0 || box.h <= 0 || e.alpha <= 0) return "";
  // (An ancestor that only ignores presses itself, as the stage does, still passes them on.)
  for (const auto* a = e.parent(); a != nullptr; a = a->parent())
    if (a->childrenIgnorePresses) return "";
  // The hit element is often a part of e, such as its label, so the walk goes up through the
  // parents: finding e among them means the tap landed on it.
  const platform::Element* hit = host_.platform().stage.hitTest(x, y);
  for (const auto* h = hit; h != nullptr; h = h->parent())
    if (h == &e) return "";
  return hit != nullptr ? hit->name : "nothing that takes presses";
}

// A dotted path narrows the search name by name, and the names need not be direct children:
// "menu.ok" finds an "ok" at any depth under any "menu". An empty name, as in "a..b", finds
// nothing.
platform::Element* ScriptRunner::resolve(platform::Element& root, const std::string& path) {
  std::vector<platform::Element*> scope{&root};
  for (const auto& name : split(path, '.')) {
    if (name.empty()) return nullptr;
    std::vector<platform::Element*> found;
    for (auto* s : scope) collect(*s, name, found);
    if (found.empty()) return nullptr;
    scope = std::move(found);
  }
  // Prefer the top-most visible match (later in drawing order), else the first.
  for (auto it = scope.rbegin(); it != scope.rend(); ++it)
    if ((*it)->visibleOnStage()) return *it;
  // With no visible match a hidden one is still returned, which lets press say "hidden element"
  // and show describe it.
  return scope.front();
}

void ScriptRunner::print(const nlohmann::json& j) {
  // A script may name things with bytes that are not UTF-8: they print replaced, never abort.
  out_ << j.dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
}

// Counts the failure and prints it as an answer like the others; the script goes on. A line number
// of 0 or less leaves out the "line N: " prefix.
void ScriptRunner::error(const std::string& what, int lineNo) {
  ++errors_;
  json j;
  j["error"] = lineNo > 0 ? "line " + std::to_string(lineNo) + ": " + what : what;
  print(j);
}

// Returns the running total of errors_, which is not reset here, so a second script on the same
// runner adds to the first.
int ScriptRunner::run(std::istream& in) {
  std::string line;
  int n = 0;
  while (!stopAsked() && std::getline(in, line)) runLine(line, ++n);
  out_.flush();
  return errors_;
}

ScriptSource::Next ScriptRunner::run(ScriptSource& in) {
  std::string line;
  ScriptSource::Next next = ScriptSource::Next::end;
  while (!stopAsked() && (next = in.next(line)) == ScriptSource::Next::line) {
    runLine(line, in.lineNumber());
    out_.flush();  // a program reading the output sees each answer as it comes
  }
  // A stop asked while a command ran leaves next at line, and one asked while next() waited may
  // leave it at end; either way the caller must learn of the stop.
  if (stopAsked()) next = ScriptSource::Next::stopped;
  out_.flush();
  return next;
}

// Some commands can throw, for instance store when the record does not parse as JSON. Caught here,
// that costs one line of the script and not the whole run.
void ScriptRunner::runLine(const std::string& raw, int lineNo) {
  try {
    command(raw, lineNo);
  } catch (const std::exception& e) {
    error(std::string("failed: ") + e.what(), lineNo);
  }
}

// Everything from '#' on is dropped and the rest is split at white space, so blank and comment
// lines do nothing. A branch that returns an error skips the timers and the exit check at the end.
void ScriptRunner::command(const std::string& raw, int lineNo) {
  std::string line = raw.substr(0, raw.find('#'));
  std::istringstream is(line);
  std::vector<std::string> w;
  for (std::string t; is >> t;) w.push_back(t);
  if (w.empty()) return;
  auto& pf = host_.platform();
  auto& root = pf.stage.root();
  const std::string& cmd = w[0];
  // The word count must match exactly, so "tap 5" and "tap 5 6 7" both fail. v is complete only
  // when this returns true.
  auto numbers = [&](std::size_t count, std::vector<double>& v) {
    if (w.size() != count + 1) return false;
    v.resize(count);
    for (std::size_t i = 0; i < count; ++i)
      if (!parseNumber(w[i + 1], v[i])) return false;
    return true;
  };
  std::vector<double> v;
  if (cmd == "press") {
    if (w.size() != 2) return error("usage: press NAME", lineNo);
    pf.stage.prepare();
    auto* e = resolve(root, w[1]);
    if (!e) return error("unknown element: " + w[1], lineNo);
    if (!e->visibleOnStage()) return error("hidden element: " + w[1], lineNo);
    // A player's tap on the middle of the element's hit box: whatever covers it takes it.
    double x = 0, y = 0;
    const platform::Box box = e->hitBox();
    // A box from x 10 with width 40 is tapped at 30 in the element's own coordinates, which are
    // then turned into stage coordinates for the router.
    e->localToStage(box.x + box.w / 2, box.y + box.h / 2, x, y);
    // Asked before the tap, which may itself open, move or remove what lies there.
    const std::string cover = coverAt(*e, x, y);
    host_.router().tap(x, y);
    // The tap has gone out all the same, to whatever covers the element, so this does not return:
    // due timers and an exit request still need handling below.
    if (!cover.empty()) error("press " + w[1] + ": covered by " + cover, lineNo);
  } else if (cmd == "tap") {
    if (!numbers(2, v)) return error("usage: tap X Y", lineNo);
    host_.router().tap(v[0], v[1]);
  } else if (cmd == "drag") {
    if (!numbers(4, v)) return error("usage: drag X1 Y1 X2 Y2", lineNo);
    // Down, a move every 8 units or so of the way, up: what a finger on a slider sends. At most
    // kMaxDragMoves moves (farther apart on a longer way), as a wait is at most a day: a huge
    // drag still gets a sound answer, not a hang.
    auto& r = host_.router();
    r.pointerDown(v[0], v[1]);
    const double dist = std::hypot(v[2] - v[0], v[3] - v[1]);
    // A way of 20 units takes ceil(2.5) = 3 moves, and one of no length still takes 1. From 32768
    // units on the count stays at 4096 and the moves spread out.
    const int steps = static_cast<int>(std::clamp(std::ceil(dist / 8), 1.0, kMaxDragMoves));
    for (int i = 1; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      r.pointerMove(v[0] + (v[2] - v[0]) * t, v[1] + (v[3] - v[1]) * t);
      // Work that a move makes due runs before the next move, as it would between the events of a
      // real finger.
      pf.scheduler.runDue();
    }
    r.pointerUp(v[2], v[3]);
  } else if (cmd == "key") {
    if (w.size() != 2) return error("usage: key NAME", lineNo);
    if (!host_.router().key(w[1])) return error("unknown key: " + w[1], lineNo);
  } else if (cmd == "swipe") {
    static const std::pair<const char*, std::pair<int, int>> dirs[] = {
        {"up", {0, -1}}, {"down", {0, 1}}, {"left", {-1, 0}}, {"right", {1, 0}}};
    bool done = false;
    for (const auto& [name, d] : dirs) {
      if (w.size() == 2 && w[1] == name) {
        host_.router().swipe(d.first, d.second);
        done = true;
      }
    }
    if (!done) return error("usage: swipe up|down|left|right", lineNo);
  } else if (cmd == "shake") {
    if (!numbers(2, v)) return error("usage: shake X Y", lineNo);
    host_.router().shake({v[0], v[1], 1});
  } else if (cmd == "focus") {
    if (w.size() == 2 && w[1] == "lost")
      pf.input.focusLost();
    else if (w.size() == 2 && w[1] == "back")
      pf.input.focusGained();
    else
      return error("usage: focus lost|back", lineNo);
  } else if (cmd == "wait") {
    if (!numbers(1, v) || v[0] < 0) return error("usage: wait MS", lineNo);
    // A day at most per command: a huge jump still gets a sound answer, not a hang.
    host_.advanceUnless(static_cast<platform::TimeMs>(std::min(v[0], 86400000.0)),
                        [this] { return stopAsked(); });
  } else if (cmd == "draws") {
    if (w.size() < 2) return error("usage: draws U1 U2 ...", lineNo);
    // Gathered first and pushed after the loop, so one bad value rejects the whole line and leaves
    // the queue of draws as it was.
    std::vector<double> us;
    for (std::size_t i = 1; i < w.size(); ++i) {
      double u = 0;
      if (!parseNumber(w[i], u) || u < 0 || u >= 1)
        return error("draws take values in [0, 1)", lineNo);
      us.push_back(u);
    }
    for (double u : us) pf.random.game().push(u);
  } else if (cmd == "clock") {
    // The device's clock moves; the game's timers do not run. A century at most either way.
    if (!numbers(1, v) || std::abs(v[0]) > 24.0 * 366 * 100) return error("usage: clock H", lineNo);
    // Hours to milliseconds: "clock 1.5" moves the epoch on by 5400000, and a negative value moves
    // it back.
    pf.scheduler.setEpoch(pf.scheduler.epoch() + std::llround(v[0] * 3600000.0));
  } else if (cmd == "restart") {
    host_.restart();
  } else if (cmd == "show") {
    if (w.size() < 2) return error("usage: show NAME...", lineNo);
    pf.stage.prepare();
    json j = json::object();
    for (std::size_t i = 1; i < w.size(); ++i) j[w[i]] = describe(resolve(root, w[i]));
    print(j);
  } else if (cmd == "tree") {
    if (w.size() > 2) return error("usage: tree [NAME]", lineNo);
    pf.stage.prepare();
    // Without a name the whole stage is printed. root is never null, so the error below, which
    // reads w[1], is reached only when a name was given.
    auto* e = w.size() == 2 ? resolve(root, w[1]) : &root;
    if (!e) return error("unknown element: " + w[1], lineNo);
    json j;
    j["tree"] = subtree(*e);
    // Swipe and accelerometer listeners belong to the input and not to an element, so they are
    // listed in full whichever part of the tree was asked for.
    j["swipe"] = pf.input.swipeListenerKeys();
    j["accel"] = pf.input.accelListenerKeys();
    print(j);
  } else if (cmd == "store") {
    // Parsed and printed again so that the record comes out as one line, like the other answers.
    print(json::parse(host_.storedRecord()));
  } else if (cmd == "sounds") {
    json list = json::array();
    // Taking the sounds empties the log: a second "sounds" lists only what came after the first.
    for (const auto& s : host_.takeSounds()) {
      json e;
      e["at"] = s.at;
      e["sound"] = s.name;
      e["event"] = s.stop ? "stop" : "play";
      e["position"] = s.positionMs;
      // The volume is compared before it is rounded, so 0.999 is still written, as 1.0.
      if (!s.stop && s.volume != 1) e["volume"] = rounded(s.volume);
      list.push_back(e);
    }
    json j;
    j["sounds"] = list;
    print(j);
  } else if (cmd == "odds") {
    if (w.size() != 1) return error("usage: odds", lineNo);
    // After an exit the host has no game until restart, and game() would dereference a null
    // pointer.
    if (!host_.running()) return error("no game (it has ended)", lineNo);
    const rules::MachineOdds o = host_.game().machineOdds();
    print(json{{"rtp", o.rtp},
               {"hitFrequency", o.hitFrequency},
               {"freeSpinChance", o.freeSpinChance},
               {"bonusChance", o.bonusChance},
               {"volatility", o.volatility}});
  } else if (cmd == "history") {
    if (w.size() != 1) return error("usage: history", lineNo);
    if (!host_.running()) return error("no game (it has ended)", lineNo);
    print(history(host_.game().state().history));
  } else if (cmd == "screenshot") {
    if (w.size() != 2) return error("usage: screenshot FILE", lineNo);
    std::string why;
    if (!host_.screenshot(w[1], why)) return error(why, lineNo);
    json j;
    j["screenshot"] = w[1];
    print(j);
  } else {
    return error("unknown command: " + cmd, lineNo);
  }
  // Timers that the command made due run now, so the next line sees their effect. They come before
  // takeExit(), so an exit asked for by one of them is reported with this command, after its own
  // answer.
  pf.scheduler.runDue();
  if (host_.takeExit()) out_ << json{{"exit", true}}.dump() << "\n";
}

}  // namespace zestrel::app
