// zestrel-sim: the game's math, measured. Plays paid spins of the real game on the headless
// backend (or of the rules alone with --math-only) and reports the return to player and how the
// machine behaves, with 95% confidence intervals, beside the exact figures (--exact alone prints
// those).
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/sim/report.hpp"
#include "app/sim/run.hpp"
#include "app/sim/shop_choice.hpp"
#include "platform/version.hpp"
#include "rules/exact.hpp"
#include "rules/tables.hpp"

namespace {

using namespace zestrel;

// Below a dollar in cents, whole dollars without decimals: 25 gives "25c", 200 gives "$2".
std::string centsText(rules::Cents c) {
  if (c.count() < 100) return std::to_string(c.count()) + "c";
  return "$" + (c.wholeDollars() ? std::to_string(c.count() / 100) : c.decimalText());
}

/// The progress bar on the terminal, once a run has taken a second: done, rate, time left.
void drawProgress(std::int64_t done, std::int64_t total, double seconds) {
  // main clears the bar only after runs of a second or more, so the two thresholds must stay the
  // same.
  if (seconds < 1 || total <= 0) return;
  const double share = static_cast<double>(done) / static_cast<double>(total);
  constexpr int kWidth = 30;
  const int filled = static_cast<int>(share * kWidth);
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.resize(kWidth, '.');
  // Assumes the rate so far holds: 10 s for a quarter of the spins leaves 10 * 0.75 / 0.25 = 30 s.
  // With nothing done yet the division has no meaning, so it shows 0.
  const double left = share > 0 ? seconds * (1 - share) / share : 0;
  // The carriage return without a newline makes each call draw over the one before.
  std::fprintf(stderr, "\r[%s] %5.1f%%  %.0f paid spins/s  %4.0f s left ", bar.c_str(), 100 * share,
               static_cast<double>(done) / seconds, left);
  std::fflush(stderr);
}

/// The command line's description of a run: all that makes it the run it is.
struct RunOptions {
  std::int64_t spins = 1'000'000;
  std::uint64_t seed = 1;
  int bet = 1, lines = 15;
  std::int64_t credit = 1;
  std::string shop = "0", items, ride = "best", stream = "fast";
  bool mathOnly = false;

  // Goes into a result as its options, and of() reads the same keys back, so the two must change
  // together. Threads and the chunk range are left out because they may differ between parts of
  // one run, which merge only when their options agree.
  nlohmann::ordered_json json() const {
    nlohmann::ordered_json j;
    j["mode"] = mathOnly ? "math-only" : "game";
    if (mathOnly) j["stream"] = stream;
    j["spins"] = spins;
    j["seed"] = seed;
    j["bet"] = bet;
    j["lines"] = lines;
    j["credit"] = credit;
    // Items, when given, take the place of the shop level, as they do in setUp.
    if (items.empty())
      j["shop"] = shop;
    else
      j["items"] = items;
    j["ride"] = ride;
    return j;
  }
  // The keys json() writes for every run are read with at(), which throws when one is missing.
  // Those it may leave out fall back to the defaults; an empty items sends setUp to the shop
  // level.
  static RunOptions of(const nlohmann::ordered_json& j) {
    RunOptions r;
    r.mathOnly = j.at("mode").get<std::string>() == "math-only";
    r.stream = j.value("stream", "fast");
    r.spins = j.at("spins").get<std::int64_t>();
    r.seed = j.at("seed").get<std::uint64_t>();
    r.bet = j.at("bet").get<int>();
    r.lines = j.at("lines").get<int>();
    r.credit = j.at("credit").get<std::int64_t>();
    r.shop = j.value("shop", "0");
    r.items = j.value("items", "");
    r.ride = j.at("ride").get<std::string>();
    return r;
  }
};

/// The simulator's options and the machine's description from the command line's; false with a
/// reason for a machine the game does not offer.
bool setUp(const RunOptions& r, sim::Options& o, std::string& machine, std::string& error) {
  // Both a new run and a merge come through here, so a result's recorded options set up the
  // machine by the same rules. On false, o and machine may be partly filled and must not be used.
  // Threads and the chunk range are left to the caller.
  try {
    // Must come first: the credit value and the bet below are checked against the levels chosen
    // here.
    const sim::ShopChoice choice =
        r.items.empty() ? sim::ShopChoice::firstItems(r.shop) : sim::ShopChoice::list(r.items);
    o.game.items = choice.items;
    o.game.levels = choice.levels;
    machine = choice.text;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  if (!rules::PlayerPolicy::parse(r.ride, o.game.policy)) {
    error = "--ride takes 'best' or a rung 0..8";
    return false;
  }
  const rules::Cents value(r.credit);
  if (!sim::creditValueOffered(o.game.levels, value)) {
    error = "a credit value of " + std::to_string(r.credit) +
            " cents is not offered at this shop level";
    return false;
  }
  // The command line accepts bets up to 100 whatever the shop; this is the limit of the levels
  // owned.
  if (r.bet > sim::maxBet(o.game.levels)) {
    error =
        "the bet is at most " + std::to_string(sim::maxBet(o.game.levels)) + " at this shop level";
    return false;
  }
  // Checked in the full game too, though only math-only chunks use the stream.
  if (r.stream != "fast" && r.stream != "game") {
    error = "--stream takes 'fast' or 'game'";
    return false;
  }
  o.game.bet = r.bet;
  o.game.lines = r.lines;
  o.game.creditValue = value;
  o.spins = r.spins;
  o.seed = r.seed;
  o.mode = r.mathOnly ? sim::Mode::MathOnly : sim::Mode::Game;
  o.stream = r.stream == "game" ? sim::Stream::Game : sim::Stream::Fast;
  // The stake is bet times lines: bet 2 on 15 lines reads as 30 credits.
  machine += ", bet " + std::to_string(r.bet) + " x " + std::to_string(r.lines) + " lines (stake " +
             std::to_string(r.bet * r.lines) + " credits), credit value " + centsText(value) +
             ", let-it-ride: " + o.game.policy.text();
  return true;
}

std::string modeText(const sim::Options& o) {
  if (o.mode == sim::Mode::Game) return "full game (headless, virtual clock)";
  return o.stream == sim::Stream::Game ? "math-only (the game's stream)" : "math-only";
}

/// "A:B" (chunks A to B - 1), "A:" (A to the last) or "A" (chunk A alone).
bool parseChunks(const std::string& text, std::int64_t& first, std::int64_t& end) {
  const auto colon = text.find(':');
  // The number must fill the whole text, so "12x" and an empty text fail; from_chars reads a minus
  // sign, hence the test for negative values.
  auto number = [](const std::string& t, std::int64_t& v) {
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return !t.empty() && ec == std::errc() && p == t.data() + t.size() && v >= 0;
  };
  if (colon == std::string::npos) {
    if (!number(text, first)) return false;
    // A lone "7" becomes the half-open range [7, 8).
    end = first + 1;
    return true;
  }
  if (!number(text.substr(0, colon), first)) return false;
  const std::string rest = text.substr(colon + 1);
  if (rest.empty()) {
    // simulate takes -1 as up to the last chunk. Whether the first chunk exists is for the caller
    // to check, as the plan is not known here.
    end = -1;
    return true;
  }
  // An empty or backward range such as "3:3" is refused.
  return number(rest, end) && end > first;
}

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // merge catches this and puts the file's name before the message.
  if (!in) throw std::invalid_argument("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// zestrel-sim merge FILE...: one report from several results of one run.
int merge(const std::vector<std::string>& files, bool json) {
  std::vector<sim::Result> parts;
  for (const std::string& f : files) {
    try {
      // Kept in the order of the files, so that "result N" in a message of mergeResults can be
      // traced back to files[N - 1].
      parts.push_back(sim::readResult(readText(f)));
    } catch (const std::exception& e) {
      std::cerr << "zestrel-sim: " << f << ": " << e.what() << "\n";
      return 2;
    }
  }
  sim::Result merged;
  try {
    merged = sim::mergeResults(parts);
  } catch (const std::exception& e) {
    std::string why = e.what();
    // "result N" names the file.
    for (std::size_t i = files.size(); i-- > 0;) {
      // Runs from the highest number down: were "result 1" replaced first, it would also match the
      // start of "result 12" and garble that name.
      const std::string tag = "result " + std::to_string(i + 1);
      for (auto at = why.find(tag); at != std::string::npos; at = why.find(tag, at + 1))
        why.replace(at, tag.size(), files[i]);
    }
    std::cerr << "zestrel-sim: cannot merge: " << why << "\n";
    return 2;
  }
  sim::Options o;
  std::string machine, error;
  // The parts share their options once mergeResults has accepted them, so one set describes the
  // whole run.
  if (!setUp(RunOptions::of(merged.info.options), o, machine, error)) {
    std::cerr << "zestrel-sim: cannot merge: " << error << "\n";
    return 2;
  }
  const sim::ChunkPlan plan = sim::ChunkPlan::of(o.spins, o.mode);
  // Chunk numbers mean the same spins only under the same cut. With another chunk size, the ranges
  // in the results would not fit the plan made here.
  if (plan.chunks != merged.info.plan.chunks || plan.chunkSpins != merged.info.plan.chunkSpins) {
    std::cerr << "zestrel-sim: cannot merge: the results cut the run into other chunks than this "
                 "version does\n";
    return 2;
  }
  const auto t0 = std::chrono::steady_clock::now();
  // The exact figures are worked out again from the options, not taken from the files, and the
  // time shown is that of this calculation.
  const rules::ExactReport exact = rules::exactReturn(sim::machineSetup(o.game));
  merged.info.exactMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  merged.info.mode = modeText(o);
  merged.info.machine = machine;
  const sim::Report report = sim::makeReport(merged.summary, &exact);
  const auto& ranges = merged.info.ranges;
  std::int64_t played = 0;
  // Ranges exclude their end, so [0, 4) and [6, 10) add up to 8 chunks.
  for (const auto& r : ranges) played += r.end - r.first;
  // Missing chunks are no error: the report is still printed from those at hand, and the notice
  // goes to stderr, apart from the table.
  if (played < plan.chunks && !json) {
    std::cerr << "zestrel-sim: the results hold " << played << " of the run's " << plan.chunks
              << " chunks\n";
  }
  std::cout << (json ? sim::jsonReport(merged.info, report, merged.summary, &exact)
                     : sim::textReport(merged.info, report, merged.summary.total));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"zestrel-sim " + platform::versionText() +
               ": plays the game (or its rules) and reports its math"};
  RunOptions r;
  int threads = 0;
  std::string chunks;
  bool exactOnly = false, json = false, noProgress = false, showPlan = false;
  // At least one spin means at least one chunk, which the plan's "last chunk" and simulate's range
  // check rely on. The upper bound keeps the plan's sums far from overflowing 64 bits.
  cli.add_option("--spins", r.spins, "paid spins to play")
      ->check(CLI::Range(std::int64_t{1}, std::int64_t{1} << 50));
  cli.add_option("--seed", r.seed, "seed of the run (each chunk of spins draws from its own)");
  cli.add_option("--bet", r.bet, "credits per line")->check(CLI::Range(1, 100));
  cli.add_option("--lines", r.lines, "lines in play")->check(CLI::Range(1, 15));
  cli.add_option("--credit", r.credit,
                 "credit value in cents (1, 2, 5, 10, 25, 50, 100, 200, 300, 500, 1000, 2000)");
  cli.add_option("--shop", r.shop, "shop level: the first K items owned (0..28), or 'full'");
  cli.add_option("--items", r.items, "items owned, a comma-separated list (instead of --shop)");
  cli.add_option("--ride", r.ride,
                 "let-it-ride's COLLECT: 'best' (the most on average) or a rung 0..8 to collect on "
                 "(8: never)");
  cli.add_option("--threads", threads, "threads (default: every core)")->check(CLI::Range(0, 1024));
  cli.add_flag("--math-only", r.mathOnly,
               "the rules alone: outcome draw, line evaluation and the bonus games' prize rules");
  cli.add_option("--stream", r.stream,
                 "math-only generator: 'fast' (WyRand, no timing draws) or 'game' (the game's own "
                 "stream and draws)");
  cli.add_option("--chunks", chunks,
                 "play only chunks A to B-1 of the run (A:B, A: to the last, or A alone), for a "
                 "run spread over machines (see merge)");
  cli.add_flag("--plan", showPlan, "print how many chunks the run has, and their paid spins");
  cli.add_flag("--exact", exactOnly, "print the exact figures only");
  cli.add_flag("--json", json, "JSON instead of the table");
  cli.add_flag("--no-progress", noProgress, "no progress bar");
  cli.set_version_flag("--version", "zestrel-sim " + platform::versionText());
  std::vector<std::string> files;
  // The flag is accepted on either side of the word merge, so each place has its own variable and
  // either one turns JSON on.
  bool mergeJson = false;
  CLI::App* mergeCmd = cli.add_subcommand(
      "merge", "one report from several --json results of the same run (each of other chunks)");
  mergeCmd->add_option("FILE", files, "results of zestrel-sim --json")->required();
  mergeCmd->add_flag("--json", mergeJson, "JSON instead of the table");
  // Returns from main by itself on a parsing error and for help or the version.
  CLI11_PARSE(cli, argc, argv);
  // Leaves before setUp, so run options typed before merge have no effect; the results bring their
  // own.
  if (mergeCmd->parsed()) return merge(files, mergeJson || json);

  sim::Options o;
  std::string machine, error;
  if (!setUp(r, o, machine, error)) {
    std::cerr << "zestrel-sim: " << error << "\n";
    return 2;
  }
  o.threads = threads;
  const sim::ChunkPlan plan = sim::ChunkPlan::of(o.spins, o.mode);
  // Comes before --chunks is read, so the plan printed is that of the whole run.
  if (showPlan) {
    std::cout << plan.chunks << " chunks of " << plan.chunkSpins << " paid spins (the last "
              << plan.spinsOf(plan.chunks - 1) << ")\n";
    return 0;
  }
  if (!chunks.empty()) {
    std::int64_t end = -1;
    // simulate would throw for a range outside the run as well, but checking here comes before the
    // exact calculation and can quote the text as typed. An open end is still -1 at this point and
    // passes the upper test.
    if (!parseChunks(chunks, o.firstChunk, end) || o.firstChunk >= plan.chunks ||
        end > plan.chunks) {
      std::cerr << "zestrel-sim: --chunks takes A:B with 0 <= A < B <= " << plan.chunks
                << " (this run's chunks; got \"" << chunks << "\")\n";
      return 2;
    }
    o.endChunk = end;
  }

  const auto t0 = std::chrono::steady_clock::now();
  // Done before the simulation and timed on its own, so it does not count in the run's seconds.
  const rules::ExactReport exact = rules::exactReturn(sim::machineSetup(o.game));
  const double exactMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  if (exactOnly) {
    std::cout << (json ? sim::jsonExact(machine, exact, exactMs)
                       : sim::textExact(machine, exact, exactMs));
    return 0;
  }

  // Only on a terminal, so that redirected error output holds no redrawn lines. The empty Progress
  // otherwise given makes simulate skip its polling loop and go straight to joining the threads.
  const bool bar = !noProgress && isatty(STDERR_FILENO);
  sim::Run run;
  try {
    run = sim::simulate(o, bar ? sim::Progress(drawProgress) : sim::Progress{});
  } catch (const std::exception& e) {
    // The newline first moves off a bar that may still be on the line. A run that fails exits with
    // 1, bad arguments with 2.
    std::cerr << "\nzestrel-sim: " << e.what() << "\n";
    return 1;
  }
  if (bar && run.seconds >= 1) std::fprintf(stderr, "\r%70s\r", "");
  const sim::Summary summary = sim::summarize(run.tallies);
  const sim::Report report = sim::makeReport(summary, &exact);
  sim::RunInfo info;
  info.mode = modeText(o);
  info.machine = machine;
  // The spins counted, not those asked for: with --chunks only part of the run is played, while
  // the options below keep the whole run's number, which a merge needs to rebuild the plan.
  info.spins = summary.total.paid;
  info.presses = summary.total.presses;
  info.seed = r.seed;
  info.threads = run.threads;
  info.seconds = run.seconds;
  info.exactMs = exactMs;
  info.version = platform::versionText();
  info.options = r.json();
  info.plan = run.plan;
  // One unbroken range from this run, its end taken from the number of tallies; a merged result
  // may hold several.
  info.ranges = {
      {run.firstChunk, run.firstChunk + static_cast<std::int64_t>(run.tallies.chunks.size())}};
  std::cout << (json ? sim::jsonReport(info, report, summary, &exact)
                     : sim::textReport(info, report, summary.total));
  return 0;
}
