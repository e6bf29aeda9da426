// The saved game across restarts, damaged records, and the app leaving the foreground.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "fx/sounds.hpp"
#include "game_fixture.hpp"
#include "platform/sound_library.hpp"
#include "progress/saved_game.hpp"
#include "state/play_codec.hpp"

namespace zestrel::testing {
namespace {

using nlohmann::json;

// The game's data lives in three places here: the live state, the store's record that saveGame
// fills, and the storage that flush writes. Most of these tests check when a value passes from one
// to the next, and what a start makes of what it finds on storage.
class SavedGame : public GameTest {
 protected:
  // Parses what is on storage now, so a change that has not been flushed does not show.
  json stored() { return json::parse(host->storedRecord()); }
  /// Replaces what is on storage and starts the game again from it, as after a phone killed it.
  void relaunchWith(const json& record) {
    // The running game has to end first, or it could write its own record over the new one. The
    // start comes last because that is when the record is read.
    host->kill();
    hp().memoryStorage()->setStored(app::kStoreName, record.dump());
    host->startGame();
  }
};

TEST_F(SavedGame, FirstStartUsesDefaultsAndFlushesTheStartDate) {
  const json s = stored();
  ASSERT_TRUE(s.contains("savedDate"));
  EXPECT_EQ(s["savedDate"]["$date"].get<std::int64_t>(), st().daily.currentDate.ms);
  EXPECT_EQ(st().daily.savedDate, st().daily.currentDate);
  EXPECT_FALSE(s.contains("cash"));  // nothing else has reached storage yet
  EXPECT_EQ(st().bank.cash, 50_dollars);
  EXPECT_EQ(st().bank.creditValue, 1_cents);
  EXPECT_TRUE(st().audio.music);
  EXPECT_EQ(text("cashBox"), "$50.00");
  // $50.00 at 1 cent a credit.
  EXPECT_EQ(text("creditsBox"), "5,000");
  EXPECT_EQ(text("creditBtn"), "1\xC2\xA2");
  // Both calls are needed: saveGame brings the record up to date, and flush puts it on storage
  // without waiting for the next timed write.
  g().saveGame();
  g().savedGame().flush();
  const json saved = stored();
  ASSERT_EQ(saved["shopItems"].size(), 28u);
  for (std::size_t i = 0; i < 28; ++i) {
    // The items a new game already owns. Owned is 2, not yet owned is 1.
    const bool owned = i == 0 || i == 3 || i == 4 || i == 9 || i == 14 || i == 21;
    EXPECT_EQ(saved["shopItems"][i], owned ? 2 : 1) << i;
  }
  EXPECT_EQ(saved["trophyArray"][0].size(), 36u);
  EXPECT_EQ(saved["trophyArray"][1].size(), 24u);
}

TEST_F(SavedGame, RestartRestoresCashAndCreditValueButNotBetAndLines) {
  press("creditBtn");  // 2 cents, saved
  setBetLines(3, 5);
  spinWith(losingGrid());
  toSpinEnd();
  // Taken after the spin, so the restart has to bring back the changed cash and not the starting
  // $50.00.
  const Cents cash = st().bank.cash;
  host->restart();
  EXPECT_EQ(st().bank.cash, cash);
  EXPECT_EQ(st().bank.creditValue, 2_cents);
  EXPECT_EQ(text("creditBtn"), "2\xC2\xA2");
  EXPECT_EQ(st().bank.bet, 0);
  EXPECT_EQ(st().bank.lines, 0);
  EXPECT_EQ(st().stats.losses, 1);
  // With no bet restored, the button asks for one instead of spinning.
  press("spinBtn");
  EXPECT_EQ(text("winnerBox"), "Please tap the BET button to add a bet.");
}

TEST_F(SavedGame, ShortArraysArePaddedAndAlwaysOwnedItemsStayOwned) {
  json r = stored();
  r["trophyArray"] = json::array({json::array(), json::array()});
  // Six entries short of 36, and the next array is four short of 24. The missing ones are filled
  // with 1, not achieved.
  for (int i = 0; i < 30; ++i) r["trophyArray"][0].push_back(i == 4 ? 2 : 1);
  for (int i = 0; i < 20; ++i) r["trophyArray"][1].push_back(2);
  // Three of 28 items. Index 21 is missing here but is one of the items owned from the start, so
  // it must come back as 2, while index 27 becomes 1.
  r["shopItems"] = json::array({1, 2, 1});
  r["freeSpinBonus"] = 1;
  relaunchWith(r);
  const auto& t = st().trophies;
  EXPECT_EQ(t.symbol[4], 2);
  EXPECT_EQ(t.symbol[35], 1);
  EXPECT_EQ(t.progress[19], 2);
  EXPECT_EQ(t.progress[20], 1);
  const auto& items = st().shop.items;
  EXPECT_EQ(items[1], 2);
  EXPECT_EQ(items[2], 1);
  EXPECT_EQ(items[21], 2);
  EXPECT_EQ(items[27], 1);
  EXPECT_EQ(st().shop.levels.extraFreeSpins, 1);
  // The shared arrays reach storage padded to their full lengths at the next flush.
  g().savedGame().flush();
  const json s = stored();
  ASSERT_EQ(s["trophyArray"][0].size(), 36u);
  ASSERT_EQ(s["trophyArray"][1].size(), 24u);
  EXPECT_EQ(s["trophyArray"][1][19], 2);
  ASSERT_EQ(s["shopItems"].size(), 28u);
  EXPECT_EQ(s["shopItems"][21], 2);
}

// Each key is broken in its own way, and each falls back on its own, so one bad value does not
// cost the player the rest of the record.
TEST_F(SavedGame, DamagedValuesTakeTheirDefaults) {
  json r = stored();
  r["cash"] = "lots";
  r["creditValue"] = -3;
  r["music"] = 7;
  r["wins"] = nullptr;
  // An array of the right kind with unusable elements: true is not taken for 1, and both places
  // become 0.
  r["streak"] = json::array({true, "x"});
  // Usable but short: index 4 lies beyond the two entries given and takes its default of 2.
  r["randomBonus"] = json::array({1, 1});
  r["symbolsBonus"] = json::object({{"a", 1}});
  r["trophyArray"] = 5;
  r["savedDate"] = "yesterday";
  relaunchWith(r);
  EXPECT_EQ(st().bank.cash, 50_dollars);
  EXPECT_EQ(st().bank.creditValue, 1_cents);
  EXPECT_TRUE(st().audio.music);
  EXPECT_EQ(st().stats.wins, 0);
  EXPECT_EQ(st().stats.streak[0], 0);
  EXPECT_EQ(st().stats.streak[1], 0);
  const auto& levels = st().shop.levels;
  EXPECT_TRUE(levels.randomBonusOn);
  EXPECT_EQ(levels.randomBonus[0], 1);
  EXPECT_EQ(levels.randomBonus[4], 2);
  EXPECT_EQ(levels.symbols.wilds, 0);
  EXPECT_EQ(st().trophies.symbol[0], 1);
  EXPECT_EQ(text("cashBox"), "$50.00");
  // The machine works: a spin runs and saves sound values.
  setBetLines(1, 1);
  spinWith(losingGrid());
  toSpinEnd();
  host->restart();
  // One credit of 1 cent off the default $50.00, read back from storage after the restart.
  EXPECT_EQ(st().bank.cash, 4999_cents);
}

TEST_F(SavedGame, ARecordWithValuesOutOfReachIsKeptAsideBeforeItIsReplaced) {
  json r = stored();
  r["cash"] = 1e17;  // numbers, so the store takes them; the game cannot have saved them
  r["creditValue"] = 0.03;
  r["symbolsBonus"] = json::array({7, 0, 0});
  // Kept as text before the relaunch, to compare with the copy set aside later.
  const std::string original = r.dump();
  relaunchWith(r);
  EXPECT_EQ(g().savedGame().damaged(),
            (std::vector<std::string>{"cash", "creditValue", "symbolsBonus"}));
  EXPECT_EQ(st().bank.cash, 50_dollars);
  EXPECT_EQ(st().bank.creditValue, 1_cents);
  // The 7 is brought down to 3. It does not become 0, which is what a value of the wrong type
  // gives.
  EXPECT_EQ(st().shop.levels.symbols.wilds, 3);
  // The copy is looked for after this save has replaced the record, since that is when the old one
  // would be lost.
  g().saveGame();
  g().savedGame().flush();
  const auto aside = hp().memoryStorage()->keptAside(app::kStoreName);
  ASSERT_EQ(aside.size(), 1u);
  // Compared as parsed values, so spacing and the order of keys do not matter.
  EXPECT_EQ(json::parse(aside[0]), json::parse(original));
  EXPECT_EQ(stored()["cash"], 50);
}

// A save is written at once if the last write is at least a second old; otherwise it waits until
// that second is over. It is delayed, not dropped: the second spin's 49.98 appears after 999 + 1
// ms.
TEST_F(SavedGame, EverySpinReachesStorageWithinASecond) {
  setBetLines(1, 1);
  spinWith(losingGrid());
  toSpinEnd();
  EXPECT_EQ(stored()["cash"], 49.99);  // at once: nothing was written in the last second
  spinWith(losingGrid());
  press("spinBtn");  // STOP: the second spin ends in the same millisecond
  EXPECT_EQ(stored()["cash"], 49.99);
  wait(999);
  EXPECT_EQ(stored()["cash"], 49.99);  // one write a second at most
  wait(1);
  EXPECT_EQ(stored()["cash"], 49.98);
  host->kill();  // as a phone ends a game: nothing more is written
  // The kill wrote nothing, so $49.98 can only come from the timed write.
  host->startGame();
  EXPECT_EQ(st().bank.cash, 4998_cents);
}

// Text that does not parse is given up as a whole: the 12 that can still be made out is not used.
TEST_F(SavedGame, UnreadableStoreFileStartsEmpty) {
  host->kill();
  hp().memoryStorage()->setStored(app::kStoreName, "{\"cash\": 12, broken");
  host->startGame();
  EXPECT_EQ(st().bank.cash, 50_dollars);
  EXPECT_TRUE(idle());
}

// The record shares the game's arrays but copies single values. Changes to an array after saveGame
// therefore reach storage at the next flush, while cash needs another saveGame and stays at 50
// here.
TEST_F(SavedGame, ArraysInTheRecordAreTheGamesOwn) {
  g().saveGame();
  st().trophies.progress[3] = 2;  // changed after the save
  st().stats.streak[0] = 9;
  st().bank.cash = 1_dollars;  // a single value: not part of the record until written
  g().savedGame().flush();
  const json s = stored();
  EXPECT_EQ(s["trophyArray"][1][3], 2);
  EXPECT_EQ(s["streak"][0], 9);
  EXPECT_EQ(s["cash"], 50);
}

TEST_F(SavedGame, EverySaveLeavesTheGamesArraysInTheRecordWhateverHappenedToThem) {
  // A reference to the running game's store; the changes below write to it by key, behind the
  // game's back.
  auto& store = g().savedGame().store();
  // What may have happened to the record's arrays between two saves.
  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"nothing", [] {}},
      {"a trophy won", [&] { st().trophies.symbol[5] = 2; }},
      {"a trophy won and lost again",
       [&] {
         // The save in between records the 2, so going back to 1 is a change again, although 1 was
         // also the value before this case.
         st().trophies.symbol[6] = 2;
         g().saveGame();
         st().trophies.symbol[6] = 1;
       }},
      {"a level bought", [&] { st().shop.levels.wildReel[0] += 1; }},
      {"an array erased by key", [&] { store.write("shopItems", platform::Null{}); }},
      {"an array replaced by key",
       [&] {
         // The record now holds a foreign array and a plain number in place of the game's arrays.
         // The next save has to put the game's own back.
         store.write("trophyArray", platform::Array::make({1.0}));
         store.write("wildBonus", 7.0);
       }},
  };
  // The first save links the arrays, the change disturbs them, and the second save has to mend the
  // link. The game runs on from case to case, so the expected values are read from the live state
  // and not written out.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g().saveGame();
    c.change();
    g().saveGame();
    g().savedGame().flush();
    const json s = stored();
    for (std::size_t i = 0; i < st().trophies.symbol.size(); ++i)
      EXPECT_EQ(s["trophyArray"][0][i], st().trophies.symbol[i]) << i;
    EXPECT_EQ(s["trophyArray"][1].size(), st().trophies.progress.size());
    ASSERT_EQ(s["shopItems"].size(), st().shop.items.size());
    for (std::size_t i = 0; i < st().shop.items.size(); ++i)
      EXPECT_EQ(s["shopItems"][i], st().shop.items[i]) << i;
    EXPECT_EQ(s["wildBonus"],
              json::array({st().shop.levels.wildReel[0], st().shop.levels.wildReel[1]}));
  }
}

TEST_F(SavedGame, SoundOffRecordStartsSilent) {
  json r = stored();
  r["music"] = false;
  relaunchWith(r);
  // Empties the log, so that the check below hears only what the spin plays.
  hp().sound().takeLog();
  setBetLines(1, 1);
  spinWith(losingGrid());
  toSpinEnd();
  EXPECT_TRUE(hp().sound().takeLog().empty());
  EXPECT_FALSE(st().audio.music);
}

// Leaving the foreground silences the game through audio.music, the same field that holds the
// player's setting. These tests check that a save made while away still records the setting, and
// that coming back restores it.
class Focus : public SavedGame {};

TEST_F(Focus, LeavingDuringASpinPausesTheMusicAndFlushesTheSave) {
  setBetLines(1, 1);
  spinWith(losingGrid());
  // The music started with the spin, so its position is 1000 when the focus goes.
  wait(1000);
  hp().sound().takeLog();
  hp().input().focusLost();
  auto log = hp().sound().takeLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0].stop);
  EXPECT_EQ(log[0].name, "Music01");
  EXPECT_EQ(log[0].positionMs, 1000);
  // Read with no wait in between: losing the focus has to flush by itself, since a phone may end
  // the app at once.
  const json s = stored();
  EXPECT_EQ(s["cash"], 49.99);  // on storage already
  EXPECT_EQ(s["music"], true);  // the player's setting, not the silenced one
  EXPECT_FALSE(st().audio.music);
  // Time away must not move the track on: it resumes at 1000, not 1500.
  wait(500);
  hp().input().focusGained();
  log = hp().sound().takeLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_FALSE(log[0].stop);
  EXPECT_EQ(log[0].name, "Music01");
  EXPECT_EQ(log[0].positionMs, 1000);  // resumes where it paused
  EXPECT_TRUE(st().audio.music);
}

TEST_F(Focus, LeavingAfterTheLastReelStillPausesTheSpinMusic) {
  setBetLines(1, 1);
  spinWith(losingGrid());
  // This falls in the gap where no reel turns but the spin is not over, so a pause that depended
  // on turning reels would miss the music.
  wait(5200);  // reel 5 stopped at 5000, the spin ends at 5500
  ASSERT_FALSE(reelsTurning());
  hp().sound().takeLog();
  hp().input().focusLost();
  auto log = hp().sound().takeLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0].stop);
  EXPECT_EQ(hp().sound().playingCount(), 0u);
  wait(1000);  // the spin ends in the background; its save keeps the player's sound setting
  EXPECT_TRUE(idle());
  // Looks at the record in memory, which the save at the spin's end has filled while audio.music
  // was false.
  EXPECT_TRUE(std::get<bool>(g().savedGame().store().record().at("music")));
  EXPECT_FALSE(st().audio.music);
  hp().input().focusGained();
  EXPECT_TRUE(hp().sound().takeLog().empty());  // the spin is over: nothing resumes
}

TEST_F(Focus, ReturningAfterTheSpinEndedPlaysNothingAndSoundOffStaysOff) {
  setBetLines(1, 1);
  spinWith(losingGrid());
  wait(1000);
  hp().input().focusLost();
  // Long enough for the remaining 4500 ms of the spin to run out in the background.
  wait(6000);
  hp().sound().takeLog();
  hp().input().focusGained();
  EXPECT_TRUE(hp().sound().takeLog().empty());

  // Returning has to restore the setting from before, not simply switch the sound on. The button
  // press then proves that effects are silent too.
  st().audio.music = false;
  hp().input().focusLost();
  hp().input().focusGained();
  EXPECT_FALSE(st().audio.music);
  press("betBtn");
  EXPECT_TRUE(hp().sound().takeLog().empty());
}

TEST_F(Focus, SpinMusicCarriesOnFromWhereItStopped) {
  setBetLines(1, 1);
  spinWith(losingGrid());
  toSpinEnd();
  hp().sound().takeLog();
  spinWith(losingGrid());
  auto log = hp().sound().takeLog();
  // Found by name, because the log may hold other sounds of the spin as well.
  auto it = std::find_if(log.begin(), log.end(), [](const auto& r) { return r.name == "Music01"; });
  ASSERT_NE(it, log.end());
  // The first spin played the track for its full 5500 ms, and the second takes it up from there.
  EXPECT_EQ(it->positionMs, 5500);
}

TEST_F(Focus, TracksLoopFromTheirBeginning) {
  hp().sound().takeLog();
  g().sounds().playMusic02(false);
  const double length = hp().sound().lengthMs("Music02");
  ASSERT_GT(length, 8000);
  // Ten milliseconds past the end, so that the restart is in the log.
  wait(static_cast<platform::TimeMs>(length) + 10);
  auto log = hp().sound().takeLog();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log.back().name, "Music02");
  EXPECT_FALSE(log.back().stop);
  EXPECT_EQ(log.back().positionMs, 0);
  // The loop starts exactly one track length after the first start, with no gap and not at the end
  // of the wait.
  EXPECT_EQ(log.back().at, static_cast<platform::TimeMs>(length) + log.front().at);
  g().sounds().stopMusic02();
  EXPECT_EQ(hp().sound().playingCount(), 0u);
}

}  // namespace
}  // namespace zestrel::testing

namespace zestrel::testing {
namespace {

TEST(SavedGameOnDisk, DamagedFileIsKeptAsideAndTheGameStartsFresh) {
  // A writable array, because mkdtemp puts the final name in place of the X characters.
  char tmpl[] = "/tmp/zestrel-disk-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  const std::string file = dir + "/" + app::kStoreName + ".json";
  {
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("{\"cash\": 1234.5, \"creditValue\"", f);  // cut off mid-write by an old crash
    std::fclose(f);
  }
  platform::headless::HeadlessOptions o;
  o.dataDir = dir;
  {
    // The inner scope ends the host before the files are examined.
    app::HeadlessHost host(o);
    host.startGame();
    EXPECT_EQ(host.game().state().bank.cash, 50_dollars);
    // This save is what replaces the damaged file, so the old one must have been moved by then.
    host.headless().input().swipe(1, 0);  // 2 cents: saved
    host.restart();
    EXPECT_EQ(host.game().state().bank.creditValue, 2_cents);
  }
  // The damaged file is still there under its new name, byte for byte.
  std::FILE* kept = std::fopen((file + ".damaged-1").c_str(), "r");
  ASSERT_NE(kept, nullptr);
  // Zeroed, and read one byte short of its size, so that the text always ends in a null for the
  // comparison.
  char buf[64] = {};
  std::fread(buf, 1, sizeof buf - 1, kept);
  std::fclose(kept);
  EXPECT_STREQ(buf, "{\"cash\": 1234.5, \"creditValue\"");
  std::filesystem::remove_all(dir);
}

// Counts lines, not occurrences: a line that holds the part twice adds 1, and an empty text gives
// 0.
int linesWith(const std::string& text, const std::string& part) {
  int n = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos;
  return n;
}

// Each value the game cannot use, in a record on disk: one line at load naming the key, what was
// found and what is used instead; the record kept aside once, before the first save replaces
// it, the line of that save naming the copy; and the record repaired by that save, so that the
// starts after it find nothing more to say or to keep.
TEST(SavedGameOnDisk, EachValueItCannotUseIsToldAtLoadKeptAsideOnceAndRepaired) {
  struct Case {
    const char* edit;               // members given after the good ones (the last of a key counts)
    const char* line;               // what the load says; nullptr: nothing
    // When set, the edit goes into the history store, and the saved game beside it is a good one.
    const char* history = nullptr;  // the last games' record instead of the saved game's
  };
  const Case cases[] = {
      {R"("cash":-5)", "cash: found -5.0, using 50.0"},
      {R"("cash":1e308)", "cash: found 1e+308, using 50.0"},
      {R"("creditValue":0.03)", "creditValue: found 0.03, using 0.01"},
      {R"("wins":1.5)", "wins: found 1.5, using 0.0"},
      {R"("consecutive":7)", "consecutive: found 7.0, using 0.0"},
      {R"("savedDate":5)", R"(savedDate: found 5.0, using {"$date":)"},
      {R"("savedDate":[1])", R"(savedDate: found [1.0], using {"$date":)"},
      {R"("savedDate":true)", R"(savedDate: found true, using {"$date":)"},
      {R"("savedDate":"monday")", R"(savedDate: found "monday", using {"$date":)"},
      {R"("cash":"x")", R"(cash: found "x", using 50.0)"},
      {R"("trophyArray":[[1,"x"],[2]])", R"(trophyArray: found "x" at [0][1], using [[1.0,1.0,)"},
      {R"("inPlay":[99,1,2])", "inPlay: found [99.0,1.0,2.0], taken as missing"},
      {R"("note":{"by":"hand"})", "note: found an object, taken as missing"},
      {R"("cash":"x","cash":777.77)", nullptr},
      {R"("inForce":2.5)", "inForce: found 2.5, using 0.0", "history"},
      {R"("games":"x")", R"(games: found "x", using [])", "history"},
      {R"("games":[[1,2]])", "games: found [[1.0,2.0]], using []", "history"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    char tmpl[] = "/tmp/zestrel-disk-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    // Left open at the end, so that the edit can follow as a later member: "cash":-5 comes after
    // "cash":12.34 and overrides it.
    const std::string record = std::string(R"({"cash":12.34,"creditValue":0.02,)") +
                               R"("savedDate":{"$date":1767268800000})";
    const std::string file =
        dir + "/" + (c.history ? state::kHistoryStore : app::kStoreName) + ".json";
    // The exact bytes the copy must hold. A history record consists of the edit alone.
    const std::string original =
        c.history ? std::string("{") + c.edit + "}" : record + "," + c.edit + "}";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // game starts.
    std::ofstream(dir + "/" + app::kStoreName + ".json") << (c.history ? record + "}" : original);
    if (c.history) std::ofstream(file) << original;
    platform::headless::HeadlessOptions o;
    o.dataDir = dir;
    // The first start reports and repairs; the second and third must be quiet. A repair that did
    // not reach the disk would be reported again at start 2.
    for (int start = 1; start <= 3; ++start) {
      ::testing::internal::CaptureStderr();
      {
        // The host is gone before the output is collected, so whatever it says while closing is
        // counted too.
        app::HeadlessHost host(o);
        host.startGame();
        host.platform().input.exitRequested();  // the game saves and flushes
      }
      const std::string said = ::testing::internal::GetCapturedStderr();
      const bool told = c.line != nullptr && start == 1;
      // Counts reports for any key, so a complaint about one of the good values would fail here as
      // well.
      EXPECT_EQ(linesWith(said, ": found "), told ? 1 : 0) << "start " << start << ":\n" << said;
      if (told) {
        EXPECT_EQ(linesWith(said, c.line), 1) << said;
      }
      // The message names the file without its directory, hence the cut after the slash.
      EXPECT_EQ(linesWith(said, " as " + file.substr(dir.size() + 1) + ".damaged-1"), told ? 1 : 0)
          << said;
    }
    std::set<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.path().filename().string().find(".damaged-") != std::string::npos)
        files.insert(e.path().filename().string());
    if (c.line != nullptr) {
      // A single name after three starts shows that the later ones made no second copy.
      EXPECT_EQ(files, std::set<std::string>{file.substr(dir.size() + 1) + ".damaged-1"});
      std::ifstream kept(file + ".damaged-1");
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), original);
    } else {
      // A repeated key is no damage: the last value, 777.77, is used and survives three saves, and
      // nothing is set aside.
      EXPECT_TRUE(files.empty());
      std::ifstream saved(file);
      EXPECT_EQ(json::parse(saved)["cash"], 777.77);
    }
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace zestrel::testing

namespace zestrel::testing {
namespace {

// The operations in the table take no argument, so they can be called through one type of member
// pointer; playBigWinCount takes one and is called on its own.
TEST_F(GameTest, EveryPlayOperationPlaysALibrarySound) {
  using Op = void (fx::Sounds::*)();
  const Op ops[] = {
      &fx::Sounds::playReelStop, &fx::Sounds::playAchievement,   &fx::Sounds::playApplause,
      &fx::Sounds::playAww,      &fx::Sounds::playCoinIn,        &fx::Sounds::playCoinDrop,
      &fx::Sounds::playWin,      &fx::Sounds::playDramaticBonus, &fx::Sounds::playThump,
      &fx::Sounds::playZing,     &fx::Sounds::playRespin,        &fx::Sounds::playDiceRoll,
      &fx::Sounds::playBtn,      &fx::Sounds::playEraser,        &fx::Sounds::playRegister,
      &fx::Sounds::playPoof,     &fx::Sounds::playLine,          &fx::Sounds::playWheelSnds,
      &fx::Sounds::playBigWin,   &fx::Sounds::previewEffects};
  hp().sound().takeLog();
  std::set<std::string> heard;
  for (int round = 0; round < 40; ++round)  // the random ones pick every variant in time
    for (Op op : ops) (g().sounds().*op)();
  g().sounds().playBigWinCount(2000);
  for (const auto& r : hp().sound().takeLog()) heard.insert(r.name);
  // A name that the library does not know would play nothing, so each one heard is looked up.
  for (const auto& name : heard) EXPECT_NE(platform::findSound(name), nullptr) << name;
  // 21 operations, 23 effects: every effect of the library is one of them.
  std::set<std::string> effects;
  // Music is left out, because none of the operations called here starts a track.
  for (const auto& s : platform::soundLibrary())
    if (!s.music) effects.insert(s.name);
  // Equal sets check both directions: no effect goes unplayed, and nothing but effects is heard.
  EXPECT_EQ(heard, effects);
}

}  // namespace
}  // namespace zestrel::testing
