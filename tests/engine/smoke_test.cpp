/*
 * Starts the headless game from a fixed seed, runs a short script of presses, waits and shows
 * against it, and prints the output; only the start is asserted here.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/lib/host.hpp"
#include "app/lib/script_runner.hpp"

TEST(Smoke, StartsAndSpins) {
  zestrel::platform::headless::HeadlessOptions o;
  o.seed = 7;
  zestrel::app::HeadlessHost host(o);
  host.startGame();
  ASSERT_TRUE(host.game().started());
  std::ostringstream out;
  zestrel::app::ScriptRunner r(host, out);
  std::istringstream script("press betBtn\npress linesBtn\nshow betBox linesBox cashBox creditsBox winnerBox\npress spinBtn\nwait 7000\nshow cashBox winnerBox paidBox\nsounds\n");
  r.run(script);
  std::cout << out.str();
}
