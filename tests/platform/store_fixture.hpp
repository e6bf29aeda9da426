#pragma once
// Helpers shared by the store's tests: a temporary folder, file contents, record comparison.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/store.hpp"
#include "support/temp_dir.hpp"

namespace zestrel::platform::testing {

namespace fs = std::filesystem;

/// A whole-number setting from the environment (a kill test's rounds, its seed), else fallback.
inline long envOr(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::atol(v) : fallback;
}

inline void sleepMicros(long us) {
  timespec ts{us / 1000000, (us % 1000000) * 1000};
  while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

inline std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void spit(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::set<std::string> filesIn(const fs::path& dir) {
  std::set<std::string> out;
  for (const auto& entry : fs::directory_iterator(dir))
    out.insert(entry.path().filename().string());
  return out;
}

// Looking up b's keys in a is enough: with equal sizes, a cannot hold a further key once all of
// b's are found.
inline bool sameRecord(const Record& a, const Record& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [key, value] : b) {
    auto it = a.find(key);
    if (it == a.end() || !sameValue(it->second, value)) return false;
  }
  return true;
}

// A failed ASSERT leaves only this helper; the calling test goes on.
inline void expectSameRecord(const Record& got, const Record& want) {
  ASSERT_EQ(got.size(), want.size());
  for (const auto& [key, value] : want) {
    auto it = got.find(key);
    ASSERT_NE(it, got.end()) << key;
    EXPECT_TRUE(sameValue(it->second, value)) << key;
  }
}

using zestrel::testing::TempDir;

// Fails the test by ending the process if a call blocks, rather than hanging the suite.
struct Watchdog {
  explicit Watchdog(unsigned seconds) { ::alarm(seconds); }
  ~Watchdog() { ::alarm(0); }
};

/// What may stand in a data folder under a file's name without being a file to read: each makes
/// it at the path given.
struct NotAFile {
  const char* what;
  void (*make)(const fs::path& file);
};
inline const std::vector<NotAFile>& notRegularFiles() {
  static const std::vector<NotAFile> all = {
      {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
      {"a link to an endless device",
       [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
      {"a link to a device without end of random bytes",
       [](const fs::path& f) { fs::create_symlink("/dev/urandom", f); }},
      {"a link to a terminal-like device",
       [](const fs::path& f) { fs::create_symlink("/dev/tty", f); }},
      {"a link to nothing", [](const fs::path& f) { fs::create_symlink(f.string() + ".gone", f); }},
      {"a link to itself", [](const fs::path& f) { fs::create_symlink(f, f); }},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
  };
  return all;
}

/// The reporter's lines of a FileStorage, kept for a test to look at.
struct Lines {
  std::vector<std::string> all;
  // The callback holds a pointer to this object, which must stay in place for as long as the
  // storage may report.
  FileStorage::Reporter sink() {
    return [this](const std::string& line) { all.push_back(line); };
  }
  int starting(const std::string& prefix) const {
    int n = 0;
    for (const auto& l : all) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
  int containing(const std::string& part) const {
    int n = 0;
    for (const auto& l : all) n += l.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
};

}  // namespace zestrel::platform::testing
