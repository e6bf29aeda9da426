// Golden scripts: a seeded script through the runner and everything it printed (texts, looks, the
// whole display tree with its press and swipe listener keys, the stored record at each moment it
// reaches storage, and every sound) checked in beside it. A change to any of it shows here line by
// line. When a change is meant, regenerate the output and say so in the commit:
//   build/zestrel --headless --seed 5 --script tests/data/golden/machine.txt >
//     tests/data/golden/machine.out
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/lib/script_runner.hpp"

namespace zestrel::app {
namespace {

std::vector<std::string> lines(std::istream& in) {
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

void expectGolden(const std::string& name,
                  const std::string& dir = ZESTREL_TEST_DATA_DIR "/golden/") {
  std::ifstream script(dir + name + ".txt"), expected(dir + name + ".out");
  ASSERT_TRUE(script && expected);
  platform::headless::HeadlessOptions o;
  o.seed = 5;
  HeadlessHost host(o);
  host.startGame();
  std::ostringstream out;
  ScriptRunner runner(host, out);
  EXPECT_EQ(runner.run(script), 0);
  std::istringstream got(out.str());
  const auto a = lines(got), b = lines(expected);
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    ASSERT_EQ(a[i], b[i]) << "output line " << i + 1 << " differs";
  EXPECT_EQ(a.size(), b.size());
}

TEST(Golden, TheMachineScriptPrintsWhatItAlwaysPrinted) {
  expectGolden("machine");
}

TEST(Golden, TheWindowsScriptPrintsWhatItAlwaysPrinted) {
  expectGolden("windows");
}

// Bugs found by hand keep the script that showed them, with the output of the mended game
// (regenerate as above, from tests/data/replays/).
TEST(Golden, EveryBugReplayPrintsTheMendedOutput) {
  const std::filesystem::path dir = ZESTREL_TEST_DATA_DIR "/replays/";
  int replays = 0;
  for (const auto& f : std::filesystem::directory_iterator(dir)) {
    if (f.path().extension() != ".txt") continue;
    SCOPED_TRACE(f.path().filename().string());
    expectGolden(f.path().stem().string(), dir.string());
    ++replays;
  }
  EXPECT_GE(replays, 2);
}

}  // namespace
}  // namespace zestrel::app
