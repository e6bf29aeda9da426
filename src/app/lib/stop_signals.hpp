#pragma once
// The signals that ask a program to end (SIGTERM, SIGINT, SIGHUP, SIGQUIT), turned into a request
// the program answers in its own time: a program that holds a game ends it as the platform ends
// an app (its exit listeners save and flush the store), and then ends the way the signal would
// have ended it, by raising the signal again with its default action. The parent sees a death by
// that signal (a shell's status 128 + the signal's number); for SIGQUIT that default action may
// write a core file where those are enabled.
//
// The handler only notes the first signal and makes fd() readable, and puts the default actions
// back: a second signal ends the program at once (the saved record is replaced atomically, so
// that loses at most the save under way). One StopSignals per process, made before any thread.
#include <csignal>

namespace zestrel::app {

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  /// The first signal received, or 0.
  int received() const;
  /// A descriptor that becomes readable when a signal comes (or cancel() is called): to wait on
  /// beside input.
  int fd() const { return read_; }
  /// Waits until a signal comes or cancel() is called; returns the signal, or 0.
  int wait() const;
  /// Ends a wait() (the program ends without a signal).
  void cancel();
  /// When a signal was received: ends the process by it (never returns). Otherwise status.
  int exitStatus(int status) const;

 private:
  int read_ = -1;
  int write_ = -1;
  struct sigaction old_[4]{};
};

}  // namespace zestrel::app
