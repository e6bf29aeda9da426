#include "platform/safe_files.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>
#include <vector>

namespace zestrel::platform {

namespace {

std::string reason(int err) {
  return std::generic_category().message(err);
}

FileText failedOp() {
  return FileText{FileText::failed, {}, reason(errno)};
}

FileText notUsable(std::string why) {
  return FileText{FileText::unusable, {}, std::move(why)};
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

/// Writes data to a new file at path (never through a link, never over an existing name),
/// fsynced and closed. Returns 0 or the errno; on failure nothing is left at path that this
/// call made.
int writeNewFile(FileOps& ops, const std::string& path, const std::string& data) {
  const int fd = ops.open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return errno;
  int err = 0;
  if (!writeAll(ops, fd, data) || ops.fsync(fd) != 0) err = errno;
  if (ops.close(fd) != 0 && err == 0) err = errno;
  if (err != 0) ops.unlink(path);
  return err;
}

}  // namespace

std::string tooBigReason(std::size_t maxBytes) {
  if (maxBytes >= (std::size_t{1} << 20) && maxBytes % (std::size_t{1} << 20) == 0)
    return "bigger than " + std::to_string(maxBytes >> 20) + " MiB";
  if (maxBytes >= 1024 && maxBytes % 1024 == 0)
    return "bigger than " + std::to_string(maxBytes >> 10) + " KiB";
  return "bigger than " + std::to_string(maxBytes) + " bytes";
}

FileText readRegularFile(FileOps& ops, const std::string& path, std::size_t maxBytes) {
  struct ::stat st {};
  if (ops.stat(path, &st, /*follow=*/false) != 0) {
    if (errno == ENOENT) return FileText{FileText::missing, {}, {}};
    return failedOp();
  }
  if (ops.stat(path, &st, /*follow=*/true) != 0) {
    if (errno == ENOENT || errno == ELOOP) return notUsable("a link to nothing");
    return failedOp();
  }
  if (!S_ISREG(st.st_mode)) return notUsable("not a regular file");
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) return notUsable(tooBigReason(maxBytes));

  // O_NONBLOCK: should a FIFO or a device have taken the file's place since the stat, opening it
  // does not wait for a writer, and the fstat below refuses it.
  const int fd = ops.open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  if (fd < 0) return failedOp();
  FileText out;
  if (ops.fstat(fd, &st) != 0) {
    out = failedOp();
  } else if (!S_ISREG(st.st_mode)) {
    out = notUsable("not a regular file");
  } else {
    std::string text(std::min(static_cast<std::size_t>(st.st_size), maxBytes) + 1, '\0');
    std::size_t got = 0;
    for (;;) {
      if (got == text.size()) {
        if (text.size() > maxBytes) break;  // grew past the bound
        text.resize(std::min(text.size() * 2 + 4096, maxBytes + 1));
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
      if (got > maxBytes) {
        out = notUsable(tooBigReason(maxBytes));
      } else {
        text.resize(got);
        out.text = std::move(text);
      }
    }
  }
  ops.close(fd);  // read only: nothing is lost when this fails
  return out;
}

int replaceFile(FileOps& ops, const std::string& dir, const std::string& path,
                const std::string& data) {
  const std::string temp = path + ".tmp-" + std::to_string(::getpid());
  int err = writeNewFile(ops, temp, data);
  if (err == EEXIST) {
    // Something stands under this process's temp name: left by an earlier process of the same
    // pid, or put there on purpose (a link, a FIFO). It is removed, never written through.
    if (ops.unlink(temp) != 0 && errno != ENOENT) return errno;
    err = writeNewFile(ops, temp, data);
  }
  if (err != 0) return err;
  if (ops.rename(temp, path) != 0) {
    err = errno;
    ops.unlink(temp);
    return err;
  }
  // The new file is in place. A folder that cannot be synced (some file systems refuse) only
  // means the new name may not yet survive a power cut: that is not undone, and the next
  // replace syncs again.
  ops.syncDir(dir);
  return 0;
}

void removeStaleTemps(FileOps& ops, const std::string& dir, const std::string& fileName) {
  std::vector<std::string> names;
  if (ops.listDir(dir, names) != 0) return;
  const std::string prefix = fileName + ".tmp-";
  const pid_t self = ::getpid();
  for (const std::string& entry : names) {
    if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = entry.substr(prefix.size());
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const auto pid = static_cast<pid_t>(std::stol(digits));
    const bool stale = pid == self || pid <= 0 || (::kill(pid, 0) != 0 && errno == ESRCH);
    if (stale) ops.unlink(dir + "/" + entry);
  }
}

Aside moveAside(FileOps& ops, const std::string& path, std::string* asideName, int& err) {
  for (int n = 1; n < 100000; ++n) {
    const std::string aside = path + ".damaged-" + std::to_string(n);
    if (ops.renameNoReplace(path, aside) == 0) {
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

bool keepCopyAside(FileOps& ops, const std::string& path, std::size_t maxBytes,
                   std::string* asideName, bool* already, int& err) {
  *already = false;
  asideName->clear();
  struct ::stat self {};
  if (ops.stat(path, &self, /*follow=*/true) != 0) {
    if (errno == ENOENT) return true;  // nothing left to keep
    err = errno;
    return false;
  }
  // The file's bytes, read once when a copy must be compared or made.
  FileText bytes;
  bool read = false;
  auto ownBytes = [&]() -> FileText& {
    if (!read) bytes = readRegularFile(ops, path, maxBytes);
    read = true;
    return bytes;
  };
  for (int n = 1; n < 100000; ++n) {
    const std::string aside = path + ".damaged-" + std::to_string(n);
    struct ::stat st {};
    if (ops.stat(aside, &st, /*follow=*/false) == 0) {
      // Kept before, the same bytes: the very file (a hard link) or a copy of it.
      bool same = st.st_dev == self.st_dev && st.st_ino == self.st_ino;
      if (!same && S_ISREG(st.st_mode) && st.st_size == self.st_size) {
        const FileText& mine = ownBytes();
        const FileText theirs = readRegularFile(ops, aside, maxBytes);
        same = mine.kind == FileText::ok && theirs.kind == FileText::ok && mine.text == theirs.text;
      }
      if (same) {
        *asideName = aside;
        *already = true;
        return true;
      }
      continue;
    }
    if (errno != ENOENT) {
      err = errno;
      return false;
    }
    if (ops.link(path, aside) == 0) {
      *asideName = aside;
      return true;
    }
    if (errno == EEXIST) continue;
    if (errno == ENOENT) return true;  // gone meanwhile: nothing left to keep
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK && errno != EXDEV) {
      err = errno;
      return false;
    }
    // No hard links here: a copy, created new so that it cannot replace anything.
    const FileText& mine = ownBytes();
    if (mine.kind == FileText::missing) return true;
    if (mine.kind != FileText::ok) {
      err = EIO;
      return false;
    }
    const int rc = writeNewFile(ops, aside, mine.text);
    if (rc == EEXIST) continue;
    if (rc != 0) {
      err = rc;
      return false;
    }
    *asideName = aside;
    return true;
  }
  err = EEXIST;
  return false;
}

int makeFolders(FileOps& ops, const std::string& dir) {
  struct ::stat st {};
  if (ops.stat(dir, &st, true) == 0) return 0;
  for (std::size_t at = 1; at <= dir.size(); ++at) {
    if (at < dir.size() && dir[at] != '/') continue;
    const std::string prefix = dir.substr(0, at);
    if (ops.stat(prefix, &st, true) == 0) continue;
    if (ops.mkdir(prefix, 0755) != 0 && errno != EEXIST) return errno;
  }
  return 0;
}

std::string baseName(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

}  // namespace zestrel::platform
