// zestrel-sim: the game's math, measured. Plays paid spins of the real game on the headless
// backend (or of the rules alone with --math-only) and reports the return to player and how the
// machine behaves, with 95% confidence intervals, beside the exact figures (--exact alone prints
// those).
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "app/sim/report.hpp"
#include "app/sim/run.hpp"
#include "app/sim/shop_choice.hpp"
#include "rules/exact.hpp"
#include "rules/tables.hpp"

namespace {

using namespace zestrel;

// Below a dollar in cents, above it in dollars without needless decimals: 50 gives "50c" and 200
// gives "$2".
std::string centsText(rules::Cents c) {
  if (c.count() < 100) return std::to_string(c.count()) + "c";
  return "$" + (c.wholeDollars() ? std::to_string(c.count() / 100) : c.decimalText());
}

/// The progress bar on the terminal, once a run has taken a second: done, rate, time left.
void drawProgress(std::int64_t done, std::int64_t total, double seconds) {
  // Also guards the divisions below against a zero total or zero seconds.
  if (seconds < 1 || total <= 0) return;
  const double share = static_cast<double>(done) / static_cast<double>(total);
  constexpr int kWidth = 30;
  // Rounds down, so the bar is full only when all spins are done: a share of 0.5 fills 15 of 30
  // places and resize pads the rest with dots.
  const int filled = static_cast<int>(share * kWidth);
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.resize(kWidth, '.');
  // Assumes the rate so far holds: a quarter done after 10 s leaves 10 * 0.75 / 0.25 = 30 s.
  const double left = share > 0 ? seconds * (1 - share) / share : 0;
  std::fprintf(stderr, "\r[%s] %5.1f%%  %.0f paid spins/s  %4.0f s left ", bar.c_str(), 100 * share,
               static_cast<double>(done) / seconds, left);
  std::fflush(stderr);
}

}  // namespace

// Checks the options, computes the exact figures, then simulates and prints both. The shop choice
// comes first because the limits on credit value and bet depend on its levels. Returns 2 for a
// setting rejected here, 1 when the run throws and 0 on success; the parser's own exits have their
// own codes.
int main(int argc, char** argv) {
  CLI::App cli{"zestrel-sim: plays the game (or its rules) and reports its math"};
  std::int64_t spins = 1'000'000;
  std::uint64_t seed = 1;
  int bet = 1, lines = 15, threads = 0;
  std::int64_t credit = 1;
  std::string shop = "0", items, ride = "best", stream = "fast";
  bool mathOnly = false, exactOnly = false, json = false, noProgress = false;
  // At least one spin, so there is a chunk to play; the upper bound keeps the rounding sums in the
  // chunk arithmetic far from overflow.
  cli.add_option("--spins", spins, "paid spins to play")
      ->check(CLI::Range(std::int64_t{1}, std::int64_t{1} << 50));
  cli.add_option("--seed", seed, "seed of the run (each chunk of spins draws from its own)");
  cli.add_option("--bet", bet, "credits per line")->check(CLI::Range(1, 100));
  cli.add_option("--lines", lines, "lines in play")->check(CLI::Range(1, 15));
  cli.add_option("--credit", credit,
                 "credit value in cents (1, 2, 5, 10, 25, 50, 100, 200, 300, 500, 1000, 2000)");
  cli.add_option("--shop", shop, "shop level: the first K items owned (0..28), or 'full'");
  cli.add_option("--items", items, "items owned, a comma-separated list (instead of --shop)");
  cli.add_option("--ride", ride,
                 "let-it-ride's COLLECT: 'best' (the most on average) or a rung 0..8 to collect on "
                 "(8: never)");
  // 0 is passed on as it is, and simulate then picks the number of cores.
  cli.add_option("--threads", threads, "threads (default: every core)")->check(CLI::Range(0, 1024));
  cli.add_flag("--math-only", mathOnly,
               "the rules alone: outcome draw, line evaluation and the bonus games' prize rules");
  cli.add_option("--stream", stream,
                 "math-only generator: 'fast' (WyRand, no timing draws) or 'game' (the game's own "
                 "stream and draws)");
  cli.add_flag("--exact", exactOnly, "print the exact figures only");
  cli.add_flag("--json", json, "JSON instead of the table");
  cli.add_flag("--no-progress", noProgress, "no progress bar");
  // The macro returns from main itself on --help or a failed check, so the code below can rely on
  // the ranges given above.
  CLI11_PARSE(cli, argc, argv);

  sim::Options o;
  std::string machine;
  try {
    // A non-empty --items wins, and --shop is then not even parsed. Bad numbers arrive as
    // exceptions.
    const sim::ShopChoice choice =
        items.empty() ? sim::ShopChoice::firstItems(shop) : sim::ShopChoice::list(items);
    o.game.items = choice.items;
    o.game.levels = choice.levels;
    machine = choice.text;
  } catch (const std::exception& e) {
    std::cerr << "zestrel-sim: " << e.what() << "\n";
    return 2;
  }
  // Writes the policy straight into the options, so it must come before the machine's description
  // and the exact figures, which both read it.
  if (!rules::PlayerPolicy::parse(ride, o.game.policy)) {
    std::cerr << "zestrel-sim: --ride takes 'best' or a rung 0..8\n";
    return 2;
  }
  const rules::Cents value(credit);
  if (!sim::creditValueOffered(o.game.levels, value)) {
    std::cerr << "zestrel-sim: a credit value of " << credit
              << " cents is not offered at this shop level\n";
    return 2;
  }
  // The parser's 1..100 is only the outer range; the levels may allow less.
  if (bet > sim::maxBet(o.game.levels)) {
    std::cerr << "zestrel-sim: the bet is at most " << sim::maxBet(o.game.levels)
              << " at this shop level\n";
    return 2;
  }
  // Checked in full-game mode too, though only math-only play uses the stream.
  if (stream != "fast" && stream != "game") {
    std::cerr << "zestrel-sim: --stream takes 'fast' or 'game'\n";
    return 2;
  }
  o.game.bet = bet;
  o.game.lines = lines;
  o.game.creditValue = value;
  o.spins = spins;
  o.seed = seed;
  o.threads = threads;
  o.mode = mathOnly ? sim::Mode::MathOnly : sim::Mode::Game;
  o.stream = stream == "game" ? sim::Stream::Game : sim::Stream::Fast;
  // The stake is bet times lines: 3 credits on 15 lines make 45.
  machine += ", bet " + std::to_string(bet) + " x " + std::to_string(lines) + " lines (stake " +
             std::to_string(bet * lines) + " credits), credit value " + centsText(value) +
             ", let-it-ride: " + o.game.policy.text();

  const auto t0 = std::chrono::steady_clock::now();
  // Built by the same machineSetup that simulate uses, so exact and simulated figures describe one
  // machine. The credit value is no part of it.
  const rules::ExactReport exact = rules::exactReturn(sim::machineSetup(o.game));
  const double exactMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  // Leaves before anything is simulated, so spins, seed and threads have no effect here.
  if (exactOnly) {
    std::cout << (json ? sim::jsonExact(machine, exact, exactMs)
                       : sim::textExact(machine, exact, exactMs));
    return 0;
  }

  // Tests stderr, where the bar is drawn, so the report on stdout can be redirected while the bar
  // still shows.
  const bool bar = !noProgress && isatty(STDERR_FILENO);
  sim::Run run;
  try {
    // An empty callback makes simulate skip its polling loop and go straight to joining the
    // threads.
    run = sim::simulate(o, bar ? sim::Progress(drawProgress) : sim::Progress{});
  } catch (const std::exception& e) {
    // The leading newline moves the message off a line where a bar may still stand.
    std::cerr << "\nzestrel-sim: " << e.what() << "\n";
    return 1;
  }
  // Uses the same one-second limit as drawProgress: a shorter run has drawn no bar to wipe.
  if (bar && run.seconds >= 1) std::fprintf(stderr, "\r%70s\r", "");
  const sim::Tally total = run.tallies.total();
  // Takes the whole run rather than the total, since confidence intervals need the spread between
  // chunks.
  const sim::Report report = sim::makeReport(run, &exact);
  sim::RunInfo info;
  info.mode = mathOnly
                  ? (o.stream == sim::Stream::Game ? "math-only (the game's stream)" : "math-only")
                  : "full game (headless, virtual clock)";
  info.machine = machine;
  // Spins and presses come from the tallies, so the head shows what was booked rather than what
  // was asked for.
  info.spins = total.paid;
  info.presses = total.presses;
  info.seed = seed;
  info.threads = run.threads;
  info.seconds = run.seconds;
  info.exactMs = exactMs;
  std::cout << (json ? sim::jsonReport(info, report, total, &exact)
                     : sim::textReport(info, report, total));
  return 0;
}
