#pragma once
// The file operations FileStorage is built on, behind an interface so that tests can put a layer
// under the store that fails, stops dead or loses unsynced data at any chosen operation.
//
// Every call has POSIX meaning: on failure it returns -1 and sets errno, and it has no effect.
// posixFileOps() is the real one, and the default of every FileStorage.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace zestrel::platform {

class FileOps {
 public:
  virtual ~FileOps() = default;

  virtual int open(const std::string& path, int flags, mode_t mode) = 0;
  /// One read(2) call: may read fewer bytes than asked.
  virtual ssize_t read(int fd, void* buf, std::size_t n) = 0;
  /// One write(2) call: may write fewer bytes than asked.
  virtual ssize_t write(int fd, const void* buf, std::size_t n) = 0;
  virtual int fstat(int fd, struct ::stat* st) = 0;
  virtual int fsync(int fd) = 0;
  virtual int close(int fd) = 0;
  /// stat(2) when follow, else lstat(2).
  virtual int stat(const std::string& path, struct ::stat* st, bool follow) = 0;
  /// Replaces `to` atomically when it exists.
  virtual int rename(const std::string& from, const std::string& to) = 0;
  /// Fails with EEXIST when `to` exists; never replaces it.
  virtual int renameNoReplace(const std::string& from, const std::string& to) = 0;
  /// A second name for a file (link(2)); fails with EEXIST when `to` exists.
  virtual int link(const std::string& from, const std::string& to) = 0;
  virtual int unlink(const std::string& path) = 0;
  virtual int mkdir(const std::string& path, mode_t mode) = 0;
  /// fsync of a folder, which makes renames and new names in it durable.
  virtual int syncDir(const std::string& dir) = 0;
  /// The names in a folder, without "." and "..".
  virtual int listDir(const std::string& dir, std::vector<std::string>& names) = 0;
};

/// The real file system.
FileOps& posixFileOps();

}  // namespace zestrel::platform
