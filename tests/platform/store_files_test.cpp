// FileStorage on what a data folder may hold besides a good save, and on folders and disks that
// refuse to be written: it never blocks, never reads without bound, never writes over what it
// could not read, and keeps the game's record in memory until a save goes through.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/fault_file_ops.hpp"
#include "platform/store.hpp"
#include "platform/store_fixture.hpp"

namespace zestrel::platform::testing {
namespace {

Record small(double cash) {
  Record r;
  r["cash"] = cash;
  r["trophyArray"] = Array::make({Array::make({1.0, 2.0})});
  return r;
}

TEST(FileStorageFiles, WhatIsNotARegularFileIsSetAsideWithoutBlockingOrEndlessReading) {
  for (const NotAFile& c : notRegularFiles()) {
    SCOPED_TRACE(c.what);
    TempDir tmp;
    const fs::path file = tmp.path() / "save.json";
    c.make(file);
    const auto before = fs::symlink_status(file).type();
    Lines lines;
    FileStorage storage(tmp.path().string());
    storage.setReporter(lines.sink());
    {
      Watchdog dog(10);
      EXPECT_TRUE(storage.load("save").empty());
    }
    EXPECT_EQ(lines.containing("cannot be read"), 1);
    const fs::path aside = tmp.path() / "save.json.damaged-1";
    EXPECT_EQ(fs::symlink_status(aside).type(), before) << "moved aside as it was";
    ASSERT_TRUE(storage.save("save", small(7)));
    expectSameRecord(FileStorage(tmp.path().string()).load("save"), small(7));
  }
}

TEST(FileStorageFiles, FilesPastSixteenMebibytesAreDamagedAndUpToThatRead) {
  TempDir tmp;
  const fs::path file = tmp.path() / "save.json";
  const std::string record = R"({"cash":1.5})";
  std::string padded = record + std::string(FileStorage::kMaxFileBytes - record.size(), ' ');
  spit(file, padded);
  FileStorage storage(tmp.path().string());
  storage.setReporter([](const std::string&) {});
  EXPECT_TRUE(sameValue(storage.load("save").at("cash"), 1.5)) << "exactly at the bound";

  padded += ' ';
  spit(file, padded);
  EXPECT_TRUE(storage.load("save").empty());
  EXPECT_EQ(fs::file_size(tmp.path() / "save.json.damaged-1"), FileStorage::kMaxFileBytes + 1);
}

TEST(FileStorageFiles, ADeeplyNestedSaveIsDamagedInsteadOfCrashingEveryStart) {
  for (const char* key : {"trophyArray", "shopItems"}) {
    TempDir tmp;
    const std::string deep = "{\"cash\":5," + std::string("\"") + key +
                             "\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    spit(tmp.path() / "save.json", deep);
    FileStorage storage(tmp.path().string());
    storage.setReporter([](const std::string&) {});
    EXPECT_TRUE(storage.load("save").empty()) << key;
    EXPECT_TRUE(slurp(tmp.path() / "save.json.damaged-1") == deep) << key;
    ASSERT_TRUE(storage.save("save", small(1)));
    expectSameRecord(FileStorage(tmp.path().string()).load("save"), small(1));
  }
}

TEST(FileStorageFiles, TempFilesOfProcessesThatDiedAreRemovedAtLoad) {
  TempDir tmp;
  const pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ASSERT_GT(dead, 0);
  ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
  const std::string deadTemp = "save.json.tmp-" + std::to_string(dead);
  const std::string ownTemp = "save.json.tmp-" + std::to_string(::getpid());
  const std::string liveTemp = "save.json.tmp-1";  // pid 1 always runs
  const std::vector<std::string> kept = {
      "save.json",           liveTemp,
      "save.json.tmp-x1",    "other.json.tmp-" + std::to_string(dead),
      "save.json.damaged-1", "save.jsonx.tmp-2"};
  for (const auto& n : kept) spit(tmp.path() / n, R"({"cash":1.0})");
  for (const auto& n : {deadTemp, ownTemp}) spit(tmp.path() / n, "{\"cash\":");
  FileStorage storage(tmp.path().string());
  EXPECT_TRUE(sameValue(storage.load("save").at("cash"), 1.0));
  EXPECT_EQ(filesIn(tmp.path()), std::set<std::string>(kept.begin(), kept.end()));
}

// A disk that fills up: saves fail, the old file stays, the store keeps its record in memory and
// each flush tries again; one line for the streak, one when it ends.
TEST(FileStorageFiles, AFullDiskFailsSavesUntilThereIsRoomAndSaysSoOnce) {
  TempDir tmp;
  FaultFileOps ops;
  Lines lines;
  FileStorage storage(tmp.path().string(), ops);
  storage.setReporter(lines.sink());
  Store store(storage, "save");
  store.write("cash", 10.0);
  ASSERT_TRUE(store.flush());

  for (int err : {ENOSPC, EDQUOT, EIO}) {
    const std::string saved = slurp(tmp.path() / "save.json");
    lines.all.clear();
    ops.failFrom(ops.count() + 1, err);
    for (int spin = 1; spin <= 5; ++spin) {
      store.write("cash", 10.0 + spin);
      EXPECT_FALSE(store.flush());
      EXPECT_TRUE(sameValue(*store.read("cash"), 10.0 + spin)) << "plays on what it has";
    }
    EXPECT_TRUE(slurp(tmp.path() / "save.json") == saved);
    ASSERT_EQ(lines.all.size(), 1u);
    EXPECT_EQ(lines.all[0], "cannot save in " + tmp.path().string() + ": " +
                                std::generic_category().message(err));
    ops.heal();
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(lines.all.size(), 2u);
    EXPECT_EQ(lines.all.back(), "saving in " + tmp.path().string() + " works again");
    expectSameRecord(FileStorage(tmp.path().string()).load("save"), store.record());
    ops.failFrom(ops.count() + 1, err);
    EXPECT_FALSE(store.flush());
    ops.heal();
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(lines.all.size(), 4u) << "a new streak is told again";
  }
  EXPECT_EQ(filesIn(tmp.path()), std::set<std::string>{"save.json"});
}

// Runs f as an unprivileged user in a child process (root may write into read-only folders);
// gives f's result.
bool asNobody(const std::function<bool()>& f) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    ::_exit(f() ? 0 : 1);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(FileStorageFiles, AReadOnlyDataFolderFailsSavesAndKeepsTheOldRecord) {
  TempDir tmp;
  const fs::path dir = tmp.path() / "data";
  ASSERT_TRUE(FileStorage(dir.string()).save("save", small(3)));
  const std::string saved = slurp(dir / "save.json");
  auto check = [&] {
    Lines lines;
    FileStorage storage(dir.string());
    storage.setReporter(lines.sink());
    Store store(storage, "save");
    bool ok = sameRecord(store.record(), small(3));
    store.write("cash", 4.0);
    ok = ok && !store.flush() && !store.flush();
    ok = ok && sameValue(*store.read("cash"), 4.0);
    ok = ok && lines.all.size() == 1 &&
         lines.all[0] == "cannot save in " + dir.string() + ": Permission denied";
    return ok;
  };
  if (::geteuid() == 0) {
    fs::permissions(tmp.path(),
                    fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    fs::permissions(dir, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec |
                             fs::perms::group_read | fs::perms::group_exec);
    EXPECT_TRUE(asNobody(check));
  } else {
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_TRUE(check());
    fs::permissions(dir, fs::perms::owner_all);
  }
  EXPECT_TRUE(slurp(dir / "save.json") == saved);
  EXPECT_EQ(filesIn(dir), std::set<std::string>{"save.json"});
}

// A file that exists but cannot be read because the disk fails: tried twice, then left where it
// is and never saved over in this run; the next start reads it.
TEST(FileStorageFiles, AFileThatCannotBeReadIsNeverSavedOver) {
  TempDir tmp;
  ASSERT_TRUE(FileStorage(tmp.path().string()).save("save", small(8)));
  const std::string saved = slurp(tmp.path() / "save.json");
  {
    FaultFileOps ops;
    ops.failOnce(4, EIO);  // the folder listing, lstat, stat, then open: the first open fails
    FileStorage storage(tmp.path().string(), ops);
    expectSameRecord(storage.load("save"), small(8));
  }
  {
    FaultFileOps ops;
    Lines lines;
    FileStorage storage(tmp.path().string(), ops);
    storage.setReporter(lines.sink());
    ops.failFrom(2, EIO);  // every operation after the folder listing
    EXPECT_TRUE(storage.load("save").empty());
    ops.heal();
    EXPECT_FALSE(storage.save("save", small(0)));
    EXPECT_FALSE(storage.save("save", small(0)));
    ASSERT_EQ(lines.all.size(), 2u);
    EXPECT_NE(lines.all[0].find("it is left as it is and not saved over"), std::string::npos);
    EXPECT_EQ(lines.all[1].rfind("cannot save in " + tmp.path().string(), 0), 0u);
  }
  EXPECT_TRUE(slurp(tmp.path() / "save.json") == saved);
  EXPECT_EQ(filesIn(tmp.path()), std::set<std::string>{"save.json"});
  expectSameRecord(FileStorage(tmp.path().string()).load("save"), small(8));
}

// A record with values of kinds never saved: used, and its file kept aside (a second name for
// the same bytes) before the first save replaces it, once. What was dropped is the owner's to
// tell (it knows what it uses instead).
TEST(FileStorageFiles, ARecordWithDroppedValuesIsKeptAsideBeforeItIsReplaced) {
  TempDir tmp;
  const std::string edited = R"({"cash":"1000000","music":true})";
  spit(tmp.path() / "save.json", edited);
  Lines lines;
  FileStorage storage(tmp.path().string());
  storage.setReporter(lines.sink());
  Store store(storage, "save");
  EXPECT_FALSE(store.read("cash").has_value());
  EXPECT_TRUE(sameValue(*store.read("music"), true));
  EXPECT_EQ(store.dropped(), (std::vector<DroppedValue>{{"cash", "", "\"1000000\""}}));
  EXPECT_TRUE(lines.all.empty());
  EXPECT_EQ(filesIn(tmp.path()), std::set<std::string>{"save.json"}) << "nothing replaced yet";
  store.write("cash", 50.0);
  ASSERT_TRUE(store.flush());
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(filesIn(tmp.path()), (std::set<std::string>{"save.json", "save.json.damaged-1"}));
  EXPECT_EQ(slurp(tmp.path() / "save.json.damaged-1"), edited);
  ASSERT_EQ(lines.all.size(), 1u);
  EXPECT_EQ(lines.all[0], "kept " + (tmp.path() / "save.json").string() +
                              " as save.json.damaged-1 before replacing it");

  // The game asks the same for a record it cannot use; an earlier copy is never replaced.
  const std::string good = slurp(tmp.path() / "save.json");
  EXPECT_TRUE(store.keepAside());
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(slurp(tmp.path() / "save.json.damaged-1"), edited);
  EXPECT_EQ(slurp(tmp.path() / "save.json.damaged-2"), good);
}

// A record kept aside before a save that then fails (the rename, again and again) is kept once,
// however many starts meet the same bytes: as a second name for the file, or where the file
// system has no hard links, as a copy compared byte for byte.
TEST(FileStorageFiles, ACopyIsKeptAsideOnceWhileTheSameBytesStand) {
  for (const bool hardLinks : {true, false}) {
    SCOPED_TRACE(hardLinks ? "hard links" : "copies");
    TempDir tmp;
    const std::string edited = R"({"cash":"lots","music":true})";
    spit(tmp.path() / "save.json", edited);
    for (int start = 1; start <= 3; ++start) {
      FaultFileOps ops;
      ops.failEvery("rename", EIO);
      if (!hardLinks) ops.failEvery("link", EPERM);
      Lines lines;
      FileStorage storage(tmp.path().string(), ops);
      storage.setReporter(lines.sink());
      EXPECT_FALSE(storage.load("save").empty());
      EXPECT_FALSE(storage.save("save", small(5))) << start;
      EXPECT_EQ(filesIn(tmp.path()), (std::set<std::string>{"save.json", "save.json.damaged-1"}))
          << start;
      EXPECT_EQ(lines.containing("damaged-1"), 1) << start;
    }
    EXPECT_EQ(slurp(tmp.path() / "save.json.damaged-1"), edited);
    FileStorage storage(tmp.path().string());
    storage.setReporter([](const std::string&) {});
    storage.load("save");
    ASSERT_TRUE(storage.save("save", small(5)));
    EXPECT_EQ(filesIn(tmp.path()), (std::set<std::string>{"save.json", "save.json.damaged-1"}));
    expectSameRecord(FileStorage(tmp.path().string()).load("save"), small(5));
  }
}

// inspect() reads what load() would give and changes nothing that the next saves protect: a
// copy still to keep, a file that could not be read and is not saved over, a damaged file still
// to move aside.
TEST(FileStorageFiles, InspectingChangesNothingTheNextSavesProtect) {
  struct Case {
    const char* what;
    std::string file;
    void (*fault)(FaultFileOps&);  // during the load
    Record inspected;              // what inspect() gives once the fault is gone
    bool saves;                    // whether the save after it goes through
    std::set<std::string> after;   // the folder after that save
  };
  const std::string good = R"({"cash":1234.56})";
  const Case cases[] = {
      {"a record with a dropped value",
       R"({"cash":"x","music":true})",
       [](FaultFileOps&) {},
       Record{{"cash", Null{}}, {"music", true}},
       true,
       {"save.json", "save.json.damaged-1"}},
      {"a record that could not be read",
       good,
       [](FaultFileOps& o) { o.failEvery("open", EIO); },
       Record{{"cash", 1234.56}},
       false,
       {"save.json"}},
      {"a damaged file that could not be moved aside",
       "{\"cash\":",
       [](FaultFileOps& o) { o.failEvery("renameNoReplace", EIO); },
       Record{},
       true,
       {"save.json", "save.json.damaged-1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir tmp;
    spit(tmp.path() / "save.json", c.file);
    FaultFileOps ops;
    FileStorage storage(tmp.path().string(), ops);
    storage.setReporter([](const std::string&) {});
    c.fault(ops);
    storage.load("save");
    ops.heal();
    for (int i = 0; i < 2; ++i) expectSameRecord(storage.inspect("save"), c.inspected);
    EXPECT_EQ(filesIn(tmp.path()), std::set<std::string>{"save.json"}) << "nothing moved";
    EXPECT_EQ(storage.save("save", small(50)), c.saves);
    EXPECT_EQ(filesIn(tmp.path()), c.after);
    if (c.after.count("save.json.damaged-1") > 0) {
      EXPECT_EQ(slurp(tmp.path() / "save.json.damaged-1"), c.file);
    }
    if (!c.saves) {
      EXPECT_EQ(slurp(tmp.path() / "save.json"), c.file);
    }
  }
}

// What is saved loads again: the text is compact (an indented one could pass the bound that a
// start reads), and a record that even so would pass it is saved without the keys nobody
// claimed, the largest first, its file before kept aside, said once.
TEST(FileStorageFiles, WhatIsSavedIsWhatTheNextStartReads) {
  // count numbers under "junk", nested depth deep: as given, each takes its digits and a comma;
  // indented, a line with two spaces of indent per level as well.
  auto deepNumbers = [](const char* number, int depth, int count) {
    const auto d = static_cast<std::size_t>(depth);
    std::string s = "{\"extra\":1,\"junk\":" + std::string(d, '[');
    s.reserve(static_cast<std::size_t>(count) * 6);
    for (int i = 0; i < count; ++i) (s += i == 0 ? "" : ",") += number;
    return s + std::string(d, ']') + "}";
  };
  struct Case {
    const char* what;
    std::string file;
    bool trimmed;  // "junk" is left out
  };
  const Case cases[] = {
      // 0.6 MB as given, 19 MB indented.
      {"indented, it would pass the bound", deepNumbers("0.5", 60, 150'000), false},
      // 5 MB as given; 1e14 is written 100000000000000.0: 18 MB.
      {"even compact, it would pass the bound", deepNumbers("1e14", 10, 1'000'000), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir tmp;
    spit(tmp.path() / "save.json", c.file);
    Lines lines;
    FileStorage storage(tmp.path().string());
    storage.setReporter(lines.sink());
    {
      Store store(storage, "save");
      ASSERT_EQ(store.record().size(), 2u);
      store.write("cash", 12.5);
      ASSERT_TRUE(store.flush());
      ASSERT_TRUE(store.flush());
    }
    const Record back = FileStorage(tmp.path().string()).load("save");
    ASSERT_FALSE(back.empty()) << "the next start began afresh";
    EXPECT_TRUE(sameValue(back.at("cash"), 12.5));
    EXPECT_TRUE(sameValue(back.at("extra"), 1.0));
    EXPECT_EQ(back.count("junk"), c.trimmed ? 0u : 1u);
    EXPECT_LE(fs::file_size(tmp.path() / "save.json"), kMaxRecordBytes);
    EXPECT_EQ(lines.containing("saved without 1 key the game does not keep (junk)"),
              c.trimmed ? 1 : 0);
    if (c.trimmed) {
      EXPECT_TRUE(slurp(tmp.path() / "save.json.damaged-1") == c.file);
    }
  }
}

}  // namespace
}  // namespace zestrel::platform::testing
