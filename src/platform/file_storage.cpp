// FileStorage: one JSON document per store name, replaced atomically.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/store.hpp"

namespace zestrel::platform {

namespace {

namespace fs = std::filesystem;

// A store name becomes a file name: nothing that could point outside the folder.
bool validName(const std::string& name) {
  if (name.empty() || name == ".") return false;
  if (name.find("..") != std::string::npos) return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == '\0') return false;
  }
  return true;
}

bool writeAll(int fd, const std::string& data) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

bool syncFolder(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync folders
  ::close(fd);
  return ok;
}

// Moves a damaged file to <path>.damaged-<n>, n the smallest number not taken; never replaces
// an earlier damaged file.
void setAside(const std::string& path) {
  for (int n = 1; n < 100000; ++n) {
    const std::string aside = path + ".damaged-" + std::to_string(n);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(aside, ec))) continue;
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return;
    if (errno == EEXIST) continue;
    if (errno == EINVAL || errno == ENOSYS) {  // no RENAME_NOREPLACE here: checked just above
      if (std::rename(path.c_str(), aside.c_str()) == 0) return;
    }
    return;  // cannot move it: leave it where it is
  }
}

}  // namespace

FileStorage::FileStorage(std::string dir) : dir_(std::move(dir)) {}

std::string FileStorage::pathFor(const std::string& name) const {
  return dir_ + "/" + name + ".json";
}

std::string FileStorage::defaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/zestrel";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/share/zestrel";
  return "zestrel-data";
}

Record FileStorage::load(const std::string& name) {
  if (!validName(name)) return {};
  const std::string path = pathFor(name);
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(path, ec))) return {};
  std::ifstream in(path, std::ios::binary);
  std::optional<Record> r;
  if (in) {
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.bad()) r = recordFromJson(text.str());
  }
  if (!r) {
    setAside(path);
    return {};
  }
  return std::move(*r);
}

bool FileStorage::save(const std::string& name, const Record& r) {
  if (!validName(name)) return false;
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec) return false;
  const std::string path = pathFor(name);
  const std::string temp = path + ".tmp-" + std::to_string(::getpid());
  const std::string data = recordToJson(r, true);

  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  syncFolder(dir_);  // the new name is in place; a failed folder sync cannot be undone
  return true;
}

}  // namespace zestrel::platform
