/*
 * Hands out a script one line at a time from a file descriptor, keeping what was read ahead in a
 * buffer. open() settles the descriptor; next() then cuts lines out of the buffer and calls fill()
 * for one more chunk whenever no whole line is left. A failure leaves its text for error(), while
 * a stop only sets its own flag, and that is how next() tells the two apart after fill() returns
 * false.
 */
#include "app/lib/script_source.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace zestrel::app {

namespace {

std::string reason(int err) {
  return std::generic_category().message(err);
}

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

}  // namespace

ScriptSource::~ScriptSource() {
  // Standard input stays open: own_ is set only for a descriptor opened here by name.
  if (own_ && fd_ >= 0) ::close(fd_);
}

bool ScriptSource::open(const std::string& path) {
  path_ = path;
  if (path == "-") {
    fd_ = STDIN_FILENO;
    return true;
  }
  // O_NONBLOCK: a FIFO given by name is refused below instead of waiting for a writer.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) {
    error_ = "cannot read script " + path + ": " + reason(errno);
    return false;
  }
  // Set before the checks below, so that the destructor also closes a file that is refused.
  own_ = true;
  struct ::stat st {};
  if (::fstat(fd_, &st) != 0) {
    error_ = "cannot read script " + path + ": " + reason(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error_ = "the script " + path + " is " + kindOf(st.st_mode) +
             ": a script is a regular file, or - for standard input";
    return false;
  }
  return true;
}

bool ScriptSource::fill() {
  // Waits for input or the stop, whichever comes first.
  for (;;) {
    pollfd p[2] = {{fd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    const int n = ::poll(p, stopFd_ >= 0 ? 2 : 1, -1);
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = "cannot read script " + path_ + ": " + reason(errno);
      return false;
    }
    // Looked at before the input, so the stop wins when both are ready.
    if (stopFd_ >= 0 && p[1].revents != 0) {
      stopped_ = true;
      return false;
    }
    char chunk[65536];
    const ssize_t got = ::read(fd_, chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      error_ = "cannot read script " + path_ + ": " + reason(errno);
      return false;
    }
    if (got == 0) {
      eof_ = true;
      return true;
    }
    // Lines already handed out are dropped first. As next() asks for more only while the
    // unfinished line is within the limit, the buffer holds at most 1 MiB plus one chunk.
    if (pos_ > 0) {
      buf_.erase(0, pos_);
      pos_ = 0;
    }
    buf_.append(chunk, static_cast<std::size_t>(got));
    return true;
  }
}

ScriptSource::Next ScriptSource::next(std::string& line) {
  for (;;) {
    const std::size_t nl = buf_.find('\n', pos_);
    const std::size_t length = (nl == std::string::npos ? buf_.size() : nl) - pos_;
    // Checked for an unfinished line too, so input without line ends fails here instead of growing
    // the buffer.
    if (length > kMaxLineBytes) {
      error_ = "the script " + path_ + ": line " + std::to_string(lineNo_ + 1) +
               " is longer than 1 MiB (" + std::to_string(kMaxLineBytes) +
               " bytes); the script stops there";
      return Next::failed;
    }
    // At the end of input a last line without '\n' still counts, but an empty rest does not:
    // "a\nb" gives two lines, "a\n" one.
    if (nl != std::string::npos || (eof_ && pos_ < buf_.size())) {
      line.assign(buf_, pos_, length);
      pos_ = nl == std::string::npos ? buf_.size() : nl + 1;
      ++lineNo_;
      return Next::line;
    }
    if (eof_) return Next::end;
    if (!fill()) return stopped_ ? Next::stopped : Next::failed;
  }
}

}  // namespace zestrel::app
