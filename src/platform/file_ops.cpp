// The real file operations under FileStorage.
#include "platform/file_ops.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zestrel::platform {

namespace {

// Passes each operation to the system call behind it and leaves errno for the caller to read.
// Interrupted calls are handled unevenly: open retries by itself, close counts the interruption as
// success, and read and write hand EINTR back, so the loops in FileStorage retry those. The class
// holds no state, which lets every storage share the one instance from posixFileOps.
class PosixFileOps final : public FileOps {
 public:
  int open(const std::string& path, int flags, mode_t mode) override {
    int fd;
    do {
      fd = ::open(path.c_str(), flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
  }
  ssize_t read(int fd, void* buf, std::size_t n) override { return ::read(fd, buf, n); }
  ssize_t write(int fd, const void* buf, std::size_t n) override { return ::write(fd, buf, n); }
  int fstat(int fd, struct ::stat* st) override { return ::fstat(fd, st); }
  int fsync(int fd) override { return ::fsync(fd); }
  int close(int fd) override {
    // Linux frees the descriptor even when close reports EINTR: never close twice.
    const int rc = ::close(fd);
    return (rc < 0 && errno == EINTR) ? 0 : rc;
  }
  int stat(const std::string& path, struct ::stat* st, bool follow) override {
    return follow ? ::stat(path.c_str(), st) : ::lstat(path.c_str(), st);
  }
  int rename(const std::string& from, const std::string& to) override {
    return std::rename(from.c_str(), to.c_str());
  }
  int renameNoReplace(const std::string& from, const std::string& to) override {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // Only these two errors lead to the fallback; any other, EEXIST included, goes straight back,
    // and moveAside relies on EEXIST to try the next number.
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // A file system without RENAME_NOREPLACE: check, then rename (a narrow race, but only with
    // ourselves).
    struct ::stat st {};
    // lstat, not stat, so that a dangling link at the target also counts as existing.
    if (::lstat(to.c_str(), &st) == 0) {
      errno = EEXIST;
      return -1;
    }
    return std::rename(from.c_str(), to.c_str());
  }
  int link(const std::string& from, const std::string& to) override {
    return ::link(from.c_str(), to.c_str());
  }
  int unlink(const std::string& path) override { return ::unlink(path.c_str()); }
  int mkdir(const std::string& path, mode_t mode) override { return ::mkdir(path.c_str(), mode); }
  int syncDir(const std::string& dir) override {
    const int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int rc = ::fsync(fd);
    // close may overwrite errno, and the caller needs the one from fsync.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return rc;
  }
  int listDir(const std::string& dir, std::vector<std::string>& names) override {
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return -1;
    // Cleared only once the folder is open, so a failed opendir leaves the caller's list as it
    // was.
    names.clear();
    for (;;) {
      // readdir returns null both at the end and on an error, and only errno tells them apart, so
      // it must be zero before each call.
      errno = 0;
      const dirent* e = ::readdir(d);
      if (e == nullptr) break;
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      names.emplace_back(e->d_name);
    }
    const int saved = errno;
    ::closedir(d);
    errno = saved;
    return saved == 0 ? 0 : -1;
  }
};

}  // namespace

FileOps& posixFileOps() {
  // Built on the first call and kept until the program exits, so the pointer a FileStorage holds
  // stays valid.
  static PosixFileOps ops;
  return ops;
}

}  // namespace zestrel::platform
