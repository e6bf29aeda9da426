// The settings file under the saved record's defences: what stands in its place, the temp file
// it is written through, power cuts and full disks, and the lines the game cannot use.
#include "app/lib/config.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/fault_file_ops.hpp"
#include "platform/store_fixture.hpp"

namespace zestrel::app {
namespace {

using platform::testing::FaultFileOps;
using platform::testing::filesIn;
using platform::testing::slurp;
using platform::testing::spit;
using platform::testing::TempDir;
using platform::testing::Watchdog;
namespace fs = std::filesystem;

int linesWith(const std::vector<std::string>& lines, const std::string& part) {
  int n = 0;
  for (const auto& l : lines) n += l.find(part) != std::string::npos ? 1 : 0;
  return n;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

/// The settings file of dir made, and a change made to it, with what both said on standard
/// error.
struct Session {
  std::vector<std::string> loadSaid, setSaid;
  std::optional<std::string> musicVolume;
};

Session startAndSet(const fs::path& dir, const char* key, const char* value) {
  Session s;
  ::testing::internal::CaptureStderr();
  ConfigFile config(dir.string());
  s.loadSaid = splitLines(::testing::internal::GetCapturedStderr());
  s.musicVolume = config.get("music_volume");
  ::testing::internal::CaptureStderr();
  config.set(key, value);
  s.setSaid = splitLines(::testing::internal::GetCapturedStderr());
  return s;
}

TEST(SettingsFile, WhatIsNotARegularFileIsSetAsideWithoutBlockingOrEndlessReading) {
  auto cases = platform::testing::notRegularFiles();
  cases.push_back({"a file past the bound", [](const fs::path& f) {
                     spit(f, "music_volume = 5\n" + std::string(ConfigFile::kMaxBytes, '#'));
                   }});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir tmp;
    const fs::path file = tmp.path() / "zestrel.cfg";
    c.make(file);
    const auto before = fs::symlink_status(file).type();
    Session s;
    {
      Watchdog dog(10);
      s = startAndSet(tmp.path(), "quick_spin", "on");
    }
    EXPECT_FALSE(s.musicVolume.has_value()) << "nothing of it is read";
    EXPECT_EQ(linesWith(s.loadSaid, "cannot be read"), 1);
    EXPECT_EQ(linesWith(s.loadSaid, "kept as zestrel.cfg.damaged-1"), 1);
    EXPECT_EQ(fs::symlink_status(tmp.path() / "zestrel.cfg.damaged-1").type(), before)
        << "moved aside as it was";
    EXPECT_TRUE(s.setSaid.empty());
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_EQ(slurp(file), "quick_spin = on\n");
  }
}

// The new text goes to a temp file made afresh: whatever stands under the names a writer might
// use (the old fixed name, this process's temp name) is never written through or waited on.
TEST(SettingsFile, ItIsWrittenThroughATempFileMadeAfresh) {
  struct Case {
    const char* what;
    void (*plant)(const fs::path& name, const fs::path& outside);
  };
  const Case cases[] = {
      {"a link to a file outside",
       [](const fs::path& n, const fs::path& out) { fs::create_symlink(out, n); }},
      {"a FIFO",
       [](const fs::path& n, const fs::path&) { ASSERT_EQ(::mkfifo(n.c_str(), 0644), 0); }},
      {"a link to nothing",
       [](const fs::path& n, const fs::path&) { fs::create_symlink(n.string() + ".gone", n); }},
  };
  for (const Case& c : cases) {
    for (const std::string& name :
         {std::string("zestrel.cfg.new"), "zestrel.cfg.tmp-" + std::to_string(::getpid())}) {
      SCOPED_TRACE(std::string(c.what) + " as " + name);
      TempDir tmp;
      TempDir elsewhere;
      const fs::path precious = elsewhere.path() / "precious";
      spit(precious, "precious data");
      spit(tmp.path() / "zestrel.cfg", "music_volume = 30\n");
      ConfigFile config(tmp.path().string());
      c.plant(tmp.path() / name, precious);
      {
        Watchdog dog(10);
        config.set("music_volume", "100");
      }
      EXPECT_EQ(slurp(precious), "precious data");
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(tmp.path() / "zestrel.cfg")));
      EXPECT_EQ(slurp(tmp.path() / "zestrel.cfg"), "music_volume = 100\n");
      EXPECT_FALSE(fs::exists(
          fs::symlink_status(tmp.path() / ("zestrel.cfg.tmp-" + std::to_string(::getpid())))));
    }
  }
}

// A change is durable as the record is: stopped dead at any operation of a change, with what
// was written and not fsynced lost, the file holds the old settings or the new, whole.
TEST(SettingsFile, AChangeStoppedDeadAtAnyPointLeavesTheOldSettingsOrTheNew) {
  const std::string old = "# mine\nmusic_volume = 30\neffects_volume = 70\n";
  const std::string changed = "# mine\nmusic_volume = 31\neffects_volume = 70\n";
  int runs = 0;
  for (const auto loss : {FaultFileOps::Loss::truncate, FaultFileOps::Loss::zeroFill}) {
    for (int k = 1;; ++k) {
      SCOPED_TRACE("stopped dead at operation " + std::to_string(k));
      TempDir tmp;
      spit(tmp.path() / "zestrel.cfg", old);
      FaultFileOps ops;
      std::vector<std::string> said;
      {
        ConfigFile config(tmp.path().string(), ops,
                          [&](const std::string& l) { said.push_back(l); });
        ops.stopDeadAt(ops.count() + k);
        config.set("music_volume", "31");
        EXPECT_EQ(config.get("music_volume"), "31") << "kept for the session";
      }
      const bool struck = ops.dead();
      if (struck) ops.loseUnsyncedData(loss);
      const std::string now = slurp(tmp.path() / "zestrel.cfg");
      EXPECT_TRUE(now == old || now == changed) << now;
      said.clear();
      ConfigFile again(tmp.path().string(), platform::posixFileOps(),
                       [&](const std::string& l) { said.push_back(l); });
      EXPECT_TRUE(said.empty());
      EXPECT_EQ(filesIn(tmp.path()), std::set<std::string>{"zestrel.cfg"}) << "no temp file left";
      ++runs;
      if (!struck) {
        EXPECT_EQ(now, changed);
        break;
      }
    }
  }
  EXPECT_GT(runs, 10);
  std::printf("  %d runs\n", runs);
}

// A full disk or a folder that cannot be written: the settings stay in memory, said once for the
// streak and once when writing works again; a file that could not be read is never written over.
TEST(SettingsFile, FailingWritesAreSaidOnceAndWhatCouldNotBeReadIsNeverWrittenOver) {
  TempDir tmp;
  spit(tmp.path() / "zestrel.cfg", "music_volume = 30\n");
  {
    FaultFileOps ops;
    std::vector<std::string> said;
    ConfigFile config(tmp.path().string(), ops, [&](const std::string& l) { said.push_back(l); });
    ops.failFrom(ops.count() + 1, ENOSPC);
    for (const char* v : {"31", "32", "33"}) config.set("music_volume", v);
    EXPECT_EQ(config.get("music_volume"), "33");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("No space left on device; settings kept for this session"),
              std::string::npos)
        << said[0];
    ops.heal();
    config.set("music_volume", "34");
    ASSERT_EQ(said.size(), 2u);
    EXPECT_NE(said[1].find("works again"), std::string::npos);
    EXPECT_EQ(slurp(tmp.path() / "zestrel.cfg"), "music_volume = 34\n");
  }
  {
    FaultFileOps ops;
    ops.failEvery("open", EIO);
    std::vector<std::string> said;
    ConfigFile config(tmp.path().string(), ops, [&](const std::string& l) { said.push_back(l); });
    ops.heal();
    EXPECT_FALSE(config.get("music_volume").has_value());
    config.set("music_volume", "0");
    config.set("music_volume", "1");
    ASSERT_EQ(said.size(), 2u);
    EXPECT_NE(said[0].find("cannot be read (Input/output error); it is left as it is"),
              std::string::npos)
        << said[0];
    EXPECT_NE(said[1].find("is not written over"), std::string::npos) << said[1];
    EXPECT_EQ(slurp(tmp.path() / "zestrel.cfg"), "music_volume = 34\n");
  }
}

// Lines the game cannot use are said once, at load, one line each, and kept: a change leaves
// the lines it does not set as they are, and before it replaces one whose value could not be
// used, the file is kept aside.
TEST(SettingsFile, UnusableLinesAreSaidOnceAndKept) {
  TempDir tmp;
  const std::string text =
      "# my settings\nmusic_volume = loud\ngarbage here\neffects_volume = 40\n= 3\n"
      "quick_spin = sometimes\nquick_spin = on\nbanner_ad_unit = mine\n";
  spit(tmp.path() / "zestrel.cfg", text);
  const Session s = startAndSet(tmp.path(), "effects_volume", "41");
  ASSERT_EQ(s.loadSaid.size(), 3u) << joined(s.loadSaid);
  EXPECT_EQ(linesWith(s.loadSaid, "zestrel.cfg: line 2: music_volume: found \"loud\", using 100"),
            1);
  EXPECT_EQ(linesWith(s.loadSaid,
                      "line 3 is not \"key = value\" and is left as it is: "
                      "\"garbage here\""),
            1);
  EXPECT_EQ(linesWith(s.loadSaid, "line 5 is not \"key = value\""), 1);
  EXPECT_TRUE(s.setSaid.empty()) << joined(s.setSaid);
  EXPECT_EQ(filesIn(tmp.path()), std::set<std::string>{"zestrel.cfg"});
  std::string expected = text;
  expected.replace(expected.find("effects_volume = 40"), 19, "effects_volume = 41");
  EXPECT_EQ(slurp(tmp.path() / "zestrel.cfg"), expected);

  std::vector<std::string> said;
  ConfigFile config(tmp.path().string(), platform::posixFileOps(),
                    [&](const std::string& l) { said.push_back(l); });
  said.clear();
  config.set("music_volume", "55");
  config.set("music_volume", "56");
  ASSERT_EQ(said.size(), 1u) << joined(said);
  EXPECT_NE(said[0].find("as zestrel.cfg.damaged-1 before replacing it"), std::string::npos);
  EXPECT_EQ(slurp(tmp.path() / "zestrel.cfg.damaged-1"), expected);
  const std::string now = slurp(tmp.path() / "zestrel.cfg");
  EXPECT_NE(now.find("\nmusic_volume = 56\ngarbage here\n"), std::string::npos) << now;
}

}  // namespace
}  // namespace zestrel::app
