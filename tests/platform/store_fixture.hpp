/*
 * Lets a test plant raw bytes in a throwaway folder, run a storage on it, then check the bytes,
 * file names, records and reported lines left behind. Records are compared in two ways: as a bool
 * for code that needs a result, such as a check run in a child process, and as gtest assertions
 * that name the key that differs.
 */
#pragma once
// Helpers shared by the store's tests: a temporary folder, file contents, record comparison.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/store.hpp"

namespace zestrel::platform::testing {

namespace fs = std::filesystem;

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

class TempDir {
 public:
  TempDir() {
    // mkdtemp writes the final name over the X's, so it needs a buffer it may change.
    std::string tmpl = (fs::temp_directory_path() / "zestrel-store-XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data());
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ec;
    // A test may have taken write permission from the folder, and then its entries could not be
    // removed. The error_code overloads keep the destructor from throwing.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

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
