#pragma once
// The script runner: one command a line ('#' starts a comment), one JSON object a line for each
// command that prints. Commands: press NAME (dotted paths: each name a descendant of the one
// before), tap X Y, drag X1 Y1 X2 Y2, key NAME, swipe up|down|left|right, shake X Y, focus
// lost|back, wait MS, draws U1 U2 ..., clock H, restart, show NAME..., tree [NAME], store, sounds,
// odds, history, screenshot FILE. `store` prints the saved record as it is on storage, looked at
// without any effect on it (Storage::inspect).
//
// Presses, taps, keys, swipes and shakes go through the host's input router, as a player's would:
// a press is a tap on the middle of the element, and whatever covers it there takes it (the
// runner then prints an error naming the cover). A command that fails prints an error line and
// the script goes on. After the game ends the app (the menu's EXIT) the runner prints
// {"exit": true}; a later restart starts it again from the store.
#include <functional>
#include <iosfwd>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "app/lib/host.hpp"
#include "app/lib/script_source.hpp"

namespace zestrel::app {

class ScriptRunner {
 public:
  ScriptRunner(Host& host, std::ostream& out) : host_(host), out_(out) {}
  /// Runs every line of the stream. Returns the number of lines that printed an error.
  int run(std::istream& in);
  /// Runs the lines of a script source until it ends, stops or fails (its last answer).
  ScriptSource::Next run(ScriptSource& in);
  /// Asked between lines, and between the seconds of a wait: when it says so, the script stops
  /// where it is (the program is asked to end).
  void setStop(std::function<bool()> stop) { stop_ = std::move(stop); }
  /// Runs one line (already stripped of its comment is not required).
  void runLine(const std::string& line, int lineNo = 0);

  /// The element a dotted path names: for each name, a descendant of the element found before;
  /// among several matches a visible one is preferred. nullptr when there is none.
  static platform::Element* resolve(platform::Element& root, const std::string& path);

 private:
  void command(const std::string& line, int lineNo);
  /// What takes a tap at (x, y) instead of e, or empty when e (or what it lets through to) does.
  std::string coverAt(const platform::Element& e, double x, double y);
  void print(const nlohmann::json& j);
  void error(const std::string& what, int lineNo);
  bool stopAsked() const { return stop_ && stop_(); }
  Host& host_;
  std::ostream& out_;
  std::function<bool()> stop_;
  int errors_ = 0;
};

}  // namespace zestrel::app
