// The store's JSON reader on texts it never wrote: what is damaged (nothing of it used), what is
// kept, and what is dropped as missing (and listed, so the file can be kept aside).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/store.hpp"
#include "platform/store_fixture.hpp"

namespace zestrel::platform::testing {
namespace {

// Openers and closers are equal in number, so the text is balanced at whatever depth: "[", "]" and
// 2 give [[]], and a depth of 0 gives an empty string.
std::string nested(const std::string& open, const std::string& close, int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

// A record whose one key holds arrays nested so that the deepest is at the given depth (the top
// object is depth 1).
std::string arraysToDepth(int depth) {
  // The top object takes one level itself, so only depth - 1 arrays go inside it: depth 3 gives
  // {"trophyArray":[[]]}.
  return "{\"trophyArray\":" + nested("[", "]", depth - 1) + "}";
}

// The first brace is level 1 and the loop opens depth - 1 more, each as the value of key a, so
// depth closing braces balance them: depth 3 gives {"a":{"a":{}}}.
std::string objectsToDepth(int depth) {
  std::string s = "{";
  for (int i = 1; i < depth; ++i) s += "\"a\":{";
  s += std::string(static_cast<std::size_t>(depth), '}');
  return s;
}

TEST(StoreReader, DamagedTextsGiveNothing) {
  // The two texts with a NUL byte state their length, because a std::string made from the bare
  // literal would stop at the NUL: the first case would then be a whole record and pass as one.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"a number past the double range", R"({"cash":1e400})"},
      {"a negative one", R"({"cash":-1e400,"music":true})"},
      {"NaN", R"({"cash":NaN})"},
      {"Infinity", R"({"cash":Infinity})"},
      {"-Infinity", R"({"cash":-Infinity})"},
      {"a NUL byte after a whole record", std::string("{\"cash\":1}\0{\"cash\":2}", 21)},
      {"a NUL byte inside", std::string("{\"cash\":1\0}", 11)},
      {"a key that is not UTF-8", "{\"\xff\":1}"},
      {"a string that is not UTF-8", "{\"name\":\"\xc3\x28\"}"},
      {"a comment", R"({"cash":1 /* edited */})"},
      {"text after the record", R"({"cash":1} {"cash":2})"},
      {"an array at the top", R"([{"cash":1}])"},
      {"arrays one deeper than the bound", arraysToDepth(kMaxJsonDepth + 1)},
      {"objects one deeper than the bound", objectsToDepth(kMaxJsonDepth + 1)},
      {"arrays 100,000 deep", arraysToDepth(100000)},
      {"objects 100,000 deep", objectsToDepth(100000)},
      {"100,000 arrays opened and never closed", "{\"shopItems\":" + std::string(100000, '[')},
  };
  for (const auto& [what, text] : cases) {
    std::vector<std::string> dropped;
    EXPECT_FALSE(recordFromJson(text, &dropped).has_value()) << what;
    // A text refused as a whole reports no dropped paths either, since there is no record they
    // could belong to.
    EXPECT_TRUE(dropped.empty()) << what;
  }
  // At the bound itself the text is a record.
  EXPECT_TRUE(recordFromJson(arraysToDepth(kMaxJsonDepth)).has_value());
  // Nested objects are not a kind that a record keeps, so the value of a is dropped here; what
  // counts is that the text as a whole is still accepted.
  EXPECT_TRUE(recordFromJson(objectsToDepth(kMaxJsonDepth)).has_value());
}

TEST(StoreReader, TheNumberOfValuesIsBounded) {
  // Every value counts: the top object, the array and its elements.
  auto arrayOf = [](std::size_t n) {
    std::string s = "{\"a\":[";
    // The opening takes 6 characters and the elements 2n - 1, so the loop never has to grow the
    // buffer even for the largest n.
    s.reserve(n * 2 + 8);
    for (std::size_t i = 0; i < n; ++i) s += i == 0 ? "0" : ",0";
    return s + "]}";
  };
  // The object and the array use up two of the allowed values, which leaves room for
  // kMaxJsonValues - 2 elements. One more, as in the last check, refuses the whole text instead of
  // cutting the array short.
  const auto atBound = recordFromJson(arrayOf(kMaxJsonValues - 2));
  ASSERT_TRUE(atBound.has_value());
  EXPECT_EQ(std::get<ArrayPtr>(atBound->at("a"))->size(), kMaxJsonValues - 2);
  EXPECT_FALSE(recordFromJson(arrayOf(kMaxJsonValues - 1)).has_value());
}

TEST(StoreReader, ValuesAreKeptOrDroppedByKind) {
  struct Case {
    const char* text;
    Value want;                        // of key "v"
    std::vector<std::string> dropped;  // paths
  };
  // 9007199254740993 is 2^53 + 1, which no double can hold, so it becomes the even neighbour
  // 9007199254740992. A number too small becomes 0, while one too large damages the text. Inside
  // an array a dropped element turns into Null, so the later ones keep their index; a dropped
  // object is listed once, by its own path, and nothing inside it is.
  const std::vector<Case> cases = {
      // Kept: every number as the nearest double.
      {R"({"v":12.5})", 12.5, {}},
      {R"({"v":9007199254740993})", 9007199254740992.0, {}},
      {R"({"v":18446744073709551615})", 18446744073709551615.0, {}},
      {R"({"v":123456789012345678901234567890})", 1.2345678901234568e29, {}},
      {R"({"v":1.7976931348623157e308})", 1.7976931348623157e308, {}},
      {R"({"v":-1e308})", -1e308, {}},
      {R"({"v":1e-400})", 0.0, {}},
      {R"({"v":true})", true, {}},
      {R"({"v":[]})", Array::make(), {}},
      {R"({"v":1,"v":false})", false, {}},  // the last of a key given twice
      // ... and only what was dropped of that last one is listed.
      {R"({"v":"x","v":777.77})", 777.77, {}},
      {R"({"v":[1,"x"],"v":[2]})", Array::make({2.0}), {}},
      {R"({"v":1,"v":"x"})", Null{}, {"v"}},
      {R"({"v":"x","w":1,"v":{},"v":[3,"y"]})", Array::make({3.0, Null{}}), {"v[1]"}},
      // Dates.
      {R"({"v":{"$date":1767268800123}})", Date{1767268800123}, {}},
      {R"({"v":{"$date":2.5}})", Date{3}, {}},
      {R"({"v":{"$date":-8640000000000000}})", Date{-8640000000000000}, {}},
      {R"({"v":{"$date":5,"$date":6}})", Date{6}, {}},
      // Null is missing, quietly.
      {R"({"v":null})", Null{}, {}},
      {R"({"v":[null,1]})", Array::make({Null{}, 1.0}), {}},
      // Dropped: kinds the writer never writes.
      {R"({"v":"50.00"})", Null{}, {"v"}},
      {R"({"v":{"cash":1}})", Null{}, {"v"}},
      {R"({"v":{}})", Null{}, {"v"}},
      {R"({"v":{"$date":"2026-01-01"}})", Null{}, {"v"}},
      {R"({"v":{"$date":null}})", Null{}, {"v"}},
      {R"({"v":{"$date":[1]}})", Null{}, {"v"}},
      {R"({"v":{"$date":8640000000000001}})", Null{}, {"v"}},
      {R"({"v":{"$date":1e300}})", Null{}, {"v"}},
      {R"({"v":{"$date":5,"note":1}})", Null{}, {"v"}},
      {R"({"v":{"$date":5,"$date":"x"}})", Null{}, {"v"}},
      {R"({"v":[1,"x",[true,{}],{"in":["deep"]}]})",
       Array::make({1.0, Null{}, Array::make({true, Null{}}), Null{}}),
       {"v[1]", "v[2][1]", "v[3]"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> dropped;
    const auto r = recordFromJson(c.text, &dropped);
    ASSERT_TRUE(r.has_value()) << c.text;
    // A dropped or null value still leaves its key in the record, holding Null, so the key must be
    // present even where the wanted value is Null.
    ASSERT_EQ(r->count("v"), 1u) << c.text;
    EXPECT_TRUE(sameValue(r->at("v"), c.want)) << c.text;
    EXPECT_EQ(dropped, c.dropped) << c.text;
  }
  // The == operator takes -0.0 and 0.0 as equal, so the sign bit is checked by itself.
  const auto negZero = recordFromJson(R"({"v":-0.0})");
  EXPECT_TRUE(std::signbit(std::get<double>(negZero->at("v"))));
}

TEST(StoreReader, DroppedValuesSayWhatStoodThere) {
  std::vector<DroppedValue> dropped;
  const auto r = recordFromJson(R"({"cash":"50.00","a":[1,{"b":2}],"d":{"$date":1e300},)"
                                R"("e":{"$date":"today"},"long":")" +
                                    std::string(100, 'x') + "\"}",
                                &dropped);
  ASSERT_TRUE(r.has_value());
  // Each entry holds the key, the path inside that key's value (empty for the value itself) and
  // what stood there, in the order of the text and not of the keys. Long strings are shortened: of
  // the 100 letters 39 remain, followed by three dots, all within the quotes.
  const std::vector<DroppedValue> want = {
      {"cash", "", "\"50.00\""},
      {"a", "[1]", "an object"},
      {"d", "", "a date out of range"},
      {"e", "", "a date that is not a number"},
      {"long", "", "\"" + std::string(39, 'x') + "...\""},
  };
  EXPECT_EQ(dropped, want);
}

TEST(StoreReader, WhatTheWriterWritesIsReadBackWithNothingDropped) {
  Record r;
  // JSON has no form for NaN or infinity. Both come back as Null without being listed as dropped,
  // so a record holding them does not look edited when it is read again.
  r["nan"] = std::nan("");
  r["inf"] = -HUGE_VAL;
  r["hole"] = Array::make({1.0, Null{}, Date{-5}});
  r["odd key \xff"] = 1.0;  // written with a replacement character
  // The length is given so that the key keeps its NUL byte and the three letters after it.
  r[std::string("nul\0key", 7)] = 2.0;
  std::vector<std::string> dropped;
  const auto back = recordFromJson(recordToJson(r, true), &dropped);
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(dropped.empty());
  EXPECT_TRUE(sameValue(back->at("nan"), Null{}));
  EXPECT_TRUE(sameValue(back->at("inf"), Null{}));
  EXPECT_TRUE(sameValue(back->at("hole"), Array::make({1.0, Null{}, Date{-5}})));
  EXPECT_TRUE(sameValue(back->at(std::string("nul\0key", 7)), 2.0));
  // The key with the invalid byte comes back under a changed name, so it is covered by this count
  // and not looked up.
  EXPECT_EQ(back->size(), 5u);
}

TEST(StoreReader, MemoryStorageKeepsAsideARecordWithDroppedValuesBeforeReplacingIt) {
  MemoryStorage storage;
  const std::string edited = R"({"cash":"lots","music":true})";
  storage.setStored("save", edited);
  Store store(storage, "save");
  // The text "lots" is no kind that the store keeps, so cash reads as missing although the stored
  // text has the key.
  EXPECT_FALSE(store.read("cash").has_value());
  EXPECT_TRUE(storage.keptAside("save").empty()) << "nothing is replaced yet";
  ASSERT_TRUE(store.flush());
  // The flush puts the text it is about to replace aside first, byte for byte, so the player's
  // edit is not lost.
  EXPECT_EQ(storage.keptAside("save"), std::vector<std::string>{edited});
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(storage.keptAside("save").size(), 1u) << "kept once";

  // The game may ask the same for values it finds out of its range.
  const std::string before = storage.stored("save");
  EXPECT_TRUE(store.keepAside());
  store.write("cash", 50.0);
  ASSERT_TRUE(store.flush());
  // The second copy is the text that the earlier flushes had left, without the new cash, and the
  // copies are listed oldest first.
  EXPECT_EQ(storage.keptAside("save"), (std::vector<std::string>{edited, before}));
  EXPECT_FALSE(storage.keepAside("never saved"));

  // The same text is not kept twice.
  storage.setStored("save", edited);
  // Asking for a text that is already aside succeeds without adding a copy, and the flush that
  // then replaces this text adds none either.
  EXPECT_TRUE(storage.keepAside("save"));
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(storage.keptAside("save").size(), 2u);
}

}  // namespace
}  // namespace zestrel::platform::testing
