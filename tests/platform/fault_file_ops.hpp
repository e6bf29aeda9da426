#pragma once
// File operations for tests: the real ones on a real folder, with a fault at a chosen operation.
//
// Operations are numbered from 1 in the order they are asked for. At operation k the layer can
// - fail once: k fails with the given errno and has no effect; the others run;
// - fail from then on: k and every later one fail (a disk that filled up, a folder made
//   read-only) until heal();
// - stop dead: k and every later one do nothing and fail, as if the process had died just before
//   k. loseUnsyncedData() then leaves what a power cut at that moment may leave: the bytes
//   written to each file since its last fsync are gone (truncated) or zeros (zero-filled).
//   Whether a rename or new name that no folder fsync made durable survives is not modelled.
// Short writes, when on, make every write take at most half of what it is given.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/file_ops.hpp"

namespace zestrel::platform::testing {

class FaultFileOps final : public FileOps {
 public:
  enum class Loss { truncate, zeroFill };

  explicit FaultFileOps(FileOps& real = posixFileOps()) : real_(real) {}

  void failOnce(int k, int err = EIO) { arm(k, err, Fault::once); }
  void failFrom(int k, int err) { arm(k, err, Fault::from); }
  void stopDeadAt(int k) { arm(k, EIO, Fault::dead); }
  /// Every operation of that name fails with err (as well as any fault armed by number) until
  /// heal(): a file system without hard links ("link", EPERM), a rename that keeps failing.
  void failEvery(const std::string& op, int err) { failing_[op] = err; }
  void heal() {
    fault_ = Fault::none;
    failing_.clear();
  }
  void shortWrites(bool on) { short_ = on; }
  /// Called with each operation's name before it runs (or fails).
  void onOperation(std::function<void(const char*)> f) { onOp_ = std::move(f); }

  int count() const { return count_; }
  /// Whether the armed fault has happened.
  bool struck() const { return struck_; }
  bool dead() const { return fault_ == Fault::dead && struck_; }
  const std::vector<std::string>& log() const { return log_; }

  /// After stopping dead: what a power cut leaves of data written but not fsynced.
  void loseUnsyncedData(Loss loss) {
    for (const auto& [path, f] : files_) {
      struct ::stat st {};
      if (::stat(path.c_str(), &st) != 0 || st.st_size <= f.durable) continue;
      if (loss == Loss::truncate) {
        if (::truncate(path.c_str(), f.durable) != 0) continue;
      } else {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) continue;
        const std::string zeros(static_cast<std::size_t>(st.st_size - f.durable), '\0');
        [[maybe_unused]] const ssize_t n = ::pwrite(fd, zeros.data(), zeros.size(), f.durable);
        ::close(fd);
      }
    }
  }

  int open(const std::string& path, int flags, mode_t mode) override {
    if (fails("open")) return -1;
    const int fd = real_.open(path, flags, mode);
    if (fd >= 0 && (flags & (O_WRONLY | O_RDWR)) != 0) {
      fds_[fd] = path;
      File& f = files_[path];
      if ((flags & O_TRUNC) != 0 || (flags & O_EXCL) != 0) {
        f.durable = 0;
      } else if (f.durable < 0) {
        f.durable = sizeOf(fd);
      }
    }
    return fd;
  }
  ssize_t read(int fd, void* buf, std::size_t n) override {
    if (fails("read")) return -1;
    return real_.read(fd, buf, n);
  }
  ssize_t write(int fd, const void* buf, std::size_t n) override {
    if (fails("write")) return -1;
    if (short_ && n > 1) n /= 2;
    return real_.write(fd, buf, n);
  }
  int fstat(int fd, struct ::stat* st) override {
    if (fails("fstat")) return -1;
    return real_.fstat(fd, st);
  }
  int fsync(int fd) override {
    if (fails("fsync")) return -1;
    const int rc = real_.fsync(fd);
    if (rc == 0) {
      auto it = fds_.find(fd);
      if (it != fds_.end()) files_[it->second].durable = sizeOf(fd);
    }
    return rc;
  }
  int close(int fd) override {
    if (fails("close")) {
      // The descriptor is gone either way, as with close(2) itself; a dead process closes too.
      fds_.erase(fd);
      ::close(fd);
      return -1;
    }
    fds_.erase(fd);
    return real_.close(fd);
  }
  int stat(const std::string& path, struct ::stat* st, bool follow) override {
    if (fails("stat")) return -1;
    return real_.stat(path, st, follow);
  }
  int rename(const std::string& from, const std::string& to) override {
    if (fails("rename")) return -1;
    const int rc = real_.rename(from, to);
    if (rc == 0) moved(from, to);
    return rc;
  }
  int renameNoReplace(const std::string& from, const std::string& to) override {
    if (fails("renameNoReplace")) return -1;
    const int rc = real_.renameNoReplace(from, to);
    if (rc == 0) moved(from, to);
    return rc;
  }
  int link(const std::string& from, const std::string& to) override {
    if (fails("link")) return -1;
    return real_.link(from, to);
  }
  int unlink(const std::string& path) override {
    if (fails("unlink")) return -1;
    const int rc = real_.unlink(path);
    if (rc == 0) files_.erase(path);
    return rc;
  }
  int mkdir(const std::string& path, mode_t mode) override {
    if (fails("mkdir")) return -1;
    return real_.mkdir(path, mode);
  }
  int syncDir(const std::string& dir) override {
    if (fails("syncDir")) return -1;
    return real_.syncDir(dir);
  }
  int listDir(const std::string& dir, std::vector<std::string>& names) override {
    if (fails("listDir")) return -1;
    return real_.listDir(dir, names);
  }

 private:
  enum class Fault { none, once, from, dead };
  struct File {
    off_t durable = -1;  // bytes that an fsync made durable; -1 before anything is known
  };

  void arm(int k, int err, Fault f) {
    at_ = k;
    err_ = err;
    fault_ = f;
    struck_ = false;
  }

  bool fails(const char* op) {
    ++count_;
    log_.emplace_back(op);
    if (onOp_) onOp_(op);
    bool fail = false;
    if (auto it = failing_.find(op); it != failing_.end()) {
      errno = it->second;
      return true;
    }
    switch (fault_) {
      case Fault::none:
        break;
      case Fault::once:
        fail = count_ == at_;
        break;
      case Fault::from:
      case Fault::dead:
        fail = count_ >= at_;
        break;
    }
    if (fail) {
      struck_ = true;
      errno = err_;
    }
    return fail;
  }

  static off_t sizeOf(int fd) {
    struct ::stat st {};
    return ::fstat(fd, &st) == 0 ? st.st_size : 0;
  }

  void moved(const std::string& from, const std::string& to) {
    auto it = files_.find(from);
    if (it == files_.end()) {
      files_.erase(to);  // a file we did not write: durable as it is
      return;
    }
    files_[to] = it->second;
    files_.erase(from);
  }

  FileOps& real_;
  Fault fault_ = Fault::none;
  int at_ = 0;
  int err_ = EIO;
  int count_ = 0;
  bool struck_ = false;
  bool short_ = false;
  std::function<void(const char*)> onOp_;
  std::vector<std::string> log_;
  std::map<int, std::string> fds_;
  std::map<std::string, File> files_;
  std::map<std::string, int> failing_;  ///< operations that always fail, and their errno
};

}  // namespace zestrel::platform::testing
