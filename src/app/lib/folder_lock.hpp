#pragma once
// One program per data folder: an exclusive flock(2) on <folder>/zestrel.lock, held for the life
// of the FolderLock (the system lets it go when the program ends, however it ends). Two programs
// on one folder would each save over the other's record without a word; the second one is told
// instead. The lock file holds the holder's pid, for that message.
//
// A folder where the lock file cannot be made (read-only, no permission) is not locked: the
// program plays on, and its store says that it cannot save there.
#include <string>

namespace zestrel::app {

class FolderLock {
 public:
  enum class State {
    held,     ///< this program holds the folder
    busy,     ///< another program holds it
    unlocked  ///< the lock file could not be made: nobody can hold the folder
  };
  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  State state() const { return state_; }
  /// busy: "DIR is in use by another Zestrel program (pid N)"; unlocked: why.
  const std::string& message() const { return message_; }

 private:
  int fd_ = -1;
  State state_ = State::unlocked;
  std::string message_;
};

}  // namespace zestrel::app
