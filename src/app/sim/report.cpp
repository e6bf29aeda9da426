/*
 * Turns a simulation's tallies, and the exactly computed figures where there are some, into text
 * and JSON. makeReport() does the arithmetic once, filling sections of keyed rows that
 * textReport() and jsonReport() then lay out, so both show the same estimates. Both also take the
 * total tally, from which they draw the histogram of wins. textExact() and jsonExact() print the
 * exact figures without a simulation, and exactJson() gives both JSON outputs the same block of
 * them.
 */
#include "app/sim/report.hpp"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

namespace zestrel::sim {

namespace {

using Json = nlohmann::ordered_json;

// Names and keys share one index, the bonusKind that GamePlayer sets, which also picks the entry
// in a tally's games and in the exact report's games. The four orders have to stay the same.
constexpr const char* kGameNames[kBonusKinds] = {"choose-till-collect", "wheel spin", "let-it-ride",
                                                 "game board"};
constexpr const char* kGameKeys[kBonusKinds] = {"chooseTillCollect", "wheelSpin", "letItRide",
                                                "gameBoard"};

double d(std::int64_t v) {
  return static_cast<double>(v);
}

// A NaN half marks a figure without an interval. The writers test for it with isnan and leave the
// interval out.
Estimate plain(double v) {
  return {v, std::numeric_limits<double>::quiet_NaN()};
}

// Commas go in from the right, so earlier positions stay valid: 1234567 becomes 1234,567 and then
// 1,234,567. The sign is put back last, which keeps -123 from turning into -,123.
std::string withCommas(std::int64_t n) {
  std::string s = std::to_string(n < 0 ? -n : n);
  for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3)
    s.insert(static_cast<std::size_t>(i), ",");
  return n < 0 ? "-" + s : s;
}

/// Decimals that show an interval's half to two significant digits (and the value to as many).
int decimalsFor(double half, double value) {
  // Without an interval the value decides: 42 prints without decimals, 123.456 with two and 0.5
  // with six.
  if (std::isnan(half) || half <= 0) {
    const double a = std::fabs(value);
    if (a == std::floor(a) && a < 1e15) return 0;
    return a >= 100 ? 2 : 6;
  }
  // The exponent of the half sets the decimals. For 0.0123 the floor of log10 is -2, which gives 3
  // decimals and prints 0.012; for 25 it is 1, which gives none. A half of 250 would ask for -1,
  // so the clamp holds it at 0.
  const int dec = 1 - static_cast<int>(std::floor(std::log10(half)));
  return std::clamp(dec, 0, 9);
}

std::string fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

/// "0", "under 1", "1 to under 2", .. "500 and more".
std::string binLabel(int b) {
  if (b == 0) return "0";
  if (b == 1) return "under 1";
  const std::string from = std::to_string(kBinFloors[static_cast<std::size_t>(b)]);
  // The last bin is open, as no floor follows it to serve as its end.
  if (b + 1 < kBins)
    return from + " to under " + std::to_string(kBinFloors[static_cast<std::size_t>(b + 1)]);
  return from + " and more";
}

std::string exactText(double v) {
  char buf[64];
  // Six significant digits would turn 1234567.8 into 1.23457e+06, so large values get two fixed
  // decimals instead. Small ones keep their leading digits: 0.0123456789 prints as 0.0123457.
  if (std::fabs(v) >= 1000)
    std::snprintf(buf, sizeof buf, "%.2f", v);
  else
    std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

}  // namespace

// The pointer leads into this report's own rows, so it is good only while the report lives and its
// sections are unchanged. An unknown section or row gives nullptr.
const Row* Report::find(const std::string& section, const std::string& row) const {
  for (const Section& s : sections)
    if (s.key == section)
      for (const Row& r : s.rows)
        if (r.key == row) return &r;
  return nullptr;
}

// Rates and means go to ratio() with the whole Tallies and two functions that pick numerator and
// denominator, while maxima, counts and the histogram's figures come from the summed total. x may
// be null, and then the exact column stays empty.
Report makeReport(const Run& run, const rules::ExactReport* x) {
  const Tallies& t = run.tallies;
  const Tally total = t.total();
  // The argument is evaluated before this lambda runs, so each caller must guard x itself. The 0
  // passed when x is null never reaches a report, because the result is then nullopt.
  auto ex = [&](double v) { return x ? std::optional<double>(v) : std::nullopt; };
  Report r;
  {
    Section s{"rtp", "Return to player, credits per credit staked", {}};
    // All rows of this section divide by the same stake, so they add up: lines, free spins and
    // bonus games make the total. The bonus row already holds the reel and random rows, so adding
    // those as well would count them twice.
    auto stake = [](const Tally& c) { return c.stake; };
    s.rows.push_back({"lines", "line wins (paid spins and respins)",
                      ratio(
                          t, [](const Tally& c) { return c.lineWin; }, stake),
                      ex(x ? x->lineRtp : 0)});
    s.rows.push_back({"freeSpins", "free spins",
                      ratio(
                          t, [](const Tally& c) { return c.freeWin; }, stake),
                      ex(x ? x->freeRtp : 0)});
    // bonusWin covers both kinds of bonus, so the reels' share is what remains after the random
    // ones.
    s.rows.push_back({"reelBonus", "bonus games from the reels",
                      ratio(
                          t, [](const Tally& c) { return c.bonusWin - c.randomBonusWin; }, stake),
                      ex(x ? x->reelBonusRtp : 0)});
    s.rows.push_back({"randomBonus", "random bonus games",
                      ratio(
                          t, [](const Tally& c) { return c.randomBonusWin; }, stake),
                      ex(x ? x->randomBonusRtp : 0)});
    s.rows.push_back({"bonus", "bonus games",
                      ratio(
                          t, [](const Tally& c) { return c.bonusWin; }, stake),
                      ex(x ? x->bonusRtp : 0)});
    s.rows.push_back(
        {"total", "total",
         ratio(
             t, [](const Tally& c) { return c.lineWin + c.freeWin + c.bonusWin; }, stake),
         ex(x ? x->totalRtp : 0)});
    r.sections.push_back(std::move(s));
  }
  {
    Section s{"rates", "Frequencies", {}};
    auto paid = [](const Tally& c) { return c.paid; };
    auto base = [](const Tally& c) { return c.baseSpins; };
    s.rows.push_back({"hit", "hit frequency (base spins that win anything)",
                      ratio(
                          t, [](const Tally& c) { return c.baseHits; }, base),
                      ex(x ? x->hitChance() : 0)});
    s.rows.push_back({"wildReel", "wild reels per base spin",
                      ratio(
                          t, [](const Tally& c) { return c.wildReels; }, base),
                      ex(x ? x->wildReelChance : 0)});
    // Free spins have their own count and their own wild reels, yet the exact figure is the same
    // chance as for a base spin.
    s.rows.push_back({"freeWildReel", "wild reels per free spin",
                      ratio(
                          t, [](const Tally& c) { return c.freeWildReels; },
                          [](const Tally& c) { return c.freeSpins; }),
                      ex(x ? x->wildReelChance : 0)});
    s.rows.push_back({"respins", "respins per paid spin",
                      ratio(
                          t, [](const Tally& c) { return c.respins; }, paid),
                      ex(x ? x->respins : 0)});
    s.rows.push_back({"series", "free-spin series per paid spin",
                      ratio(
                          t, [](const Tally& c) { return c.series; }, paid),
                      ex(x ? x->freeSeries : 0)});
    s.rows.push_back({"freeSpins", "free spins per paid spin",
                      ratio(
                          t, [](const Tally& c) { return c.freeSpins; }, paid),
                      ex(x ? x->freeSpins : 0)});
    s.rows.push_back({"reelBonus", "reel bonuses per paid spin",
                      ratio(
                          t, [](const Tally& c) { return c.reelBonuses; }, paid),
                      ex(x ? x->reelBonuses : 0)});
    s.rows.push_back({"randomBonus", "random bonuses per paid spin",
                      ratio(
                          t, [](const Tally& c) { return c.randomBonuses; }, paid),
                      ex(x ? x->randomBonuses : 0)});
    // The same count as the row above over another denominator. With 1000 paid spins and 10 random
    // bonuses there are 1010 presses, giving 0.01 per paid spin but about 0.0099 per press.
    s.rows.push_back({"randomBonusPress", "random bonus per press",
                      ratio(
                          t, [](const Tally& c) { return c.randomBonuses; },
                          [](const Tally& c) { return c.presses; }),
                      ex(x ? x->randomBonusChance : 0)});
    r.sections.push_back(std::move(s));
  }
  {
    Section s{"bonus", "Bonus games, credits", {}};
    for (std::size_t k = 0; k < kBonusKinds; ++k) {
      const std::string key = kGameKeys[k], name = kGameNames[k];
      std::optional<double> mean;
      // A game absent from the exact report leaves its exact column empty and is not read past the
      // end of the list.
      if (x && k < x->games.size()) mean = x->games[k].mean;
      s.rows.push_back({key + "Mean", name + ": mean",
                        ratio(
                            t, [k](const Tally& c) { return c.games[k].total; },
                            [k](const Tally& c) { return c.games[k].played; }),
                        mean});
      // Maxima and counts are single figures of the whole run, so the final false keeps them from
      // showing an interval.
      s.rows.push_back(
          {key + "Max", name + ": maximum", plain(d(total.games[k].max)), std::nullopt, false});
      s.rows.push_back({key + "Played", name + ": played", plain(d(total.games[k].played)),
                        std::nullopt, false});
    }
    s.rows.push_back({"mean", "every game: mean",
                      ratio(
                          t, [](const Tally& c) { return c.bonusWin; },
                          [](const Tally& c) {
                            // Games of every kind are summed before dividing, so each kind weighs
                            // as often as it was played: three games averaging 10 and one of 50
                            // give a mean of 20, not 30.
                            std::int64_t n = 0;
                            for (const auto& g : c.games) n += g.played;
                            return n;
                          }),
                      ex(x ? x->bonusMean : 0)});
    r.sections.push_back(std::move(s));
  }
  {
    Section s{"series", "Free-spin series (a series runs on through its retriggers)", {}};
    // Both means below are per series, not per paid spin as in the frequencies.
    auto series = [](const Tally& c) { return c.series; };
    s.rows.push_back({"length", "length, free spins: mean",
                      ratio(
                          t, [](const Tally& c) { return c.seriesSpins; }, series),
                      ex(x ? x->seriesLength : 0)});
    s.rows.push_back(
        {"lengthMax", "length: maximum", plain(d(total.seriesMaxSpins)), std::nullopt, false});
    s.rows.push_back({"total", "total, credits: mean",
                      ratio(
                          t, [](const Tally& c) { return c.seriesTotal; }, series),
                      ex(x ? x->seriesTotal : 0)});
    s.rows.push_back(
        {"totalMax", "total: maximum", plain(d(total.seriesMaxTotal)), std::nullopt, false});
    r.sections.push_back(std::move(s));
  }
  {
    Section s{"win", "Win of a paid spin (its respins, bonus game and series in), credits", {}};
    // A random bonus comes from a press that stakes nothing, so its win is taken out before
    // dividing by paid spins.
    const Estimate mean = ratio(
        t, [](const Tally& c) { return c.lineWin + c.freeWin + c.bonusWin - c.randomBonusWin; },
        [](const Tally& c) { return c.paid; });
    s.rows.push_back({"mean", "mean", mean, std::nullopt});
    const double n = d(total.paid);
    const double sq = static_cast<double>(total.winSquares);
    // The sample deviation, from the sum of squares: wins of 0 and 10 give (100/2 - 25) * 2/1 =
    // 50, whose root is about 7.07. The max() keeps a rounding error just below zero out of the
    // square root when the wins are all alike, and a single spin gives 0 to avoid dividing by n -
    // 1 = 0.
    const double sd =
        n > 1 ? std::sqrt(std::max(0.0, (sq / n - mean.value * mean.value) * n / (n - 1))) : 0.0;
    s.rows.push_back({"sd", "standard deviation", plain(sd), std::nullopt, false});
    s.rows.push_back({"max", "maximum", plain(d(total.maxWin)), std::nullopt, false});
    r.sections.push_back(std::move(s));
  }
  return r;
}

std::string textReport(const RunInfo& info, const Report& r, const Tally& total) {
  std::ostringstream o;
  o << "zestrel-sim: " << info.mode << ", " << withCommas(info.spins) << " paid spins ("
    << withCommas(info.presses) << " presses), seed " << info.seed << ", " << info.threads
    << (info.threads == 1 ? " thread, " : " threads, ") << fixed(info.seconds, 2) << " s ("
    << withCommas(static_cast<std::int64_t>(info.seconds > 0 ? d(info.spins) / info.seconds : 0))
    << " paid spins/s)\n";
  o << "machine: " << info.machine << "\n";
  // The widths below are minimums that make a row of 94 characters with its newline. A longer
  // label pushes the columns right, and snprintf cuts at 255 characters, which would also lose the
  // newline.
  char line[256];
  for (const Section& s : r.sections) {
    o << "\n" << s.title << "\n";
    std::snprintf(line, sizeof line, "  %-46s %16s %12s %14s\n", "", "simulated", "+/-95%",
                  "exact");
    o << line;
    for (const Row& row : s.rows) {
      // Value and interval share their decimals so that they line up: 0.95123 with a half of
      // 0.0042 prints as 0.9512 and 0.0042.
      const int dec = decimalsFor(row.sim.half, row.sim.value);
      const std::string half =
          row.interval && !std::isnan(row.sim.half) ? fixed(row.sim.half, dec) : "";
      const std::string exact = row.exact ? exactText(*row.exact) : "";
      std::snprintf(line, sizeof line, "  %-46s %16s %12s %14s\n", row.label.c_str(),
                    fixed(row.sim.value, dec).c_str(), half.c_str(), exact.c_str());
      o << line;
    }
  }
  o << "\nWin of a paid spin in stakes (bet x lines)\n";
  const double n = static_cast<double>(total.paid);
  // These labels repeat the wording of binLabel(), which the JSON uses, so a change to one belongs
  // in both. Bins 0 and 1 are named by hand because they split no win from a win below one stake.
  for (int b = 0; b < kBins; ++b) {
    std::string label;
    if (b == 0)
      label = "0";
    else if (b == 1)
      label = "under 1";
    else if (b + 1 < kBins)
      label = std::to_string(kBinFloors[static_cast<std::size_t>(b)]) + " to under " +
              std::to_string(kBinFloors[static_cast<std::size_t>(b + 1)]);
    else
      label = std::to_string(kBinFloors[static_cast<std::size_t>(b)]) + " and more";
    const auto c = total.bins[static_cast<std::size_t>(b)];
    // The share is of paid spins, and a run without any prints 0 and does not divide by zero.
    std::snprintf(line, sizeof line, "  %-20s %16s %11.5f%%\n", label.c_str(),
                  withCommas(c).c_str(), n > 0 ? 100.0 * static_cast<double>(c) / n : 0.0);
    o << line;
  }
  // A time of 0 stands for no exact computation, and the line is left out.
  if (info.exactMs > 0) o << "\nexact figures computed in " << fixed(info.exactMs, 1) << " ms\n";
  return o.str();
}

namespace {

Json runJson(const RunInfo& info) {
  Json j;
  j["mode"] = info.mode;
  j["machine"] = info.machine;
  j["paidSpins"] = info.spins;
  j["presses"] = info.presses;
  j["seed"] = info.seed;
  j["threads"] = info.threads;
  j["seconds"] = info.seconds;
  // A run too short to time reports a speed of 0, since a division by zero seconds has no JSON
  // number.
  j["paidSpinsPerSecond"] = info.seconds > 0 ? d(info.spins) / info.seconds : 0;
  if (info.exactMs > 0) j["exactMs"] = info.exactMs;
  return j;
}

// The keys come out in the order they are assigned, because Json is the ordered kind. Both
// jsonReport() and jsonExact() place this block under "exact", so a change here alters both
// outputs.
Json exactJson(const rules::ExactReport& x) {
  Json j;
  j["baseSpin"] = {{"lineReturn", x.lineReturn},
                   {"hitChance", x.hitChance()},
                   {"noWinChance", x.noWinChance},
                   {"wildReelChance", x.wildReelChance},
                   {"reelBonusChance", x.reelBonusChance},
                   {"reelBonusMultiplier",
                    {{"3", x.reelBonusMultiplier[3]},
                     {"4", x.reelBonusMultiplier[4]},
                     {"5", x.reelBonusMultiplier[5]}}},
                   {"freeSpinChance", x.freeSpinChance},
                   {"freeSpinsAwarded", x.freeSpinsAwarded},
                   {"lineDeviation", x.lineDeviation}};
  j["freeSpin"] = {{"lineReturn", x.freeLineReturn}, {"retrigger", x.freeRetrigger}};
  j["press"] = {{"randomBonusChance", x.randomBonusChance},
                {"respinChance", x.respinChance},
                {"freeSpinChance", x.pressFreeSpinChance},
                {"bonusChance", x.pressBonusChance}};
  j["perPaidSpin"] = {{"baseSpins", x.baseSpins},     {"respins", x.respins},
                      {"freeSeries", x.freeSeries},   {"freeSpins", x.freeSpins},
                      {"reelBonuses", x.reelBonuses}, {"randomBonuses", x.randomBonuses}};
  j["series"] = {{"length", x.seriesLength}, {"total", x.seriesTotal}};
  // Made an array at once, so that an empty list of games is written as [] and not as null.
  Json games = Json::array();
  for (const auto& g : x.games) {
    Json drawn = Json::object();
    // Index m is the multiplier, 1 to 5. Multiplier 0 has its own figure, fixedStart, so it is not
    // listed here.
    for (int m = 1; m <= 5; ++m)
      drawn[std::to_string(m)] = g.drawnStart[static_cast<std::size_t>(m)];
    games.push_back({{"name", g.name},
                     {"mean", g.mean},
                     {"fixedStart", g.fixedStart},
                     {"drawnStart", drawn},
                     {"exact", g.exact},
                     {"method", g.method}});
  }
  j["bonusGames"] = games;
  j["bonusMean"] = x.bonusMean;
  j["rtp"] = {{"lines", x.lineRtp},          {"freeSpins", x.freeRtp},
              {"reelBonus", x.reelBonusRtp}, {"randomBonus", x.randomBonusRtp},
              {"bonus", x.bonusRtp},         {"total", x.totalRtp}};
  return j;
}

}  // namespace

// Each section becomes a top-level object under its own key, beside "run", "histogram" and
// "exact". A new section must not take one of those names, or one would overwrite the other.
std::string jsonReport(const RunInfo& info, const Report& r, const Tally& total,
                       const rules::ExactReport* exact) {
  Json j;
  j["run"] = runJson(info);
  for (const Section& s : r.sections) {
    Json sec = Json::object();
    for (const Row& row : s.rows) {
      Json v;
      v["sim"] = row.sim.value;
      // ci95 is the half-width, so the interval runs from sim - ci95 to sim + ci95. The key is
      // absent for figures without an interval, where NaN would be written as null.
      if (row.interval && !std::isnan(row.sim.half)) v["ci95"] = row.sim.half;
      if (row.exact) v["exact"] = *row.exact;
      sec[row.key] = v;
    }
    j[s.key] = sec;
  }
  // Wins of paid spins in stakes: nothing won, then [from, below) (the first bin above 0).
  Json bins = Json::array();
  for (int b = 0; b < kBins; ++b) {
    Json bin;
    bin["label"] = binLabel(b);
    bin["fromStakes"] = kBinFloors[static_cast<std::size_t>(b)];
    // Bin 0 holds only spins that won nothing, so its upper end is 0 as well. The last bin has no
    // upper end and gets null.
    if (b == 0)
      bin["belowStakes"] = 0;
    else if (b + 1 < kBins)
      bin["belowStakes"] = kBinFloors[static_cast<std::size_t>(b + 1)];
    else
      bin["belowStakes"] = nullptr;
    bin["paidSpins"] = total.bins[static_cast<std::size_t>(b)];
    bins.push_back(bin);
  }
  j["histogram"] = bins;
  // This adds the full exact figures. The ones beside each simulated row are already in r, put
  // there by makeReport().
  if (exact) j["exact"] = exactJson(*exact);
  // dump() throws on text that is not valid UTF-8, which could come in through the machine or mode
  // strings.
  return j.dump(2) + "\n";
}

std::string textExact(const std::string& machine, const rules::ExactReport& x, double ms) {
  std::ostringstream o;
  char line[256];
  // Every figure goes through this one helper and its shared line buffer, which is copied to the
  // stream before the next call overwrites it.
  auto row = [&](const char* label, double v) {
    std::snprintf(line, sizeof line, "  %-52s %14s\n", label, exactText(v).c_str());
    o << line;
  };
  o << "zestrel-sim: exact figures, computed in " << fixed(ms, 1) << " ms\n";
  o << "machine: " << machine << "\n\n";
  o << "A base spin (paid or respin)\n";
  row("line return per credit staked", x.lineReturn);
  row("hit frequency", x.hitChance());
  row("chance of a wild reel", x.wildReelChance);
  row("chance of a reel bonus", x.reelBonusChance);
  row("  at multiplier 3", x.reelBonusMultiplier[3]);
  row("  at multiplier 4", x.reelBonusMultiplier[4]);
  row("  at multiplier 5", x.reelBonusMultiplier[5]);
  row("chance of free spins", x.freeSpinChance);
  row("free spins awarded", x.freeSpinsAwarded);
  row("volatility: standard deviation of a line's pay", x.lineDeviation);
  o << "A free spin\n";
  row("line return per credit of the stake", x.freeLineReturn);
  row("free spins awarded (retriggers)", x.freeRetrigger);
  o << "A press\n";
  row("chance of the random bonus", x.randomBonusChance);
  row("chance of a respin after a spin that won nothing", x.respinChance);
  row("chance of a free-spin series", x.pressFreeSpinChance);
  row("chance of a bonus game", x.pressBonusChance);
  o << "Per paid spin\n";
  row("respins", x.respins);
  row("free-spin series", x.freeSeries);
  row("free spins", x.freeSpins);
  row("reel bonuses", x.reelBonuses);
  row("random bonuses", x.randomBonuses);
  row("free-spin series: mean length", x.seriesLength);
  row("free-spin series: mean total, credits", x.seriesTotal);
  o << "Bonus games, credits\n";
  for (const auto& g : x.games) {
    // The joined label is a temporary that lives until the end of this statement, so its c_str()
    // stays valid during the call.
    row((g.name + ": mean as the machine brings it").c_str(), g.mean);
    row(("  at the fixed start (multiplier 0 in force)"), g.fixedStart);
    // As in exactJson(), m serves both as the multiplier shown and as the index.
    for (int m = 1; m <= 5; ++m) {
      const std::string l = "  at multiplier " + std::to_string(m) + ", drawn start";
      row(l.c_str(), g.drawnStart[static_cast<std::size_t>(m)]);
    }
    o << "    (" << g.method << ")\n";
  }
  row("every game: mean", x.bonusMean);
  o << "Return to player, credits per credit staked\n";
  row("line wins (paid spins and respins)", x.lineRtp);
  row("free spins", x.freeRtp);
  row("bonus games from the reels", x.reelBonusRtp);
  row("random bonus games", x.randomBonusRtp);
  row("bonus games", x.bonusRtp);
  row("total", x.totalRtp);
  return o.str();
}

// Here the machine and the computing time sit at the top level, while jsonReport() keeps them
// under "run". The "exact" block is the same in both.
std::string jsonExact(const std::string& machine, const rules::ExactReport& x, double ms) {
  Json j;
  j["machine"] = machine;
  j["exactMs"] = ms;
  j["exact"] = exactJson(x);
  return j.dump(2) + "\n";
}

}  // namespace zestrel::sim
