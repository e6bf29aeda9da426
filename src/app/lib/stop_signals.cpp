#include "app/lib/stop_signals.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace zestrel::app {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

// What the handler may touch: a signal handler reaches no object, so these two stand alone (one
// StopSignals per process).
volatile std::sig_atomic_t gReceived = 0;
volatile std::sig_atomic_t gWakeFd = -1;

void defaults() {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  for (int sig : kSignals) sigaction(sig, &dfl, nullptr);
}

extern "C" void onStopSignal(int sig) {
  const int savedErrno = errno;
  if (gReceived == 0) gReceived = sig;
  defaults();  // the next one ends the program at once
  if (gWakeFd >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(gWakeFd, &byte, 1);  // full: already readable
  }
  errno = savedErrno;
}

}  // namespace

StopSignals::StopSignals() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    read_ = fds[0];
    write_ = fds[1];
  }
  gReceived = 0;
  gWakeFd = write_;
  struct sigaction sa {};
  sa.sa_handler = onStopSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : kSignals) sigaddset(&sa.sa_mask, sig);
  sa.sa_flags = 0;  // no SA_RESTART: a blocking read returns, and the reader looks at fd()
  for (int i = 0; i < 4; ++i) sigaction(kSignals[i], &sa, &old_[i]);
}

StopSignals::~StopSignals() {
  for (int i = 0; i < 4; ++i) sigaction(kSignals[i], &old_[i], nullptr);
  gWakeFd = -1;
  if (read_ >= 0) ::close(read_);
  if (write_ >= 0) ::close(write_);
}

int StopSignals::received() const {
  return gReceived;
}

int StopSignals::wait() const {
  if (read_ < 0) return 0;
  pollfd p{read_, POLLIN, 0};
  while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
  }
  return gReceived;
}

void StopSignals::cancel() {
  if (write_ < 0) return;
  const char byte = 0;
  [[maybe_unused]] const ssize_t n = ::write(write_, &byte, 1);
}

int StopSignals::exitStatus(int status) const {
  const int sig = gReceived;
  if (sig == 0) return status;
  defaults();
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
  ::_exit(128 + sig);  // only if the signal did not end the process
}

}  // namespace zestrel::app
