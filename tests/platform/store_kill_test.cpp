// A child process saves in a loop, each record different from the one before, and a change of
// the settings file beside each, and is killed with SIGKILL at a random moment, again and again.
// After each kill a new start must find one whole record the child wrote (never a mix of two),
// never older than the last one found, whole settings, nothing damaged and no temp file left.
//
// ZESTREL_KILL_ROUNDS sets the number of kills (1000 by default), ZESTREL_KILL_SEED the seed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <string_view>

#include "app/lib/config.hpp"
#include "platform/fault_file_ops.hpp"
#include "platform/store.hpp"
#include "platform/store_fixture.hpp"

namespace zestrel::platform::testing {
namespace {

// Record number n: every value follows from n, and the size changes with n.
Record recordFor(long n) {
  const double d = static_cast<double>(n);
  Record r;
  r["seq"] = d;
  r["cash"] = d * 0.01 + 1;
  r["music"] = n % 2 == 0;
  r["savedDate"] = Date{n * 1000};
  auto items = Array::make();
  for (long i = 0; i < 1 + n % 23; ++i) items->push(d + static_cast<double>(i));
  r["shopItems"] = items;
  r["trophyArray"] = Array::make({Array::make({d}), Array::make({-d, n % 3 == 0})});
  return r;
}

// The n of a record that is exactly one of recordFor's, or -1.
long whichRecord(const Record& r) {
  auto it = r.find("seq");
  if (it == r.end() || !std::holds_alternative<double>(it->second)) return -1;
  const long n = static_cast<long>(std::get<double>(it->second));
  return sameRecord(r, recordFor(n)) ? n : -1;
}

// What the child shares with the parent: where it is, so that the kill points can be counted.
struct Shared {
  std::atomic<int> ready;  // the child has loaded and starts saving
  std::atomic<int> op;     // index into kOps of the operation started last
  std::atomic<long> seq;   // the record being saved
};

const char* const kOps[] = {
    "starting", "between saves",   "open", "read",   "write", "fstat",   "fsync",  "close", "stat",
    "rename",   "renameNoReplace", "link", "unlink", "mkdir", "syncDir", "listDir"};

int opIndex(const char* op) {
  for (int i = 0; i < static_cast<int>(std::size(kOps)); ++i) {
    if (std::string_view(kOps[i]) == op) return i;
  }
  return 0;
}

[[noreturn]] void saveForever(const std::string& dir, Shared* shared) {
  FaultFileOps ops;  // no fault: only tells where the child is
  ops.onOperation([shared](const char* op) { shared->op.store(opIndex(op)); });
  FileStorage storage(dir, ops);
  storage.setReporter([](const std::string&) {});
  app::ConfigFile settings(dir, ops, [](const std::string&) {});
  const Record start = storage.load("save");
  long n = start.empty() ? 0 : whichRecord(start);
  if (n < 0) ::_exit(3);  // the parent checks the same and reports it
  shared->ready.store(1);
  for (;;) {
    shared->seq.store(++n);
    storage.save("save", recordFor(n));
    settings.set("music_volume", std::to_string(n % 101));
    shared->op.store(1);
  }
}

TEST(FileStorageKills, KilledWhileSavingLeavesOneWholeRecord) {
  const long rounds = envOr("ZESTREL_KILL_ROUNDS", 1000);
  const auto seed = static_cast<std::uint32_t>(envOr("ZESTREL_KILL_SEED", 20260101));
  TempDir tmp;
  const std::string dir = tmp.path().string();

  // How long a save takes here: kills are spread over a few of them.
  long saveMicros = 0;
  {
    FileStorage probe(dir + "/probe");
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) probe.save("save", recordFor(i));
    saveMicros = std::max<long>(20, std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now() - t0)
                                            .count() /
                                        20);
    fs::remove_all(dir + "/probe");
  }

  auto* shared = static_cast<Shared*>(
      ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(shared, MAP_FAILED);
  std::mt19937 rng(seed);
  std::map<std::string, long> killedAt;
  long last = 0;
  for (long round = 1; round <= rounds; ++round) {
    shared->ready.store(0);
    shared->op.store(0);
    shared->seq.store(last);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) saveForever(dir, shared);

    // Mostly while saving; one time in four from the start, which includes the load.
    if (rng() % 4 != 0) {
      for (int i = 0; i < 100000 && shared->ready.load() == 0; ++i) sleepMicros(20);
      sleepMicros(static_cast<long>(rng() % static_cast<std::uint32_t>(4 * saveMicros)));
    } else {
      sleepMicros(static_cast<long>(rng() % static_cast<std::uint32_t>(2 * saveMicros + 500)));
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself, status " << status;
    ++killedAt[kOps[shared->op.load()]];

    Lines lines;
    FileStorage storage(dir);
    storage.setReporter(lines.sink());
    const Record r = storage.load("save");
    const long n = r.empty() ? 0 : whichRecord(r);
    ASSERT_GE(n, 0) << "round " << round << ": not one whole record:\n" << recordToJson(r, true);
    ASSERT_GE(n, last) << "round " << round << ": older than what was found before";
    ASSERT_LE(n, shared->seq.load()) << "round " << round;
    ASSERT_TRUE(lines.all.empty()) << "round " << round << ": " << lines.all.front();
    app::ConfigFile settings(dir, posixFileOps(), lines.sink());
    ASSERT_TRUE(lines.all.empty()) << "round " << round << ": " << lines.all.front();
    if (const auto volume = settings.get("music_volume")) {
      ASSERT_EQ(slurp(tmp.path() / "zestrel.cfg"), "music_volume = " + *volume + "\n")
          << "round " << round;
    }
    auto files = filesIn(tmp.path());
    files.erase("zestrel.cfg");
    ASSERT_TRUE(files.empty() || files == std::set<std::string>{"save.json"})
        << "round " << round << ": " << files.size() << " files, e.g. " << *files.rbegin();
    last = n;
  }
  ::munmap(shared, sizeof(Shared));

  std::printf("  %ld kills (seed %u), %ld records saved, a save took %ld us; killed during:\n",
              rounds, seed, last, saveMicros);
  for (const auto& [op, count] : killedAt) std::printf("    %-16s %ld\n", op.c_str(), count);
  EXPECT_GT(last, 0) << "no save ever completed";
}

}  // namespace
}  // namespace zestrel::platform::testing
