// FileStorage: one JSON document per store name, replaced atomically, read defensively.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/file_ops.hpp"
#include "platform/store.hpp"

namespace zestrel::platform {

namespace {

// A store name becomes a file name: nothing that could point outside the folder.
bool validName(const std::string& name) {
  if (name.empty() || name == ".") return false;
  if (name.find("..") != std::string::npos) return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == '\0') return false;
  }
  return true;
}

std::string reason(int err) {
  return std::generic_category().message(err);
}

bool writeAll(FileOps& ops, int fd, const std::string& data) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    const ssize_t n = ops.write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {  // a regular file takes at least one byte or says why not
      errno = EIO;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// What reading a save file came to.
struct FileText {
  enum Kind { ok, missing, unreadable } kind = ok;
  std::string text;
  std::string why;     // unreadable: the reason
  bool retry = false;  // unreadable because an operation failed, not because of what the file is
};

FileText failedOp() {
  FileText f;
  f.kind = FileText::unreadable;
  f.why = reason(errno);
  f.retry = true;
  return f;
}

FileText notUsable(std::string why) {
  FileText f;
  f.kind = FileText::unreadable;
  f.why = std::move(why);
  return f;
}

const char* const kTooBig = "bigger than 16 MiB";

// Reads a regular file of at most FileStorage::kMaxFileBytes, without blocking on what is not
// one (a FIFO, a device).
FileText readFile(FileOps& ops, const std::string& path) {
  struct ::stat st {};
  if (ops.stat(path, &st, /*follow=*/false) != 0) {
    if (errno == ENOENT) return FileText{FileText::missing, {}, {}, false};
    return failedOp();
  }
  if (ops.stat(path, &st, /*follow=*/true) != 0) {
    if (errno == ENOENT || errno == ELOOP) return notUsable("a link to nothing");
    return failedOp();
  }
  if (!S_ISREG(st.st_mode)) return notUsable("not a regular file");
  if (static_cast<std::uint64_t>(st.st_size) > FileStorage::kMaxFileBytes)
    return notUsable(kTooBig);

  const int fd = ops.open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  if (fd < 0) return failedOp();
  FileText out;
  // The file may have been swapped since the stat: check what was opened.
  if (ops.fstat(fd, &st) != 0) {
    out = failedOp();
  } else if (!S_ISREG(st.st_mode)) {
    out = notUsable("not a regular file");
  } else {
    std::string text(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t got = 0;
    for (;;) {
      if (got == text.size()) {
        if (text.size() > FileStorage::kMaxFileBytes) break;  // grew past the bound
        text.resize(std::min(text.size() * 2 + 4096, FileStorage::kMaxFileBytes + 1));
      }
      const ssize_t n = ops.read(fd, text.data() + got, text.size() - got);
      if (n < 0) {
        if (errno == EINTR) continue;
        out = failedOp();
        break;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (out.kind == FileText::ok) {
      if (got > FileStorage::kMaxFileBytes) {
        out = notUsable(kTooBig);
      } else {
        text.resize(got);
        out.text = std::move(text);
      }
    }
  }
  ops.close(fd);  // read only: nothing is lost when this fails
  return out;
}

std::string baseName(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

std::string listed(const std::vector<std::string>& paths) {
  std::string out;
  const std::size_t shown = std::min<std::size_t>(paths.size(), 5);
  for (std::size_t i = 0; i < shown; ++i) out += (i > 0 ? ", " : "") + paths[i];
  if (paths.size() > shown) out += " and " + std::to_string(paths.size() - shown) + " more";
  return out;
}

}  // namespace

FileStorage::FileStorage(std::string dir) : FileStorage(std::move(dir), posixFileOps()) {}

FileStorage::FileStorage(std::string dir, FileOps& ops)
    : dir_(std::move(dir)), ops_(&ops), report_([](const std::string& line) {
        std::fprintf(stderr, "zestrel: %s\n", line.c_str());
      }) {}

std::string FileStorage::pathFor(const std::string& name) const {
  return dir_ + "/" + name + ".json";
}

std::string FileStorage::defaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/Orvalin/Zestrel";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0')
    return std::string(home) + "/.local/share/Orvalin/Zestrel";
  return "zestrel-data";
}

void FileStorage::removeStaleTemps(const std::string& name) {
  std::vector<std::string> names;
  if (ops_->listDir(dir_, names) != 0) return;
  const std::string prefix = name + ".json.tmp-";
  const pid_t self = ::getpid();
  for (const std::string& entry : names) {
    if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = entry.substr(prefix.size());
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const auto pid = static_cast<pid_t>(std::stol(digits));
    // Ours is stale too: no save of this storage runs while it loads.
    const bool stale = pid == self || pid <= 0 || (::kill(pid, 0) != 0 && errno == ESRCH);
    if (stale) ops_->unlink(dir_ + "/" + entry);
  }
}

FileStorage::Aside FileStorage::moveAside(const std::string& name, std::string* asideName,
                                          int& err) {
  const std::string path = pathFor(name);
  for (int n = 1; n < 100000; ++n) {
    const std::string aside = path + ".damaged-" + std::to_string(n);
    if (ops_->renameNoReplace(path, aside) == 0) {
      *asideName = aside;
      return Aside::moved;
    }
    if (errno == EEXIST) continue;
    err = errno;
    return err == ENOENT ? Aside::missing : Aside::failed;
  }
  err = EEXIST;
  return Aside::failed;
}

bool FileStorage::linkAside(const std::string& name, std::string* asideName, int& err) {
  const std::string path = pathFor(name);
  for (int n = 1; n < 100000; ++n) {
    const std::string aside = path + ".damaged-" + std::to_string(n);
    if (ops_->link(path, aside) == 0) {
      *asideName = aside;
      return true;
    }
    if (errno == EEXIST) continue;
    if (errno == ENOENT) return true;  // nothing left to keep
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK && errno != EXDEV) {
      err = errno;
      return false;
    }
    // No hard links here: a copy, created new so that it cannot replace anything.
    FileText f = readFile(*ops_, path);
    if (f.kind == FileText::missing) return true;
    if (f.kind != FileText::ok) {
      err = EIO;
      return false;
    }
    const int fd = ops_->open(aside, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      err = errno;
      return false;
    }
    bool ok = writeAll(*ops_, fd, f.text) && ops_->fsync(fd) == 0;
    if (!ok) err = errno;
    if (ops_->close(fd) != 0 && ok) {
      ok = false;
      err = errno;
    }
    if (!ok) {
      ops_->unlink(aside);
      return false;
    }
    *asideName = aside;
    return true;
  }
  err = EEXIST;
  return false;
}

void FileStorage::saveFailed(const std::string& why) {
  if (failing_) return;
  failing_ = true;
  report_("cannot save in " + dir_ + ": " + why);
}

bool FileStorage::keepAside(const std::string& name) {
  if (!validName(name)) return false;
  keepPending_.insert(name);
  return true;
}

Record FileStorage::load(const std::string& name) {
  if (!validName(name)) return {};
  keepPending_.erase(name);
  removeStaleTemps(name);
  const std::string path = pathFor(name);
  FileText f = readFile(*ops_, path);
  if (f.kind == FileText::unreadable && f.retry) f = readFile(*ops_, path);  // once more
  if (f.kind == FileText::missing) {
    blocked_.erase(name);
    return {};
  }
  if (f.kind == FileText::ok) {
    std::vector<std::string> dropped;
    auto r = recordFromJson(f.text, &dropped);
    if (r) {
      blocked_.erase(name);
      if (!dropped.empty()) {
        keepPending_.insert(name);
        report_(path + ": values of kinds never saved are taken as missing: " + listed(dropped) +
                "; the file is kept aside before it is replaced");
      }
      return std::move(*r);
    }
    f.why = "not a record";
  }
  if (f.retry) {
    // The disk failed us, not the file: leave it as it is, and do not write over what could
    // not be read. The next start reads it again.
    blocked_[name] = Block::unread;
    report_(path + " cannot be read (" + f.why + "); it is left as it is and not saved over");
    return {};
  }
  std::string aside;
  int err = 0;
  switch (moveAside(name, &aside, err)) {
    case Aside::moved:
      blocked_.erase(name);
      report_(path + " cannot be read (" + f.why + "); kept as " + baseName(aside) +
              ", starting afresh");
      break;
    case Aside::missing:
      blocked_.erase(name);
      break;
    case Aside::failed:
      blocked_[name] = Block::damaged;
      report_(path + " cannot be read (" + f.why + ") nor moved aside (" + reason(err) +
              "); it is not saved over");
      break;
  }
  return {};
}

bool FileStorage::mkdirs(int& err) {
  struct ::stat st {};
  if (ops_->stat(dir_, &st, true) == 0) return true;
  for (std::size_t at = 1; at <= dir_.size(); ++at) {
    if (at < dir_.size() && dir_[at] != '/') continue;
    const std::string prefix = dir_.substr(0, at);
    if (ops_->stat(prefix, &st, true) == 0) continue;
    if (ops_->mkdir(prefix, 0755) != 0 && errno != EEXIST) {
      err = errno;
      return false;
    }
  }
  return true;
}

bool FileStorage::save(const std::string& name, const Record& r) {
  if (!validName(name)) return false;
  const std::string path = pathFor(name);
  int err = 0;
  std::string aside;
  if (auto it = blocked_.find(name); it != blocked_.end()) {
    if (it->second == Block::unread) {
      saveFailed(path + " could not be read and is not saved over");
      return false;
    }
    // The damaged file loaded earlier is still in the way: move it aside first.
    switch (moveAside(name, &aside, err)) {
      case Aside::moved:
        report_(path + " could not be read; kept as " + baseName(aside));
        [[fallthrough]];
      case Aside::missing:
        blocked_.erase(it);
        break;
      case Aside::failed:
        saveFailed("cannot move aside the unreadable " + path + ": " + reason(err));
        return false;
    }
  }
  if (!mkdirs(err)) {
    saveFailed(reason(err));
    return false;
  }
  if (keepPending_.count(name) > 0) {
    aside.clear();
    if (!linkAside(name, &aside, err)) {
      saveFailed("cannot keep " + path + " aside: " + reason(err));
      return false;
    }
    keepPending_.erase(name);
    if (!aside.empty()) report_("kept " + path + " as " + baseName(aside) + " before replacing it");
  }

  const std::string temp = path + ".tmp-" + std::to_string(::getpid());
  const std::string data = recordToJson(r, true);
  const int fd = ops_->open(temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    saveFailed(reason(errno));
    return false;
  }
  bool ok = writeAll(*ops_, fd, data) && ops_->fsync(fd) == 0;
  if (!ok) err = errno;
  if (ops_->close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ops_->rename(temp, path) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ops_->unlink(temp);
    saveFailed(reason(err));
    return false;
  }
  // The new record is in place. A folder that cannot be synced (some file systems refuse) only
  // means the new name may not yet survive a power cut: that is not undone, and the next save
  // syncs again.
  ops_->syncDir(dir_);
  if (failing_) {
    failing_ = false;
    report_("saving in " + dir_ + " works again");
  }
  return true;
}

}  // namespace zestrel::platform
