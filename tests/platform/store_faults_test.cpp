// Crash-safety of FileStorage, tested the way storage engines test themselves: a layer under the
// store's file access fails, or stops dead, at operation k for k = 1, 2, ... until a start
// (load) and a save run through; after each, a fresh start must find the old or the new record,
// never a mix and never a silent reset, and whatever could not be read must still be on disk.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "platform/fault_file_ops.hpp"
#include "platform/file_ops.hpp"
#include "platform/store.hpp"
#include "platform/store_fixture.hpp"

namespace zestrel::platform::testing {
namespace {

// Two records that differ in every key, in their set of keys and in their sizes, so that any mix
// of the two (or of their bytes) is neither.
Record oldRecord() {
  Record r;
  r["cash"] = 123.45;
  r["creditValue"] = 0.05;
  r["music"] = true;
  r["savedDate"] = Date{1767268800123};
  r["shopItems"] = Array::make({2.0, 1.0, 1.0, 2.0});
  r["trophyArray"] = Array::make({Array::make({1.0, 2.0}), Array::make({1.0})});
  r["onlyOld"] = 1.0;
  return r;
}

Record newRecord() {
  Record r;
  r["cash"] = 9876.5;
  r["creditValue"] = 0.25;
  r["music"] = false;
  r["savedDate"] = Date{1767355200456};
  r["shopItems"] = Array::make({1.0, 2.0, 2.0, 2.0, 1.0, 2.0});
  r["trophyArray"] = Array::make({Array::make({2.0, 2.0, 2.0}), Array::make({2.0, 1.0})});
  r["onlyNew"] = Array::make({Date{7}, true});
  return r;
}

const char* const kName = "save";

// What is in the folder before the start.
struct Start {
  const char* what;
  std::optional<std::string> file;  // the save file's bytes; none for a first start
  bool damaged;                     // the bytes are not a record at all
};

std::vector<Start> starts() {
  const std::string old = recordToJson(oldRecord(), true);
  std::string dropped = old;
  dropped.insert(1, "\n  \"note\": \"a string the writer never writes\",");
  return {
      {"an old record", old, false},
      {"no save file yet", std::nullopt, false},
      {"an old record with a value the reader drops", dropped, false},
      {"a damaged file", std::string("{\n  \"cash\": 12"), true},
  };
}

struct Fault {
  const char* what;
  void (*arm)(FaultFileOps&, int k);
  enum After { lives, dies, diesTruncated, diesZeroFilled } after = lives;
  bool shortWrites = false;
};

const Fault kFaults[] = {
    {"fails once (EIO)", [](FaultFileOps& o, int k) { o.failOnce(k, EIO); }},
    {"fails once (EINTR)", [](FaultFileOps& o, int k) { o.failOnce(k, EINTR); }},
    {"fails once with short writes", [](FaultFileOps& o, int k) { o.failOnce(k, EIO); },
     Fault::lives, true},
    {"disk full from then on (ENOSPC)", [](FaultFileOps& o, int k) { o.failFrom(k, ENOSPC); }},
    {"read-only from then on (EROFS)", [](FaultFileOps& o, int k) { o.failFrom(k, EROFS); }},
    {"stops dead", [](FaultFileOps& o, int k) { o.stopDeadAt(k); }, Fault::dies},
    {"stops dead, unsynced data lost", [](FaultFileOps& o, int k) { o.stopDeadAt(k); },
     Fault::diesTruncated},
    {"stops dead, unsynced data zero-filled", [](FaultFileOps& o, int k) { o.stopDeadAt(k); },
     Fault::diesZeroFilled},
};

// The files in the folder other than the save file and the temp files.
std::vector<std::string> damagedFiles(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& n : filesIn(dir)) {
    if (n.find(".damaged-") != std::string::npos) out.push_back(n);
  }
  return out;
}

struct Tally {
  int runs = 0;
  int opsInFullRun = 0;
  std::vector<std::string> fullRun;  // the operations of the run the fault never reached
};

// One run: the start with a fault at operation k. Returns whether the fault struck (false: the
// whole start and save ran before operation k).
bool runOnce(const Start& start, const Fault& fault, int k, Tally& tally) {
  SCOPED_TRACE(std::string(start.what) + ", " + fault.what + " at operation " + std::to_string(k));
  TempDir tmp;
  const fs::path file = tmp.path() / "save.json";
  if (start.file) spit(file, *start.file);
  const Record oldLoaded = start.file && !start.damaged ? *recordFromJson(*start.file) : Record{};

  FaultFileOps ops;
  ops.shortWrites(fault.shortWrites);
  fault.arm(ops, k);
  Lines lines;
  bool saved = false;
  int failedSaves = 0;
  {
    FileStorage storage(tmp.path().string(), ops);
    storage.setReporter(lines.sink());
    const Record got = storage.load(kName);
    if (!ops.struck()) {
      EXPECT_TRUE(sameRecord(got, oldLoaded)) << "an undisturbed start loads the old record";
    }
    saved = storage.save(kName, newRecord());
    if (!saved) ++failedSaves;
    if (fault.after == Fault::lives && !saved) {
      if (start.file && !start.damaged) {
        EXPECT_TRUE(slurp(file) == *start.file) << "a failed save leaves the old file as it was";
      }
      ops.heal();
      saved = storage.save(kName, newRecord());  // the next save tries again
      if (!saved) ++failedSaves;
    }
  }
  if (fault.after == Fault::diesTruncated) ops.loseUnsyncedData(FaultFileOps::Loss::truncate);
  if (fault.after == Fault::diesZeroFilled) ops.loseUnsyncedData(FaultFileOps::Loss::zeroFill);
  const bool struck = ops.struck();
  ++tally.runs;
  if (!struck) {
    tally.opsInFullRun = ops.count();
    tally.fullRun = ops.log();
  }

  if (fault.after == Fault::lives) {
    EXPECT_EQ(lines.starting("cannot save in " + tmp.path().string() + ": "),
              failedSaves > 0 ? 1 : 0)
        << "one line for a failing streak, naming the folder";
    if (failedSaves > 0 && saved) {
      EXPECT_EQ(lines.containing("works again"), 1);
    }
  }
  if (!struck) {
    EXPECT_TRUE(saved);
  }

  // The next start, on the real file system.
  Lines after;
  FileStorage fresh(tmp.path().string());
  fresh.setReporter(after.sink());
  const Record loaded = fresh.load(kName);
  const bool isNew = sameRecord(loaded, newRecord());
  const bool isOld = sameRecord(loaded, oldLoaded);
  EXPECT_TRUE(isNew || isOld) << "the old or the new record, never a mix:\n"
                              << recordToJson(loaded, true);
  if (fault.after == Fault::lives) {
    EXPECT_EQ(isNew, saved) << "the new record exactly when a save said so";
  }
  if (!start.damaged) {
    EXPECT_EQ(after.containing("cannot be read"), 0) << "never a reset";
    if (start.file && !isNew) {
      EXPECT_TRUE(slurp(file) == *start.file) << "the old file is as it was";
    }
  }
  for (const auto& name : filesIn(tmp.path())) {
    EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name << " is left after a start";
  }

  // Nothing that was on disk is lost: a file with dropped values, or a damaged one, is kept
  // aside before it is replaced, byte for byte.
  const auto aside = damagedFiles(tmp.path());
  if (start.damaged || (start.file && *start.file != recordToJson(oldRecord(), true))) {
    bool kept = !isNew && fs::exists(file) && slurp(file) == *start.file;
    for (const auto& n : aside) kept = kept || slurp(tmp.path() / n) == *start.file;
    EXPECT_TRUE(kept) << "the file that could not be fully read is kept";
    EXPECT_LE(aside.size(), 1u) << "kept once";
  } else {
    EXPECT_TRUE(aside.empty());
  }
  return struck;
}

TEST(FileStorageFaults, EveryOperationOfAStartAndASaveFailingOrStoppingDead) {
  int runs = 0;
  for (const Start& start : starts()) {
    for (const Fault& fault : kFaults) {
      Tally tally;
      for (int k = 1; k < 500; ++k) {
        const bool struck = runOnce(start, fault, k, tally);
        if (::testing::Test::HasFailure()) return;  // the first failing case is the useful one
        if (!struck) break;
      }
      EXPECT_GT(tally.opsInFullRun, 0) << start.what << ", " << fault.what << ": never completed";
      runs += tally.runs;
      std::printf("  %s, %s: %d operations, %d runs\n", start.what, fault.what, tally.opsInFullRun,
                  tally.runs);
      if (&fault == &kFaults[0]) {
        std::string all;
        for (const auto& op : tally.fullRun) all += " " + op;
        std::printf("   %s\n", all.c_str());
      }
    }
  }
  std::printf("  %d runs in all\n", runs);
}

// What a power cut or a broken disk may leave in place of the save file itself: the file cut
// short at every length, or zeros in place of its bytes (zero-filled from any point on, or whole).
// Every one is damaged: kept aside byte for byte, reported, and the next save does not touch it.
TEST(FileStorageFaults, TruncatedAndZeroFilledFilesAreDamagedAndKept) {
  std::vector<std::pair<std::string, std::string>> cases;
  // As saves are written now (compact), and as older versions wrote them (indented).
  for (const bool pretty : {false, true}) {
    const std::string whole = recordToJson(oldRecord(), pretty);
    const std::string form = pretty ? "indented, " : "compact, ";
    for (std::size_t n = 0; n < whole.size(); ++n) {
      cases.emplace_back(form + "cut to " + std::to_string(n) + " bytes", whole.substr(0, n));
      std::string zeroed = whole;
      std::fill(zeroed.begin() + static_cast<std::ptrdiff_t>(n), zeroed.end(), '\0');
      cases.emplace_back(form + "zeros from byte " + std::to_string(n), zeroed);
    }
    cases.emplace_back(form + "zeros past its end", whole + std::string(4096, '\0'));
  }
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    TempDir tmp;
    spit(tmp.path() / "save.json", bytes);
    Lines lines;
    FileStorage storage(tmp.path().string());
    storage.setReporter(lines.sink());
    EXPECT_TRUE(storage.load(kName).empty());
    EXPECT_EQ(lines.containing("cannot be read"), 1);
    ASSERT_TRUE(storage.save(kName, newRecord()));
    EXPECT_EQ(filesIn(tmp.path()), (std::set<std::string>{"save.json", "save.json.damaged-1"}));
    EXPECT_TRUE(slurp(tmp.path() / "save.json.damaged-1") == bytes) << "kept byte for byte";
    if (::testing::Test::HasFailure()) return;
  }
  std::printf("  %zu files\n", cases.size());
}

}  // namespace
}  // namespace zestrel::platform::testing
