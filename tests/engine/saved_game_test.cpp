// The saved game across restarts, damaged records, and the app leaving the foreground.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "game_fixture.hpp"
#include "platform/sound_library.hpp"

namespace zestrel::testing {
namespace {

using nlohmann::json;

class SavedGame : public GameTest {
 protected:
  json stored() { return json::parse(host->storedRecord()); }
  /// Replaces what is on storage and starts the game again from it, as after a phone killed it.
  void relaunchWith(const json& record) {
    host->kill();
    hp().memoryStorage()->setStored(app::kStoreName, record.dump());
    host->startGame();
  }
};

TEST_F(SavedGame, FirstStartUsesDefaultsAndFlushesTheStartDate) {
  const json s = stored();
  ASSERT_TRUE(s.contains("savedDate"));
  EXPECT_EQ(s["savedDate"]["$date"].get<std::int64_t>(), g().currentDate.ms);
  EXPECT_EQ(g().savedDate, g().currentDate);
  EXPECT_FALSE(s.contains("cash"));  // nothing else has reached storage yet
  EXPECT_EQ(g().cash, 50);
  EXPECT_EQ(g().creditValue, 0.01);
  EXPECT_TRUE(g().music);
  EXPECT_EQ(text("cashBox"), "$50.00");
  EXPECT_EQ(text("creditsBox"), "5,000");
  EXPECT_EQ(text("creditBtn"), "1\xC2\xA2");
  for (std::size_t i = 0; i < 28; ++i) {
    const bool owned = i == 0 || i == 3 || i == 4 || i == 9 || i == 14 || i == 21;
    EXPECT_EQ(g().shopItems->num(i), owned ? 2 : 1) << i;
  }
  EXPECT_EQ(g().trophyArray->arr(0)->size(), 36u);
  EXPECT_EQ(g().trophyArray->arr(1)->size(), 24u);
}

TEST_F(SavedGame, RestartRestoresCashAndCreditValueButNotBetAndLines) {
  press("creditBtn");  // 2 cents, saved
  setBetLines(3, 5);
  spinWith(losingGrid());
  toSpinEnd();
  const double cash = g().cash;
  host->restart();
  EXPECT_EQ(g().cash, cash);
  EXPECT_EQ(g().creditValue, 0.02);
  EXPECT_EQ(text("creditBtn"), "2\xC2\xA2");
  EXPECT_EQ(g().betInPlay, 0);
  EXPECT_EQ(g().linesInPlay, 0);
  EXPECT_EQ(g().losses, 1);
  press("spinBtn");
  EXPECT_EQ(text("winnerBox"), "Please tap the BET button to add a bet.");
}

TEST_F(SavedGame, ShortArraysArePaddedAndAlwaysOwnedItemsStayOwned) {
  json r = stored();
  r["trophyArray"] = json::array({json::array(), json::array()});
  for (int i = 0; i < 30; ++i) r["trophyArray"][0].push_back(i == 4 ? 2 : 1);
  for (int i = 0; i < 20; ++i) r["trophyArray"][1].push_back(2);
  r["shopItems"] = json::array({1, 2, 1});
  r["freeSpinBonus"] = 1;
  relaunchWith(r);
  auto t = g().trophyArray;
  ASSERT_EQ(t->arr(0)->size(), 36u);
  ASSERT_EQ(t->arr(1)->size(), 24u);
  EXPECT_EQ(t->arr(0)->num(4), 2);
  EXPECT_EQ(t->arr(0)->num(35), 1);
  EXPECT_EQ(t->arr(1)->num(19), 2);
  EXPECT_EQ(t->arr(1)->num(20), 1);
  ASSERT_EQ(g().shopItems->size(), 28u);
  EXPECT_EQ(g().shopItems->num(1), 2);
  EXPECT_EQ(g().shopItems->num(2), 1);
  EXPECT_EQ(g().shopItems->num(21), 2);
  EXPECT_EQ(g().shopItems->num(27), 1);
  EXPECT_EQ(g().freeSpinBonus, 1);
}

TEST_F(SavedGame, DamagedValuesTakeTheirDefaults) {
  json r = stored();
  r["cash"] = "lots";
  r["creditValue"] = -3;
  r["music"] = 7;
  r["wins"] = nullptr;
  r["streak"] = json::array({true, "x"});
  r["randomBonus"] = json::array({1, 1});
  r["symbolsBonus"] = json::object({{"a", 1}});
  r["trophyArray"] = 5;
  r["savedDate"] = "yesterday";
  relaunchWith(r);
  EXPECT_EQ(g().cash, 50);
  EXPECT_EQ(g().creditValue, 0.01);
  EXPECT_TRUE(g().music);
  EXPECT_EQ(g().wins, 0);
  EXPECT_EQ(g().streak->num(0), 0);
  EXPECT_EQ(g().streak->num(1), 0);
  EXPECT_TRUE(g().randomBonus->boolean(0));
  EXPECT_EQ(g().randomBonus->num(1), 1);
  EXPECT_EQ(g().randomBonus->num(5), 2);
  EXPECT_EQ(g().symbolsBonus->num(0), 0);
  EXPECT_EQ(g().trophyArray->arr(0)->size(), 36u);
  EXPECT_EQ(text("cashBox"), "$50.00");
  // The machine works: a spin runs and saves sound values.
  setBetLines(1, 1);
  spinWith(losingGrid());
  toSpinEnd();
  host->restart();
  EXPECT_EQ(g().cash, 49.99);
}

TEST_F(SavedGame, UnreadableStoreFileStartsEmpty) {
  host->kill();
  hp().memoryStorage()->setStored(app::kStoreName, "{\"cash\": 12, broken");
  host->startGame();
  EXPECT_EQ(g().cash, 50);
  EXPECT_TRUE(g().spinBtn->hasPressListener("spinReels"));
}

TEST_F(SavedGame, ArraysInTheRecordAreTheGamesOwn) {
  g().saveGame();
  g().trophyArray->arr(1)->set(3, 2.0);  // changed after the save
  g().streak->set(0, 9.0);
  g().cash = 1;  // a single value: not part of the record until written
  g().so->flush();
  const json s = stored();
  EXPECT_EQ(s["trophyArray"][1][3], 2);
  EXPECT_EQ(s["streak"][0], 9);
  EXPECT_EQ(s["cash"], 50);
}

TEST_F(SavedGame, SoundOffRecordStartsSilent) {
  json r = stored();
  r["music"] = false;
  relaunchWith(r);
  hp().sound().takeLog();
  setBetLines(1, 1);
  spinWith(losingGrid());
  toSpinEnd();
  EXPECT_TRUE(hp().sound().takeLog().empty());
  EXPECT_FALSE(g().music);
}

class Focus : public SavedGame {};

TEST_F(Focus, LeavingDuringASpinPausesTheMusicAndFlushesTheSave) {
  setBetLines(1, 1);
  spinWith(losingGrid());
  wait(1000);
  hp().sound().takeLog();
  hp().input().focusLost();
  auto log = hp().sound().takeLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0].stop);
  EXPECT_EQ(log[0].name, "Music01");
  EXPECT_EQ(log[0].positionMs, 1000);
  const json s = stored();
  EXPECT_EQ(s["cash"], 49.99);  // on storage already
  EXPECT_EQ(s["music"], true);  // the player's setting, not the silenced one
  EXPECT_FALSE(g().music);
  wait(500);
  hp().input().focusGained();
  log = hp().sound().takeLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_FALSE(log[0].stop);
  EXPECT_EQ(log[0].name, "Music01");
  EXPECT_EQ(log[0].positionMs, 1000);  // resumes where it paused
  EXPECT_TRUE(g().music);
}

TEST_F(Focus, LeavingAfterTheLastReelStillPausesTheSpinMusic) {
  setBetLines(1, 1);
  spinWith(losingGrid());
  wait(5200);  // reel 5 stopped at 5000, the spin ends at 5500
  ASSERT_FALSE(g().reelsTurning());
  hp().sound().takeLog();
  hp().input().focusLost();
  auto log = hp().sound().takeLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0].stop);
  EXPECT_EQ(hp().sound().playingCount(), 0u);
  wait(1000);  // the spin ends in the background; its save keeps the player's sound setting
  EXPECT_TRUE(g().spinBtn->hasPressListener("spinReels"));
  EXPECT_TRUE(std::get<bool>(g().so->record().at("music")));
  EXPECT_FALSE(g().music);
  hp().input().focusGained();
  EXPECT_TRUE(hp().sound().takeLog().empty());  // the spin is over: nothing resumes
}

TEST_F(Focus, ReturningAfterTheSpinEndedPlaysNothingAndSoundOffStaysOff) {
  setBetLines(1, 1);
  spinWith(losingGrid());
  wait(1000);
  hp().input().focusLost();
  wait(6000);
  hp().sound().takeLog();
  hp().input().focusGained();
  EXPECT_TRUE(hp().sound().takeLog().empty());

  g().music = false;
  hp().input().focusLost();
  hp().input().focusGained();
  EXPECT_FALSE(g().music);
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
  auto it = std::find_if(log.begin(), log.end(), [](const auto& r) { return r.name == "Music01"; });
  ASSERT_NE(it, log.end());
  EXPECT_EQ(it->positionMs, 5500);
}

TEST_F(Focus, TracksLoopFromTheirBeginning) {
  hp().sound().takeLog();
  g().playMusic02(false);
  const double length = hp().sound().lengthMs("Music02");
  ASSERT_GT(length, 8000);
  wait(static_cast<platform::TimeMs>(length) + 10);
  auto log = hp().sound().takeLog();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log.back().name, "Music02");
  EXPECT_FALSE(log.back().stop);
  EXPECT_EQ(log.back().positionMs, 0);
  EXPECT_EQ(log.back().at, static_cast<platform::TimeMs>(length) + log.front().at);
  g().stopMusic02();
  EXPECT_EQ(hp().sound().playingCount(), 0u);
}

}  // namespace
}  // namespace zestrel::testing

namespace zestrel::testing {
namespace {

TEST(SavedGameOnDisk, DamagedFileIsKeptAsideAndTheGameStartsFresh) {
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
    app::HeadlessHost host(o);
    host.startGame();
    EXPECT_EQ(host.game().cash, 50);
    host.headless().input().swipe(1, 0);  // 2 cents: saved
    host.restart();
    EXPECT_EQ(host.game().creditValue, 0.02);
  }
  // The damaged file is still there under its new name, byte for byte.
  std::FILE* kept = std::fopen((file + ".damaged-1").c_str(), "r");
  ASSERT_NE(kept, nullptr);
  char buf[64] = {};
  std::fread(buf, 1, sizeof buf - 1, kept);
  std::fclose(kept);
  EXPECT_STREQ(buf, "{\"cash\": 1234.5, \"creditValue\"");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zestrel::testing

namespace zestrel::testing {
namespace {

TEST_F(GameTest, EveryPlayOperationPlaysALibrarySound) {
  using Op = void (engine::SlotGame::*)();
  const Op ops[] = {&engine::SlotGame::playReelStop, &engine::SlotGame::playAchievement,
                    &engine::SlotGame::playApplause, &engine::SlotGame::playAww,
                    &engine::SlotGame::playCoinIn,   &engine::SlotGame::playCoinDrop,
                    &engine::SlotGame::playWin,      &engine::SlotGame::playDramaticBonus,
                    &engine::SlotGame::playThump,    &engine::SlotGame::playZing,
                    &engine::SlotGame::playRespin,   &engine::SlotGame::playDiceRoll,
                    &engine::SlotGame::playBtn,      &engine::SlotGame::playEraser,
                    &engine::SlotGame::playRegister, &engine::SlotGame::playPoof,
                    &engine::SlotGame::playLine,     &engine::SlotGame::playWheelSnds};
  hp().sound().takeLog();
  std::set<std::string> heard;
  for (int round = 0; round < 40; ++round)  // the random ones pick every variant in time
    for (Op op : ops) (g().*op)();
  for (const auto& r : hp().sound().takeLog()) heard.insert(r.name);
  for (const auto& name : heard) EXPECT_NE(platform::findSound(name), nullptr) << name;
  // 18 operations, 21 effects: every effect of the library is one of them.
  std::set<std::string> effects;
  for (const auto& s : platform::soundLibrary())
    if (!s.music) effects.insert(s.name);
  EXPECT_EQ(heard, effects);
}

}  // namespace
}  // namespace zestrel::testing
