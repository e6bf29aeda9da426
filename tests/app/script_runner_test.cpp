// The script runner as a player's bug report or an outside check would use it.
#include "app/lib/script_runner.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <nlohmann/json.hpp>
#include <sstream>

#include "rules/outcome.hpp"
#include "support/history_games.hpp"

namespace zestrel::app {
namespace {

using nlohmann::json;

/// What a script prints; `before` may set the game up first.
std::string output(const std::string& script, std::uint64_t seed = 5,
                   const std::function<void(game::SlotGame&)>& before = {}) {
  platform::headless::HeadlessOptions o;
  o.seed = seed;
  HeadlessHost host(o);
  host.startGame();
  if (before) before(host.game());
  std::ostringstream out;
  ScriptRunner runner(host, out);
  std::istringstream in(script);
  runner.run(in);
  return out.str();
}

/// The same, line by line.
std::vector<json> run(const std::string& script, std::uint64_t seed = 5,
                      const std::function<void(game::SlotGame&)>& before = {}) {
  std::vector<json> lines;
  std::istringstream res(output(script, seed, before));
  for (std::string l; std::getline(res, l);) lines.push_back(json::parse(l));
  return lines;
}

TEST(ScriptRunner, ShowsTextFrameAndVisibility) {
  auto out =
      run("press betBtn  # one credit\n"
          "\n"
          "press linesBtn\n"
          "show betBox creditBtn reel01.symbol01 bonusNotifier.btn nothingHere\n");
  ASSERT_EQ(out.size(), 1u);
  const json& j = out[0];
  EXPECT_EQ(j["betBox"]["text"], "1");
  EXPECT_EQ(j["betBox"]["frame"], nullptr);
  EXPECT_EQ(j["creditBtn"]["text"], "1\xC2\xA2");  // its own text box
  EXPECT_TRUE(j["reel01.symbol01"]["frame"].is_number());
  EXPECT_EQ(j["bonusNotifier.btn"]["visible"], false);
  EXPECT_EQ(j["nothingHere"], nullptr);
}

TEST(ScriptRunner, BadLinesPrintAnErrorAndTheScriptGoesOn) {
  auto out =
      run("press bonusNotifier.btn\n"
          "press noSuchButton\n"
          "wait soon\n"
          "draws 1.5\n"
          "fly away\n"
          "screenshot /tmp/x.png\n"
          "show winnerBox\n");
  ASSERT_EQ(out.size(), 7u);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(out[static_cast<std::size_t>(i)].contains("error")) << i;
  EXPECT_NE(out[0]["error"].get<std::string>().find("hidden"), std::string::npos);
  EXPECT_NE(out[1]["error"].get<std::string>().find("unknown"), std::string::npos);
  EXPECT_EQ(out[6]["winnerBox"]["text"], "GOOD LUCK!");
}

TEST(ScriptRunner, ForcedDrawsStoreSoundsAndRestart) {
  auto out =
      run("press creditBtn\n"
          "press betBtn\n"
          "press linesBtn\n"
          "sounds\n"
          "draws 0.99 0.99\n"
          "press spinBtn\n"
          "wait 7000\n"
          "show cashBox\n"
          "store\n"
          "restart\n"
          "show cashBox creditBtn betBox\n"
          "store\n");
  ASSERT_EQ(out.size(), 5u);
  const auto& sounds = out[0]["sounds"];
  ASSERT_EQ(sounds.size(), 3u);
  EXPECT_EQ(sounds[1]["sound"], "Coin");
  EXPECT_EQ(out[1]["cashBox"]["text"], "$49.98");  // one line at 2 cents
  EXPECT_EQ(out[2]["cash"], 49.98);                // every spin's end reaches storage
  EXPECT_EQ(out[3]["cashBox"]["text"], "$49.98");  // restored after the restart
  EXPECT_EQ(out[3]["creditBtn"]["text"], "2\xC2\xA2");
  EXPECT_EQ(out[3]["betBox"]["text"], "0");
  EXPECT_EQ(out[4]["cash"], 49.98);  // written at the close
}

TEST(ScriptRunner, ClockMovesTheDeviceDateForTheNextStart) {
  auto out =
      run("clock 30\n"
          "wait 2000\n"
          "show rewards\n"  // the running game read its date at start-up
          "restart\n"
          "show rewards rewards.day01\n"
          "press rewards.btn01\n"
          "show cashBox\n"
          "clock -100\n"  // set back: no reward, the run stays
          "restart\n"
          "show rewards\n"
          "store\n"
          "clock 1.5x\n");
  ASSERT_EQ(out.size(), 6u);
  EXPECT_EQ(out[0]["rewards"]["visible"], false);
  EXPECT_EQ(out[1]["rewards"]["visible"], true);
  EXPECT_EQ(out[1]["rewards.day01"]["frame"], 2);
  EXPECT_EQ(out[2]["cashBox"]["text"], "$55.00");
  EXPECT_EQ(out[3]["rewards"]["visible"], false);
  EXPECT_EQ(out[4]["consecutive"], 1);
  EXPECT_TRUE(out[5].contains("error"));
}

TEST(ScriptRunner, APressOnSomethingAWindowCoversIsTakenByTheWindow) {
  auto out =
      run("press paysBtn\n"
          "press menuBtn\n"  // under the pays window's frame
          "show menu\n");
  ASSERT_EQ(out.size(), 2u);
  EXPECT_NE(out[0]["error"].get<std::string>().find("covered by frame"), std::string::npos);
  EXPECT_EQ(out[1]["menu"]["visible"], false);
}

TEST(ScriptRunner, ExitPrintsItAndARestartStartsAgainFromTheStore) {
  auto out =
      run("press creditBtn\n"
          "press menuBtn\n"
          "press menu.btn07\n"
          "show cashBox\n"
          "press menuBtn\n"
          "store\n"
          "restart\n"
          "show creditBtn menu\n");
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[0], json({{"exit", true}}));
  EXPECT_EQ(out[1]["cashBox"], nullptr);  // the game is gone
  EXPECT_TRUE(out[2].contains("error"));
  EXPECT_EQ(out[3]["creditValue"], 0.02);  // saved and written before the end
  EXPECT_EQ(out[4]["creditBtn"]["text"], "2\xC2\xA2");
  EXPECT_EQ(out[4]["menu"]["visible"], false);
}

TEST(ScriptRunner, HistoryPrintsTheLastGamesNewestFirst) {
  EXPECT_EQ(run("history\n"), std::vector<json>{json::parse(R"({"history":[]})")});
  const auto games = zestrel::testing::variedGames();
  const auto fill = [&](game::SlotGame& g) {
    for (const auto& e : games) g.model().setUp().history.push(e);
  };
  // Written as every line of the runner is: keys in order, no spaces.
  const std::string first =
      R"({"history":[{"bonus":null,"cashAfter":"$1,370.26","cashBefore":"$1,346.51",)"
      R"("freeSpin":false,"grid":[[9,9,1],[9,2,9],[9,3,4],[5,6,9],[8,7,6]],"stake":125,)"
      R"("win":2500},{"bonus":{"game":"chooseTillCollect","total":900},"cashAfter":)";
  EXPECT_EQ(output("history\n", 5, fill).substr(0, first.size()), first);
  // Newest first: the grid, stake, win, free spin, bonus game and total, cash before and after.
  const auto lines =
      run("history\nhistory now\npress menuBtn\npress menu.btn07\nhistory\n", 5, fill);
  ASSERT_EQ(lines.size(), 4u);
  const json& printed = lines[0]["history"];
  ASSERT_EQ(printed.size(), 10u);
  const struct {
    int stake, win;
    bool freeSpin;
    json bonus;
    const char *before, *after;
  } expected[] = {
      {125, 2500, false, nullptr, "$1,346.51", "$1,370.26"},
      {0, 900, true, {{"game", "chooseTillCollect"}, {"total", 900}}, "$1,337.51", "$1,346.51"},
      {0, 123456, true, nullptr, "$102.95", "$1,337.51"},
      {0, 480, false, {{"game", "letItRide"}, {"total", 480}}, "$98.15", "$102.95"},
      {0, 3600, false, {{"game", "gameBoard"}, {"total", 3600}}, "$62.15", "$98.15"},
      {0, 40, false, nullptr, "$61.75", "$62.15"},
      {0, 0, false, nullptr, "$61.75", "$61.75"},
      {75, 1250, false, {{"game", "spinWheel"}, {"total", 1250}}, "$50.00", "$61.75"},
      {75, 0, false, nullptr, "$50.75", "$50.00"},
      {525, 600, false, nullptr, "$50.00", "$50.75"},
  };
  for (std::size_t i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const json& g = printed[i];
    const auto& e = expected[i];
    EXPECT_EQ(g.size(), 7u);
    EXPECT_EQ(g["stake"], e.stake);
    EXPECT_EQ(g["win"], e.win);
    EXPECT_EQ(g["freeSpin"], e.freeSpin);
    EXPECT_EQ(g["bonus"], e.bonus);
    EXPECT_EQ(g["cashBefore"], e.before);
    EXPECT_EQ(g["cashAfter"], e.after);
    const auto& grid = games[games.size() - 1 - i].grid;
    ASSERT_EQ(g["grid"].size(), 5u);
    for (std::size_t k = 0; k < 5; ++k)
      EXPECT_EQ(g["grid"][k], json({grid[k][0], grid[k][1], grid[k][2]})) << k;
  }
  // Its arguments are checked, and after the app has ended there is no game to ask.
  EXPECT_EQ(lines[1]["error"], "line 2: usage: history");
  EXPECT_EQ(lines[2], json({{"exit", true}}));
  EXPECT_EQ(lines[3]["error"], "line 5: no game (it has ended)");
}

/// The draws of a paid spin that shows a grid that pays nothing: no random bonus, no wild reel,
/// fifteen symbols, five stop delays.
std::string losingSpinDraws() {
  std::string line = "draws 0.999";
  for (double u : rules::drawsShowing({{{1, 2, 3}, {4, 5, 6}, {1, 2, 3}, {4, 5, 6}, {1, 2, 3}}}))
    line += " " + std::to_string(u);
  return line + " 0 0 0 0 0\n";
}

TEST(ScriptRunner, TheInterstitialCoversTheMachineUntilItsCloseMark) {
  std::string script = "press betBtn\npress linesBtn\n";
  for (int i = 0; i < 100; ++i) script += losingSpinDraws() + "press spinBtn\nwait 6000\n";
  script +=
      "show cashBox betBox\n"
      "tap 860 478\n"    // on SPIN, under the ad
      "press spinBtn\n"  // the same as a player would: the ad takes it
      "swipe up\n"
      "key B\n"
      "wait 7000\n"
      "show cashBox betBox reel01\n"
      "tap 914 46\n"  // the ad's close mark
      "swipe up\n"
      "show betBox\n" +
      losingSpinDraws() + "press spinBtn\nwait 6000\nshow cashBox\n";
  const auto out = run(script);
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[0]["cashBox"]["text"], "$49.00");  // a hundred 1-cent spins
  EXPECT_NE(out[1]["error"].get<std::string>().find("covered by the interstitial ad"),
            std::string::npos);
  EXPECT_EQ(out[2]["cashBox"]["text"], "$49.00");  // nothing under the ad started a spin
  EXPECT_EQ(out[2]["betBox"]["text"], "1");        // nor changed the bet
  EXPECT_EQ(out[3]["betBox"]["text"], "25");       // closed: the machine takes input again
  EXPECT_EQ(out[4]["cashBox"]["text"], "$45.25");  // 25 x 15 at 1 cent
}

TEST(ScriptRunner, KeysAreTheDesktopKeysAndOddWordsNeverStopAScript) {
  const auto out =
      run("key B\nkey l\nshow betBox linesBox\nkey Up\nshow betBox linesBox\nkey Right\n"
          "show creditBtn\nkey Nope\nshow \xff\xfe\nfly \xff\nkey Space\nshow spinBox\n");
  ASSERT_EQ(out.size(), 7u);
  EXPECT_EQ(out[0]["betBox"]["text"], "1");
  EXPECT_EQ(out[0]["linesBox"]["text"], "1");
  EXPECT_EQ(out[1]["betBox"]["text"], "25");
  EXPECT_EQ(out[2]["creditBtn"]["text"], "2\xC2\xA2");
  EXPECT_TRUE(out[3].contains("error"));  // an unknown key
  EXPECT_EQ(out[4].size(), 1u);           // a name that is not UTF-8 prints, replaced
  EXPECT_TRUE(out[5].contains("error"));
  EXPECT_EQ(out[6]["spinBox"]["text"], "STOP");  // Space spins
}

// Runs f in a child process, as an unprivileged user when the tests run as root (root reads any
// file whatever its mode); gives f's result.
bool inChild(const std::function<bool()>& f) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    ::_exit(f() ? 0 : 1);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// `store` looks at the record on disk and changes nothing of what protects it: a record with a
// value the game cannot use is still kept aside before the game replaces it, and a record that
// could not be read at the start is still never saved over, even once it reads again.
TEST(ScriptRunner, StoreLooksAtTheRecordWithoutTouchingWhatProtectsIt) {
  struct Case {
    const char* what;
    const char* record;
    bool unreadableAtStart;
    double shownCash;  // what `store` prints
    double savedCash;  // in the record after the game has ended
    bool keptAside;    // the record as it was is kept as .damaged-1
  };
  const Case cases[] = {
      {"a value the game cannot use", R"({"cash":-5,"savedDate":{"$date":1767268800000}})", false,
       -5, 50, true},
      {"a record that could not be read at the start", R"({"cash":1234.56})", true, 1234.56,
       1234.56, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    char tmpl[] = "/tmp/zestrel-runner-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    const std::string file = dir + "/" + kStoreName + ".json";
    std::ofstream(file) << c.record;
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
      ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    }
    EXPECT_TRUE(inChild([&] {
      if (c.unreadableAtStart && ::chmod(file.c_str(), 0) != 0) return false;
      platform::headless::HeadlessOptions o;
      o.dataDir = dir;
      HeadlessHost host(o);
      host.startGame();
      if (c.unreadableAtStart && ::chmod(file.c_str(), 0644) != 0) return false;
      std::ofstream out(dir + "/out.json");
      ScriptRunner runner(host, out);
      std::istringstream script("store\nstore\nwait 1000\n");
      runner.run(script);
      host.platform().input.exitRequested();  // the game saves and flushes
      return true;
    }));
    std::istringstream out(fileText(dir + "/out.json"));
    std::string line;
    ASSERT_TRUE(std::getline(out, line));
    EXPECT_EQ(json::parse(line)["cash"], c.shownCash);
    EXPECT_EQ(json::parse(fileText(file))["cash"], c.savedCash);
    EXPECT_EQ(std::filesystem::exists(file + ".damaged-1"), c.keptAside);
    if (c.keptAside) {
      EXPECT_EQ(fileText(file + ".damaged-1"), c.record);
    }
    std::filesystem::remove_all(dir);
  }
}

// A drag is bounded as a wait is: however far it goes (past what a float-to-integer cast holds,
// too), it sends at most a few thousand moves, ends, and the script goes on.
TEST(ScriptRunner, AHugeDragTakesAFewThousandMovesAtMost) {
  platform::headless::HeadlessOptions o;
  HeadlessHost host(o);
  host.startGame();
  auto& stage = host.platform().stage;
  auto pad = stage.make("pad", 0, 0, platform::Stage::kWidth, platform::Stage::kHeight);
  int moves = 0;
  pad->addDragListener("count", [&](const platform::DragEvent& e) {
    moves += e.phase == platform::DragEvent::Phase::Move ? 1 : 0;
  });
  stage.addOnTop(pad);
  std::ostringstream out;
  ScriptRunner runner(host, out);
  for (const char* drag : {"drag 10 10 300 10", "drag 10 10 4e9 10", "drag 10 10 1.7e10 10",
                           "drag 10 10 1e308 -1e308"}) {
    SCOPED_TRACE(drag);
    moves = 0;
    runner.runLine(drag, 1);
    EXPECT_GE(moves, 1);
    EXPECT_LE(moves, 4096);
  }
  runner.runLine("drag -1e308 -1e308 1e308 1e308", 1);  // from off the canvas: nobody drags
  EXPECT_EQ(out.str(), "") << "no errors";
}

TEST(ScriptRunner, SameSeedSameOutput) {
  const std::string script =
      "swipe up\nswipe down\nwait 7000\nshow winnerBox paidBox cashBox\nswipe down\nwait 800\n"
      "swipe down\nshow reel01.symbol01 reel03.symbol02 cashBox\n";
  EXPECT_EQ(run(script, 42), run(script, 42));
}

}  // namespace
}  // namespace zestrel::app
