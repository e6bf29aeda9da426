/*
 * Checks the store from the outside: values are built, turned into text or saved, read back and
 * compared. The tests go from single values to the JSON text, then to a Store over a MemoryStorage
 * that can be told to fail, and last to a FileStorage in a temporary folder. The record from
 * everyKind is shared by the round trips, while the fixture compares records, file bytes and the
 * names left in a folder. Some tests change state of the whole process, such as the file size
 * limit, signal handling or the environment, so the order of their steps matters.
 */
#include "platform/store.hpp"

#include "platform/store_fixture.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>

namespace zestrel::platform {
namespace {

namespace fs = std::filesystem;
using namespace testing;  // NOLINT: the store fixture

// Every kind of value, nested arrays included, and doubles that only survive exact writing.
Record everyKind() {
  Record r;
  r["credits"] = 1234.0;
  r["tenth"] = 0.1;
  r["third"] = 1.0 / 3;
  r["negative"] = -2.5e-8;
  // This is the largest finite double and the next the smallest positive one; losing a digit of
  // either would give another value, infinity or zero.
  r["huge"] = 1.7976931348623157e308;
  r["tiny"] = 5e-324;
  // This is above 2^64, about 1.8e19, so it cannot pass through a 64-bit integer on its way out or
  // back.
  r["beyondInt64"] = 3.0e19;
  r["soundOn"] = true;
  r["musicOn"] = false;
  r["lastPlayed"] = Date{1767268800123};
  r["beforeEpoch"] = Date{-86400000};
  r["empty"] = Array::make();
  // The Null in the middle has to keep its place, or the array after it would move from index 4 to
  // 3.
  r["trophies"] =
      Array::make({1.0, true, Date{42}, Null{}, Array::make({2.0, Array::make({false})})});
  return r;
}

TEST(StoreValues, ArrayHelpersFallBackOnMissingOrWrongKinds) {
  auto a = Array::make({3.5, true, Array::make({1.0})});
  EXPECT_EQ(a->num(0), 3.5);
  // Index 1 holds true, which is not converted to 1: another kind gives the fallback just as an
  // index past the end does.
  EXPECT_EQ(a->num(1, -1), -1);
  EXPECT_EQ(a->num(9, 7), 7);
  EXPECT_TRUE(a->boolean(1));
  EXPECT_TRUE(a->boolean(0, true));
  EXPECT_NE(a->arr(2), nullptr);
  // A null pointer stands both for an element of another kind and for an index past the end, so
  // callers of arr must check it before use.
  EXPECT_EQ(a->arr(0), nullptr);
  EXPECT_EQ(a->arr(5), nullptr);
  // Setting past the end grows the array: from three elements to six, with Null in the skipped
  // places 3 and 4.
  a->set(5, 9.0);
  ASSERT_EQ(a->size(), 6u);
  EXPECT_TRUE(std::holds_alternative<Null>(a->items[4]));
  EXPECT_EQ(a->num(5), 9);
}

TEST(StoreValues, SameValueIsDeepAndDeepCopyDetaches) {
  const Value a = Array::make({1.0, Array::make({true, Date{5}})});
  Value b = deepCopy(a);
  EXPECT_TRUE(sameValue(a, b));
  // This compares the pointers, not the contents: the copy must be an array of its own.
  EXPECT_NE(std::get<ArrayPtr>(a), std::get<ArrayPtr>(b));
  // The change is made in the inner array, because a copy of the outer level alone would still
  // share it, and a would change along with b.
  std::get<ArrayPtr>(b)->arr(1)->set(0, false);
  EXPECT_FALSE(sameValue(a, b));
  EXPECT_FALSE(sameValue(Value{1.0}, Value{true}));
  EXPECT_FALSE(sameValue(Value{Date{1}}, Value{1.0}));
  // An array pointer that holds nothing counts as null, which is also how the writer treats it.
  EXPECT_TRUE(sameValue(Value{Null{}}, Value{ArrayPtr{}}));
}

TEST(StoreJson, EveryKindRoundTripsExactly) {
  const Record r = everyKind();
  for (bool pretty : {false, true}) {
    const auto back = recordFromJson(recordToJson(r, pretty));
    ASSERT_TRUE(back.has_value());
    expectSameRecord(*back, r);
  }
  EXPECT_NE(recordToJson(r).find(R"("lastPlayed":{"$date":1767268800123})"), std::string::npos);
}

// The writer builds its text directly; saves written by the JSON library before it must look the
// same, byte for byte, so that nothing reads a save differently after an update.
TEST(StoreJson, WritesWhatTheJsonLibraryWrites) {
  // Magnitudes close to each other, such as 0.0001 and 0.00001, would reveal a writer that changes
  // from plain to exponent notation at another point than the library does.
  const double numbers[] = {0.0,
                            -0.0,
                            1.0,
                            -1.0,
                            0.1,
                            1.0 / 3,
                            2.5,
                            100.0,
                            1234.56,
                            0.001,
                            0.0001,
                            0.00001,
                            1.5e-7,
                            1e15,
                            1e16,
                            123456789012345.0,
                            1234567890123456.0,
                            12345678901234567.0,
                            9007199254740993.0,
                            1e21,
                            -2.5e-8,
                            5e-324,
                            2.2250738585072014e-308,
                            1.7976931348623157e308,
                            1e100,
                            1e-100,
                            999999999999.99,
                            std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
  auto expected = [](const Record& r, bool pretty) {
    nlohmann::json doc = nlohmann::json::object();
    // A std::function is used because the conversion calls itself for nested arrays, which a
    // lambda held in auto cannot do by name.
    std::function<nlohmann::json(const Value&)> conv = [&](const Value& v) -> nlohmann::json {
      if (std::holds_alternative<Null>(v)) return nullptr;
      if (const auto* d = std::get_if<double>(&v)) return *d;
      if (const auto* b = std::get_if<bool>(&v)) return *b;
      if (const auto* date = std::get_if<Date>(&v)) return nlohmann::json{{"$date", date->ms}};
      const auto& a = std::get<ArrayPtr>(v);
      if (!a) return nullptr;
      // A plain json starts as null and would stay so for an empty array; starting from array()
      // gives [] instead.
      nlohmann::json out = nlohmann::json::array();
      for (const Value& item : a->items) out.push_back(conv(item));
      return out;
    };
    for (const auto& [key, value] : r) doc[key] = conv(value);
    // An indent of -1 gives the compact form. The replace handler is needed for the key with
    // invalid UTF-8, where the library's default is to throw.
    return doc.dump(pretty ? 2 : -1, ' ', false, nlohmann::json::error_handler_t::replace);
  };

  Record fixed = everyKind();
  fixed["empty"] = Array::make();
  fixed["hole"] = ArrayPtr{};
  fixed["nested"] = Array::make({Array::make(), Array::make({Array::make({Date{-3}})}), Null{}});
  // This key needs each sort of escape: a quote, a backslash, a tab with its short form and a
  // control character without one.
  fixed["quote\"back\\slash\ttab\x01"] = true;
  fixed["caf\xc3\xa9"] = 1.0;
  fixed["bad\xff\xfeutf8"] = 2.0;
  auto all = Array::make();
  for (double d : numbers) all->push(d);
  fixed["numbers"] = all;

  // Amounts as the game keeps them (dollars on whole cents, counts) match byte for byte. For
  // arbitrary doubles the library's digits are not always the shortest; ours are, and read back
  // as the very same double.
  std::mt19937_64 rng(7);
  // The empty record is included because its pretty form has no lines to indent.
  std::vector<Record> records{Record{}, fixed};
  // These doubles are collected over all rounds and compared only by value after reading back,
  // never with the library's text.
  auto arbitrary = Array::make();
  for (int i = 0; i < 200; ++i) {
    Record r;
    auto a = Array::make();
    for (int j = 0; j < 20; ++j) {
      // A whole number of cents divided by 100 gives the double nearest to the amount: 12345
      // becomes 123.45.
      a->push(static_cast<double>(static_cast<std::int64_t>(rng() % 200000000000)) / 100);
      a->push(static_cast<double>(rng() % 1000));
      const auto bits = rng();
      double d = 0;
      // Copying the random bits reaches every exponent, which random arithmetic would hardly do.
      // NaN and infinity are left out below, as they would come back as Null.
      std::memcpy(&d, &bits, sizeof d);
      if (std::isfinite(d)) arbitrary->push(d);
    }
    r["k" + std::to_string(i)] = a;
    records.push_back(r);
  }
  const auto back = recordFromJson(recordToJson(Record{{"a", arbitrary}}));
  ASSERT_TRUE(back.has_value());
  expectSameRecord(*back, Record{{"a", arbitrary}});
  for (const Record& r : records) {
    for (bool pretty : {false, true}) EXPECT_EQ(recordToJson(r, pretty), expected(r, pretty));
  }
}

TEST(StoreJson, RejectsNonObjectsAndNullsUnknownShapes) {
  for (const char* bad : {"", "{", "[1,2]", "null", "3", "\"text\"", "{\"a\":1,}"}) {
    EXPECT_FALSE(recordFromJson(bad).has_value()) << bad;
  }
  // Unknown shapes cost only their own value, not the record. The fractional date 7.6 is rounded
  // to 8, not cut to 7.
  const auto r = recordFromJson(
      R"({"s":"text","o":{"a":1},"d":{"$date":5},"df":{"$date":7.6},"n":null,"i":3,"arr":[1,"x",{}]})");
  ASSERT_TRUE(r.has_value());
  EXPECT_TRUE(sameValue(r->at("s"), Null{}));
  EXPECT_TRUE(sameValue(r->at("o"), Null{}));
  EXPECT_TRUE(sameValue(r->at("n"), Null{}));
  EXPECT_TRUE(sameValue(r->at("d"), Date{5}));
  EXPECT_TRUE(sameValue(r->at("df"), Date{8}));
  EXPECT_TRUE(sameValue(r->at("i"), 3.0));
  EXPECT_TRUE(sameValue(r->at("arr"), Array::make({1.0, Null{}, Null{}})));
}

TEST(Store, ArraysAreSharedAndFlushWritesTheirCurrentContent) {
  MemoryStorage storage;
  Store store(storage, "save");
  auto reels = Array::make({1.0, 2.0});
  // The store keeps the pointer and not a copy, so the changes made to reels further down need no
  // second write.
  store.write("reels", reels);
  store.write("credits", 500.0);
  EXPECT_EQ(storage.stored("save"), "") << "nothing reaches storage before a flush";
  reels->set(1, 7.0);  // after the write: still part of the record
  reels->push(true);
  auto read = store.read("reels");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(std::get<ArrayPtr>(*read), reels) << "read hands back the very array";
  ASSERT_TRUE(store.flush());
  // The text follows the order of the keys, not of the writes, and whole numbers keep their .0.
  EXPECT_EQ(storage.stored("save"), R"({"credits":500.0,"reels":[1.0,7.0,true]})");
  EXPECT_EQ(storage.saveCount(), 1);

  store.write("credits", 400.0);
  EXPECT_EQ(storage.stored("save"), R"({"credits":500.0,"reels":[1.0,7.0,true]})");
  // Writing Null makes the key read as missing, the same as one never written.
  store.write("reels", Null{});
  EXPECT_FALSE(store.read("reels").has_value());
  EXPECT_FALSE(store.read("never").has_value());
  // holds answers as read does, without the value.
  EXPECT_TRUE(store.holds("credits"));
  EXPECT_FALSE(store.holds("reels"));
  EXPECT_FALSE(store.holds("never"));
  store.place("placed");  // made holding null
  EXPECT_FALSE(store.holds("placed"));
  store.erasePlace("placed");

  storage.failSaves(true);
  // The record in memory already has 400 credits, but a failed save must leave the stored text as
  // the last good flush wrote it.
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(storage.stored("save"), R"({"credits":500.0,"reels":[1.0,7.0,true]})");

  storage.setStored("other", R"({"credits":9.0})");
  Store other(storage, "other");
  EXPECT_TRUE(sameValue(*other.read("credits"), 9.0));
  storage.setStored("broken", "not json");
  // Text that cannot be read gives an empty record to start from, not an error.
  EXPECT_TRUE(Store(storage, "broken").record().empty());
}

TEST(FileStorage, RoundTripsAndCreatesItsFolder) {
  TempDir tmp;
  const fs::path dir = tmp.path() / "a" / "b";
  FileStorage fsx(dir.string());
  // Neither folder exists yet: loading takes that as no record, and the first save makes both
  // levels.
  EXPECT_TRUE(fsx.load("save").empty());
  ASSERT_TRUE(fsx.save("save", everyKind()));
  EXPECT_EQ(fsx.pathFor("save"), (dir / "save.json").string());
  // A new FileStorage does the reading, so the record must come from the disk and not from
  // anything the first object holds.
  expectSameRecord(FileStorage(dir.string()).load("save"), everyKind());
  EXPECT_EQ(filesIn(dir), std::set<std::string>{"save.json"}) << "no temp file left";

  // A shorter record follows a longer one, so bytes left over from the old file would make the
  // text unreadable.
  Record smaller;
  smaller["credits"] = 1.0;
  ASSERT_TRUE(fsx.save("save", smaller));
  expectSameRecord(fsx.load("save"), smaller);
  EXPECT_EQ(filesIn(dir), std::set<std::string>{"save.json"});
}

TEST(FileStorage, FailedSaveKeepsTheOldFile) {
  TempDir tmp;
  FileStorage fsx(tmp.path().string());
  Record old;
  old["credits"] = 100.0;
  ASSERT_TRUE(fsx.save("save", old));
  const std::string before = slurp(tmp.path() / "save.json");

  // A file size limit makes the write fail part-way, for root too.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process when a write passes the limit; ignored, it lets the write
  // fail with an error that save can report.
  auto* oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit tight = saved;
  // Only the soft limit is lowered, since a process without privileges can raise that again but
  // not the hard one. Sixteen bytes are too few for the record from everyKind.
  tight.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
  // The result is kept and checked after the limit is lifted, because the limit would also hit the
  // test's own output when that goes to a file.
  const bool ok = fsx.save("save", everyKind());
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(ok);
  EXPECT_EQ(slurp(tmp.path() / "save.json"), before);
  EXPECT_EQ(filesIn(tmp.path()), std::set<std::string>{"save.json"});
}

TEST(FileStorage, ReadOnlyFolderFailsAndKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write into a read-only folder";
  TempDir tmp;
  FileStorage fsx(tmp.path().string());
  Record old;
  old["credits"] = 100.0;
  ASSERT_TRUE(fsx.save("save", old));
  // The folder can still be entered and its file read, but no file can be created or renamed in
  // it. Full rights return before the last check, so that the folder can be removed.
  fs::permissions(tmp.path(), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(fsx.save("save", everyKind()));
  fs::permissions(tmp.path(), fs::perms::owner_all);
  expectSameRecord(fsx.load("save"), old);
}

TEST(FileStorage, DamagedFilesAreKeptAsideAndNeverOverwritten) {
  TempDir tmp;
  FileStorage fsx(tmp.path().string());
  const fs::path file = tmp.path() / "save.json";
  std::ofstream(file) << "{ half a record";
  EXPECT_TRUE(fsx.load("save").empty());
  // The damaged file is renamed, not copied, so save.json is gone and a later save has nothing to
  // overwrite.
  EXPECT_EQ(filesIn(tmp.path()), std::set<std::string>{"save.json.damaged-1"});

  std::ofstream(file) << "[\"an array, not a record\"]";
  EXPECT_TRUE(fsx.load("save").empty());
  EXPECT_EQ(slurp(tmp.path() / "save.json.damaged-1"), "{ half a record");
  EXPECT_EQ(slurp(tmp.path() / "save.json.damaged-2"), "[\"an array, not a record\"]");

  fs::remove(tmp.path() / "save.json.damaged-1");  // a gap is reused, the later file kept
  // An empty file counts as damaged too, not as a missing record, and takes the free number 1.
  std::ofstream(file) << "";
  EXPECT_TRUE(fsx.load("save").empty());
  EXPECT_EQ(filesIn(tmp.path()),
            (std::set<std::string>{"save.json.damaged-1", "save.json.damaged-2"}));
  EXPECT_EQ(slurp(tmp.path() / "save.json.damaged-2"), "[\"an array, not a record\"]");

  ASSERT_TRUE(fsx.save("save", everyKind()));  // the store starts afresh
  expectSameRecord(fsx.load("save"), everyKind());
}

TEST(FileStorage, NamesThatLeaveTheFolderAreRefused) {
  TempDir tmp;
  const fs::path dir = tmp.path() / "data";
  FileStorage fsx(dir.string());
  Record r;
  r["x"] = 1.0;
  // This is a whole, readable record, so a load that followed ../outside would return something
  // and fail the test.
  std::ofstream(tmp.path() / "outside.json") << R"({"secret":1.0})";
  for (const char* name : {"../outside", "..", "a/b", "", "/etc/passwd", "x\\y"}) {
    EXPECT_FALSE(fsx.save(name, r)) << name;
    EXPECT_TRUE(fsx.load(name).empty()) << name;
  }
  // The data folder is absent from the list: a refused name is turned down before save creates
  // anything.
  EXPECT_EQ(filesIn(tmp.path()), (std::set<std::string>{"outside.json"}));
  EXPECT_EQ(slurp(tmp.path() / "outside.json"), R"({"secret":1.0})");
}

TEST(FileStorage, DefaultDataDirFollowsXdgThenHome) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // The values are copied because setenv may invalidate the pointers that getenv returned.
  const std::string savedXdg = xdg ? xdg : "", savedHome = home ? home : "";
  ::setenv("XDG_DATA_HOME", "/data/x", 1);
  ::setenv("HOME", "/home/p", 1);
  // The window backend's folder (SDL_GetPrefPath("Orvalin", "Zestrel")), where SDL names none.
  EXPECT_EQ(FileStorage::defaultDataDir(), "/data/x/Orvalin/Zestrel");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(FileStorage::defaultDataDir(), "/home/p/.local/share/Orvalin/Zestrel");
  // The variable was unset above, so only a value that was there before has to be put back.
  if (xdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  if (home) ::setenv("HOME", savedHome.c_str(), 1);
}

TEST(FileStorage, StoreFlushReachesTheFile) {
  TempDir tmp;
  FileStorage fsx(tmp.path().string());
  {
    Store store(fsx, "progress");
    auto stats = Array::make({0.0});
    store.write("stats", stats);
    // The array is changed after the write, so the file must get 12 and not the 0 it held when it
    // was handed over.
    stats->set(0, 12.0);
    ASSERT_TRUE(store.flush());
  }
  // A second Store shares no array with the first, so the 12 can only have come through the
  // storage.
  Store again(fsx, "progress");
  auto stats = again.read("stats");
  ASSERT_TRUE(stats.has_value());
  EXPECT_EQ(std::get<ArrayPtr>(*stats)->num(0), 12);
}

}  // namespace
}  // namespace zestrel::platform
