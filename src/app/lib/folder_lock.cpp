/*
 * Claims a data folder for one process and records the outcome in state_ and message_. The
 * constructor makes the folder, opens the lock file and tries flock without waiting, so it returns
 * at once whoever holds the lock. The open descriptor carries the lock, and so fd_ stays open
 * exactly while the state is held.
 */
#include "app/lib/folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/file_ops.hpp"
#include "platform/safe_files.hpp"

namespace zestrel::app {

FolderLock::FolderLock(const std::string& folder) {
  const std::string path = folder + "/zestrel.lock";
  if (const int err = platform::makeFolders(platform::posixFileOps(), folder); err != 0) {
    message_ = "cannot make " + folder + ": " + std::generic_category().message(err);
    return;
  }
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd_ < 0) {
    message_ = "cannot lock " + path + ": " + std::generic_category().message(errno);
    return;
  }
  int rc;
  while ((rc = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    // Copied at once, since the pread below may overwrite errno, and both the state and the
    // message depend on it.
    const int err = errno;
    state_ = err == EWOULDBLOCK ? State::busy : State::unlocked;
    char pid[24] = {};
    const ssize_t n = ::pread(fd_, pid, sizeof pid - 1, 0);
    std::string holder = n > 0 ? std::string(pid, static_cast<std::size_t>(n)) : "";
    // Keeps the leading digits: "4711\n" gives "4711", and text without any gives an empty holder,
    // which leaves the pid out of the message.
    holder = holder.substr(0, holder.find_first_not_of("0123456789"));
    message_ = state_ == State::busy
                   ? folder + " is in use by another Zestrel program" +
                         (holder.empty() ? "" : " (pid " + holder + ")")
                   : "cannot lock " + path + ": " + std::generic_category().message(err);
    ::close(fd_);
    fd_ = -1;
    return;
  }
  state_ = State::held;
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd_, 0) == 0) {
    [[maybe_unused]] const ssize_t n = ::pwrite(fd_, pid.data(), pid.size(), 0);
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // lets the lock go; the file stays for the next program
}

}  // namespace zestrel::app
